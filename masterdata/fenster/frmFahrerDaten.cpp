/*
 * Driver window: it lists the drivers of the driver record set, lets the user rename, add and
 * delete them, and shows the car and five setup values of the driver selected. It also stores a
 * driver's lane and, when participant selection is active, builds a participant list. instanz
 * keeps one window, and zeigen loads the data before showing it. m_gezeigtId and m_gezeigtName
 * hold the driver shown and its name as it was shown; PrüfeObDatenNeu writes a changed name back
 * before another driver is shown. Handlers also move the cursor of modDB::RsFahrer onto the shown
 * driver before calling FahrerDaten functions that act on the current row. Closing hands the
 * participant list to FahrerDaten.
 */
#include "masterdata/fenster/frmFahrerDaten.h"

#include "masterdata/AutoDaten.h"
#include "shell/Einstellungen.h"
#include "masterdata/FahrerDaten.h"
#include "masterdata/fenster/Fensterhilfe.h"
#include "masterdata/fenster/frmAutoDaten.h"
#include "masterdata/modDB.h"
#include "shell/modError.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modT.h"

#include <QApplication>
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
// Prefix of the tags passed to sicher; each handler appends its own name, such as "Form_Load ".
const QString tagFahrerFenster = QStringLiteral("frmFahrerDaten.");
}

FrmFahrerDaten *FrmFahrerDaten::instanz()
{
    // The QPointer turns null once the window is deleted, so the next call builds a new window
    // instead of returning a dangling pointer.
    static QPointer<FrmFahrerDaten> f;
    if (!f)
        f = new FrmFahrerDaten();
    return f;
}

