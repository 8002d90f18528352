// CSV export of a stored race: up to six sections (race, track, results,
// heats, lap times, lane overview) in one ";"-separated file in the folder
// "Export" of the data folder.  Which sections are written follows the
// evaluation settings of frmA.
//
// A cell that holds ";", a double quote or a line break is put in double
// quotes with its quotes doubled, so it stays one cell; every other cell is
// written as it is.  Lines end with a carriage return.  The file is UTF-8
// with a byte-order mark (spreadsheets then read umlauts right), written to
// a temporary file and put in place only when everything was written.
#pragma once

#include "results/Text.h"

#include <QString>
#include <QStringList>

namespace Export {
// One cell as written.
QString zelle(const QString &s);
// Cells joined by ";"; with `abschluss` every cell, also the last, is
// followed by ";".
QString zeile(const QStringList &zellen, bool abschluss = true);

// The file name of a race: name + " " + id + " " + Datum + ".csv", with
// every character a file system refuses ("/", "\", ":", "*", "?", '"',
// "<", ">", "|", control characters) replaced by "_", and leading dots so
// that the name can never leave the folder.
QString dateiName(const text::Zeile &rennen);
// The Export folder (created when missing).
QString ordner();
// The path the export of race `id` proposes.
QString pfadFuer(qint64 id);

// Every line of the export of race `id` (without line ends).
QStringList Zeilen(qint64 id);

struct Ergebnis {
    bool ok = false;
    QString pfad;
    QString fehler; // the system's reason when not ok
};
// Writes the export of race `id` to `pfad` (an existing file is replaced).
Ergebnis schreiben(qint64 id, const QString &pfad);
// The closing message: message 3, the folder with a final separator and
// the file name, one per line.
QString erfolgsText(const QString &pfad);
} // namespace Export
