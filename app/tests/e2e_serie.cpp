// A whole series race against the simulated track interface: 9 drivers
// chosen in the drivers window, 4 lanes, 2 rounds, a lap race in which
// every car drives the full distance; the group division, the heat plan and
// every heat with its line-up, with one correction of laps, one repeated
// heat and one caution, to the final standing.  The final standing is
// compared with a table computed here from the lap times the track reported.
#include "app/tests/TorvexAufBahn.h"

#include "masterdata/FahrerDaten.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/SerienStart.h"
#include "series/Teilnehmer.h"

#include <QListWidget>
#include <QTableWidget>

using namespace e2e;

namespace {
// Lap times of a heat: different from heat to heat, driver to driver and
// lap to lap (so that no two drivers tie).
Plan laufPlanen(int lauf, qint64 start, int runden)
{
    Plan p;
    for (int s = 1; s <= 4; ++s) {
        qint64 t = start + 700 + 211 * s;
        p.zeit[s].push_back(t);
        const int id = LB.zelle(s, lauf);
        for (int k = 1; k <= runden; ++k) {
            t += rundenzeit(s, 1 + k + 3 * lauf + 17 * id) + 37 * ((id * 7 + lauf) % 11);
            p.zeit[s].push_back(t);
        }
    }
    return p;
}

struct Soll {
    QString name;
    double runden = 0;
    qint64 zeitMs = 0;
};
} // namespace

class E2eSerie : public QObject {
    Q_OBJECT
    TorvexAufBahn t;
    std::map<int16_t, Soll> soll; // by participant id
    static constexpr int Runden = 3;

    QWidget *aufstellung() { return TorvexAufBahn::fenster("frmStartaufstellung"); }

    // Heat LaufNr after Start: the traffic light, every car with a
    // participant drives the full distance; the heat's laps and times go
    // into the table of the test.  `chaos`: a caution in the middle.
    void laufFahren(bool zählen, bool chaos)
    {
        const int lauf = Daten.LaufNr;
        const qint64 start = t.ampelstart();
        QVERIFY(start > 0);
        Plan plan = laufPlanen(lauf, start, Runden);
        for (int s = 1; s <= 4; ++s)
            if (LB.zelle(s, lauf) <= 0)
                plan.zeit[s].clear();
        const size_t vorher = t.ergebnisse.size();
        if (chaos) {
            // Nobody crosses around the caution; the cars stand while it lasts.
            const qint64 c1 = start + 4000, pause = 4000 + 3000 + 600;
            for (int s = 1; s <= 4; ++s) {
                fensterFreihalten(plan, {s}, c1 - 300, c1 + 100);
                for (qint64 &z : plan.zeit[s])
                    if (z > c1)
                        z += pause;
            }
            frmA.parChaosCountDown = 0;
            Plan vor, nach;
            for (int s = 1; s <= 4; ++s)
                for (qint64 z : plan.zeit[s])
                    (z < c1 ? vor : nach).zeit[s].push_back(z);
            t.durchfahrtenBis(vor, c1);
            QWidget *rennen = TorvexAufBahn::fenster("frmRennFenster");
            QVERIFY(TorvexAufBahn::klicken(rennen, "cmdChaos"));
            t.schritt(4000);
            QVERIFY(RennFenster.ChaosIstAktiv);
            t.stromPrüfen({false, false, false, false, false});
            QVERIFY(TorvexAufBahn::klicken(rennen, "cmdChaos"));
            for (int i = 0; i < 60 && RennFenster.ChaosNachlaufAktiv; ++i)
                t.schritt(100);
            QVERIFY(!RennFenster.ChaosNachlaufAktiv);
            t.fahren(nach, start + 120000);
        } else {
            t.fahren(plan, start + 120000);
        }
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(t.ergebnisse.size(), vorher + 1);
        const LaufErgebnis &e = t.ergebnisse.back();
        // A lane's time runs from the race clock's start (the first tick
        // after the go) to its last crossing.
        const qint64 los = std::llround(RennFenster.LaufdauerTimerRennbeginn * 1000.0);
        QVERIFY(los >= start && los <= start + 100);
        for (int s = 1; s <= 4; ++s) {
            const int16_t id = LB.zelle(s, lauf);
            const SpurErgebnis &r = e.spuren[size_t(s - 1)];
            if (id <= 0) {
                QCOMPARE(r.runden, 0);
                continue;
            }
            QCOMPARE(r.runden, Runden);
            const qint64 gefahren = plan.zeit[s][Runden] - los;
            // With a caution the lane's time leaves the standing still out.
            if (!chaos)
                QCOMPARE(qint64(std::llround(r.gesamtZeit * 1000.0)), gefahren);
            if (zählen) {
                soll[id].runden += Runden;
                soll[id].zeitMs += chaos ? qint64(std::llround(r.gesamtZeit * 1000.0)) : gefahren;
            }
        }
        // The race director skips the result display.
        QVERIFY(TorvexAufBahn::klicken(TorvexAufBahn::fenster("frmRennFenster"), "cmdweiter"));
        t.schritt(300);
        QVERIFY(aufstellung() && aufstellung()->isVisible());
    }

private slots:
    void initTestCase()
    {
        t.einrichten(4);
        if (QTest::currentTestFailed())
            return;
        t.programmStarten();
        // Eight more drivers in the master data.
        for (int i = 2; i <= 9; ++i) {
            const qint64 id = FahrerDaten::NeuerFahrer();
            QVERIFY(id > 0);
            FahrerDaten::NameSchreiben(id, QStringLiteral("Fahrer %1").arg(i));
        }
    }

