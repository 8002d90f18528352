/*
 * Builds the splash window: the program name in bold 20-point type above a progress bar with no
 * text. While the window is visible, Timer1 adds 10 every 250 ms and wraps to 0 at 100. The bar
 * therefore cycles as a busy sign and does not track any real progress.
 */
#include "shell/fenster/frmBoot.h"

#include "shell/modError.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

// CustomizeWindowHint together with WindowTitleHint gives a title bar without the default window
// buttons.
FrmBoot::FrmBoot(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmBoot"));
    setWindowTitle(QStringLiteral("QZL Start"));
    auto *lay = new QVBoxLayout(this);
    auto *name = new QLabel(QStringLiteral("Torvex"), this);
    name->setObjectName(QStringLiteral("lblName"));
    QFont f = name->font();
    f.setPointSize(20);
    f.setBold(true);
    name->setFont(f);
    name->setAlignment(Qt::AlignCenter);
    lay->addWidget(name);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    lay->addWidget(ProgressBar1);
    resize(360, 120);
    Timer1.setInterval(250);
    connect(&Timer1, &ZkTimer::timeout, this, [this] {
        sicher(QStringLiteral("frmBoot.Timer1_Timer "), [this] {
            const int v = ProgressBar1->value() + 10;
            ProgressBar1->setValue(v >= 100 ? 0 : v);
        });
    });
}

void FrmBoot::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The timer runs only while the window is visible; hideEvent stops it again.
    Timer1.start();
}

void FrmBoot::hideEvent(QHideEvent *e)
{
    Timer1.stop();
    QWidget::hideEvent(e);
}
