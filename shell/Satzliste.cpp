/*
 * Connects to SQLite files through named Qt connections and keeps one table's rows in memory for
 * editing. The zkdb functions open, check, script and close connections. Satzliste::öffnen reads
 * every row with its _rowid_ into a Zeile, and gives each row a running schlüssel that survives
 * sorting. Edits mark columns in geändert, new rows carry rowid -1, and deleted stored rows
 * collect in m_gelöscht. aktualisieren turns all of these into DELETE, UPDATE and INSERT
 * statements inside one transaction. A failed save is logged, the table is read again, and the
 * reason goes to schreibFehlerAnzeige when that is connected.
 */
#include "shell/Satzliste.h"

#include "shell/modError.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <algorithm>

namespace zkdb {
// Doubles each embedded quote and wraps the result in quotes, so a name written Zeit"x becomes
// "Zeit""x"; every table and field name put into SQL text goes through here.
QString bezeichner(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Returns true only when a connection is open and has passed a schema read. On every failure the
// named connection is removed again, so istOffen reports false afterwards, and the error text goes
// to fehler when one is given.
bool öffnen(const QString &verbindung, const QString &pfad, bool nurLesen, bool anlegen, QString *fehler)
{
    // Stores the message when a target was given and yields false, so each failure path can return
    // it directly.
    auto setzeFehler = [&](const QString &t) {
        if (fehler)
            *fehler = t;
        return false;
    };
    // With anlegen set, a missing file is passed on to the driver instead of being refused here.
    if (!anlegen && !QFileInfo(pfad).isFile())
        return setzeFehler(QStringLiteral("Datei fehlt: ") + pfad);
    // A connection already open on the same path is reused as it is; any other one under this name
    // is closed and dropped before a new one is added.
    if (QSqlDatabase::contains(verbindung)) {
        QSqlDatabase alt = QSqlDatabase::database(verbindung, false);
        if (alt.isOpen() && alt.databaseName() == pfad)
            return true;
        alt.close();
        // The local handle is released before removeDatabase, because Qt keeps a connection in use
        // while any QSqlDatabase copy still refers to it.
        alt = QSqlDatabase();
        QSqlDatabase::removeDatabase(verbindung);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), verbindung);
    db.setDatabaseName(pfad);
    // A file locked by another program is waited for only briefly: the
    // program runs on one thread and a race must not stall.
    QString optionen = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(wartezeitMs());
    if (nurLesen)
        optionen += QStringLiteral(";QSQLITE_OPEN_READONLY");
    // Options must be set before open to take effect; read-only yields
    // "QSQLITE_BUSY_TIMEOUT=500;QSQLITE_OPEN_READONLY".
    db.setConnectOptions(optionen);
    QString t;
    bool ok = db.open();
    // The ordinary open's error is kept in t, so it is the one reported even when the fallback
    // below also fails.
    if (!ok)
        t = db.lastError().text();
    if (ok) {
        QSqlQuery q(db);
        // The file must really be a database: reading its schema fails otherwise.
        ok = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!ok)
            t = q.lastError().text();
    }
    // A file in WAL mode whose folder (or the file itself) cannot be written
    // cannot be opened the ordinary way: SQLite needs its index file beside
    // it.  It is read as unchangeable then (nothing is written, every write
    // fails); a file that is no database still fails.
    const QFileInfo fi(pfad);
    // The fallback is tried only for an existing file that is itself unwritable or lies in an
    // unwritable folder.
    if (!ok && fi.isFile() && (!fi.isWritable() || !QFileInfo(fi.absolutePath()).isWritable())) {
        db.close();
        // The path is percent-encoded so that spaces and other special characters survive inside
        // the SQLite URI.
        db.setDatabaseName(QUrl::fromLocalFile(fi.absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=ro&immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        ok = db.open() && QSqlQuery(db).exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (ok)
            return true;
    }
    if (!ok) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(verbindung);
        return setzeFehler(t);
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    if (!nurLesen)
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    return true;
}

// Ignores an unknown name. The inner block ends the handle's life before removeDatabase, for the
// same reason as in öffnen.
void schließen(const QString &verbindung)
{
    if (!QSqlDatabase::contains(verbindung))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(verbindung, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(verbindung);
}

// Each call uses a new connection name (zk_pruefen_1, zk_pruefen_2, …), so it never reuses or
// closes a connection the program already holds on the file. An empty table list yields true for
// any file that opens.
bool hatTabellen(const QString &pfad, const QStringList &tabellen)
{
    const QFileInfo fi(pfad);
    if (!fi.isFile() || fi.size() == 0)
        return false;
    static int zähler = 0;
    const QString name = QStringLiteral("zk_pruefen_%1").arg(++zähler);
    if (!öffnen(name, pfad, true))
        return false;
    bool alle = true;
    for (const QString &t : tabellen)
        alle = alle && !tabellenName(name, t).isEmpty();
    schließen(name);
    return alle;
}

bool istOffen(const QString &verbindung)
{
    return QSqlDatabase::contains(verbindung) && QSqlDatabase::database(verbindung, false).isOpen();
}

// Linear, case-insensitive match over the file's table list, returning the spelling stored in the
// file; only QSql::Tables is asked, so views are not found.
QString tabellenName(const QString &verbindung, const QString &tabelle)
{
    if (!istOffen(verbindung))
        return QString();
    const QStringList alle = QSqlDatabase::database(verbindung, false).tables(QSql::Tables);
    for (const QString &t : alle)
        if (t.compare(tabelle, Qt::CaseInsensitive) == 0)
            return t;
    return QString();
}

bool skriptAusfuehren(const QString &verbindung, const QString &skript, QString *fehler)
{
    QSqlDatabase db = QSqlDatabase::database(verbindung, false);
    if (!db.isOpen()) {
        if (fehler)
            *fehler = QStringLiteral("keine Verbindung");
        return false;
    }
    QStringList befehle;
    QString aktuell;
    // Raw lines, indentation included, are joined until a trimmed line ends in ";". A ";" inside a
    // line or a "--" after code does not split. For example, "CREATE TABLE a(\n x INT);\n--
    // x\nINSERT INTO a VALUES(1);" gives two statements.
    for (const QString &roh : skript.split(QLatin1Char('\n'))) {
        const QString zeile = roh.trimmed();
        if (zeile.isEmpty() || zeile.startsWith(QStringLiteral("--")))
            continue;
        aktuell += roh + QLatin1Char('\n');
        if (zeile.endsWith(QLatin1Char(';'))) {
            befehle << aktuell;
            aktuell.clear();
        }
    }
    // Text left without a closing ";" still runs as a last statement; an empty script commits an
    // empty transaction and returns true.
    if (!aktuell.trimmed().isEmpty())
        befehle << aktuell;
    if (!db.transaction()) {
        if (fehler)
            *fehler = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    for (const QString &b : befehle) {
        if (!q.exec(b)) {
            if (fehler)
                *fehler = q.lastError().text() + QStringLiteral(" in: ") + b.trimmed();
            // The query is reset before rollback so no active statement is left on the connection;
            // the same is done before commit below.
            q = QSqlQuery();
            db.rollback();
            return false;
        }
    }
    q = QSqlQuery();
    if (!db.commit()) {
        if (fehler)
            *fehler = db.lastError().text();
        // A failed commit is followed by rollback so the transaction does not stay open.
        db.rollback();
        return false;
    }
    return true;
}
} // namespace zkdb

// Reads the whole table ordered by _rowid_, with the rowid as an extra first column, zk_zeile,
// that is skipped when field names and values are copied. m_verbindung is set before the table
// check, so it is kept even when opening fails; on failure the set stays closed and letzterFehler
// says why.
bool Satzliste::öffnen(const QString &verbindung, const QString &tabelle)
{
    schließen();
    m_verbindung = verbindung;
    m_fehler.clear();
    const QString echt = zkdb::tabellenName(verbindung, tabelle);
    if (echt.isEmpty()) {
        m_fehler = QStringLiteral("Tabelle fehlt: ") + tabelle;
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(verbindung, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT _rowid_ AS zk_zeile, * FROM ") + zkdb::bezeichner(echt)
                + QStringLiteral(" ORDER BY _rowid_"))) {
        m_fehler = q.lastError().text();
        return false;
    }
    const QSqlRecord rec = q.record();
    for (int i = 1; i < rec.count(); ++i)
        m_felder << rec.fieldName(i);
    while (q.next()) {
        Zeile z;
        z.rowid = q.value(0).toLongLong();
        // m_naechsterSchluessel is not reset by schließen, so keys stay unique across reopenings
        // of the same object.
        z.schlüssel = m_naechsterSchluessel++;
        for (int i = 1; i < rec.count(); ++i)
            z.werte << q.value(i);
        m_zeilen << z;
    }
    m_tabelle = echt;
    m_offen = true;
    // The cursor starts on the first row; with no rows, bof and eof both hold.
    m_pos = 0;
    return true;
}

// Drops rows and pending changes without writing them; m_verbindung and m_fehler are kept.
void Satzliste::schließen()
{
    m_offen = false;
    m_tabelle.clear();
    m_felder.clear();
    m_zeilen.clear();
    m_gelöscht.clear();
    m_pos = -1;
}

// The first case-insensitive match wins; -1 when no field has that name.
int Satzliste::feldIndex(const QString &name) const
{
    for (int i = 0; i < m_felder.size(); ++i)
        if (m_felder[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The closed state is checked before the field name, so a closed set always throws 3704, whatever
// field is asked for.
int Satzliste::pruefeFeld(const QString &feld) const
{
    if (!m_offen)
        throw ZkFehler(QStringLiteral("Datensatzgruppe ist geschlossen"), 3704);
    const int i = feldIndex(feld);
    if (i < 0)
        throw ZkFehler(QStringLiteral("Feld fehlt: ") + feld, 3265);
    return i;
}

void Satzliste::geheZu(int pos)
{
    // With 3 rows, geheZu(7) gives 3 (eof) and geheZu(-5) gives -1 (bof), so naechsteZeile at eof
    // stays at eof.
    m_pos = std::clamp(pos, -1, int(m_zeilen.size()));
}

QVariant Satzliste::wert(const QString &feld) const
{
    // The field is checked first, so an unknown field throws 3265 even when there is no current
    // row.
    const int i = pruefeFeld(feld);
    if (!hatZeile())
        throw ZkFehler(QStringLiteral("Kein aktueller Datensatz"), 3021);
    return m_zeilen[m_pos].werte[i];
}

QVariant Satzliste::wertIn(int zeile, const QString &feld) const
{
    const int i = pruefeFeld(feld);
    // Reads by row index and leaves the cursor where it is.
    if (zeile < 0 || zeile >= m_zeilen.size())
        throw ZkFehler(QStringLiteral("Kein aktueller Datensatz"), 3021);
    return m_zeilen[zeile].werte[i];
}

double Satzliste::zahl(const QString &feld, double fehlt) const
{
    const QVariant v = wert(feld);
    bool ok = false;
    // Text converts only in C notation: "12.5" gives 12.5, while "12,5" or "" gives fehlt.
    const double d = v.toDouble(&ok);
    return (v.isNull() || !ok) ? fehlt : d;
}

qint64 Satzliste::ganzzahl(const QString &feld, qint64 fehlt) const
{
    const QVariant v = wert(feld);
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Goes through a double and rounds, so "7.6" gives 8.
    return (v.isNull() || !ok) ? fehlt : qint64(qRound64(d));
}

void Satzliste::setzen(const QString &feld, const QVariant &wert)
{
    const int i = pruefeFeld(feld);
    if (!hatZeile())
        throw ZkFehler(QStringLiteral("Kein aktueller Datensatz"), 3021);
    Zeile &z = m_zeilen[m_pos];
    z.werte[i] = wert;
    // The column counts as changed even when the new value equals the old one; the row is written
    // at the next aktualisieren.
    z.geändert.insert(i);
}

int Satzliste::vergleichen(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const auto istZahl = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::Bool:
            return true;
        default:
            return false;
        }
    };
    // Numbers are compared only when a holds a number type and b is a number or text that parses,
    // so 10 against "9" gives 1. Otherwise both sides compare as case-insensitive text, so 10
    // against "abc" compares "10" with "abc". Bool counts as a number, true being 1.
    if (istZahl(a)) {
        bool ok = false;
        const double y = b.toString().trimmed().toDouble(&ok);
        if (ok || istZahl(b)) {
            const double x = a.toDouble();
            const double yy = istZahl(b) ? b.toDouble() : y;
            return x < yy ? -1 : (x > yy ? 1 : 0);
        }
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

bool Satzliste::finden(const QString &feld, Vergleich v, const QVariant &wert)
{
    const int i = pruefeFeld(feld);
    // A search from bof starts at the first row. A null field never matches, even when wert is
    // null too.
    for (int p = std::max(m_pos, 0); p < m_zeilen.size(); ++p) {
        const int c = vergleichen(m_zeilen[p].werte[i], wert);
        if ((v == Vergleich::Gleich && c == 0 && !m_zeilen[p].werte[i].isNull())
            || (v == Vergleich::GroesserGleich && c >= 0 && !m_zeilen[p].werte[i].isNull())) {
            m_pos = p;
            return true;
        }
    }
    // No match leaves the cursor at eof, so the next finden from here finds nothing until the
    // cursor is moved.
    m_pos = int(m_zeilen.size());
    return false;
}

bool Satzliste::findeAbErster(const QString &feld, const QVariant &wert)
{
    // Moving to the first row first makes the search cover the whole set.
    ersteZeile();
    return finden(feld, Vergleich::Gleich, wert);
}

void Satzliste::sortieren(const QString &feld)
{
    const int i = pruefeFeld(feld);
    // The current row is remembered by its schlüssel, because its index changes during sorting.
    const qint64 aktuell = hatZeile() ? m_zeilen[m_pos].schlüssel : -1;
    // Names in the order the user's language sorts them ("Älex" before
    // "Zoe"), without regard to case; numbers as numbers.
    QLocale sprache;
    // A C locale is replaced with English so the collator is given a real language.
    if (sprache.language() == QLocale::C)
        sprache = QLocale(QLocale::English);
    QCollator c(sprache);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    const auto istText = [](const QVariant &v) {
        return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
    };
    std::stable_sort(m_zeilen.begin(), m_zeilen.end(), [&](const Zeile &a, const Zeile &b) {
        const QVariant &x = a.werte[i], &y = b.werte[i];
        // Two texts go to the collator unless both parse as numbers; numeric texts and every other
        // pair go to vergleichen.
        if (istText(x) && istText(y)) {
            bool zx = false, zy = false;
            x.toString().trimmed().toDouble(&zx);
            y.toString().trimmed().toDouble(&zy);
            if (!zx || !zy)
                return c.compare(x.toString(), y.toString()) < 0;
        }
        return vergleichen(x, y) < 0;
    });
    // With no current row before sorting, m_pos keeps its old index.
    if (aktuell >= 0)
        for (int p = 0; p < m_zeilen.size(); ++p)
            if (m_zeilen[p].schlüssel == aktuell)
                m_pos = p;
}

// Values start null and geändert empty, so a row left untouched is later inserted with DEFAULT
// VALUES.
void Satzliste::neueZeile()
{
    if (!m_offen)
        throw ZkFehler(QStringLiteral("Datensatzgruppe ist geschlossen"), 3704);
    Zeile z;
    z.schlüssel = m_naechsterSchluessel++;
    for (int i = 0; i < m_felder.size(); ++i)
        z.werte << QVariant();
    m_zeilen << z;
    m_pos = int(m_zeilen.size()) - 1;
}

void Satzliste::löschen()
{
    if (!m_offen)
        throw ZkFehler(QStringLiteral("Datensatzgruppe ist geschlossen"), 3704);
    if (!hatZeile())
        throw ZkFehler(QStringLiteral("Kein aktueller Datensatz"), 3021);
    // Only rows already stored are queued for DELETE; an unsaved new row just disappears.
    if (m_zeilen[m_pos].rowid >= 0)
        m_gelöscht << m_zeilen[m_pos].rowid;
    m_zeilen.removeAt(m_pos);
    // With 3 rows and the cursor at 2, deleting moves it to 1. Deleting the only row leaves
    // position 0 on an empty set, where bof and eof both hold.
    if (m_pos >= m_zeilen.size())
        m_pos = int(m_zeilen.size()) - 1;
    if (m_zeilen.isEmpty())
        m_pos = 0;
}

bool Satzliste::hatAenderungen() const
{
    if (!m_gelöscht.isEmpty())
        return true;
    for (const Zeile &z : m_zeilen)
        if (z.rowid < 0 || !z.geändert.isEmpty())
            return true;
    return false;
}

// Deletions run first, then updates and inserts in row order, all in one transaction. Only after
// commit do new rows get their rowid and stored values, and every change mark is cleared.
bool Satzliste::aktualisieren()
{
    m_fehler.clear();
    if (!m_offen) {
        m_fehler = QStringLiteral("Datensatzgruppe ist geschlossen");
        return false;
    }
    // Without changes it returns true and does not touch the connection.
    if (!hatAenderungen())
        return true;
    QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
    if (!db.isOpen() || !db.transaction()) {
        m_fehler = db.isOpen() ? db.lastError().text() : QStringLiteral("keine Verbindung");
        schreibFehler();
        return false;
    }
    const QString tab = zkdb::bezeichner(m_tabelle);
    // New rowids are applied only after a successful commit, so a failed save leaves every new row
    // at -1.
    QHash<qint64, qint64> neueRowids; // schluessel -> rowid
    bool ok = true;
    {
        QSqlQuery q(db);
        for (qint64 r : std::as_const(m_gelöscht)) {
            q.prepare(QStringLiteral("DELETE FROM ") + tab + QStringLiteral(" WHERE _rowid_ = ?"));
            q.addBindValue(r);
            if (!q.exec()) {
                ok = false;
                m_fehler = q.lastError().text();
                break;
            }
        }
        for (int p = 0; ok && p < m_zeilen.size(); ++p) {
            const Zeile &z = m_zeilen[p];
            QList<int> spalten(z.geändert.begin(), z.geändert.end());
            // Sorted so that names and bound values follow the same order: geändert {3, 1} gives
            // "SET f1 = ?, f3 = ?" with the values of columns 1 then 3, then the rowid.
            std::sort(spalten.begin(), spalten.end());
            if (z.rowid >= 0) {
                if (spalten.isEmpty())
                    continue;
                QStringList teile;
                for (int i : spalten)
                    teile << zkdb::bezeichner(m_felder[i]) + QStringLiteral(" = ?");
                q.prepare(QStringLiteral("UPDATE ") + tab + QStringLiteral(" SET ") + teile.join(QStringLiteral(", "))
                          + QStringLiteral(" WHERE _rowid_ = ?"));
                for (int i : spalten)
                    q.addBindValue(z.werte[i]);
                q.addBindValue(z.rowid);
            } else {
                if (spalten.isEmpty()) {
                    // A new row with no field set is inserted with the table's defaults only.
                    q.prepare(QStringLiteral("INSERT INTO ") + tab + QStringLiteral(" DEFAULT VALUES"));
                } else {
                    QStringList namen, fragen;
                    for (int i : spalten) {
                        namen << zkdb::bezeichner(m_felder[i]);
                        fragen << QStringLiteral("?");
                    }
                    q.prepare(QStringLiteral("INSERT INTO ") + tab + QStringLiteral(" (") + namen.join(QStringLiteral(", "))
                              + QStringLiteral(") VALUES (") + fragen.join(QStringLiteral(", ")) + QLatin1Char(')'));
                    for (int i : spalten)
                        q.addBindValue(z.werte[i]);
                }
            }
            if (!q.exec()) {
                ok = false;
                m_fehler = q.lastError().text();
                break;
            }
            if (z.rowid < 0)
                neueRowids.insert(z.schlüssel, q.lastInsertId().toLongLong());
        }
    }
    if (ok && !db.commit()) {
        ok = false;
        m_fehler = db.lastError().text();
    }
    if (!ok) {
        // Rollback undoes every statement already run in this save; schreibFehler then reads the
        // table again.
        db.rollback();
        schreibFehler();
        return false;
    }
    m_gelöscht.clear();
    QSqlQuery nachlesen(db);
    for (Zeile &z : m_zeilen) {
        if (z.rowid < 0) {
            z.rowid = neueRowids.value(z.schlüssel, -1);
            // Defaults of the file (and an automatic key) become visible.
            nachlesen.prepare(QStringLiteral("SELECT * FROM ") + tab + QStringLiteral(" WHERE _rowid_ = ?"));
            nachlesen.addBindValue(z.rowid);
            if (nachlesen.exec() && nachlesen.next())
                for (int i = 0; i < m_felder.size() && i < nachlesen.record().count(); ++i)
                    z.werte[i] = nachlesen.value(i);
        }
        z.geändert.clear();
    }
    return true;
}

// Connection shown for failed saves, starting empty and named for the log when called empty.
Anschluss<void(const QString &, const QString &)> Satzliste::schreibFehlerAnzeige{"Satzliste.schreibFehlerAnzeige"};

void Satzliste::schreibFehler()
{
    // Copies are needed because öffnen clears m_tabelle and m_fehler before reading again.
    const QString grund = m_fehler;
    const QString tabelle = m_tabelle;
    modError::melden(QStringLiteral("Satzliste.aktualisieren "), tabelle + QStringLiteral(": ") + grund, 3251);
    // The pending changes cannot reach the file: read it again, so that the
    // record set shows what is stored and the next save starts clean.
    const int pos = m_pos;
    if (öffnen(m_verbindung, tabelle))
        geheZu(std::clamp(pos, 0, std::max(0, anzahl() - 1)));
    m_fehler = grund;
    if (m_schreibFehlerZeigen && schreibFehlerAnzeige) {
        const auto anzeige = schreibFehlerAnzeige;
        sicher(QStringLiteral("Satzliste.aktualisieren "), [&] { anzeige(tabelle, grund); });
    }
}

// Only 1 to anzahl() need checking, because n rows can hold at most n ids. Ids {1, 2, 4} in 3 rows
// give 3, and {1, 2, 3} give 4; nulls are skipped.
qint64 Satzliste::NeueId(const QString &feld) const
{
    const int i = pruefeFeld(feld);
    QSet<qint64> belegt;
    for (const Zeile &z : m_zeilen)
        if (!z.werte[i].isNull())
            belegt.insert(z.werte[i].toLongLong());
    const qint64 n = anzahl();
    for (qint64 k = 1; k <= n; ++k)
        if (!belegt.contains(k))
            return k;
    return n + 1;
}
