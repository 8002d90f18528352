// One running Torvex per data folder.
//
// A lock file in the data folder is held while the program runs.  A lock
// left behind by a program that no longer runs (a crash) is taken over.
#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace Einzelstart {
// Name of the lock file in the data folder.
inline QString sperrName() { return QStringLiteral("Torvex.lock"); }

struct Ergebnis {
    std::unique_ptr<QLockFile> sperre; // held while the program runs
    bool andererLäuft = false;         // another Torvex uses the folder
};
// Takes the data folder's lock.  When the folder cannot be written no lock
// is taken (and nobody else holds one): the start-up reports the folder.
Ergebnis sperren(const QString &ordner);
// The text that tells the user that Torvex already runs on `ordner`.
QString meldungText(const QString &ordner);
} // namespace Einzelstart
