/*
 * Keeps one shared record set per table name, opens the race database on its named connection
 * either normally or in SQLite's read-only URI form, and converts a version-0 database into it. A
 * function-local static map holds the record sets. satzliste finds an entry by case-insensitive
 * name and creates one only when none matches, so RsFahrer, RsAuto, RsBahn and DateiTest all reach
 * the same objects. The switch g_nurLesen, set through NurLesenSetzen, decides in DateiTest and
 * IstRenndatenbank whether a file is opened the read-only way. DatenbankV0Konvertieren reads the
 * old tables into local record sets and closes the old connection, then writes into the current
 * tables in one transaction and reopens the shared record sets.
 */
#include "masterdata/modDB.h"

#include "shell/Datenordner.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

namespace {
// The function-local static is built on first use and shared by every caller in this file. Entries
// are only ever closed here, never removed, so they live until program end.
QMap<QString, Satzliste> &saetze()
{
    static QMap<QString, Satzliste> m;
    return m;
}

// Master tables only: the result tables grow with every lap and are reached
// through filtered queries (shell/Abfrage.h, results/Auswertung.h).
const char *const tabellen[] = {"tblAuto", "tblBahnDaten", "tblFahrer"};

// Defaults to false, so files are opened the ordinary way until NurLesenSetzen(true) is called.
// DateiTest reads the switch when it runs, so the switch must be set before DateiTest to affect
// that open.
bool g_nurLesen = false;

// The file, or the folder it lies in, cannot be written.
bool modDbNichtBeschreibbar(const QString &pfad)
{
    // Both the file and its folder are checked, because SQLite writes journal or WAL side files
    // next to the database. Either one being unwritable counts.
    const QFileInfo fi(pfad);
    return !fi.isWritable() || !QFileInfo(fi.absolutePath()).isWritable();
}

// Opens `verbindung` on `pfad` in SQLite's read-only way: no lock, no
// journal, no index file is written, so a read-only folder serves.
bool modDbNurLesendÖffnen(const QString &verbindung, const QString &pfad, QString *fehler)
{
    // Any earlier connection of this name is closed first, so addDatabase below starts from a
    // fresh connection.
    zkdb::schließen(verbindung);
    bool ok = false;
    {
        // The inner block ends db and q before zkdb::schließen may run on failure, so no handle of
        // this connection is still held at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), verbindung);
        // The absolute path becomes a percent-encoded file URL, so a path with spaces still works.
        // The query part sets mode=ro and immutable=1, so SQLite takes no locks and needs no WAL
        // index beside the file.
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(pfad).absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=ro&immutable=1"));
        // QSQLITE_OPEN_URI is what makes the query part of the name be read as URI parameters
        // instead of as part of the file name.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            // Opening alone does not read the file. This schema query reads it, and so fails on a
            // file that is not an SQLite database.
            ok = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            if (!ok && fehler)
                *fehler = q.lastError().text();
        } else if (fehler) {
            *fehler = db.lastError().text();
        }
    }
    // On failure the connection is closed again, so no half-open connection stays under this name.
    // On success it stays open for the caller, who must close it.
    if (!ok)
        zkdb::schließen(verbindung);
    return ok;
}

// Copies a shipped file into the data folder only when the target is missing. An existing target
// is never overwritten and counts as success.
bool kopieWennFehlt(const QString &ziel, const QString &kopie)
{
    const QString pfad = Datenordner::datei(ziel);
    if (QFileInfo::exists(pfad))
        return true;
    const QString quelle = Datenordner::datei(kopie, Datenordner::auslieferung());
    if (!QFileInfo::exists(quelle))
        return false;
    if (!QFile::copy(quelle, pfad))
        return false;
    // QFile::copy carries over the source's permissions, which may be read-only. Owner read and
    // write are added so the database can be written later.
    QFile::setPermissions(pfad, QFile::permissions(pfad) | QFile::WriteOwner | QFile::ReadOwner);
    return true;
}
} // namespace

