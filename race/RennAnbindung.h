// What the race engine needs from the other subsystems.
//
// The race engine does not know the database, the series tables, the track
// interface or the line-up window.  It reaches them only through the hooks
// below.  Each hook has a harmless default, so the engine runs (and is
// tested) alone; the subsystem that owns the data fills its hooks at
// start-up:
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

#include <QString>
#include <QStringList>
#include <functional>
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
    std::function<long(const QString &name)> FahrerIdErmitteln;
    // Id of the car assigned to a driver (0 when none).
    std::function<long(long fahrerId)> AutoIdAusFahrerId;
    // Setup text nr (1..5) of a car.
    std::function<QString(long autoId, int nr)> SetupAusId;
    // Driver and car of a lane in the driver list.
    std::function<SpurBelegung(int spur)> SpurBelegungLesen;
    // Loads the lane's record data of the current track into the record
    // candidates (Daten.SpurRekord..., Daten.BahnRekord...).
    std::function<void(int spur)> HoleDatenProSpurVonAdoBahn;
    // Minimum lap time of the current track (s); false when it cannot be read.
    std::function<bool(double &minzeit)> MindestRundenZeitDerBahn;
    // Length of a lane of the current track (cm, 0 = unknown) and its scale.
    std::function<double(int spur)> SpurLaengeDerBahn;
    std::function<double()> MasstabDerBahn;
    // The track text shown in the race window.
    std::function<QString()> BahnText;
    // Adds laps and kilometres to the car's counters (setup4, setup5).
    std::function<void(const QString &auto_, int runden, double km)> AutoZaehlerErhoehen;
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
    std::function<int()> LaufMarker;
    // The line-up window's flag "round change without traffic light".
    std::function<bool()> DurchgangswechselOhneAmpel;
    // Clears the current round's results of all participants.
    std::function<void()> TeilnehmerRundeLoeschen;
    // Driver and car of a lane in the current heat (empty: no participant).
    std::function<FahrerUndAuto(int spur)> FahrerDerSpurImLauf;
    // Driver and car of the participant whose turn it is in the qualifying.
    std::function<FahrerUndAuto()> QualiTeilnehmer;
    // Participants of the current heat set (with earlier laps and time).
    std::function<std::vector<StandVorgabe>()> StandDesLaufs;
    // Laps of the lane's participant: all rounds 1..Durchgang, and this round.
    std::function<int(int spur)> RundenGesamtDesTeilnehmers;
    std::function<int(int spur)> RundenDurchgangDesTeilnehmers;
    // The line-up window's flag "no traffic light": read and cleared.
    std::function<bool()> KeineAmpelNehmen;
    // Texts of the race window: number of heats, group line ("A - 2/3",
    // empty in every-against-every), next participants of the qualifying,
    // drivers of the next heat (and those beyond the lanes); false after
    // the last heat.
    std::function<int()> LaufAnzahl;
    std::function<QString()> GruppenZeile;
    std::function<QStringList()> NaechsteQualiTeilnehmer;
    std::function<int()> QualiTeilnehmerNr;
    std::function<int()> QualiTeilnehmerAnzahl;
    std::function<bool(QStringList &fahrer, QStringList &weitere)> NaechsterLauf;
};

struct BahnZugriff {
    std::function<void(int spur)> SpurEin;
    std::function<void(int spur)> SpurAus;
    std::function<void(int lampe)> AmpelEin;
    std::function<void(int lampe)> AmpelAus;
    // Raw command to the interface, e.g. "B81;".
    std::function<void(const QString &befehl)> Senden;
    // Resets the interface (between heats).
    std::function<void()> ResetIE;
    // The link to the interface is up (heartbeat seen; always in the
    // simulation).  Unset: up.
    std::function<bool()> VerbindungOK;
};

extern StammdatenZugriff Stammdaten;
extern SerienZugriff Serie;
extern BahnZugriff Bahn;

// System beep (user errors).
extern std::function<void()> Signalton;

// One line of the race log: kind, lane, name, time text, time value.
extern std::function<void(const QString &art, int spur, const QString &name, const QString &zeitText, double wert)>
    RennLogZeile;

// Calls a hook when it is set; otherwise returns the default value.
template <class R, class F, class... A> R rufeMit(const F &f, R standard, A &&...a)
{
    return f ? f(std::forward<A>(a)...) : standard;
}
template <class F, class... A> void rufe(const F &f, A &&...a)
{
    if (f)
        f(std::forward<A>(a)...);
}

// Lane power and lamps through the hooks; the relay and lamp bookkeeping of
// Daten.SpurRelais / Daten.AmpelLampe is kept here.
void SpurStromEin(int spur);
void SpurStromAus(int spur);
void LampeEin(int lampe);
void LampeAus(int lampe);
