/*
 * Tests modTimer's clock. The real clock must rise and carry at most four decimals.
 * TestUhrEinschalten starts a test clock at a given millisecond, and TestUhrVorrücken moves it
 * forward, firing due ZkTimer timeouts in time order. During each timeout, PcZeitMs shows the time
 * at which that timer was due.
 */
#include "shell/testsupport/ZkTest.h"
#include "shell/modTimer.h"

class TstUhr : public QObject {
    Q_OBJECT
private slots:
    void echteUhrIstMonoton()
    {
        const double a = modTimer::PcZeit();
        QTest::qWait(20);
        const double b = modTimer::PcZeit();
        QVERIFY(b > a);
        // four decimals
        QCOMPARE(std::round(b * 1e4) / 1e4, b);
    }

    void testUhrTreibtTimer()
    {
        modTimer::TestUhrEinschalten(1000);
        QCOMPARE(modTimer::PcZeit(), 1.0);
        ZkTimer tick, einmal;
        tick.setInterval(100);
        einmal.setSingleShot(true);
        einmal.setInterval(250);
        QList<QPair<QString, qint64>> log;
        connect(&tick, &ZkTimer::timeout, [&] { log << qMakePair(QStringLiteral("tick"), modTimer::PcZeitMs()); });
        connect(&einmal, &ZkTimer::timeout, [&] { log << qMakePair(QStringLiteral("einmal"), modTimer::PcZeitMs()); });
        tick.start();
        einmal.start();
        modTimer::TestUhrVorrücken(300);
        QCOMPARE(modTimer::PcZeitMs(), qint64(1300));
        const QList<QPair<QString, qint64>> erwartet = {
            {"tick", 1100}, {"tick", 1200}, {"einmal", 1250}, {"tick", 1300}};
        QCOMPARE(log, erwartet);
        QVERIFY(!einmal.isActive());
        QVERIFY(tick.isActive());
        // A 30-minute heat of ticks costs no real time.
        log.clear();
        modTimer::TestUhrVorrücken(30 * 60 * 1000);
        // 30 minutes are 1,800,000 ms; at 100 ms a tick that makes 18000 firings.
        QCOMPARE(log.size(), 18000);
        tick.stop();
        modTimer::TestUhrVorrücken(1000);
        QCOMPARE(log.size(), 18000);
    }

    void nullIntervallFeuertNichtEndlos()
    {
        modTimer::TestUhrEinschalten(0);
        ZkTimer t;
        int n = 0;
        connect(&t, &ZkTimer::timeout, [&] { ++n; });
        t.start(0);
        modTimer::TestUhrVorrücken(10);
        // Advancing 10 ms gives ten firings, so a zero interval fires once per millisecond instead
        // of looping without end.
        QCOMPARE(n, 10);
    }

    void timerStopptSichSelbst()
    {
        modTimer::TestUhrEinschalten(0);
        ZkTimer t;
        int n = 0;
        connect(&t, &ZkTimer::timeout, [&] {
            if (++n == 3)
                t.stop();
        });
        t.start(100);
        modTimer::TestUhrVorrücken(1000);
        // Stopping inside the third timeout ends the series, although 1000 ms at 100 ms would give
        // ten firings.
        QCOMPARE(n, 3);
    }
};

ZK_TEST_MAIN(TstUhr)
#include "tst_uhr.moc"
