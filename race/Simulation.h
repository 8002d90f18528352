// Simulation mode (frmA.DemoVersion): lap impulses without hardware.
//
// Clicks on a lane's laps field and the keys 1..8 call lblRunden_Click
// (Rundenzaehlung.h).  The automatic laps come from one timer per display
// slot (timerDemo 1..8): each fires after a random interval of
// AutoZeitMin..AutoZeitMax seconds and acts as a click on its slot.  The
// random source is seedable, so a run can be repeated.
#pragma once

#include "race/Daten.h"

#include <QObject>
#include <array>
#include <memory>
#include <random>

class ZkTimer;

class DemoSimulation : public QObject {
    Q_OBJECT
public:
    DemoSimulation();
    ~DemoSimulation() override;

    // Interval of the next automatic lap in ms (at least 1).
    int zufallsIntervall();
    void seed(uint32_t wert) { m_zufall.seed(wert); }

    // Set-up of a heat: with AutoZeiten and DemoVersion timer i gets i x 100
    // ms; otherwise all timers stop.
    void beiSetup();
    // F12: AutoZeiten on/off.
    void umschalten();
    // All timers on with fresh random intervals / all off (caution).
    void allesStarten();
    void allesStoppen();

    ZkTimer *timer(int slot) const;

private:
    void abgelaufen(int slot);
    std::array<ZkTimer *, MaxSpuren + 1> m_timer{};
    std::mt19937 m_zufall{12345u};
};

// The one simulation of the program.
DemoSimulation &Simulation();
