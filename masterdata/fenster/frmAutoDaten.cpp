/*
 * Builds the cars window and its setup-captions window, each a single instance created on demand.
 * The cars window shows the rows of modDB::RsAuto: TextIni copies the cursor row into the fields
 * and into m_gezeigt. Every path that leaves a car (leaving a field, moving, new, update, Beenden,
 * closing) compares getippt() with m_gezeigt and writes only a difference through
 * AutoDaten::AenderungSchreiben. Closing hands the car from AutoDaten::Schliessen to
 * autoFelderSetzen and to the drivers window's car fields. The captions window edits the five frmA
 * setup captions and acts on them after a yes/no answer.
 */
#include "masterdata/fenster/frmAutoDaten.h"

#include "masterdata/BahnDaten.h"
#include "shell/Einstellungen.h"
#include "masterdata/FahrerDaten.h"
#include "masterdata/fenster/Fensterhilfe.h"
#include "masterdata/fenster/frmFahrerDaten.h"
#include "masterdata/modDB.h"
#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

using fensterhilfe::neu;

namespace {
// Prefix of the names handed to sicher, one per handler.
const QString tag = QStringLiteral("frmAutoDaten.");
}

// Empty until other code assigns it; closeEvent checks it before calling.
std::function<void(const AutoDaten::Anzeige &)> FrmAutoDaten::autoFelderSetzen;

FrmAutoDaten *FrmAutoDaten::instanz()
{
    // QPointer turns null when the window is deleted, so the next call builds a new one.
    static QPointer<FrmAutoDaten> f;
    if (!f)
        f = new FrmAutoDaten();
    return f;
}