// Builds three columns: the driver list with its name field and quick search, the buttons with the
// car frame, and the participant list. No data is loaded here; laden does that.
FrmFahrerDaten::FrmFahrerDaten(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmFahrerDaten"));
    setWindowTitle(QStringLiteral("Fahrer Wählen"));
    auto *haupt = new QHBoxLayout(this);
    auto *links = new QVBoxLayout;
    haupt->addLayout(links);

    txtFahrer = neu<QLineEdit>(this, QStringLiteral("txtFahrer"));
    txtFahrer->setMaxLength(50);
    lblID = neu<QLabel>(this, QStringLiteral("lblID"));
    auto *kopf = new QHBoxLayout;
    kopf->addWidget(txtFahrer, 1);
    kopf->addWidget(lblID);
    links->addLayout(kopf);
    lstFahrer = neu<QListWidget>(this, QStringLiteral("lstFahrer"));
    links->addWidget(lstFahrer, 1);
    auto *suche = new QHBoxLayout;
    lblSchnellsuche = neu<QLabel>(this, QStringLiteral("lblSchnellsuche"), QStringLiteral("Schnellsuche"));
    txtEingabe = neu<QLineEdit>(this, QStringLiteral("txtEingabe"));
    // Quick search takes one character; txtEingabeChange selects it after each jump, so the next
    // key typed replaces it.
    txtEingabe->setMaxLength(1);
    txtEingabe->setFixedWidth(40);
    suche->addWidget(lblSchnellsuche);
    suche->addWidget(txtEingabe);
    suche->addStretch();
    links->addLayout(suche);
    auto *spur = new QHBoxLayout;
    lblZuordnung = neu<QLabel>(this, QStringLiteral("lblZuordnung"), QStringLiteral("Zuordnung auf Spur:"));
    txtSpurNr = neu<QLineEdit>(this, QStringLiteral("txtSpurNr"));
    // Read-only: laden fills it from frmA.SpurNr.
    txtSpurNr->setReadOnly(true);
    txtSpurNr->setFixedWidth(40);
    spur->addWidget(lblZuordnung);
    spur->addWidget(txtSpurNr);
    spur->addStretch();
    links->addLayout(spur);

    auto *mitte = new QVBoxLayout;
    haupt->addLayout(mitte);
    cmdNeu = neu<QPushButton>(this, QStringLiteral("cmdNeu"), QStringLiteral("&Neuer Fahrer"));
    cmdLöschen = neu<QPushButton>(this, QStringLiteral("cmdLöschen"), QStringLiteral("&Löschen Fahrer"));
    cmdAktualisieren = neu<QPushButton>(this, QStringLiteral("cmdAktualisieren"), QStringLiteral("&Aktualisieren Datenbank"));
    cmdAutoZuordnen = neu<QPushButton>(this, QStringLiteral("cmdAutoZuordnen"), QStringLiteral("&Fahrzeug Zuordnen"));
    for (QPushButton *b : {cmdNeu, cmdLöschen, cmdAktualisieren, cmdAutoZuordnen})
        mitte->addWidget(b);
    fraFahrzeugdaten = neu<QGroupBox>(this, QStringLiteral("fraFahrzeugdaten"));
    auto *fz = new QGridLayout(fraFahrzeugdaten);
    txtAuto = neu<QLineEdit>(fraFahrzeugdaten, QStringLiteral("txtAuto"));
    txtAuto->setReadOnly(true);
    fz->addWidget(txtAuto, 0, 0, 1, 2);
    // Slot 0 stays empty so that k from 1 to 5 is the setup number passed to frmA.txzÜSetup and
    // AutoDaten::SetupAusId.
    lblUe[0] = nullptr;
    txtSetup[0] = nullptr;
    for (int k = 1; k <= 5; ++k) {
        lblUe[k] = neu<QLabel>(fraFahrzeugdaten, QStringLiteral("lblÜ%1").arg(k));
        txtSetup[k] = neu<QLineEdit>(fraFahrzeugdaten, QStringLiteral("txtSetup%1").arg(k));
        txtSetup[k]->setReadOnly(true);
        fz->addWidget(lblUe[k], k, 0);
        fz->addWidget(txtSetup[k], k, 1);
    }
    mitte->addWidget(fraFahrzeugdaten);
    mitte->addStretch();
    cmdBeenden = neu<QPushButton>(this, QStringLiteral("cmdBeenden"), QStringLiteral(" &Beenden"));
    cmdAbbrechen = neu<QPushButton>(this, QStringLiteral("cmdAbbrechen"), QStringLiteral("Abbrechen"));
    mitte->addWidget(cmdBeenden);
    mitte->addWidget(cmdAbbrechen);

    auto *rechts = new QVBoxLayout;
    haupt->addLayout(rechts);
    lblTeilnehmerliste = neu<QLabel>(this, QStringLiteral("lblTeilnehmerliste"), QStringLiteral("Teilnehmerliste"));
    lstTeilnehmer = neu<QListWidget>(this, QStringLiteral("lstTeilnehmer"));
    lblAnzTeilnehmer = neu<QLabel>(this, QStringLiteral("lblAnzTeilnehmer"));
    txtAnzTeilnehmer = neu<QLineEdit>(this, QStringLiteral("txtAnzTeilnehmer"));
    txtAnzTeilnehmer->setReadOnly(true);
    // Adding also works by double-click and Enter; the button shows that it can be done.
    cmdTeilnHinzufuegen =
        neu<QPushButton>(this, QStringLiteral("cmdTeilnHinzufügen"), QStringLiteral("Teilnehmer Hinzufügen"));
    cmdTeilnLoeschen = neu<QPushButton>(this, QStringLiteral("cmdTeilnLöschen"), QStringLiteral("Teilnehmer Löschen"));
    cmdAlleTeilnLoeschen =
        neu<QPushButton>(this, QStringLiteral("cmdAlleTeilnLöschen"), QStringLiteral("Alle Teilnehmer Löschen"));
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblTeilnehmerliste, lstTeilnehmer, lblAnzTeilnehmer, txtAnzTeilnehmer,
                                          cmdTeilnHinzufuegen, cmdTeilnLoeschen, cmdAlleTeilnLoeschen})
        rechts->addWidget(w);

    connect(lstFahrer, &QListWidget::itemClicked, this, &FrmFahrerDaten::lstFahrerClick);
    // Keyboard moves and setCurrentRow also show the driver; listeFuellen blocks signals, so
    // refilling the list does not trigger this.
    connect(lstFahrer, &QListWidget::currentRowChanged, this, [this](int) { lstFahrerClick(); });
    connect(lstFahrer, &QListWidget::itemDoubleClicked, this, &FrmFahrerDaten::lstFahrerDblClick);
    connect(txtFahrer, &QLineEdit::editingFinished, this, &FrmFahrerDaten::txtFahrerLostFocus);
    connect(txtEingabe, &QLineEdit::textEdited, this, &FrmFahrerDaten::txtEingabeChange);
    connect(cmdNeu, &QPushButton::clicked, this, &FrmFahrerDaten::cmdNeuClick);
    connect(cmdLöschen, &QPushButton::clicked, this, &FrmFahrerDaten::cmdLoeschenClick);
    connect(cmdAktualisieren, &QPushButton::clicked, this, &FrmFahrerDaten::cmdAktualisierenClick);
    connect(cmdAutoZuordnen, &QPushButton::clicked, this, &FrmFahrerDaten::cmdAutoZuordnenClick);
    connect(cmdBeenden, &QPushButton::clicked, this, &FrmFahrerDaten::cmdBeendenClick);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &FrmFahrerDaten::cmdAbbrechenClick);
    // The current row is shown first, so the name added matches the driver selected.
    connect(cmdTeilnHinzufuegen, &QPushButton::clicked, this, [this] {
        lstFahrerClick();
        TeilnehmerHinzufuegen();
    });
    connect(cmdTeilnLoeschen, &QPushButton::clicked, this, &FrmFahrerDaten::cmdTeilnLoeschenClick);
    connect(cmdAlleTeilnLoeschen, &QPushButton::clicked, this, &FrmFahrerDaten::cmdAlleTeilnLoeschenClick);
    // The filter lets keys typed in the list and in the quick-search field reach taste before
    // those widgets handle them, so Up and Down in txtEingabe move the driver list.
    lstFahrer->installEventFilter(this);
    txtEingabe->installEventFilter(this);
    modT::fensterAnmelden(this, [this] { FensterIni(); });
}

