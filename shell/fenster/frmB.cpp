/*
 * Finds the largest font size at which a text fits a box, measuring in twips through a replaceable
 * SchriftMesser. One file-local Zustand holds the measurer, font family, boldness and current
 * size. SchriftBreite, SchriftHöhe and the MaxSchrift searches all write into it, and MaxSchrift
 * starts from whatever size the previous call left there, so the order of calls changes results.
 * MaxSchrift2Zeilig picks the widest lane sample text and keeps the better of a one-line and a
 * two-line fit.
 */
#include "shell/fenster/frmB.h"

#include "shell/Einstellungen.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

QSizeF QtSchriftMesser::messen(const QString &text, const QString &schrift, double grösse, bool fett)
{
    QFont f(schrift);
    f.setBold(fett);
    // Sizes below 0.25 are raised so that QFont always gets a positive point size.
    f.setPointSizeF(std::max(grösse, 0.25));
    const QFontMetricsF fm(f);
    double dpi = 96.0;
    if (QGuiApplication::primaryScreen())
        dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // Pixels to twips: at 96 dpi one pixel is 15 twips.
    const double twips = 1440.0 / dpi;
    const QStringList zeilen = text.split(QLatin1Char('\n'));
    double breite = 0;
    for (const QString &z : zeilen)
        breite = std::max(breite, fm.horizontalAdvance(z));
    // Width is that of the widest line; height is one line's height times the line count, so
    // "a\nb" is twice as high as "a".
    return QSizeF(breite * twips, fm.height() * zeilen.size() * twips);
}

namespace {
struct Zustand {
    std::shared_ptr<SchriftMesser> messer;
    QString schrift;
    bool fett = false;
    double grösse = 8.25;
};
Zustand &z()
{
    static Zustand s;
    return s;
}
SchriftMesser &messer()
{
    // The Qt measurer is created on first use, and again after messerSetzen(nullptr).
    if (!z().messer)
        z().messer = std::make_shared<QtSchriftMesser>();
    return *z().messer;
}
// Height and width at size s in the current font, rounded to twips.
void miss(const QString &t, double s, int &h, int &w)
{
    const QSizeF g = messer().messen(t, z().schrift, s, z().fett);
    h = int(std::lround(g.height()));
    w = int(std::lround(g.width()));
}
} // namespace

