// A single race of 4 lanes over 10 laps with a caution and a penalty, against
// the simulated track interface: the caution stops power and race clock and
// restarts after its countdown; the penalty takes one lane's power for its
// seconds; every lap the caution did not touch is booked to the millisecond
// and the heat ends normally.
#include "app/tests/TorvexAufBahn.h"

using namespace e2e;

class E2eChaosStrafe : public QObject {
    Q_OBJECT
    TorvexAufBahn t;
    std::vector<std::pair<qint64, int>> folge;
    size_t nächste = 0;

    // Drives the planned crossings up to `zeit` (test clock), 100 ms at a
    // time; a car crosses only with power on its lane.
    void fahrenBis(qint64 zeit)
    {
        while (modTimer::PcZeitMs() < zeit) {
            qint64 ziel = std::min(zeit, modTimer::PcZeitMs() + 100);
            if (nächste < folge.size())
                ziel = std::min(ziel, folge[nächste].first);
            t.bis(ziel);
            if (QTest::currentTestFailed())
                return;
            while (nächste < folge.size() && folge[nächste].first <= modTimer::PcZeitMs()) {
                const int s = folge[nächste].second;
                QTRY_VERIFY2_WITH_TIMEOUT(t.sim->spurRelais[size_t(s)],
                                          qPrintable(QStringLiteral("lane %1 without power").arg(s)), 2000);
                t.durchfahrt(s);
                t.fluss();
                if (QTest::currentTestFailed())
                    return;
                ++nächste;
            }
        }
    }


private slots:
    void initTestCase()
    {
        t.einrichten(4);
        if (QTest::currentTestFailed())
            return;
        t.programmStarten();
    }

    void einzelrennenMitChaosUndStrafe()
    {
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::einzelrennenWählen(setup, "optReRunden", 10, 0));
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.fluss();
        QWidget *rennen = TorvexAufBahn::fenster("frmRennFenster");
        QVERIFY(rennen && rennen->isVisible());
        const qint64 start = t.ampelstart();
        QVERIFY(start > 0);

        // The caution: on at c1, lifted at c2, the restart 3 s later.  A
        // car stops where the caution found it and drives on 0.3 s after the
        // restart: every crossing after c1 comes that much later, and none
        // is left in the 0.3 s before the caution.
        const qint64 c1 = start + 9000, c2 = c1 + 4000, pause = c2 + 3000 - c1 + 300;
        Plan plan = planen(4, start, 16);
        fensterFreihalten(plan, {1, 2, 3, 4}, c1 - 300, c1);
        for (int s = 1; s <= 4; ++s)
            for (qint64 &z : plan.zeit[s])
                if (z > c1)
                    z += pause;
        const qint64 frei = c1 + pause;
        // The penalty for lane 2 is given 0.5 s after one of its crossings;
        // it starts with the car's next crossing and its 3 s take the power:
        // that car crosses again only after the penalty.
        size_t k2 = 1;
        while (plan.zeit[2][k2] < frei + 2000)
            ++k2;
        const qint64 strafe = plan.zeit[2][k2] + 500;
        const qint64 x = plan.zeit[2][k2 + 1];
        fensterFreihalten(plan, {2}, x + 1, x + 4500);

        int sieger = 1;
        for (int s = 2; s <= 4; ++s)
            if (plan.zeit[s][10] < plan.zeit[sieger][10])
                sieger = s;
        const qint64 zielW = plan.zeit[sieger][10];
        QVERIFY(zielW > x + 6000);
        std::vector<int> andere;
        for (int s = 1; s <= 4; ++s)
            if (s != sieger)
                andere.push_back(s);
        fensterFreihalten(plan, andere, zielW - 300, zielW + 300);
        ProSpur<int> soll{}, chaosRunde{};
        for (int s = 1; s <= 4; ++s) {
            soll[s] = plan.rundenBis(s, zielW);
            chaosRunde[s] = plan.rundenBis(s, c1) + 1;
        }
        for (int s = 1; s <= MaxSpuren; ++s)
            for (qint64 z : plan.zeit[s])
                folge.emplace_back(z, s);
        std::sort(folge.begin(), folge.end());

