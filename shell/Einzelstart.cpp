/*
 * Takes a non-blocking QLockFile in the data folder and builds the message shown when another run
 * holds it.
 */
#include "shell/Einzelstart.h"

#include "shell/Einstellungen.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modT.h"

#include <QDir>
#include <QLockFile>

namespace Einzelstart {
Ergebnis sperren(const QString &ordner)
{
    Ergebnis e;
    auto sperre = std::make_unique<QLockFile>(QDir(ordner).filePath(sperrName()));
    // A lock is stale only when its program no longer runs, however old.
    sperre->setStaleLockTime(0);
    if (sperre->tryLock(0)) {
        e.sperre = std::move(sperre);
        return e;
    }
    // Only LockFailedError means another process holds the lock. Any other failure, such as an
    // unwritable folder, returns with neither a lock nor andererLäuft.
    e.andererLäuft = sperre->error() == QLockFile::LockFailedError;
    return e;
}

QString meldungText(const QString &ordner)
{
    return modT::TextVorDemStart(zusatztext::txtLaeuftSchon, "Torvex läuft bereits mit diesem Datenordner und kann nicht ein zweites Mal "
                                      "gestartet werden:")
           + QLatin1Char('\n') + QDir::toNativeSeparators(ordner);
}
} // namespace Einzelstart