// Sets captions and tooltips from modT text numbers; showEvent calls it on every show.
void FrmFahrerDaten::FensterIni()
{
    using fensterhilfe::text;
    using fensterhilfe::tipp;
    text(this, modT::text(184));
    text(cmdAktualisieren, modT::text(132));
    text(lblSchnellsuche, modT::text(159));
    text(lblZuordnung, modT::text(185));
    text(cmdNeu, modT::text(158));
    text(cmdLöschen, modT::text(124));
    text(cmdBeenden, modT::text(1));
    text(cmdAbbrechen, modT::text(160));
    text(cmdAutoZuordnen, modT::text(186));
    text(lblTeilnehmerliste, modT::text(187));
    text(cmdTeilnHinzufuegen, modT::text(zusatztext::txtTeilnHinzufuegen));
    text(cmdTeilnLoeschen, modT::text(188));
    text(cmdAlleTeilnLoeschen, modT::text(189));
    text(lblAnzTeilnehmer, modT::text(190));
    // The frame keeps its title unless text 134 is non-empty.
    if (!modT::text(134).isEmpty())
        fraFahrzeugdaten->setTitle(modT::text(134));
    tipp(cmdAktualisieren, modT::meldung(30));
    tipp(cmdAbbrechen, modT::meldung(33));
    tipp(cmdBeenden, modT::meldung(34));
    tipp(cmdNeu, modT::meldung(35));
    tipp(cmdLöschen, modT::meldung(36));
    tipp(cmdAutoZuordnen, modT::meldung(39));
    tipp(cmdTeilnLoeschen, modT::meldung(40));
    tipp(cmdAlleTeilnLoeschen, modT::meldung(41));
}

// Setup headings 1 to 5 come from frmA.txzÜSetup.
void FrmFahrerDaten::SetupUeberschriftenSetzen()
{
    for (int k = 1; k <= 5; ++k)
        lblUe[k]->setText(frmA.txzÜSetup(k));
}

// laden runs before show, so showEvent already sees the loaded participant list.
void FrmFahrerDaten::zeigen()
{
    laden();
    show();
}

