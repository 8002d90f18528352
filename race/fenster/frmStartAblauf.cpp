/*
 * Draws the start sequence as ten lamps in frames and mirrors the state of StartAblauf into them.
 * zeigen sets the button texts from the catalogue and shows the window maximised. aktualisieren
 * copies each lamp's colour and the paused flag into the controls, and hides the window once
 * Daten.StartAblaufAktiv is false. The buttons, Esc, the keys 1..8 and closing are handed to the
 * sequence functions, and no sequence state is kept here. anordnen recomputes the layout in twips
 * from the window size on every resize.
 */
#include "race/fenster/frmStartAblauf.h"

#include "race/Daten.h"
#include "shell/Einstellungen.h"
#include "race/Rundenzaehlung.h"
#include "race/StartAblauf.h"
#include "race/RennTexte.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

// One drawn lamp: a circle, dark, red or green.
class StartLampe : public QWidget {
public:
    // Mouse events pass through, so clicks on a lamp reach the window beneath it.
    explicit StartLampe(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setFarbe(int f)
    {
        // Repaints only on a real change; aktualisieren sets all ten lamps on each call, so
        // unchanged lamps cost no repaint.
        if (f != m_farbe) {
            m_farbe = f;
            update();
        }
    }
    int farbe() const { return m_farbe; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The circle is the largest that fits the shorter side less 4 px, centred: a 184×184
        // widget gets d = 180 at offset 2, which leaves room for the 2 px pen.
        const int d = std::min(width(), height()) - 4;
        const QRectF kreis((width() - d) / 2.0, (height() - d) / 2.0, d, d);
        // Rot and Gruen give red and green; Dunkel and any other value draw dark grey.
        const QColor c = m_farbe == StartAblaufDaten::Rot     ? QColor(230, 0, 0)
                         : m_farbe == StartAblaufDaten::Gruen ? QColor(0, 200, 0)
                                                              : QColor(60, 60, 60);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(c);
        p.drawEllipse(kreis);
        // Unless the simple light is chosen, a translucent cross-hatch is drawn over the colour.
        if (!frmA.parEinfachAmpel) {
            p.setBrush(QBrush(QColor(0, 0, 0, 90), Qt::DiagCrossPattern));
            p.drawEllipse(kreis);
        }
    }

private:
    int m_farbe = StartAblaufDaten::Dunkel;
};

namespace {
// The frame over a lamp.
class LampenRahmen : public QWidget {
public:
    explicit LampenRahmen(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        // The frame is hollow for the simple light and lightly cross-hatched otherwise; it is
        // inset by 1 px for the 2 px pen and gets the same geometry as its lamp.
        p.setBrush(frmA.parEinfachAmpel ? QBrush(Qt::NoBrush) : QBrush(QColor(0, 0, 0, 40), Qt::CrossPattern));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
};

// Catalogue text nr, or the given fallback when the catalogue yields an empty string.
QString text(int nr, const char *ersatz)
{
    const QString t = RennText(nr);
    return t.isEmpty() ? QString::fromUtf8(ersatz) : t;
}

constexpr double TWIPS = 15.0; // twips per pixel
} // namespace

FrmStartAblauf::FrmStartAblauf(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStartAblauf"));
    setWindowTitle(QStringLiteral("Start"));
    // Modal like the traffic light it stands for: the race window takes no
    // input while the sequence runs (showing it does not block).
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    // Slots 1..10 are used and slot 0 stays null. Each frame is created before its lamp, and Qt
    // stacks later siblings above earlier ones, so the lamp paints over its frame.
    for (int k = 1; k <= 10; ++k) {
        Shape11[size_t(k)] = new LampenRahmen(this);
        Shape11[size_t(k)]->setObjectName(QStringLiteral("Shape11_%1").arg(k));
        Shape[size_t(k)] = new StartLampe(this);
        Shape[size_t(k)]->setObjectName(QStringLiteral("Shape%1").arg(k));
    }
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(this);
    Command3->setObjectName(QStringLiteral("Command3"));
    // Command3 (resume) takes Command2's place and is shown only while paused.
    Command3->hide();
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    Label6->hide();
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    Label1->hide();
    connect(Command1, &QPushButton::clicked, this, &FrmStartAblauf::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmStartAblauf::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FrmStartAblauf::Command3_Click);
    // With no auto-default button, Enter clicks none of the three buttons.
    for (QPushButton *k : {Command1, Command2, Command3})
        k->setAutoDefault(false);
    resize(1024, 768);
}

void FrmStartAblauf::zeigen()
{
    sicher(QStringLiteral("frmStartAblauf.Form_Load "), [this] {
        // Each show reads the texts from the catalogue again, with German fallbacks.
        Command2->setText(text(249, "Pause"));
        Command3->setText(text(181, "Weiter"));
        Command1->setText(text(13, "Abbrechen"));
        Label6->setText(RennTextOhneKuerzel(250).isEmpty() ? QStringLiteral("Start angehalten") : RennTextOhneKuerzel(250));
        // The pause controls are reset to the running state before aktualisieren corrects them
        // from StartAblauf.
        Command2->show();
        Command3->hide();
        Label6->hide();
        aktualisieren();
        showMaximized();
        raise();
        activateWindow();
    });
}

void FrmStartAblauf::aktualisieren()
{
    sicher(QStringLiteral("frmStartAblauf.Anzeige "), [this] {
        const StartAblaufDaten &s = StartAblauf;
        // Lampe is indexed like Shape, 1..10.
        for (int k = 1; k <= 10; ++k)
            Shape[size_t(k)]->setFarbe(s.Lampe[size_t(k)]);
        // Pause and resume swap: exactly one of Command2 and Command3 is visible, and Label6 is
        // shown together with resume.
        Command2->setVisible(!s.StartUnterbrochen);
        Command3->setVisible(s.StartUnterbrochen);
        Label6->setVisible(s.StartUnterbrochen);
        Label1->setText(QString::number(s.Zufallszeit));
        Label1->setVisible(frmA.EntwicklungsVersion);
        // Once the sequence has ended, the window hides itself; when it is already hidden, nothing
        // happens.
        if (!Daten.StartAblaufAktiv && isVisible())
            hide();
    });
}

void FrmStartAblauf::anordnen()
{
    // In twips, w is a fifth of the width less 1500, h is at most w and is cut so that two rows
    // fit above the button band, with floors of 150. At 1024×768 px: W = 15360, H = 11520, w =
    // 2772, h = min(2772, 4960) = 2772, L = 450, T = 2338.
    const double W = width() * TWIPS, H = height() * TWIPS;
    const double w = std::max(150.0, (W - 1500) / 5);
    double h = std::min(w, W - 900);
    // the two rows must leave room for the buttons
    h = std::max(150.0, std::min(h, (H - 1300 - 300) / 2));
    const double L = (W - (5 * w + 600)) / 2;
    const double T = std::max(0.0, (H - 1000 - (2 * h + 300)) / 2);
    // Truncates, so 2772 twips become 184 px.
    auto px = [](double tw) { return int(tw / TWIPS); };
    for (int k = 1; k <= 10; ++k) {
        // Odd lamps form the top row and even lamps the bottom row, two per column: lamps 1 and 2
        // are in column 0, lamps 9 and 10 in column 4. Columns are w + 150 apart; at 1024×768 lamp
        // 2 lands at x = 30, y = px(5210) = 347.
        const int spalte = (k - 1) / 2;
        const bool unten = (k % 2) == 0;
        const QRect r(px(L + spalte * (w + 150)), px(unten ? T + h + 100 : T), std::max(1, px(w)),
                      std::max(1, px(h)));
        Shape[size_t(k)]->setGeometry(r);
        Shape11[size_t(k)]->setGeometry(r);
    }
    // The buttons sit 1000 twips above the bottom, y = 701 at 768 px. Pause/resume is under the
    // fourth column, skip under the fifth, and Label6 starts at the left and spans two lamp
    // widths.
    const int knopfY = px(H - 1000);
    Command2->setGeometry(px(L + 3 * (w + 150)), knopfY, px(w), px(500));
    Command3->setGeometry(Command2->geometry());
    Command1->setGeometry(px(L + 4 * (w + 150)), knopfY, px(w), px(500));
    Label6->setGeometry(px(150), knopfY, px(2 * w), px(500));
    Label1->setGeometry(px(150), px(150), px(2000), px(300));
}

void FrmStartAblauf::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    anordnen();
}

void FrmStartAblauf::Command1_Click()
{
    StartAblaufUeberspringen();
}

void FrmStartAblauf::Command2_Click()
{
    StartAblaufPause();
}

void FrmStartAblauf::Command3_Click()
{
    StartAblaufFortsetzen();
}

void FrmStartAblauf::keyPressEvent(QKeyEvent *e)
{
    const int k = e->key();
    // Esc is taken here as skip before QDialog handles it.
    if (k == Qt::Key_Escape) {
        Command1_Click();
        return;
    }
    // Keys 1..8 go to StartfensterTaste as the lane number, e.g. Key_3 gives 3.
    if (k >= Qt::Key_1 && k <= Qt::Key_8) {
        StartfensterTaste(k - Qt::Key_1 + 1);
        return;
    }
    QDialog::keyPressEvent(e);
}

// Any rejection of the dialog counts as skip, like Esc.
void FrmStartAblauf::reject()
{
    Command1_Click();
}

void FrmStartAblauf::closeEvent(QCloseEvent *e)
{
    // Closing the window is the start.
    if (Daten.StartAblaufAktiv)
        StartAblaufUeberspringen();
    QDialog::closeEvent(e);
}

FrmStartAblauf &frmStartAblauf()
{
    // Created without a parent on the first call and returned on every later call.
    static FrmStartAblauf *f = new FrmStartAblauf();
    return *f;
}
