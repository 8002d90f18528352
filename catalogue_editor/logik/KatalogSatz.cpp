/*
 * Holds one catalogue table as an in-memory table model and the helpers that map column positions
 * to codes and field names. öffnen reads every row once, keeping each row's rowid and its values
 * by position 1..8. Moving, sorting, quick search and lookup then work only on that vector, and
 * each move of the current row is announced through aktuellGeaendert. Edits from aendern or
 * setData only mark rows as changed. schreiben later sends every marked row to the file in one
 * transaction, matched by rowid.
 */
#include "catalogue_editor/logik/KatalogSatz.h"

#include "shell/modError.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace lexivo {
namespace {
// The order matches positions 3..8, so position p maps to codes()[p - 3].
const std::array<const char *, 6> &codes()
{
    static const std::array<const char *, 6> c = {"D", "GB", "NL", "I", "E", "F"};
    return c;
}
// Index p - 2 gives the field of positions 2..8.
const std::array<const char *, 7> &felder()
{
    static const std::array<const char *, 7> f = {"nr", "d", "gb", "nl", "i", "e", "f"};
    return f;
}
// A null field reads as an empty string, both for display and for the lookup in nachschlagen.
QString alsText(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }
} // namespace

// Example: 4 gives "GB"; 2 or 9 give an empty string.
QString codeDerSpalte(int pos)
{
    if (pos < PosD || pos > PosF)
        return QString();
    return QLatin1String(codes()[pos - PosD]);
}

// 0 means unknown, and sortieren and schnellsuche test for it; "gb" gives 4 and "nr" gives 2.
int spalteDesCodes(const QString &code)
{
    if (code.compare(QLatin1String("Nr"), Qt::CaseInsensitive) == 0)
        return PosNr;
    for (int k = 0; k < 6; ++k)
        if (code.compare(QLatin1String(codes()[k]), Qt::CaseInsensitive) == 0)
            return PosD + k;
    return 0;
}

QString feldDerSpalte(int pos)
{
    if (pos < PosNr || pos > PosF)
        return QString();
    return QLatin1String(felder()[pos - PosNr]);
}

bool KatalogSatz::tabelleErlaubt(const QString &tabelle)
{
    return tabelle == QLatin1String("tblTexte") || tabelle == QLatin1String("tblMeldungen");
}

KatalogSatz::KatalogSatz(QObject *parent)
    : QAbstractTableModel(parent)
    , m_kollator(QLocale(QLocale::German, QLocale::Germany))
{
    m_kollator.setCaseSensitivity(Qt::CaseInsensitive);
}

// The rows are gathered in a local vector and swapped in only at the end. A throw therefore leaves
// the set closed, because schließen already ran, and leaves the model's rows untouched.
void KatalogSatz::öffnen(const QSqlDatabase &db, const QString &tabelle)
{
    schließen();
    if (!tabelleErlaubt(tabelle))
        throw ZkFehler(QStringLiteral("Unbekannte Tabelle"), -1);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name comes from the fixed list above, never from input.
    if (!q.exec(QStringLiteral("SELECT rowid AS zk_zeile, * FROM ") + tabelle))
        throw ZkFehler(q.lastError().text(), q.lastError().nativeErrorCode().toInt());
    const QSqlRecord r = q.record();
    std::array<int, 8> index{};
    // Column 0 of the result is zk_zeile, so the table's own first column is column 1. It feeds
    // position 1 unless the result has no second column.
    index[0] = r.count() > 1 ? 1 : -1;
    for (int pos = PosNr; pos <= PosF; ++pos)
        index[pos - 1] = r.indexOf(feldDerSpalte(pos)); // letter case is ignored
    // When the table's first column is nr itself, position 1 stays null instead of repeating nr.
    if (index[0] == index[PosNr - 1])
        index[0] = -1;
    std::vector<Zeile> zeilen;
    while (q.next()) {
        Zeile z;
        z.rowid = q.value(0).toLongLong();
        for (int k = 0; k < 8; ++k)
            z.werte[k] = index[k] >= 0 ? q.value(index[k]) : QVariant();
        zeilen.push_back(std::move(z));
    }
    beginResetModel();
    m_db = db;
    m_tabelle = tabelle;
    m_zeilen = std::move(zeilen);
    m_offen = true;
    m_aktuell = m_zeilen.empty() ? -1 : 0;
    endResetModel();
    emit aktuellGeaendert(m_aktuell);
}