FrmAutoDaten::FrmAutoDaten(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAutoDaten"));
    setWindowTitle(QStringLiteral("Fahrzeug - Datenbank"));
    auto *haupt = new QHBoxLayout(this);
    auto *links = new QVBoxLayout;
    haupt->addLayout(links);
    txtAuto = neu<QLineEdit>(this, QStringLiteral("txtAuto"));
    links->addWidget(txtAuto);
    DataGrid1 = neu<QListWidget>(this, QStringLiteral("DataGrid1"));
    links->addWidget(DataGrid1, 1);
    auto *suche = new QHBoxLayout;
    lblSchnellsuche = neu<QLabel>(this, QStringLiteral("lblSchnellsuche"), QStringLiteral("Schnellsuche"));
    txtEingabe = neu<QLineEdit>(this, QStringLiteral("txtEingabe"));
    suche->addWidget(lblSchnellsuche);
    suche->addWidget(txtEingabe);
    links->addLayout(suche);
    auto *auf = new QHBoxLayout;
    cmdAuf = neu<QPushButton>(this, QStringLiteral("cmdAuf"), QStringLiteral("<"));
    cmdAb = neu<QPushButton>(this, QStringLiteral("cmdAb"), QStringLiteral(">"));
    auf->addWidget(cmdAuf);
    auf->addWidget(cmdAb);
    links->addLayout(auf);
    txtFahrer = neu<QLineEdit>(this, QStringLiteral("txtFahrer"));
    txtFahrer->setReadOnly(true);
    links->addWidget(txtFahrer);
    lblSpurNr = neu<QLabel>(this, QStringLiteral("lblSpurNr"));
    lblFahrerId = neu<QLabel>(this, QStringLiteral("lblFahrerId"));
    lblAutoId = neu<QLabel>(this, QStringLiteral("lblAutoId"));
    // Hidden labels that carry the lane, driver id and car id as text; they are never shown.
    for (QLabel *l : {lblSpurNr, lblFahrerId, lblAutoId})
        l->hide();

    auto *rechts = new QVBoxLayout;
    haupt->addLayout(rechts);
    fraSetup = neu<QGroupBox>(this, QStringLiteral("fraSetup"), QStringLiteral("Setup"));
    auto *fs = new QGridLayout(fraSetup);
    // Slot 0 of the label and field arrays stays null, so indices 1..5 match the setup numbers.
    lblUe[0] = nullptr;
    txtSetup[0] = nullptr;
    for (int k = 1; k <= 5; ++k) {
        lblUe[k] = neu<QLabel>(fraSetup, QStringLiteral("lblÜ%1").arg(k));
        txtSetup[k] = neu<QLineEdit>(fraSetup, QStringLiteral("txtSetup%1").arg(k));
        txtSetup[k]->setMaxLength(20);
        fs->addWidget(lblUe[k], k, 0);
        fs->addWidget(txtSetup[k], k, 1);
    }
    cmdUeberschriften = neu<QPushButton>(fraSetup, QStringLiteral("cmdÜberschriften"), QStringLiteral("Uberschriften "));
    cmdUeberschriften->setToolTip(QStringLiteral("Setupüberschriften bearbeiten"));
    fs->addWidget(cmdUeberschriften, 6, 1);
    rechts->addWidget(fraSetup);
    cmdNeu = neu<QPushButton>(this, QStringLiteral("cmdNeu"), QStringLiteral("&Neues Fahrzeug"));
    cmdLöschen = neu<QPushButton>(this, QStringLiteral("cmdLöschen"), QStringLiteral("&Löschen Fahrzeug"));
    cmdAktualisieren = neu<QPushButton>(this, QStringLiteral("cmdAktualisieren"), QStringLiteral("&Aktualisieren Datenbank"));
    cmdBeenden = neu<QPushButton>(this, QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden"));
    cmdAbbrechen = neu<QPushButton>(this, QStringLiteral("cmdAbbrechen"), QStringLiteral("Abbrechen"));
    for (QPushButton *b : {cmdNeu, cmdLöschen, cmdAktualisieren, cmdBeenden, cmdAbbrechen})
        rechts->addWidget(b);

    // itemClicked fires only on user clicks; selections that TextIni makes under a QSignalBlocker
    // do not reload the row.
    connect(DataGrid1, &QListWidget::itemClicked, this, &FrmAutoDaten::DataGrid1Click);
    connect(txtAuto, &QLineEdit::editingFinished, this, &FrmAutoDaten::feldVerlassen);
    for (int k = 1; k <= 5; ++k)
        connect(txtSetup[k], &QLineEdit::editingFinished, this, &FrmAutoDaten::feldVerlassen);
    // textEdited fires for typing but not for setText, so filling the field from code starts no
    // search.
    connect(txtEingabe, &QLineEdit::textEdited, this, &FrmAutoDaten::txtEingabeChange);
    connect(cmdNeu, &QPushButton::clicked, this, &FrmAutoDaten::cmdNeuClick);
    connect(cmdLöschen, &QPushButton::clicked, this, &FrmAutoDaten::cmdLoeschenClick);
    connect(cmdAktualisieren, &QPushButton::clicked, this, &FrmAutoDaten::cmdAktualisierenClick);
    connect(cmdAuf, &QPushButton::clicked, this, &FrmAutoDaten::cmdAufClick);
    connect(cmdAb, &QPushButton::clicked, this, &FrmAutoDaten::cmdAbClick);
    connect(cmdBeenden, &QPushButton::clicked, this, &FrmAutoDaten::cmdBeendenClick);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &FrmAutoDaten::cmdAbbrechenClick);
    connect(cmdUeberschriften, &QPushButton::clicked, this, &FrmAutoDaten::cmdUeberschriftenClick);
    modT::fensterAnmelden(this, [this] { FensterIni(); });
}

