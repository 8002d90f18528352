/*
 * The evaluation window for stored races. On the left is the race list with up/down navigation and
 * deletion of one race or of all races. In the middle are the chosen race's data and track record,
 * the output options kept in frmA, and buttons for the screen report, export, the lap-time chart,
 * settings and closing. m_id is the chosen race: every action sets it and then calls
 * RenndatenAnzeigen, which fills the fields, selects the list row and redraws a visible chart.
 * Delete-all runs in slices on Timer2, and while its queue is non-empty (löschtAlle) the other
 * delete actions do nothing. Questions, messages, settings, setup and key handling go through the
 * Anschluss hooks.
 */
#include "results/fenster/frmAuswertung.h"

#include "masterdata/modDB.h"
#include "results/Auswertung.h"
#include "results/Bericht.h"
#include "results/Export.h"
#include "results/fenster/Rundenzeitdiagramm.h"
#include "results/fenster/frmBildschirm.h"
#include "shell/Abfrage.h"
#include "shell/Einstellungen.h"
#include "shell/fenster/frmMeldung.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modError.h"
#include "shell/modT.h"
#include "shell/modTimer.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The prefix of every label passed to sicher, so that a failure names this window and the handler
// in which it happened.
const QString tag = QStringLiteral("frmAuswertung.");

QString cn()
{
    return modDB::verbindungsName();
}

// Null and empty values both show as "-".
QString strichWennLeer(const QVariant &v)
{
    return v.isNull() || v.toString().isEmpty() ? QStringLiteral("-") : v.toString();
}

// Falls back to the built-in text when the catalogue has no entry for `nr`.
QString txt(int nr, const char *sonst)
{
    const QString t = modT::text(nr);
    return t.isEmpty() ? QString::fromUtf8(sonst) : t;
}
} // namespace

// The race list: the ids of Rennen in id order; a name is read by key when
// its row is drawn, and kept.
class RennenListe : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Ascending, because the query orders by id; zeileVon's binary search relies on this, and
    // ids.back() is the highest id.
    std::vector<qint64> ids;
    // Mutable so that the const data() can fill it. Each name is read once per id, laden clears
    // the cache, and a rename removes that one entry so the next paint reads it again.
    mutable QHash<qint64, QString> namen;

    // The reset makes attached views drop their rows; only ids are loaded here, and names follow
    // on demand.
    void laden()
    {
        beginResetModel();
        ids.clear();
        namen.clear();
        QSqlQuery q = zkdb::befehl(cn(), QStringLiteral("SELECT id FROM Rennen ORDER BY id"));
        while (q.next())
            ids.push_back(q.value(0).toLongLong());
        endResetModel();
    }
    int zeileVon(qint64 id) const
    {
        // Binary search on the sorted ids. With ids {3, 5, 9}, id 5 gives row 1 and id 4 gives -1.
        const auto it = std::lower_bound(ids.begin(), ids.end(), id);
        return it != ids.end() && *it == id ? int(it - ids.begin()) : -1;
    }
    // A flat table: valid parents have no children, and the top level has one row per id and two
    // columns (name, id).
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(ids.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &i, int rolle) const override
    {
        // Only the display role is served; rows beyond ids give an empty value.
        if (rolle != Qt::DisplayRole || !i.isValid() || size_t(i.row()) >= ids.size())
            return {};
        const qint64 id = ids[size_t(i.row())];
        if (i.column() == 1)
            return id;
        // The name is read by key the first time its row is drawn; a race without a name is cached
        // as an empty string.
        auto it = namen.constFind(id);
        if (it == namen.constEnd())
            it = namen.insert(id, zkdb::einWert(cn(), QStringLiteral("SELECT name FROM Rennen WHERE id = ?"), {id}).toString());
        return it.value();
    }
    QVariant headerData(int s, Qt::Orientation o, int rolle) const override
    {
        if (o != Qt::Horizontal || rolle != Qt::DisplayRole)
            return {};
        return s == 0 ? QVariant(QStringLiteral("name")) : QVariant(QStringLiteral("id"));
    }
};

// The window's outlets to other modules, each registered under its own string name.
Anschluss<bool(const QString &)> FrmAuswertung::Frage{"frmAuswertung.Frage"};
Anschluss<void(const QString &)> FrmAuswertung::Meldung{"frmAuswertung.Meldung"};
Anschluss<void()> FrmAuswertung::EinstellungenÖffnen{"frmAuswertung.EinstellungenOeffnen"};
Anschluss<void()> FrmAuswertung::SetupZeigen{"frmAuswertung.SetupZeigen"};
Anschluss<bool(int)> FrmAuswertung::Fahrstromtaste{"frmAuswertung.Fahrstromtaste"};

// QPointer turns null when the window is destroyed, so a new one is built on the next call;
// otherwise the same window is returned.
FrmAuswertung *FrmAuswertung::instanz()
{
    static QPointer<FrmAuswertung> f;
    if (!f)
        f = new FrmAuswertung();
    return f;
}

