// Lap times of a stored race for the lap-time chart: one series per driver
// and heat (round, heat, lane) from ZeitTab, read by key, with the caution
// laps and the series' best lap.
#pragma once

#include <QString>
#include <vector>

namespace Rundenzeiten {
struct Runde {
    int nr = 0;       // lap number
    double zeit = 0;  // lap time, s
    bool chaos = false;
};
struct Reihe {
    QString fahrer;
    int durchgang = 1, lauf = 1, spur = 0;
    std::vector<Runde> runden;  // in lap order; laps without a time left out
    int beste = -1;             // index of the best lap (lowest time of a lap outside a caution), -1 none
};
// Every heat of every driver of race `id`, ordered by round, heat and lane.
std::vector<Reihe> Reihen(qint64 id);
// Heats of the race as (round, heat), in order.
std::vector<std::pair<int, int>> Laeufe(const std::vector<Reihe> &reihen);
// "Runde 7: 5.123 s" (the hover text of a point).
QString PunktText(int runde, double zeit);
} // namespace Rundenzeiten