// Also runs on every show through showEvent, so changed catalogue texts appear without rebuilding
// the window.
void FrmAutoDaten::FensterIni()
{
    using fensterhilfe::text;
    using fensterhilfe::tipp;
    text(this, modT::text(162));
    text(cmdNeu, modT::text(158));
    text(cmdAktualisieren, modT::text(132));
    text(cmdLöschen, modT::text(124));
    text(lblSchnellsuche, modT::text(159));
    text(cmdAbbrechen, modT::text(160));
    text(cmdBeenden, modT::text(1));
    text(cmdUeberschriften, modT::text(161));
    tipp(cmdNeu, modT::meldung(29));
    tipp(cmdAktualisieren, modT::meldung(30));
    tipp(cmdLöschen, modT::meldung(31));
    tipp(cmdUeberschriften, modT::meldung(32));
    tipp(cmdAbbrechen, modT::meldung(33));
    tipp(cmdBeenden, modT::meldung(34));
    SetupUeberschriftenSetzen();
}

// Also called by the setup-captions window after it takes over new captions.
void FrmAutoDaten::SetupUeberschriftenSetzen()
{
    for (int k = 1; k <= 5; ++k)
        lblUe[k]->setText(frmA.txzÜSetup(k));
}

void FrmAutoDaten::zeigen()
{
    // Loading first means the fields are filled before the window first appears.
    laden();
    show();
}

void FrmAutoDaten::laden()
{
    sicher(tag + QStringLiteral("Form_Load "), [this] {
        lblSpurNr->setText(QString::number(frmA.SpurNr));
        // Driver 1 is the fallback when the lane is outside 1..8, when there is neither a current
        // track nor a track row, or when the stored driver id is 0 or below. Example: lane 3 with
        // driver id 0 shows driver 1.
        qint64 fahrer = 1;
        if (frmA.SpurNr >= 1 && frmA.SpurNr <= 8
            && (BahnDaten::aktuelleBahnFinden() || modDB::RsBahn().hatZeile())) {
            fahrer = BahnDaten::HoleDatenProSpurVonAdoBahn(frmA.SpurNr).fahrerId;
            if (fahrer <= 0)
                fahrer = 1;
        }
        lblFahrerId->setText(QString::number(fahrer));
        AutoDaten::Geändert();
        Satzliste &rs = modDB::RsAuto();
        // If the car table is closed, only the lane and driver labels are renewed; the list and
        // fields keep what they showed.
        if (!rs.istOffen())
            return;
        // After sorting by name, the cursor goes to the driver's car by id, or to the first row if
        // that car is not found.
        rs.ersteZeile();
        rs.sortieren(QStringLiteral("Name"));
        const qint64 autoId = FahrerDaten::AutoIdAusFahrerId(fahrer);
        txtFahrer->setText(FahrerDaten::FahrerNamenErmitteln(fahrer));
        if (!rs.findeAbErster(QStringLiteral("id"), autoId))
            rs.ersteZeile();
        m_gezeigt = AutoDaten::Anzeige();
        gridFuellen();
        TextIni();
    });
}

void FrmAutoDaten::gridFuellen()
{
    // Signals are blocked so that clearing and refilling the list fires no item signals.
    const QSignalBlocker sperre(DataGrid1);
    DataGrid1->clear();
    const Satzliste &rs = modDB::RsAuto();
    for (int z = 0; z < rs.anzahl(); ++z) {
        // Rows with id 0 are left out of the list.
        if (rs.wertIn(z, QStringLiteral("id")).toLongLong() == 0)
            continue;
        auto *it = new QListWidgetItem(rs.textIn(z, QStringLiteral("name")), DataGrid1);
        // The id is kept in UserRole; clicks and TextIni match rows through it, not through the
        // name.
        it->setData(Qt::UserRole, rs.wertIn(z, QStringLiteral("id")).toLongLong());
    }
}

