// Times are kept to the millisecond and rounded once, for display only.
//
// A time in seconds is first taken to whole milliseconds, then to whole
// hundredths, half up: 13.5049 s and 13.505 s both read 13.51, wherever they
// are shown, and a sum of times is the sum of the milliseconds.
#pragma once

#include <QtGlobal>
#include <cmath>

namespace Zeitrundung {
inline qint64 millisekunden(double sekunden)
{
    return std::isfinite(sekunden) ? qint64(std::llround(sekunden * 1000.0)) : 0;
}

// Whole hundredths of |sekunden|.
inline qint64 hundertstel(double sekunden)
{
    return (std::llabs(millisekunden(sekunden)) + 5) / 10;
}

// The time as it is shown with two decimals (its sign kept).
inline double aufHundertstel(double sekunden)
{
    const double h = double(hundertstel(sekunden)) / 100.0;
    return sekunden < 0 ? -h : h;
}
} // namespace Zeitrundung
