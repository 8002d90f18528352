/*
 * Wraps named database connections for running statements with bound values. befehl is the core:
 * every free function here goes through it, and it throws ZkFehler on any prepare or exec failure.
 * Einfuegen prepares one INSERT in its constructor and reruns it for each row. Transaktion begins
 * in its constructor and is rolled back in its destructor unless bestaetigen cleared m_offen
 * first. Each entry point first requires the named connection to be open already.
 */
#include "shell/Abfrage.h"

#include "shell/Satzliste.h"
#include "shell/modError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>

namespace {
QSqlDatabase verbindungOffen(const QString &verbindung)
{
    // Passing false only looks the connection up and never opens it, so a closed connection ends
    // in error 3051 rather than an implicit open.
    QSqlDatabase db = QSqlDatabase::database(verbindung, false);
    if (!db.isOpen())
        throw ZkFehler(QStringLiteral("keine Verbindung ") + verbindung, 3051);
    return db;
}

[[noreturn]] void scheitern(const QSqlQuery &q, const QString &sql)
{
    // The message joins the driver's text with at most the first 80 characters of the statement in
    // brackets, keeping long statements short.
    throw ZkFehler(q.lastError().text() + QStringLiteral(" [") + sql.left(80) + QLatin1Char(']'), 3146);
}
} // namespace

namespace zkdb {
QSqlQuery befehl(const QString &verbindung, const QString &sql, const QVariantList &werte)
{
    QSqlQuery q(verbindungOffen(verbindung));
    // Forward-only lets the driver hand out rows without caching them; the callers here only step
    // forward with next().
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        scheitern(q, sql);
    // Values bind positionally, so the list order must match the order of the '?' placeholders in
    // sql.
    for (const QVariant &w : werte)
        q.addBindValue(w);
    if (!q.exec())
        scheitern(q, sql);
    return q;
}

qint64 aendern(const QString &verbindung, const QString &sql, const QVariantList &werte)
{
    return befehl(verbindung, sql, werte).numRowsAffected();
}

QVariant einWert(const QString &verbindung, const QString &sql, const QVariantList &werte, const QVariant &fehlt)
{
    QSqlQuery q = befehl(verbindung, sql, werte);
    // A row whose first column is NULL counts as no row; max() over an empty table gives one NULL
    // row, so fehlt is returned.
    if (q.next() && !q.value(0).isNull())
        return q.value(0);
    return fehlt;
}

QList<QVariantList> zeilen(const QString &verbindung, const QString &sql, const QVariantList &werte)
{
    QSqlQuery q = befehl(verbindung, sql, werte);
    QList<QVariantList> r;
    // The column count is taken once from the record, and each row list is reserved to that size.
    const int n = q.record().count();
    while (q.next()) {
        QVariantList z;
        z.reserve(n);
        for (int i = 0; i < n; ++i)
            z << q.value(i);
        r << z;
    }
    return r;
}

qint64 hoechsterWert(const QString &verbindung, const QString &tabelle, const QString &feld, qint64 fehlt)
{
    // Both names are quoted through bezeichner; with an empty table and fehlt 0, einWert returns
    // 0, and toLongLong gives 0.
    return einWert(verbindung,
                   QStringLiteral("SELECT max(") + bezeichner(feld) + QStringLiteral(") FROM ") + bezeichner(tabelle),
                   {}, fehlt)
        .toLongLong();
}

Einfuegen::Einfuegen(const QString &verbindung, const QString &tabelle, const QStringList &felder)
    : m_q(verbindungOffen(verbindung)), m_anzahl(int(felder.size()))
{
    QStringList namen, fragen;
    for (const QString &f : felder) {
        namen << bezeichner(f);
        fragen << QStringLiteral("?");
    }
    // For felder {a, b} this builds INSERT INTO t (a, b) VALUES (?, ?) with each name quoted, one
    // placeholder per field.
    const QString sql = QStringLiteral("INSERT INTO ") + bezeichner(tabelle) + QStringLiteral(" (")
                        + namen.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                        + fragen.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!m_q.prepare(sql))
        scheitern(m_q, sql);
}

void Einfuegen::zeile(const QVariantList &werte)
{
    // The value count must equal the field count fixed at construction; otherwise ZkFehler code 5
    // is thrown before anything is bound.
    if (werte.size() != m_anzahl)
        throw ZkFehler(QStringLiteral("Feldanzahl stimmt nicht"), 5);
    // Binding by index replaces the previous row's values, so the single prepared query serves
    // every row.
    for (int i = 0; i < m_anzahl; ++i)
        m_q.bindValue(i, werte[i]);
    if (!m_q.exec())
        scheitern(m_q, m_q.lastQuery());
}

Transaktion::Transaktion(const QString &verbindung) : m_verbindung(verbindung)
{
    QSqlDatabase db = verbindungOffen(verbindung);
    if (!db.transaction())
        throw ZkFehler(QStringLiteral("Transaktion: ") + db.lastError().text(), 3146);
    // m_offen becomes true only after the transaction really began, so the destructor never rolls
    // back a transaction it did not start.
    m_offen = true;
}

Transaktion::~Transaktion()
{
    // The destructor looks the connection up without opening it and ignores the rollback result,
    // so it never throws.
    if (m_offen)
        QSqlDatabase::database(m_verbindung, false).rollback();
}

void Transaktion::bestaetigen()
{
    QSqlDatabase db = verbindungOffen(m_verbindung);
    if (!db.commit()) {
        // The error text is saved before rollback, which can change lastError; m_offen is cleared
        // so the destructor does not roll back again.
        const QString t = db.lastError().text();
        db.rollback();
        m_offen = false;
        throw ZkFehler(QStringLiteral("Commit: ") + t, 3146);
    }
    m_offen = false;
}
} // namespace zkdb
