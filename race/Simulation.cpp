/*
 * Drives simulated lap impulses with one ZkTimer per display slot 1..MaxSpuren. The constructor
 * wires each timer to abgelaufen for its slot, which rearms the timer with a fresh random interval
 * and then acts as a click on that slot through lblRunden_Click. beiSetup, umschalten and
 * allesStarten/allesStoppen start or stop the timers from frmA.AutoZeiten and frmA.DemoVersion.
 * Intervals come from the member Mersenne Twister, so a fixed seed repeats a run.
 */
#include "race/Simulation.h"

#include "shell/Einstellungen.h"
#include "race/Rundenzaehlung.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <cmath>

DemoSimulation::DemoSimulation()
{
    // Slots are 1-based: index 0 of m_timer stays null, which is why timer() rejects slot 0.
    for (int i = 1; i <= MaxSpuren; ++i) {
        m_timer[size_t(i)] = new ZkTimer(this);
        connect(m_timer[size_t(i)], &ZkTimer::timeout, this, [this, i] { abgelaufen(i); });
    }
}

DemoSimulation::~DemoSimulation() = default;

ZkTimer *DemoSimulation::timer(int slot) const
{
    return (slot >= 1 && slot <= MaxSpuren) ? m_timer[size_t(slot)] : nullptr;
}

int DemoSimulation::zufallsIntervall()
{
    std::uniform_real_distribution<double> gleich(0.0, 1.0);
    // Example: AutoZeitMin 2 and AutoZeitMax 5 with a draw of 0.3 give x = 1.5, which is below the
    // minimum, so x becomes 3.5 and the interval 3500 ms.
    double x = double(frmA.AutoZeitMax) * gleich(m_zufall);
    if (x < frmA.AutoZeitMin)
        x += frmA.AutoZeitMin;
    // A repeating timer of 0 ms would fire without pause.
    return std::max(1, int(std::lround(1000.0 * x)));
}

void DemoSimulation::beiSetup()
{
    for (int i = 1; i <= MaxSpuren; ++i) {
        if (frmA.AutoZeiten && frmA.DemoVersion)
            m_timer[size_t(i)]->start(i * 100);
        else
            m_timer[size_t(i)]->stop();
    }
}

void DemoSimulation::umschalten()
{
    frmA.AutoZeiten = !frmA.AutoZeiten;
    if (frmA.AutoZeiten)
        allesStarten();
    else
        allesStoppen();
}

void DemoSimulation::allesStarten()
{
    if (!frmA.AutoZeiten)
        return;
    for (int i = 1; i <= MaxSpuren; ++i)
        m_timer[size_t(i)]->start(zufallsIntervall());
}

void DemoSimulation::allesStoppen()
{
    for (int i = 1; i <= MaxSpuren; ++i)
        m_timer[size_t(i)]->stop();
}

void DemoSimulation::abgelaufen(int slot)
{
    sicher(QStringLiteral("frmRennFenster.timerDemo_Timer "), [&] {
        // The timer is rearmed before the click is processed, so its next interval is set whatever
        // the click does.
        m_timer[size_t(slot)]->setInterval(zufallsIntervall());
        m_timer[size_t(slot)]->start();
        lblRunden_Click(slot);
    });
}

DemoSimulation &Simulation()
{
    // Created on first use and never deleted.
    static DemoSimulation *s = new DemoSimulation();
    return *s;
}