// Puts the record set on the driver stored for the current lane, or on its first row. For example,
// with SpurNr 3 it looks up FahrerIdSpur[3]; if that id is not found, or the lane is outside 1 to
// 8, the first row by name is shown.
void FrmFahrerDaten::laden()
{
    sicher(tagFahrerFenster + QStringLiteral("Form_Load "), [this] {
        txtSpurNr->setText(QString::number(frmA.SpurNr));
        SetupUeberschriftenSetzen();
        FahrerDaten::ZuordnungLaden();
        Satzliste &rs = modDB::RsFahrer();
        if (rs.istOffen()) {
            rs.sortieren(QStringLiteral("Name"));
            rs.ersteZeile();
            if (frmA.SpurNr >= 1 && frmA.SpurNr <= 8
                && !rs.findeAbErster(QStringLiteral("id"), FahrerDaten::FahrerIdSpur[frmA.SpurNr]))
                rs.ersteZeile();
        }
        lstTeilnehmer->clear();
        for (const StammAnbindung::Teilnehmer &t : StammAnbindung::teilnehmerliste().einträge())
            lstTeilnehmer->addItem(t.name);
        // The participant controls are visible only while participant selection is active.
        const bool wahl = FahrerDaten::TeilnehmerWahlAktiv;
        for (QWidget *w :
             std::initializer_list<QWidget *>{lblTeilnehmerliste, lstTeilnehmer, lblAnzTeilnehmer, txtAnzTeilnehmer,
                                              cmdTeilnHinzufuegen, cmdTeilnLoeschen, cmdAlleTeilnLoeschen})
            w->setVisible(wahl);
        txtAnzTeilnehmer->setText(QString::number(lstTeilnehmer->count()));
        FahrerDaten::Geändert();
        // With -1 and no row, PrüfeObDatenNeu and txtFahrerLostFocus write no name.
        m_gezeigtId = -1;
        if (rs.hatZeile()) {
            m_gezeigtId = rs.ganzzahl(QStringLiteral("id"), -1);
            m_gezeigtName = rs.text(QStringLiteral("name"));
            txtFahrer->setText(m_gezeigtName);
            aktID = m_gezeigtId;
            lblID->setText(QString::number(aktID));
            AutoTexteHolen(rs.ganzzahl(QStringLiteral("AutoID"), 1));
        }
        listeFuellen(m_gezeigtName);
    });
}

// When participant selection is inactive, every show clears the participant list, both here and in
// FahrerDaten.
void FrmFahrerDaten::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    sicher(tagFahrerFenster + QStringLiteral("Form_Activate "), [this] {
        FensterIni();
        if (!FahrerDaten::TeilnehmerWahlAktiv) {
            cmdAlleTeilnLoeschenClick();
        } else {
            lstFahrer->setFocus();
        }
    });
}

// Names in list order, as handed to ListIni, PrüfeTeilnVorhanden and TeilnehmerUebernehmen.
QStringList FrmFahrerDaten::teilnehmerNamen() const
{
    QStringList r;
    for (int i = 0; i < lstTeilnehmer->count(); ++i)
        r << lstTeilnehmer->item(i)->text();
    return r;
}

// The names come from FahrerDaten::ListIni given the current participants. The row chosen is the
// one holding auswahl, else index, cut to the last row. For example, an empty auswahl, index 5 and
// three names select row 2; an empty list selects nothing.
void FrmFahrerDaten::listeFuellen(const QString &auswahl, int index)
{
    // The blocker keeps the refill from calling lstFahrerClick, so the shown driver is not
    // changed; callers that need it, such as cmdLoeschenClick, call lstFahrerClick themselves.
    const QSignalBlocker sperre(lstFahrer);
    const QStringList namen = FahrerDaten::ListIni(teilnehmerNamen());
    lstFahrer->clear();
    lstFahrer->addItems(namen);
    int i = auswahl.isEmpty() ? -1 : int(namen.indexOf(auswahl));
    if (i < 0)
        i = index;
    if (i >= namen.size())
        i = int(namen.size()) - 1;
    if (i >= 0)
        lstFahrer->setCurrentRow(i);
}

// Writes the edited name of the shown driver only when one is shown and the field differs from the
// name as shown.
void FrmFahrerDaten::PrüfeObDatenNeu()
{
    if (m_gezeigtId >= 0 && txtFahrer->text() != m_gezeigtName)
        FahrerDaten::NameSchreiben(m_gezeigtId, txtFahrer->text());
}

void FrmFahrerDaten::fahrerZeigen(const QString &name)
{
    // The pending rename is saved first, while m_gezeigtId still names the old driver.
    PrüfeObDatenNeu();
    Satzliste &rs = modDB::RsFahrer();
    rs.ersteZeile();
    // The search starts at the first row; with no match the previous driver stays shown.
    if (!rs.finden(QStringLiteral("Name"), Satzliste::Vergleich::Gleich, name))
        return;
    m_gezeigtId = rs.ganzzahl(QStringLiteral("id"), -1);
    m_gezeigtName = rs.text(QStringLiteral("name"));
    txtFahrer->setText(m_gezeigtName);
    aktID = m_gezeigtId;
    lblID->setText(QString::number(aktID));
    AutoTexteHolen(rs.ganzzahl(QStringLiteral("AutoID"), 1));
}

