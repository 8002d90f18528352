// Lap-time chart of a stored race: one line per driver and heat, caution
// laps and each line's best lap marked; hovering a point shows the driver,
// the heat, the lap number and the time.  A choice of the heat (or all
// heats) above the chart.
//
// Every driver of the chart has a line style of its own (colour and dash
// pattern, linienStift), the same for all of the driver's heats, and one
// entry in the legend.  No line has the colour of a marker (orange for
// caution laps, green for best laps), and no two drivers share a style,
// however many a race has (a series race: up to 200 participants).  The
// legend sits at the right with room for the longest name; when it needs
// more room than the window has, the chart grows and scrolls.
#pragma once

#include "results/Rundenzeiten.h"

#include <QColor>
#include <QPen>
#include <QWidget>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QScrollArea;
class QXYSeries;

class Rundenzeitdiagramm : public QWidget {
    Q_OBJECT
public:
    explicit Rundenzeitdiagramm(QWidget *parent = nullptr);

    // Reads the laps of race `id` (by key) and draws them.
    void rennenZeigen(qint64 id);
    // Draws heat number `index` of the choice (0: all heats).
    void laufWaehlen(int index);

    // The text of the point under the mouse ("Anna, Lauf 2 – Runde 7: 5.123 s").
    QString hinweis() const;
    // Hover on point (lap, time), as the mouse does: on line number `linie`
    // of the chart (in drawing order), or with -1 on whichever line has a
    // lap nearest to the point (the caution and best-lap markers).
    void punktBeruehrt(const QPointF &p, bool drauf, int linie = -1);

    int anzahlLinien() const;
    int anzahlChaospunkte() const;
    int anzahlBestpunkte() const;

    // The markers' colours, and the pen of the n-th driver of a chart (from
    // 0): one of kFarben distinct colours, none near a marker's; after
    // every colour once, the next dash pattern.  Pens never repeat.
    static constexpr int kFarben = 20;
    static const QColor chaosFarbe, besteFarbe;
    static QPen linienStift(int fahrerNr);

    QComboBox *comLauf;
    QLabel *lblPunkt;
    QScrollArea *flaeche; // holds the chart; scrolls when the legend needs more room
    QChartView *diagramm;

    void FensterIni();

private:
    void zeichnen();
    QString laufName(const Rundenzeiten::Reihe &s) const;
    std::vector<Rundenzeiten::Reihe> m_reihen;
    std::vector<std::pair<int, int>> m_laeufe;
    std::vector<size_t> m_gezeigt; // index into m_reihen of each line drawn
    int m_chaos = 0, m_beste = 0, m_linien = 0;
};