namespace {
// Creates a child widget and gives it an object name.
template <class T> T *neu(QWidget *eltern, const char *name)
{
    auto *w = new T(eltern);
    w->setObjectName(QString::fromUtf8(name));
    return w;
}
// A line edit that is read-only when `gesperrt` is set.
QLineEdit *feld(QWidget *eltern, const char *name, bool gesperrt)
{
    auto *e = neu<QLineEdit>(eltern, name);
    e->setReadOnly(gesperrt);
    return e;
}
} // namespace

// Builds the three columns (list, race data with options, chart), wires every control to its
// handler, then sets the texts and registers FensterIni with modT so that the texts can be set
// again later.
FrmAuswertung::FrmAuswertung(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAuswertung"));
    auto *haupt = new QHBoxLayout(this);

    // Left: race list, navigation, deletion.
    auto *links = new QVBoxLayout;
    m_liste = new RennenListe(this);
    datgridRennen = neu<QTableView>(this, "datgridRennen");
    datgridRennen->setModel(m_liste);
    datgridRennen->setSelectionBehavior(QAbstractItemView::SelectRows);
    datgridRennen->setSelectionMode(QAbstractItemView::SingleSelection);
    datgridRennen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    datgridRennen->verticalHeader()->setDefaultSectionSize(20);
    datgridRennen->verticalHeader()->hide();
    datgridRennen->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    datgridRennen->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    datgridRennen->setMinimumWidth(230);
    links->addWidget(datgridRennen, 1);
    auto *nav = new QHBoxLayout;
    cmdAuf = neu<QPushButton>(this, "cmdAuf");
    cmdAuf->setText(QStringLiteral("▲"));
    cmdAb = neu<QPushButton>(this, "cmdAb");
    cmdAb->setText(QStringLiteral("▼"));
    nav->addWidget(cmdAuf);
    nav->addWidget(cmdAb);
    links->addLayout(nav);
    Label1 = neu<QLabel>(this, "Label1");
    Label2 = neu<QLabel>(this, "Label2");
    ProgressBar1 = neu<QProgressBar>(this, "ProgressBar1");
    links->addWidget(Label1);
    links->addWidget(Label2);
    links->addWidget(ProgressBar1);
    cmdLöschen = neu<QPushButton>(this, "cmdLöschen");
    cmdAllesLöschen = neu<QPushButton>(this, "cmdAllesLöschen");
    links->addWidget(cmdLöschen);
    links->addWidget(cmdAllesLöschen);
    haupt->addLayout(links);

    // Middle: race data, track, output options, buttons.
    auto *mitte = new QVBoxLayout;
    fraRennen = neu<QGroupBox>(this, "fraRennen");
    auto *gr = new QGridLayout(fraRennen);
    txtRennen = feld(fraRennen, "txtRennen", false);
    // Same limit as the left(49) in cmdSpeichernClick.
    txtRennen->setMaxLength(49);
    txtRennTyp = feld(fraRennen, "txtRennTyp", true);
    txtVorgabe = feld(fraRennen, "txtVorgabe", true);
    txtDatum = feld(fraRennen, "txtDatum", false);
    txtUhrzeit = feld(fraRennen, "txtUhrzeit", false);
    lblVorgabe = neu<QLabel>(fraRennen, "lblVorgabe");
    lblDatum = neu<QLabel>(fraRennen, "lblDatum");
    lblUhrzeit = neu<QLabel>(fraRennen, "lblUhrzeit");
    cmdSpeichern = neu<QPushButton>(fraRennen, "cmdSpeichern");
    gr->addWidget(txtRennen, 0, 0, 1, 4);
    gr->addWidget(txtRennTyp, 1, 0, 1, 4);
    gr->addWidget(lblVorgabe, 2, 0);
    gr->addWidget(txtVorgabe, 2, 1, 1, 3);
    gr->addWidget(lblDatum, 3, 0);
    gr->addWidget(txtDatum, 3, 1);
    gr->addWidget(lblUhrzeit, 3, 2);
    gr->addWidget(txtUhrzeit, 3, 3);
    gr->addWidget(cmdSpeichern, 4, 3);
    mitte->addWidget(fraRennen);

    fraBahn = neu<QGroupBox>(this, "fraBahn");
    auto *gb = new QGridLayout(fraBahn);
    txtBahn = feld(fraBahn, "txtBahn", true);
    txtBahnRekord = feld(fraBahn, "txtBahnRekord", true);
    txtBahnRekFahrer = feld(fraBahn, "txtBahnRekFahrer", true);
    txtBahnRekAuto = feld(fraBahn, "txtBahnRekAuto", true);
    txtBahnRekSpur = feld(fraBahn, "txtBahnRekSpur", true);
    lblBahnRekord = neu<QLabel>(fraBahn, "lblBahnRekord");
    lblBahnRekFahrer = neu<QLabel>(fraBahn, "lblBahnRekFahrer");
    lblBahnRekAuto = neu<QLabel>(fraBahn, "lblBahnRekAuto");
    lblBahnRekSpur = neu<QLabel>(fraBahn, "lblBahnRekSpur");
    gb->addWidget(txtBahn, 0, 0, 1, 4);
    gb->addWidget(lblBahnRekord, 1, 0);
    gb->addWidget(txtBahnRekord, 1, 1);
    gb->addWidget(lblBahnRekSpur, 1, 2);
    gb->addWidget(txtBahnRekSpur, 1, 3);
    gb->addWidget(lblBahnRekFahrer, 2, 0);
    gb->addWidget(txtBahnRekFahrer, 2, 1, 1, 3);
    gb->addWidget(lblBahnRekAuto, 3, 0);
    gb->addWidget(txtBahnRekAuto, 3, 1, 1, 3);
    mitte->addWidget(fraBahn);

    fraAusgabe = neu<QGroupBox>(this, "fraAusgabe");
    auto *ga = new QVBoxLayout(fraAusgabe);
    optErgebnis = neu<QRadioButton>(fraAusgabe, "optErgebnis");
    optKurzErgebnis = neu<QRadioButton>(fraAusgabe, "optKurzErgebnis");
    optErgMitZeiten = neu<QRadioButton>(fraAusgabe, "optErgMitZeiten");
    chkSortNachZeit = neu<QCheckBox>(fraAusgabe, "chkSortNachZeit");
    chkMitQuali = neu<QCheckBox>(fraAusgabe, "chkMitQuali");
    chkMitBestDetails = neu<QCheckBox>(fraAusgabe, "chkMitBestDetails");
    chkDurchschnittszeit = neu<QCheckBox>(fraAusgabe, "chkDurchschnittszeit");
    for (QWidget *w : std::initializer_list<QWidget *>{optKurzErgebnis, optErgebnis, optErgMitZeiten, chkSortNachZeit,
                                                        chkMitQuali, chkMitBestDetails, chkDurchschnittszeit})
        ga->addWidget(w);
    fraFahrerdaten = neu<QGroupBox>(fraAusgabe, "fraFahrerdaten");
    auto *gf = new QVBoxLayout(fraFahrerdaten);
    chkDruckMitSetup = neu<QCheckBox>(fraFahrerdaten, "chkDruckMitSetup");
    chkMitGeschwindigkeit = neu<QCheckBox>(fraFahrerdaten, "chkMitGeschwindigkeit");
    gf->addWidget(chkDruckMitSetup);
    gf->addWidget(chkMitGeschwindigkeit);
    ga->addWidget(fraFahrerdaten);
    fraUebersicht = neu<QGroupBox>(fraAusgabe, "fraUebersicht");
    auto *gu = new QVBoxLayout(fraUebersicht);
    chkSpurÜbersicht = neu<QCheckBox>(fraUebersicht, "chkSpurÜbersicht");
    gu->addWidget(chkSpurÜbersicht);
    ga->addWidget(fraUebersicht);
    fraAusgabeBahn = neu<QGroupBox>(fraAusgabe, "fraAusgabeBahn");
    auto *gab = new QVBoxLayout(fraAusgabeBahn);
    chkDruckMitBahndaten = neu<QCheckBox>(fraAusgabeBahn, "chkDruckMitBahndaten");
    chkDruckMitBestzeit = neu<QCheckBox>(fraAusgabeBahn, "chkDruckMitBestzeit");
    gab->addWidget(chkDruckMitBahndaten);
    gab->addWidget(chkDruckMitBestzeit);
    ga->addWidget(fraAusgabeBahn);
    mitte->addWidget(fraAusgabe);

    auto *knöpfe = new QGridLayout;
    cmdBildschirm = neu<QPushButton>(this, "cmdBildschirm");
    cmdExport = neu<QPushButton>(this, "cmdExport");
    cmdDiagramm = neu<QPushButton>(this, "cmdDiagramm");
    // Checkable: its checked state decides whether the chart is shown.
    cmdDiagramm->setCheckable(true);
    cmdEinstellungen = neu<QPushButton>(this, "cmdEinstellungen");
    cmdAbbrechen = neu<QPushButton>(this, "cmdAbbrechen");
    knöpfe->addWidget(cmdBildschirm, 0, 0);
    knöpfe->addWidget(cmdExport, 0, 1);
    knöpfe->addWidget(cmdDiagramm, 1, 0, 1, 2);
    knöpfe->addWidget(cmdEinstellungen, 2, 0);
    knöpfe->addWidget(cmdAbbrechen, 2, 1);
    mitte->addLayout(knöpfe);
    mitte->addStretch();
    haupt->addLayout(mitte);

    // Right: the lap-time chart (shown with cmdDiagramm).
    diagramm = new Rundenzeitdiagramm(this);
    // Hidden until cmdDiagramm is checked; RenndatenAnzeigen only redraws it while it is visible.
    diagramm->hide();
    haupt->addWidget(diagramm, 1);

    Timer2 = new ZkTimer(this);
    // Each timeout deletes one slice of about 40 ms, and the 1 ms interval lets pending events run
    // between slices.
    Timer2->setInterval(1);
    connect(Timer2, &ZkTimer::timeout, this, [this] { timer2Timer(); });

    connect(datgridRennen, &QTableView::clicked, this, [this](const QModelIndex &i) {
        sicher(tag + QStringLiteral("datgridRennen_Click "), [&] {
            // The row is checked against ids, because a click can arrive for a row that a reload
            // has removed.
            if (i.isValid() && size_t(i.row()) < m_liste->ids.size())
                rennenWaehlen(m_liste->ids[size_t(i.row())]);
        });
    });
    connect(cmdAuf, &QPushButton::clicked, this, [this] { cmdAufClick(); });
    connect(cmdAb, &QPushButton::clicked, this, [this] { cmdAbClick(); });
    connect(cmdSpeichern, &QPushButton::clicked, this, [this] { cmdSpeichernClick(); });
    connect(cmdLöschen, &QPushButton::clicked, this, [this] { cmdLöschenClick(); });
    connect(cmdAllesLöschen, &QPushButton::clicked, this, [this] { cmdAllesLöschenClick(); });
    connect(cmdBildschirm, &QPushButton::clicked, this, [this] { cmdBildschirmClick(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExportClick(); });
    connect(cmdDiagramm, &QPushButton::clicked, this, [this] { cmdDiagrammClick(); });
    connect(cmdEinstellungen, &QPushButton::clicked, this,
            [] { sicher(tag + QStringLiteral("cmdEinstellungen_Click "), [] { EinstellungenÖffnen(); }); });
    connect(cmdAbbrechen, &QPushButton::clicked, this,
            [this] { sicher(tag + QStringLiteral("cmdAbbrechen_Click "), [this] { close(); }); });
    // Typing into name, date or time shows the save button; RenndatenAnzeigen hides it again.
    for (QLineEdit *e : {txtRennen, txtDatum, txtUhrzeit})
        connect(e, &QLineEdit::textEdited, this, [this] { cmdSpeichern->show(); });
    // Only user clicks emit clicked; each one writes all options back through optionGeklickt.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             optErgebnis, optKurzErgebnis, optErgMitZeiten, chkSortNachZeit, chkMitQuali, chkMitBestDetails,
             chkDurchschnittszeit, chkDruckMitSetup, chkMitGeschwindigkeit, chkSpurÜbersicht, chkDruckMitBahndaten,
             chkDruckMitBestzeit})
        connect(b, &QAbstractButton::clicked, this, [this] { optionGeklickt(); });
    FensterIni();
    modT::fensterAnmelden(this, [this] { FensterIni(); });
}

