// Results kept when they cannot be stored, and the heat the program's end
// broke off.
//
// A new result (a single race, a training, a series heat) whose storing
// fails (a full disk, a read-only file, a file that is no database) is not
// thrown away: it stays in memory and goes into a side file in the data
// folder's folder "Ungespeichert" (written whole or not at all).  The user
// reads why and what happened to it, and chooses: try again, save it
// elsewhere (a folder of his choice gets the side file and a CSV file of
// the result), or later.  Every later storing first stores what is kept
// (in the order it was kept), so a series goes on under one race record.
//
// When the program ends during a heat (a signal from the system, the end
// of the session, "Beenden" after its question), the laps driven so far go
// into a side file of the same form, after the track's power is off.
//
// At the next start every side file (of the data folder and of the folder
// chosen last for "save elsewhere") is offered, one question each: Yes
// stores it (a heat broken off as a race record of its own), No discards it
// (its files are deleted), Cancel asks again at the next start.  Nothing
// here renames or changes a database file; a result is stored only through
// the storing of results/Auswertung.h.
#pragma once

#include "results/Auswertung.h"
#include "shell/Anschluss.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace Verwahrung {
// --- connections
// The message after a failed storing; the answer is the user's choice
// (Behalten: the button "Später", also Escape and the close box).
enum class Wahl { Behalten, Wiederholen, Anderswo };
extern Anschluss<Wahl(const QString &text)> Melden;
// A folder chosen for "save elsewhere"; empty when the user cancelled.
extern Anschluss<QString(const QString &titel)> OrdnerWählen;
// A notice with OK.
extern Anschluss<void(const QString &text)> Mitteilen;

// --- the results kept by this run of the program
struct Verwahrt {
    Auswertung::Speicherauftrag auftrag;
    QString kennung;     // the same in every copy of its side file
    QStringList dateien; // its side files (none when no folder took one)
    QString grund;       // why the last storing failed
};
const std::vector<Verwahrt> &alle();

// Stores a result that has just been handed over: first what is kept, then
// `a`.  When `a` cannot be stored it is kept and the user is told.  The id
// it is stored under, 0 when there was nothing to store, -1 when it is kept.
qint64 Speichern(Auswertung::Speicherauftrag a);
// Stores what this run keeps, in order, without a message; true when
// nothing is left.
bool Nachholen();

// A series heat of the race being run that is kept: a repeat drops it
// (with its side files), a correction replaces its values (and rewrites
// its side files).  True when such a heat was kept.
bool SerienlaufVergessen(int rennNr, int laufNr, int durchgang);
bool SerienlaufErsetzen(const LaufErgebnis &e, const Auswertung::SerienLauf &sl);

// The program ends: the heat running now (laps driven), if any, goes into
// a side file, and a result kept in memory only gets its side file if the
// folder takes it now.  True when a heat was kept.
bool LaufAbbruchSichern();

// --- the next start
enum class Entscheidung { Speichern, Verwerfen, Offenlassen };
// Offers every side file found (see above), asking `fragen` for each.
void Anbieten(const std::function<Entscheidung(const QString &frage)> &fragen);
// The question for one kept result.
QString Frage(const Auswertung::Speicherauftrag &a);
// What the result is, in a line: kind, name, time, drivers with their laps.
QString Beschreibung(const Auswertung::Speicherauftrag &a);

// --- the side file
// The folder "Ungespeichert" of the data folder.
QString Ordner();
// The result as a side file's bytes (JSON) and back; nothing for bytes that
// are no such file.
QByteArray Packen(const Auswertung::Speicherauftrag &a, const QString &kennung);
std::optional<Auswertung::Speicherauftrag> Entpacken(const QByteArray &daten, QString *kennung = nullptr);
// The result as CSV (one line per lane, then its lap times).
QByteArray Csv(const Auswertung::Speicherauftrag &a);

// For tests: this run forgets what it keeps (as a new start would).
void Vergessen();
} // namespace Verwahrung
