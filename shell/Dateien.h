// Files of the data folder: restoring missing database and sound files from
// their shipped copies, and putting a version-0 database aside.
//
// Every name is found without regard to letter case, both in the data folder
// and among the shipped copies (Datenordner::auslieferung()).
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace Dateien {
// Names of the race database, its shipped copy, the catalogue and its copy.
inline QString datenbankName() { return QStringLiteral("TorvexDatV1.mdb"); }
inline QString datenbankKopie() { return QStringLiteral("TorvexDatV1.001"); }
inline QString texteName() { return QStringLiteral("Text.mdb"); }
inline QString texteKopie() { return QStringLiteral("text.001"); }
inline QString datenbankV0Name() { return QStringLiteral("TorvexDat.mdb"); }
inline QString datenbankV0Sicherung() { return QStringLiteral("TorvexDatV0.mdb"); }
// The sound folder below the data folder.
inline QString tonOrdnerName() { return QStringLiteral("Sound"); }

struct TonDatei {
    QString datei;   // name in the sound folder
    QString kopie;   // older name of the shipped copy
};
// The program's own sound files, in restoring order.
const std::vector<TonDatei> &tonDateien();

// Path of a shipped copy: `name` in the shipped-copy folder or its "Sound"
// folder; empty when there is none.
QString auslieferungsDatei(const QString &name);

// Copies quelle to ziel (ziel must not exist) and compares the two files
// byte by byte.  On any failure the partial target is removed and false is
// returned; the source is never touched.
bool kopierenGeprüft(const QString &quelle, const QString &ziel);

// Steps of the start-up.  A missing shipped copy is logged and the file stays
// missing.
// "TorvexDatV1.mdb" and "Text.mdb" from their shipped copies; true when the
// race database was missing (a new database).
bool DatenbankenErgänzen();
// What of the data folder cannot be written: the folder itself (no new file
// can be made in it) and each of `dateien` that exists but cannot be opened
// for writing.  Nothing is changed.  Empty when all can be written.
QStringList nichtBeschreibbar(const QString &ordner, const QStringList &dateien);
// A free name beside `pfad` for a file put aside: "<name>.<zusatz>" or
// "<name>.<zusatz>-n".
QString freierName(const QString &pfad, const QString &zusatz);
// Creates the sound folder when missing and restores every missing sound file.
void TonDateienErgänzen();

// Puts the converted version-0 database aside: "TorvexDat.mdb" is copied to
// "TorvexDatV0.mdb" (or, when that name holds other data, to the first free
// "TorvexDatV0-n.mdb") and deleted only after the copy is verified.  True
// when the old file is gone afterwards.
bool DatenbankV0Wegräumen();
} // namespace Dateien