// Sets every caption from catalogue numbers, using built-in texts for the entries read through
// txt, and passes the call on to the chart.
void FrmAuswertung::FensterIni()
{
    setWindowTitle(modT::text(172));
    cmdLöschen->setText(modT::text(124));
    cmdAllesLöschen->setText(modT::text(125));
    fraRennen->setTitle(modT::text(127));
    lblVorgabe->setText(modT::text(128));
    lblDatum->setText(modT::text(129));
    lblUhrzeit->setText(modT::text(130));
    cmdSpeichern->setText(txt(zusatztext::txtSpeichern, "Speichern"));
    fraBahn->setTitle(modT::text(131));
    lblBahnRekord->setText(modT::text(133));
    lblBahnRekFahrer->setText(modT::text(114));
    lblBahnRekAuto->setText(modT::text(134));
    lblBahnRekSpur->setText(modT::text(104));
    fraAusgabe->setTitle(modT::text(135));
    optErgebnis->setText(modT::text(136));
    optKurzErgebnis->setText(modT::text(137));
    optErgMitZeiten->setText(modT::text(138));
    chkSortNachZeit->setText(modT::text(139));
    chkMitQuali->setText(modT::text(259));
    chkMitBestDetails->setText(modT::text(407));
    chkDurchschnittszeit->setText(modT::text(413));
    fraFahrerdaten->setTitle(modT::text(140));
    chkDruckMitSetup->setText(modT::text(141));
    chkMitGeschwindigkeit->setText(modT::text(142));
    fraUebersicht->setTitle(modT::text(144));
    chkSpurÜbersicht->setText(modT::text(144));
    fraAusgabeBahn->setTitle(modT::text(131));
    chkDruckMitBahndaten->setText(modT::text(145));
    chkDruckMitBestzeit->setText(modT::text(146));
    cmdBildschirm->setText(modT::text(147));
    cmdExport->setText(modT::text(126));
    cmdEinstellungen->setText(modT::text(58));
    cmdAbbrechen->setText(modT::text(1));
    cmdDiagramm->setText(txt(zusatztext::txtDiagramm, "Rundenzeiten-&Diagramm"));
    diagramm->FensterIni();
}

