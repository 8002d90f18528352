// Centre operation on the test clock: booking, start, stop and end of a
// lane, the countdown in the race window's tick (by the clock, halted by a
// caution), the remaining-time texts, swapping lanes and the minutes field
// of the driving-time window.
#include "race/Centerbetrieb.h"
#include "race/fenster/frmFahrzeit.h"
#include "race/tests/EingriffFixture.h"
#include "shell/testsupport/ZkTest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

using namespace eingriffTest;

class TstCenterbetrieb : public QObject {
    Q_OBJECT
    Befehle befehle;

    // Centre operation running in the race window (state 7, no start
    // sequence), the countdown wired into the tick.
    void centerStarten()
    {
        frisch(4);
        Daten.Centerbetrieb = true;
        Merkerbilden();
        for (int s = 1; s <= MaxSpuren; ++s)
            frmA.txzÜSpur(s) = QStringLiteral("Bahn %1").arg(s);
        SpurDaten();
        Center::Zurücksetzen();
        for (int s = 1; s <= MaxSpuren; ++s) {
            Daten.FahrzeitRest[s] = 0;
            Daten.FahrzeitPause[s] = false;
            Daten.FahrzeitFahrer[s].clear();
            Daten.FahrzeitAuto[s].clear();
        }
        Ablauf.Centerschritt = [] { Center::Centerschritt(); };
        befehle.leeren();
        befehle.anschliessen();
        heatStarten(Phase::RennenLäuft);
        bis(1000);
    }

    static bool strom(int spur) { return Fahrstrom().spur[size_t(spur)]; }

private slots:
    void init() { centerStarten(); }

    void cleanup()
    {
        if (Daten.FahrzeitFensterOffen)
            FahrzeitFensterSchliessen();
        Steuerung().timer1()->stop();
    }

    // Centre operation switches no lane on by itself.
    void ohneFahrzeitKeinStrom()
    {
        QVERIFY(!Daten.MitAmpel);
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
        QCOMPARE(befehle.ab(0, {"E"}), QStringList());
    }

    // Booking on a running lane halts its countdown but leaves its power
    // on; Start lets it run again.
    void zubuchenAufLaufenderSpur()
    {
        Center::Zubuchen(1, 1);
        QCOMPARE(Daten.FahrzeitRest[1], 600);
        QVERIFY(Daten.FahrzeitPause[1]);
        QVERIFY(!strom(1)); // booking switches nothing on
        Center::StartStop(1);
        QVERIFY(strom(1));
        bis(11000);
        QCOMPARE(Daten.FahrzeitRest[1], 500);
        Center::Zubuchen(1, 15);
        QCOMPARE(Daten.FahrzeitRest[1], 500 + 9000);
        QVERIFY(Daten.FahrzeitPause[1]);
        QVERIFY(strom(1));
        bis(21000);
        QCOMPARE(Daten.FahrzeitRest[1], 9500);
        Center::StartStop(1);
        bis(31000);
        QCOMPARE(Daten.FahrzeitRest[1], 9400);
        QVERIFY(strom(1));
        Center::StartStop(1); // Stop
        QVERIFY(!strom(1));
        bis(41000);
        QCOMPARE(Daten.FahrzeitRest[1], 9400);
    }

    // Start without time: power on, no countdown, until Stop or Ende.
    void startOhneZeit()
    {
        // A fresh lane shows "Stop": the first press stops, the second starts.
        Center::StartStop(2);
        QVERIFY(Daten.FahrzeitPause[2]);
        Center::StartStop(2);
        QVERIFY(!Daten.FahrzeitPause[2]);
        QVERIFY(strom(2));
        bis(60000);
        QCOMPARE(Daten.FahrzeitRest[2], 0);
        QVERIFY(strom(2));
        Center::Ende(2);
        QVERIFY(!strom(2));
        QCOMPARE(Center::RestText(2), QStringLiteral("0:00"));
    }

    // The time is used up: power off one tick before the end, then 0; the
    // other lanes run on.
    void zeitAbgelaufen()
    {
        Center::Zubuchen(1, 1);
        Center::Zubuchen(2, 2);
        Center::StartStop(1);
        Center::StartStop(2);
        befehle.leeren();
        bis(1000 + 59800);
        QVERIFY(strom(1));
        bis(1000 + 59900);
        QVERIFY(!strom(1));
        QCOMPARE(befehle.ab(0, {"A"}), QStringList{"A1"});
        bis(1000 + 60000);
        QCOMPARE(Daten.FahrzeitRest[1], 0);
        QVERIFY(strom(2));
        bis(1000 + 120000);
        QVERIFY(!strom(2));
        QCOMPARE(befehle.ab(0, {"A"}), (QStringList{"A1", "A2"}));
        // The panel shows the remaining time while the window is closed.
        QCOMPARE(Anzeige.slot[FensterNrBerechnen(2)].Position, QStringLiteral("0:01"));
    }

