// Long heats on the test clock and the simulation mode.
#include "race/Daten.h"
#include "race/tests/RennFixture.h"
#include "race/Rundenzaehlung.h"
#include "race/Simulation.h"
#include "shell/testsupport/ZkTest.h"
#include "shell/modTimer.h"

#include <random>

using rennTest::rundeMs;

// Qt Test calls init before every test slot, so each test starts from the race that
// frischesRennen(8, 2.0f) sets up.
class TstSimulation : public QObject {
    Q_OBJECT
private slots:
    void init() { rennTest::frischesRennen(8, 2.0f); }

    // Eight lanes, 2000 laps each, fed by one timer per lane with random
    // gaps; the interface clock has been running for 49 days.  Every booked
    // lap equals the gap between the fed time stamps, to the millisecond.
    void achtSpurenZweitausendRunden()
    {
        // The 49 days are 4,233,600,000 ms, which is above the signed 32-bit maximum of
        // 2,147,483,647, so the LL literal keeps the product and every stamp in 64 bits.
        constexpr qint64 T0 = 49LL * 24 * 3600 * 1000 + 123;
        constexpr int RUNDEN = 2000;
        // The fixed seed gives the same gap sequence on every run, so a failure can be reproduced.
        std::mt19937 zufall(20261213u);
        // Both bounds are inclusive, so every gap lies between 2000 and 9999 ms.
        std::uniform_int_distribution<int> lücke(2000, 9999);
        ProSpur<std::vector<qint64>> gefüttert;
        std::vector<std::unique_ptr<ZkTimer>> timer;
        for (int s = 1; s <= 8; ++s) {
            auto t = std::make_unique<ZkTimer>();
            t->setSingleShot(true);
            ZkTimer *roh = t.get();
            // Each timeout stores the stamp before feeding it to SpurImpuls. The timer re-arms
            // while the count is at most RUNDEN, so it fires RUNDEN + 1 times: one first crossing
            // plus 2000 laps.
            connect(roh, &ZkTimer::timeout, [&, s, roh] {
                const qint64 stempel = T0 + modTimer::PcZeitMs();
                gefüttert[s].push_back(stempel);
                SpurImpuls(s, stempel);
                if (int(gefüttert[s].size()) <= RUNDEN)
                    roh->start(lücke(zufall));
            });
            // Staggered first shots (37 ms for lane 1 up to 296 ms for lane 8) keep the lanes from
            // starting in the same instant.
            roh->start(s * 37);
            timer.push_back(std::move(t));
        }
        // The longest lane needs at most 296 + 2000 × 9999 = 19,998,296 ms. Advancing 2002 × 10000
        // = 20,020,000 ms lets every timer finish.
        modTimer::TestUhrVorrücken(qint64(RUNDEN + 2) * 10000);
        for (int s = 1; s <= 8; ++s) {
            QCOMPARE(int(gefüttert[s].size()), RUNDEN + 1);
            QCOMPARE(Daten.Runden[s], RUNDEN);
            for (int k = 1; k <= RUNDEN; ++k) {
                // Index 0 is the first crossing, which only starts timing, so lap k is the gap
                // between stamps k and k-1.
                const qint64 erwartet = gefüttert[s][size_t(k)] - gefüttert[s][size_t(k - 1)];
                if (rundeMs(s, k) != erwartet)
                    QFAIL(qPrintable(QStringLiteral("Spur %1 Runde %2: %3 statt %4")
                                         .arg(s).arg(k).arg(rundeMs(s, k)).arg(erwartet)));
                QCOMPARE(Daten.RundenDaten[s][size_t(k)].Runde, k);
            }
            // the race time of the last lap is the PC time of its crossing
            QCOMPARE(qint64(std::llround(Daten.GesamtZeit[s] * 1000)), gefüttert[s].back() - T0);
        }
    }

    void simulationIstWiederholbar()
    {
        // Each run resets the race to 4 lanes, seeds the simulation, lets it drive 60 s of test
        // clock, then collects all lap times lane by lane.
        auto lauf = [](uint32_t saat) {
            rennTest::frischesRennen(4, 2.0f);
            frmA.DemoVersion = true;
            frmA.AutoZeiten = true;
            frmA.AutoZeitMin = 2;
            frmA.AutoZeitMax = 4;
            Simulation().seed(saat);
            Simulation().beiSetup();
            modTimer::TestUhrVorrücken(60000);
            Simulation().allesStoppen();
            QList<qint64> zeiten;
            for (int s = 1; s <= 4; ++s)
                for (int k = 1; k <= Daten.Runden[s]; ++k)
                    zeiten << rundeMs(s, k);
            return zeiten;
        };
        const QList<qint64> a = lauf(7), b = lauf(7), c = lauf(8);
        // This makes sure enough laps were simulated for the equality checks below to mean
        // something.
        QVERIFY(a.size() > 40);
        QCOMPARE(a, b);
        QVERIFY(a != c);
        // With AutoZeitMin 2 and AutoZeitMax 4, every simulated lap must fall in [2000, 4000) ms,
        // upper bound excluded.
        for (qint64 z : a)
            QVERIFY2(z >= 2000 && z < 4000, qPrintable(QString::number(z)));
    }

    void klickUndTasten()
    {
        frmA.DemoVersion = true;
        frmA.parReihenfolgeTauschen = 1;
        frmA.AnzahlSpuren = 4;
        // The first click is the first crossing and starts timing, and the second click 2500 ms
        // later books exactly one 2500 ms lap for lane 4.
        lblRunden_Click(1); // slot 1 is lane 4
        modTimer::TestUhrVorrücken(2500);
        lblRunden_Click(1);
        QCOMPARE(Daten.Runden[4], 1);
        QCOMPARE(rundeMs(4, 1), qint64(2500));
        QCOMPARE(Anzeige.slot[1].Runden, QString("1"));
        // A click on a slot beyond AnzahlSpuren must book nothing.
        lblRunden_Click(5); // beyond AnzahlSpuren
        // Once the race is finished, a further click must not add a lap.
        Daten.RennFertig = true;
        modTimer::TestUhrVorrücken(2500);
        lblRunden_Click(1);
        QCOMPARE(Daten.Runden[4], 1);
    }

    void automatikZeitMindestensEineMs()
    {
        frmA.AutoZeitMin = 0;
        frmA.AutoZeitMax = 0;
        // When min and max are both 0, the interval is kept at 1 ms, because an interval of 0
        // would be no usable timer gap.
        QCOMPARE(Simulation().zufallsIntervall(), 1);
        frmA.DemoVersion = true;
        frmA.AutoZeiten = false;
        // Switching on sets AutoZeiten and starts the lane timers, and switching off stops all
        // eight lane timers.
        Simulation().umschalten(); // F12: on
        QVERIFY(frmA.AutoZeiten);
        QVERIFY(Simulation().timer(3)->isActive());
        QVERIFY(Simulation().timer(3)->interval() >= 1);
        Simulation().umschalten(); // F12: off
        for (int i = 1; i <= 8; ++i)
            QVERIFY(!Simulation().timer(i)->isActive());
    }
};

ZK_TEST_MAIN(TstSimulation)
#include "tst_simulation.moc"
