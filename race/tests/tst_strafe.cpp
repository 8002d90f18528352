// Penalty times on the test clock, run by the race window's tick: start at
// once or at the next crossing, no laps while serving, no counting during a
// caution, each lane its own length.
#include "race/tests/EingriffFixture.h"
#include "race/RennTexte.h"
#include "shell/testsupport/ZkTest.h"

using namespace eingriffTest;

namespace {
// PC time (ms) of the first command `befehl` at or after `ab`; -1 if none.
qint64 wann(const Befehle &b, const QString &befehl, qint64 ab = 0)
{
    for (int i = 0; i < b.liste.size(); ++i)
        if (b.zeit.at(i) >= ab && b.liste.at(i) == befehl)
            return b.zeit.at(i);
    return -1;
}
} // namespace

class TstStrafe : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        frisch(4);
        frmA.parNachlaufZeit = 3;
    }

    // A 5 s penalty for lane 2, given at 5.05 s.  At once it starts in the
    // next tick; with parStrafeStartZiel = 1 only in the tick after the car's
    // next crossing (7.0 s), and that crossing is still a lap.  Crossings
    // while the penalty is served are no laps; the next lap is measured from
    // the last counted crossing.  Lane 1 drives on untouched.
    void strafe_data()
    {
        QTest::addColumn<int>("startZiel");
        QTest::addColumn<qint64>("ausMs");
        QTest::addColumn<qint64>("einMs");
        QTest::addColumn<QList<qint64>>("rundenMs"); // lane 2 from lap 2 on
        QTest::newRow("sofort") << 0 << qint64(5100) << qint64(10100) << QList<qint64>{10000};
        QTest::newRow("nach Zieldurchfahrt") << 1 << qint64(7100) << qint64(12100) << QList<qint64>{3000, 7000};
    }

    void strafe()
    {
        QFETCH(int, startZiel);
        QFETCH(qint64, ausMs);
        QFETCH(qint64, einMs);
        QFETCH(QList<qint64>, rundenMs);
        frmA.parStrafeStartZiel = int16_t(startZiel);
        Befehle b;
        b.anschliessen();
        heatStarten(Phase::RennenLäuft);
        impuls(1, 800);
        impuls(2, 1000);
        impuls(2, 4000);
        bis(5050);
        StrafeVergeben(2, 5);
        bis(5150);
        if (startZiel == 1) {
            QVERIFY(!Daten.StrafeAktiv[2]);
            QCOMPARE(Anzeige.Meldezeile, RennTextOhneKuerzel(226) + " " + RennTextOhneKuerzel(104) + "2");
            QVERIFY(Anzeige.MeldezeileRot);
        }
        impuls(2, 7000);
        impuls(1, 7800);
        bis(8050);
        QVERIFY(Daten.StrafeAktiv[2]);
        QVERIFY(Anzeige.Meldezeile.contains(RennTextOhneKuerzel(245)));
        impuls(2, 9000);
        impuls(1, 14800);
        impuls(2, 14000);
        QCOMPARE(wann(b, "A2", 1000), ausMs);
        QCOMPARE(wann(b, "E2", 1000), einMs);
        QCOMPARE(wann(b, "A1", 1000), qint64(-1));
        QVERIFY(!Daten.StrafeAktiv[2]);
        QVERIFY(!Daten.StrafeAnstehend[2]);
        QCOMPARE(Anzeige.Meldezeile, QString(" "));
        QCOMPARE(Daten.Runden[2], 1 + rundenMs.size());
        for (int k = 0; k < rundenMs.size(); ++k)
            QCOMPARE(rundeMs(2, k + 2), rundenMs.at(k));
        QCOMPARE(Daten.Runden[1], 2);
    }

    // A penalty does not count down during a caution and its restart: 5 s
    // from 5.1 s, counted for 1 s until the caution begins at 6.1 s, then
    // again from the restart at 15.0 s: served at 19.0 s.  The restart gives
    // power to every lane but the one serving.
    void strafeZaehltNichtImChaos()
    {
        Befehle b;
        b.anschliessen();
        heatStarten(Phase::RennenLäuft);
        bis(5050);
        StrafeVergeben(2, 5);
        bis(6050);
        Steuerung().Taste(Qt::Key_Space, false);
        bis(12050);
        QCOMPARE(Daten.StrafeZaehler[2], 10);
        Steuerung().Taste(Qt::Key_Space, false);
        bis(14950);
        QCOMPARE(Daten.StrafeZaehler[2], 10);
        bis(15050);
        QVERIFY(!RennFenster.ChaosNachlaufAktiv);
        QCOMPARE(b.ab(15000, {"E"}), QStringList({"E1", "E3", "E4"}));
        bis(18950);
        QVERIFY(Daten.StrafeAktiv[2]);
        bis(19050);
        QVERIFY(!Daten.StrafeAktiv[2]);
        QCOMPARE(wann(b, "E2", 15000), qint64(19000));
    }

    // Each lane keeps its own length: lane 1's 10 s penalty is not cut short
    // by the 3 s penalty given to lane 2 later; a second penalty for lane 2
    // while it serves adds its 2 s to lane 2 only.
    void laengeProSpur()
    {
        Befehle b;
        b.anschliessen();
        heatStarten(Phase::RennenLäuft);
        bis(5050);
        StrafeVergeben(1, 10);
        bis(6050);
        StrafeVergeben(2, 3);
        bis(7050);
        StrafeVergeben(2, 2);
        bis(16000);
        QCOMPARE(Daten.StrafzeitVorgabe, 2);
        QCOMPARE(wann(b, "A1", 1000), qint64(5100));
        QCOMPARE(wann(b, "A2", 1000), qint64(6100));
        QCOMPARE(wann(b, "E2", 1000), qint64(11100));
        QCOMPARE(wann(b, "E1", 1000), qint64(15100));
    }
};

ZK_TEST_MAIN(TstStrafe)
#include "tst_strafe.moc"