// The order matters: the options are loaded first, the list is loaded before the last race is
// chosen, and texts are set before the fields are filled. A running delete-all keeps its progress
// labels and bar; otherwise they are cleared.
void FrmAuswertung::öffnen(bool vonAufstellung)
{
    FrmAuswertung *f = instanz();
    sicher(tag + QStringLiteral("Form_Load "), [&] {
        f->m_vonAufstellung = vonAufstellung;
        f->einstellungenLaden();
        f->cmdSpeichern->hide();
        f->listeLaden();
        // The highest id, since the list is ascending; 0 when there is no race.
        f->m_id = f->m_liste->ids.empty() ? 0 : f->m_liste->ids.back();
        // Activation.
        f->FensterIni();
        if (!f->löschtAlle()) {
            f->Label1->clear();
            f->Label2->clear();
            f->ProgressBar1->hide();
        }
        f->RenndatenAnzeigen();
        f->show();
        f->raise();
        f->activateWindow();
    });
}

// Auswertung::DefaultRennenSicherstellen runs before each load of the list.
void FrmAuswertung::listeLaden()
{
    Auswertung::DefaultRennenSicherstellen();
    m_liste->laden();
}

int FrmAuswertung::anzahlRennen() const
{
    return int(m_liste->ids.size());
}

