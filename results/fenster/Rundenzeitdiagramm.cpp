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
#include <QFontMetrics>
#include <QHash>
#include <QLegend>
#include <QLegendMarker>
#include <QScrollArea>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>

namespace {
const QString tagDiagramm = QStringLiteral("Rundenzeitdiagramm.");

QString txtDiagramm(int nr, const char *sonst)
{
    const QString t = modT::text(nr);
    return t.isEmpty() ? QString::fromUtf8(sonst) : t;
}

// Colours of the lines, most distinct first: chosen so that any two differ
// clearly (CIE Lab distance above 30) and none comes near the caution
// marker's orange or the best-lap marker's green (above 60), and none is
// too light for the white plot area.
constexpr QRgb kFarbtafel[Rundenzeitdiagramm::kFarben] = {
    0x1F4FD8, 0xD7263D, 0x000000, 0xFF0ACE, 0x0087B8, 0xC270A7, 0x0A0AFF, 0x391452, 0x5C150A, 0x2DB4AB,
    0x85008F, 0xBB33FF, 0x14524E, 0xFF3392, 0xC27B70, 0x3392FF, 0xFF0A0A, 0x8F004C, 0x3100B8, 0x003D66};

// Room the chart keeps for the plot beside the legend, and the share of
// the chart's width QtCharts lets a legend at the side take at most.
constexpr int kPlotMinBreite = 360, kPlotMinHoehe = 300;
constexpr double kLegendenAnteil = 0.4;
} // namespace

const QColor Rundenzeitdiagramm::chaosFarbe(255, 170, 0);
const QColor Rundenzeitdiagramm::besteFarbe(0, 160, 0);

QPen Rundenzeitdiagramm::linienStift(int fahrerNr)
{
    const int n = std::max(0, fahrerNr);
    QPen stift(QColor::fromRgb(kFarbtafel[n % kFarben]), 2);
    stift.setCapStyle(Qt::FlatCap);
    const int muster = n / kFarben;
    static constexpr Qt::PenStyle kStile[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine};
    if (muster < int(std::size(kStile))) {
        stift.setStyle(kStile[muster]);
    } else {
        // Then dash and three dots, the dash one longer with each round.
        stift.setDashPattern({double(muster - 1), 2, 1, 2, 1, 2, 1, 2});
    }
    return stift;
}

Rundenzeitdiagramm::Rundenzeitdiagramm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Rundenzeitdiagramm"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    comLauf = new QComboBox(this);
    comLauf->setObjectName(QStringLiteral("comLauf"));
    lay->addWidget(comLauf);
    flaeche = new QScrollArea(this);
    flaeche->setObjectName(QStringLiteral("flaeche"));
    flaeche->setWidgetResizable(true);
    flaeche->setFrameShape(QFrame::NoFrame);
    diagramm = new QChartView();
    diagramm->setObjectName(QStringLiteral("diagramm"));
    diagramm->setRenderHint(QPainter::Antialiasing);
    diagramm->setMinimumSize(420, 300);
    flaeche->setWidget(diagramm);
    flaeche->setMinimumSize(420, 300);
    lay->addWidget(flaeche, 1);
    lblPunkt = new QLabel(this);
    lblPunkt->setObjectName(QStringLiteral("lblPunkt"));
    lblPunkt->setTextFormat(Qt::PlainText);
    lay->addWidget(lblPunkt);
    connect(comLauf, &QComboBox::activated, this, [this](int i) { laufWaehlen(i); });
}

void Rundenzeitdiagramm::FensterIni()
{
    if (comLauf->count() > 0)
        comLauf->setItemText(0, txtDiagramm(zusatztext::txtDiagrammAlle, "alle Läufe"));
}

QString Rundenzeitdiagramm::laufName(const Rundenzeiten::Reihe &s) const
{
    // "Lauf 2"; with several rounds "Rennen 1, Lauf 2".
    const bool mitRunde = !m_laeufe.empty() && m_laeufe.back().first > 1;
    const QString lauf = txtDiagramm(119, "Lauf").trimmed() + QLatin1Char(' ') + QString::number(s.lauf);
    if (!mitRunde)
        return lauf;
    return txtDiagramm(zusatztext::txtRennenDurchgang, "Rennen").trimmed() + QLatin1Char(' ')
           + QString::number(s.durchgang) + QStringLiteral(", ") + lauf;
}

void Rundenzeitdiagramm::rennenZeigen(qint64 id)
{
    sicher(tagDiagramm + QStringLiteral("RennenZeigen "), [&] {
        m_reihen = Rundenzeiten::Reihen(id);
        m_laeufe = Rundenzeiten::Laeufe(m_reihen);
        comLauf->clear();
        comLauf->addItem(txtDiagramm(zusatztext::txtDiagrammAlle, "alle Läufe"));
        for (const auto &[r, l] : m_laeufe) {
            Rundenzeiten::Reihe s;
            s.durchgang = r;
            s.lauf = l;
            comLauf->addItem(laufName(s));
        }
        // One heat at a time when the race has several: all of them would
        // be a tangle of lines.
        comLauf->setCurrentIndex(m_laeufe.size() > 1 ? 1 : 0);
        zeichnen();
    });
}

void Rundenzeitdiagramm::laufWaehlen(int index)
{
    sicher(tagDiagramm + QStringLiteral("comLauf_Click "), [&] {
        if (index >= 0 && index < comLauf->count())
            comLauf->setCurrentIndex(index);
        zeichnen();
    });
}

