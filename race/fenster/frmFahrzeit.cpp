/*
 * Runs the driving-time window of centre operation: a fixed row of minute controls, one column of
 * controls per lane (up to MaxSpuren, indices 1-based), and buttons that act on all lanes. The
 * constructor builds every widget once and connects each button to a Center call followed by a
 * refresh of the affected column; laden() then fills captions, colours and texts from Daten, hides
 * the columns beyond frmA.AnzahlSpuren and shows the window. While the window is loaded,
 * Center::Beobachter points at resteZeigen so running lanes' remaining times keep updating. Hiding
 * the window unloads it once: the observer is cleared and Center and the race window are told.
 */
#include "race/fenster/frmFahrzeit.h"

#include "race/Centerbetrieb.h"
#include "race/Daten.h"
#include "race/RennTexte.h"
#include "race/Rennablauf.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHideEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

namespace {
const QString TAG = QStringLiteral("frmFahrzeit.");
const QString MIME = QStringLiteral("application/x-zirkotak-spur");

// Twips of the layout to pixels (15 twips a pixel at 96 dpi).
int px(int twips)
{
    // Integer division truncates: px(3012) is 200, not 200.8, so every layout measure in this
    // window is rounded down to whole pixels.
    return twips / 15;
}

QColor farbeFahrzeit(int32_t win)
{
    return QColor::fromRgb(WinFarbeZuRgb(win));
}

void gelb(QLineEdit *e)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Base, farbeFahrzeit(0x0080FFFF));
    p.setColor(QPalette::Text, Qt::black);
    e->setPalette(p);
}

// A catalogue text that comes back empty falls back to the built-in text, so buttons and the title
// are never blank.
QString katalogText(int nr, const char *ersatz)
{
    const QString t = modT::text(nr);
    return t.isEmpty() ? QString::fromUtf8(ersatz) : t;
}
} // namespace

// ------------------------------------------------------------ lane caption

FahrzeitSpurLabel::FahrzeitSpurLabel(int spur, QWidget *parent) : QLabel(parent), m_spur(spur)
{
    setObjectName(QStringLiteral("lblSpur_%1").arg(spur));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    // Each caption is both a drag source and a drop target; dropping one caption on another asks
    // Center to exchange the two lanes.
    setAcceptDrops(true);
}

void FahrzeitSpurLabel::mousePressEvent(QMouseEvent *e)
{
    // The press point is kept so mouseMoveEvent can measure how far the mouse has travelled since
    // the press.
    m_druck = e->position().toPoint();
    QLabel::mousePressEvent(e);
}

void FahrzeitSpurLabel::mouseMoveEvent(QMouseEvent *e)
{
    // A drag begins only with the left button held and after a move of at least the platform's
    // drag distance, so a plain click on a caption starts nothing.
    if (!(e->buttons() & Qt::LeftButton)
        || (e->position().toPoint() - m_druck).manhattanLength() < QApplication::startDragDistance())
        return;
    // The payload is the caption text, not the lane number; the receiving side maps the text back
    // to its lane through Center::QuelleAusBeschriftung.
    auto *daten = new QMimeData();
    daten->setData(MIME, text().toUtf8());
    daten->setText(text());
    auto *drag = new QDrag(this);
    drag->setMimeData(daten);
    drag->setPixmap(grab());
    drag->exec(Qt::MoveAction);
}

void FahrzeitSpurLabel::dragEnterEvent(QDragEnterEvent *e)
{
    // Only drags that carry this window's own format are accepted, so plain text dragged in from
    // elsewhere is refused.
    if (e->mimeData()->hasFormat(MIME))
        e->acceptProposedAction();
}

void FahrzeitSpurLabel::dropEvent(QDropEvent *e)
{
    if (!e->mimeData()->hasFormat(MIME))
        return;
    e->acceptProposedAction();
    // The signal carries the lane of the caption dropped on and the caption text that was dragged;
    // FrmFahrzeit turns this into a lane exchange.
    emit abgelegt(m_spur, QString::fromUtf8(e->mimeData()->data(MIME)));
}

// ------------------------------------------------------------ window