// While m_laden is set, optionGeklickt returns at once. The radio buttons share fraAusgabe and are
// exclusive, so if several flags are set the last one checked wins (parErg and parErgZeit both set
// leave optErgMitZeiten checked). With none set, the short result is checked.
void FrmAuswertung::einstellungenLaden()
{
    m_laden = true;
    optKurzErgebnis->setChecked(frmA.parErgKurz != 0);
    optErgebnis->setChecked(frmA.parErg != 0);
    optErgMitZeiten->setChecked(frmA.parErgZeit != 0);
    if (!frmA.parErgKurz && !frmA.parErg && !frmA.parErgZeit)
        optKurzErgebnis->setChecked(true);
    chkSortNachZeit->setChecked(frmA.parErgZeitSortZeit != 0);
    chkDruckMitSetup->setChecked(frmA.parMitSetup != 0);
    chkMitGeschwindigkeit->setChecked(frmA.parMitStrecke != 0);
    chkDruckMitBestzeit->setChecked(frmA.parMitBestzeit != 0);
    chkDruckMitBahndaten->setChecked(frmA.parMitBahndaten != 0);
    chkSpurÜbersicht->setChecked(frmA.parMitSpuruebersicht != 0);
    chkMitQuali->setChecked(frmA.parDruckMitQuali != 0);
    chkMitBestDetails->setChecked(frmA.parDruckMitBestDetails != 0);
    chkDurchschnittszeit->setChecked(frmA.parAuswMitDurchs != 0);
    m_laden = false;
    sichtbarkeiten();
}

// Sorting by time is offered only for the result with times, and the best time only when track
// data is printed.
void FrmAuswertung::sichtbarkeiten()
{
    chkSortNachZeit->setVisible(optErgMitZeiten->isChecked());
    chkDruckMitBestzeit->setVisible(chkDruckMitBahndaten->isChecked());
}

// Copies all options into frmA and marks them changed, so that closeEvent saves them once through
// DruckEinstellungSpeichern.
void FrmAuswertung::optionGeklickt()
{
    if (m_laden)
        return;
    sicher(tag + QStringLiteral("Option_Click "), [this] {
        frmA.parErgKurz = optKurzErgebnis->isChecked();
        frmA.parErg = optErgebnis->isChecked();
        frmA.parErgZeit = optErgMitZeiten->isChecked();
        frmA.parErgZeitSortZeit = chkSortNachZeit->isChecked();
        frmA.parMitSetup = chkDruckMitSetup->isChecked();
        frmA.parMitStrecke = chkMitGeschwindigkeit->isChecked();
        frmA.parMitBestzeit = chkDruckMitBestzeit->isChecked();
        frmA.parMitBahndaten = chkDruckMitBahndaten->isChecked();
        frmA.parMitSpuruebersicht = chkSpurÜbersicht->isChecked();
        frmA.parDruckMitQuali = chkMitQuali->isChecked();
        frmA.parDruckMitBestDetails = chkMitBestDetails->isChecked();
        frmA.parAuswMitDurchs = chkDurchschnittszeit->isChecked();
        m_druckGeändert = true;
        sichtbarkeiten();
    });
}

void FrmAuswertung::rennenWaehlen(qint64 id)
{
    m_id = id;
    RenndatenAnzeigen();
}

