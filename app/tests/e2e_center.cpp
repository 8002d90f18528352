// Centre operation against the simulated track interface: lane 1 rented
// for 2 minutes, lane 2 for 1 minute through the driving-time window.  The
// track sees each lane's power go off when its time is used up, within one
// tick of the test clock; a caution in between (the marshal's switch)
// lengthens both by exactly the time the lanes were without power.
#include "app/tests/TorvexAufBahn.h"
#include "race/RennAnbindung.h"
#include "race/RennLog.h"
#include "series/fenster/frmTrainingStarten.h"
#include "shell/ShellAnbindung.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace e2e;

class E2eCenter : public QObject {
    Q_OBJECT
    TorvexAufBahn t;
    // Test-clock times at which the track saw a lane's power switch.
    ProSpur<QList<qint64>> ein, aus;
    ProSpur<bool> zuletzt{};

    void schritt()
    {
        t.schritt(100);
        for (int s = 1; s <= 4; ++s) {
            const bool jetzt = t.sim->spurRelais[size_t(s)];
            if (jetzt != zuletzt[s])
                (jetzt ? ein[s] : aus[s]) << modTimer::PcZeitMs();
            zuletzt[s] = jetzt;
        }
    }

    void bis(qint64 zeit)
    {
        while (modTimer::PcZeitMs() < zeit && !QTest::currentTestFailed())
            schritt();
    }

private slots:
    void initTestCase()
    {
        t.einrichten(4);
        if (QTest::currentTestFailed())
            return;
        t.programmStarten();
    }

    void zweiSpurenMitChaos()
    {
        frmA.parChaosCountDown = 0;
        // What the start window's centre button does (hidden unless RennCenter).
        CenterbetriebÜberSetupStarten();
        t.fluss();
        QWidget *rennen = TorvexAufBahn::fenster("frmRennFenster");
        QVERIFY(rennen && rennen->isVisible());
        QVERIFY(Daten.Centerbetrieb);
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
        QVERIFY(TorvexAufBahn::fenster("frmStartAblauf") == nullptr
                || !TorvexAufBahn::fenster("frmStartAblauf")->isVisible());
        t.schritt(500);
        t.stromPrüfen({false, false, false, false, false});

        // A click on a lane's place field opens the driving-time window.
        auto *platz = TorvexAufBahn::kind<QLabel>(rennen, "lblPosition_1");
        QVERIFY(platz && platz->isVisible());
        QTest::mouseClick(platz, Qt::LeftButton);
        QWidget *fahrzeit = TorvexAufBahn::fenster("FrmFahrzeit");
        QVERIFY(fahrzeit && fahrzeit->isVisible());
        QCOMPARE(fahrzeit->windowTitle(), modT::text(284));

        QVERIFY(TorvexAufBahn::eintippen(fahrzeit, "txtFahrzeit", QStringLiteral("2")));
        QVERIFY(TorvexAufBahn::klicken(fahrzeit, "Command1_1"));
        QVERIFY(TorvexAufBahn::eintippen(fahrzeit, "txtFahrzeit", QStringLiteral("1")));
        QVERIFY(TorvexAufBahn::klicken(fahrzeit, "Command1_2"));
        QCOMPARE(TorvexAufBahn::kind<QLineEdit>(fahrzeit, "txtRest_1")->text(), QStringLiteral("2:00"));
        QCOMPARE(TorvexAufBahn::kind<QLineEdit>(fahrzeit, "txtRest_2")->text(), QStringLiteral("1:00"));
        QCOMPARE(TorvexAufBahn::kind<QPushButton>(fahrzeit, "Command2_1")->text(), QStringLiteral("Start"));
        t.schritt(30); // the start comes between two ticks
        const qint64 start = modTimer::PcZeitMs();
        QVERIFY(TorvexAufBahn::klicken(fahrzeit, "Command2_1"));
        QVERIFY(TorvexAufBahn::klicken(fahrzeit, "Command2_2"));
        QCOMPARE(TorvexAufBahn::kind<QPushButton>(fahrzeit, "Command2_1")->text(), QStringLiteral("Stop"));
        t.fluss();
        t.stromPrüfen({false, true, true, false, false});
        zuletzt[1] = zuletzt[2] = true;
        ein[1] << start;
        ein[2] << start;

        // The marshal's caution from 20 s to 45 s.
        bis(start + 20000);
        QVERIFY(TorvexAufBahn::kind<QLineEdit>(fahrzeit, "txtRest_2")->text().startsWith(QStringLiteral("0:4")));
        t.sim->chaos(true);
        bis(start + 45000);
        QVERIFY(RennFenster.ChaosIstAktiv);
        t.sim->chaos(false);
        bis(start + 200000);

        for (int s = 1; s <= 2; ++s) {
            // on at the start, off at the caution, on after it (and its
            // restart countdown), off at the end
            QCOMPARE(ein[s].size(), 2);
            QCOMPARE(aus[s].size(), 2);
            const qint64 pause = ein[s].at(1) - aus[s].at(0);
            QVERIFY2(pause >= 25000 && pause <= 25000 + 5000, qPrintable(QString::number(pause)));
            const qint64 gefahren = aus[s].at(1) - start - pause;
            const qint64 gebucht = s == 1 ? 120000 : 60000;
            QVERIFY2(std::abs(gefahren - gebucht) <= 100,
                     qPrintable(QStringLiteral("lane %1: power for %2 ms, booked %3 ms").arg(s).arg(gefahren).arg(gebucht)));
            QCOMPARE(Daten.FahrzeitRest[s], 0);
        }
        // Both lanes saw the same caution.
        QCOMPARE(aus[1].at(0), aus[2].at(0));
        QCOMPARE(ein[1].at(1), ein[2].at(1));
        t.stromPrüfen({false, false, false, false, false});

        // The window closes; the race window's panels show the names.
        QVERIFY(TorvexAufBahn::eintippen(fahrzeit, "txtFahrer_1", QStringLiteral("Anna")));
        QVERIFY(TorvexAufBahn::klicken(fahrzeit, "cmdAbbrechen"));
        QVERIFY(!Daten.FahrzeitFensterOffen);
        t.fluss();
        auto *name = TorvexAufBahn::kind<QLabel>(rennen, "lblName_1");
        QVERIFY(name && name->text().contains(QStringLiteral("Anna")));
        QCOMPARE(TorvexAufBahn::fehlerLog(), QString());
    }