void KatalogSatz::schließen()
{
    if (!m_offen)
        return;
    beginResetModel();
    m_zeilen.clear();
    m_db = QSqlDatabase();
    m_offen = false;
    m_aktuell = -1;
    endResetModel();
    emit aktuellGeaendert(-1);
}

// Any index outside the rows becomes -1. The signal is sent only when the value really changes.
void KatalogSatz::setzeAktuell(int zeile)
{
    if (zeile < 0 || zeile >= anzahl())
        zeile = -1;
    if (zeile == m_aktuell)
        return;
    m_aktuell = zeile;
    emit aktuellGeaendert(m_aktuell);
}

void KatalogSatz::ersteZeile() { setzeAktuell(anzahl() > 0 ? 0 : -1); }

void KatalogSatz::naechsteZeile()
{
    if (anzahl() == 0)
        return;
    // From -1 this goes to row 0, and from the last row it wraps to 0.
    const int n = m_aktuell + 1;
    setzeAktuell(m_aktuell < 0 || n >= anzahl() ? 0 : n);
}

void KatalogSatz::vorigeZeile()
{
    if (anzahl() == 0)
        return;
    // From -1 or row 0 this goes to the last row.
    setzeAktuell(m_aktuell <= 0 ? anzahl() - 1 : m_aktuell - 1);
}

int KatalogSatz::vergleiche(const QVariant &a, const QVariant &b) const
{
    // Null sorts below every text, so rows with empty fields come first in an ascending sort.
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    return m_kollator.compare(a.toString(), b.toString());
}

bool KatalogSatz::sortieren(const QString &code)
{
    const int pos = spalteDesCodes(code);
    if (pos == 0)
        return false;
    // The current record is remembered by rowid, because its index changes with the sort; the loop
    // below finds it again.
    const qint64 rowid = m_aktuell >= 0 ? m_zeilen[m_aktuell].rowid : -1;
    beginResetModel();
    // A stable sort keeps rows with equal keys in their previous order.
    std::stable_sort(m_zeilen.begin(), m_zeilen.end(), [this, pos](const Zeile &a, const Zeile &b) {
        return vergleiche(a.werte[pos - 1], b.werte[pos - 1]) < 0;
    });
    int neu = -1;
    for (int k = 0; k < anzahl(); ++k)
        if (m_zeilen[k].rowid == rowid)
            neu = k;
    m_aktuell = neu;
    endResetModel();
    emit aktuellGeaendert(m_aktuell);
    return true;
}

bool KatalogSatz::schnellsuche(const QString &code, const QString &text)
{
    const int pos = spalteDesCodes(code);
    if (pos == 0)
        return false;
    const QString kriterium = text + QLatin1Char('*');
    int gefunden = -1;
    for (int k = 0; k < anzahl() && gefunden < 0; ++k) {
        const QVariant &v = m_zeilen[k].werte[pos - 1];
        if (!v.isNull() && m_kollator.compare(v.toString(), kriterium) >= 0)
            gefunden = k;
    }
    // Move even when the row stays the same, so that the grids follow.
    m_aktuell = -2;
    setzeAktuell(gefunden);
    return true;
}

QVariant KatalogSatz::wert(int zeile, int pos) const
{
    if (zeile < 0 || zeile >= anzahl() || pos < 1 || pos > 8)
        return QVariant();
    return m_zeilen[zeile].werte[pos - 1];
}

