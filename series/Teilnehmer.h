// Participant list of the series race.
//
// `TN.Teilnehmer` holds 200 entries (index 1..200; index 0 is never used
// and never written).  An entry is free when its ID is 0.  The list lives in
// memory for the whole program run; the group division, the heat formation,
// the series run and the standings read and update it.  `TeilnehmerGesamt`
// collects the participants over the series races of an event,
// `TeilnehmerAlt` is the work copy taken when the participant selection
// closes.
#pragma once

#include "masterdata/Stammdaten.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

constexpr int MaxTeilnehmer = 200;
constexpr int MaxDurchgänge = 8;

// One value per round 1..8 (index 0 unused).
template <class T> using ProDurchgang = std::array<T, MaxDurchgänge + 1>;

struct TeilnehmerEintrag {
    int16_t ID = 0;
    QString Name;
    int16_t Gruppe = 0;
    int16_t anzLäufe = 0;
    // qualifying
    ProDurchgang<int16_t> QGefahren{};
    ProDurchgang<double> QErgebnis{};
    ProDurchgang<double> QErgTmp{};
    ProDurchgang<int16_t> QRang{};
    ProDurchgang<int16_t> QRangTemp{};
    // series fields of a round (ZeitLaufMerker .. Reserve2)
    ProDurchgang<int16_t> ZeitLaufMerker{};
    ProDurchgang<double> RundenDurchgang{};
    ProDurchgang<int16_t> RangDurchgang{};
    ProDurchgang<double> RundenDurchgangNeu{};
    ProDurchgang<int16_t> Reserve1{};
    ProDurchgang<int16_t> RundenLaufMerker{};
    ProDurchgang<double> ZeitDurchgang{};
    ProDurchgang<double> ZeitDurchgangNeu{};
    ProDurchgang<int16_t> RangDurchgang2{};
    ProDurchgang<int16_t> Reserve2{};
    double SummeZeit = 0;
    double SummeRunden = 0;
    int16_t Gesamtrang = 0;
    float Reserve3 = 0;
    float Fahrzeit = 0;

    bool frei() const { return ID == 0; }
    // Field groups cleared together.
    void serienfelderLöschen(int durchgang); // ZeitLaufMerker .. Reserve2 of one round
    void qualifelderLöschen(int durchgang);  // QGefahren .. QRangTemp of one round
    void summenLöschen();                    // SummeZeit, SummeRunden, Gesamtrang, Reserve3, Fahrzeit
};

// Entries 1..200; index 0 exists only so that indices match the list.
using TeilnehmerFeld = std::array<TeilnehmerEintrag, MaxTeilnehmer + 1>;

struct TeilnehmerDaten {
    TeilnehmerFeld Teilnehmer;
    TeilnehmerFeld TeilnehmerGesamt;
    TeilnehmerFeld TeilnehmerAlt;
    int16_t AnzTeilnehmer = 0;
    int16_t FreieTeilnNr = 0;
    bool EintragVorhanden = false;
    bool QualiDatenVorhanden = false;
};
extern TeilnehmerDaten TN;

// Index inside 1..200.
inline bool TeilnIndexGültig(int i)
{
    return i >= 1 && i <= MaxTeilnehmer;
}

// --------------------------------------------------------------- operations
// FreieTeilnNrSuchen, then writes id and name at `index` (callers pass
// TN.FreieTeilnNr itself) and clears the entering fields; the qualifying
// fields stay.  An index outside 1..200 (a full list) writes nothing and
// returns false.
bool TeilnEintragen(int16_t &index, int16_t id, const QString &name);
// Lowest free index 1..200 into FreieTeilnNr; 0 when all are used.
int16_t FreieTeilnNrSuchen();
// AnzTeilnehmer = entries with an ID other than 0.
int16_t AnzTeilnErmitteln();
void EinTeilnLöschen(int index);
// Clears the first entry with that id; recounts when there is none.
void TeilnehmerLöschen(int16_t id);
void AlleTeilnehmerLöschen();
bool PrüfeEintragVorhanden(int16_t id);
void TeilnGesamtEintragen();
void TeilnGesamtLöschen();

// New race: the series fields of all rounds and the totals, all 200 entries.
void TeilnehmerNeuesRennen();
// Qualifying start: the qualifying fields of all rounds, all 200 entries.
void TeilnehmerQualiLöschen();
// Participant part of SR_Reset for round `durchgang` (entries 1..AnzTeilnehmer).
void TeilnehmerSerieZurücksetzen(int durchgang);

// Moves the used entries (whole entries, in list order) to 1..n and clears
// the rest; returns n.
int TeilnehmerZusammenschieben();
// The entry index of a driver id, 0 when none.
int TeilnIndexVonId(int16_t id);
// Names of the entries with an ID above 0, in index order.
QStringList TeilnehmerNamen();

// --------------------------------------------------------------- selection
// Copies Teilnehmer to TeilnehmerAlt.
void TeilnehmerSichern();
// For every old entry and every new entry with equal ID (1 or more) the old
// entry is copied over the new one.
void TeilnehmerDatenZurückholen();

// The list as the driver window sees it (StammAnbindung::Teilnehmerliste).
class SerienTeilnehmerliste : public StammAnbindung::Teilnehmerliste {
public:
    QList<StammAnbindung::Teilnehmer> einträge() const override;
    void alleLoeschen() override;
    void eintragen(qint64 id, const QString &name) override;
    void sichern() override;
    bool rundeGelaufen() const override;
    void sicherungZurueckholen() override;
};
// The one instance (installed by the program with teilnehmerlisteSetzen).
SerienTeilnehmerliste &serienTeilnehmerliste();

// --------------------------------------------------------------- dump
// The lines of the participant dump in "Fehler.txt" (after the message).
QStringList TeilnehmerDumpZeilen(int durchgang);
// Writes "kein Qualidaten:  RennNr: <durchgang>" with the dump (the error
// log takes its lines through modError.dumpZeilen, which the wiring fills
// with TeilnehmerDumpZeilen).
void KeineQualidatenMelden(const QString &tag, int durchgang);
