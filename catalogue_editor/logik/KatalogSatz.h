// A record set over one table of the catalogue file ("tblTexte" or
// "tblMeldungen"): all rows held in memory with a current row, sorted and
// searched in memory, changes kept until they are written back at once.
//
// The editor counts the columns by position 1 to 8: 1 the table's first
// column (never shown, never written), 2 `nr`, 3 `d`, 4 `gb`, 5 `nl`, 6 `i`,
// 7 `e`, 8 `f`.  As a table model, column c is position c + 1.
#pragma once

#include <QAbstractTableModel>
#include <QCollator>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace lexivo {

constexpr int PosErste = 1;
constexpr int PosNr = 2;
constexpr int PosD = 3;
constexpr int PosF = 8;

// Language code of a language column 3..8 ("D", "GB", "NL", "I", "E", "F");
// empty for other positions.
QString codeDerSpalte(int pos);
// Position of a code; "Nr" gives 2, the language codes 3..8, letter case
// ignored; anything else gives 0.  Sorting and searching accept only codes
// that this fixed list knows.
int spalteDesCodes(const QString &code);
// Field name of positions 2..8 ("nr", "d", "gb", ...).
QString feldDerSpalte(int pos);

class KatalogSatz : public QAbstractTableModel {
    Q_OBJECT
public:
    // The tables a record set may be opened on.
    static bool tabelleErlaubt(const QString &tabelle);

    explicit KatalogSatz(QObject *parent = nullptr);

    // Reads all rows of `tabelle` ("SELECT * FROM tabelle").  Throws ZkFehler
    // when the table cannot be read; the set then stays closed.
    void öffnen(const QSqlDatabase &db, const QString &tabelle);
    void schließen();
    bool istOffen() const { return m_offen; }
    QString tabelle() const { return m_tabelle; }

    int anzahl() const { return int(m_zeilen.size()); }
    // Current row 0..anzahl()-1, or -1 when the set stands before its first
    // or after its last row (an empty set, a failed search).
    int aktuell() const { return m_aktuell; }
    void setzeAktuell(int zeile);
    void ersteZeile();
    // Next row; after the last row the first one.
    void naechsteZeile();
    // Previous row; before the first row the last one.
    void vorigeZeile();

    // Sorts by the column of `code` (see spalteDesCodes); the current row
    // stays the same record.  False for a code outside the list.
    bool sortieren(const QString &code);
    // Quick search: from the first row on, the first row whose value in the
    // column of `code` is not below `text` followed by "*" becomes current;
    // without one the set stands after its end.  Texts compare as the
    // catalogue sorts them (letter case ignored).  False for a bad code.
    bool schnellsuche(const QString &code, const QString &text);

    // Value at (row, position); a null field gives a null QVariant.
    QVariant wert(int zeile, int pos) const;
    // Changes a language field (positions 3..8); the change stays in memory.
    bool aendern(int zeile, int pos, const QString &text);
    bool hatAenderungen() const;
    // Writes every changed row to the file in one transaction.  Throws
    // ZkFehler when the file refuses it; nothing is then marked written.
    void schreiben();

    // The catalogue lookup: the first row (in the current order) whose `nr`
    // is `nr` in three digits; its field of `code`, or `d` when that is
    // empty, a single blank or null; empty when there is no such row.
    QString nachschlagen(int nr, const QString &code) const;

    // Table model: 8 columns, the language columns editable.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The current row changed (-1: none).
    void aktuellGeaendert(int zeile);

private:
    struct Zeile {
        qint64 rowid = 0;
        std::array<QVariant, 8> werte; // positions 1..8
        bool geändert = false;
    };
    int vergleiche(const QVariant &a, const QVariant &b) const;

    QSqlDatabase m_db;
    QString m_tabelle;
    std::vector<Zeile> m_zeilen;
    int m_aktuell = -1;
    bool m_offen = false;
    QCollator m_kollator;
};
} // namespace lexivo
