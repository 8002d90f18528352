// The lap-time chart: every driver's name shows as typed (names with angle
// brackets or an ampersand are text, not markup), each driver has a line
// style of their own that no other driver and no marker shares, the legend
// names each driver once and in full, and the hover text names the driver
// and the heat.
#include "results/fenster/Rundenzeitdiagramm.h"
#include "results/tests/AuswertungTestHilfe.h"
#include "shell/testsupport/ZkTest.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTextDocument>
#include <QToolTip>
#include <cmath>
#include <set>

using namespace auswtest;

namespace {
// The texts the chart draws (legend entries, axis titles), as a reader sees them.
QStringList gezeichneteTexte(Rundenzeitdiagramm &d)
{
    QStringList t;
    for (QGraphicsItem *i : d.diagramm->scene()->items())
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(i); text && text->isVisible())
            t << text->toPlainText();
    return t;
}

// The visible legend texts whose whole box lies inside the legend: what a
// reader can read there, neither hidden below nor cut.
QStringList lesbareLegende(Rundenzeitdiagramm &d)
{
    const QRectF legende = d.diagramm->chart()->legend()->sceneBoundingRect().adjusted(-1, -1, 1, 1);
    QStringList t;
    for (QGraphicsItem *i : d.diagramm->scene()->items())
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(i);
            text && text->isVisible() && legende.contains(text->sceneBoundingRect()))
            t << text->toPlainText();
    return t;
}

QList<QLineSeries *> linien(Rundenzeitdiagramm &d)
{
    QList<QLineSeries *> l;
    for (QAbstractSeries *s : d.diagramm->chart()->series())
        if (s->type() == QAbstractSeries::SeriesTypeLine)
            l << static_cast<QLineSeries *>(s);
    return l;
}

// CIE L*a*b* distance of two colours: how different they look.
std::array<double, 3> lab(const QColor &c)
{
    auto lin = [](double u) { return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4); };
    const double r = lin(c.redF()), g = lin(c.greenF()), b = lin(c.blueF());
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
double abstand(const QColor &a, const QColor &b)
{
    const auto p = lab(a), q = lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// What tells two lines apart: colour, pen style and dash pattern.
QString stil(const QPen &p)
{
    QStringList muster;
    if (p.style() == Qt::CustomDashLine)
        for (double v : p.dashPattern())
            muster << QString::number(v);
    return p.color().name() + QLatin1Char('/') + QString::number(int(p.style())) + QLatin1Char('/')
           + muster.join(QLatin1Char(','));
}

// Race 1 as a series race: heats 1..laeufe of lanes 1..spuren; fahrer(heat, lane) drives.
template <class F> void serienrennen(int läufe, int spuren, F fahrer)
{
    ergtest::frisch();
    rennen(1, QStringLiteral("Montag"), QStringLiteral("Serie"), 3, QStringLiteral("Runden"));
    for (int l = 1; l <= läufe; ++l)
        for (int s = 1; s <= spuren; ++s)
            lauf(1, fahrer(l, s), 1, l, s, {5.0 + 0.1 * s, 5.1 + 0.05 * l, 4.9 + 0.07 * s, 5.3}, {4}, läufe);
}
} // namespace

