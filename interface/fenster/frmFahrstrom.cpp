/*
 * Builds the manual lane-power dialog: per lane a coloured label and a toggle button in two rows
 * of four, plus cancel. Only lanes up to frmA.AnzahlSpuren are shown. Each button switches its
 * lane relay through the Schnittstelle and relabels itself from the state read back. öffnen keeps
 * at most one dialog, and a single-shot timer rejects it 10 s after it is built.
 */
#include "interface/fenster/frmFahrstrom.h"
#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"

#include "shell/Einstellungen.h"
#include "interface/Schnittstelle.h"
#include "shell/modError.h"
#include "shell/modT.h"
#include "shell/modTimer.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
int twFahrstrom(int twips)
{
    return twips / 15;
}
} // namespace

QColor FarbeAusZahl(qint32 zahl)
{
    // Example: 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF; the top byte is ignored.
    return QColor(zahl & 0xFF, (zahl >> 8) & 0xFF, (zahl >> 16) & 0xFF);
}

FrmFahrstrom::FrmFahrstrom(Schnittstelle &schnittstelle, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_s(schnittstelle)
{
    setObjectName(QStringLiteral("frmFahrstrom"));
    setWindowTitle(textOder(zusatztext::txtSpurrelais, "Spurrelais"));
    setFixedSize(twFahrstrom(4905), twFahrstrom(2625));
    setModal(false);
    const int links[4] = {120, 1320, 2520, 3720};
    const int knopfLinks[4] = {240, 1440, 2640, 3840};
    for (int i = 1; i <= 8; ++i) {
        // Lanes 1..4 fill the top row and 5..8 the bottom; lane 6 gets column 1 and the lower row,
        // so its label sits at x 1320, y 1200 twips.
        const int spalte = (i - 1) % 4;
        const bool unten = i > 4;
        m_label[i] = new QLabel(this);
        m_label[i]->setObjectName(QStringLiteral("lblSpur_%1").arg(i));
        m_label[i]->setAlignment(Qt::AlignCenter);
        m_label[i]->setAutoFillBackground(true);
        m_label[i]->setGeometry(twFahrstrom(links[spalte]), twFahrstrom(unten ? 1200 : 360), twFahrstrom(1092),
                                twFahrstrom(732));
        m_knopf[i] = new QPushButton(this);
        m_knopf[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
        m_knopf[i]->setGeometry(twFahrstrom(knopfLinks[spalte]), twFahrstrom(unten ? 1440 : 600), twFahrstrom(852),
                                twFahrstrom(372));
        // With autoDefault off, no lane button becomes the dialog's default, so Enter does not
        // toggle a relay.
        m_knopf[i]->setAutoDefault(false);
        // The button lies inside its label (x 240..1092 within 120..1212 twips), so it is raised
        // above it.
        m_knopf[i]->raise();
        connect(m_knopf[i], &QPushButton::clicked, this, [this, i] {
            sicher(QStringLiteral("frmFahrstrom.Command2_Click "), [this, i] { knopf(i); });
        });
    }
    auto *abbrechen = new QPushButton(modT::text(160), this);
    abbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    abbrechen->setGeometry(twFahrstrom(1320), twFahrstrom(2040), twFahrstrom(2292), twFahrstrom(375));
    abbrechen->setAutoDefault(false);
    // Cancel only closes the dialog; relay changes already sent stay as they are.
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    // Load: lanes in use only.
    for (int i = 1; i <= 8; ++i) {
        // Lanes beyond AnzahlSpuren are hidden and get no text, colours or button caption.
        const bool an = i <= frmA.AnzahlSpuren;
        m_label[i]->setVisible(an);
        m_knopf[i]->setVisible(an);
        if (!an)
            continue;
        m_label[i]->setText(frmA.txzÜSpur(i));
        QPalette pal = m_label[i]->palette();
        pal.setColor(QPalette::Window, FarbeAusZahl(frmA.parFarbeHiGruSpur(i)));
        pal.setColor(QPalette::WindowText, FarbeAusZahl(frmA.parFarbeVoGruSpur(i)));
        m_label[i]->setPalette(pal);
        beschriften(i);
    }
    m_timer1 = new ZkTimer(this);
    m_timer1->setSingleShot(true);
    // The timer is started only here and clicks do not restart it, so the dialog closes 10 s after
    // it was built, whatever is pressed.
    connect(m_timer1, &ZkTimer::timeout, this, &QDialog::reject);
    m_timer1->start(10000);
}

FrmFahrstrom *FrmFahrstrom::öffnen(Schnittstelle &schnittstelle, QWidget *parent)
{
    // The pointer clears when the dialog deletes itself on close, so the next call builds a fresh
    // one; while one is open it is reused with its original Schnittstelle and parent.
    static QPointer<FrmFahrstrom> offen;
    if (!offen) {
        offen = new FrmFahrstrom(schnittstelle, parent);
        offen->setAttribute(Qt::WA_DeleteOnClose);
    }
    offen->show();
    offen->raise();
    offen->activateWindow();
    return offen;
}

void FrmFahrstrom::beschriften(int spur)
{
    // The caption names the action a click takes: "0" while the relay is on (switch off), "I"
    // while it is off.
    m_knopf[spur]->setText(m_s.SpurRelais(spur) ? QStringLiteral("0") : QStringLiteral("I"));
}

void FrmFahrstrom::knopf(int spur)
{
    // The relay state is read back from the interface rather than kept here, so the caption
    // follows whatever SpurAus or SpurEin left.
    if (m_s.SpurRelais(spur))
        m_s.SpurAus(spur);
    else
        m_s.SpurEin(spur);
    beschriften(spur);
}
