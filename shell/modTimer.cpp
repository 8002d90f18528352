/*
 * Supplies the PC clock in milliseconds and in seconds, and ZkTimer, which runs on a QTimer
 * normally but on a simulated schedule while the test clock is on. ZkTimer::start checks the test
 * flag on each call. In test mode, TestUhrIntern records the timer's due time and a sequence
 * number. TestUhrVorrücken then repeatedly picks the earliest due timer, with ties going to the
 * lower sequence number, moves the clock to it, reschedules or unregisters it, and emits timeout.
 */
#include "shell/modTimer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
QElapsedTimer &echteUhr()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}
bool testUhr = false;
qint64 testJetztMs = 0;
qint64 zähler = 0;
std::vector<ZkTimer *> &testTimer()
{
    static std::vector<ZkTimer *> v;
    return v;
}
} // namespace

struct TestUhrIntern {
    static void anmelden(ZkTimer *t)
    {
        auto &v = testTimer();
        if (std::find(v.begin(), v.end(), t) == v.end())
            v.push_back(t);
        t->m_aktivTest = true;
        // A single-shot timer with interval 0 is due at once; a repeating one waits at least 1 ms,
        // so with the clock at 100 and interval 0 it is due at 101.
        t->m_fälligMs = testJetztMs + std::max(t->m_intervall, t->m_einmal ? 0 : 1);
        // The fresh sequence number puts this timer behind others due at the same time.
        t->m_reihenfolge = ++zähler;
    }
    static void abmelden(ZkTimer *t)
    {
        auto &v = testTimer();
        v.erase(std::remove(v.begin(), v.end(), t), v.end());
        t->m_aktivTest = false;
    }
    static void vorrücken(qint64 ms)
    {
        const qint64 ziel = testJetztMs + std::max<qint64>(ms, 0);
        for (;;) {
            ZkTimer *nächster = nullptr;
            for (ZkTimer *t : testTimer()) {
                if (t->m_fälligMs > ziel)
                    continue;
                if (!nächster || t->m_fälligMs < nächster->m_fälligMs
                    || (t->m_fälligMs == nächster->m_fälligMs && t->m_reihenfolge < nächster->m_reihenfolge))
                    nächster = t;
            }
            if (!nächster)
                break;
            // max keeps the clock from moving backwards.
            testJetztMs = std::max(testJetztMs, nächster->m_fälligMs);
            if (nächster->m_einmal) {
                abmelden(nächster);
            } else {
                nächster->m_fälligMs += std::max(nächster->m_intervall, 1);
                nächster->m_reihenfolge = ++zähler;
            }
            // Emitting after rescheduling lets a slot call stop or start on this timer; a 1 ms
            // repeating timer advanced by 10 ms fires 10 times.
            emit nächster->timeout();
        }
        testJetztMs = ziel;
    }
};

namespace modTimer {
qint64 PcZeitMs()
{
    return testUhr ? testJetztMs : echteUhr().elapsed();
}

double PcZeit()
{
    if (testUhr)
        return double(testJetztMs) / 1000.0;
    const qint64 ns = echteUhr().nsecsElapsed();
    // Rounds to 0.1 ms: 1234567890 ns gives 12345.6789, rounded to 12346, so 1.2346 s.
    return std::round(double(ns) / 1e5) / 1e4;
}

void TestUhrEinschalten(qint64 startMs)
{
    testUhr = true;
    testJetztMs = startMs;
}

bool TestUhrAktiv()
{
    return testUhr;
}

void TestUhrVorrücken(qint64 ms)
{
    TestUhrIntern::vorrücken(ms);
}
} // namespace modTimer

ZkTimer::ZkTimer(QObject *parent) : QObject(parent) {}

ZkTimer::~ZkTimer()
{
    TestUhrIntern::abmelden(this);
}

void ZkTimer::setInterval(int ms)
{
    m_intervall = std::max(ms, 0);
    if (m_timer)
        m_timer->setInterval(m_intervall);
}

bool ZkTimer::isActive() const
{
    return m_aktivTest || (m_timer && m_timer->isActive());
}

void ZkTimer::start(int ms)
{
    setInterval(ms);
    start();
}

void ZkTimer::start()
{
    if (modTimer::TestUhrAktiv()) {
        if (m_timer)
            m_timer->stop();
        TestUhrIntern::anmelden(this);
        return;
    }
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        connect(m_timer, &QTimer::timeout, this, [this] {
            if (m_einmal)
                m_timer->stop();
            emit timeout();
        });
    }
    // A repeating timer of 0 ms would fire without pause.
    m_timer->start(m_einmal ? m_intervall : std::max(m_intervall, 1));
}

void ZkTimer::stop()
{
    TestUhrIntern::abmelden(this);
    if (m_timer)
        m_timer->stop();
}