FrmFahrzeit::FrmFahrzeit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFahrzeit"));
    // Modeless and kept on top, so the race window behind it stays usable while driving times are
    // booked.
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setGeometry(px(120), px(480), px(3012), px(552));
    txtFahrzeit = new QLineEdit(this);
    txtFahrzeit->setObjectName(QStringLiteral("txtFahrzeit"));
    txtFahrzeit->setGeometry(px(3360), px(480), px(735), px(420));
    QFont f(QStringLiteral("Arial"), 12);
    f.setBold(true);
    txtFahrzeit->setFont(f);
    gelb(txtFahrzeit);
    Label1 = new QLabel(QStringLiteral("Min"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(px(4200), px(600));
    cmdMinus = new QPushButton(QStringLiteral("-"), this);
    cmdMinus->setObjectName(QStringLiteral("cmdMinus"));
    cmdMinus->setGeometry(px(4560), px(480), px(492), px(372));
    cmdPlus = new QPushButton(QStringLiteral("+"), this);
    cmdPlus->setObjectName(QStringLiteral("cmdPlus"));
    cmdPlus->setGeometry(px(5280), px(480), px(492), px(372));

    for (int k = 1; k <= MaxSpuren; ++k) {
        // Columns are 1200 twips apart: lane 3 starts at x = 2520 twips, which is 168 pixels.
        const int x = 120 + 1200 * (k - 1);
        // The arrays are indexed by lane number from 1; this loop leaves slot 0 null.
        const size_t i = size_t(k);
        lblSpur[i] = new FahrzeitSpurLabel(k, this);
        lblSpur[i]->setGeometry(px(x), px(1320), px(1092), px(2892));
        // Lowered so the caption forms the background of its column and the fields and buttons
        // placed over it stay on top.
        lblSpur[i]->lower();
        connect(lblSpur[i], &FahrzeitSpurLabel::abgelegt, this,
                [this](int ziel, const QString &b) { lblSpur_DragDrop(ziel, b); });
        auto feld = [this, k, x](const char *name, int oben) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(k));
            e->setGeometry(px(x + 120), px(oben), px(852), px(300));
            return e;
        };
        auto knopf = [this, k, x](const char *name, const QString &text, int oben) {
            auto *b = new QPushButton(text, this);
            b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(k));
            b->setGeometry(px(x + 120), px(oben), px(852), px(372));
            b->setAutoDefault(false);
            return b;
        };
        txtRest[i] = feld("txtRest", 1680);
        // Read-only because its text only ever comes from Center::RestText.
        txtRest[i]->setReadOnly(true);
        txtRest[i]->setAlignment(Qt::AlignCenter);
        Command1[i] = knopf("Command1", QStringLiteral("Zubuchen"), 2040);
        Command2[i] = knopf("Command2", QStringLiteral("Start"), 2520);
        cmdEnde[i] = knopf("cmdEnde", QStringLiteral("Ende"), 3000);
        txtFahrer[i] = feld("txtFahrer", 3480);
        txtAuto[i] = feld("txtAuto", 3840);
        gelb(txtFahrer[i]);
        gelb(txtAuto[i]);

        // Each lane button calls Center first and then redraws only that column, so the remaining
        // time and the Start/Stop text follow at once.
        connect(Command1[i], &QPushButton::clicked, this, [this, k] {
            Center::Zubuchen(k, minuten());
            spalteZeigen(k);
        });
        connect(Command2[i], &QPushButton::clicked, this, [this, k] {
            Center::StartStop(k);
            spalteZeigen(k);
        });
        connect(cmdEnde[i], &QPushButton::clicked, this, [this, k] {
            Center::Ende(k);
            spalteZeigen(k);
        });
        // textChanged also fires on setText, so Daten follows both typing and the values laden and
        // spalteZeigen write back.
        connect(txtFahrer[i], &QLineEdit::textChanged, this, [k](const QString &t) { Daten.FahrzeitFahrer[k] = t; });
        connect(txtAuto[i], &QLineEdit::textChanged, this, [k](const QString &t) { Daten.FahrzeitAuto[k] = t; });
    }

    cmdAbbrechen = new QPushButton(this);
    cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    cmdAbbrechen->resize(px(2172), px(375));
    cmdAbbrechen->setAutoDefault(false);
    auto alle = [this](const char *name, int x) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(px(x), px(4920), px(1860), px(372));
        b->setAutoDefault(false);
        return b;
    };
    cmdAlleStart = alle("cmdAlleStart", 120);
    cmdAlleStop = alle("cmdAlleStop", 2100);
    cmdAlleEnde = alle("cmdAlleEnde", 4080);

    connect(Slider1, &QSlider::valueChanged, this,
            [this](int w) { txtFahrzeit->setText(QString::number(w)); });
    // textEdited fires only when the user types, so the setText done by the slider's handler does
    // not loop back into txtFahrzeit_Change.
    connect(txtFahrzeit, &QLineEdit::textEdited, this, [this](const QString &t) { txtFahrzeit_Change(t); });
    // Leaving the field always replaces what was typed with the slider's value, which undoes
    // partial or rejected entries.
    connect(txtFahrzeit, &QLineEdit::editingFinished, this,
            [this] { txtFahrzeit->setText(QString::number(Slider1->value())); });
    // Center computes the next step; setValue keeps it inside the slider's range and its
    // valueChanged then updates the field.
    connect(cmdPlus, &QPushButton::clicked, this, [this] { Slider1->setValue(Center::Plus(Slider1->value())); });
    connect(cmdMinus, &QPushButton::clicked, this, [this] { Slider1->setValue(Center::Minus(Slider1->value())); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, &FrmFahrzeit::cmdAbbrechen_Click);
    // Only the shown lanes are redrawn, bounded by both the configured lane count and MaxSpuren.
    auto alleZeigen = [this] {
        for (int k = 1; k <= frmA.AnzahlSpuren && k <= MaxSpuren; ++k)
            spalteZeigen(k);
    };
    connect(cmdAlleStart, &QPushButton::clicked, this, [alleZeigen] {
        Center::AlleStarten();
        alleZeigen();
    });
    connect(cmdAlleStop, &QPushButton::clicked, this, [alleZeigen] {
        Center::AlleStoppen();
        alleZeigen();
    });
    connect(cmdAlleEnde, &QPushButton::clicked, this, [alleZeigen] {
        Center::AlleBeenden();
        alleZeigen();
    });
}

