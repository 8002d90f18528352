// One time shows one value: every time shown with hundredths is taken to
// whole milliseconds first and rounded once, half up, wherever it is shown.
#include "race/Daten.h"
#include "race/RennAnzeige.h"
#include "shell/Zeitrundung.h"
#include "shell/testsupport/ZkTest.h"

#include <QLocale>

class TstZeitanzeige : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void einmalGerundet_data()
    {
        QTest::addColumn<double>("sekunden");
        QTest::addColumn<qint64>("hundertstel");
        QTest::addColumn<QString>("kurz");     // under a minute, race window and heat result
        QTest::addColumn<QString>("minuten");  // standings and lists
        QTest::newRow("13.5049 s") << 13.5049 << qint64(1351) << "13.51" << "0:13.51";
        QTest::newRow("13.505 s") << 13.505 << qint64(1351) << "13.51" << "0:13.51";
        QTest::newRow("13.504 s") << 13.504 << qint64(1350) << "13.50" << "0:13.50";
        QTest::newRow("59.995 s") << 59.995 << qint64(6000) << "60.00" << "1:00.00";
        QTest::newRow("116.616 s") << 116.616 << qint64(11662) << "" << "1:56.62";
        QTest::newRow("0 s") << 0.0 << qint64(0) << "0.00" << "0:00.00";
    }
    void einmalGerundet()
    {
        QFETCH(double, sekunden);
        QFETCH(qint64, hundertstel);
        QFETCH(QString, kurz);
        QFETCH(QString, minuten);
        QCOMPARE(Zeitrundung::hundertstel(sekunden), hundertstel);
        QCOMPARE(MsToHMinSek(10.0 * sekunden, true), minuten);
        if (!kurz.isEmpty())
            QCOMPARE(GesamtZeitText(sekunden), kurz);
    }
};

ZK_TEST_MAIN(TstZeitanzeige)
#include "tst_zeitanzeige.moc"
