#include "results/fenster/Rundenzeitdiagramm.h"

#include "shell/katalog/Zusatztexte.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QCursor>
#include <algorithm>
#include <cmath>

namespace {
const QString tag = QStringLiteral("Rundenzeitdiagramm.");

QString txt(int nr, const char *sonst)
{
    const QString t = modT::text(nr);
    return t.isEmpty() ? QString::fromUtf8(sonst) : t;
}
} // namespace

Rundenzeitdiagramm::Rundenzeitdiagramm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Rundenzeitdiagramm"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    comLauf = new QComboBox(this);
    comLauf->setObjectName(QStringLiteral("comLauf"));
    lay->addWidget(comLauf);
    diagramm = new QChartView(this);
    diagramm->setObjectName(QStringLiteral("diagramm"));
    diagramm->setRenderHint(QPainter::Antialiasing);
    diagramm->setMinimumSize(420, 300);
    lay->addWidget(diagramm, 1);
    lblPunkt = new QLabel(this);
    lblPunkt->setObjectName(QStringLiteral("lblPunkt"));
    lblPunkt->setTextFormat(Qt::PlainText);
    lay->addWidget(lblPunkt);
    connect(comLauf, &QComboBox::activated, this, [this](int i) { laufWaehlen(i); });
}

void Rundenzeitdiagramm::FensterIni()
{
    if (comLauf->count() > 0)
        comLauf->setItemText(0, txt(zusatztext::txtDiagrammAlle, "alle Läufe"));
}

void Rundenzeitdiagramm::rennenZeigen(qint64 id)
{
    sicher(tag + QStringLiteral("RennenZeigen "), [&] {
        m_reihen = Rundenzeiten::Reihen(id);
        m_laeufe = Rundenzeiten::Laeufe(m_reihen);
        comLauf->clear();
        comLauf->addItem(txt(zusatztext::txtDiagrammAlle, "alle Läufe"));
        const bool mitRunde = !m_laeufe.empty() && m_laeufe.back().first > 1;
        for (const auto &[r, l] : m_laeufe)
            comLauf->addItem((mitRunde ? modT::text(zusatztext::txtRennenDurchgang) + QString::number(r) + QLatin1Char(' ')
                                       : QString())
                             + modT::text(119) + QString::number(l));
        // One heat at a time when the race has several: all of them would
        // be a tangle of lines.
        comLauf->setCurrentIndex(m_laeufe.size() > 1 ? 1 : 0);
        zeichnen();
    });
}

void Rundenzeitdiagramm::laufWaehlen(int index)
{
    sicher(tag + QStringLiteral("comLauf_Click "), [&] {
        if (index >= 0 && index < comLauf->count())
            comLauf->setCurrentIndex(index);
        zeichnen();
    });
}

