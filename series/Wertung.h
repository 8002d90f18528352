// Standings of a series race (no widgets).
//
// The accounting between two heats: the laps and time of a finished heat
// enter the participant list (TN, series/Teilnehmer.h), are committed to
// the round, and the list is ranked after every heat.  The line-up window
// shows what is built here: the result of the last heat, the line-up of the
// next heat with the gaps inside its group, the overall standing, the
// result over all races of an event and the qualifying ranking.  Every
// display is built as plain rows of text in `SW`; the window copies them
// into its controls.
//
// Ranking: more laps first; equal laps, less time first; laps and times
// are compared in thousandths everywhere (list, heat, group, grid).  A
// qualifying ranks by best lap, less first.
//
// Rounds: every per-round field of an entry is indexed by
// Daten.Durchgang, which must lie in 1..8.  The functions here never index
// outside that range: a Durchgang outside it is taken as the nearest
// round and the error is written to the error log (WertungsDurchgang).
//
// Usual sequence after a heat (line-up window):
//   LaufWerteAusRennen();                  // lane values as driven
//   ErgebnisEintragen();                   // provisional round values
//   TeilnInTeilnGridEintragen();           // names + TeilnGrid
//   SW.TeilnehmerSicherung = TN.Teilnehmer;
//   ErgebnisAktuellerLauf(mitAufstellung); // heat result + line-up panels
//   GesamtErgebnisZeigen();                // overall standing
//   TeilnGridToTeilnListe(true, true);     // commit, count, rank the list
// A correction changes SW.Runden / SW.GesamtZeit (RundenOrg/ZeitOrg keep
// the driven values), restores TN.Teilnehmer from SW.TeilnehmerSicherung
// and runs the sequence from ErgebnisEintragen again.
#pragma once

#include "race/Daten.h"
#include "series/Teilnehmer.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace wertungmeldung {
// "Durchgang" cannot rise above 8 (the participant list keeps 8 rounds).
constexpr int DurchgangGrenze = 730;
} // namespace wertungmeldung

// ------------------------------------------------------------ TeilnGrid
// Columns of TeilnGrid (1..26; 0 unused).  Round values of d = Durchgang.
namespace tg {
constexpr int ID = 1, Name = 2, Gruppe = 3, anzLäufe = 4;
constexpr int QGefahren = 5, QErgebnis = 6, QErgTmp = 7, QRang = 8, QRangTemp = 9;
constexpr int ZeitLaufMerker = 10, RundenDurchgang = 11, RangDurchgang = 12, RundenDurchgangNeu = 13;
constexpr int Reserve1 = 14, RundenLaufMerker = 15, ZeitDurchgang = 16, ZeitDurchgangNeu = 17;
constexpr int RangDurchgang2 = 18, Reserve2 = 19, SummeZeit = 20, SummeRunden = 21, Gesamtrang = 22;
constexpr int ZeitBisJetzt = 23;   // time of rounds 1..d-1 + ZeitDurchgangNeu(d)
constexpr int RundenBisJetzt = 24; // laps of rounds 1..d-1 + RundenDurchgangNeu(d)
constexpr int Reserve3 = 25, Fahrzeit = 26;
constexpr int Anzahl = 27;
} // namespace tg

// One row of TeilnGrid: the participant as text, numbers as "00000.000"
// (Reserve3 as "0.000").  wert() reads a cell as a number; an empty or
// non-numeric cell counts as 0.
struct TeilnGridZeile {
    std::array<QString, tg::Anzahl> Spalte;
    double wert(int spalte) const;
    int16_t id() const { return int16_t(wert(tg::ID)); }
};

