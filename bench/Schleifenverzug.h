// How late the event loop comes round.  A probe thread ticks every
// `abstandMs` on the steady clock and posts each tick into the event loop;
// the loop notes, when it gets to the tick, how long after its due time that
// was.  What lies in between is whatever held the loop (a lap booked, a
// repaint, a database write) and the wake-up.  A posted event wakes the loop
// at once, so the figure is not rounded to the dispatcher's millisecond
// timer slots as a QTimer's would be.  Used by the benchmarks and the soak
// test; the figures are collected per window (`neu()` starts one).
#pragma once

#include <QObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

class Schleifenverzug : public QObject {
public:
    explicit Schleifenverzug(int abstandMs = 5, QObject *eltern = nullptr)
        : QObject(eltern)
        , abstand(abstandMs)
    {
    }
    ~Schleifenverzug() override { anhalten(); }

    void starten()
    {
        anhalten();
        verzugUs.clear();
        läuft = true;
        aktiv = true;
        taktgeber = std::thread([this] {
            using Uhr = std::chrono::steady_clock;
            auto fällig = Uhr::now();
            while (läuft) {
                fällig += std::chrono::milliseconds(abstand);
                std::this_thread::sleep_until(fällig);
                QMetaObject::invokeMethod(
                    this,
                    [this, fällig] {
                        if (aktiv)
                            verzugUs.push_back(
                                std::max(0.0, std::chrono::duration<double, std::micro>(Uhr::now() - fällig).count()));
                    },
                    Qt::QueuedConnection);
            }
        });
    }
    // Ticks still on their way are not counted.
    void anhalten()
    {
        aktiv = false;
        läuft = false;
        if (taktgeber.joinable())
            taktgeber.join();
    }
    // A new window of figures.
    void neu() { verzugUs.clear(); }

    // The lag below which a share `q` (0..1) of the ticks came, in µs.
    double quantilUs(double q) const
    {
        if (verzugUs.empty())
            return 0;
        std::vector<double> v = verzugUs;
        const size_t i = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
        std::nth_element(v.begin(), v.begin() + long(i), v.end());
        return v[i];
    }
    double p50Us() const { return quantilUs(0.50); }
    double p99Us() const { return quantilUs(0.99); }
    size_t anzahl() const { return verzugUs.size(); }
    // The lags of this window, in µs, in the order they came.
    const std::vector<double> &proben() const { return verzugUs; }

private:
    int abstand;
    std::atomic<bool> läuft{false};
    bool aktiv = false; // read and written on the loop's thread only
    std::thread taktgeber;
    std::vector<double> verzugUs;
};
