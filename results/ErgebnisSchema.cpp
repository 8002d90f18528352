/*
 * Brings a database's result tables up to the schema in the SQL script `TorvexSchemaSql`. The
 * script is cut into statements. A table's CREATE statement and its field lines are found by
 * pattern, and the index statements are the ones on the six listed tables. `TabellenSicherstellen`
 * compares these with the connection and queues what is missing: whole tables, single fields added
 * by ALTER TABLE, and indexes. It runs them together with the placeholder race (id -1) in one
 * transaction, and reports any error and returns false.
 */
#include "results/ErgebnisSchema.h"

#include "results/SchemaText.h"
#include "shell/Abfrage.h"
#include "shell/Satzliste.h"
#include "shell/modError.h"

#include <QRegularExpression>

namespace {
// Statements of the script: they end with ";" at the end of a line;
// comment lines are left out.
QStringList anweisungen()
{
    QStringList r;
    QString aktuell;
    const QStringList zeilen = QString::fromUtf8(TorvexSchemaSql).split(QLatin1Char('\n'));
    // Lines are gathered until one ends in ";", so a statement spread over several lines stays
    // whole; text after the last ";" is never returned.
    for (const QString &z : zeilen) {
        if (z.trimmed().startsWith(QStringLiteral("--")))
            continue;
        aktuell += z + QLatin1Char('\n');
        if (z.trimmed().endsWith(QLatin1Char(';'))) {
            r << aktuell.trimmed();
            aktuell.clear();
        }
    }
    return r;
}

QStringList vorhandeneFelder(const QString &verbindung, const QString &tabelle)
{
    QStringList r;
    for (const QVariantList &z :
         zkdb::zeilen(verbindung, QStringLiteral("PRAGMA table_info(") + zkdb::bezeichner(tabelle) + QLatin1Char(')')))
        r << z.value(1).toString();
    return r;
}

bool enthaelt(const QStringList &liste, const QString &name)
{
    // Names match regardless of case.
    for (const QString &s : liste)
        if (s.compare(name, Qt::CaseInsensitive) == 0 || s.toLower() == name.toLower())
            return true;
    return false;
}
} // namespace

namespace ErgebnisSchema {
QStringList Tabellen()
{
    return {QStringLiteral("Rennen"),       QStringLiteral("Ergebnis"), QStringLiteral("FahrerLaufErgTab"),
            QStringLiteral("SpurErgebnis"), QStringLiteral("ZeitTab"),  QStringLiteral("SerienStand")};
}

QString TabellenAnweisung(const QString &tabelle)
{
    // The name must equal `tabelle` exactly, case included; an empty string comes back when no
    // statement matches.
    const QRegularExpression kopf(QStringLiteral("^CREATE TABLE (\\w+) \\("),
                                  QRegularExpression::UseUnicodePropertiesOption);
    for (const QString &a : anweisungen()) {
        const auto m = kopf.match(a);
        if (m.hasMatch() && m.captured(1) == tabelle)
            return a;
    }
    return {};
}

QStringList FeldDefinitionen(const QString &tabelle)
{
    QStringList r;
    const QStringList zeilen = TabellenAnweisung(tabelle).split(QLatin1Char('\n'));
    for (int i = 1; i < zeilen.size(); ++i) {
        QString z = zeilen[i].trimmed();
        if (z.startsWith(QLatin1Char(')')))
            break;
        if (z.endsWith(QLatin1Char(',')))
            z.chop(1);
        if (!z.isEmpty())
            r << z;
    }
    return r;
}

QStringList IndexAnweisungen()
{
    QStringList r;
    const QStringList tabellen = Tabellen();
    const QRegularExpression idx(QStringLiteral("^CREATE INDEX \\w+ ON (\\w+) "),
                                 QRegularExpression::UseUnicodePropertiesOption);
    for (const QString &a : anweisungen()) {
        const auto m = idx.match(a);
        // Index statements on tables outside `Tabellen()` are left out.
        if (m.hasMatch() && tabellen.contains(m.captured(1)))
            r << a;
    }
    return r;
}

bool TabellenSicherstellen(const QString &verbindung, QString *fehler)
{
    try {
        // What is missing?
        QStringList schritte;
        for (const QString &t : Tabellen()) {
            const QString echt = zkdb::tabellenName(verbindung, t);
            // An empty real name means the table is missing, so its whole CREATE statement is
            // queued and its fields are not checked.
            if (echt.isEmpty()) {
                schritte << TabellenAnweisung(t);
                continue;
            }
            const QStringList da = vorhandeneFelder(verbindung, echt);
            for (const QString &def : FeldDefinitionen(t)) {
                // The field's name is the first word of its definition.
                const QString name = def.section(QLatin1Char(' '), 0, 0);
                if (enthaelt(da, name))
                    continue;
                // A field added later cannot be a key; NOT NULL needs a default.
                QString d = def;
                d.remove(QStringLiteral(" PRIMARY KEY"));
                d.remove(QStringLiteral(" NOT NULL"));
                schritte << QStringLiteral("ALTER TABLE ") + zkdb::bezeichner(echt) + QStringLiteral(" ADD COLUMN ") + d;
            }
        }
        for (QString a : IndexAnweisungen()) {
            // Word 2 of "CREATE INDEX name ON ..." is the index's name.
            const QString name = a.section(QLatin1Char(' '), 2, 2);
            if (zkdb::einWert(verbindung,
                              QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                              {name}, 0)
                    .toInt()
                == 0)
                schritte << a.replace(QStringLiteral("CREATE INDEX "), QStringLiteral("CREATE INDEX IF NOT EXISTS "));
        }
        // The placeholder race is only looked up when Rennen exists; otherwise it counts as
        // missing and is inserted after the queued CREATE.
        bool platzhalter = false;
        if (!zkdb::tabellenName(verbindung, QStringLiteral("Rennen")).isEmpty())
            platzhalter =
                zkdb::einWert(verbindung, QStringLiteral("SELECT count(*) FROM Rennen WHERE id = -1"), {}, 0).toInt() > 0;
        // With nothing to do, no transaction is opened.
        if (schritte.isEmpty() && platzhalter)
            return true;

        // The queued steps and the placeholder insert are confirmed together, only after all of
        // them have run.
        zkdb::Transaktion tx(verbindung);
        for (const QString &s : std::as_const(schritte))
            zkdb::befehl(verbindung, s);
        if (!platzhalter)
            zkdb::befehl(verbindung, QStringLiteral("INSERT INTO Rennen (id, name) VALUES (-1, 'Default')"));
        tx.bestaetigen();
        if (fehler)
            fehler->clear();
        return true;
    } catch (const std::exception &e) {
        const QString t = QString::fromStdString(e.what());
        if (fehler)
            *fehler = t;
        modError::melden(QStringLiteral("modDB.ErgebnisTabellen "), t, 3146);
        return false;
    }
}
} // namespace ErgebnisSchema