void FrmFahrerDaten::AutoTexteHolen(qint64 autoId)
{
    sicher(tagFahrerFenster + QStringLiteral("AutoTexteHolen "), [this, autoId] {
        const qint64 id = autoId;
        txtAuto->setText(AutoDaten::AutoNamenAusId(id));
        for (int k = 1; k <= 5; ++k)
            txtSetup[k]->setText(AutoDaten::SetupAusId(k, id));
        // Puts the driver record set back on the shown driver, so later calls acting on the
        // current row reach it.
        modDB::RsFahrer().findeAbErster(QStringLiteral("id"), m_gezeigtId);
    });
}

void FrmFahrerDaten::lstFahrerClick()
{
    sicher(tagFahrerFenster + QStringLiteral("lstFahrer_Click "), [this] {
        if (lstFahrer->currentItem())
            fahrerZeigen(lstFahrer->currentItem()->text());
    });
}

// With participant selection active, a double-click adds the driver; otherwise it stores the
// driver for lane SpurNr (when at least 1) and closes.
void FrmFahrerDaten::lstFahrerDblClick()
{
    sicher(tagFahrerFenster + QStringLiteral("lstFahrer_DblClick "), [this] {
        lstFahrerClick();
        if (FahrerDaten::TeilnehmerWahlAktiv) {
            TeilnehmerHinzufuegen();
            return;
        }
        if (frmA.SpurNr >= 1)
            FahrerDaten::ZuordnungSpeichern(frmA.SpurNr);
        FahrerDaten::Geändert();
        close();
    });
}

// editingFinished fires on Enter or loss of focus. The name is written, then the list is refilled
// so it shows the new name selected.
void FrmFahrerDaten::txtFahrerLostFocus()
{
    sicher(tagFahrerFenster + QStringLiteral("txtFahrer_LostFocus "), [this] {
        if (m_gezeigtId < 0 || txtFahrer->text() == m_gezeigtName)
            return;
        FahrerDaten::NameSchreiben(m_gezeigtId, txtFahrer->text());
        m_gezeigtName = txtFahrer->text();
        listeFuellen(m_gezeigtName);
    });
}

void FrmFahrerDaten::txtEingabeChange()
{
    sicher(tagFahrerFenster + QStringLiteral("txtEingabe_Change "), [this] {
        const QString t = txtEingabe->text();
        if (t.isEmpty())
            return;
        QStringList namen;
        for (int i = 0; i < lstFahrer->count(); ++i)
            namen << lstFahrer->item(i)->text();
        // Schnellsuche gets the shown names, the typed character and the current row; a negative
        // result leaves the selection unchanged.
        const int i = FahrerDaten::Schnellsuche(namen, t.at(0), lstFahrer->currentRow());
        if (i >= 0)
            lstFahrer->setCurrentRow(i);
        txtEingabe->selectAll();
    });
}

// NeuerFahrer returns the new id; the cursor is put on it to read its name, and AutoTexteHolen(0)
// shows the car texts for id 0.
void FrmFahrerDaten::cmdNeuClick()
{
    sicher(tagFahrerFenster + QStringLiteral("cmdNeu_Click "), [this] {
        PrüfeObDatenNeu();
        const qint64 id = FahrerDaten::NeuerFahrer();
        Satzliste &rs = modDB::RsFahrer();
        if (!rs.findeAbErster(QStringLiteral("id"), id))
            return;
        m_gezeigtId = id;
        m_gezeigtName = rs.text(QStringLiteral("name"));
        txtFahrer->setText(m_gezeigtName);
        aktID = id;
        lblID->setText(QString::number(id));
        AutoTexteHolen(0);
        listeFuellen(m_gezeigtName);
        // Focus and selection let the user type the new name over the one read from the record.
        txtFahrer->setFocus();
        txtFahrer->selectAll();
    });
}

