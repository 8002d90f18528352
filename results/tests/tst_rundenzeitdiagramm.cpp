// The lap-time chart's legend shows every driver's name as typed: names
// with angle brackets or an ampersand are text, not markup.
#include "results/fenster/Rundenzeitdiagramm.h"
#include "results/tests/AuswertungTestHilfe.h"
#include "shell/testsupport/ZkTest.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>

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
    }
};

ZK_TEST_MAIN(TstRundenzeitdiagramm)
#include "tst_rundenzeitdiagramm.moc"
