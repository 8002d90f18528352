/*
 * Shows one number as large as it fits in an always-on-top window. zeigen shows a number directly;
 * countdownFolgen follows the chaos countdown. During a countdown the window is application-modal.
 * Space hides it, remembers that it was closed by hand so that later countdown steps leave it
 * hidden, and triggers the chaos. The font is fitted again whenever the number or the window size
 * changes.
 */
#include "race/fenster/frmZahl.h"

#include "race/Chaos.h"
#include "shell/fenster/frmB.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"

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
        // Only a changed text is fitted again, and show and raise happen only while the window is
        // hidden.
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

void FrmZahl::countdownFolgen(bool sichtbar, const QString &zahl)
{
    sicher(QStringLiteral("frmZahl.Countdown "), [&] {
        // At the end of the countdown the window is hidden and loses modality only if the
        // countdown had opened it; both flags are cleared in any case.
        if (!sichtbar) {
            if (m_countdown) {
                hide();
                setWindowModality(Qt::NonModal);
            }
            m_countdown = m_vonHandZu = false;
            return;
        }
        if (!m_countdown) {
            // Without the extra-window setting, the countdown never opens this window.
            if (!frmA.parChaosCountDownextrafenster)
                return;
            m_countdown = true;
            m_vonHandZu = false;
            // Hidden first, because modality set on a visible window takes effect only after it is
            // shown again; zeigen then shows it.
            hide();
            setWindowModality(Qt::ApplicationModal);
        }
        // After Space has closed it, later countdown steps leave it hidden.
        if (!m_vonHandZu)
            zeigen(zahl);
    });
}

void FrmZahl::schriftAnpassen()
{
    // The largest size at which the number fits the label, less 20 twips
    // each way.
    const frmB::Feld feld = frmB::feldAus(Label1);
    // An empty number is measured as 8, and a font with no point size starts the fit at 8.
    const QString t = AusgZahl.isEmpty() ? QStringLiteral("8") : AusgZahl;
    QFont f = Label1->font();
    const double start = f.pointSizeF() > 0 ? f.pointSizeF() : 8;
    f.setPointSizeF(frmB::MaxSchriftGross(t, feld.höhe - 20, feld.breite - 20, f.family(), f.bold(), start));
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
        // A close by hand is remembered only during a countdown.
        m_vonHandZu = m_countdown;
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