// The row is kept so the selection stays at the same place after deleting. For example, deleting
// row 4 of 5 leaves 4 names, and the refill selects row 3.
void FrmFahrerDaten::cmdLoeschenClick()
{
    sicher(tagFahrerFenster + QStringLiteral("cmdLöschen_Click "), [this] {
        if (lstFahrer->count() == 0)
            return;
        const int index = lstFahrer->currentRow();
        Satzliste &rs = modDB::RsFahrer();
        // FahrerLoeschen takes no id, so the cursor is put on the shown driver first.
        if (m_gezeigtId >= 0)
            rs.findeAbErster(QStringLiteral("id"), m_gezeigtId);
        if (!FahrerDaten::FahrerLoeschen())
            return;
        // Reset before the refill, so lstFahrerClick then fahrerZeigen and PrüfeObDatenNeu write
        // no name for the deleted driver.
        m_gezeigtId = -1;
        listeFuellen(QString(), index);
        lstFahrerClick();
    });
}

void FrmFahrerDaten::cmdAktualisierenClick()
{
    sicher(tagFahrerFenster + QStringLiteral("cmdAktualisieren_Click "), [this] {
        PrüfeObDatenNeu();
        // Taken from the field before the update so the refill selects the name as typed.
        m_gezeigtName = txtFahrer->text();
        if (!modDB::RsFahrer().aktualisieren())
            throw ZkFehler(modDB::RsFahrer().letzterFehler(), 3251);
        listeFuellen(m_gezeigtName);
    });
}

void FrmFahrerDaten::cmdAutoZuordnenClick()
{
    sicher(tagFahrerFenster + QStringLiteral("cmdAutoZuordnen_Click "), [this] {
        PrüfeObDatenNeu();
        // The lane assignment is saved for the shown driver before the car window opens.
        modDB::RsFahrer().findeAbErster(QStringLiteral("id"), m_gezeigtId);
        FahrerDaten::ZuordnungSpeichern(frmA.SpurNr);
        FrmAutoDaten::instanz()->zeigen();
    });
}

// Pending renames are written, the driver names of lanes 1 to 8 are passed on outside participant
// mode, then the window closes and closeEvent hands over the participants.
void FrmFahrerDaten::cmdBeendenClick()
{
    sicher(tagFahrerFenster + QStringLiteral("cmdBeenden_Click "), [this] {
        PrüfeObDatenNeu();
        // Closing assigns nothing: the window is also opened only to edit
        // drivers, with the lane of an earlier choice still set, and the
        // driver shown last would silently take that lane.  A driver goes on
        // a lane by double-click (or with the car, cmdAutoZuordnen).
        if (!FahrerDaten::TeilnehmerWahlAktiv) {
            // The empty first entry makes the index of each name its lane number, nine entries in
            // all.
            QStringList namen{QString()};
            for (int spur = 1; spur <= 8; ++spur)
                namen << FahrerDaten::FahrerNamenErmitteln(FahrerDaten::FahrerIdSpur[spur]);
            StammAnbindung::fahrerFelderSetzen(namen);
        }
        FahrerDaten::StrichZeileSichern();
        close();
    });
}

// Closing still runs closeEvent, so participants are handed over, and renames already written
// stay.
void FrmFahrerDaten::cmdAbbrechenClick()
{
    close();
}

// Adds the selected driver unless the name is already a participant or 200 are listed. Each
// refusal opens a non-modal message box that is deleted when closed.
void FrmFahrerDaten::TeilnehmerHinzufuegen()
{
    sicher(tagFahrerFenster + QStringLiteral("TeilnehmerHinzufügen "), [this] {
        QListWidgetItem *it = lstFahrer->currentItem();
        if (!it)
            return;
        const QString name = it->text();
        if (FahrerDaten::PrüfeTeilnVorhanden(name, teilnehmerNamen())) {
            auto *box = new QMessageBox(QMessageBox::Information, modT::text(168), modT::meldung(9), QMessageBox::Ok,
                                        this);
            box->setObjectName(QStringLiteral("meldungSchonTeilnehmer"));
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
            return;
        }
        // The participant list has 200 entries; a further name would be lost.
        if (lstTeilnehmer->count() >= 200) {
            auto *box = new QMessageBox(QMessageBox::Information, modT::text(168), modT::meldung(601), QMessageBox::Ok,
                                        this);
            box->setObjectName(QStringLiteral("meldungListeVoll"));
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
            return;
        }
        const int index = lstFahrer->currentRow();
        lstTeilnehmer->addItem(name);
        lstTeilnehmer->setCurrentRow(lstTeilnehmer->count() - 1);
        txtAnzTeilnehmer->setText(QString::number(lstTeilnehmer->count()));
        // The refill goes by the old row, not by name, and the record cursor then moves one row
        // on.
        listeFuellen(QString(), index);
        modDB::RsFahrer().naechsteZeile();
    });
}

