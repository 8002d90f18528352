// Heats of 4 lanes from the race setup to their end against the simulated
// track interface: a timed heat and lap heats with their end modes.  After
// each heat the race director leaves the race window with Weiter and is back
// in the race setup for the next one.
#include "app/tests/TorvexAufBahn.h"

using namespace e2e;

namespace {
enum class Ende { ZeitAbgelaufen, Zieldurchfahrt, AlleZuEnde };
}
Q_DECLARE_METATYPE(Ende)

class E2eHeats : public QObject {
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

    void lauf_data()
    {
        QTest::addColumn<QByteArray>("einheit");
        QTest::addColumn<int>("länge");
        QTest::addColumn<int>("modus");
        QTest::addColumn<Ende>("ende");
        QTest::newRow("30 s, Ende bei Zeitablauf") << QByteArray("optReSekunden") << 30 << 0 << Ende::ZeitAbgelaufen;
        QTest::newRow("10 Runden, Zieldurchfahrt abwarten") << QByteArray("optReRunden") << 10 << 1 << Ende::Zieldurchfahrt;
        QTest::newRow("8 Runden, alle fahren zu Ende") << QByteArray("optReRunden") << 8 << 2 << Ende::AlleZuEnde;
    }
    void lauf()
    {
        QFETCH(QByteArray, einheit);
        QFETCH(int, länge);
        QFETCH(int, modus);
        QFETCH(Ende, ende);
        t.ergebnisse.clear();
        t.meldungen.clear();
        t.gesendet.clear();
        t.empfangen.clear();
        t.sim->resetAnzahl = 0;

        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::einzelrennenWählen(setup, einheit.constData(), länge, modus));
        const bool zeit = ende == Ende::ZeitAbgelaufen;
        QCOMPARE(zeit ? frmA.parDauerZeitrennenSek : frmA.parDauerRundenrennen, int16_t(länge));
        QCOMPARE(zeit ? frmA.parRennendeZeit : frmA.parRennendeRunden, int16_t(modus));

        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.fluss();
        QVERIFY(!setup->isVisible());
        // The traffic light, then the go.
        const qint64 start = t.ampelstart();
        QVERIFY(start > 0);

        // The laps each lane must have booked at the end.  Around the
        // moment the heat ends no car crosses, so which laps count is
        // beyond doubt.
        Plan plan = planen(4, start, länge + 25);
        ProSpur<int> soll{};
        if (zeit) {
            // When the time is up every lane has finished and loses its
            // power; the heat ends after the follow-up time.
            const qint64 schluss = start + 1000LL * länge;
            fensterFreihalten(plan, {1, 2, 3, 4}, schluss - 300, schluss + 500);
            for (int s = 1; s <= 4; ++s)
                soll[s] = plan.rundenBis(s, schluss);
        } else if (ende == Ende::Zieldurchfahrt) {
            // After the winner every car ends with its next crossing.
            int sieger = 1;
            for (int s = 2; s <= 4; ++s)
                if (plan.zeit[s][size_t(länge)] < plan.zeit[sieger][size_t(länge)])
                    sieger = s;
            const qint64 ziel = plan.zeit[sieger][size_t(länge)];
            std::vector<int> andere;
            for (int s = 1; s <= 4; ++s)
                if (s != sieger)
                    andere.push_back(s);
            fensterFreihalten(plan, andere, ziel - 300, ziel + 300);
            for (int s = 1; s <= 4; ++s)
                soll[s] = s == sieger ? länge : plan.rundenBis(s, ziel) + 1;
        } else {
            for (int s = 1; s <= 4; ++s)
                soll[s] = länge;
        }

        t.fahren(plan, start + 300000);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(Daten.RennFertig);
        QCOMPARE(Daten.ZAblauf, Phase::RennenBeendet);
        QCOMPARE(t.ergebnisse.size(), size_t(1));
        QVERIFY(t.ergebnisse.front().anlass == ErgebnisAnlass::Laufende);
        t.impulsePrüfen();
        TorvexAufBahn::rundenPrüfen(plan, soll, 4, t.ergebnisse.front());
        if (zeit) {
            // The heat ran its time (in 100 ms ticks) and its follow-up time.
            QVERIFY(RennFenster.RennDauer100ms >= 10.0 * (länge + frmA.parNachlaufZeit));
            QVERIFY(RennFenster.RennDauer100ms <= 10.0 * (länge + frmA.parNachlaufZeit) + 3);
        }
        t.schritt(500);
        t.stromAusPrüfen();
        QVERIFY2(t.meldungen.isEmpty(), qPrintable(t.meldungen.join(QLatin1Char('\n'))));

        // Weiter leaves the heat: the program asks whether to store it
        // (answered No here; the heat was handed over at its end already)
        // and the race setup is back.
        QWidget *rennen = TorvexAufBahn::fenster("frmRennFenster");
        QVERIFY(TorvexAufBahn::klicken(rennen, "cmdweiter"));
        t.schritt(300);
        QCOMPARE(t.meldungen, QStringList{modT::meldung(12)});
        QVERIFY(!rennen->isVisible());
        QVERIFY(setup->isVisible());
        QCOMPARE(t.ergebnisse.size(), size_t(1));
        QVERIFY2(TorvexAufBahn::fehlerLog().isEmpty(), qPrintable(TorvexAufBahn::fehlerLog()));
    }
};

ZK_TEST_MAIN(E2eHeats)
#include "e2e_heats.moc"
