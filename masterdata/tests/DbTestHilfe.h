// Helpers for tests on a fresh race database in the test's data folder.
#pragma once

#include "shell/Datenordner.h"
#include "shell/Satzliste.h"
#include "masterdata/modDB.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace dbtest {
inline void dateiEntfernen(const QString &name)
{
    const QString p = QDir(Datenordner::pfad()).filePath(name);
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(p + QString::fromLatin1(suffix));
}

// Closes everything and starts again from the shipped copy.
inline void frischeDatenbank()
{
    modDB::DatenbankSchliessen();
    for (const char *n : {"TorvexDatV1.mdb", "TorvexDat.mdb", "TorvexDatV0.mdb", "Text.mdb", "Fehler.txt"})
        dateiEntfernen(QString::fromLatin1(n));
    const QString kopie = QDir(Datenordner::auslieferung()).filePath(QStringLiteral("TorvexDatV1.001"));
    QVERIFY2(QFile::exists(kopie), qPrintable(kopie));
    QVERIFY(QFile::copy(kopie, QDir(Datenordner::pfad()).filePath(QStringLiteral("TorvexDatV1.mdb"))));
    QFile::setPermissions(QDir(Datenordner::pfad()).filePath(QStringLiteral("TorvexDatV1.mdb")),
                          QFile::ReadOwner | QFile::WriteOwner);
    modDB::DateiTest();
    QVERIFY(modDB::RsFahrer().istOffen());
}

// Runs SQL directly on the race database (fixtures only).
inline void sql(const QString &befehl)
{
    QSqlQuery q(QSqlDatabase::database(modDB::verbindungsName()));
    QVERIFY2(q.exec(befehl), qPrintable(befehl));
}

// The same with values bound to its "?" in order.
inline void sql(const QString &befehl, const QVariantList &werte)
{
    QSqlQuery q(QSqlDatabase::database(modDB::verbindungsName()));
    QVERIFY2(q.prepare(befehl), qPrintable(befehl));
    for (const QVariant &w : werte)
        q.addBindValue(w);
    QVERIFY2(q.exec(), qPrintable(befehl));
}

// Ids of a table as stored in the file, in id order.
inline QList<qint64> ids(const QString &tabelle)
{
    QList<qint64> r;
    QSqlQuery q(QSqlDatabase::database(modDB::verbindungsName()));
    q.exec(QStringLiteral("SELECT id FROM ") + tabelle + QStringLiteral(" ORDER BY id"));
    while (q.next())
        r << q.value(0).toLongLong();
    return r;
}

inline QString wertInDatei(const QString &tabelle, const QString &feld, qint64 id)
{
    QSqlQuery q(QSqlDatabase::database(modDB::verbindungsName()));
    q.prepare(QStringLiteral("SELECT \"") + feld + QStringLiteral("\" FROM ") + tabelle + QStringLiteral(" WHERE id = ?"));
    q.addBindValue(id);
    if (q.exec() && q.next())
        return q.value(0).toString();
    return QStringLiteral("<fehlt>");
}

// Reads the record sets again from the file.
inline void neuLesen()
{
    modDB::DateiTest();
}
// Every row of every race but `rennId` in the five result tables, as text:
// what a step of another race must leave exactly as it was.
inline QString zeilenAusserRennen(qint64 rennId)
{
    QString t;
    QSqlQuery q(QSqlDatabase::database(modDB::verbindungsName()));
    for (const auto &[tabelle, feld] : {std::pair{"Rennen", "id"}, std::pair{"Ergebnis", "rennenid"},
                                        std::pair{"FahrerLaufErgTab", "rennenid"}, std::pair{"SpurErgebnis", "rennenid"},
                                        std::pair{"ZeitTab", "rennenid"}}) {
        q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 <> ? ORDER BY 1").arg(QLatin1String(tabelle), QLatin1String(feld)));
        q.addBindValue(rennId);
        if (!q.exec())
            return QStringLiteral("fehler: ") + q.lastError().text();
        while (q.next()) {
            t += QLatin1String(tabelle);
            for (int i = 0; i < q.record().count(); ++i)
                t += QLatin1Char('|') + q.value(i).toString();
            t += QLatin1Char('\n');
        }
    }
    return t;
}
} // namespace dbtest
