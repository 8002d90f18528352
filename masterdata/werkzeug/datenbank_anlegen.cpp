// Build tool: writes an empty database file from an SQL script.
//
//   zk_datenbank_anlegen <script.sql> <output file>
//
// The output is written to a temporary name first and renamed at the end,
// so a failed run never leaves a half-made file behind.  The file is left
// in rollback-journal mode, one self-contained file to ship.
#include "shell/Satzliste.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: zk_datenbank_anlegen <script.sql> <output>\n");
        return 2;
    }
    QFile skript(args[1]);
    if (!skript.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QString text = QString::fromUtf8(skript.readAll());
    const QString ziel = args[2];
    const QString temp = ziel + QStringLiteral(".tmp");
    QFile::remove(temp);
    const QString verbindung = QStringLiteral("werkzeug");
    QString fehler;
    bool ok = zkdb::öffnen(verbindung, temp, false, true, &fehler);
    if (ok) {
        {
            QSqlQuery q(QSqlDatabase::database(verbindung));
            q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        ok = zkdb::skriptAusfuehren(verbindung, text, &fehler);
    }
    zkdb::schließen(verbindung);
    if (!ok) {
        QFile::remove(temp);
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(fehler));
        return 1;
    }
    QFile::remove(ziel);
    if (!QFile::rename(temp, ziel)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(ziel));
        return 1;
    }
    return 0;
}
