// Database files and record sets.
//
// Both database files ("TorvexDatV1.mdb", "Text.mdb") are SQLite files opened
// through Qt's SQLite driver.  A record set (`Satzliste`) holds all rows of
// one table in memory, in the order of the file (or as sorted), with a
// cursor.  Field changes, new rows and deletions stay pending until
// `aktualisieren()` writes them all in one transaction.  Field names are
// matched without regard to letter case (umlauts included, the match is done
// here and not by SQLite).  Every value reaches SQL as a bound parameter;
// table and field names come from the program only and are checked against
// the file's own schema before they are used.
#pragma once

#include "shell/Anschluss.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zkdb {
// Opens (or reuses) the connection `verbindung` on the file `pfad`.
// The file must exist unless `anlegen` is set.  A locked file is waited for
// at most `wartezeitMs()` per statement.  Sets foreign_keys=ON,
// journal_mode=WAL and synchronous=FULL (a commit is on disk when it
// returns, so a power cut after a save loses nothing).  `nurLesen` opens the
// file read-only (used for the old version-0 database).
bool öffnen(const QString &verbindung, const QString &pfad, bool nurLesen = false, bool anlegen = false,
            QString *fehler = nullptr);
void schließen(const QString &verbindung);
// How long a statement waits for a file locked by another program.
constexpr int wartezeitMs() { return 500; }
// The file is an SQLite database holding every table of `tabellen`
// (names without regard to case).  The file is opened read-only and is
// not changed; a missing or empty file is none.
bool hatTabellen(const QString &pfad, const QStringList &tabellen);
bool istOffen(const QString &verbindung);
// Real table name in the file matching `tabelle` without regard to case;
// empty when the table does not exist.
QString tabellenName(const QString &verbindung, const QString &tabelle);
// Runs every statement of an SQL script (statements end with ";" at the end
// of a line; lines starting with "--" are comments) in one transaction.
bool skriptAusfuehren(const QString &verbindung, const QString &skript, QString *fehler = nullptr);
// Quotes an identifier for SQL ("a""b").
QString bezeichner(const QString &name);
} // namespace zkdb

class Satzliste {
public:
    enum class Vergleich { Gleich, GroesserGleich };

    Satzliste() = default;

    // Reads all rows of `tabelle` ("SELECT * FROM tabelle").  An open record
    // set is closed first (pending changes are dropped).
    bool öffnen(const QString &verbindung, const QString &tabelle);
    void schließen();
    bool istOffen() const { return m_offen; }
    QString tabelle() const { return m_tabelle; }
    QString verbindung() const { return m_verbindung; }
    QString letzterFehler() const { return m_fehler; }

    // Fields (case-insensitive names).
    QStringList felder() const { return m_felder; }
    int feldIndex(const QString &name) const;
    bool hatFeld(const QString &name) const { return feldIndex(name) >= 0; }

    // Cursor.  Position -1 is "before the start" (bof), anzahl() is "past
    // the end" (eof).  An empty record set is at both.
    int anzahl() const { return int(m_zeilen.size()); }
    bool bof() const { return m_pos < 0 || m_zeilen.isEmpty(); }
    bool eof() const { return m_pos >= m_zeilen.size() || m_zeilen.isEmpty(); }
    bool hatZeile() const { return !bof() && !eof(); }
    int position() const { return m_pos; }
    void geheZu(int pos);
    void ersteZeile() { geheZu(0); }
    void letzteZeile() { geheZu(anzahl() - 1); }
    void naechsteZeile() { geheZu(m_pos + 1); }
    void vorigeZeile() { geheZu(m_pos - 1); }

    // Value of a field of the current row (or of row `zeile`).  Throws
    // ZkFehler for an unknown field or when there is no current row.
    QVariant wert(const QString &feld) const;
    QVariant wertIn(int zeile, const QString &feld) const;
    // The value as text; null gives the empty text.
    QString text(const QString &feld) const { return wert(feld).toString(); }
    QString textIn(int zeile, const QString &feld) const { return wertIn(zeile, feld).toString(); }
    // The value as number; null or not a number gives `fehlt`.
    double zahl(const QString &feld, double fehlt = 0) const;
    qint64 ganzzahl(const QString &feld, qint64 fehlt = 0) const;
    // Changes a field of the current row (pending until aktualisieren).
    void setzen(const QString &feld, const QVariant &wert);

    // Search forward from the current row (the current row included) for
    // the first row whose field compares as asked; numbers stored as
    // numbers compare as numbers, texts compare without regard to case.
    // When none matches the cursor ends past the last row.
    bool finden(const QString &feld, Vergleich v, const QVariant &wert);
    // First row, then finden(feld == wert).
    bool findeAbErster(const QString &feld, const QVariant &wert);
    // Orders the rows by a field (numbers numerically, texts as the user's
    // language sorts them, without regard to case; stable).  The cursor
    // stays on its row.
    void sortieren(const QString &feld);

    // Adds a row at the end and makes it current.
    void neueZeile();
    // Deletes the current row; the cursor goes to the next row, or to the
    // last when the deleted row was the last.
    void löschen();
    // Writes all pending changes of this record set in one transaction.
    // On failure nothing is written, false is returned (letzterFehler()
    // says why), the failure is logged and shown (schreibFehlerAnzeige),
    // and the record set is read again from the file: the pending changes
    // are dropped, so that the next save can succeed.
    bool aktualisieren();
    // Shows a failed save to the user (table, reason).  Filled by the
    // wiring; a run without it (tests) only logs the failure.
    static Anschluss<void(const QString &tabelle, const QString &fehler)> schreibFehlerAnzeige;
    // Off: a failed save is only logged (the catalogue reports its own).
    void setSchreibFehlerZeigen(bool an) { m_schreibFehlerZeigen = an; }
    bool hatAenderungen() const;

    // Smallest positive id not used in field `feld` ("id").
    qint64 NeueId(const QString &feld = QStringLiteral("id")) const;

private:
    struct Zeile {
        qint64 rowid = -1; // -1: not yet in the file
        qint64 schlüssel = 0;
        QList<QVariant> werte;
        QSet<int> geändert;
    };
    int pruefeFeld(const QString &feld) const;
    void schreibFehler();
    static int vergleichen(const QVariant &a, const QVariant &b);

    bool m_offen = false;
    QString m_verbindung, m_tabelle, m_fehler;
    QStringList m_felder;
    QList<Zeile> m_zeilen;
    QList<qint64> m_gelöscht;
    int m_pos = -1;
    qint64 m_naechsterSchluessel = 1;
    bool m_schreibFehlerZeigen = true;
};
