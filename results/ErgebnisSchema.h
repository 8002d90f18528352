// The result tables of the race database (Rennen, Ergebnis,
// FahrerLaufErgTab, SpurErgebnis, ZeitTab, and SerienStand for the series
// being run) and their indexes.
//
// The shipped empty database is written from masterdata/schema/
// TorvexDatV1.sql; a file of an older build lacks the tables (or some of
// their fields).  TabellenSicherstellen brings such a file to the same
// form in place, in one transaction, from the statements of that same
// script: missing tables are created, missing fields added, missing
// indexes built, and the placeholder race (id -1, "Default") inserted.
#pragma once

#include <QString>
#include <QStringList>

namespace ErgebnisSchema {
// The tables in the order they are created.
QStringList Tabellen();
// The CREATE TABLE statement of a result table from the schema script.
QString TabellenAnweisung(const QString &tabelle);
// Field definitions ("name TYPE ..." without the trailing comma).
QStringList FeldDefinitionen(const QString &tabelle);
// CREATE INDEX statements of the result tables.
QStringList IndexAnweisungen();

// Brings the file of `verbindung` to the current form (see above).  Nothing
// is written when the file already has everything.  On failure nothing
// changes, `fehler` says why, the failure is logged and false is returned.
bool TabellenSicherstellen(const QString &verbindung, QString *fehler = nullptr);
} // namespace ErgebnisSchema