namespace modDB {
// Searches the map's keys linearly without regard to case, so "TBLFAHRER" and "tblFahrer" share
// one record set. Only when nothing matches is a new entry created, under the exact spelling
// given.
Satzliste &satzliste(const QString &tabelle)
{
    for (auto it = saetze().begin(); it != saetze().end(); ++it)
        if (it.key().compare(tabelle, Qt::CaseInsensitive) == 0)
            return it.value();
    return saetze()[tabelle];
}

Satzliste &RsFahrer()
{
    return satzliste(QStringLiteral("tblFahrer"));
}

Satzliste &RsAuto()
{
    return satzliste(QStringLiteral("tblAuto"));
}

Satzliste &RsBahn()
{
    return satzliste(QStringLiteral("tblBahnDaten"));
}

bool FehlendeDateienKopieren()
{
    // Both results go into locals before they are combined, so the second copy is attempted even
    // when the first fails. Writing a && b directly would skip it.
    const bool a = kopieWennFehlt(dateiName(), QStringLiteral("TorvexDatV1.001"));
    const bool b = kopieWennFehlt(QStringLiteral("Text.mdb"), QStringLiteral("text.001"));
    return a && b;
}

void DateiTest()
{
    // When the file is missing, no connection is opened. The loop below then closes every master
    // record set and leaves it closed.
    const QString pfad = Datenordner::datei(dateiName());
    if (QFileInfo::exists(pfad)) {
        QString fehler;
        const bool ok = g_nurLesen ? modDbNurLesendÖffnen(verbindungsName(), pfad, &fehler)
                                   : zkdb::öffnen(verbindungsName(), pfad, false, false, &fehler);
        // A failed open is only logged. The steps below still run, and they reopen record sets
        // only if zkdb::istOffen reports the connection open.
        if (!ok)
            modError::melden(QStringLiteral("modDB.DateiTest "), fehler, 3051);
    }
    for (const char *t : tabellen) {
        Satzliste &rs = satzliste(QString::fromLatin1(t));
        // Each record set is closed before it is reopened. A second DateiTest call therefore reads
        // the file afresh instead of keeping old rows.
        rs.schließen();
        if (zkdb::istOffen(verbindungsName()))
            rs.öffnen(verbindungsName(), QString::fromLatin1(t));
    }
    // The text catalogue is connected independently of the race database, and only when its file
    // exists.
    if (QFileInfo::exists(Datenordner::datei(QStringLiteral("Text.mdb"))))
        modT::KatalogVerbinden();
}

void DatenbankSchliessen()
{
    // Closes every record set in the map, including those created through satzliste for
    // stored-race tables, before the connection itself is closed.
    for (auto it = saetze().begin(); it != saetze().end(); ++it)
        it.value().schließen();
    zkdb::schließen(verbindungsName());
    modT::KatalogTrennen();
}

void NurLesenSetzen(bool nurLesenAn)
{
    g_nurLesen = nurLesenAn;
}

bool nurLesen()
{
    return g_nurLesen;
}

bool IstRenndatenbank(const QString &pfad)
{
    const QStringList tabellen{QStringLiteral("tblFahrer"), QStringLiteral("tblAuto"), QStringLiteral("tblBahnDaten")};
    const QFileInfo fi(pfad);
    // A missing or zero-size file is rejected before any open, so looking at it cannot turn it
    // into a database.
    if (!fi.isFile() || fi.size() == 0)
        return false;
    // The ordinary check is used only when read-only operation is off and both the file and its
    // folder can be written. Otherwise the file is read through the read-only URI open below.
    if (!g_nurLesen && !modDbNichtBeschreibbar(pfad))
        return zkdb::hatTabellen(pfad, tabellen);
    // A file in WAL mode cannot be opened the ordinary read-only way where
    // its folder cannot be written: it is read as unchangeable instead.
    const QString name = QStringLiteral("zk_pruefen_nurlesen");
    // A separate connection name keeps this check away from CnErgebnis. On failure
    // modDbNurLesendÖffnen has already closed it; on success it is closed further down.
    if (!modDbNurLesendÖffnen(name, pfad, nullptr))
        return false;
    bool alle = true;
    for (const QString &t : tabellen)
        alle = alle && !zkdb::tabellenName(name, t).isEmpty();
    zkdb::schließen(name);
    return alle;
}

bool DatenbankV0Lesbar(const QString &pfad)
{
    // This is the same three-table test as IstRenndatenbank, but always through zkdb::hatTabellen,
    // with neither the size check nor the read-only path.
    return zkdb::hatTabellen(pfad, {QStringLiteral("tblFahrer"), QStringLiteral("tblAuto"), QStringLiteral("tblBahnDaten")});
}

bool AlteDatenbankVorhanden()
{
    return QFileInfo::exists(Datenordner::datei(QStringLiteral("TorvexDat.mdb")));
}

// Copies `felder` of every old row into `tabelle`, skipping ids present.
static bool zeilenUebernehmen(QSqlQuery &q, const QString &tabelle, const Satzliste &alt, const QStringList &felder,
                              QString &fehler)
{
    // Only fields the old table actually has are copied. An old track table lacking LängeSpur8
    // still converts, and the new table keeps its default for that column.
    QStringList da;
    for (const QString &f : felder)
        if (alt.hatFeld(f))
            da << f;
    QStringList namen, fragen;
    for (const QString &f : da) {
        namen << zkdb::bezeichner(f);
        fragen << QStringLiteral("?");
    }
    // One insert text is built for all rows. Names pass through zkdb::bezeichner, and values are
    // bound to the ? placeholders in the order of da.
    const QString einfügen = QStringLiteral("INSERT INTO ") + zkdb::bezeichner(tabelle) + QStringLiteral(" (")
                             + namen.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                             + fragen.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString prüfen = QStringLiteral("SELECT 1 FROM ") + zkdb::bezeichner(tabelle)
                           + QStringLiteral(" WHERE id = ?");
    // Rows with a null id are skipped entirely. For every other row the id is looked up first, so
    // the current row wins a clash: with current ids {0} and old ids {0, 1, 2}, only 1 and 2 are
    // inserted and row 0 keeps its current content.
    for (int z = 0; z < alt.anzahl(); ++z) {
        const QVariant id = alt.wertIn(z, QStringLiteral("id"));
        if (id.isNull())
            continue;
        q.prepare(prüfen);
        q.addBindValue(id.toLongLong());
        if (!q.exec()) {
            fehler = q.lastError().text();
            return false;
        }
        if (q.next())
            continue; // id already present: keep the current row
        // The insert is prepared again for each row, because q was last prepared with the lookup
        // statement.
        q.prepare(einfügen);
        for (const QString &f : da) {
            QVariant v = alt.wertIn(z, f);
            // The id column is bound as an integer whatever type the old file stored it in. Every
            // other value is bound as read.
            if (f.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0)
                v = id.toLongLong();
            q.addBindValue(v);
        }
        if (!q.exec()) {
            fehler = q.lastError().text();
            return false;
        }
    }
    return true;
}

// Builds the track columns to copy: 4 fixed names, 6 groups × 8 lanes = 48, 5 setups × 8 lanes =
// 40, and 8 date columns, 100 names in all. For example, group BestZeitSpur with n = 3 gives
// BestZeitSpur3. Masstab is not in the list.
static QStringList bahnFelder()
{
    QStringList f{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("minzeit"),
                  QStringLiteral("BestzeitSpurNr")};
    const char *gruppen[] = {"LängeSpur", "FahrerIDSpur", "AutoIDSpur", "BestZeitSpur", "BestZeitFahrerSpur",
                             "BestZeitAutoSpur"};
    for (const char *g : gruppen)
        for (int n = 1; n <= 8; ++n)
            f << QString::fromUtf8(g) + QString::number(n);
    for (int n = 1; n <= 8; ++n)
        for (int k = 1; k <= 5; ++k)
            f << QStringLiteral("BestZeitAutoSetup%1Spur%2").arg(k).arg(n);
    for (int n = 1; n <= 8; ++n)
        f << QStringLiteral("BestzeitDatumSpur%1").arg(n);
    return f;
}

bool DatenbankV0Konvertieren(QString *fehlerAus)
{
    QString fehler;
    const QString tag = QStringLiteral("modDB.DatenbankV0Konvertieren ");
    // Every failure path ends here. The lambda stores the text, hands it to the caller if asked,
    // logs it, and yields false for the return.
    auto scheitern = [&](const QString &t) {
        fehler = t;
        if (fehlerAus)
            *fehlerAus = t;
        modError::melden(tag, t, 3709);
        return false;
    };
    if (!AlteDatenbankVorhanden())
        return scheitern(QStringLiteral("TorvexDat.mdb fehlt"));
    // The target connection must already be open, which means DateiTest ran on an existing file.
    if (!zkdb::istOffen(verbindungsName()))
        return scheitern(dateiName() + QStringLiteral(" ist nicht geöffnet"));

    // 1. Read the old tables completely before anything is changed.
    const QString altVerbindung = QStringLiteral("CnV0");
    Satzliste altAuto, altFahrer, altBahn;
    // The old file gets a connection of its own. Each of the three tables must open and have an id
    // field. Reading stops at the first table that fails, with that record set's error, or with a
    // message naming the table when the record set reports none.
    bool gelesen = zkdb::öffnen(altVerbindung, Datenordner::datei(QStringLiteral("TorvexDat.mdb")), true, false,
                                &fehler);
    if (gelesen) {
        for (auto [rs, t] : {std::pair{&altAuto, "tblAuto"}, std::pair{&altFahrer, "tblFahrer"},
                             std::pair{&altBahn, "tblBahnDaten"}}) {
            if (!rs->öffnen(altVerbindung, QString::fromLatin1(t)) || !rs->hatFeld(QStringLiteral("id"))) {
                fehler = rs->letzterFehler().isEmpty() ? QStringLiteral("Feld id fehlt in ") + QString::fromLatin1(t)
                                                       : rs->letzterFehler();
                gelesen = false;
                break;
            }
        }
    }
    // The old connection is closed in both cases, before anything is written.
    zkdb::schließen(altVerbindung);
    if (!gelesen)
        return scheitern(fehler);

    // 2. Replace in one transaction.
    QSqlDatabase db = QSqlDatabase::database(verbindungsName(), false);
    // Every delete and insert below runs inside this transaction. Any failure leads to a rollback,
    // so the current tables keep all their rows.
    if (!db.transaction())
        return scheitern(db.lastError().text());
    bool ok = true;
    {
        QSqlQuery q(db);
        // Counts a table's rows. A failed query marks the whole run as failed and returns 0, so no
        // deletion follows.
        auto zeilen = [&](const QString &t) -> qint64 {
            if (!q.exec(QStringLiteral("SELECT count(*) FROM ") + zkdb::bezeichner(t)) || !q.next()) {
                ok = false;
                fehler = q.lastError().text();
                return 0;
            }
            return q.value(0).toLongLong();
        };
        auto leeren = [&](const QString &t) {
            // Deletes only while nothing has failed yet, so the first error text is the one kept.
            if (ok && !q.exec(QStringLiteral("DELETE FROM ") + zkdb::bezeichner(t))) {
                ok = false;
                fehler = q.lastError().text();
            }
        };
        // Table names are resolved in the open file. A missing table stops the conversion before
        // any change is made.
        const QString tAuto = zkdb::tabellenName(verbindungsName(), QStringLiteral("tblAuto"));
        const QString tFahrer = zkdb::tabellenName(verbindungsName(), QStringLiteral("tblFahrer"));
        const QString tBahn = zkdb::tabellenName(verbindungsName(), QStringLiteral("tblBahnDaten"));
        if (tAuto.isEmpty() || tFahrer.isEmpty() || tBahn.isEmpty()) {
            ok = false;
            fehler = QStringLiteral("Tabelle fehlt in ") + dateiName();
        }
        // Cars are emptied only when they hold more than one row. A table with just row 0 keeps
        // it, and the old row 0 is then skipped as a duplicate. With rows {0, 5, 6}, all three are
        // deleted and the old ids 0, 1 and 2 come in.
        if (ok && zeilen(tAuto) > 1)
            leeren(tAuto);
        if (ok)
            ok = zeilenUebernehmen(q, tAuto, altAuto,
                                   {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("setup1"),
                                    QStringLiteral("setup2"), QStringLiteral("setup3"), QStringLiteral("setup4"),
                                    QStringLiteral("setup5")},
                                   fehler);
        if (ok && zeilen(tFahrer) > 1)
            leeren(tFahrer);
        if (ok)
            ok = zeilenUebernehmen(q, tFahrer, altFahrer,
                                   {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("AutoID")}, fehler);
        // Tracks are emptied whenever any row exists, so the result holds exactly the old tracks.
        if (ok && zeilen(tBahn) >= 1)
            leeren(tBahn);
        if (ok)
            ok = zeilenUebernehmen(q, tBahn, altBahn, bahnFelder(), fehler);
    }
    // The commit is attempted only when every step succeeded. A failed commit is handled like any
    // other failure, with a rollback.
    if (ok && !db.commit()) {
        ok = false;
        fehler = db.lastError().text();
    }
    if (!ok) {
        db.rollback();
        return scheitern(fehler);
    }
    // 3. The record sets show the new rows.
    for (const char *t : {"tblAuto", "tblFahrer", "tblBahnDaten"})
        satzliste(QString::fromLatin1(t)).öffnen(verbindungsName(), QString::fromLatin1(t));
    // On success the caller's error text is cleared, so no text from an earlier call remains.
    if (fehlerAus)
        fehlerAus->clear();
    return true;
}

bool AlteDatenbankAblegen()
{
    const QString alt = Datenordner::datei(QStringLiteral("TorvexDat.mdb"));
    const QString neu = QDir(Datenordner::pfad()).filePath(QStringLiteral("TorvexDatV0.mdb"));
    if (!QFileInfo::exists(alt))
        return false;
    // An existing V0 file is never overwritten. The rename is refused and logged instead.
    if (QFileInfo::exists(neu)) {
        modError::melden(QStringLiteral("modDB.AlteDatenbankAblegen "), QStringLiteral("TorvexDatV0.mdb existiert"),
                         58);
        return false;
    }
    if (!QFile::rename(alt, neu)) {
        modError::melden(QStringLiteral("modDB.AlteDatenbankAblegen "), QStringLiteral("Umbenennen fehlgeschlagen"),
                         75);
        return false;
    }
    // Leftover WAL and shared-memory files of the old name are removed. SQLite pairs such files
    // with a database by name, so they would otherwise attach to any later file of that name.
    QFile::remove(alt + QStringLiteral("-wal"));
    QFile::remove(alt + QStringLiteral("-shm"));
    return true;
}
} // namespace modDB
