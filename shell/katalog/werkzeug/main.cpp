// Build-time tool: turns the catalogue sources (texte.tsv, meldungen.tsv)
// into the shipped catalogue "text.001".
//
//   zk_katalog_bauen <texte.tsv> <meldungen.tsv> <ziel>
//
// Every row of a source must carry a number and all six languages; a
// malformed source stops the build with a message naming file and line.
#include "shell/katalog/KatalogQuelle.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace {
// Creates `tabelle` with an autoincrement ID, the number and six language columns, then inserts
// each row in list order through one prepared statement. On the first failure it puts the driver's
// message in `fehler` and returns false; rows already inserted are left to the caller's
// transaction.
bool tabelleSchreiben(QSqlDatabase &db, const QString &tabelle, const QList<katalog::Zeile> &zeilen, QString &fehler)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, nr TEXT, d TEXT, gb TEXT, "
                               "nl TEXT, i TEXT, e TEXT, f TEXT)")
                    .arg(tabelle))) {
        fehler = q.lastError().text();
        return false;
    }
    // An empty list still gets its table created; only the insert is skipped, which is how
    // tblToolTip is made.
    if (zeilen.isEmpty())
        return true;
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (nr, d, gb, nl, i, e, f) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(tabelle))) {
        fehler = q.lastError().text();
        return false;
    }
    for (const katalog::Zeile &z : zeilen) {
        // The number goes in as text via nrText; sprachen[0..5] fill d, gb, nl, i, e, f in that
        // order.
        q.bindValue(0, katalog::nrText(z.nr));
        for (int k = 0; k < 6; ++k)
            q.bindValue(k + 1, z.sprachen[k]);
        if (!q.exec()) {
            fehler = q.lastError().text();
            return false;
        }
    }
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        err << "usage: zk_katalog_bauen <texte.tsv> <meldungen.tsv> <ziel>\n";
        return 2;
    }
    QString fehler;
    QList<katalog::Zeile> texte, meldungen;
    // The check stops at the first failing source, so the second one is not read and `fehler`
    // holds only the first message.
    if (!katalog::quelleLesen(args[1], texte, fehler) || !katalog::quelleLesen(args[2], meldungen, fehler)) {
        err << fehler << "\n";
        return 1;
    }

    const QString ziel = args[3];
    // The build goes into "<ziel>.neu" and replaces `ziel` only after a commit, so a failed build
    // leaves the previous target untouched. A leftover from an earlier run is removed first so
    // CREATE TABLE starts on an empty file.
    const QString neu = ziel + QStringLiteral(".neu");
    QFile::remove(neu);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("katalog"));
        db.setDatabaseName(neu);
        if (!db.open()) {
            fehler = db.lastError().text();
        } else {
            db.transaction();
            ok = tabelleSchreiben(db, QStringLiteral("tblTexte"), texte, fehler)
                 && tabelleSchreiben(db, QStringLiteral("tblMeldungen"), meldungen, fehler)
                 && tabelleSchreiben(db, QStringLiteral("tblToolTip"), {}, fehler);
            // A failed commit also counts as a failed build.
            ok = ok && db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("katalog"));
    if (!ok) {
        err << "text.001: " << fehler << "\n";
        QFile::remove(neu);
        return 1;
    }
    // The old target is removed first because QFile::rename fails when the new name already
    // exists.
    QFile::remove(ziel);
    if (!QFile::rename(neu, ziel)) {
        err << "text.001: cannot write " << ziel << "\n";
        return 1;
    }
    return 0;
}