void FrmAutoDaten::TextIni()
{
    // m_gezeigt becomes the baseline that every later change test compares the typed texts
    // against.
    m_gezeigt = AutoDaten::ZeileLesen();
    txtAuto->setText(m_gezeigt.name);
    for (int k = 1; k <= 5; ++k)
        txtSetup[k]->setText(m_gezeigt.setup[k]);
    lblAutoId->setText(QString::number(m_gezeigt.id));
    const QSignalBlocker sperre(DataGrid1);
    // An id that is not in the list (such as an id 0 row) matches no row, so the list then shows
    // no selection.
    DataGrid1->setCurrentRow(-1);
    for (int i = 0; i < DataGrid1->count(); ++i)
        if (DataGrid1->item(i)->data(Qt::UserRole).toLongLong() == m_gezeigt.id)
            DataGrid1->setCurrentRow(i);
}

AutoDaten::Anzeige FrmAutoDaten::getippt() const
{
    AutoDaten::Anzeige a;
    // The id stays that of the shown car, so typed texts are always written to that car, even
    // after the cursor has moved.
    a.id = m_gezeigt.id;
    a.name = txtAuto->text();
    for (int k = 1; k <= 5; ++k)
        a.setup[k] = txtSetup[k]->text();
    return a;
}

void FrmAutoDaten::wechseln(const std::function<void()> &bewegen)
{
    // The fields are read before moving, because TextIni after the move overwrites them. Example:
    // car A is renamed, then B is clicked. vorher holds A's id and new name, B is shown, then A is
    // written, and on success the list is refilled because its name order may have changed.
    const AutoDaten::Anzeige vorher = getippt();
    const bool geändert = !(vorher == m_gezeigt);
    bewegen();
    AutoDaten::Geändert();
    TextIni();
    if (geändert && AutoDaten::AenderungSchreiben(vorher)) {
        gridFuellen();
        TextIni();
    }
}

void FrmAutoDaten::DataGrid1Click()
{
    sicher(tag + QStringLiteral("DataGrid1_RowColChange "), [this] {
        if (!DataGrid1->currentItem())
            return;
        const qint64 id = DataGrid1->currentItem()->data(Qt::UserRole).toLongLong();
        wechseln([id] { modDB::RsAuto().findeAbErster(QStringLiteral("id"), id); });
    });
}

void FrmAutoDaten::feldVerlassen()
{
    sicher(tag + QStringLiteral("txtAuto_LostFocus "), [this] {
        const AutoDaten::Anzeige a = getippt();
        if (a == m_gezeigt)
            return;
        if (AutoDaten::AenderungSchreiben(a)) {
            const bool nameNeu = a.name != m_gezeigt.name;
            // After a successful write the typed texts become the baseline, so a second
            // editingFinished writes nothing.
            m_gezeigt = a;
            // The list shows names in name order, so only a name change needs it refilled and the
            // row found again.
            if (nameNeu) {
                gridFuellen();
                TextIni();
            }
        }
    });
}

void FrmAutoDaten::txtEingabeChange()
{
    sicher(tag + QStringLiteral("txtEingabe_Change "), [this] {
        const QString t = txtEingabe->text();
        // Each keystroke moves to the quick-search match; typed changes to the car shown before
        // are written first.
        wechseln([t] { AutoDaten::Schnellsuche(t); });
    });
}

void FrmAutoDaten::cmdNeuClick()
{
    sicher(tag + QStringLiteral("cmdNeu_Click "), [this] {
        const AutoDaten::Anzeige vorher = getippt();
        // Pending changes are written before the new car is made; the result of that write is not
        // checked here.
        if (!(vorher == m_gezeigt))
            AutoDaten::AenderungSchreiben(vorher);
        AutoDaten::NeuesAuto();
        gridFuellen();
        TextIni();
        // The name field gets the focus with all of its text selected, so typing replaces the new
        // car's name.
        txtAuto->setFocus();
        txtAuto->selectAll();
    });
}

void FrmAutoDaten::cmdLoeschenClick()
{
    sicher(tag + QStringLiteral("cmdLöschen_Click "), [this] {
        // The cursor first goes back to the shown car, since moves and searches may have left it
        // elsewhere.
        modDB::RsAuto().findeAbErster(QStringLiteral("id"), m_gezeigt.id);
        // When AutoLoeschen returns false, the window stays as it was.
        if (!AutoDaten::AutoLoeschen())
            return;
        AutoDaten::Geändert();
        gridFuellen();
        TextIni();
    });
}

