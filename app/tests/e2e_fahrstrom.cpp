// Lane power and the interface's switches between the race engine, the
// lane-power window and the track: one record of the wanted power, one flag
// for the marshal's caution switch.
#include "app/tests/TorvexAufBahn.h"
#include "interface/fenster/frmFahrstrom.h"
#include "shell/Fahrstrom.h"

#include <QPushButton>

using namespace e2e;

class E2eFahrstrom : public QObject {
    Q_OBJECT
    TorvexAufBahn t;

    void warten(qint64 ms)
    {
        for (qint64 i = 0; i < ms; i += 100)
            t.schritt(100);
    }

private slots:
    void initTestCase()
    {
        t.einrichten(4);
        if (QTest::currentTestFailed())
            return;
        t.programmStarten();
    }

    // The lane-power window speaks the chosen language.
    void fahrstromFensterSprache()
    {
        frmA.parSprache = 2;
        modT::TexteIni();
        FrmFahrstrom *f = FrmFahrstrom::öffnen(frmCom());
        QCOMPARE(TorvexAufBahn::kind<QPushButton>(f, "cmdAbbrechen")->text(), modT::TextLesen(160, QStringLiteral("GB")));
        QCOMPARE(TorvexAufBahn::kind<QPushButton>(f, "cmdAbbrechen")->text(), QStringLiteral("&Cancel"));
        f->close();
        frmA.parSprache = 1;
        modT::TexteIni();
    }

    // The marshal's switch is on: the race setup refuses to start.
    void chaosExternHaeltDenStartAuf()
    {
        t.sim->chaos(true);
        QTRY_VERIFY_WITH_TIMEOUT(Daten.ChaosExternAktiv, 2000);
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::einzelrennenWählen(setup, "optReRunden", 10, 0));
        t.meldungen.clear();
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.schritt(300);
        QWidget *rennen = TorvexAufBahn::fenster("frmRennFenster");
        QVERIFY(!rennen || !rennen->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(t.meldungen.contains(modT::text(233)), 2000);
        t.sim->chaos(false);
        QTRY_VERIFY_WITH_TIMEOUT(!Daten.ChaosExternAktiv, 2000);
    }

    // A lane switched on by hand during a caution and then given a penalty
    // has no power while it serves: the engine, the lane-power window and
    // the interface share one record.
    void handgeschalteteSpurInDerStrafeOhneStrom()
    {
        frmA.parStrafeStartZiel = 0; // the penalty starts at once
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::einzelrennenWählen(setup, "optReRunden", 10, 0));
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.fluss();
        QWidget *rennen = TorvexAufBahn::fenster("frmRennFenster");
        QVERIFY(rennen && rennen->isVisible());
        QVERIFY(t.ampelstart() > 0);
        warten(1000);
        t.stromPrüfen({false, true, true, true, true});

        frmA.parChaosCountDown = 0;
        QVERIFY(TorvexAufBahn::klicken(rennen, "cmdChaos"));
        warten(500);
        QVERIFY(RennFenster.ChaosIstAktiv);
        t.stromPrüfen({false, false, false, false, false});

        // The marshal needs power on lane 2 to move a car.
        FrmFahrstrom *f = FrmFahrstrom::öffnen(frmCom());
        QVERIFY(TorvexAufBahn::klicken(f, "Command2_2"));
        t.stromPrüfen({false, false, true, false, false});
        QVERIFY(Daten.SpurRelais[2]);
        QVERIFY(Fahrstrom().spur[2]);
        f->close();

        // Lane 2 gets a penalty: its power goes off and stays off while it serves.
        QVERIFY(TorvexAufBahn::klicken(rennen, "cmdStrafe"));
        QWidget *dialog = TorvexAufBahn::fenster("frmStrafzeit");
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(TorvexAufBahn::klicken(dialog, "optSpurNr_2"));
        QVERIFY(TorvexAufBahn::eintippen(dialog, "txtStrafzeit", QStringLiteral("3")));
        t.jaAuf << modT::meldung(22);
        QVERIFY(TorvexAufBahn::klicken(dialog, "cmdOk"));
        warten(500);
        QVERIFY(Daten.StrafeAktiv[2]);
        t.stromPrüfen({false, false, false, false, false});

        // The caution is lifted (it takes a click only after its follow-up time).
        for (int i = 0; i < 30 && !RennFenster.ChaosDauer1s; ++i) {
            warten(100);
            QVERIFY(!t.sim->spurRelais[2]);
        }
        QVERIFY(TorvexAufBahn::klicken(rennen, "cmdChaos"));
        for (int i = 0; i < 100 && (RennFenster.ChaosIstAktiv || RennFenster.ChaosNachlaufAktiv); ++i)
            warten(100);
        QVERIFY2(!RennFenster.ChaosIstAktiv && !RennFenster.ChaosNachlaufAktiv,
                 qPrintable(QStringLiteral("caution %1 %2 %3, heat %4 finished %5")
                                .arg(RennFenster.ChaosIstAktiv).arg(RennFenster.ChaosNachlaufAktiv).arg(RennFenster.ChaosAktiv)
                                .arg(int(Daten.ZAblauf)).arg(Daten.RennFertig)));
        QVERIFY(Daten.StrafeAktiv[2]);
        t.stromPrüfen({false, true, false, true, true});
        QVERIFY(!Daten.SpurRelais[2]);
        for (int i = 0; i < 50 && Daten.StrafeAktiv[2]; ++i) {
            QVERIFY2(!t.sim->spurRelais[2], "lane 2 powered while serving its penalty");
            warten(100);
        }
        QVERIFY(!Daten.StrafeAktiv[2]);
        t.stromPrüfen({false, true, true, true, true});
    }
};

ZK_TEST_MAIN(E2eFahrstrom)
#include "e2e_fahrstrom.moc"