class TstRundenzeitdiagramm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ergtest::frisch();
        katalogLaden();
    }

    void legendeZeigtNamenWieGetippt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("spitze Klammern") << QStringLiteral("<Tom>");
        QTest::newRow("Tag") << QStringLiteral("<b>Bert</b>");
        QTest::newRow("Und-Zeichen") << QStringLiteral("Fritz &amp; Co");
    }
    void legendeZeigtNamenWieGetippt()
    {
        QFETCH(QString, name);
        ergtest::frisch();
        rennen(1, QStringLiteral("Montag"), QStringLiteral("Einzellauf"), 3, QStringLiteral("Runden"));
        lauf(1, name, 1, 1, 1, {5.0, 5.1, 5.2});
        lauf(1, QStringLiteral("Anna"), 1, 1, 2, {5.3, 5.2, 5.4});
        Rundenzeitdiagramm d;
        d.resize(800, 600);
        d.show();
        d.rennenZeigen(1);
        QCOMPARE(d.anzahlLinien(), 2);
        QCoreApplication::processEvents();
        const QStringList texte = gezeichneteTexte(d);
        QVERIFY2(texte.contains(name), qPrintable(texte.join(QStringLiteral(" | "))));
        QVERIFY2(texte.contains(QStringLiteral("Anna")), qPrintable(texte.join(QStringLiteral(" | "))));
        // The hover text and its tool tip name the driver as typed too.
        d.punktBeruehrt(QPointF(2, 5.1), true, 0);
        QCOMPARE(d.hinweis(), name + QStringLiteral(", Lauf 1 – Runde 2: 5.100 s"));
        if (QToolTip::isVisible()) {
            QTextDocument tipp;
            tipp.setHtml(QToolTip::text());
            QCOMPARE(tipp.toPlainText(), d.hinweis());
        }
        d.punktBeruehrt(QPointF(2, 5.1), false, 0);
    }

    // Three drivers in a heat: no line has a marker's colour (the third
    // line once had the caution marker's orange, the second nearly the
    // best lap's green).
    void keineLinieInMarkerfarbe()
    {
        ergtest::frisch();
        rennen(1, QStringLiteral("Montag"), QStringLiteral("Einzellauf"), 3, QStringLiteral("Runden"));
        for (int s = 1; s <= 4; ++s)
            lauf(1, QStringLiteral("Fahrer %1").arg(s), 1, 1, s, {5.0, 5.1 + 0.1 * s, 5.2}, {2});
        Rundenzeitdiagramm d;
        d.resize(800, 600);
        d.show();
        d.rennenZeigen(1);
        QCOMPARE(d.anzahlLinien(), 4);
        QCOMPARE(d.anzahlChaospunkte(), 4);
        QColor chaos, beste;
        for (QAbstractSeries *s : d.diagramm->chart()->series())
            if (s->type() == QAbstractSeries::SeriesTypeScatter) {
                auto *p = static_cast<QScatterSeries *>(s);
                (p->markerShape() == QScatterSeries::MarkerShapeRectangle ? chaos : beste) = p->color();
            }
        QCOMPARE(chaos, QColor(255, 170, 0));
        QCOMPARE(beste, QColor(0, 160, 0));
        for (QLineSeries *l : linien(d)) {
            const QColor c = l->pen().color();
            QVERIFY2(abstand(c, chaos) > 60 && abstand(c, beste) > 60,
                     qPrintable(l->name() + QLatin1Char(' ') + c.name()));
        }
    }

    // The palette: at least 16 distinct colours, none near a marker's,
    // clearly different from each other; after the colours the dash
    // patterns, so that no two drivers of a race share a style (a series
    // race has up to 200 participants).
    void stilJeFahrerReicht()
    {
        QVERIFY(Rundenzeitdiagramm::kFarben >= 16);
        QList<QColor> farben;
        for (int i = 0; i < Rundenzeitdiagramm::kFarben; ++i) {
            const QColor c = Rundenzeitdiagramm::linienStift(i).color();
            QVERIFY2(abstand(c, Rundenzeitdiagramm::chaosFarbe) > 60, qPrintable(c.name()));
            QVERIFY2(abstand(c, Rundenzeitdiagramm::besteFarbe) > 60, qPrintable(c.name()));
            QVERIFY2(abstand(c, Qt::white) > 30, qPrintable(c.name()));
            for (const QColor &f : std::as_const(farben))
                QVERIFY2(abstand(c, f) > 30, qPrintable(c.name() + QLatin1Char(' ') + f.name()));
            farben << c;
        }
        std::set<QString> stile;
        for (int i = 0; i < 1000; ++i)
            QVERIFY2(stile.insert(stil(Rundenzeitdiagramm::linienStift(i))).second, qPrintable(QString::number(i)));
        QCOMPARE(Rundenzeitdiagramm::linienStift(0).style(), Qt::SolidLine);
        QCOMPARE(Rundenzeitdiagramm::linienStift(Rundenzeitdiagramm::kFarben).color(),
                 Rundenzeitdiagramm::linienStift(0).color());
    }

    // Twelve drivers on twelve lines (all heats of a series race): twelve
    // styles, and a legend that names every driver in full.
    void zwoelfFahrerLesbar()
    {
        const QStringList namen = {"Annabell Lindqvist", "Bernhard Oberhuber",     "Christiane Wagner",
                                   "Dominik Feldmann",   "Elisabeth Morgenstern",  "Friedrich Hausmann",
                                   "Gabriele Schönfeld", "Heinrich Achterberg",    "Ingeborg Kleinschmidt",
                                   "Johannes Lichtenau", "Katharina Brandstätter", "Leopold Winterfeld"};
        serienrennen(3, 4, [&](int l, int s) { return namen.at((l - 1) * 4 + s - 1); });
        Rundenzeitdiagramm d;
        d.resize(800, 600);
        d.show();
        d.rennenZeigen(1);
        d.laufWaehlen(0);
        QCOMPARE(d.anzahlLinien(), 12);
        QCoreApplication::processEvents();
        std::set<QString> stile;
        for (QLineSeries *l : linien(d))
            stile.insert(stil(l->pen()));
        QCOMPARE(int(stile.size()), 12);
        const QStringList lesbar = lesbareLegende(d);
        for (const QString &n : namen)
            QVERIFY2(lesbar.contains(n), qPrintable(n + QStringLiteral(": ") + lesbar.join(QStringLiteral(" | "))));
        QVERIFY2(!gezeichneteTexte(d).join(QLatin1Char(' ')).contains(QChar(0x2026)),
                 qPrintable(gezeichneteTexte(d).join(QStringLiteral(" | "))));
    }

    // Four drivers, three heats each: one legend entry per driver (and the
    // two markers'), one style for all of a driver's lines, and a hover
    // text that names the driver and the heat.
    void legendeJeFahrer()
    {
        const QStringList namen = {"Anna", "Bert", "Carla", "Dieter"};
        // Each driver drives each of the lanes 1..3 once.
        serienrennen(3, 4, [&](int l, int s) { return namen.at((s - 1 + l - 1) % 4); });
        Rundenzeitdiagramm d;
        d.resize(800, 600);
        d.show();
        d.rennenZeigen(1);
        QCOMPARE(d.comLauf->count(), 4);
        QCOMPARE(d.comLauf->itemText(2), QStringLiteral("Lauf 2"));
        d.laufWaehlen(0);
        QCOMPARE(d.anzahlLinien(), 12);
        QCoreApplication::processEvents();
        QStringList einträge;
        for (QLegendMarker *m : d.diagramm->chart()->legend()->markers())
            if (m->isVisible())
                einträge << m->label();
        QCOMPARE(einträge, (QStringList{"Anna", "Bert", "Carla", "Dieter", "Chaosrunde", "Beste Runde"}));
        QMap<QString, QString> stilVon;
        for (QLineSeries *l : linien(d)) {
            if (stilVon.contains(l->name()))
                QCOMPARE(stil(l->pen()), stilVon.value(l->name()));
            stilVon.insert(l->name(), stil(l->pen()));
        }
        QCOMPARE(stilVon.size(), 4);
        QCOMPARE(QSet<QString>(stilVon.begin(), stilVon.end()).size(), 4);

        // Heat 2: Bert on lane 1, Carla on lane 2 (line 1 of the heat).
        d.laufWaehlen(2);
        QCOMPARE(d.anzahlLinien(), 4);
        d.punktBeruehrt(QPointF(3.02, 5.05), true, 1);
        QCOMPARE(d.hinweis(), QStringLiteral("Carla, Lauf 2 – Runde 3: 5.040 s"));
        // A marker touched: the line with that lap nearest to it.
        d.punktBeruehrt(QPointF(4, 5.3), true);
        QVERIFY2(d.hinweis().endsWith(QStringLiteral(", Lauf 2 – Runde 4: 5.300 s")), qPrintable(d.hinweis()));
        QVERIFY2(namen.contains(d.hinweis().section(QLatin1Char(','), 0, 0)), qPrintable(d.hinweis()));
        d.punktBeruehrt(QPointF(4, 5.3), false);
    }

    // A series race with several rounds names the round as well.
    void hinweisMitRunde()
    {
        ergtest::frisch();
        rennen(1, QStringLiteral("Montag"), QStringLiteral("Serie"), 3, QStringLiteral("Runden"));
        lauf(1, QStringLiteral("Anna"), 1, 1, 1, {5.0, 5.1});
        lauf(1, QStringLiteral("Anna"), 2, 1, 1, {4.8, 4.9});
        Rundenzeitdiagramm d;
        d.rennenZeigen(1);
        QCOMPARE(d.comLauf->itemText(2), QStringLiteral("Rennen 2, Lauf 1"));
        d.laufWaehlen(0);
        d.punktBeruehrt(QPointF(2, 4.9), true);
        QCOMPARE(d.hinweis(), QStringLiteral("Anna, Rennen 2, Lauf 1 – Runde 2: 4.900 s"));
        d.punktBeruehrt(QPointF(2, 4.9), false);
    }
};

ZK_TEST_MAIN(TstRundenzeitdiagramm)
#include "tst_rundenzeitdiagramm.moc"