void Rundenzeitdiagramm::zeichnen()
{
    auto *chart = new QChart();
    chart->setObjectName(QStringLiteral("chart"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    m_chaos = m_beste = m_linien = 0;
    lblPunkt->clear();
    const int wahl = comLauf->currentIndex();
    const bool alle = wahl <= 0 || size_t(wahl) > m_laeufe.size();
    auto *chaos = new QScatterSeries();
    chaos->setName(txt(zusatztext::txtDiagrammChaos, "Chaosrunde").toHtmlEscaped());
    chaos->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    chaos->setMarkerSize(9);
    chaos->setColor(QColor(255, 170, 0));
    auto *beste = new QScatterSeries();
    beste->setName(txt(zusatztext::txtDiagrammBeste, "Beste Runde").toHtmlEscaped());
    beste->setMarkerShape(QScatterSeries::MarkerShapeStar);
    beste->setMarkerSize(16);
    beste->setColor(QColor(0, 160, 0));
    double minZeit = 1e9, maxZeit = 0;
    int maxRunde = 1;
    const bool mitLauf = alle && m_laeufe.size() > 1;
    for (const Rundenzeiten::Reihe &s : m_reihen) {
        if (!alle && std::make_pair(s.durchgang, s.lauf) != m_laeufe[size_t(wahl - 1)])
            continue;
        if (s.runden.empty())
            continue;
        auto *linie = new QLineSeries();
        // The legend reads a series name as markup: a driver's name must
        // show as typed ("<Tom>", "Fritz & Co").
        linie->setName((s.fahrer + (mitLauf ? QStringLiteral(" (") + modT::text(119) + QString::number(s.lauf) + QLatin1Char(')')
                                            : QString()))
                           .toHtmlEscaped());
        QList<QPointF> punkte;
        punkte.reserve(qsizetype(s.runden.size()));
        for (size_t i = 0; i < s.runden.size(); ++i) {
            const Rundenzeiten::Runde &r = s.runden[i];
            punkte << QPointF(r.nr, r.zeit);
            if (r.chaos) {
                chaos->append(r.nr, r.zeit);
                ++m_chaos;
            }
            minZeit = std::min(minZeit, r.zeit);
            maxZeit = std::max(maxZeit, r.zeit);
            maxRunde = std::max(maxRunde, r.nr);
        }
        if (s.beste >= 0) {
            beste->append(s.runden[size_t(s.beste)].nr, s.runden[size_t(s.beste)].zeit);
            ++m_beste;
        }
        linie->replace(punkte);
        linie->setPointsVisible(punkte.size() <= 200);
        connect(linie, &QXYSeries::hovered, this, [this](const QPointF &p, bool drauf) { punktBeruehrt(p, drauf); });
        chart->addSeries(linie);
        ++m_linien;
    }
    for (QScatterSeries *s : {chaos, beste}) {
        chart->addSeries(s);
        connect(s, &QXYSeries::hovered, this, [this](const QPointF &p, bool drauf) { punktBeruehrt(p, drauf); });
    }
    auto *x = new QValueAxis();
    x->setTitleText(txt(zusatztext::txtDiagrammRunde, "Runde"));
    x->setLabelFormat(QStringLiteral("%d"));
    x->setRange(0, maxRunde + 1);
    // Whole laps on the axis: 1, 2, 5, 10, 20, 50 ... laps apart.
    double schritt = 1;
    for (int f = 0; (maxRunde + 1) / schritt > 12; ++f)
        schritt *= (f % 3 == 1) ? 2.5 : 2;
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(schritt);
    auto *y = new QValueAxis();
    y->setTitleText(txt(zusatztext::txtDiagrammZeit, "Rundenzeit (s)"));
    if (maxZeit > 0) {
        const double rand = std::max(0.1, (maxZeit - minZeit) * 0.08);
        y->setRange(std::max(0.0, minZeit - rand), maxZeit + rand);
    }
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    QChart *alt = diagramm->chart();
    diagramm->setChart(chart);
    delete alt;
}

void Rundenzeitdiagramm::punktBeruehrt(const QPointF &p, bool drauf)
{
    if (!drauf) {
        QToolTip::hideText();
        return;
    }
    // The lap nearest to the mouse.
    const int runde = int(std::lround(p.x()));
    double zeit = p.y(), abstand = 1e9;
    for (const Rundenzeiten::Reihe &s : m_reihen)
        for (const Rundenzeiten::Runde &r : s.runden)
            if (r.nr == runde && std::fabs(r.zeit - p.y()) < abstand) {
                abstand = std::fabs(r.zeit - p.y());
                zeit = r.zeit;
            }
    const QString t = Rundenzeiten::PunktText(runde, zeit);
    lblPunkt->setText(t);
    QToolTip::showText(QCursor::pos(), t, diagramm);
}

QString Rundenzeitdiagramm::hinweis() const
{
    return lblPunkt->text();
}

int Rundenzeitdiagramm::anzahlLinien() const
{
    return m_linien;
}

int Rundenzeitdiagramm::anzahlChaospunkte() const
{
    return m_chaos;
}

int Rundenzeitdiagramm::anzahlBestpunkte() const
{
    return m_beste;
}