int FrmFahrzeit::minuten() const
{
    // The minutes booked by Zubuchen are whatever the slider holds, including values typed into
    // the field.
    return Slider1->value();
}

void FrmFahrzeit::laden()
{
    sicher(TAG + QStringLiteral("Form_Load "), [this] {
        // Everything in Form_Load runs inside sicher under one error tag.
        setWindowTitle(katalogText(284, "Fahrzeit"));
        cmdAbbrechen->setText(RennText(13).isEmpty() ? QStringLiteral("Abbrechen") : RennText(13));
        cmdAlleStart->setText(katalogText(790, "Alle starten"));
        cmdAlleStop->setText(katalogText(791, "Alle stoppen"));
        cmdAlleEnde->setText(katalogText(792, "Alle beenden"));
        // Center is told of the opening before its minute limits and start value are read below.
        Center::FensterGeöffnet();
        // Signals are blocked while the range and start value are set; the field is filled once
        // afterwards, on the following line.
        Slider1->blockSignals(true);
        Slider1->setRange(Center::MinutenMin, Center::MinutenMax);
        Slider1->setValue(Center::MinutenStart);
        Slider1->blockSignals(false);
        txtFahrzeit->setText(QString::number(Slider1->value()));
        SpurDaten();
        // The base width covers five columns; each shown lane beyond the fifth adds 1220 twips.
        // With 8 lanes that gives 6204 + 3 * 1220 = 9864 twips, or 657 pixels.
        int breite = 6204;
        const int n = std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren);
        for (int k = 1; k <= MaxSpuren; ++k) {
            const size_t i = size_t(k);
            const bool da = k <= n;
            // Columns beyond the lane count are hidden rather than removed, so a later laden with
            // more lanes can show them again.
            for (QWidget *w : {(QWidget *)lblSpur[i], (QWidget *)txtRest[i], (QWidget *)Command1[i],
                               (QWidget *)Command2[i], (QWidget *)cmdEnde[i], (QWidget *)txtFahrer[i],
                               (QWidget *)txtAuto[i]})
                w->setVisible(da);
            if (!da)
                continue;
            lblSpur[i]->setText(Daten.SpurBezeichnung[k]);
            QPalette p = lblSpur[i]->palette();
            p.setColor(QPalette::Window, farbeFahrzeit(Daten.SpurFarbeHintergrund[k]));
            p.setColor(QPalette::WindowText, farbeFahrzeit(Daten.SpurFarbeVordergrund[k]));
            lblSpur[i]->setPalette(p);
            txtFahrer[i]->setText(Daten.FahrzeitFahrer[k]);
            txtAuto[i]->setText(Daten.FahrzeitAuto[k]);
            spalteZeigen(k);
            if (k > 5)
                breite += 1220;
        }
        setFixedSize(px(breite), px(5460));
        // Abbrechen is centred horizontally in the final width, which is why it is only positioned
        // once that width is known.
        cmdAbbrechen->move(px(breite) / 2 - cmdAbbrechen->width() / 2, px(4440));
        // From here on Center calls resteZeigen whenever remaining times change; hideEvent clears
        // this again.
        Center::Beobachter = [this] { resteZeigen(); };
        // Marks the window as loaded, so the next programmatic hide runs the unload in hideEvent
        // exactly once.
        m_entladen = false;
        show();
        raise();
        activateWindow();
    });
}

