/*
 * Shows a race evaluation on screen: zeigen puts the race name, date and time into read-only
 * fields, fills a monospaced list with the output lines and keeps a chart image. Drucken sends the
 * lines as the list now holds them, the header fields and that image to
 * DruckAusgabe::DruckAuswertung. One window is shared through instanz, and key presses go to the
 * lane-power hook first.
 */
#include "results/fenster/frmBildschirm.h"

#include "results/fenster/frmDruckerAusgabe.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString tagBildschirm = QStringLiteral("frmBildschirm.");
}

Anschluss<bool(int)> FrmBildschirm::Fahrstromtaste{"frmBildschirm.Fahrstromtaste"};

FrmBildschirm *FrmBildschirm::instanz()
{
    static QPointer<FrmBildschirm> f;
    if (!f)
        f = new FrmBildschirm();
    return f;
}

FrmBildschirm::FrmBildschirm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmBildschirm"));
    auto *lay = new QVBoxLayout(this);
    fraRenndaten = new QGroupBox(this);
    fraRenndaten->setObjectName(QStringLiteral("fraRenndaten"));
    auto *kopf = new QHBoxLayout(fraRenndaten);
    // Each pair binds a member pointer to its object name; the name field gets stretch 3 and date
    // and time 1 each, so it takes three fifths of the row.
    for (auto [feld, name] : {std::pair{&txtName, "txtName"}, {&txtDatum, "txtDatum"}, {&txtUhrzeit, "txtUhrzeit"}}) {
        *feld = new QLineEdit(fraRenndaten);
        (*feld)->setObjectName(QString::fromLatin1(name));
        (*feld)->setReadOnly(true);
        kopf->addWidget(*feld, feld == &txtName ? 3 : 1);
    }
    lay->addWidget(fraRenndaten);
    lstAusgabe = new QListWidget(this);
    lstAusgabe->setObjectName(QStringLiteral("lstAusgabe"));
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSizeF(9.75);
    // If Courier New does not resolve to a fixed-pitch font, the system fixed font at the same
    // 9.75 points is used, so the columns of the output lines stay aligned.
    if (!QFontInfo(f).fixedPitch()) {
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPointSizeF(9.75);
    }
    lstAusgabe->setFont(f);
    // All rows share one height, so the list does not measure each item, which keeps long outputs
    // quick to lay out.
    lstAusgabe->setUniformItemSizes(true);
    lay->addWidget(lstAusgabe, 1);
    auto *knöpfe = new QHBoxLayout;
    cmdDrucken = new QPushButton(this);
    cmdDrucken->setObjectName(QStringLiteral("cmdDrucken"));
    cmdBeenden = new QPushButton(this);
    cmdBeenden->setObjectName(QStringLiteral("cmdBeenden"));
    knöpfe->addStretch();
    knöpfe->addWidget(cmdDrucken);
    knöpfe->addWidget(cmdBeenden);
    lay->addLayout(knöpfe);
    connect(cmdDrucken, &QPushButton::clicked, this, [this] { cmdDruckenClick(); });
    connect(cmdBeenden, &QPushButton::clicked, this,
            [this] { sicher(tagBildschirm + QStringLiteral("cmdBeenden_Click "), [this] { close(); }); });
    resize(720, 600);
    FensterIni();
    modT::fensterAnmelden(this, [this] { FensterIni(); });
}

void FrmBildschirm::FensterIni()
{
    setWindowTitle(modT::text(171));
    fraRenndaten->setTitle(modT::text(127));
    cmdDrucken->setText(modT::text(163));
    cmdBeenden->setText(modT::text(1));
}

void FrmBildschirm::zeigen(const QString &name, const QString &datum, const QString &uhrzeit, const QStringList &zeilen,
                           const QImage &diagramm)
{
    // Kept for cmdDruckenClick, which prints the chart of the latest zeigen call.
    m_diagramm = diagramm;
    sicher(tagBildschirm + QStringLiteral("Form_Load "), [&] {
        FensterIni();
        txtName->setText(name);
        txtDatum->setText(datum);
        txtUhrzeit->setText(uhrzeit);
        // Repaints are off while the list is cleared and refilled, and back on before the window
        // is shown.
        lstAusgabe->setUpdatesEnabled(false);
        lstAusgabe->clear();
        QStringList z = zeilen;
        // Empty lines become a single space; zeilen returns that space, so printing receives " "
        // rather than an empty line.
        for (QString &s : z)
            if (s.isEmpty())
                s = QStringLiteral(" ");
        lstAusgabe->addItems(z);
        lstAusgabe->setUpdatesEnabled(true);
        show();
        raise();
    });
}

// Reads the lines back from the list, so printing uses exactly what the window shows.
QStringList FrmBildschirm::zeilen() const
{
    QStringList z;
    for (int i = 0; i < lstAusgabe->count(); ++i)
        z << lstAusgabe->item(i)->text();
    return z;
}

void FrmBildschirm::cmdDruckenClick()
{
    sicher(tagBildschirm + QStringLiteral("cmdDrucken_Click "), [this] {
        Druck::AuswertungKopf kopf;
        kopf.rennName = txtName->text();
        kopf.datum = txtDatum->text();
        kopf.uhrzeit = txtUhrzeit->text();
        DruckAusgabe::DruckAuswertung(zeilen(), kopf, m_diagramm);
    });
}

void FrmBildschirm::keyPressEvent(QKeyEvent *e)
{
    // A key the lane-power hook reports as handled goes no further; otherwise the base class gets
    // it.
    if (Fahrstromtaste.oder(false, e->key()))
        return;
    QWidget::keyPressEvent(e);
}
