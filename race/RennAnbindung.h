// What the race engine needs from the other subsystems.
//
// The race engine does not know the database, the series tables, the track
// interface or the line-up window.  It reaches them only through the hooks
// below (named connections, shell/Anschluss.h).  An empty one gives a
// harmless default, so the engine runs (and is tested) alone, but the call is
// written to "Fehler.txt"; app/Verdrahtung.cpp fills them at start-up:
//
//   Stammdaten  - master data (drivers, cars, tracks): filled by masterdata/
//   Serie       - heat table, participant list, line-up window: series/
//   Bahn        - track interface: interface/ (the data port listens to the
//                 announcements of RennBeobachter.h)
//   Ergebnis    - storing a finished heat: results/
//   Rennablauf  - caution, penalty and start sequence steps of the tick
//   Signalton   - the system beep (the window layer)
//   RennLog     - the race log lines (the race log module)
#pragma once

#include "shell/Anschluss.h"

#include <QString>
#include <QStringList>

#include <vector>

// Driver and car assigned to a lane by the driver list.
struct SpurBelegung {
    long fahrerId = 0; // 0 = no driver
    QString fahrerName;
    long autoId = 0; // 0 = no car
    QString autoName;
};

struct StammdatenZugriff {
    // Id of the driver of that name (0 when unknown).
    Anschluss<long(const QString &name)> FahrerIdErmitteln{"Stammdaten.FahrerIdErmitteln"};
    // Id of the car assigned to a driver (0 when none).
    Anschluss<long(long fahrerId)> AutoIdAusFahrerId{"Stammdaten.AutoIdAusFahrerId"};
    // Setup text nr (1..5) of a car.
    Anschluss<QString(long autoId, int nr)> SetupAusId{"Stammdaten.SetupAusId"};
    // Driver and car of a lane in the driver list.
    Anschluss<SpurBelegung(int spur)> SpurBelegungLesen{"Stammdaten.SpurBelegungLesen"};
    // Loads the lane's record data of the current track into the record
    // candidates (Daten.SpurRekord..., Daten.BahnRekord...).
    Anschluss<void(int spur)> HoleDatenProSpurVonAdoBahn{"Stammdaten.HoleDatenProSpurVonAdoBahn"};
    // Minimum lap time of the current track (s); false when it cannot be read.
    Anschluss<bool(double &minzeit)> MindestRundenZeitDerBahn{"Stammdaten.MindestRundenZeitDerBahn"};
    // Length of a lane of the current track (cm, 0 = unknown) and its scale.
    Anschluss<double(int spur)> SpurLaengeDerBahn{"Stammdaten.SpurLaengeDerBahn"};
    Anschluss<double()> MasstabDerBahn{"Stammdaten.MasstabDerBahn"};
    // The track text shown in the race window.
    Anschluss<QString()> BahnText{"Stammdaten.BahnText"};
    // Adds laps and kilometres to the car's counters (setup4, setup5).
    Anschluss<void(const QString &auto_, int runden, double km)> AutoZaehlerErhoehen{"Stammdaten.AutoZaehlerErhoehen"};
};

// Driver and car of a lane in the current heat (series race, qualifying).
struct FahrerUndAuto {
    QString fahrer;
    QString auto_;
};

// A participant of the current heat for the running order by average.
struct StandVorgabe {
    QString fahrer;
    double zeitVorher = 0;
    int rundenVorher = 0;
};

struct SerienZugriff {
    // Marker of the current heat: entry 0 of the current heat in the heat
    // table (1 = a normal heat; 101.. = a heat entered on the fly, see the
    // heat-entry rule).  Until the series tables exist this is the one entry.
    Anschluss<int()> LaufMarker{"Serie.LaufMarker"};
    // The line-up window's flag "round change without traffic light".
    Anschluss<bool()> DurchgangswechselOhneAmpel{"Serie.DurchgangswechselOhneAmpel"};
    // Clears the current round's results of all participants.
    Anschluss<void()> TeilnehmerRundeLoeschen{"Serie.TeilnehmerRundeLoeschen"};
    // Driver and car of a lane in the current heat (empty: no participant).
    Anschluss<FahrerUndAuto(int spur)> FahrerDerSpurImLauf{"Serie.FahrerDerSpurImLauf"};
    // Driver and car of the participant whose turn it is in the qualifying.
    Anschluss<FahrerUndAuto()> QualiTeilnehmer{"Serie.QualiTeilnehmer"};
    // Participants of the current heat set (with earlier laps and time).
    Anschluss<std::vector<StandVorgabe>()> StandDesLaufs{"Serie.StandDesLaufs"};
    // Laps of the lane's participant: all rounds 1..Durchgang, and this round.
    Anschluss<int(int spur)> RundenGesamtDesTeilnehmers{"Serie.RundenGesamtDesTeilnehmers"};
    Anschluss<int(int spur)> RundenDurchgangDesTeilnehmers{"Serie.RundenDurchgangDesTeilnehmers"};
    // The line-up window's flag "no traffic light": read and cleared.
    Anschluss<bool()> KeineAmpelNehmen{"Serie.KeineAmpelNehmen"};
    // Texts of the race window: number of heats, group line ("A - 2/3",
    // empty in every-against-every), next participants of the qualifying,
    // drivers of the next heat (and those beyond the lanes); false after
    // the last heat.
    Anschluss<int()> LaufAnzahl{"Serie.LaufAnzahl"};
    Anschluss<QString()> GruppenZeile{"Serie.GruppenZeile"};
    Anschluss<QStringList()> NaechsteQualiTeilnehmer{"Serie.NaechsteQualiTeilnehmer"};
    Anschluss<int()> QualiTeilnehmerNr{"Serie.QualiTeilnehmerNr"};
    Anschluss<int()> QualiTeilnehmerAnzahl{"Serie.QualiTeilnehmerAnzahl"};
    Anschluss<bool(QStringList &fahrer, QStringList &weitere)> NächsterLauf{"Serie.NaechsterLauf"};
};

struct BahnZugriff {
    Anschluss<void(int spur)> SpurEin{"Bahn.SpurEin"};
    Anschluss<void(int spur)> SpurAus{"Bahn.SpurAus"};
    Anschluss<void(int lampe)> AmpelEin{"Bahn.AmpelEin"};
    Anschluss<void(int lampe)> AmpelAus{"Bahn.AmpelAus"};
    // Raw command to the interface, e.g. "B81;".
    Anschluss<void(const QString &befehl)> Senden{"Bahn.Senden"};
    // Resets the interface (between heats).
    Anschluss<void()> ResetIE{"Bahn.ResetIE"};
    // The link to the interface is up (heartbeat seen; always in the
    // simulation).
    Anschluss<bool()> VerbindungOK{"Bahn.VerbindungOK"};
};

extern StammdatenZugriff Stammdaten;
extern SerienZugriff Serie;
extern BahnZugriff Bahn;

// System beep (user errors).
extern Anschluss<void()> Signalton;

// One line of the race log: kind, lane, name, time text, time value.
extern Anschluss<void(const QString &art, int spur, const QString &name, const QString &zeitText, double wert)>
    RennLogZeile;

// Lane power and lamps through the hooks; the relay and lamp bookkeeping of
// Daten.SpurRelais / Daten.AmpelLampe is kept here.
void SpurStromEin(int spur);
void SpurStromAus(int spur);
void LampeEin(int lampe);
void LampeAus(int lampe);
