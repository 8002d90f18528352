// Font fitting for the race window: the largest font at which a sample
// text fits a field.  Measuring goes through TextMessung, so the fitting can
// be tested without a screen (and the real one uses QFontMetricsF).
#pragma once

#include <QFont>
#include <QSizeF>
#include <QStringList>

class TextMessung {
public:
    virtual ~TextMessung() = default;
    // Width of the text and height of one line in the font, in pixels.
    virtual QSizeF größe(const QFont &font, const QString &text) const = 0;
};

class QtTextMessung : public TextMessung {
public:
    QSizeF größe(const QFont &font, const QString &text) const override;
};

// Largest point size in [minPt, maxPt] at which `muster` fits into `feld`
// on one line; minPt when not even that fits.
double MaxSchrift(const TextMessung &m, QFont font, const QString &muster, const QSizeF &feld, double minPt = 4,
                  double maxPt = 400);
// The same for the longest of several samples, each on one line or split
// into two lines at the blank nearest its middle.
double MaxSchrift2Zeilig(const TextMessung &m, QFont font, const QStringList &muster, const QSizeF &feld,
                         double minPt = 4, double maxPt = 400);
// Width of a text in a font.
double SchriftBreite(const TextMessung &m, const QFont &font, const QString &text);