// Reads the race row by m_id. The race frame is shown only when there is more than one race. An
// empty row puts "?" into every field; otherwise each field is filled, with "-" for missing
// values.
void FrmAuswertung::RenndatenAnzeigen()
{
    sicher(tag + QStringLiteral("RenndatenAnzeigen "), [this] {
        const text::Zeile r = Bericht::rennen(m_id);
        fraRennen->setVisible(m_liste->ids.size() > 1);
        cmdSpeichern->hide();
        if (r.isEmpty()) {
            for (QLineEdit *e : {txtRennen, txtRennTyp, txtVorgabe, txtDatum, txtUhrzeit, txtBahn, txtBahnRekord,
                                 txtBahnRekFahrer, txtBahnRekAuto, txtBahnRekSpur})
                e->setText(QStringLiteral("?"));
        } else {
            txtRennen->setText(strichWennLeer(r.value(QStringLiteral("name"))));
            txtDatum->setText(Auswertung::DatumAnzeige(strichWennLeer(r.value(QStringLiteral("Datum")))));
            txtUhrzeit->setText(strichWennLeer(r.value(QStringLiteral("uhrzeit"))));
            txtBahn->setText(strichWennLeer(r.value(QStringLiteral("BahnName"))));
            txtBahnRekFahrer->setText(strichWennLeer(r.value(QStringLiteral("BahnRekordFahrer"))));
            txtBahnRekAuto->setText(strichWennLeer(r.value(QStringLiteral("BahnRekordAuto"))));
            txtBahnRekSpur->setText(strichWennLeer(r.value(QStringLiteral("BahnRekordSpur"))));
            txtBahnRekord->setText(text::fehlt(r, QStringLiteral("BahnRekordZeit"))
                                       ? QStringLiteral("-")
                                       : text::zahl(text::wert(r, QStringLiteral("BahnRekordZeit")), 3));
            QString typ = text::textFeld(r, QStringLiteral("renntyp"));
            QString modus = text::textFeld(r, QStringLiteral("rennmodus"));
            if (typ.isEmpty())
                typ = QStringLiteral(" ");
            if (modus.isEmpty())
                modus = QStringLiteral(" ");
            // Empty type and mode become " ". A type T with no mode shows "T", and with mode M
            // shows "T - M".
            txtRennTyp->setText(modus == QLatin1String(" ") ? typ : typ + QStringLiteral(" - ") + modus);
            QString vorgabe = text::textFeld(r, QStringLiteral("vorgabe"));
            if (vorgabe.isEmpty())
                vorgabe = QStringLiteral(" ");
            const qint64 dauer = qint64(text::wert(r, QStringLiteral("vorgabedauer")));
            // A duration of 0 shows just "0"; a duration of 5 shows "5 " followed by the vorgabe
            // text.
            txtVorgabe->setText(dauer != 0 ? QString::number(dauer) + QLatin1Char(' ') + vorgabe : QString::number(dauer));
        }
        // An m_id that is not in the list, such as 0, selects no row.
        const int zeile = m_liste->zeileVon(m_id);
        if (zeile >= 0) {
            datgridRennen->selectRow(zeile);
            datgridRennen->scrollTo(m_liste->index(zeile, 0));
        }
        if (diagramm->isVisible())
            diagramm->rennenZeigen(m_id);
    });
}

// Moves to the previous race and wraps around: from the first row, or from an id not in the list,
// it goes to the last. With ids {2, 4, 7}, m_id 2 becomes 7.
void FrmAuswertung::cmdAufClick()
{
    sicher(tag + QStringLiteral("cmdAuf_Click "), [this] {
        const auto &ids = m_liste->ids;
        if (ids.empty())
            return;
        const int z = m_liste->zeileVon(m_id);
        m_id = z <= 0 ? ids.back() : ids[size_t(z - 1)];
        RenndatenAnzeigen();
    });
}

// Moves to the next race and wraps around: from the last row, or from an unknown id, it goes to
// the first. With ids {2, 4, 7}, 4 becomes 7 and 7 becomes 2.
void FrmAuswertung::cmdAbClick()
{
    sicher(tag + QStringLiteral("cmdAb_Click "), [this] {
        const auto &ids = m_liste->ids;
        if (ids.empty())
            return;
        const int z = m_liste->zeileVon(m_id);
        m_id = z < 0 || size_t(z + 1) >= ids.size() ? ids.front() : ids[size_t(z + 1)];
        RenndatenAnzeigen();
    });
}

// Stores name, date and time for races with m_id of at least 1. An empty name becomes catalogue
// text 272 followed by the id, for example id 12 gives that text plus "12".
void FrmAuswertung::cmdSpeichernClick()
{
    sicher(tag + QStringLiteral("cmdSpeichern_Click "), [this] {
        if (m_id < 1)
            return;
        QString name = txtRennen->text().left(49);
        if (name.isEmpty())
            name = modT::text(272) + QString::number(m_id);
        // A readable date is stored in the sortable form, any other text as typed.
        const QDate d = Auswertung::DatumLesen(txtDatum->text());
        // A date that Auswertung::DatumLesen reads is stored in Auswertung::DatumText form; any
        // other text is stored as typed.
        const QString datum = d.isValid() ? Auswertung::DatumText(d) : txtDatum->text();
        zkdb::Transaktion tx(cn());
        zkdb::befehl(cn(), QStringLiteral("UPDATE Rennen SET name = ?, Datum = ?, uhrzeit = ? WHERE id = ?"),
                     {name, datum, txtUhrzeit->text(), m_id});
        tx.bestaetigen();
        // The cached name is dropped so that dataChanged repaints the row with the name read back
        // from the table.
        m_liste->namen.remove(m_id);
        const int z = m_liste->zeileVon(m_id);
        if (z >= 0)
            emit m_liste->dataChanged(m_liste->index(z, 0), m_liste->index(z, 1));
        RenndatenAnzeigen();
    });
}

