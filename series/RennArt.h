// Kinds of run and their descriptions.
//
// Five kinds of run exist: free training, timed training (by minutes,
// seconds or laps), single race, series race and centre operation.  The
// settings choose the kind (frmA.parTrainingAktiviert / parRennenAktiviert,
// parFreiesTraining / parZeitTraining, parEinzelrennen / parSerienRennen);
// before every heat the race window derives the one-shot race-kind flags
// from them (Merkerbilden, race/Daten.h).  The four text/length functions
// below read those flags, so they describe the run that was derived last;
// the result storage calls them when it creates a race record.
//
// Every text is a catalogue text; while the catalogue has none, the German
// default is used.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Race type: series race (24), single race (105), timed training (106),
// free training (107), centre operation (283); "?" when no kind is set.
// Where several flags are set the later one in that order wins.
QString RennTypTextErmitteln();
// End mode of the run: lap race mode 2/0/1 (108/109/110), time race mode 0
// (111), series time mode 2 (111 + " " + 414), time mode 1 (110); " " for
// trainings and centre operation; "?" when no kind is set.
QString RennModusTextErmitteln();
// Unit of the length: laps (59), seconds (112), minutes (113); " " for free
// training and centre operation; "?" when no kind is set.
QString RennVorgabeTextErmitteln();
// Length number of the chosen unit; -1 for free training and centre
// operation; 0 when no kind is set.
int16_t RennDauerErmitteln();

// Entries of the race-end lists.  Lap list: codes 0, 1, 2 = texts 109, 110,
// 108.  Time list: codes 0, 1 = texts 111, 110, and for a series race code 2
// = text 111 + " " + text 414.
QStringList RennendeRundenListe();
QStringList RennendeZeitListe(bool serienrennen);

// The kind of run chosen in the settings (not the derived flags).
enum class Laufart { Keine, FreiesTraining, Zeittraining, Einzelrennen, Serienrennen };
Laufart GewählteLaufart();

// The unit of a length: minutes, seconds or laps.
enum class Einheit { Minuten, Sekunden, Runden };
Einheit RennEinheit();     // parRennVorgabeMinuten / -Sekunden / -Runden
Einheit TrainingEinheit(); // parTrainingVorgabeMinuten / -Sekunden / -Runden
// The length setting of a race or training unit, and its allowed range.
int16_t &RennLänge(Einheit e);
int16_t &TrainingLänge(Einheit e);
struct Bereich {
    int min;
    int max;
};
Bereich LängenBereich(Einheit e); // minutes 1..999, seconds and laps 1..9999
