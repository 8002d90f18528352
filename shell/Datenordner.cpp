/*
 * Resolves the data folder and the shipped-copy folder, and matches file and folder names there
 * without regard to case. pfad creates the data folder on each call, and unterordner creates the
 * subfolder it returns.
 */
#include "shell/Datenordner.h"


#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Datenordner {
QString pfad()
{
    // The TORVEX_HOME environment variable overrides the platform's generic data location.
    QString p = qEnvironmentVariable("TORVEX_HOME");
    if (p.isEmpty())
        p = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                .filePath(QStringLiteral("Zirkotak"));
    p = QDir::cleanPath(QDir(p).absolutePath());
    QDir().mkpath(p);
    return p;
}

static QString findeOhneGroßKlein(const QDir &dir, const QString &name, QDir::Filters filter)
{
    if (dir.exists(name))
        return name;
    const QStringList einträge = dir.entryList(filter | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &e : einträge)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    // When no entry matches, the name is returned unchanged, so the caller gets a path where a new
    // file can be made.
    return name;
}

QString datei(const QString &name, const QString &ordner)
{
    const QDir dir(ordner.isEmpty() ? pfad() : ordner);
    return dir.filePath(findeOhneGroßKlein(dir, name, QDir::Files));
}

QString unterordner(const QString &name)
{
    const QDir dir(pfad());
    const QString p = dir.filePath(findeOhneGroßKlein(dir, name, QDir::Dirs));
    QDir().mkpath(p);
    return p;
}
QString auslieferungFür(const QString &programmOrdner)
{
    const QDir programm(programmOrdner);
    // Installed: the data folder relative to the program folder, as laid out
    // by the install rules (GNUInstallDirs, "../share/zirkotak").
    const QString installiert = QDir::cleanPath(programm.filePath(QStringLiteral(ZK_DATEN_RELATIV)));
    // The installed layout is preferred when that folder exists; otherwise the build layout beside
    // the program is used.
    if (QFileInfo(installiert).isDir())
        return installiert;
    // A build: build/<folder>/<program> beside build/share.
    return QDir::cleanPath(programm.filePath(QStringLiteral("../share")));
}

QString auslieferung()
{
    // The ZK_SHARE_DIR environment variable overrides both layouts and is used as given.
    const QString env = qEnvironmentVariable("ZK_SHARE_DIR");
    if (!env.isEmpty())
        return env;
    return auslieferungFür(QCoreApplication::applicationDirPath());
}
} // namespace Datenordner
