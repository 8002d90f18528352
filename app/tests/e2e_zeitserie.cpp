// A series time race with end mode 0 against the simulated track interface:
// 4 drivers in one group on 4 lanes, one round; the first heat starts with
// the traffic light, the others go on without a new start.  At the final
// standing the fractional laps are asked and one is entered.
#include "app/tests/TorvexAufBahn.h"

#include "masterdata/FahrerDaten.h"
#include "series/Laufbildung.h"
#include "series/Teilnehmer.h"

#include <QListWidget>

using namespace e2e;

class E2eZeitserie : public QObject {
    Q_OBJECT
    TorvexAufBahn t;
    // Race length in seconds: it is typed into txtRenndauer, and each heat's time runs out at its
    // start plus 1000 × Sekunden ms (20000 ms).
    static constexpr int Sekunden = 20;

    QWidget *aufstellung() { return TorvexAufBahn::fenster("frmStartaufstellung"); }

private slots:
    // Sets up four lanes and starts the program once for the test slot below; the three drivers
    // added here are named from 2 to 4, and the driver choice later takes four from the list.
    void initTestCase()
    {
        t.einrichten(4);
        if (QTest::currentTestFailed())
            return;
        t.programmStarten();
        for (int i = 2; i <= 4; ++i)
            FahrerDaten::NameSchreiben(FahrerDaten::NeuerFahrer(), QStringLiteral("Fahrer %1").arg(i));
    }

    void zeitrennenMitKommarunden()
    {
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::klicken(setup, "optRennen"));
        TorvexAufBahn::kind<QAbstractButton>(setup, "optSerienrennen")->click();
        QVERIFY(TorvexAufBahn::klicken(setup, "optReSekunden"));
        QVERIFY(TorvexAufBahn::eintippen(setup, "txtRenndauer", QString::number(Sekunden)));
        // Index 0 of the end-mode box must reach parRennendeZeit as 0, which the next line checks.
        QVERIFY(TorvexAufBahn::wählen(setup, "combRennendeZeit", 0));
        QCOMPARE(frmA.parRennendeZeit, int16_t(0));
        // Set directly: no qualifying, no total-laps target and one round, so four drivers on four
        // lanes give the four heats checked below.
        frmA.parSRMitQuali = 0;
        frmA.parSRAnzGesamtRunden = 0;
        frmA.parWiederholungenSR = 1;
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdTeilnWählen"));
        t.schritt(100);
        QWidget *fahrer = TorvexAufBahn::fenster("frmFahrerDaten");
        auto *liste = TorvexAufBahn::kind<QListWidget>(fahrer, "lstFahrer");
        // Row 0 is taken four times; the participant count of 4 after closing shows that four
        // drivers were entered.
        for (int i = 0; i < 4; ++i) {
            liste->setCurrentRow(0);
            QTest::keyClick(liste, Qt::Key_Return);
        }
        QVERIFY(TorvexAufBahn::klicken(fahrer, "cmdBeenden"));
        t.schritt(300);
        QCOMPARE(TN.AnzTeilnehmer, int16_t(4));
        QApplication::setActiveWindow(setup);
        t.schritt(300);
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.schritt(100);
        QWidget *gruppen = TorvexAufBahn::fenster("frmGruppenEinteilung");
        QVERIFY(gruppen && gruppen->isVisible());
        QVERIFY(TorvexAufBahn::klicken(gruppen, "cmdWeiter"));
        t.schritt(300);
        QCOMPARE(int(LB.MaxLäufe), 4);