    // Ending centre operation while a lane drives: its power goes off.
    void abbruchMitLaufenderSpur()
    {
        QWidget *rennen = TorvexAufBahn::fenster("frmRennFenster");
        QVERIFY(rennen && rennen->isVisible());
        QTest::keyClick(rennen, Qt::Key_Control);
        QWidget *fahrzeit = TorvexAufBahn::fenster("FrmFahrzeit");
        QVERIFY(fahrzeit && fahrzeit->isVisible());
        QVERIFY(TorvexAufBahn::klicken(fahrzeit, "Command1_3"));
        QVERIFY(TorvexAufBahn::klicken(fahrzeit, "Command2_3"));
        t.fluss();
        t.stromPrüfen({false, false, false, true, false});
        t.schritt(1000);
        t.jaAuf << modT::meldung(15);
        QVERIFY(TorvexAufBahn::klicken(rennen, "cmdabbrechen"));
        for (int i = 0; i < 30; ++i)
            t.schritt(100);
        t.stromPrüfen({false, false, false, false, false});
        QVERIFY(!Daten.FahrzeitFensterOffen);
        QVERIFY(!fahrzeit->isVisible());
        QCOMPARE(TorvexAufBahn::fehlerLog(), QString());
    }

    // Closing the race window (as the end of the program does) writes out
    // the race log's waiting lines.
    void rennLogBeimSchliessen()
    {
        RennLog::RennLogLöschen();
        RennLogZeile(QStringLiteral("ChaosEin"), -1, QString(), QStringLiteral("1.000"), 0.0);
        QCOMPARE(RennLog::wartend().size(), 1);
        anbindung.RennfensterSchliessen();
        QCOMPARE(RennLog::wartend(), QStringList());
        QFile f(RennLog::dateiPfad());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(f.readAll()).contains(QStringLiteral(";ChaosEin;;-1;1.000;")));
        RennLog::RennLogLöschen();
    }
};

ZK_TEST_MAIN(E2eCenter)
#include "e2e_center.moc"