// ------------------------------------------------------------ display rows
// One row of the heat-result panel (lane 1..8; frame "Ergebnis letzter Lauf").
struct LaufErgebnisZeile {
    bool sichtbar = false;                              // lane <= AnzahlSpuren
    bool belegt = false;                                // a participant drove on this lane
    QString Spur;                                       // lane caption (lblSpurL)
    int32_t FarbeHintergrund = 0, FarbeVordergrund = 0; // Windows colours
    QString Fahrer = QStringLiteral(" ");               // txtFahrerL
    QString Runden = QStringLiteral(" ");               // txtRndL
    bool RundenRot = false;                             // the fraction must be entered
    QString Zeit = QStringLiteral(" ");                 // txtZeitL
    QString RundenOrg = QStringLiteral(" ");            // txtRndO
    QString ZeitOrg = QStringLiteral(" ");              // txtZeitO
    QString Platzierung = QStringLiteral(" ");          // txtPlazierungL
    bool editierbar = false;                            // laps and time boxes
};

// One row of the line-up panel (frame "Startaufstellung nächster Lauf").
struct AufstellungZeile {
    bool sichtbar = false;
    bool belegt = false;
    QString Spur;
    int32_t FarbeHintergrund = 0, FarbeVordergrund = 0;
    QString Fahrer = QStringLiteral(" ");      // txtFahrer
    QString Runden = QStringLiteral(" ");      // txtRunden
    QString Zeit = QStringLiteral(" ");        // txtZeit
    QString Platzierung = QStringLiteral(" "); // txtPlazierung
    QString RckErster = QStringLiteral(" ");   // txtRckErster
    bool RckErsterSichtbar = false;
    QString RckNächster = QStringLiteral(" "); // txtRckNächster
    bool RckNächsterSichtbar = false;
    QString Durchschnitt = QStringLiteral(" "); // txtDurchschnittsZeit
    bool DurchschnittSichtbar = false;
};

// One row of the heat ranking (work grid: id, name, laps, time).
struct LaufRangZeile {
    int spur = 0;
    int16_t ID = 0;
    QString Name;
    double Runden = 0;
    double Zeit = 0;
};

// A grid of text cells as the window shows it (row 0 = header).
struct TextTabelle {
    std::vector<QStringList> Zeilen;
    int Spalten = 0;
    int markierteZeile = -1; // qualifying: the row of QName, -1 none
};

// One entry of the qualifying ranking lists.
struct QualiEintrag {
    QString Name;
    double Zeit = 0;
};
constexpr int MaxQualiListe = 200;

// ------------------------------------------------------------ state
struct WertungDaten {
    // The heat just driven as the standings take it, per lane 1..8.
    // LaufWerteAusRennen fills them from the race state; a correction
    // changes Runden and GesamtZeit (laps may then carry a fraction).
    ProSpur<double> Runden{};
    ProSpur<double> GesamtZeit{};
    // The lane values as driven, before any correction (stored as such).
    ProSpur<double> RundenOrg{};
    ProSpur<double> ZeitOrg{};
    // The laps of the heat need their fraction entered; the one
    // participant (id) who needs it, 0 = every lane.
    bool KommarundenFällig = false;
    int16_t KommarundenTeilnehmer = 0;
    // The driving-time credit of the current heat is booked; only the Start
    // of the next heat clears it.
    bool FahrzeitGebucht = false;
    // Qualifying: participants who have started their run, and the name of
    // the driver of the last run.
    int16_t QualiTeilnNr = 0;
    QString QName;
    // Copy of the list taken after the heat was entered, before the commit.
    TeilnehmerFeld TeilnehmerSicherung{};

    // Sorting areas.
    std::vector<TeilnGridZeile> TeilnGrid;        // rows 1..AnzTeilnehmer as index 0..n-1
    std::vector<LaufRangZeile> LaufRangliste;     // heat ranking, best first
    std::vector<TeilnGridZeile> GruppenRangliste; // group ranking, best first

    // Displays (built by the operations below).
    std::array<LaufErgebnisZeile, MaxSpuren + 1> ErgebnisZeilen{};   // 1..8
    std::array<AufstellungZeile, MaxSpuren + 1> AufstellungZeilen{}; // 1..8
    bool DurchschnittKopfSichtbar = false;                           // header "Ø" of the line-up
    QString GesamtRahmenText;   // caption of the overall frame (several rounds); empty = the usual one
    TextTabelle Gesamtergebnis; // 6 columns
    QStringList List1;          // result over all races
    TextTabelle QualiRangliste; // 3 columns
    std::array<QualiEintrag, MaxQualiListe + 1> QualiErgebnisListe{}; // 1..200
};
extern WertungDaten SW;

