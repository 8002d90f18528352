#include "race/fenster/frmZahl.h"

#include "race/Chaos.h"
#include "shell/modError.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

FrmZahl::FrmZahl(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZahl"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    Label1->setFont(f);
    lay->addWidget(Label1);
    resize(400, 400);
}

void FrmZahl::zeigen(const QString &zahl)
{
    sicher(QStringLiteral("frmZahl.Form_Load "), [&] {
        AusgZahl = zahl;
        if (Label1->text() != zahl) {
            Label1->setText(zahl);
            schriftAnpassen();
        }
        if (!isVisible()) {
            show();
            raise();
        }
    });
}

void FrmZahl::schriftAnpassen()
{
    // The largest size at which the text fits, less a small margin each way.
    const QSizeF feld(std::max(10, Label1->width() - 4), std::max(10, Label1->height() - 4));
    QFont f = Label1->font();
    const QString t = AusgZahl.isEmpty() ? QStringLiteral("8") : AusgZahl;
    double lo = 7, hi = 2000;
    for (int i = 0; i < 30 && hi - lo > 0.5; ++i) {
        const double mitte = (lo + hi) / 2;
        f.setPointSizeF(mitte);
        const QFontMetricsF m(f);
        if (m.horizontalAdvance(t) <= feld.width() && m.height() <= feld.height())
            lo = mitte;
        else
            hi = mitte;
    }
    f.setPointSizeF(lo);
    Label1->setFont(f);
}

void FrmZahl::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    schriftAnpassen();
}

void FrmZahl::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space) {
        hide();
        AuslösenChaos();
        return;
    }
    QDialog::keyPressEvent(e);
}

FrmZahl &frmZahl()
{
    static FrmZahl *f = new FrmZahl();
    return *f;
}
