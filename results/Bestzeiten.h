// Lane bests and the track record of the current track (the row at the
// cursor of modDB::RsBahn, kept on frmA.parBahnId): the best-time list, the
// track text of the race window, storing a race's records, the editing of
// the stored bests, and the rule for BestzeitSpurNr.
#pragma once

#include <QString>
#include <array>

namespace Bestzeiten {
// One entry of the best-time list; all values are display texts.
struct BestzeitEintrag {
    QString Zeit, Datum, Fahrer, Auto;
    QString Setup[6]; // 1..5
    QString Länge;
};
// Entries 1..8: the lanes; entry 0: the track's best (lane BestzeitSpurNr).
extern std::array<BestzeitEintrag, 9> BestzeitListe;
// Fills BestzeitListe from the current track row.
void Bestzeitdaten2();

// The line of the race window: track name, minimum lap time and the race
// engine's track record.  Also sets Auswertung::BahnNameAktuell.
extern QString BahnText;
void BahntextErmittlen();

// The stored best of a lane of the current track; 10000 when it is 0.
double SpurBestzeitErmitteln(int spur);

// The lane among 1..8 with the smallest best time above 0 (ties keep the
// lower lane; 1 when no lane has one).
int BestzeitSpurNrRegel();

// Record dialog: stores the race's record of lane `spur` as the lane best.
// The stored time is the race's record (Daten.SpurRekordZeit); driver, car
// and setup texts are those given (" " when empty).  BestzeitSpurNr follows.
// When `zeitText` is not a number nothing is written and the stored best
// stays.  False when nothing was stored.
struct RekordEingabe {
    QString zeitText, fahrer, auto_;
    QString setup[6]; // 1..5
};
bool SpeichernSpurBestzeit(int spur, const RekordEingabe &e);

// Best-time editor.
// The lane of the track's best among 1..AnzahlSpuren; 0 when none.
int BestZeitSpurErmitten();
struct EditorStand {
    QString zeit[9], datum[9], fahrer[9]; // lanes 1..8 as shown
    QString auto_, setup[6];              // car frame (lane k)
};
// Compares what the editor shows with the row; when something differs the
// row takes it (a time that is not a number is not written) and is stored.
// BestzeitSpurNr := BestZeitSpurErmitten.  True when something changed.
bool PrüfeObDatenNeu(int k, const EditorStand &s);
} // namespace Bestzeiten