    void serieZweiDurchgaenge()
    {
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::klicken(setup, "optRennen"));
        TorvexAufBahn::kind<QAbstractButton>(setup, "optSerienrennen")->click();
        QVERIFY(frmA.parSerienRennen);
        QVERIFY(TorvexAufBahn::klicken(setup, "optReRunden"));
        QVERIFY(TorvexAufBahn::eintippen(setup, "txtRenndauer", QString::number(Runden)));
        QVERIFY(TorvexAufBahn::wählen(setup, "combRennendeRunden", 2));
        QVERIFY(TorvexAufBahn::eintippen(setup, "txtWiederholungenSR", QStringLiteral("2")));
        QCOMPARE(frmA.parWiederholungenSR, int16_t(2));
        frmA.parLrMitNeustart = true; // every round begins with the traffic light
        frmA.parSRMitQuali = 0;
        frmA.parSRAnzGesamtRunden = 0; // the race window shows the laps of the heat
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdTeilnWählen"));
        t.schritt(100);
        QWidget *fahrer = TorvexAufBahn::fenster("frmFahrerDaten");
        QVERIFY(fahrer && fahrer->isVisible());
        auto *liste = TorvexAufBahn::kind<QListWidget>(fahrer, "lstFahrer");
        for (int i = 0; i < 9; ++i) {
            QVERIFY(liste->count() >= 1);
            liste->setCurrentRow(0);
            QTest::keyClick(liste, Qt::Key_Return);
        }
        QVERIFY(TorvexAufBahn::klicken(fahrer, "cmdBeenden"));
        t.schritt(300);
        QCOMPARE(TN.AnzTeilnehmer, int16_t(9));
        QApplication::setActiveWindow(setup);
        t.schritt(300);
        QCOMPARE(TorvexAufBahn::kind<QLineEdit>(setup, "txtTeilnehmerZahl")->text(), QStringLiteral("9"));
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.schritt(100);
        QWidget *gruppen = TorvexAufBahn::fenster("frmGruppenEinteilung");
        QVERIFY(gruppen && gruppen->isVisible());
        QVERIFY(TorvexAufBahn::klicken(gruppen, "cmdWeiter"));
        t.schritt(300);
        QVERIFY(!gruppen->isVisible());
        const int maxLäufe = LB.MaxLäufe;
        QCOMPARE(maxLäufe, 2 * int(LB.LäufeProDurchgang));
        for (int i = 1; i <= 9; ++i)
            soll[TN.Teilnehmer[size_t(i)].ID].name = TN.Teilnehmer[size_t(i)].Name;

