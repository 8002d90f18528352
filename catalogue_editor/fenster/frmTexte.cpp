/*
 * Builds the texts window: a GitterGruppe over the start object's texts record set, a language
 * list, a one-letter quick search per language grid, and commands to write, to open the messages
 * window and to close. Form_Load, run from the constructor, fills the language list, opens the
 * record sets, reads the own texts, sizes the grids sorted by "Nr", sets the window texts and
 * starts Timer1. Timer1 only counts startZaehler up to four half-second ticks, and a language
 * change rereads the own texts only once it has ticked. Closing closes the messages window and the
 * record sets without writing.
 */
#include "catalogue_editor/fenster/frmTexte.h"

#include "shell/katalog/Zusatztexte.h"
#include "catalogue_editor/fenster/frmMld.h"
#include "shell/modError.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lexivo {

FrmTexte::FrmTexte(LexivoStart &start, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
    , m_start(start)
{
    setObjectName(QStringLiteral("frmTexte"));
    gitter = new GitterGruppe(this, start.texte(), QStringLiteral("frmTexte"));

    combSprache = new QComboBox(this);
    combSprache->setObjectName(QStringLiteral("combSprache"));
    lblSprache = new QLabel(this);
    lblSprache->setObjectName(QStringLiteral("lblSprache"));
    for (int k = 0; k < 2; ++k) {
        txtEingabe[k] = new QLineEdit(this);
        txtEingabe[k]->setObjectName(QStringLiteral("txtEingabe_%1").arg(k));
        txtEingabe[k]->setMaxLength(1);
        txtEingabe[k]->setFixedWidth(30);
        Label1[k] = new QLabel(this);
        Label1[k]->setObjectName(QStringLiteral("Label1_%1").arg(k));
        // k is 0 for the left box and 1 for the right; each typed letter starts a quick search on
        // that side.
        connect(txtEingabe[k], &QLineEdit::textChanged, this, [this, k] {
            sicher(QStringLiteral("frmTexte.txtEingabe_Change "), [&] { Schnellsuche(k); });
        });
    }
    cmdAktualisieren = new QPushButton(this);
    cmdAktualisieren->setObjectName(QStringLiteral("cmdAktualisieren"));
    cmdMeldungen = new QPushButton(this);
    cmdMeldungen->setObjectName(QStringLiteral("cmdMeldungen"));
    cmdEnde = new QPushButton(this);
    cmdEnde->setObjectName(QStringLiteral("cmdEnde"));
    for (QPushButton *b : {cmdAktualisieren, cmdMeldungen, cmdEnde})
        b->setAutoDefault(false);
    connect(cmdAktualisieren, &QPushButton::clicked, this,
            [this] { sicher(QStringLiteral("frmTexte.cmdAktualisieren_Click "), [&] { Aktualisieren(); }); });
    connect(cmdMeldungen, &QPushButton::clicked, this,
            [this] { sicher(QStringLiteral("frmTexte.cmdMeldungen_Click "), [&] { Meldungen(); }); });
    connect(cmdEnde, &QPushButton::clicked, this, [this] { close(); });
    connect(combSprache, &QComboBox::currentIndexChanged, this, [this](int i) {
        sicher(QStringLiteral("frmTexte.combSprache_Click "), [&] { SpracheGewaehlt(i); });
    });
    // Timer1 ticks every 500 ms and stops itself on the fourth tick, leaving startZaehler at 4,
    // about 2 s after Form_Load.
    Timer1.setInterval(500);
    connect(&Timer1, &ZkTimer::timeout, this, [this] {
        sicher(QStringLiteral("frmTexte.Timer1_Timer "), [&] {
            ++startZaehler;
            if (startZaehler >= 4)
                Timer1.stop();
        });
    });

    // Layout: language list on top; above each language grid its buttons and
    // quick search; the grids side by side with a sort button under each;
    // the command row at the bottom.
    auto *oben = new QHBoxLayout;
    oben->addWidget(lblSprache);
    oben->addWidget(combSprache);
    oben->addStretch();
    auto *raster = new QGridLayout;
    for (int seite = 1; seite <= 2; ++seite) {
        auto *kopf = new QHBoxLayout;
        auto &reihe = seite == 1 ? gitter->cmd_Tbl1 : gitter->cmd_Tbl2;
        for (int k = 1; k <= 6; ++k)
            kopf->addWidget(reihe[k]);
        kopf->addSpacing(12);
        kopf->addWidget(Label1[seite - 1]);
        kopf->addWidget(txtEingabe[seite - 1]);
        kopf->addStretch();
        // The button row of side seite goes over grid column seite, above DataGrid1 or DataGrid2.
        raster->addLayout(kopf, 0, seite);
    }
    raster->addWidget(gitter->DataGrid3, 1, 0);
    raster->addWidget(gitter->DataGrid1, 1, 1);
    raster->addWidget(gitter->DataGrid2, 1, 2);
    // The three sort buttons line up under the number grid and the two language grids, in that
    // order.
    for (int n = 0; n < 3; ++n)
        raster->addWidget(gitter->cmdSort[n], 2, n);
    // Only the language grids grow with the window; the number grid has a fixed width.
    raster->setColumnStretch(1, 1);
    raster->setColumnStretch(2, 1);
    auto *unten = new QHBoxLayout;
    unten->addWidget(gitter->cmdAuf);
    unten->addWidget(gitter->cmdAb);
    unten->addStretch();
    unten->addWidget(cmdAktualisieren);
    unten->addWidget(cmdMeldungen);
    unten->addWidget(cmdEnde);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addLayout(raster, 1);
    haupt->addLayout(unten);
    resize(720, 560);

    sicher(QStringLiteral("frmTexte.Form_Load "), [&] { Form_Load(); });
}

FrmTexte::~FrmTexte() = default;

void FrmTexte::Form_Load()
{
    // startZaehler is reset first, so that the setCurrentIndex below, through SpracheGewaehlt,
    // does not read the own texts before the record sets are opened.
    startZaehler = 0;
    {
        // The blocker keeps clear and addItems, which move the current index, from calling
        // SpracheGewaehlt while the list is refilled.
        const QSignalBlocker sperre(combSprache);
        combSprache->clear();
        combSprache->addItems(sprachListe());
    }
    // parSprache is 1-based and the index is clamped to 0..5, so 0 gives the first entry and 9 the
    // sixth; if the index does not change, no signal comes and FensterIni below sets the texts.
    combSprache->setCurrentIndex(std::clamp(m_start.parSprache - 1, 0, 5));
    m_start.satzeOeffnen();
    m_start.eigeneTexteLesen();
    sicher(QStringLiteral("frmTexte.DataGridIni "), [&] { DataGridIni(); });
    FensterIni();
    Timer1.start();
    m_geladen = true;
}

void FrmTexte::DataGridIni()
{
    gitter->DataGridIni(4000, 3500, true);
}

void FrmTexte::FensterIni()
{
    setWindowTitle(m_start.text(17));
    lblSprache->setText(m_start.text(17));
    cmdAktualisieren->setText(m_start.text(132));
    cmdEnde->setText(m_start.text(1));
    cmdMeldungen->setText(m_start.text(210));
    for (int k = 0; k < 2; ++k) {
        Label1[k]->setText(m_start.text(159));
        txtEingabe[k]->setToolTip(m_start.text(zusatztext::txtBuchstabeEingeben, QStringLiteral("Buchstabe eingeben ")));
    }
    cmdAktualisieren->setToolTip(m_start.text(zusatztext::txtDatenbankSpeichern, QStringLiteral("Datenbank Speichern")));
    for (QPushButton *b : gitter->cmdSort)
        b->setText(m_start.text(zusatztext::txtSort, QStringLiteral("Sort")));
}

void FrmTexte::Schnellsuche(int seite)
{
    // seite + 1 turns the 0-based box index into side 1 or 2, so the search runs on the column
    // that grid shows now; an emptied box passes an empty text.
    m_start.texte().schnellsuche(gitter->codeDerSeite(seite + 1), txtEingabe[seite]->text());
}

void FrmTexte::Aktualisieren()
{
    gitter->offeneEingabeUebernehmen();
    m_start.texte().schreiben();
}

void FrmTexte::Meldungen()
{
    // Only one messages window at a time: pressing again brings the open one to the front.
    if (m_mld) {
        m_mld->raise();
        return;
    }
    m_mld = new FrmMld(m_start, this);
    // It deletes itself when closed and blocks all other windows while open.
    m_mld->setAttribute(Qt::WA_DeleteOnClose);
    m_mld->setWindowModality(Qt::ApplicationModal);
    m_mld->show();
}

void FrmTexte::SpracheGewaehlt(int eintrag)
{
    // The index -1 of an emptied list is ignored.
    if (eintrag < 0)
        return;
    m_start.parSprache = eintrag + 1;
    // Before Timer1's first tick, as during Form_Load, the own texts are not reread; Form_Load
    // reads them itself.
    if (startZaehler > 0)
        m_start.eigeneTexteLesen();
    FensterIni();
}

// QDialog::reject would hide the window without a close event, so Esc is routed through close and
// the unload steps.
void FrmTexte::reject()
{
    // Esc answers cmdEnde.
    close();
}

void FrmTexte::closeEvent(QCloseEvent *e)
{
    // Closing never writes: changes not written with cmdAktualisieren are
    // dropped with the record sets.
    sicher(QStringLiteral("frmTexte.Form_Unload "), [&] {
        // The messages window is closed first, which writes its changes, before the record sets
        // are closed.
        if (m_mld)
            m_mld->close();
        Timer1.stop();
        m_start.satzeSchliessen();
    });
    e->accept();
    // done ends a running exec with Rejected once the close is accepted.
    QDialog::done(QDialog::Rejected);
}
} // namespace lexivo
