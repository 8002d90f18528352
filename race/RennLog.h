// The race log "RennenLog.csv": every impulse and race event of a series
// race, when `parSRLoggen` is on, for settling disputed laps afterwards.
//
// Lines are buffered and appended to the file in batches: at most 29 lines
// wait; the 30th line first writes the waiting ones.  The end of a heat, an
// abort, closing the race window and the end of the program write out what
// waits.
//
// A write-out that fails (folder read-only, disk full) loses nothing: the
// lines stay in the buffer and go out, in order, with the next write-out.
// While the file cannot be written the buffer grows up to `PufferGrenze`
// lines; beyond that the oldest lines are dropped and one marker line
// ("LogLuecke", the number of lines dropped) takes their place.  Each kind
// of failure (create, open, write) is written to "Fehler.txt" once, until a
// write-out succeeds again.
//
// Every line: time of day, kind, name, lane, PC clock or detail text, each
// followed by ";", and the interface time (when above 0) with its ";".
// Numbers carry the system's decimal mark, whichever mark the caller used;
// a driver's name is written as it is.  A detail line ("'-") whose two
// details come as one text ("TmrAktl:x TmrAlt:y") gets them in its name and
// PC-clock fields.
#pragma once

#include <QString>
#include <QStringList>

namespace RennLog {
constexpr int PufferZeilen = 30;     // RennLogPuffer: entries 1..30
constexpr int PufferGrenze = 10000;  // lines kept while the file cannot be written

// One line as RennenLoggen buffers it.
QString ZeileBilden(const QString &logText, int spur, const QString &name, const QString &stempel, double ieTmr);
// Buffers one line (writing out the waiting lines first when 29 wait).
void RennenLoggen(const QString &logText, int spur, const QString &name, const QString &stempel, double ieTmr);
// Appends the waiting lines to the file; nothing to do without lines.
// True when nothing waits any more.
bool RennLogSchreiben();
// Creates (overwrites) the file with the line "Logfile".
bool Create_RennenLogFile();
// Deletes the file (a missing one is no error) and empties the buffer.
void RennLogLöschen();

// The file in the data folder.
QString dateiPfad();
// The lines waiting, oldest first (a marker line first after losses).
QStringList wartend();
// RennLogZaehler: the next free entry, 1..30 (1 + the lines waiting while
// the file can be written).
int zähler();
} // namespace RennLog
