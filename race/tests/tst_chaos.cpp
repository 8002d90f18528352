// Caution on the test clock, run by the race window's tick: the race clock
// stands, the follow-up time, caution laps and their correction, the restart
// countdown, the operator's and the interface's switch.
#include "race/tests/EingriffFixture.h"
#include "race/RennTexte.h"
#include "shell/testsupport/ZkTest.h"

using rennTest::startTöne;

using namespace eingriffTest;

namespace {
void leertaste()
{
    Steuerung().Taste(Qt::Key_Space, false);
}

} // namespace

class TstChaos : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        frisch(4);
        frmA.parNachlaufZeit = 3;
        frmA.parChaosRndZeit = 2;
        frmA.parStarttyp = 1;
        frmA.parTöneChaosCountdown = true;
    }

    // A caution of 10 s with a follow-up time of 3 s.  Pressed at 10.05 s,
    // it begins with the tick at 10.1 s; measuring pauses at 13.1 s; lifted
    // at 20.05 s, the countdown runs from 20.1 s and the race restarts at
    // 23.0 s: the caution lasted 12.9 s.
    //   lane 1: crosses 2 s into the caution (a lap), then at 27.0 s: the
    //           lap in progress at 13.1 s is a caution lap, 15 s measured,
    //           booked 15 + 2 - 12.9 = 4.1 s
    //   lane 2: caution lap of 18 s, booked 7.1 s
    //   lane 3: first crossing only after the caution: lap 1 had no caution
    //   lane 4: a crossing after measuring paused is dropped
    void chaosZehnSekundenMitNachlauf()
    {
        Befehle b;
        b.anschliessen();
        QStringList zahlFenster;
        bool zahlFensterZu = false;
        frmA.parChaosCountDownextrafenster = true;
        ZahlFensterZeigen = [&](const QString &z) {
            if (zahlFenster.isEmpty() || zahlFenster.last() != z)
                zahlFenster << z;
        };
        ZahlFensterSchliessen = [&] { zahlFensterZu = true; };
        heatStarten(Phase::RennenLäuft);
        impuls(1, 1000);
        impuls(2, 1500);
        impuls(1, 5000);
        impuls(2, 6500);
        impuls(1, 9000);
        bis(10050);
        leertaste();
        bis(10250);
        QVERIFY(RennFenster.ChaosNachlaufAktiv);
        const double rennzeit = RennFenster.RennDauer100ms;
        QCOMPARE(rennzeit, 102.0);
        QCOMPARE(RennFenster.MeldungText, RennTextOhneKuerzel(234));
        QVERIFY(RennFenster.MeldungRot);
        QCOMPARE(Anzeige.cmdChaosText, RennText(231));
        impuls(1, 12000); // 1.9 s into the caution: still a lap
        QCOMPARE(Daten.Runden[1], 3);
        QCOMPARE(rundeMs(1, 3), qint64(3000));
        bis(13150);
        QVERIFY(!Daten.MessenAktiv);
        QCOMPARE(RennFenster.MeldungText, RennTextOhneKuerzel(236));
        impuls(4, 13500);
        QVERIFY(!Daten.ErsteDurchfahrt[4]);
        QVERIFY(Daten.RundenDaten[1][4].Chaos);
        QVERIFY(Daten.RundenDaten[2][2].Chaos);
        QVERIFY(!Daten.RundenDaten[1][3].Chaos);
        QVERIFY(!Daten.RundenDaten[3][1].Chaos);
        bis(20050);
        leertaste();
        bis(21050);
        QCOMPARE(RennFenster.MeldungText, Fmt(2.0, 1));
        QVERIFY(ChaosMerker.MeldungCountdownSchrift);
        bis(22950);
        QVERIFY(RennFenster.ChaosNachlaufAktiv);
        QCOMPARE(RennFenster.RennDauer100ms, rennzeit);
        bis(23050);
        QVERIFY(!RennFenster.ChaosNachlaufAktiv);
        QCOMPARE(RennFenster.ChaosDauerSumme, 129.0);
        QCOMPARE(RennFenster.MeldungText, QString(" "));
        bis(23150);
        QCOMPARE(RennFenster.RennDauer100ms, rennzeit);
        bis(24050);
        QCOMPARE(RennFenster.RennDauer100ms, rennzeit + 9);
        impuls(3, 24000 + 100);
        impuls(2, 24500);
        impuls(1, 27000);
        impuls(3, 38100);
        QCOMPARE(rundeMs(1, 4), qint64(4100));
        QCOMPARE(rundeMs(2, 2), qint64(7100));
        QCOMPARE(rundeMs(3, 1), qint64(14000));
        // lamps: 4 at the begin, 1 when measuring paused, all off and the
        // start light's lamp 5 at the restart
        QCOMPARE(b.ab(10000, {"L"}), QStringList({"L4+", "L1+", "L1-", "L2-", "L3-", "L4-", "L5-", "L5+"}));
        // power: off at the begin and again at the end of the follow-up
        // time, on at the restart
        QCOMPARE(b.ab(10000, {"A", "E"}),
                 QStringList({"A1", "A2", "A3", "A4", "A1", "A2", "A3", "A4", "E1", "E2", "E3", "E4"}));
        QCOMPARE(b.ab(23000, {"E"}), QStringList({"E1", "E2", "E3", "E4"}));
        // each countdown sound once, then the go
        QCOMPARE(startTöne(), QStringList({"start3.wav", "start2.wav", "start1.wav", "start0.wav"}));
        QCOMPARE(zahlFenster, QStringList({"3", "2", "1"}));
        QVERIFY(zahlFensterZu);
    }

    // Pressing the caution switch twice within its first second leaves the
    // caution on; later the second press lifts it.
    void zweiterDruck_data()
    {
        QTest::addColumn<int>("abstandMs");
        QTest::addColumn<bool>("nochAn");
        QTest::newRow("nach 0.5 s") << 500 << true;
        QTest::newRow("nach 1.5 s") << 1500 << false;
    }

    void zweiterDruck()
    {
        QFETCH(int, abstandMs);
        QFETCH(bool, nochAn);
        heatStarten(Phase::RennenLäuft);
        bis(5050);
        leertaste();
        bis(5050 + abstandMs);
        leertaste();
        bis(5250 + abstandMs);
        QCOMPARE(RennFenster.ChaosAktiv, nochAn);
        QVERIFY(RennFenster.ChaosNachlaufAktiv);
        QCOMPARE(RennFenster.NachlaufChaos > 0, !nochAn);
        QCOMPARE(Anzeige.cmdChaosText, RennText(nochAn ? 231 : 232));
    }

    // The end of the follow-up time runs once per caution, in the first tick
    // at or after 10 x parNachlaufZeit ticks of caution, also when no tick
    // falls between 3.0 and 3.1 s.
    void nachlaufEndeBeiSpaetemTakt_data()
    {
        QTest::addColumn<QList<int>>("takteMs");
        QTest::newRow("Takt genau bei 3.0 s") << QList<int>{7900, 8000, 8100, 8300, 9000};
        QTest::newRow("Takte bei 2.95 s und 3.15 s") << QList<int>{7950, 8150, 8250, 9000};
        QTest::newRow("erster Takt erst bei 4.2 s") << QList<int>{9200, 9300, 9900};
    }

    void nachlaufEndeBeiSpaetemTakt()
    {
        QFETCH(QList<int>, takteMs);
        Befehle b;
        b.anschliessen();
        heatStarten(Phase::RennenLäuft);
        Steuerung().timer1()->stop();
        auto takt = [](qint64 ms) {
            bis(ms);
            Steuerung().Takt();
        };
        takt(500);
        impuls(1, 1000);
        impuls(2, 1200);
        impuls(1, 4000);
        takt(4500);
        bis(4900);
        leertaste();
        takt(5000); // the caution begins
        QCOMPARE(RennFenster.ChaosBeginn, 50.0);
        for (int ms : takteMs)
            takt(ms);
        QVERIFY(!Daten.MessenAktiv);
        QVERIFY(Daten.RundenDaten[1][2].Chaos);
        QVERIFY(Daten.RundenDaten[2][1].Chaos);
        QVERIFY(!Daten.RundenDaten[3][1].Chaos); // lane 3 never crossed
        QCOMPARE(b.ab(5000, {"A", "L"}),
                 QStringList({"L4+", "A1", "A2", "A3", "A4", "A1", "A2", "A3", "A4", "L1+"}));
    }

    // A caution short enough to mark no caution lap still carries its length
    // into every lane's lap in progress; that share belongs to the lap it
    // fell into and must not shorten a later caution lap.
    // parNachlaufZeit 5: the first caution (1.5 s + 3 s countdown, 4.4 s)
    // marks nothing; lane 1's lap of 8 s is booked as measured; the second
    // caution (9.9 s) makes lap 3 a caution lap: 14 + 2 - 9.9 = 6.1 s.
    void kurzesChaosOhneChaosrunde()
    {
        frmA.parNachlaufZeit = 5;
        heatStarten(Phase::RennenLäuft);
        impuls(1, 1000);
        impuls(1, 4000);
        bis(5050);
        leertaste();
        bis(6550);
        leertaste();
        bis(9550);
        QVERIFY(!RennFenster.ChaosNachlaufAktiv);
        QCOMPARE(RennFenster.ChaosDauerSumme, 44.0);
        QVERIFY(!Daten.RundenDaten[1][2].Chaos);
        impuls(1, 12000);
        QCOMPARE(rundeMs(1, 2), qint64(8000));
        bis(13050);
        leertaste();
        bis(20050);
        leertaste();
        bis(23050);
        QVERIFY(!RennFenster.ChaosNachlaufAktiv);
        QCOMPARE(RennFenster.ChaosDauerSumme, 44.0 + 99.0);
        QVERIFY(Daten.RundenDaten[1][3].Chaos);
        impuls(1, 26000);
        QCOMPARE(rundeMs(1, 3), qint64(6100));
    }

    // The interface's caution ("C1"/"C0", F8/F9 in the simulation).  "C0"
    // ends the caution whether measuring still runs (within the follow-up
    // time) or has paused.
    void externesChaos_data()
    {
        QTest::addColumn<int>("ausMs");
        QTest::addColumn<bool>("messenBeimAus");
        QTest::newRow("C0 im Nachlauf") << 6050 << true;
        QTest::newRow("C0 nach dem Nachlauf") << 12050 << false;
    }

    void externesChaos()
    {
        QFETCH(int, ausMs);
        QFETCH(bool, messenBeimAus);
        frmA.DemoVersion = true;
        // with the battery changeover on the second battery, "C0" switches
        // the battery relay back on
        frmA.BatterieUmschaltung = true;
        frmA.Batterie = true;
        QStringList gesendet;
        Bahn.Senden = [&](const QString &b) { gesendet << b; };
        heatStarten(Phase::RennenLäuft);
        impuls(1, 1000);
        bis(5050);
        Steuerung().Taste(Qt::Key_F8, false);
        QVERIFY(!Anzeige.cmdChaosSichtbar);
        bis(5150);
        QVERIFY(RennFenster.ChaosNachlaufAktiv);
        QCOMPARE(RennFenster.MeldungText, RennTextOhneKuerzel(233));
        bis(ausMs);
        QCOMPARE(Daten.MessenAktiv, messenBeimAus);
        ComChaosAus();
        QCOMPARE(gesendet, QStringList({"B81;"}));
        QVERIFY(Daten.SpurRelais[8]);
        QVERIFY(!RennFenster.ChaosExtern);
        QVERIFY(Anzeige.cmdChaosSichtbar);
        bis(ausMs + 3100);
        QVERIFY(!RennFenster.ChaosNachlaufAktiv);
        QVERIFY(Daten.MessenAktiv);
        QVERIFY(Daten.SpurRelais[1]);
        // the race goes on
        impuls(1, ausMs + 6000);
        QCOMPARE(Daten.Runden[1], 1);
    }

    // No caution once the heat is finished.
    void nachDemRennenKeinChaos()
    {
        heatStarten(Phase::RennenLäuft);
        bis(1050);
        Steuerung().Abbrechen();
        leertaste();
        ComChaosEin();
        bis(2050);
        QVERIFY(!RennFenster.ChaosAktiv);
        QVERIFY(!RennFenster.ChaosExtern);
        QVERIFY(!RennFenster.ChaosNachlaufAktiv);
    }
};

ZK_TEST_MAIN(TstChaos)
#include "tst_chaos.moc"
