// Start sequence on the test clock, run by the race window's tick: lamp
// patterns of the three start types, random delay, countdown sounds, pause,
// false starts with and without abort, external caution during the start.
#include "race/tests/EingriffFixture.h"
#include "race/RennTexte.h"
#include "shell/testsupport/ZkTest.h"

using rennTest::startTöne;

using namespace eingriffTest;

namespace {
// The loading happens in the set-up at 0 ms; the release 500 ms later.
constexpr qint64 FREIGABE = 500;

// Screen lamps 1..10 as text: R red, G green, . dark.
QString bild()
{
    QString t;
    for (int l = 1; l <= 10; ++l)
        t += StartAblauf.Lampe[size_t(l)] == StartAblaufDaten::Rot     ? QLatin1Char('R')
             : StartAblauf.Lampe[size_t(l)] == StartAblaufDaten::Gruen ? QLatin1Char('G')
                                                                       : QLatin1Char('.');
    return t;
}

qint64 wann(const Befehle &b, const QString &befehl, qint64 ab = 0)
{
    for (int i = 0; i < b.liste.size(); ++i)
        if (b.zeit.at(i) >= ab && b.liste.at(i) == befehl)
            return b.zeit.at(i);
    return -1;
}
} // namespace

class TstStartAblaufAmpel : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        frisch(4);
        frmA.parStartdauer = 5;
        frmA.parMitZufallszeit = false;
        frmA.parMitFruehstartueberwachung = 0;
        frmA.parAbbruchFruehstart = false;
        frmA.parStrafzeit = 3;
    }

    // parStartdauer 5 s, no random delay.  Lights out (type 0): lamp pairs
    // at 0.1, 1.1, 2.1, 3.1, 4.1 s after the release, the go (lights out)
    // at 5.0 s.  Green start (types 1, 2): red pairs from 1.1 s, green 0.2 s
    // before the go.  Interface lamps: types 0 and 1 lamps 1..5 follow
    // screen lamps 1, 3, 5, 7, 9; type 2 only lamps 4 and 5.
    void lampenmuster_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QStringList>("bilder"); // at 0.15, 1.15, .., 4.15 and 4.95 s
        QTest::addColumn<QStringList>("lampen"); // interface, until just before the go
        QTest::addColumn<QStringList>("beimStart");
        QTest::newRow("Typ 0 Ampel aus")
            << 0
            << QStringList{"RR........", "RRRR......", "RRRRRR....", "RRRRRRRR..", "RRRRRRRRRR", "RRRRRRRRRR"}
            << QStringList{"L1+", "L2+", "L3+", "L4+", "L5+"} << QStringList{"L1-", "L2-", "L3-", "L4-", "L5-"};
        QTest::newRow("Typ 1 Gruenstart")
            << 1
            << QStringList{"..........", "RR........", "RRRR......", "RRRRRR....", "RRRRRRRR..", "........GG"}
            << QStringList{"L1+", "L2+", "L3+", "L4+", "L1-", "L2-", "L3-", "L4-", "L5+"} << QStringList{};
        QTest::newRow("Typ 2 zwei Lampen")
            << 2
            << QStringList{"..........", "RR........", "RRRR......", "RRRRRR....", "RRRRRRRR..", "........GG"}
            << QStringList{"L4+", "L4-", "L5+"} << QStringList{};
    }

    void lampenmuster()
    {
        QFETCH(int, typ);
        QFETCH(QStringList, bilder);
        QFETCH(QStringList, lampen);
        QFETCH(QStringList, beimStart);
        frmA.parStarttyp = int16_t(typ);
        Befehle b;
        b.anschliessen();
        heatStarten(Phase::Startampel);
        QVERIFY(Daten.StartAblaufAktiv);
        QCOMPARE(Daten.ZAblauf, Phase::Startampel);
        bis(FREIGABE + 50);
        QCOMPARE(bild(), QString(".........."));
        const QList<qint64> zeiten{150, 1150, 2150, 3150, 4150, 4950};
        for (int i = 0; i < zeiten.size(); ++i) {
            bis(FREIGABE + zeiten.at(i));
            QVERIFY2(bild() == bilder.at(i), qPrintable(QString::number(zeiten.at(i))));
        }
        QCOMPARE(b.ab(100, {"L"}), lampen);
        bis(FREIGABE + 4990);
        QVERIFY(Daten.StartAblaufAktiv);
        b.leeren();
        bis(FREIGABE + 5000);
        // the go: state 7, power on
        QVERIFY(!Daten.StartAblaufAktiv);
        QVERIFY(Daten.StartAblaufBeendet);
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
        QCOMPARE(b.ab(0, {"L1-", "L2-", "L3-", "L4-", "L5-"}).mid(0, beimStart.size()), beimStart);
        for (int s = 1; s <= 4; ++s)
            QVERIFY(Daten.SpurRelais[s]);
        // and the race runs from the go
        impuls(1, 6000);
        impuls(1, 9000);
        QCOMPARE(Daten.Runden[1], 1);
    }

    // Random delay of 1..3 s: all lamps lit from 4.1 s, the go between 6.0
    // and 7.9 s after the release; no countdown sound during the delay.
    void zufallszeit_data()
    {
        QTest::addColumn<uint>("seed");
        for (uint s : {1u, 7u, 2026u, 424242u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(s))) << s;
    }

    void zufallszeit()
    {
        QFETCH(uint, seed);
        frmA.parMitZufallszeit = true;
        frmA.parZufallszeitMin = 1;
        frmA.parZufallszeitMax = 3;
        StartAblaufZufallSetzen(seed);
        heatStarten(Phase::Startampel);
        const int dauer = StartAblauf.StartDauer;
        QVERIFY2(dauer >= 60 && dauer <= 79, qPrintable(QString::number(dauer)));
        QCOMPARE(StartAblauf.Zufallszeit, dauer - 50);
        bis(FREIGABE + 4150);
        QCOMPARE(bild(), QString("RRRRRRRRRR"));
        bis(FREIGABE + dauer * 100 - 10);
        QVERIFY(Daten.StartAblaufAktiv);
        QCOMPARE(bild(), QString("RRRRRRRRRR"));
        bis(FREIGABE + dauer * 100);
        QVERIFY(!Daten.StartAblaufAktiv);
        QCOMPARE(startTöne(), QStringList({"start.wav", "start4.wav", "start3.wav", "start2.wav", "start1.wav",
                                           "start0.wav"}));
    }

    // Each countdown sound plays once, also around a pause; pausing at 3 s
    // and resuming continues the countdown at 3 s.  While paused the lamps
    // stay, the go does not come and the pause label shows; resuming darkens
    // the lamps until the next step lights them for the current second.
    void pauseUndToene()
    {
        heatStarten(Phase::Startampel);
        bis(FREIGABE + 3050);
        QCOMPARE(StartAblauf.Vergangen, 30);
        StartAblaufPause();
        QVERIFY(StartAblauf.StartUnterbrochen);
        bis(FREIGABE + 9000);
        QVERIFY(Daten.StartAblaufAktiv);
        QCOMPARE(StartAblauf.Vergangen, 30);
        QCOMPARE(bild(), QString("RRRRRR...."));
        QCOMPARE(startTöne(), QStringList({"start.wav", "start4.wav", "start3.wav"}));
        StartAblaufFortsetzen();
        QCOMPARE(bild(), QString(".........."));
        bis(FREIGABE + 9100);
        QCOMPARE(StartAblauf.Vergangen, 31);
        QCOMPARE(bild(), QString("RRRRRRRR.."));
        bis(FREIGABE + 9000 + 1950);
        QVERIFY(Daten.StartAblaufAktiv);
        bis(FREIGABE + 9000 + 2000);
        QVERIFY(!Daten.StartAblaufAktiv);
        QCOMPARE(startTöne(), QStringList({"start.wav", "start4.wav", "start3.wav", "start2.wav", "start1.wav",
                                           "start0.wav"}));
    }

    // Skipping starts the race at once, as a complete sequence does.
    void ueberspringen()
    {
        heatStarten(Phase::Startampel);
        bis(FREIGABE + 1000);
        StartAblaufUeberspringen();
        QVERIFY(!Daten.StartAblaufAktiv);
        QVERIFY(Daten.StartAblaufBeendet);
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
        impuls(2, 2000);
        impuls(2, 4500);
        QCOMPARE(Daten.Runden[2], 1);
    }

    // False start without abort: lane 1 moves at 2.0 s and loses power at
    // once.  At the go (5.5 s) the others get power, lane 1 does not; it
    // serves parStrafzeit = 3 s and gets power at 8.5 s.  Its false-start
    // crossing was its first crossing: crossings while serving are no laps;
    // its lap 1 (9 s) is checked without the time from the false start to
    // the end of the penalty.  Every other lane books laps from the go.
    void fruehstartMitStrafzeit()
    {
        frmA.parMitFruehstartueberwachung = 1;
        frmA.parStarttyp = 1;
        Befehle b;
        b.anschliessen();
        heatStarten(Phase::Startampel);
        for (int s = 1; s <= 4; ++s)
            QVERIFY(Daten.SpurRelais[s]); // powered to see a false start
        impuls(1, 2000);
        QVERIFY(Daten.Fruehstart);
        QCOMPARE(wann(b, "A1", 100), qint64(2000));
        bis(5450);
        QVERIFY(Daten.StartAblaufAktiv);
        bis(5550);
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
        QVERIFY(!Daten.SpurRelais[1]);
        QVERIFY(Daten.StrafeAktiv[1]);
        QCOMPARE(wann(b, "E1", 100), qint64(-1));
        QCOMPARE(wann(b, "E2", 100), qint64(5500));
        // a dialog penalty of 1 s for lane 4, served first, leaves lane 1's
        // false-start penalty at its own length
        StrafeVergeben(4, 1);
        impuls(2, 6000);
        impuls(1, 7000); // still serving
        impuls(2, 8000);
        bis(8450);
        QVERIFY(!Daten.SpurRelais[1]);
        QVERIFY(Anzeige.Meldezeile.contains(RennTextOhneKuerzel(245)));
        bis(8550);
        QCOMPARE(wann(b, "E4", 5600), qint64(6600));
        QCOMPARE(wann(b, "E1", 100), qint64(8500));
        QVERIFY(!Daten.StrafeAktiv[1]);
        QVERIFY(!Daten.StrafeAnstehend[1]);
        QVERIFY(!Daten.Fruehstart);
        impuls(2, 10000);
        impuls(1, 11000);
        impuls(1, 14000);
        QCOMPARE(Daten.Runden[2], 2);
        QCOMPARE(rundeMs(2, 1), qint64(2000));
        QCOMPARE(Daten.Runden[1], 2);
        QCOMPARE(rundeMs(1, 1), qint64(9000));
        QCOMPARE(rundeMs(1, 2), qint64(3000));
    }

    // False start with abort: the next tick closes the sequence, switches
    // every lane off and aborts the heat; it ends without laps and is not
    // set up again.
    void fruehstartMitAbbruch()
    {
        frmA.parMitFruehstartueberwachung = 1;
        frmA.parAbbruchFruehstart = true;
        frmA.parStarttyp = 1;
        Befehle b;
        b.anschliessen();
        QList<LaufErgebnis> ergebnisse;
        ErgebnisAbnehmer = [&](const LaufErgebnis &e) { ergebnisse << e; };
        heatStarten(Phase::Startampel);
        impuls(3, 2000);
        QVERIFY(Daten.Fruehstart);
        QCOMPARE(Daten.FruehstartSpur, 3);
        bis(2150);
        QVERIFY(!Daten.StartAblaufAktiv);
        QVERIFY(!Daten.Fruehstart);
        QVERIFY(Daten.RennFertig);
        QCOMPARE(b.ab(2050, {"A", "E"}), QStringList({"A1", "A2", "A3", "A4"}));
        QCOMPARE(Anzeige.Meldezeile, RennTextOhneKuerzel(225) + " " + RennTextOhneKuerzel(104) + "3");
        impuls(1, 2500);
        impuls(1, 5500);
        impuls(3, 6000);
        bis(9000);
        QCOMPARE(Daten.ZAblauf, Phase::RennenBeendet);
        QVERIFY(Daten.RennFertig);
        for (int s = 1; s <= 4; ++s)
            QCOMPARE(Daten.Runden[s], 0);
        QCOMPARE(b.ab(2050, {"E"}), QStringList());
        QVERIFY(ergebnisse.isEmpty());
    }

    // An external caution reported while the start sequence runs is
    // ignored; the race starts normally.
    void externesChaosImStartIgnoriert()
    {
        heatStarten(Phase::Startampel);
        bis(2000);
        ComChaosEin();
        QVERIFY(!RennFenster.ChaosExtern);
        bis(7000);
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
        QVERIFY(!RennFenster.ChaosNachlaufAktiv);
        QVERIFY(Daten.MessenAktiv);
    }
};

ZK_TEST_MAIN(TstStartAblaufAmpel)
#include "tst_startablauf_ampel.moc"
