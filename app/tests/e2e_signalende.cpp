// A signal from the system (SIGTERM at shutdown, Ctrl+C, the terminal gone)
// ends Torvex without a question but through its closing steps: the lanes
// that had power are switched off on the track before the program ends.
#include "app/Signalende.h"
#include "app/tests/TorvexAufBahn.h"
#include "shell/Programmende.h"

#include <csignal>

using namespace e2e;

class E2eSignalende : public QObject {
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

    void sigtermSchaltetDieBahnAb_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void sigtermSchaltetDieBahnAb()
    {
        QFETCH(int, signal);
        // F4 in the start window: every lane has power.
        QTest::keyClick(t.startfenster.get(), Qt::Key_F4);
        for (int s = 1; s <= 4; ++s)
            QTRY_VERIFY_WITH_TIMEOUT(t.sim->spurRelais[size_t(s)], 5000);

        int erhalten = 0;
        qint64 ausstehend = -1;
        QVERIFY(SignalendeEinrichten([&](int s) {
            erhalten = s;
            t.startfenster->beendenOhneFrage();
            ausstehend = frmCom().ausstehend();
        }));
        QSignalSpy zu(t.startfenster.get(), &FrmAFenster::geschlossen);
        QVERIFY(::raise(signal) == 0);
        QTRY_COMPARE_WITH_TIMEOUT(erhalten, signal, 5000);
        QCOMPARE(zu.size(), 1);
        QVERIFY(Programmende::abgeschlossen());
        QVERIFY(t.meldungen.isEmpty());
        QCOMPARE(ausstehend, qint64(0));
        for (int s = 1; s <= 8; ++s)
            QTRY_VERIFY2_WITH_TIMEOUT(!t.sim->spurRelais[size_t(s)],
                                      qPrintable(QStringLiteral("lane %1 still powered").arg(s)), 5000);
    }
};

ZK_TEST_MAIN(E2eSignalende)
#include "e2e_signalende.moc"