// Removes the current participant and selects the one before it. For example, removing row 0 of 3
// selects row 0, as max(0, -1) is 0.
void FrmFahrerDaten::cmdTeilnLoeschenClick()
{
    sicher(tagFahrerFenster + QStringLiteral("cmdTeilnLöschen_Click "), [this] {
        const int i = lstTeilnehmer->currentRow();
        if (i < 0)
            return;
        delete lstTeilnehmer->takeItem(i);
        if (lstTeilnehmer->count() > 0)
            lstTeilnehmer->setCurrentRow(std::max(0, i - 1));
        txtAnzTeilnehmer->setText(QString::number(lstTeilnehmer->count()));
        // The refill selects the driver that was current again.
        listeFuellen(lstFahrer->currentItem() ? lstFahrer->currentItem()->text() : QString());
    });
}

// Clears the shown list and FahrerDaten's list, then refills the drivers with the shown one
// selected.
void FrmFahrerDaten::cmdAlleTeilnLoeschenClick()
{
    sicher(tagFahrerFenster + QStringLiteral("cmdAlleTeilnLöschen_Click "), [this] {
        lstTeilnehmer->clear();
        txtAnzTeilnehmer->setText(QStringLiteral("0"));
        FahrerDaten::AlleTeilnehmerLöschen();
        listeFuellen(m_gezeigtName);
    });
}

// Every close, including Abbrechen and the title-bar button, hands the participant names to
// FahrerDaten; the base closeEvent runs whether or not that call succeeds.
void FrmFahrerDaten::closeEvent(QCloseEvent *e)
{
    sicher(tagFahrerFenster + QStringLiteral("Form_Unload "),
           [this] { FahrerDaten::TeilnehmerUebernehmen(teilnehmerNamen()); });
    QWidget::closeEvent(e);
}

// Returns whether the key was used. fahrstromTaste goes first. Return and Enter are always used,
// though they add a participant only in participant mode. Arrow and page keys become a
// FahrerDaten::Taste step; other keys return false so normal typing goes on.
bool FrmFahrerDaten::taste(QKeyEvent *e)
{
    if (fensterhilfe::fahrstromTaste(e))
        return true;
    FahrerDaten::Taste t;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FahrerDaten::TeilnehmerWahlAktiv)
            TeilnehmerHinzufuegen();
        return true;
    case Qt::Key_Down:
        t = FahrerDaten::Taste::Runter;
        break;
    case Qt::Key_Up:
        t = FahrerDaten::Taste::Hoch;
        break;
    case Qt::Key_PageDown:
        t = FahrerDaten::Taste::BildRunter;
        break;
    case Qt::Key_PageUp:
        t = FahrerDaten::Taste::BildHoch;
        break;
    default:
        return false;
    }
    // ListenSchritt gets the current row, the row count and the step; a negative result leaves the
    // selection unchanged.
    const int i = FahrerDaten::ListenSchritt(lstFahrer->currentRow(), lstFahrer->count(), t);
    if (i >= 0)
        lstFahrer->setCurrentRow(i);
    return true;
}

void FrmFahrerDaten::keyPressEvent(QKeyEvent *e)
{
    bool erledigt = false;
    sicher(tagFahrerFenster + QStringLiteral("Form_KeyDown "), [&] { erledigt = taste(e); });
    // Keys taste did not use go to the base handler.
    if (!erledigt)
        QWidget::keyPressEvent(e);
}

// Receives key presses only from lstFahrer and txtEingabe, where the filter is installed.
// Returning true keeps the list from also acting on a key, so Up moves one row through
// ListenSchritt, not two.
bool FrmFahrerDaten::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        bool erledigt = false;
        sicher(tagFahrerFenster + QStringLiteral("Form_KeyDown "),
               [&] { erledigt = taste(static_cast<QKeyEvent *>(e)); });
        if (erledigt)
            return true;
    }
    return QWidget::eventFilter(o, e);
}