void FrmAutoDaten::cmdAktualisierenClick()
{
    sicher(tag + QStringLiteral("cmdAktualisieren_Click "), [this] {
        const AutoDaten::Anzeige a = getippt();
        if (!(a == m_gezeigt))
            AutoDaten::AenderungSchreiben(a);
        if (!modDB::RsAuto().aktualisieren())
            throw ZkFehler(modDB::RsAuto().letzterFehler(), 3251);
        // The cursor goes back to the shown car by id before the list and fields are redone.
        modDB::RsAuto().findeAbErster(QStringLiteral("id"), a.id);
        gridFuellen();
        TextIni();
    });
}

void FrmAutoDaten::cmdAufClick()
{
    sicher(tag + QStringLiteral("cmdAuf_Click "), [this] {
        wechseln([this] {
            // Moves one row from the shown car, not from wherever the cursor was left.
            modDB::RsAuto().findeAbErster(QStringLiteral("id"), m_gezeigt.id);
            modDB::RsAuto().vorigeZeile();
        });
    });
}

void FrmAutoDaten::cmdAbClick()
{
    sicher(tag + QStringLiteral("cmdAb_Click "), [this] {
        wechseln([this] {
            modDB::RsAuto().findeAbErster(QStringLiteral("id"), m_gezeigt.id);
            modDB::RsAuto().naechsteZeile();
        });
    });
}

void FrmAutoDaten::cmdBeendenClick()
{
    sicher(tag + QStringLiteral("cmdBeenden_Click "), [this] {
        const AutoDaten::Anzeige a = getippt();
        if (!(a == m_gezeigt))
            AutoDaten::AenderungSchreiben(a);
        // The lane assignment uses the cursor row, so the cursor is set to the shown car first.
        modDB::RsAuto().findeAbErster(QStringLiteral("id"), a.id);
        AutoDaten::ZuordnungSpeichern(frmA.SpurNr);
    });
    // close() then runs closeEvent, which also compares, positions and hands the car on.
    close();
}

void FrmAutoDaten::cmdAbbrechenClick()
{
    // Cancel still closes through closeEvent, which writes typed changes and hands Schliessen's
    // car to the drivers window.
    close();
}

void FrmAutoDaten::cmdUeberschriftenClick()
{
    FrmSetupUeberschrift::instanz()->zeigen();
}

void FrmAutoDaten::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    sicher(tag + QStringLiteral("Form_Activate "), [this] { FensterIni(); });
}

void FrmAutoDaten::closeEvent(QCloseEvent *e)
{
    sicher(tag + QStringLiteral("Form_Unload "), [this] {
        const AutoDaten::Anzeige a = getippt();
        if (!(a == m_gezeigt))
            AutoDaten::AenderungSchreiben(a);
        // A negative id leaves the cursor where it is.
        if (m_gezeigt.id >= 0)
            modDB::RsAuto().findeAbErster(QStringLiteral("id"), m_gezeigt.id);
        const AutoDaten::Anzeige jetzt = AutoDaten::Schliessen();
        if (autoFelderSetzen)
            autoFelderSetzen(jetzt);
        // instanz() builds the drivers window if none exists, so its fields are filled either way.
        FrmFahrerDaten *f = FrmFahrerDaten::instanz();
        f->txtAuto->setText(jetzt.name);
        for (int k = 1; k <= 5; ++k)
            f->txtSetup[k]->setText(jetzt.setup[k]);
    });
    QWidget::closeEvent(e);
}

void FrmAutoDaten::keyPressEvent(QKeyEvent *e)
{
    // F4/F5/F6 are taken for lane power; every other key goes to QWidget.
    if (!fensterhilfe::fahrstromTaste(e))
        QWidget::keyPressEvent(e);
}

// --- setup captions

