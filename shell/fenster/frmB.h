// Measuring of texts: the largest font size at which a text fits a box.
//
// Sizes are in points, box and text extents in twips (1/1440 inch).  The
// measuring goes through a `SchriftMesser`; tests install a fake one.  The
// measuring state (current font size) is kept here, like an unseen window
// whose font is changed and measured.
#pragma once

#include <QSizeF>
#include <QString>
#include <memory>

class QWidget;

class SchriftMesser {
public:
    virtual ~SchriftMesser() = default;
    // Width and height of `text` in the given font, in twips.
    virtual QSizeF messen(const QString &text, const QString &schrift, double grösse, bool fett) = 0;
};

// Measures with QFontMetricsF on the screen's logical resolution.
class QtSchriftMesser : public SchriftMesser {
public:
    QSizeF messen(const QString &text, const QString &schrift, double grösse, bool fett) override;
};

namespace frmB {
// Installs a measurer (nullptr: the Qt one).
void messerSetzen(std::shared_ptr<SchriftMesser> messer);
// Current font of the measuring window.
double schriftGroesse();
void schriftGroesseSetzen(double grösse);

// Sets the font and returns the text's width / height, rounded to twips.
int SchriftBreite(const QString &text, const QString &schrift, double grösse, bool fett);
int SchriftHöhe(const QString &text, const QString &schrift, double grösse, bool fett);

// Largest size at which `text` fits 90 % of the box.  The search starts at
// the measuring window's current size (`groesse` is not used for that, as
// callers rely on the size left behind by the preceding measurement).
// `hoehe` and `breite` receive the reduced box (× 0.9, rounded).
double MaxSchrift(const QString &text, int &höhe, int &breite, const QString &schrift, bool fett, double grösse);

// Per-lane sample texts (index 1..8) for MaxSchrift2Zeilig.
extern QString MusterText[9];
// A control as MaxSchrift2Zeilig sees it (extent in twips).
struct Feld {
    int höhe = 0;
    int breite = 0;
    QString schrift;
    bool fett = false;
    double grösse = 8.25;
};
Feld feldAus(const QWidget *w);
// Largest size for the longest of MusterText(1..AnzahlSpuren) in the
// control, on one line or broken into two at the blank nearest the middle.
double MaxSchrift2Zeilig(const Feld &c);
double MaxSchrift2Zeilig(const QWidget *c);

// The same search with big steps, for big single numbers; never below 7.
double MaxSchriftGross(const QString &text, int höhe, int breite, const QString &schrift, bool fett, double start);
} // namespace frmB
