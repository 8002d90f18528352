// The big-number window during the restart countdown of a caution.
#include "race/fenster/EingriffFenster.h"
#include "race/tests/EingriffFixture.h"
#include "shell/testsupport/ZkTest.h"
#include "race/fenster/frmZahl.h"

#include <QLabel>

using namespace eingriffTest;

class TstChaosFenster : public QObject {
    Q_OBJECT
private slots:
    // frisch(4) rebuilds the caution fixture before each row, and the window is registered again.
    // A follow-up time of 3 makes the restart countdown start at 3.
    void init()
    {
        frisch(4);
        EingriffFensterAnmelden();
        frmA.parNachlaufZeit = 3;
    }

    // The same frmZahl() window is used in every row, so it is hidden here to keep a window left
    // open by one row from counting as visible in the next.
    void cleanup() { frmZahl().hide(); }

    void zahlFenster_data()
    {
        QTest::addColumn<bool>("extrafenster");
        QTest::newRow("mit Zahlfenster") << true;
        QTest::newRow("ohne Zahlfenster") << false;
    }

    void zahlFenster()
    {
        QFETCH(bool, extrafenster);
        frmA.parChaosCountDownextrafenster = extrafenster;
        heatStarten(Phase::RennenLäuft);
        // The first space at 1.05 s switches the caution on. The second, at 5.05 s, switches it
        // off and starts the 3 s restart countdown, which ends at 8.05 s.
        bis(1050);
        Steuerung().Taste(Qt::Key_Space, false);
        bis(5050);
        Steuerung().Taste(Qt::Key_Space, false);
        bis(5150);
        // 0.1 s into the countdown, the window is up only in the row that asks for the extra
        // window.
        QCOMPARE(frmZahl().isVisible(), extrafenster);
        if (extrafenster)
            QCOMPARE(frmZahl().findChild<QLabel *>("Label1")->text(), QString("3"));
        // At 6.55 s, 1.5 s into the countdown, the number has dropped from 3 to 2.
        bis(6550);
        if (extrafenster)
            QCOMPARE(frmZahl().AusgZahl, QString("2"));
        bis(8150);
        // At 8.15 s the countdown is past its 3 s, so it is no longer active and the window has
        // closed in both rows.
        QVERIFY(!RennFenster.ChaosNachlaufAktiv);
        QVERIFY(!frmZahl().isVisible());
    }

    // The space key in the big-number window closes it and works the
    // caution switch.
    void leertasteImZahlfenster()
    {
        heatStarten(Phase::RennenLäuft);
        bis(1050);
        // The window is opened by hand with no caution running, so the caution seen afterwards can
        // only come from the key press.
        frmZahl().zeigen(QStringLiteral("3"));
        QTest::keyClick(&frmZahl(), Qt::Key_Space);
        QVERIFY(!frmZahl().isVisible());
        QVERIFY(RennFenster.ChaosAktiv);
    }
};

ZK_TEST_MAIN(TstChaosFenster)
#include "tst_chaos_fenster.moc"