FrmSetupUeberschrift *FrmSetupUeberschrift::instanz()
{
    static QPointer<FrmSetupUeberschrift> f;
    if (!f)
        f = new FrmSetupUeberschrift();
    return f;
}

FrmSetupUeberschrift::FrmSetupUeberschrift(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmSetupÜberschrift"));
    auto *lay = new QGridLayout(this);
    txtUeSetup[0] = nullptr;
    lblFeld[0] = nullptr;
    for (int k = 1; k <= 5; ++k) {
        lblFeld[k] = neu<QLabel>(this, QStringLiteral("lblFeld%1").arg(k), QStringLiteral("Feld %1").arg(k));
        txtUeSetup[k] = neu<QLineEdit>(this, QStringLiteral("txtÜSetup%1").arg(k));
        lay->addWidget(lblFeld[k], k, 0);
        lay->addWidget(txtUeSetup[k], k, 1);
    }
    cmdBeenden = neu<QPushButton>(this, QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden"));
    lay->addWidget(cmdBeenden, 6, 1);
    // Beenden only closes the window; closeEvent decides whether to ask.
    connect(cmdBeenden, &QPushButton::clicked, this, &QWidget::close);
}

void FrmSetupUeberschrift::zeigen()
{
    for (int k = 1; k <= 5; ++k) {
        // m_vorher snapshots the captions as shown; closeEvent compares the fields against it.
        m_vorher[k] = frmA.txzÜSetup(k);
        txtUeSetup[k]->setText(m_vorher[k]);
        // The label is the catalogue word followed by the number, for example "Feld 3".
        lblFeld[k]->setText(textOder(zusatztext::txtFeld, "Feld") + QLatin1Char(' ') + QString::number(k));
    }
    fensterhilfe::text(cmdBeenden, modT::text(1));
    setWindowTitle(QStringLiteral("Setup ") + modT::text(161));
    // Cleared so that each showing asks again on close.
    m_gefragt = false;
    show();
}

void FrmSetupUeberschrift::closeEvent(QCloseEvent *e)
{
    // This is the second pass after the answer: close without asking again.
    if (m_gefragt) {
        QWidget::closeEvent(e);
        return;
    }
    bool anders = false;
    for (int k = 1; k <= 5; ++k)
        anders = anders || txtUeSetup[k]->text() != m_vorher[k];
    if (!anders) {
        QWidget::closeEvent(e);
        return;
    }
    // Ask without a nested event loop; the window closes after the answer.
    e->ignore();
    // The box is parented to this window and opened window-modal with open(); WA_DeleteOnClose
    // frees it once it closes.
    auto *frage = new QMessageBox(QMessageBox::Question, textOder(168, "Meldung"),
                                  textOder(zusatztext::txtAenderungenSpeichern, "Änderungen Speichern ?"),
                                  QMessageBox::Yes | QMessageBox::No, this);
    frage->setObjectName(QStringLiteral("frageSpeichern"));
    frage->setAttribute(Qt::WA_DeleteOnClose);
    connect(frage, &QMessageBox::finished, this, [this, frage](int) {
        sicher(QStringLiteral("frmSetupÜberschrift.Form_Unload "), [this, frage] {
            // Yes: the fields go into frmA, SetupÜberschrifSpeichern runs, and both windows
            // relabel their setup fields. No: frmA keeps the old captions.
            if (frage->buttonRole(frage->clickedButton()) == QMessageBox::YesRole) {
                for (int k = 1; k <= 5; ++k)
                    frmA.txzÜSetup(k) = txtUeSetup[k]->text();
                SetupÜberschrifSpeichern();
                FrmAutoDaten::instanz()->SetupUeberschriftenSetzen();
                FrmFahrerDaten::instanz()->SetupUeberschriftenSetzen();
            }
        });
        // Marks the question as answered, so the repeated close passes straight through.
        m_gefragt = true;
        close();
    });
    frage->open();
}
