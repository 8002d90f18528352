/*
 * Builds the grids and buttons that the texts and messages windows share, all bound to one
 * KatalogSatz, and keeps them in step with its current row. A row change in a grid goes through
 * the shared selection model into setzeAktuell. The record set's aktuellGeaendert and modelReset
 * come back through aktuellZeigen, which moves the selection and scrolls each grid, while m_folgt
 * keeps that move from being fed back. Language buttons choose the single column each language
 * grid shows, sort buttons sort by "Nr" or by a shown column, and each button handler runs through
 * sicher with the window tag and event name for the error log.
 */
#include "catalogue_editor/fenster/GitterGruppe.h"

#include "shell/modError.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace lexivo {
namespace {
// Converts designed twips to pixels at 15 per pixel, truncating: 8000 twips give 533 px.
int px(int twips) { return twips / 15; }

// Makes one grid with whole-row single selection, 20 px rows and no row header; the caller sets
// its edit triggers and model.
QTableView *gitter(QWidget *fenster, const char *name)
{
    auto *g = new QTableView(fenster);
    g->setObjectName(QLatin1String(name));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    g->setWordWrap(false);
    return g;
}
} // namespace

GitterGruppe::GitterGruppe(QWidget *fenster, KatalogSatz &satz, const QString &tag)
    : QObject(fenster)
    , m_satz(satz)
    , m_tag(tag)
{
    DataGrid3 = gitter(fenster, "DataGrid3");
    DataGrid1 = gitter(fenster, "DataGrid1");
    DataGrid2 = gitter(fenster, "DataGrid2");
    // DataGrid3 is the number grid: never edited and without its own vertical scroll bar, since it
    // follows DataGrid1's scrolling.
    DataGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The two language grids start editing on double click, the edit key, any typed key or a click
    // on the selected cell.
    for (QTableView *g : {DataGrid1, DataGrid2})
        g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);

    // Entry 0 is empty because the control arrays are used from 1 to 6; button k shows the
    // language of column position k + 2.
    static const char *const beschriftung[] = {"", "D", "GB", "NL", "I", "E", "F"};
    for (int seite = 1; seite <= 2; ++seite) {
        auto &reihe = seite == 1 ? cmd_Tbl1 : cmd_Tbl2;
        for (int k = 1; k <= 6; ++k) {
            auto *b = new QPushButton(QLatin1String(beschriftung[k]), fenster);
            b->setObjectName(QStringLiteral("cmd_Tbl%1_%2").arg(seite).arg(k));
            b->setAutoDefault(false);
            b->setFixedWidth(34);
            reihe[k] = b;
            // seite and k are copied into the lambda, so each button calls SprachButton with its
            // own side and index.
            connect(b, &QPushButton::clicked, this, [this, seite, k] {
                sicher(m_tag + QStringLiteral(".cmd_Tbl%1_Click ").arg(seite), [&] { SprachButton(seite, k); });
            });
        }
    }
    // cmdSort(0) sorts by "Nr", 1 and 2 by the column shown left or right; the windows place these
    // buttons.
    for (int n = 0; n < 3; ++n) {
        auto *b = new QPushButton(QStringLiteral("Sort"), fenster);
        b->setObjectName(QStringLiteral("cmdSort_%1").arg(n));
        b->setAutoDefault(false);
        cmdSort[n] = b;
        connect(b, &QPushButton::clicked, this, [this, n] {
            sicher(m_tag + QStringLiteral(".cmdSort_Click "), [&] { Sortieren(n); });
        });
    }
    cmdAuf = new QPushButton(QStringLiteral("▲"), fenster);
    cmdAuf->setObjectName(QStringLiteral("cmdAuf"));
    cmdAuf->setAutoDefault(false);
    cmdAb = new QPushButton(QStringLiteral("▼"), fenster);
    cmdAb->setObjectName(QStringLiteral("cmdAb"));
    cmdAb->setAutoDefault(false);
    connect(cmdAuf, &QPushButton::clicked, this, [this] { sicher(m_tag + QStringLiteral(".cmdAuf_Click "), [&] { Auf(); }); });
    connect(cmdAb, &QPushButton::clicked, this, [this] { sicher(m_tag + QStringLiteral(".cmdAb_Click "), [&] { Ab(); }); });

    // One model, one selection: the three grids share the current row.
    for (QTableView *g : {DataGrid3, DataGrid1, DataGrid2})
        g->setModel(&m_satz);
    // setModel gives each grid its own selection model, so the shared one is taken from DataGrid1
    // only after all three are bound to the same model, as setSelectionModel requires.
    m_auswahl = DataGrid1->selectionModel();
    DataGrid2->setSelectionModel(m_auswahl);
    DataGrid3->setSelectionModel(m_auswahl);
    connect(m_auswahl, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &neu) {
        // m_folgt is set while aktuellZeigen moves the selection, so a row change that only
        // follows the record set is not written back into it; an invalid index passes -1.
        if (m_folgt)
            return;
        sicher(m_tag + QStringLiteral(".DataGrid_RowColChange "), [&] { m_satz.setzeAktuell(neu.isValid() ? neu.row() : -1); });
    });
    // A new current row and a reset of the record set both bring the grids back to the record
    // set's current row.
    connect(&m_satz, &KatalogSatz::aktuellGeaendert, this, [this](int zeile) { aktuellZeigen(zeile); });
    connect(&m_satz, &QAbstractItemModel::modelReset, this, [this] { aktuellZeigen(m_satz.aktuell()); });
    // The number grid scrolls with the left grid.
    connect(DataGrid1->verticalScrollBar(), &QAbstractSlider::valueChanged, DataGrid3->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

// Selects the whole row through the shared selection, so all three grids mark it, and scrolls each
// grid to the cell of its visible column; the Spalte values are 1-based positions, hence the - 1.
// A negative row clears the selection.
void GitterGruppe::aktuellZeigen(int zeile)
{
    m_folgt = true;
    if (zeile < 0) {
        m_auswahl->clear();
    } else {
        const QModelIndex links = m_satz.index(zeile, SpalteLinks - 1);
        m_auswahl->setCurrentIndex(links, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        DataGrid1->scrollTo(links);
        DataGrid2->scrollTo(m_satz.index(zeile, SpalteRechts - 1));
        DataGrid3->scrollTo(m_satz.index(zeile, PosNr - 1));
    }
    m_folgt = false;
}

// The first row is taken before and again after the optional sort by "Nr", since sorting reorders
// the rows; then come widths, each side's starting column and the selection of the current row.
void GitterGruppe::DataGridIni(int sprachGitterBreite, int sprachSpaltenBreite, bool nachNrSortieren)
{
    // DataGrid1: first row, then (texts window) sorted by number; DataGrid2
    // and DataGrid3 each go to the first row again.
    m_satz.ersteZeile();
    if (nachNrSortieren)
        m_satz.sortieren(QStringLiteral("Nr"));
    m_satz.ersteZeile();
    for (QTableView *g : {DataGrid1, DataGrid2}) {
        for (int c = 0; c < 8; ++c)
            g->setColumnWidth(c, px(sprachSpaltenBreite));
        // For DataGridIni(8400, 8000, false): every column 533 px and each language grid at least
        // 560 px; the last visible section stretches over the rest.
        g->setMinimumWidth(px(sprachGitterBreite));
        g->horizontalHeader()->setStretchLastSection(true);
    }
    // The left grid starts on D (button 1, position 3), the right on GB (button 2, position 4).
    SprachButton(1, 1);
    SprachButton(2, 2);
    for (int c = 0; c < 8; ++c) {
        // Only the PosNr column stays visible; 400 twips give 26 px, so the 40 px floor wins, and
        // 900 twips give exactly the 60 px floor.
        DataGrid3->setColumnHidden(c, c != PosNr - 1);
        DataGrid3->setColumnWidth(c, std::max(px(400), 40));
    }
    DataGrid3->setFixedWidth(std::max(px(900), 60));
    aktuellZeigen(m_satz.aktuell());
}

void GitterGruppe::SprachButton(int seite, int k)
{
    // Buttons outside 1..6 are ignored.
    if (k < 1 || k > 6)
        return;
    // D maps to position 3 and F to position 8, which is model column 7, the last of the eight
    // columns the loops cover.
    const int spalte = k + 2;
    QTableView *g = seite == 1 ? DataGrid1 : DataGrid2;
    (seite == 1 ? SpalteLinks : SpalteRechts) = spalte;
    // All seven other columns are hidden, so each language grid shows exactly one language.
    for (int c = 0; c < 8; ++c)
        g->setColumnHidden(c, c != spalte - 1);
    auto &reihe = seite == 1 ? cmd_Tbl1 : cmd_Tbl2;
    // Only the pressed button of that side is drawn bold.
    for (int j = 1; j <= 6; ++j) {
        QFont f = reihe[j]->font();
        f.setBold(j == k);
        reihe[j]->setFont(f);
    }
    // Scrolls the newly shown column into view for the current row.
    aktuellZeigen(m_satz.aktuell());
}

QString GitterGruppe::codeDerSeite(int seite) const
{
    return codeDerSpalte(seite == 1 ? SpalteLinks : SpalteRechts);
}

void GitterGruppe::Sortieren(int n)
{
    // n = 1 sorts by the left grid's column; n = 2, like any other nonzero value, by the right
    // one.
    if (n == 0)
        m_satz.sortieren(QStringLiteral("Nr"));
    else
        m_satz.sortieren(codeDerSeite(n));
}

void GitterGruppe::offeneEingabeUebernehmen()
{
    for (QTableView *g : {DataGrid1, DataGrid2}) {
        // An open cell editor is a child of the grid's viewport.
        QWidget *editor = QApplication::focusWidget();
        // Only the grid whose viewport holds the focused editor gets it committed; commitData is a
        // protected slot of QAbstractItemView, so it is reached by name through the meta-object
        // system.
        if (editor && g->viewport()->isAncestorOf(editor))
            QMetaObject::invokeMethod(g, "commitData", Q_ARG(QWidget *, editor));
    }
}

// Moving the row is left to the record set; the grids follow through aktuellGeaendert.
void GitterGruppe::Auf() { m_satz.vorigeZeile(); }

void GitterGruppe::Ab() { m_satz.naechsteZeile(); }
} // namespace lexivo