// Deletes one race after a question. It does nothing during a delete-all, and with at most one
// race, or m_id below 1, it only clears the labels.
void FrmAuswertung::cmdLöschenClick()
{
    sicher(tag + QStringLiteral("cmdLoeschen_Click "), [this] {
        if (löschtAlle())
            return;
        if (m_liste->ids.size() <= 1 || m_id < 1) {
            Label1->clear();
            Label2->clear();
            return;
        }
        const QString frage = txt(zusatztext::txtRennenLoeschenFrage, "Das Rennen „%1“ löschen?").arg(txtRennen->text());
        if (!Frage.oder(false, frage))
            return;
        const qint64 id = m_id;
        // The row is taken before the list is reloaded, so that the race now at the same row
        // becomes the choice.
        const int z = m_liste->zeileVon(id);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ok = Auswertung::RennDatensatzLöschen(id);
        QApplication::restoreOverrideCursor();
        listeLaden();
        if (ok) {
            // The race that followed, or the last one when it was the last.
            const auto &ids = m_liste->ids;
            // With ids {2, 4, 7}, deleting 4 (row 1) leaves {2, 7} and chooses 7. Deleting 7 (row
            // 2) leaves {2, 4}, the row is clamped to 1, and 4 is chosen. If the delete fails,
            // m_id stays as it was.
            m_id = ids.empty() ? 0 : ids[std::min(size_t(std::max(z, 0)), ids.size() - 1)];
        }
        RenndatenAnzeigen();
    });
}

void FrmAuswertung::cmdAllesLöschenClick()
{
    sicher(tag + QStringLiteral("cmdAllesLoeschen_Click "), [this] {
        if (löschtAlle())
            return;
        // The list is reloaded first, so that the count in the question matches the table; id -1
        // is never queued.
        listeLaden();
        std::vector<qint64> ids;
        for (qint64 id : m_liste->ids)
            if (id != -1)
                ids.push_back(id);
        if (ids.empty())
            return;
        const QString frage =
            txt(zusatztext::txtAlleLoeschenFrage, "Wirklich ALLE %1 Rennen löschen?").arg(QString::number(ids.size()));
        if (!Frage.oder(false, frage))
            return;
        // From the last race to the first.
        m_zuLöschen.assign(ids.begin(), ids.end());
        m_löschGesamt = int(ids.size());
        m_gelöscht = 0;
        m_löschFehler = 0;
        ProgressBar1->setRange(0, m_löschGesamt);
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        Label1->setText(QString::number(m_löschGesamt));
        Label2->setText(QStringLiteral("0"));
        // These stay disabled, and the wait cursor stays set, until löschenBeenden or closeEvent
        // undoes both.
        for (QWidget *w : std::initializer_list<QWidget *>{cmdLöschen, cmdAllesLöschen, cmdBildschirm, cmdExport, cmdSpeichern})
            w->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Timer2->start();
    });
}

bool FrmAuswertung::löschtAlle() const
{
    return !m_zuLöschen.empty();
}

// Runs only while the queue is non-empty, because Timer2 starts only with a non-empty queue and is
// stopped when the queue empties or the window closes.
void FrmAuswertung::timer2Timer()
{
    sicher(tag + QStringLiteral("Timer2_Timer "), [this] {
        // Whole races only; as many as fit into a short slice, so the
        // window stays responsive.
        QElapsedTimer uhr;
        uhr.start();
        // The do-while deletes at least one race per tick. It goes on while races remain,
        // modTimer::TestUhrAktiv is false and less than 40 ms have passed, so with TestUhrAktiv
        // true each tick deletes one race. A failed race still counts as processed.
        do {
            const qint64 id = m_zuLöschen.back();
            m_zuLöschen.pop_back();
            if (!Auswertung::RennDatensatzLöschen(id))
                ++m_löschFehler;
            ++m_gelöscht;
        } while (!m_zuLöschen.empty() && !modTimer::TestUhrAktiv() && uhr.elapsed() < 40);
        ProgressBar1->setValue(m_gelöscht);
        Label2->setText(QString::number(m_gelöscht));
        Label1->setText(txt(zusatztext::txtLoeschenFortschritt, "%1 von %2 Rennen gelöscht")
                            .arg(m_gelöscht)
                            .arg(m_löschGesamt));
        if (m_zuLöschen.empty())
            löschenBeenden();
    });
}