// ------------------------------------------------------------ rounds
// The round the per-round fields are read and written with: Daten.Durchgang
// when in 1..8; 1 for 0 (no race yet); otherwise the nearest of 1 and 8,
// and the error is logged.
int WertungsDurchgang();
// Raises Daten.Durchgang by one.  At 8 it stays, false is returned and the
// caller tells the user (message wertungmeldung::DurchgangGrenze).
bool DurchgangErhöhen();

// ------------------------------------------------------------ operations
// SW.Runden/GesamtZeit/RundenOrg/ZeitOrg of lanes 1..8 from the race state.
void LaufWerteAusRennen();
// Enters the heat just driven into the participant list (qualifying: the
// best lap of the qualifying lane for the participant at QualiTeilnNr).
// Books the driving-time credit once per heat (FahrzeitGebucht).
void ErgebnisEintragen();
// Names of the participants from the driver master data (when it is open
// and knows the id).
void FahrerNameInTeilnListe();
// FahrerNameInTeilnListe, then SW.TeilnGrid from the list.
void TeilnInTeilnGridEintragen();
// Commits heat LaufNr from TeilnGrid (columns 13/17) into the round,
// counts the heat when `zählen`, sums the totals and ranks the list.
void TeilnGridToTeilnListe(bool übernehmen, bool zählen);
// Ranks TN.Teilnehmer by the round (false) or by the totals (true) and
// writes RangDurchgang/RangDurchgang2 of the round.
void TmpTeilnListeSortieren(bool gesamt);
// Ranks the list by the totals and sets Gesamtrang (before storing).
void GesamtErgebnisRangfolge();
// Ranks TN.TeilnehmerGesamt by its totals; RangDurchgang(d) = position.
void TeilnGesamtListeSortieren();
// Sorts SW.TeilnGrid (rows 1..QualiTeilnNr for 1):
// 1 QErgTmp asc, 2 QErgebnis asc, 3 col 13 desc/17 asc, 4 col 17 asc,
// 5 col 11 desc/16 asc, 6 col 16 asc, 7 col 21 desc/20 asc, 8 col 20 asc,
// 9 col 24 desc/23 asc, 10 col 23 asc.  Stable.
void TeilnGridSortieren(int16_t sortierungNach);
// The sort the displays use: 3 for one round, 9 for several.
int16_t StandSortierung();
// SW.LaufRangliste for heat `lauf`.
void LaufergebnisSortieren(int lauf);
// SW.GruppenRangliste for the participants of heat `lauf` + 1 (of `lauf`
// when there is no next heat).
void GruppeSortieren(int lauf);
// Heat-result rows, and the line-up rows unless `mitAufstellung` is false
// (final standing).  Sorts TeilnGrid (3 or 9) first.
void ErgebnisAktuellerLauf(bool mitAufstellung = true);
// SW.Gesamtergebnis: the overall standing with gaps.
void GesamtErgebnisZeigen();
// Result over all races of the event into SW.List1 (after a correction at
// the final standing of a later race).
void EndErgebnisAlleRennen();
// SW.QualiRangliste and SW.QualiErgebnisListe; copies into QualiListe.
void QualiGesamtErgebnisZeigen();

// ------------------------------------------------------------ formats
// A lap count to the thousandth: "0" for whole laps unless `immerKomma`;
// otherwise two decimals, three when the thousandth is not 0 (12 -> "12",
// 12.5 -> "12.50", 12.004 -> "12.004").  The rankings compare laps at the
// same resolution, so two counts that read alike rank alike.
QString RundenText(double runden, bool immerKomma);
// Seconds as ss.ss, mm:ss.ss or h:mm:ss.ss.
QString SekundenText(double sekunden);
