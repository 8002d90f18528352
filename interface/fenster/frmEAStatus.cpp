/*
 * Shows an interface's lane relays and traffic-light lamps as filled or empty squares in an
 * always-on-top tool window, one at a time. anbinden hooks the relay and lamp signals: while
 * eaTest is set, the first signal builds and shows a window and later ones refresh its lane or
 * lamp row. Three single-shot timers all close the window, and each refresh stops and starts them
 * so the latest change sets the delay. The global EAStatusOffen follows whether a window is open.
 */
#include "interface/fenster/frmEAStatus.h"
#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"

#include "shell/Einstellungen.h"
#include "interface/Schnittstelle.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

bool EAStatusOffen = false;

namespace {
// Layout values are in twips; 1440 per inch at 96 dpi gives 15 twips per pixel.
int tw(int twips) { return twips / 15; }
QPointer<FrmEAStatus> &offen()
{
    // The QPointer turns null when the window deletes itself on close, so offen() never returns a
    // dangling pointer.
    static QPointer<FrmEAStatus> f;
    return f;
}
void quadrat(QFrame *f, const QColor &farbe, bool gefüllt)
{
    f->setStyleSheet(gefüllt ? QStringLiteral("background-color: %1; border: 1px solid black;").arg(farbe.name())
                             : QStringLiteral("background-color: transparent; border: 1px solid black;"));
    // The dynamic property gefuellt mirrors the shown state apart from the style sheet.
    f->setProperty("gefuellt", gefüllt);
}
} // namespace

FrmEAStatus::FrmEAStatus(Schnittstelle &schnittstelle, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_s(schnittstelle)
{
    setObjectName(QStringLiteral("frmEAStatus"));
    setWindowTitle(textOder(zusatztext::txtEAStatus, "E/A-Status"));
    // Showing without activation leaves focus in the window that sent the command.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(tw(5070), tw(1080));
    auto *l1 = new QLabel(textOder(zusatztext::txtBahnrelais, "Bahnrelais"), this);
    l1->setGeometry(tw(60), tw(120), tw(1100), tw(372));
    auto *l2 = new QLabel(textOder(zusatztext::txtAmpel, "Ampel"), this);
    l2->setGeometry(tw(60), tw(600), tw(1100), tw(372));
    for (int i = 0; i < 8; ++i) {
        m_bahn[i] = new QFrame(this);
        m_bahn[i]->setObjectName(QStringLiteral("Bahn_%1").arg(i));
        // Squares are 372 twips on a 480-twip pitch: lane square 7 starts at 1200 + 480 * 7 = 4560
        // and ends at 4932, inside the 5070 width.
        m_bahn[i]->setGeometry(tw(1200 + 480 * i), tw(120), tw(372), tw(372));
    }
    for (int i = 0; i < 5; ++i) {
        m_ampel[i] = new QFrame(this);
        m_ampel[i]->setObjectName(QStringLiteral("ampel_%1").arg(i));
        m_ampel[i]->setGeometry(tw(1200 + 480 * i), tw(600), tw(372), tw(372));
    }
    auto timer = [this] {
        auto *t = new ZkTimer(this);
        t->setSingleShot(true);
        connect(t, &ZkTimer::timeout, this, &QWidget::close);
        return t;
    };
    m_timer1 = timer();
    m_timer2 = timer();
    m_timer3 = timer();
    // Closing deletes the window; the destructor then clears EAStatusOffen.
    setAttribute(Qt::WA_DeleteOnClose);
    if (QScreen *sc = QGuiApplication::primaryScreen())
        move(sc->availableGeometry().center() - rect().center());
}

FrmEAStatus::~FrmEAStatus()
{
    // With the flag cleared, the next relay or lamp command builds a new window.
    EAStatusOffen = false;
}

FrmEAStatus *FrmEAStatus::fenster()
{
    return offen();
}

void FrmEAStatus::anbinden(Schnittstelle &s)
{
    auto zeigen = [&s](bool spur) {
        sicher(QStringLiteral("frmEAStatus.Anzeige "), [&s, spur] {
            if (!frmA.eaTest)
                return;
            // An open window only has the changed row redrawn; otherwise a new window is built and
            // aktivieren draws both rows.
            if (offen() && EAStatusOffen) {
                spur ? offen()->Spuranzeige() : offen()->Ampelanzeige();
                return;
            }
            offen() = new FrmEAStatus(s);
            offen()->show();
            offen()->aktivieren();
        });
    };
    // The connections use s as their context, so they end with the interface, which zeigen holds
    // by reference.
    QObject::connect(&s, &Schnittstelle::spurRelaisGesendet, &s, [zeigen] { zeigen(true); });
    QObject::connect(&s, &Schnittstelle::ampelRelaisGesendet, &s, [zeigen] { zeigen(false); });
}

void FrmEAStatus::aktivieren()
{
    EAStatusOffen = true;
    Spuranzeige();
    Ampelanzeige();
    // Opening closes the window after 3 s unless a refresh replaces this timer.
    m_timer1->start(3000);
    m_timer2->stop();
    m_timer3->stop();
}

void FrmEAStatus::Spuranzeige()
{
    // A relay change cancels the 3 s timers and arms the 10 s one; e.g. a lamp change at 0 s and a
    // relay change at 1 s close the window at 11 s.
    m_timer1->stop();
    m_timer2->stop();
    for (int i = 0; i < 8; ++i)
        quadrat(m_bahn[i], Qt::green, m_s.SpurRelais(i + 1));
    m_timer3->start(10000);
    raise();
}

void FrmEAStatus::Ampelanzeige()
{
    m_timer1->stop();
    m_timer3->stop();
    // A lamp change cancels the 10 s relay timer and arms the 3 s one, so the window then closes 3
    // s after that change.
    for (int i = 0; i < 5; ++i)
        quadrat(m_ampel[i], Qt::red, m_s.AmpelLampe(i + 1));
    m_timer2->start(3000);
    raise();
}
