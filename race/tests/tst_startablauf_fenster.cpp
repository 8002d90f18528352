// The start-sequence window: its controls follow the sequence; pause,
// resume, skip, Esc and closing; the simulation keys 1..8.
#include "race/fenster/EingriffFenster.h"
#include "race/tests/EingriffFixture.h"
#include "shell/testsupport/ZkTest.h"
#include "race/fenster/frmStartAblauf.h"

#include <QLabel>
#include <QPushButton>

using namespace eingriffTest;

// Qt Test calls init before and cleanup after each slot. Each test gets a fresh 4-lane race with
// the intervention windows registered, a 5 s start and start type 0.
class TstStartAblaufFenster : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        frisch(4);
        EingriffFensterAnmelden();
        frmA.parStartdauer = 5;
        frmA.parStarttyp = 0;
    }

    // Hiding the window after each test lets the next test's visibility checks start from a hidden
    // window.
    void cleanup() { frmStartAblauf().hide(); }

    void steuerelemente()
    {
        heatStarten(Phase::Startampel);
        FrmStartAblauf &f = frmStartAblauf();
        QVERIFY(f.isVisible());
        for (int k = 1; k <= 10; ++k) {
            // Each of the ten lamps has two widgets, Shape%k and Shape11_%k, and all of them must
            // exist.
            QVERIFY(f.findChild<QWidget *>(QStringLiteral("Shape%1").arg(k)));
            QVERIFY(f.findChild<QWidget *>(QStringLiteral("Shape11_%1").arg(k)));
        }
        auto *pause = f.findChild<QPushButton *>("Command2");
        auto *weiter = f.findChild<QPushButton *>("Command3");
        auto *label6 = f.findChild<QLabel *>("Label6");
        QVERIFY(pause && weiter && label6 && f.findChild<QPushButton *>("Command1"));
        QVERIFY(pause->isVisible());
        QVERIFY(!weiter->isVisible());
        bis(2550);
        // Pausing swaps the buttons: Command2 hides, while Command3 and the pause label Label6
        // show.
        pause->click();
        QVERIFY(StartAblauf.StartUnterbrochen);
        QVERIFY(!pause->isVisible());
        QVERIFY(weiter->isVisible());
        QVERIFY(label6->isVisible());
        // The pause holds the countdown, so the window is still up at 9000 ms, long after an
        // unpaused 5 s sequence would have ended.
        bis(9000);
        QVERIFY(f.isVisible());
        weiter->click();
        QVERIFY(!StartAblauf.StartUnterbrochen);
        QVERIFY(!label6->isVisible());
        // After resuming, the countdown ends and the go hides the window, so the race is running
        // by 12000 ms.
        bis(12000);
        QVERIFY(!f.isVisible());
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
    }

    // Skip (button or Esc) and closing the window start the race at once.
    void startSofort_data()
    {
        QTest::addColumn<QString>("wie");
        QTest::newRow("Command1") << "Command1";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("Schliessen") << "close";
    }

    void startSofort()
    {
        QFETCH(QString, wie);
        heatStarten(Phase::Startampel);
        FrmStartAblauf &f = frmStartAblauf();
        bis(1000);
        if (wie == "Command1")
            f.findChild<QPushButton *>("Command1")->click();
        else if (wie == "Esc")
            QTest::keyClick(&f, Qt::Key_Escape);
        else
            f.close();
        // Button, Esc and close must all have the same effect: the sequence stops, the window
        // hides and the race runs.
        QVERIFY(!Daten.StartAblaufAktiv);
        QVERIFY(!f.isVisible());
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
        // Two crossings 2500 ms apart book one lap, which shows that timing works from the
        // immediate start.
        impuls(1, 1500);
        impuls(1, 4000);
        QCOMPARE(Daten.Runden[1], 1);
    }

    // Simulation: key 2 in the start window is an impulse of lane 2, a false
    // start while the false-start watch is on.
    void simulationsTaste()
    {
        // The number keys only act as simulation input in demo mode.
        frmA.DemoVersion = true;
        frmA.parMitFruehstartueberwachung = 1;
        heatStarten(Phase::Startampel);
        bis(1000);
        // Key 2 counts as lane 2 crossing before the go. With the false-start watch on, the lane
        // gets a pending penalty, its first crossing is recorded and it loses power.
        QTest::keyClick(&frmStartAblauf(), Qt::Key_2);
        QVERIFY(Daten.Fruehstart);
        QVERIFY(Daten.StrafeAnstehend[2]);
        QVERIFY(Daten.ErsteDurchfahrt[2]);
        QVERIFY(!Daten.SpurRelais[2]);
        // Key 9 is outside lanes 1..8, so it must not trigger a false start, and lane 1 stays
        // without a pending penalty.
        QTest::keyClick(&frmStartAblauf(), Qt::Key_9);
        QVERIFY(!Daten.StrafeAnstehend[1]);
    }
};

ZK_TEST_MAIN(TstStartAblaufFenster)
#include "tst_startablauf_fenster.moc"