        // ---- caution (with the restart countdown, which the factory
        // settings leave off)
        frmA.parChaosCountDown = 0;
        fahrenBis(c1);
        QVERIFY(TorvexAufBahn::klicken(rennen, "cmdChaos"));
        fahrenBis(c1 + 500);
        QVERIFY(RennFenster.ChaosIstAktiv);
        t.stromPrüfen({false, false, false, false, false});
        QTRY_VERIFY_WITH_TIMEOUT(t.sim->lampen[4], 2000);
        const double renndauer = RennFenster.RennDauer100ms;
        fahrenBis(c2);
        QVERIFY(!Daten.MessenAktiv);
        QCOMPARE(RennFenster.RennDauer100ms, renndauer);
        t.stromPrüfen({false, false, false, false, false});
        QVERIFY(TorvexAufBahn::klicken(rennen, "cmdChaos"));
        for (int i = 0; i < 60 && RennFenster.ChaosNachlaufAktiv; ++i) {
            fahrenBis(modTimer::PcZeitMs() + 100);
            if (RennFenster.ChaosNachlaufAktiv)
                QCOMPARE(RennFenster.RennDauer100ms, renndauer);
        }
        QVERIFY(!RennFenster.ChaosNachlaufAktiv);
        const qint64 neustart = modTimer::PcZeitMs();
        QVERIFY2(neustart - c2 >= 2900 && neustart <= frei - 300, qPrintable(QString::number(neustart - c2)));
        QVERIFY(Daten.MessenAktiv);
        t.stromPrüfen({false, true, true, true, true});
        for (int l = 1; l <= 4; ++l)
            QTRY_VERIFY_WITH_TIMEOUT(!t.sim->lampen[size_t(l)], 2000);
        fahrenBis(neustart + 1000);
        QVERIFY(RennFenster.RennDauer100ms > renndauer + 5 && RennFenster.RennDauer100ms < renndauer + 15);

        // ---- penalty
        fahrenBis(strafe);
        QVERIFY(TorvexAufBahn::klicken(rennen, "cmdStrafe"));
        QWidget *dialog = TorvexAufBahn::fenster("frmStrafzeit");
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(TorvexAufBahn::klicken(dialog, "optSpurNr_2"));
        QVERIFY(TorvexAufBahn::eintippen(dialog, "txtStrafzeit", QStringLiteral("3")));
        t.jaAuf << modT::meldung(22);
        QVERIFY(TorvexAufBahn::klicken(dialog, "cmdOk"));
        QVERIFY(!dialog->isVisible());
        QVERIFY(Daten.StrafeAnstehend[2]);
        // Power stays on until the car's next crossing.
        fahrenBis(x - 50);
        t.stromPrüfen({false, true, true, true, true});
        fahrenBis(x + 1500);
        QVERIFY(Daten.StrafeAktiv[2]);
        t.stromPrüfen({false, true, false, true, true});
        fahrenBis(x + 4400);
        QVERIFY(!Daten.StrafeAktiv[2]);
        t.stromPrüfen({false, true, true, true, true});

        // ---- the rest of the heat
        Plan rest;
        for (int s = 1; s <= MaxSpuren; ++s)
            for (qint64 z : plan.zeit[s])
                if (z > modTimer::PcZeitMs())
                    rest.zeit[s].push_back(z);
        t.fahren(rest, start + 150000);
        if (QTest::currentTestFailed())
            return;

        QVERIFY(Daten.RennFertig);
        QCOMPARE(t.ergebnisse.size(), size_t(1));
        const LaufErgebnis &e = t.ergebnisse.front();
        QVERIFY(e.anlass == ErgebnisAnlass::Laufende);
        t.impulsePrüfen();
        QCOMPARE(int(e.spuren.size()), 4);
        for (int s = 1; s <= 4; ++s) {
            const QString spur = QStringLiteral("lane %1").arg(s);
            QVERIFY2(Daten.Runden[s] == soll[s],
                     qPrintable(spur + QStringLiteral(": %1 laps booked, %2 expected").arg(Daten.Runden[s]).arg(soll[s])));
            const SpurErgebnis &r = e.spuren[size_t(s - 1)];
            QCOMPARE(r.runden, soll[s]);
            QCOMPARE(int(r.rundenDaten.size()), soll[s] + 1);
            for (int k = 1; k <= soll[s]; ++k) {
                const RundenSatz &b = Daten.RundenDaten[s].at(size_t(k));
                QVERIFY2(b.Chaos == (k == chaosRunde[s]),
                         qPrintable(spur + QStringLiteral(" lap %1: caution mark %2").arg(k).arg(b.Chaos)));
                QCOMPARE(r.rundenDaten.at(size_t(k)).Chaos, b.Chaos);
                if (b.Chaos) {
                    QVERIFY2(b.Zeit > 0, qPrintable(spur + QStringLiteral(" caution lap %1: %2 s").arg(k).arg(b.Zeit)));
                    continue;
                }
                const qint64 soll_ms = plan.runde(s, k);
                const qint64 gebucht = qint64(std::llround(b.Zeit * 1000.0));
                const qint64 übergeben = qint64(std::llround(r.rundenDaten.at(size_t(k)).Zeit * 1000.0));
                QVERIFY2(gebucht == soll_ms && übergeben == soll_ms,
                         qPrintable(spur + QStringLiteral(" lap %1: track %2 ms, booked %3 ms, handed over %4 ms")
                                               .arg(k).arg(soll_ms).arg(gebucht).arg(übergeben)));
            }
        }

        t.schritt(500);
        t.stromAusPrüfen();
        QCOMPARE(t.meldungen, QStringList{modT::meldung(22)});
        QVERIFY2(TorvexAufBahn::fehlerLog().isEmpty(), qPrintable(TorvexAufBahn::fehlerLog()));
    }
};

ZK_TEST_MAIN(E2eChaosStrafe)
#include "e2e_chaos_strafe.moc"
