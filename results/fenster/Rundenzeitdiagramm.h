// Lap-time chart of a stored race: one line per driver and heat, caution
// laps and each line's best lap marked; hovering a point shows its lap
// number and time.  A choice of the heat (or all heats) above the chart.
#pragma once

#include "results/Rundenzeiten.h"

#include <QWidget>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QXYSeries;

class Rundenzeitdiagramm : public QWidget {
    Q_OBJECT
public:
    explicit Rundenzeitdiagramm(QWidget *parent = nullptr);

    // Reads the laps of race `id` (by key) and draws them.
    void rennenZeigen(qint64 id);
    // Draws heat number `index` of the choice (0: all heats).
    void laufWaehlen(int index);

    // The text of the point under the mouse ("Runde 7: 5.123 s").
    QString hinweis() const;
    // Hover on point (lap, time) of a line, as the mouse does.
    void punktBeruehrt(const QPointF &p, bool drauf);

    int anzahlLinien() const;
    int anzahlChaospunkte() const;
    int anzahlBestpunkte() const;

    QComboBox *comLauf;
    QLabel *lblPunkt;
    QChartView *diagramm;

    void FensterIni();

private:
    void zeichnen();
    std::vector<Rundenzeiten::Reihe> m_reihen;
    std::vector<std::pair<int, int>> m_laeufe;
    int m_chaos = 0, m_beste = 0, m_linien = 0;
};
