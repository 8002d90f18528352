// Filtered queries, prepared appends and transactions.
//
// The record sets of shell/Satzliste.h hold whole tables; the tables of the
// stored races grow with every lap and are reached only through the
// functions here: statements with bound values, a prepared INSERT that is
// reused for many rows, the highest value of an indexed field, and a
// transaction that is rolled back unless it was confirmed.  Table and field
// names come from the program only and are quoted with zkdb::bezeichner;
// every value is a bound parameter.
//
// Failures throw ZkFehler (shell/modError.h) with the database's own text,
// so a caller that writes several statements stops at the first failure and
// its Transaktion rolls everything back.
#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zkdb {
// Runs one statement with the values bound in order; the query is returned
// positioned before its first row.  Throws ZkFehler on failure.
QSqlQuery befehl(const QString &verbindung, const QString &sql, const QVariantList &werte = {});
// Number of rows the statement changed.
qint64 aendern(const QString &verbindung, const QString &sql, const QVariantList &werte = {});
// First column of the first row; `fehlt` when there is no row or it is null.
QVariant einWert(const QString &verbindung, const QString &sql, const QVariantList &werte = {},
                 const QVariant &fehlt = {});
// All rows, each as its list of column values.
QList<QVariantList> zeilen(const QString &verbindung, const QString &sql, const QVariantList &werte = {});
// Highest value of field `feld` of `tabelle` (an indexed field answers at
// once); `fehlt` when the table has no row with a value.
qint64 hoechsterWert(const QString &verbindung, const QString &tabelle, const QString &feld, qint64 fehlt);

// A prepared INSERT INTO tabelle (felder...) VALUES (?, ...), prepared once
// and run for every row.
class Einfuegen {
public:
    Einfuegen(const QString &verbindung, const QString &tabelle, const QStringList &felder);
    // Appends one row; the values in the order of the fields.  Throws ZkFehler.
    void zeile(const QVariantList &werte);

private:
    QSqlQuery m_q;
    int m_anzahl = 0;
};

// A transaction on a connection.  Begun by the constructor (throws ZkFehler
// when it cannot begin, for instance inside another transaction); rolled
// back by the destructor unless bestaetigen() committed it.
class Transaktion {
public:
    explicit Transaktion(const QString &verbindung);
    ~Transaktion();
    Transaktion(const Transaktion &) = delete;
    Transaktion &operator=(const Transaktion &) = delete;
    // Commits; throws ZkFehler (and rolls back) when the commit fails.
    void bestaetigen();

private:
    QString m_verbindung;
    bool m_offen = false;
};
} // namespace zkdb