void Rundenzeitdiagramm::zeichnen()
{
    auto *chart = new QChart();
    chart->setObjectName(QStringLiteral("chart"));
    // At the side, one entry a line: names keep their length (a legend
    // below shortens every entry when there are many).
    chart->legend()->setAlignment(Qt::AlignRight);
    m_chaos = m_beste = m_linien = 0;
    m_gezeigt.clear();
    lblPunkt->clear();
    const int wahl = comLauf->currentIndex();
    const bool alle = wahl <= 0 || size_t(wahl) > m_laeufe.size();
    auto *chaos = new QScatterSeries();
    chaos->setName(txtDiagramm(zusatztext::txtDiagrammChaos, "Chaosrunde").toHtmlEscaped());
    chaos->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    chaos->setMarkerSize(9);
    chaos->setColor(chaosFarbe);
    auto *beste = new QScatterSeries();
    beste->setName(txtDiagramm(zusatztext::txtDiagrammBeste, "Beste Runde").toHtmlEscaped());
    beste->setMarkerShape(QScatterSeries::MarkerShapeStar);
    beste->setMarkerSize(16);
    beste->setColor(besteFarbe);
    double minZeit = 1e9, maxZeit = 0;
    int maxRunde = 1;
    // Each driver keeps one style for all heats, numbered in the order the
    // drivers first appear; the legend names each driver once.
    QHash<QString, int> fahrerNr;
    for (size_t n = 0; n < m_reihen.size(); ++n) {
        const Rundenzeiten::Reihe &s = m_reihen[n];
        if (!alle && std::make_pair(s.durchgang, s.lauf) != m_laeufe[size_t(wahl - 1)])
            continue;
        if (s.runden.empty())
            continue;
        auto *linie = new QLineSeries();
        // The legend reads a series name as markup: a driver's name must
        // show as typed ("<Tom>", "Fritz & Co").
        linie->setName(s.fahrer.toHtmlEscaped());
        const auto bekannt = fahrerNr.constFind(s.fahrer);
        const bool ersteDesFahrers = bekannt == fahrerNr.constEnd();
        const int nr = ersteDesFahrers ? int(fahrerNr.size()) : bekannt.value();
        if (ersteDesFahrers)
            fahrerNr.insert(s.fahrer, nr);
        linie->setPen(linienStift(nr));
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
        const int nummer = m_linien;
        connect(linie, &QXYSeries::hovered, this,
                [this, nummer](const QPointF &p, bool drauf) { punktBeruehrt(p, drauf, nummer); });
        chart->addSeries(linie);
        // One legend entry a driver: the driver's further lines have none.
        if (!ersteDesFahrers)
            for (QLegendMarker *m : chart->legend()->markers(linie))
                m->setVisible(false);
        m_gezeigt.push_back(n);
        ++m_linien;
    }
    for (QScatterSeries *s : {chaos, beste}) {
        chart->addSeries(s);
        connect(s, &QXYSeries::hovered, this, [this](const QPointF &p, bool drauf) { punktBeruehrt(p, drauf); });
    }
    auto *x = new QValueAxis();
    x->setTitleText(txtDiagramm(zusatztext::txtDiagrammRunde, "Runde"));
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
    y->setTitleText(txtDiagramm(zusatztext::txtDiagrammZeit, "Rundenzeit (s)"));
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
    // Room for the legend: QtCharts gives a legend at the side at most 40 %
    // of the chart's width and shortens longer names ("Ann…"), and hides
    // the entries below the chart's foot.  The chart is made as wide and as
    // high as its legend needs; the scroll area shows the rest.
    const QFontMetrics fm(chart->legend()->font());
    int breite = 0, einträge = 0;
    for (QLegendMarker *m : chart->legend()->markers())
        if (m->isVisible()) {
            breite = std::max(breite, fm.horizontalAdvance(QTextDocumentFragment::fromHtml(m->label()).toPlainText()));
            ++einträge;
        }
    // Marker, gaps and the legend's margins beside the text; a line of the
    // legend is a little higher than the text.
    const int legende = breite + fm.height() + 40;
    const int zeile = fm.height() + 8;
    diagramm->setMinimumSize(std::max(kPlotMinBreite + legende, int(std::ceil(legende / kLegendenAnteil)) + 40),
                             std::max(kPlotMinHoehe, einträge * zeile + 80));
    QChart *alt = diagramm->chart();
    diagramm->setChart(chart);
    delete alt;
}

void Rundenzeitdiagramm::punktBeruehrt(const QPointF &p, bool drauf, int linie)
{
    if (!drauf) {
        QToolTip::hideText();
        return;
    }
    // The lap nearest to the mouse, on the line touched, or on any line drawn.
    const int runde = int(std::lround(p.x()));
    double zeit = p.y(), abstand = 1e9;
    const Rundenzeiten::Reihe *wer = nullptr;
    for (size_t k = 0; k < m_gezeigt.size(); ++k) {
        if (linie >= 0 && size_t(linie) != k)
            continue;
        const Rundenzeiten::Reihe &s = m_reihen[m_gezeigt[k]];
        for (const Rundenzeiten::Runde &r : s.runden)
            if (r.nr == runde && std::fabs(r.zeit - p.y()) < abstand) {
                abstand = std::fabs(r.zeit - p.y());
                zeit = r.zeit;
                wer = &s;
            }
    }
    QString t = Rundenzeiten::PunktText(runde, zeit);
    if (wer)
        t = wer->fahrer + QStringLiteral(", ") + laufName(*wer) + QStringLiteral(" – ") + t;
    lblPunkt->setText(t);
    // A tool tip reads markup too: the driver's name as typed.
    QToolTip::showText(QCursor::pos(), QStringLiteral("<nobr>") + t.toHtmlEscaped() + QStringLiteral("</nobr>"),
                       diagramm);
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