// Undoes the delete-all state, balancing the override cursor set in cmdAllesLöschenClick.
// Auswertung::VerwaisteErgebnisseLöschen runs only when every race was deleted. The list is
// reloaded, the highest remaining id is chosen, and failures are reported afterwards.
void FrmAuswertung::löschenBeenden()
{
    Timer2->stop();
    m_zuLöschen.clear();
    if (m_löschFehler == 0)
        sicher(tag + QStringLiteral("VerwaisteErgebnisseLoeschen "), [] { Auswertung::VerwaisteErgebnisseLöschen(); });
    QApplication::restoreOverrideCursor();
    for (QWidget *w : std::initializer_list<QWidget *>{cmdLöschen, cmdAllesLöschen, cmdBildschirm, cmdExport, cmdSpeichern})
        w->setEnabled(true);
    Label1->clear();
    Label2->clear();
    ProgressBar1->hide();
    listeLaden();
    m_id = m_liste->ids.empty() ? 0 : m_liste->ids.back();
    RenndatenAnzeigen();
    if (m_löschFehler > 0)
        Meldung(txt(zusatztext::txtNichtAllesGeloescht, "Nicht alle Rennen konnten gelöscht werden."));
}

// Builds the report lines for m_id; while the chart is visible, a picture of it is passed along as
// well.
void FrmAuswertung::cmdBildschirmClick()
{
    sicher(tag + QStringLiteral("cmdBildschirm_Click "), [this] {
        if (m_id < 1)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QStringList zeilen = Bericht::Auswertung(m_id);
        // A chart shown beside is printed after the lines.
        const QImage bild = diagramm->isVisible() ? diagramm->diagramm->grab().toImage() : QImage();
        FrmBildschirm::instanz()->zeigen(txtRennen->text(), txtDatum->text(), txtUhrzeit->text(), zeilen, bild);
        QApplication::restoreOverrideCursor();
    });
}

// m_exportId keeps the race, so that Überschreibe later writes that race even if the selection has
// changed since. An existing file is not written here; FrmMeldungDatei is shown with the file name
// instead.
void FrmAuswertung::cmdExportClick()
{
    sicher(tag + QStringLiteral("cmdExport_Click "), [this] {
        if (m_id < 0)
            return;
        m_exportId = m_id;
        const QString pfad = Export::pfadFuer(m_id);
        if (QFileInfo::exists(pfad)) {
            FrmMeldungDatei::Text = modT::meldung(2);
            FrmMeldungDatei::Pfad = QFileInfo(pfad).fileName();
            FrmMeldungDatei::zeigen();
            return;
        }
        exportSchreiben(pfad);
    });
}

void FrmAuswertung::Überschreibe(const QString &pfad)
{
    sicher(tag + QStringLiteral("Ueberschreibe "), [&] { exportSchreiben(pfad); });
}

// Shows the success text on success, or the path and Export's error text on failure.
void FrmAuswertung::exportSchreiben(const QString &pfad)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Export::Ergebnis e = Export::schreiben(m_exportId, pfad);
    QApplication::restoreOverrideCursor();
    if (e.ok)
        FrmMeldung::zeigen(Export::erfolgsText(pfad));
    else
        Meldung(txt(zusatztext::txtExportFehlgeschlagen, "Die Datei konnte nicht geschrieben werden:") + QLatin1Char('\n')
                + pfad + QLatin1Char('\n') + e.fehler);
}

// Showing the chart draws the current race and widens the window to 1100 pixels when it is
// narrower; hiding it changes only visibility.
void FrmAuswertung::cmdDiagrammClick()
{
    sicher(tag + QStringLiteral("cmdDiagramm_Click "), [this] {
        const bool an = cmdDiagramm->isChecked();
        diagramm->setVisible(an);
        if (an) {
            diagramm->rennenZeigen(m_id);
            if (width() < 1100)
                resize(1100, height());
        }
    });
}

void FrmAuswertung::closeEvent(QCloseEvent *e)
{
    sicher(tag + QStringLiteral("Form_Unload "), [this] {
        // A delete-all stops between two races.
        if (löschtAlle()) {
            Timer2->stop();
            m_zuLöschen.clear();
            QApplication::restoreOverrideCursor();
            for (QWidget *w :
                 std::initializer_list<QWidget *>{cmdLöschen, cmdAllesLöschen, cmdBildschirm, cmdExport, cmdSpeichern})
                w->setEnabled(true);
        }
        if (m_druckGeändert) {
            DruckEinstellungSpeichern();
            m_druckGeändert = false;
        }
        // Returns to the setup only when öffnen was called from there, and only once per opening.
        if (m_vonAufstellung) {
            m_vonAufstellung = false;
            SetupZeigen();
        }
    });
    // The close is always accepted, even when sicher caught a failure.
    e->accept();
}

void FrmAuswertung::keyPressEvent(QKeyEvent *e)
{
    // The Fahrstromtaste hook sees each key first; when it returns true, the key counts as handled
    // and goes no further.
    if (Fahrstromtaste.oder(false, e->key()))
        return;
    QWidget::keyPressEvent(e);
}