bool KatalogSatz::aendern(int zeile, int pos, const QString &text)
{
    if (zeile < 0 || zeile >= anzahl() || pos < PosD || pos > PosF)
        return false;
    Zeile &z = m_zeilen[zeile];
    // The same text neither marks the row nor emits dataChanged. A null field set to "" still
    // counts as a change.
    if (!z.werte[pos - 1].isNull() && z.werte[pos - 1].toString() == text)
        return true;
    z.werte[pos - 1] = text;
    z.geändert = true;
    // Model column is position - 1.
    const QModelIndex i = index(zeile, pos - 1);
    emit dataChanged(i, i);
    return true;
}

bool KatalogSatz::hatAenderungen() const
{
    return std::any_of(m_zeilen.begin(), m_zeilen.end(), [](const Zeile &z) { return z.geändert; });
}

void KatalogSatz::schreiben()
{
    if (!m_offen || !hatAenderungen())
        return;
    if (!m_db.transaction())
        throw ZkFehler(m_db.lastError().text(), m_db.lastError().nativeErrorCode().toInt());
    QSqlQuery q(m_db);
    // Only the six language fields are written, matched by rowid; nr and the first column are
    // never touched.
    const QString sql = QStringLiteral("UPDATE ") + m_tabelle
                        + QStringLiteral(" SET d = ?, gb = ?, nl = ?, i = ?, e = ?, f = ? WHERE rowid = ?");
    if (!q.prepare(sql)) {
        const QSqlError e = q.lastError();
        m_db.rollback();
        throw ZkFehler(e.text(), e.nativeErrorCode().toInt());
    }
    for (const Zeile &z : m_zeilen) {
        if (!z.geändert)
            continue;
        // The bind order follows the placeholders: d..f, then the rowid. The one prepared query is
        // reused for each changed row.
        for (int pos = PosD; pos <= PosF; ++pos)
            q.addBindValue(z.werte[pos - 1]);
        q.addBindValue(z.rowid);
        if (!q.exec()) {
            const QSqlError e = q.lastError();
            m_db.rollback();
            throw ZkFehler(e.text(), e.nativeErrorCode().toInt());
        }
    }
    if (!m_db.commit()) {
        const QSqlError e = m_db.lastError();
        m_db.rollback();
        throw ZkFehler(e.text(), e.nativeErrorCode().toInt());
    }
    // The flags are cleared only after a successful commit. After any throw they stay set, so a
    // later schreiben sends the same rows again.
    for (Zeile &z : m_zeilen)
        z.geändert = false;
}

QString KatalogSatz::nachschlagen(int nr, const QString &code) const
{
    const int pos = spalteDesCodes(code);
    // Example: 7 gives "007", and 210 stays "210".
    const QString drei = QStringLiteral("%1").arg(nr, 3, 10, QLatin1Char('0'));
    for (const Zeile &z : m_zeilen) {
        if (alsText(z.werte[PosNr - 1]) != drei)
            continue;
        // For "Nr" or an unknown code, pos is below 3, so the d field is used.
        QString t = pos >= PosD ? alsText(z.werte[pos - 1]) : QString();
        if (t.isEmpty() || t == QLatin1String(" "))
            t = alsText(z.werte[PosD - 1]);
        return t;
    }
    return QString();
}

int KatalogSatz::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : anzahl(); }

int KatalogSatz::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 8; }

QVariant KatalogSatz::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return alsText(wert(index.row(), index.column() + 1));
}

bool KatalogSatz::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return aendern(index.row(), index.column() + 1, value.toString());
}

Qt::ItemFlags KatalogSatz::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Model columns 2..7 (positions 3..8) are editable; columns 0 and 1 are read-only.
    if (index.column() + 1 >= PosD)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant KatalogSatz::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QVariant();
    // Section 1 is "Nr", sections 2..7 are the language codes, and section 0 has no heading.
    if (section + 1 == PosNr)
        return QStringLiteral("Nr");
    if (section + 1 >= PosD)
        return codeDerSpalte(section + 1);
    return QVariant();
}
} // namespace lexivo
