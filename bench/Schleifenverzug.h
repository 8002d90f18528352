// How late the event loop comes round: a timer due every `abstandMs` on the
// real clock notes, each time it fires, how long after its due time that
// was.  What lies in between is whatever held the loop (a lap booked, a
// repaint, a database write).  Used by the benchmarks and the soak test;
// the figures are collected per window (`neu()` starts one).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <vector>

class Schleifenverzug : public QObject {
public:
    explicit Schleifenverzug(int abstandMs = 5, QObject *eltern = nullptr) : QObject(eltern), abstand(abstandMs)
    {
        zeitgeber.setSingleShot(true);
        zeitgeber.setTimerType(Qt::PreciseTimer);
        QObject::connect(&zeitgeber, &QTimer::timeout, this, [this] {
            const qint64 jetzt = uhr.nsecsElapsed();
            verzugUs.push_back(std::max(0.0, double(jetzt - fällig) / 1000.0));
            stellen();
        });
    }

    void starten()
    {
        uhr.start();
        verzugUs.clear();
        stellen();
    }
    void anhalten() { zeitgeber.stop(); }
    // A new window of figures.
    void neu() { verzugUs.clear(); }

    // The lag below which a share `q` (0..1) of the turns came, in µs.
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
    void stellen()
    {
        fällig = uhr.nsecsElapsed() + qint64(abstand) * 1000000;
        zeitgeber.start(abstand);
    }

    int abstand;
    QTimer zeitgeber;
    QElapsedTimer uhr;
    qint64 fällig = 0;
    std::vector<double> verzugUs;
};