void FrmFahrzeit::spalteZeigen(int k)
{
    if (k < 1 || k > MaxSpuren)
        return;
    const size_t i = size_t(k);
    txtRest[i]->setText(Center::RestText(k));
    // A paused lane offers "Start" and a running one offers "Stop".
    Command2[i]->setText(Daten.FahrzeitPause[k] ? QStringLiteral("Start") : QStringLiteral("Stop"));
    // Setting only on a difference avoids a needless textChanged and keeps the cursor where it is
    // while the user types.
    if (txtFahrer[i]->text() != Daten.FahrzeitFahrer[k])
        txtFahrer[i]->setText(Daten.FahrzeitFahrer[k]);
    if (txtAuto[i]->text() != Daten.FahrzeitAuto[k])
        txtAuto[i]->setText(Daten.FahrzeitAuto[k]);
}

void FrmFahrzeit::resteZeigen()
{
    // Only lanes that still have time and are not paused are rewritten, since only their remaining
    // time changes between calls.
    for (int k = 1; k <= frmA.AnzahlSpuren && k <= MaxSpuren; ++k)
        if (Daten.FahrzeitRest[k] > 0 && !Daten.FahrzeitPause[k])
            txtRest[size_t(k)]->setText(Center::RestText(k));
}

void FrmFahrzeit::txtFahrzeit_Change(const QString &text)
{
    const QString t = text.trimmed();
    // A field being typed over (empty, or only a sign so far) waits for
    // the next key; the end of the entry puts the slider's value back.
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+"))
        return;
    // Center parses the text with the slider maximum as its upper limit; any result of zero or
    // below counts as invalid.
    const int w = Center::MinutenAusText(t, Slider1->maximum());
    if (w > 0) {
        // Signals are blocked so the valueChanged handler does not rewrite the field while the
        // user is still typing in it.
        Slider1->blockSignals(true);
        Slider1->setValue(w);
        Slider1->blockSignals(false);
    } else {
        // An invalid entry is replaced at once with the slider's current value.
        txtFahrzeit->setText(QString::number(Slider1->value()));
    }
}

void FrmFahrzeit::lblSpur_DragDrop(int ziel, const QString &beschriftung)
{
    sicher(TAG + QStringLiteral("lblSpur_DragDrop "), [&] {
        const int quelle = Center::QuelleAusBeschriftung(beschriftung);
        // An unknown caption, which gives a source below 1, or a drop onto the lane's own caption
        // does nothing.
        if (quelle < 1 || quelle == ziel)
            return;
        Center::Tauschen(quelle, ziel);
        // Both columns are redrawn, because the exchange changes the data of both lanes.
        spalteZeigen(ziel);
        spalteZeigen(quelle);
    });
}

void FrmFahrzeit::cmdAbbrechen_Click()
{
    hide();
    // Closing the window this way flags the race data as new for the rest of the program.
    Daten.RennDatenNeu = true;
}

void FrmFahrzeit::reject()
{
    // Esc and the window's close button reach reject, so they close the window exactly as
    // Abbrechen does.
    cmdAbbrechen_Click();
}

void FrmFahrzeit::schließen()
{
    // Calling this on a window that is not loaded, or was already unloaded, does nothing.
    if (!m_entladen)
        cmdAbbrechen_Click();
}

void FrmFahrzeit::hideEvent(QHideEvent *e)
{
    // Only a hide done by the program unloads; a spontaneous hide from the window system, such as
    // minimizing, keeps the window loaded. m_entladen starts true, so a hide before the first
    // laden changes nothing.
    if (!e->spontaneous() && !m_entladen) {
        m_entladen = true;
        Center::Beobachter = nullptr;
        Center::FensterGeschlossen();
        // the race window is active again
        Steuerung().Aktivieren();
    }
    QDialog::hideEvent(e);
}

FrmFahrzeit &frmFahrzeit()
{
    // Created on first use without a parent and kept for the whole run; every caller gets the same
    // window.
    static FrmFahrzeit *f = new FrmFahrzeit();
    return *f;
}

void FahrzeitFensterZeigen()
{
    // An already open, visible window is only brought forward; in every other case laden refills
    // it from Daten and shows it.
    if (Daten.FahrzeitFensterOffen && frmFahrzeit().isVisible()) {
        frmFahrzeit().raise();
        frmFahrzeit().activateWindow();
        return;
    }
    frmFahrzeit().laden();
}

void FahrzeitFensterSchliessen()
{
    frmFahrzeit().schließen();
}
