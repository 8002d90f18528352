// The result of a stored race in short, as a board or a standing print
// shows it: per driver place, driver, car, laps and time, in placement
// order; and the race stored last.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace Kurzergebnis {
struct Zeile {
    QString platz, fahrer, auto_;
    QString runden; // two decimals (a fraction entered at the end of a time race)
    QString zeit;   // [h:]m:ss.hh
};
struct Ergebnis {
    QString titel; // the race's name
    std::vector<Zeile> zeilen;
};

// The race stored last: the highest race id (the placeholder -1 and the
// ids below 1 are no races); empty when there is none.
std::optional<qint64> LetztesRennen();
// The result of race `id` (empty rows for a race without results).
Ergebnis VomRennen(qint64 id);
// The result of the race stored last; empty when none is stored.
std::optional<Ergebnis> LetztesErgebnis();
// The intermediate standing of race `id` for the print: result line 1
// (text::ErgebnisZeile1) of every driver, in placement order.
QStringList StandZeilen(qint64 id);
} // namespace Kurzergebnis
