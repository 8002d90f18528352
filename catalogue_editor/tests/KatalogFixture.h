// A small catalogue file "Text.mdb" for the Lexivo tests.
#pragma once

#include "shell/Datenordner.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace fixture {

// Creates, fingerprints and reads a small SQLite catalogue in the data folder for the tests.
// anlegen builds the file from scratch with rows deliberately out of number order. pruefsumme
// hashes the whole file, so a test can tell whether anything wrote to it. feld reads one stored
// value straight from the file, apart from the editor's own connection. Each function opens its
// own short-lived connection and removes it before returning.
inline QString dateiPfad() { return Datenordner::datei(QStringLiteral("Text.mdb")); }

// Rows are stored out of number order on purpose: the editor sorts by number.
// Text 2 ("Zeit") stands before 3 ("Wagen"), so that a quick search for "w"
// in number order lands on "Zeit", the first row not below "w*".
inline void anlegen()
{
    // Removing the old file means each call starts fresh instead of adding rows to an earlier
    // file.
    QFile::remove(dateiPfad());
    {
        // The connection name differs from the editor's "CnTexte_n" names. The inner block ends
        // the handle before removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(dateiPfad());
        db.open();
        QSqlQuery q(db);
        // All three tables share one layout, and tblToolTip gets no rows. ID is the first column,
        // so it becomes position 1 in KatalogSatz.
        for (const char *t : {"tblTexte", "tblMeldungen", "tblToolTip"})
            q.exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, nr TEXT, d TEXT, gb TEXT, "
                                  "nl TEXT, i TEXT, e TEXT, f TEXT)")
                       .arg(QLatin1String(t)));
        struct Z {
            const char *nr, *d, *gb, *nl, *i, *e, *f;
        };
        const Z texte[] = {
            {"210", "Meldungen", "Messages", "Meldingen", "Messaggi", "Mensajes", "Messages"},
            {"003", "Wagen", "Car", "Auto", "Auto", "Coche", "Voiture"},
            {"001", "&Beenden", "&Exit", "&Afsluiten", "&Esci", "&Salir", "&Quitter"},
            {"017", "Sprache", "Language", "Taal", "Lingua", "Idioma", "Langue"},
            {"132", "&Aktualisieren", "&Update", "&Bijwerken", "&Aggiorna", "&Actualizar", "&Mettre à jour"},
            {"159", "Schnellsuche", "Quick search", "Snel zoeken", "Ricerca rapida", "Búsqueda rápida", "Recherche rapide"},
            {"002", "Zeit", "Time", "Tijd", "Tempo", "Tiempo", "Temps"},
            {"006", "Weiter", "Continue", "Verder", "Avanti", "Continuar", "Continuer"},
            {"007", "vor", "ahead", "voor", "avanti", "delante", "avant"},
        };
        q.prepare(QStringLiteral("INSERT INTO tblTexte (nr, d, gb, nl, i, e, f) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const Z &z : texte) {
            for (const char *w : {z.nr, z.d, z.gb, z.nl, z.i, z.e, z.f})
                q.addBindValue(QString::fromUtf8(w));
            q.exec();
        }
        // The messages are also stored reversed: 002 before 001.
        q.prepare(QStringLiteral("INSERT INTO tblMeldungen (nr, d, gb, nl, i, e, f) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        const Z meldungen[] = {
            {"002", "Datei gibt es schon", "File exists", "Bestand bestaat", "Il file esiste", "El archivo existe", "Le fichier existe"},
            {"001", "Bitte warten", "Please wait", "Even geduld", "Attendere", "Espere", "Patientez"},
        };
        for (const Z &z : meldungen) {
            for (const char *w : {z.nr, z.d, z.gb, z.nl, z.i, z.e, z.f})
                q.addBindValue(QString::fromUtf8(w));
            q.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

inline QByteArray pruefsumme()
{
    // A missing or unreadable file gives an empty array, which differs from any 32-byte SHA-256
    // value.
    QFile f(dateiPfad());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// One field of the file as stored now.
inline QString feld(const QString &tabelle, const QString &nr, const QString &spalte)
{
    QString wert;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lesen"));
        db.setDatabaseName(dateiPfad());
        db.open();
        QSqlQuery q(db);
        // Test-only helper: table and column names are literals of the tests.
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE nr = ?").arg(spalte, tabelle));
        q.addBindValue(nr);
        if (q.exec() && q.next())
            wert = q.value(0).toString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lesen"));
    return wert;
}
} // namespace fixture
