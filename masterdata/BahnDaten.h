// Tracks (tblBahnDaten): lane data of the current track, the lane records
// and the track record for the race engine, and the rules of the track
// window.
#pragma once

#include "masterdata/Stammdaten.h"

#include <QString>

namespace BahnDaten {
// One lane of the row at RsBahn's cursor (HoleDatenProSpurVonAdoBahn).
struct SpurDaten {
    int länge = 0;             // 0 when empty
    double bestZeit = 999;     // 999 when empty
    QString fahrer, autoName, datum; // "?" when empty
    QString setup[6];          // 1..5, "?" when empty
    qint64 fahrerId = 0;
    qint64 autoId = 0;
};
SpurDaten HoleDatenProSpurVonAdoBahn(int spur);

// Puts RsBahn on the current track (id = frmA.parBahnId).  False when no
// row has that id (the cursor then stays where it was).
bool aktuelleBahnFinden();

// Loads the current track's track record and lane records into
// StammAnbindung::rennBahn() and hands them to the race engine.
void BahnBestzeitenInDatenSpeichern();
// SpurLaenge(1..8) := LängeSpur1..8 of the row at the cursor.
void BahnLängeLesen();
// Lane best of the row at the cursor: 0 when its driver text is empty,
// -1 when the time is below 1, else the time.
double BahnBestZeitErmittlen(int spur);
QString BahnBestZeitFahrerErmittlen(int spur);
QString BahnBestZeitAutoErmittlen(int spur);

// --- rules of the track window ---------------------------------------------------
// A lane length: a whole number of centimetres from 1 to 32767 (what the
// file keeps).  False: refuse (beep, old value kept).
bool LaengePruefen(const QString &text, int &länge);
// Minimum lap time: a number >= 0, "," or "." as decimal mark.
bool MindestzeitPruefen(const QString &text, double &sekunden);
// Scale: the leading number ("," or "."), 0 for none.
double MasstabLesen(const QString &text);

// New track after the last row (current row): id by NeueId, name catalogue
// text 97, minimum lap time 2, scale 0, best lane 1, lane lengths as given,
// lane records 0 and " " in every text of the records.  Returns the id.
qint64 NeueBahn(const int laengen[9]);
// Deletes the current track when at least two exist; false otherwise.
bool BahnLoeschen();
// Makes track `id` the current track: parBahnId and "QZLDaten"/"BahnID".
void AktuelleBahnSetzen(qint64 id);
} // namespace BahnDaten