namespace frmB {
QString MusterText[9];

void messerSetzen(std::shared_ptr<SchriftMesser> m)
{
    z().messer = std::move(m);
}

double schriftGroesse()
{
    return z().grösse;
}

void schriftGroesseSetzen(double g)
{
    z().grösse = g;
}

int SchriftBreite(const QString &text, const QString &schrift, double grösse, bool fett)
{
    z().schrift = schrift;
    z().fett = fett;
    z().grösse = grösse;
    int h = 0, w = 0;
    miss(text, grösse, h, w);
    return w;
}

int SchriftHöhe(const QString &text, const QString &schrift, double grösse, bool fett)
{
    z().schrift = schrift;
    z().fett = fett;
    z().grösse = grösse;
    int h = 0, w = 0;
    miss(text, grösse, h, w);
    return h;
}

double MaxSchrift(const QString &text, int &höhe, int &breite, const QString &schrift, bool fett, double)
{
    z().schrift = schrift;
    z().fett = fett;
    double s = z().grösse;
    int h = 0, w = 0;
    miss(text, s, h, w);
    // The box is cut to 90 % and written back to the caller: 1000 × 500 becomes 900 × 450.
    höhe = int(std::lround(höhe * 0.9));
    breite = int(std::lround(breite * 0.9));
    const int H = höhe, W = breite;
    int dW = std::abs(W - w), dH = std::abs(H - h);
    double ergebnis = s;
    // Growing: steps up until the text no longer fits and returns the last size that still fitted.
    // Steps are 1 point when both margins exceed 100 twips or the size is above 12; otherwise
    // 0.25.
    if (h < H && w < W) {
        double passend = s;
        do {
            passend = s;
            s += ((dW > 100 && dH > 100) || s > 12) ? 1.0 : 0.25;
            miss(text, s, h, w);
            dW = W - w;
            dH = H - h;
        } while (h < H && w < W && s < 4000);
        ergebnis = passend;
    } else {
        // Shrinking: steps down until the text fits, stopping at size 1.
        do {
            s -= ((dW > 100 && dH > 100) || s > 12) ? 1.0 : 0.25;
            if (s < 1)
                s = 1;
            miss(text, s, h, w);
            dW = std::abs(W - w);
            dH = std::abs(H - h);
        } while ((h > H || w > W) && s > 1);
        ergebnis = s;
    }
    z().grösse = ergebnis;
    return ergebnis;
}

Feld feldAus(const QWidget *w)
{
    Feld f;
    if (!w)
        return f;
    double dpi = 96.0;
    if (QGuiApplication::primaryScreen())
        dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    f.höhe = int(std::lround(w->height() * 1440.0 / dpi));
    f.breite = int(std::lround(w->width() * 1440.0 / dpi));
    f.schrift = w->font().family();
    f.fett = w->font().bold();
    f.grösse = w->font().pointSizeF();
    return f;
}

double MaxSchrift2Zeilig(const QWidget *c)
{
    return MaxSchrift2Zeilig(feldAus(c));
}

double MaxSchrift2Zeilig(const Feld &c)
{
    // 1. The widest sample text.
    QString L;
    int breitest = -1;
    const int spuren = std::clamp<int>(frmA.AnzahlSpuren, 1, 8);
    for (int spur = 1; spur <= spuren; ++spur) {
        const int b = SchriftBreite(MusterText[spur], c.schrift, c.grösse, c.fett);
        if (b > breitest) {
            breitest = b;
            L = MusterText[spur];
        }
    }
    // 2. Blank positions (1-based), up to ten.
    std::vector<int> stellen;
    int vorige = 0;
    for (int k = 0; k < 10; ++k) {
        // The 1-based position equals the 0-based index just after the blank, so the next search
        // starts behind it. For "Spur 1 Name" the positions are 5 and then 7. When no blank is
        // found, p is 0 and the previous position is repeated.
        const int p = int(L.indexOf(QLatin1Char(' '), vorige)) + 1; // next blank after the previous one
        const int stelle = p > 0 ? p : vorige;
        stellen.push_back(stelle);
        vorige = stelle;
        if (L.size() - stelle <= 2)
            break;
    }
    // 3. The one nearest to the middle; the first of equally near ones.
    const int mitte = int(std::lround(L.size() / 2.0));
    int cPos = stellen.front();
    for (int p : stellen)
        if (std::abs(p - mitte) < std::abs(cPos - mitte))
            cPos = p;
    // 4. Two lines.
    bool zweiZeilig = false;
    double f = 0;
    // cPos >= 3 leaves at least two characters before the blank. eins is the text before the
    // blank, zwei the text after it, and only the longer of the two is fitted.
    if (cPos >= 3) {
        const QString eins = L.left(cPos - 1);
        const QString zwei = L.mid(cPos);
        const QString laenger = eins.size() > zwei.size() ? eins : zwei;
        // Each of the two lines gets half of the control's height.
        int h = c.höhe / 2, b = c.breite;
        f = MaxSchrift(laenger, h, b, c.schrift, c.fett, c.grösse);
        zweiZeilig = true;
    }
    // 5. One line.
    int h = c.höhe, b = c.breite;
    // This search starts from the size the two-line search left behind, not from c.grösse.
    const double g = MaxSchrift(L, h, b, c.schrift, c.fett, c.grösse);
    return (zweiZeilig && f > g) ? f : g;
}

double MaxSchriftGross(const QString &text, int höhe, int breite, const QString &schrift, bool fett, double start)
{
    z().schrift = schrift;
    z().fett = fett;
    double s = start;
    int h = 0, w = 0;
    miss(text, s, h, w);
    const int mW = breite - w, mH = höhe - h;
    if (h < höhe && w < breite) {
        double schritt = 0;
        // Step sizes: margins of 400 and 350 twips give 11, margins of 150 and 120 give 1,
        // anything smaller gives 0.25.
        if (mW > 300 && mH > 300)
            schritt += 10;
        if (mW > 100 && mH > 100)
            schritt += 1;
        if (schritt == 0)
            schritt = 0.25;
        // The result is the last size at which the text still fits.
        double passend = s;
        while (h < höhe && w < breite) {
            passend = s;
            s += schritt;
            // Past 1000 points the search gives up and returns the start size.
            if (s > 1000) {
                passend = start;
                break;
            }
            miss(text, s, h, w);
        }
        s = passend;
    } else {
        // Shrinks in 1-point steps when the text is more than 100 twips too wide, otherwise in
        // 0.25-point steps; size 7 is the floor.
        const double schritt = mW < -100 ? 1.0 : 0.25;
        while (h > höhe || w > breite) {
            s -= schritt;
            if (s < 7) {
                s = 7;
                break;
            }
            miss(text, s, h, w);
        }
    }
    z().grösse = s;
    return s;
}
} // namespace frmB