        // Expected final sums per driver id, built from each heat's lane results: first the laps,
        // second the total time in seconds.
        std::map<int16_t, std::pair<double, double>> soll; // id: laps, time
        QWidget *auf = aufstellung();
        for (int lauf = 1; lauf <= 4; ++lauf) {
            QVERIFY(auf && auf->isVisible());
            QVERIFY(!TorvexAufBahn::kind<QWidget>(auf, "lblKommarunden")->isVisible());
            QVERIFY(TorvexAufBahn::klicken(auf, "cmdStart"));
            t.fluss();
            QCOMPARE(Daten.LaufNr, int16_t(lauf));
            qint64 start = 0;
            // Only the first heat waits for the traffic light; the later ones must already be
            // running, so their plan starts from the current clock.
            if (lauf == 1) {
                start = t.ampelstart();
            } else {
                // The group goes on without a new start.
                QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
                start = modTimer::PcZeitMs();
            }
            QVERIFY(start > 0);
            Plan plan = planen(4, start, 14);
            // End of the heat's time. The span around it, from 300 ms before to the after-run time
            // plus 500 ms past it, is handed to fensterFreihalten for all four lanes.
            const qint64 schluss = start + 1000LL * Sekunden;
            fensterFreihalten(plan, {1, 2, 3, 4}, schluss - 300, schluss + 1000LL * frmA.parNachlaufZeit + 500);
            const size_t vorher = t.ergebnisse.size();
            t.fahren(plan, start + 120000);
            if (QTest::currentTestFailed())
                return;
            // Each heat must add exactly one result, or the sums below would count a heat twice or
            // miss one.
            QCOMPARE(t.ergebnisse.size(), vorher + 1);
            for (const SpurErgebnis &r : t.ergebnisse.back().spuren) {
                // The line-up cell of this lane and heat gives the driver who gets the lane's laps
                // and time.
                const int16_t id = LB.zelle(r.spur, lauf);
                QVERIFY(id > 0);
                QVERIFY(r.runden > 0);
                soll[id].first += r.runden;
                soll[id].second += r.gesamtZeit;
            }
            QVERIFY(TorvexAufBahn::klicken(TorvexAufBahn::fenster("frmRennFenster"), "cmdweiter"));
            t.schritt(300);
        }
        // The final standing asks every lane's fraction: the notice shows
        // and the laps boxes are red.
        QVERIFY(auf->isVisible());
        QVERIFY(TorvexAufBahn::kind<QWidget>(auf, "lblKommarunden")->isVisible());
        auto *box = TorvexAufBahn::kind<QLineEdit>(auf, "txtRndL_2");
        QVERIFY(box->styleSheet().contains(QStringLiteral("red")));
        // Lane 2's driver in the last heat; the box starts at that heat's whole laps with ".00",
        // e.g. "12.00".
        const int16_t id = LB.zelle(2, 4);
        const int runden = int(Daten.Runden[2]);
        QCOMPARE(box->text(), QString::number(runden) + QStringLiteral(".00"));
        t.schritt(1100);
        box->setFocus();
        // The cursor goes just after the point, so typing "75" turns "12.00" into "12.75".
        box->setCursorPosition(box->text().indexOf(QLatin1Char('.')) + 1);
        QTest::keyClicks(box, QStringLiteral("75"));
        QCOMPARE(box->text(), QString::number(runden) + QStringLiteral(".75"));
        // The change brings the take-over button.
        QVERIFY(TorvexAufBahn::kind<QWidget>(auf, "cmdÜbernehmen")->isVisible());
        QVERIFY(TorvexAufBahn::klicken(auf, "cmdÜbernehmen"));
        // The entered fraction is added to that driver's expected laps; it is the only fraction
        // entered.
        soll[id].first += 0.75;
        QVERIFY(!TorvexAufBahn::kind<QWidget>(auf, "lblKommarunden")->isVisible());
        // Every placed entry must match its expected sums, with times compared in whole
        // milliseconds, and must be ranked after its predecessor by more laps first, then by the
        // shorter or equal time.
        for (int i = 1; i <= 4; ++i) {
            const TeilnehmerEintrag &e = TN.Teilnehmer[size_t(i)];
            QVERIFY(soll.count(e.ID));
            QCOMPARE(e.SummeRunden, soll[e.ID].first);
            QCOMPARE(qint64(std::llround(e.SummeZeit * 1000.0)), qint64(std::llround(soll[e.ID].second * 1000.0)));
            if (i > 1) {
                const TeilnehmerEintrag &v = TN.Teilnehmer[size_t(i - 1)];
                QVERIFY(v.SummeRunden > e.SummeRunden || (v.SummeRunden == e.SummeRunden && v.SummeZeit <= e.SummeZeit));
            }
        }
        // Start at the final standing ends the series and brings the setup window back.
        QVERIFY(TorvexAufBahn::klicken(auf, "cmdStart"));
        t.fluss();
        QCOMPARE(Daten.ZAblauf, Phase::SerieBeendet);
        QVERIFY(setup->isVisible());
        QVERIFY2(TorvexAufBahn::fehlerLog().isEmpty(), qPrintable(TorvexAufBahn::fehlerLog()));
    }
};

ZK_TEST_MAIN(E2eZeitserie)
#include "e2e_zeitserie.moc"
