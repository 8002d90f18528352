// Ending Torvex while a heat runs: the race director is asked; No keeps the
// heat going with its power, Yes ends the program with every lane relay and
// lamp of the track off, written to the line before the program goes on.
#include "app/tests/TorvexAufBahn.h"
#include "shell/Programmende.h"

using namespace e2e;

class E2eBeenden : public QObject {
    Q_OBJECT
    TorvexAufBahn t;

private slots:
    void initTestCase()
    {
        t.einrichten(4);
        if (QTest::currentTestFailed())
            return;
        t.programmStarten();
    }

    void schliessenWaehrendDesLaufs()
    {
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::einzelrennenWählen(setup, "optReRunden", 10, 0));
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.fluss();
        const qint64 start = t.ampelstart();
        QVERIFY(start > 0);
        t.schritt(200);
        for (int s = 1; s <= 4; ++s)
            QTRY_VERIFY_WITH_TIMEOUT(t.sim->spurRelais[size_t(s)], 5000);

        // The close box during the heat: the question, answered No.
        const QString frage = Programmende::frageText();
        QVERIFY(!frage.isEmpty());
        QSignalSpy zu(t.startfenster.get(), &FrmAFenster::geschlossen);
        t.startfenster->close();
        QCOMPARE(t.meldungen, QStringList{frage});
        QCOMPARE(zu.size(), 0);
        QVERIFY(t.startfenster->isVisible());
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
        t.schritt(300);
        for (int s = 1; s <= 4; ++s)
            QVERIFY(t.sim->spurRelais[size_t(s)]);

        // Asked again, answered Yes: the program ends, the track is off.
        t.jaAuf << frage;
        t.startfenster->close();
        QCOMPARE(t.meldungen.size(), 2);
        QCOMPARE(zu.size(), 1);
        // Every command was on the line when the closing steps returned.
        QCOMPARE(frmCom().ausstehend(), qint64(0));
        for (int s = 1; s <= 8; ++s)
            QTRY_VERIFY2_WITH_TIMEOUT(!t.sim->spurRelais[size_t(s)],
                                      qPrintable(QStringLiteral("lane %1 still powered").arg(s)), 5000);
        for (int l = 1; l <= 5; ++l)
            QVERIFY(!t.sim->lampen[size_t(l)]);
        // Nothing switches a lane on again afterwards.
        frmCom().AlleSpurenEin();
        QTest::qWait(200);
        for (int s = 1; s <= 8; ++s)
            QVERIFY(!t.sim->spurRelais[size_t(s)]);
    }
};

ZK_TEST_MAIN(E2eBeenden)
#include "e2e_beenden.moc"
