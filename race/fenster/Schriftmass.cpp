/*
 * Finds the largest whole point size at which sample texts fit a field, either on one line or
 * split in two at a space. Sizes are measured through a TextMessung, and QtTextMessung does this
 * with Qt font metrics.
 */
#include "race/fenster/Schriftmass.h"

#include <QFontMetricsF>
#include <algorithm>
#include <functional>

QSizeF QtTextMessung::größe(const QFont &font, const QString &text) const
{
    const QFontMetricsF fm(font);
    return QSizeF(fm.horizontalAdvance(text), fm.height());
}

namespace {
// Largest whole point size for which passt(size) holds (passt is monotonic).
double suchen(double minPt, double maxPt, const std::function<bool(double)> &passt)
{
    // Whole points from at least 1 up to maxPt are tried; if even the lowest size does not fit,
    // that size is still returned.
    int lo = int(std::max(1.0, minPt)), hi = int(std::max(minPt, maxPt));
    if (!passt(lo))
        return lo;
    while (lo < hi) {
        // Rounding the midpoint up keeps the loop moving when hi = lo + 1 (lo 8, hi 9 tests 9), so
        // it always ends.
        const int mitte = (lo + hi + 1) / 2;
        if (passt(mitte))
            lo = mitte;
        else
            hi = mitte - 1;
    }
    return lo;
}

bool passtEinzeilig(const TextMessung &m, QFont f, double pt, const QString &text, const QSizeF &feld)
{
    f.setPointSizeF(pt);
    const QSizeF g = m.größe(f, text);
    return g.width() <= feld.width() && g.height() <= feld.height();
}

bool passtZweizeilig(const TextMessung &m, QFont f, double pt, const QString &text, const QSizeF &feld)
{
    if (passtEinzeilig(m, f, pt, text, feld))
        return true;
    // The split uses the space nearest the middle; example: "Lane one" (8 characters, middle 4)
    // splits at index 4.
    const int mitte = int(text.size() / 2);
    int best = -1;
    for (int i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char(' ') && (best < 0 || std::abs(i - mitte) < std::abs(best - mitte)))
            best = i;
    if (best < 0)
        return false;
    f.setPointSizeF(pt);
    const QSizeF a = m.größe(f, text.left(best)), b = m.größe(f, text.mid(best + 1));
    // Two lines fit when the wider half fits the width and both line heights together fit the
    // height.
    return std::max(a.width(), b.width()) <= feld.width() && a.height() + b.height() <= feld.height();
}
} // namespace

double MaxSchrift(const TextMessung &m, QFont font, const QString &muster, const QSizeF &feld, double minPt,
                  double maxPt)
{
    return suchen(minPt, maxPt, [&](double pt) { return passtEinzeilig(m, font, pt, muster, feld); });
}

double MaxSchrift2Zeilig(const TextMessung &m, QFont font, const QStringList &muster, const QSizeF &feld,
                         double minPt, double maxPt)
{
    return suchen(minPt, maxPt, [&](double pt) {
        // A size is accepted only if every sample text fits at it.
        for (const QString &t : muster)
            if (!passtZweizeilig(m, font, pt, t, feld))
                return false;
        return true;
    });
}

double SchriftBreite(const TextMessung &m, const QFont &font, const QString &text)
{
    return m.größe(font, text).width();
}
