// Race database "TorvexDatV1.mdb": connection, record sets of the master
// tables, version-0 conversion.
//
// Start-up (in this order):
//   modDB::FehlendeDateienKopieren();   // shipped copies for missing files
//   modDB::DateiTest();                 // connections and record sets
//   if (modDB::AlteDatenbankVorhanden() && <user agrees>)
//       if (modDB::DatenbankV0Konvertieren()) modDB::AlteDatenbankAblegen();
// Program end: modDB::DatenbankSchliessen().
#pragma once

#include "shell/Satzliste.h"

#include <QString>

namespace modDB {
inline QString verbindungsName() { return QStringLiteral("CnErgebnis"); }
inline QString dateiName() { return QStringLiteral("TorvexDatV1.mdb"); }

// The record sets, open from DateiTest to program end (closed when the file
// is missing).  Tables of stored races are reached through `satzliste`.
Satzliste &RsFahrer();
Satzliste &RsAuto();
Satzliste &RsBahn();
Satzliste &satzliste(const QString &tabelle);

// Copies "TorvexDatV1.001" and "text.001" from the shipped copies to
// "TorvexDatV1.mdb" and "Text.mdb" when those are missing.  False when a
// needed copy failed.
bool FehlendeDateienKopieren();
// Opens CnErgebnis and every record set, and CnTexte.  Steps that fail are
// skipped.
void DateiTest();
// Closes the record sets and both connections.
void DatenbankSchliessen();

// Read-only operation (the user chose to go on without write access): the
// race database is opened in SQLite's read-only way (URI "mode=ro" and
// "immutable=1"), which needs no write access to the folder (a file in
// WAL mode otherwise needs its index file there).  The data is shown;
// every write fails and says so.
void NurLesenSetzen(bool nurLesen);
bool nurLesen();

// "TorvexDat.mdb" (version 0) exists in the data folder.
bool AlteDatenbankVorhanden();
// The file is a race database: its master tables tblFahrer, tblAuto and
// tblBahnDaten are there.  Read only; an empty or foreign file is none.  In
// read-only operation, or where the file or its folder cannot be written,
// the file is read in SQLite's read-only way (see NurLesenSetzen).
bool IstRenndatenbank(const QString &pfad);
// The file can be read as a version-0 database (its master tables).
bool DatenbankV0Lesbar(const QString &pfad);
// Takes drivers, cars and tracks over from "TorvexDat.mdb".  The old tables
// are read first; the current tables are then replaced in one transaction
// (cars and drivers only when they hold more than one row, tracks always;
// old rows whose id is already present are skipped).  On any failure
// nothing changes, the failure is logged, `fehler` says why, and false is
// returned.  The record sets are read again afterwards.
bool DatenbankV0Konvertieren(QString *fehler = nullptr);
// After a successful conversion: "TorvexDat.mdb" becomes "TorvexDatV0.mdb".
bool AlteDatenbankAblegen();
} // namespace modDB
