/*
 * Builds the messages window: a GitterGruppe over the start object's messages record set, with the
 * number grid on the left and the two language grids stacked, plus commands to write and to close.
 * The constructor sizes the grids through DataGridIni without sorting by "Nr", then sets the
 * window texts through FensterIni, each step inside sicher with its event name. Writing goes
 * through Aktualisieren, which first commits any cell being edited. Closing by cmdEnde, Esc or the
 * title bar calls Aktualisieren.
 */
#include "catalogue_editor/fenster/frmMld.h"

#include "shell/katalog/Zusatztexte.h"
#include "shell/modError.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lexivo {

FrmMld::FrmMld(LexivoStart &start, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_start(start)
{
    setObjectName(QStringLiteral("frmMld"));
    gitter = new GitterGruppe(this, start.meldungen(), QStringLiteral("frmMld"));
    cmdAktualisieren = new QPushButton(this);
    cmdAktualisieren->setObjectName(QStringLiteral("cmdAktualisieren"));
    cmdEnde = new QPushButton(this);
    cmdEnde->setObjectName(QStringLiteral("cmdEnde"));
    for (QPushButton *b : {cmdAktualisieren, cmdEnde})
        b->setAutoDefault(false);
    connect(cmdAktualisieren, &QPushButton::clicked, this,
            [this] { sicher(QStringLiteral("frmMld.cmdAktualisieren_Click "), [&] { Aktualisieren(); }); });
    connect(cmdEnde, &QPushButton::clicked, this, [this] { close(); });

    // The number grid left, the two language grids one above the other.
    auto *raster = new QGridLayout;
    for (int seite = 1; seite <= 2; ++seite) {
        auto *kopf = new QHBoxLayout;
        auto &reihe = seite == 1 ? gitter->cmd_Tbl1 : gitter->cmd_Tbl2;
        for (int k = 1; k <= 6; ++k)
            kopf->addWidget(reihe[k]);
        // Each side's sort button sits in that side's button row; cmdSort(0) for "Nr" goes under
        // the number grid.
        kopf->addWidget(gitter->cmdSort[seite]);
        kopf->addStretch();
        raster->addLayout(kopf, seite == 1 ? 0 : 2, 1);
    }
    // The number grid spans rows 1 to 3, beside both language grids and the button row between
    // them.
    raster->addWidget(gitter->DataGrid3, 1, 0, 3, 1);
    raster->addWidget(gitter->DataGrid1, 1, 1);
    raster->addWidget(gitter->DataGrid2, 3, 1);
    raster->addWidget(gitter->cmdSort[0], 4, 0);
    auto *unten = new QHBoxLayout;
    unten->addWidget(gitter->cmdAuf);
    unten->addWidget(gitter->cmdAb);
    unten->addStretch();
    unten->addWidget(cmdAktualisieren);
    unten->addWidget(cmdEnde);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(raster, 1);
    haupt->addLayout(unten);
    resize(700, 560);

    // 8400 and 8000 twips give a 560 px minimum grid width and 533 px columns; the messages keep
    // their order, since no sort by "Nr" is asked for.
    sicher(QStringLiteral("frmMld.DataGridIni "), [&] { gitter->DataGridIni(8400, 8000, false); });
    sicher(QStringLiteral("frmMld.Form_Load "), [&] { FensterIni(); });
}

void FrmMld::FensterIni()
{
    setWindowTitle(m_start.text(210));
    cmdAktualisieren->setText(m_start.text(132));
    cmdAktualisieren->setToolTip(m_start.text(zusatztext::txtDatenbankSpeichern, QStringLiteral("Datenbank Speichern")));
    cmdEnde->setText(m_start.text(1));
    for (QPushButton *b : gitter->cmdSort)
        b->setText(m_start.text(zusatztext::txtSort, QStringLiteral("Sort")));
}

void FrmMld::Aktualisieren()
{
    // The open editor is committed first, or the write would miss the cell still being typed in.
    gitter->offeneEingabeUebernehmen();
    m_start.meldungen().schreiben();
}

// QDialog's own reject would hide the window without a close event; going through close makes Esc
// write like cmdEnde.
void FrmMld::reject()
{
    // Esc answers cmdEnde.
    close();
}

void FrmMld::closeEvent(QCloseEvent *e)
{
    // Leaving the messages window writes what was changed in it.
    sicher(QStringLiteral("frmMld.cmdEnde_Click "), [&] {
        gitter->offeneEingabeUebernehmen();
        Aktualisieren();
    });
    e->accept();
}
} // namespace lexivo