    // The countdown follows the clock: ticks that come late still end the
    // lane's time on time, early extra ticks take nothing extra.
    void spaeterTakt()
    {
        Center::Zubuchen(1, 1);
        Center::StartStop(1);
        Steuerung().timer1()->stop();
        // Busy for 45 s: no tick at all.
        modTimer::TestUhrVorrücken(45000);
        Center::Centerschritt();
        QCOMPARE(Daten.FahrzeitRest[1], 150);
        QVERIFY(strom(1));
        // Extra ticks at the same moment take nothing.
        Center::Centerschritt();
        Center::Centerschritt();
        QCOMPARE(Daten.FahrzeitRest[1], 150);
        // The next tick comes 20 s late, long after the booking ran out.
        modTimer::TestUhrVorrücken(20000);
        Center::Centerschritt();
        QCOMPARE(Daten.FahrzeitRest[1], 0);
        QVERIFY(!strom(1));
        Steuerung().timer1()->start();
    }

    // A caution halts every countdown; at its end every lane with time
    // gets power again, a stopped one too.
    void chaosHaeltAn()
    {
        frmA.parChaosCountDown = 0;
        Center::Zubuchen(1, 1);
        Center::Zubuchen(2, 1);
        Center::StartStop(1);
        bis(11000);
        QCOMPARE(Daten.FahrzeitRest[1], 500);
        ComChaosEin();
        bis(11100);
        QVERIFY(RennFenster.ChaosIstAktiv);
        QVERIFY(!strom(1));
        const int32_t beimChaos = Daten.FahrzeitRest[1];
        QVERIFY(beimChaos >= 499 && beimChaos <= 500);
        bis(41000);
        QCOMPARE(Daten.FahrzeitRest[1], beimChaos);
        ComChaosAus();
        for (int i = 0; i < 200 && (RennFenster.ChaosIstAktiv || RennFenster.ChaosNachlaufAktiv); ++i)
            bis(modTimer::PcZeitMs() + 100);
        QVERIFY(!RennFenster.ChaosIstAktiv);
        const qint64 ende = modTimer::PcZeitMs();
        QVERIFY(strom(1));
        QVERIFY(strom(2)); // stopped, but with time
        QCOMPARE(Daten.FahrzeitRest[2], 600);
        bis(ende + 10000);
        QVERIFY2(std::abs(Daten.FahrzeitRest[1] - (beimChaos - 100)) <= 1,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(Daten.FahrzeitRest[1]).arg(beimChaos).arg(ende)));
        QVERIFY(std::abs(Daten.FahrzeitRest[1] - (beimChaos - 100)) <= 1);
        QCOMPARE(Daten.FahrzeitRest[2], 600);
    }

    // During a caution Start and a swap switch no lane on; the end of the
    // caution gives power to the lanes with time.
    void waehrendChaosKeinStrom()
    {
        frmA.parChaosCountDown = 0;
        Center::Zubuchen(1, 1);
        Center::Zubuchen(2, 1);
        ComChaosEin();
        bis(modTimer::PcZeitMs() + 300);
        QVERIFY(RennFenster.ChaosIstAktiv);
        befehle.leeren();
        Center::StartStop(1);
        QVERIFY(!Daten.FahrzeitPause[1]);
        Center::Tauschen(1, 3);
        QVERIFY(!Daten.FahrzeitPause[3]);
        QCOMPARE(befehle.ab(0, {"E"}), QStringList());
        QVERIFY(!strom(1) && !strom(3));
        ComChaosAus();
        for (int i = 0; i < 200 && (RennFenster.ChaosIstAktiv || RennFenster.ChaosNachlaufAktiv); ++i)
            bis(modTimer::PcZeitMs() + 100);
        QVERIFY(strom(2) && strom(3));
        QVERIFY(!strom(1));
    }

    void restText_data()
    {
        QTest::addColumn<QList<int>>("minuten");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("text");
        QTest::newRow("15") << QList<int>{15} << 9000 << "15:00";
        QTest::newRow("60") << QList<int>{60} << 36000 << "60:00";
        QTest::newRow("60 + 15") << QList<int>{60, 15} << 45000 << "1:15:00";
        QTest::newRow("60 + 60 + 1") << QList<int>{60, 60, 1} << 72600 << "2:01:00";
    }

    void restText()
    {
        QFETCH(QList<int>, minuten);
        QFETCH(int, ticks);
        QFETCH(QString, text);
        for (int m : minuten)
            Center::Zubuchen(3, m);
        QCOMPARE(Daten.FahrzeitRest[3], ticks);
        QCOMPARE(Center::RestText(3), text);
        Center::Ende(3);
        QCOMPARE(Center::RestText(3), QStringLiteral("0:00"));
    }

    void plusMinus_data()
    {
        QTest::addColumn<int>("wert");
        QTest::addColumn<int>("plus");
        QTest::addColumn<int>("minus");
        QTest::newRow("1") << 1 << 16 << 1;
        QTest::newRow("15") << 15 << 30 << 1;
        QTest::newRow("16") << 16 << 31 << 1;
        QTest::newRow("45") << 45 << 60 << 30;
        QTest::newRow("46") << 46 << 60 << 31;
        QTest::newRow("60") << 60 << 60 << 45;
    }

    void plusMinus()
    {
        QFETCH(int, wert);
        QFETCH(int, plus);
        QFETCH(int, minus);
        QCOMPARE(Center::Plus(wert), plus);
        QCOMPARE(Center::Minus(wert), minus);
    }

    // The window: a caption dropped onto lanes, the minutes field.
    void tauschen_data()
    {
        QTest::addColumn<int>("quelle");
        QTest::addColumn<int>("ziel");
        QTest::newRow("1 auf 2") << 1 << 2;
        QTest::newRow("2 auf 1") << 2 << 1;
    }

    void tauschen()
    {
        QFETCH(int, quelle);
        QFETCH(int, ziel);
        Center::Zubuchen(1, 10);
        Center::StartStop(1);
        Daten.FahrzeitFahrer[1] = QStringLiteral("Anna");
        Daten.FahrzeitAuto[1] = QStringLiteral("Blitz");
        Center::Zubuchen(2, 30);
        Daten.FahrzeitFahrer[2] = QStringLiteral("Bert");
        FahrzeitFensterZeigen();
        FrmFahrzeit &f = frmFahrzeit();
        QVERIFY(f.isVisible());
        QVERIFY(Daten.FahrzeitFensterOffen);
        f.lblSpur_DragDrop(ziel, Daten.SpurBezeichnung[quelle]);
        QCOMPARE(Daten.FahrzeitRest[2], 6000);
        QCOMPARE(Daten.FahrzeitRest[1], 18000);
        QCOMPARE(Daten.FahrzeitFahrer[2], QStringLiteral("Anna"));
        QCOMPARE(Daten.FahrzeitAuto[2], QStringLiteral("Blitz"));
        QCOMPARE(Daten.FahrzeitFahrer[1], QStringLiteral("Bert"));
        QVERIFY(strom(2) && !Daten.FahrzeitPause[2]);
        QVERIFY(!strom(1) && Daten.FahrzeitPause[1]);
        QCOMPARE(f.findChild<QLineEdit *>("txtFahrer_2")->text(), QStringLiteral("Anna"));
        QCOMPARE(f.findChild<QLineEdit *>("txtRest_1")->text(), QStringLiteral("30:00"));
        QCOMPARE(f.findChild<QPushButton *>("Command2_1")->text(), QStringLiteral("Start"));
        QCOMPARE(f.findChild<QPushButton *>("Command2_2")->text(), QStringLiteral("Stop"));
        // The time runs on the lane it moved to.
        bis(modTimer::PcZeitMs() + 10000);
        QCOMPARE(Daten.FahrzeitRest[2], 5900);
        QCOMPARE(Daten.FahrzeitRest[1], 18000);
        // The window's remaining times follow the countdown.
        QCOMPARE(f.findChild<QLineEdit *>("txtRest_2")->text(), QStringLiteral("9:50"));
    }

    // Onto itself nothing happens: no exchange, no switching.
    void ablegenAufSichSelbst()
    {
        Center::Zubuchen(1, 10);
        Center::StartStop(1);
        Center::Zubuchen(1, 5); // stopped, power still on
        FahrzeitFensterZeigen();
        befehle.leeren();
        frmFahrzeit().lblSpur_DragDrop(1, Daten.SpurBezeichnung[1]);
        QCOMPARE(Daten.FahrzeitRest[1], 9000);
        QCOMPARE(befehle.liste, QStringList());
        QVERIFY(strom(1));
    }

    // Two lanes with the same caption: the higher one is the dragged lane.
    void gleicheBeschriftung()
    {
        Daten.SpurBezeichnung[3] = Daten.SpurBezeichnung[2];
        QCOMPARE(Center::QuelleAusBeschriftung(Daten.SpurBezeichnung[2]), 3);
        QCOMPARE(Center::QuelleAusBeschriftung(QStringLiteral("keine Spur")), 0);
    }

    // A lane whose time was ended gets no power by being swapped with a
    // running one.
    void beendeteSpurBleibtOhneStrom()
    {
        Center::Zubuchen(1, 10);
        Center::StartStop(1);
        Center::Zubuchen(2, 10);
        Center::StartStop(2);
        Center::Ende(2); // no time, pause flag off
        Center::Tauschen(1, 2);
        QCOMPARE(Daten.FahrzeitRest[1], 0);
        QVERIFY(!strom(1));
        QVERIFY(strom(2));
    }

    void minutenfeld_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<int>("slider");
        QTest::newRow("0") << "0" << 15;
        QTest::newRow("61") << "61" << 6; // "6" is taken on the way
        QTest::newRow("-5") << "-5" << 15;
        QTest::newRow("-") << "-" << 15;
        QTest::newRow("abc") << "abc" << 15;
        QTest::newRow("30") << "30" << 30;
        QTest::newRow("60") << "60" << 60;
    }

    // The minutes field takes 1..60 only; otherwise it shows the slider's
    // value again (at the latest when the entry ends).
    void minutenfeld()
    {
        QFETCH(QString, eingabe);
        QFETCH(int, slider);
        FahrzeitFensterZeigen();
        FrmFahrzeit &f = frmFahrzeit();
        auto *feld = f.findChild<QLineEdit *>("txtFahrzeit");
        auto *regler = f.findChild<QSlider *>("Slider1");
        QCOMPARE(regler->value(), 15);
        QCOMPARE(feld->text(), QStringLiteral("15"));
        feld->setFocus();
        feld->selectAll();
        QTest::keyClicks(feld, eingabe);
        emit feld->editingFinished();
        QCOMPARE(regler->value(), slider);
        QCOMPARE(feld->text(), QString::number(slider));
        QCOMPARE(f.minuten(), slider);
        QVERIFY(TestKlick(f, "Command1_4"));
        QCOMPARE(Daten.FahrzeitRest[4], slider * 600);
    }

    // Start, stop and end of all lanes in use.
    void alleSpuren()
    {
        Center::Zubuchen(1, 5);
        Center::Zubuchen(2, 5);
        Center::Zubuchen(3, 5);
        FahrzeitFensterZeigen();
        FrmFahrzeit &f = frmFahrzeit();
        QVERIFY(TestKlick(f, "cmdAlleStart"));
        QVERIFY(strom(1) && strom(2) && strom(3));
        QVERIFY(!strom(4)); // no time: not started
        bis(modTimer::PcZeitMs() + 5000);
        QVERIFY(TestKlick(f, "cmdAlleStop"));
        QVERIFY(!strom(1) && !strom(2) && !strom(3));
        for (int s = 1; s <= 3; ++s) {
            QVERIFY(Daten.FahrzeitRest[s] >= 2950 && Daten.FahrzeitRest[s] <= 2951);
            QCOMPARE(f.findChild<QPushButton *>(QStringLiteral("Command2_%1").arg(s))->text(), QStringLiteral("Start"));
        }
        QVERIFY(TestKlick(f, "cmdAlleEnde"));
        for (int s = 1; s <= 4; ++s)
            QCOMPARE(Daten.FahrzeitRest[s], 0);
    }

    // Closing the window: the typed names go to the race window's panels.
    void schliessenSetztNamen()
    {
        FahrzeitFensterZeigen();
        FrmFahrzeit &f = frmFahrzeit();
        QVERIFY(f.findChild<QLineEdit *>("txtFahrer_2")->isVisible());
        QVERIFY(!f.findChild<QLineEdit *>("txtFahrer_5")->isVisible());
        f.findChild<QLineEdit *>("txtFahrer_2")->setText(QStringLiteral("Carla"));
        f.findChild<QLineEdit *>("txtAuto_2")->setText(QStringLiteral("Renner"));
        QVERIFY(TestKlick(f, "cmdAbbrechen"));
        QVERIFY(!Daten.FahrzeitFensterOffen);
        QVERIFY(Daten.RennDatenNeu);
        QCOMPARE(Daten.FahrzeitFahrer[2], QStringLiteral("Carla"));
        QCOMPARE(Anzeige.slot[FensterNrBerechnen(2)].Name, QStringLiteral("Carla"));
        QCOMPARE(Anzeige.slot[FensterNrBerechnen(2)].Auto, QStringLiteral("Renner"));
    }

private:
    static bool TestKlick(QWidget &w, const char *name)
    {
        auto *b = w.findChild<QPushButton *>(QString::fromLatin1(name));
        if (!b || !b->isVisible())
            return false;
        b->click();
        return true;
    }
};

ZK_TEST_MAIN(TstCenterbetrieb)
#include "tst_centerbetrieb.moc"