        // The first line-up: heat 1's drivers, Start.
        QWidget *auf = aufstellung();
        QVERIFY(auf && auf->isVisible());
        QCOMPARE(Daten.LaufNr, int16_t(0));
        for (int s = 1; s <= 4; ++s)
            QCOMPARE(TorvexAufBahn::kind<QLineEdit>(auf, qPrintable(QStringLiteral("txtFahrer_%1").arg(s)))->text(),
                     LB.zelle(s, 1) > 0 ? TeilnehmerName(LB.zelle(s, 1)) : QStringLiteral(" "));
        bool korrigiert = false, wiederholt = false, chaos = false;
        while (true) {
            QVERIFY(TorvexAufBahn::klicken(auf, "cmdStart"));
            t.fluss();
            if (Daten.LaufNr == 0)
                break; // Start at the final standing ended the series
            QCOMPARE(Daten.Durchgang, int16_t(Daten.LaufNr > LB.LäufeProDurchgang ? 2 : 1));
            const bool mitChaos = !chaos && Daten.LaufNr == 4;
            if (!wiederholt && Daten.LaufNr == 3) {
                // Heat 3 is driven, then repeated: only the second run counts.
                laufFahren(false, false);
                if (QTest::currentTestFailed())
                    return;
                QVERIFY(t.wiederholen(auf));
                t.fluss();
                QCOMPARE(Daten.LaufNr, int16_t(3));
                wiederholt = true;
            }
            laufFahren(true, mitChaos);
            if (QTest::currentTestFailed())
                return;
            chaos = chaos || mitChaos;
            if (!korrigiert && Daten.LaufNr == 2) {
                // One lap of the first occupied lane is taken away by hand.
                t.schritt(1100); // the boxes take changes a second after the activation
                int spur = 1;
                while (LB.zelle(spur, 2) <= 0)
                    ++spur;
                const int16_t id = LB.zelle(spur, 2);
                // The box is in overwrite mode: the typed digit replaces the first one.
                auto *box = TorvexAufBahn::kind<QLineEdit>(auf, qPrintable(QStringLiteral("txtRndL_%1").arg(spur)));
                QVERIFY(box && box->isVisible() && !box->isReadOnly());
                QCOMPARE(box->text(), QString::number(Runden));
                box->setFocus();
                box->setCursorPosition(0);
                QTest::keyClicks(box, QString::number(Runden - 1));
                QCOMPARE(box->text(), QString::number(Runden - 1));
                QVERIFY(TorvexAufBahn::klicken(auf, "cmdÜbernehmen"));
                soll[id].runden -= 1;
                korrigiert = true;
            }
            if (Daten.LaufZaehler == maxLäufe)
                QCOMPARE(TorvexAufBahn::kind<QAbstractButton>(auf, "cmdStart")->text(), modT::text(1));
        }
        QVERIFY(korrigiert && wiederholt && chaos);
        QVERIFY(!auf->isVisible());
        QVERIFY(setup->isVisible());
        QCOMPARE(Daten.ZAblauf, Phase::SerieBeendet);

        // The standing computed here: laps, then time.
        std::vector<std::pair<int16_t, Soll>> tabelle(soll.begin(), soll.end());
        std::stable_sort(tabelle.begin(), tabelle.end(), [](const auto &a, const auto &b) {
            if (a.second.runden != b.second.runden)
                return a.second.runden > b.second.runden;
            return a.second.zeitMs < b.second.zeitMs;
        });
        QCOMPARE(int(tabelle.size()), 9);
        QStringList bericht;
        for (int i = 1; i <= 9; ++i) {
            const TeilnehmerEintrag &e = TN.Teilnehmer[size_t(i)];
            const Soll &s = tabelle[size_t(i - 1)].second;
            bericht << QStringLiteral("%1: %2 %3 %4 | %5 %6 %7")
                           .arg(i)
                           .arg(e.Name)
                           .arg(e.SummeRunden)
                           .arg(e.SummeZeit, 0, 'f', 3)
                           .arg(s.name)
                           .arg(s.runden)
                           .arg(s.zeitMs);
        }
        for (int i = 1; i <= 9; ++i) {
            const TeilnehmerEintrag &e = TN.Teilnehmer[size_t(i)];
            const Soll &s = tabelle[size_t(i - 1)].second;
            QVERIFY2(e.ID == tabelle[size_t(i - 1)].first, qPrintable(bericht.join(QLatin1Char('\n'))));
            QCOMPARE(e.SummeRunden, s.runden);
            QVERIFY2(qint64(std::llround(e.SummeZeit * 1000.0)) == s.zeitMs, qPrintable(bericht.join(QLatin1Char('\n'))));
        }
        QVERIFY2(TorvexAufBahn::fehlerLog().isEmpty(), qPrintable(TorvexAufBahn::fehlerLog()));
    }
};

ZK_TEST_MAIN(E2eSerie)
#include "e2e_serie.moc"
