// The PC clock and the program's timers.
//
// `modTimer::PcZeit()` is the monotonic PC clock in seconds (4 decimals).
// Every timer that drives a race is a ZkTimer.  Tests switch on the test
// clock; from then on time stands still until `TestUhrVorrücken` advances
// it, and each ZkTimer fires, in order of its due time, as the clock passes
// it.  A 30-minute heat then runs in milliseconds.
#pragma once

#include <QObject>
#include <QtGlobal>

class QTimer;

namespace modTimer {
// Seconds since the program started, rounded to 4 decimals.
double PcZeit();
// Milliseconds since the program started.
qint64 PcZeitMs();

// Test clock.
void TestUhrEinschalten(qint64 startMs = 0);
bool TestUhrAktiv();
// Advances the test clock by ms, firing every due timer on the way.
void TestUhrVorrücken(qint64 ms);
} // namespace modTimer

class ZkTimer : public QObject {
    Q_OBJECT
public:
    explicit ZkTimer(QObject *parent = nullptr);
    ~ZkTimer() override;

    void setInterval(int ms);
    int interval() const { return m_intervall; }
    void setSingleShot(bool einmal) { m_einmal = einmal; }
    bool isSingleShot() const { return m_einmal; }
    bool isActive() const;

    // Enabled = on (the timer runs while enabled, as the windows expect).
    void setEnabled(bool an) { an ? start() : stop(); }

public slots:
    void start();
    void start(int ms);
    void stop();

signals:
    void timeout();

private:
    friend struct TestUhrIntern;
    int m_intervall = 0;
    bool m_einmal = false;
    bool m_aktivTest = false;
    qint64 m_fälligMs = 0;
    qint64 m_reihenfolge = 0;
    QTimer *m_timer = nullptr;
};
