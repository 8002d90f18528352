// A race night in one run of the program, against the simulated track
// interface: a single race, free trainings (left without laps, not stored,
// cancelled, stored), a series race whose first heat is aborted before its
// first lap and repeated, with a later heat repeated too, the series
// continued for a second round, a qualifying that is abandoned, and an
// all-against-all race with a repeated heat.
//
// Before each step every stored race's rows (all five result tables) are
// taken; after it the rows of every race but the step's own are the same,
// row for row.  The step's own rows are what the track reported: every lap
// to the millisecond, laps and places.
#include "app/tests/TorvexAufBahn.h"

#include "masterdata/FahrerDaten.h"
#include "masterdata/modDB.h"
#include "masterdata/tests/DbTestHilfe.h"
#include "race/Rennabend.h"
#include "series/Laufbildung.h"
#include "series/RennSetup.h"
#include "series/Teilnehmer.h"

#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace e2e;

namespace {
QSqlDatabase db()
{
    return QSqlDatabase::database(modDB::verbindungsName());
}


qint64 zahl(const QString &sql, const QVariantList &werte = {})
{
    QSqlQuery q(db());
    q.prepare(sql);
    for (const QVariant &w : werte)
        q.addBindValue(w);
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

qint64 hoechstesRennen()
{
    return zahl(QStringLiteral("SELECT max(id) FROM Rennen"));
}

// The laps of race `id` in ZeitTab: (round, heat, lane, lap) -> ms.
std::map<std::tuple<int, int, int, int>, qint64> gespeicherteRunden(qint64 id)
{
    std::map<std::tuple<int, int, int, int>, qint64> r;
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT durchgang, LaufNr, SpurNr, Runde, Rundenzeit FROM ZeitTab WHERE rennenid = ?"));
    q.addBindValue(id);
    if (q.exec())
        while (q.next())
            r[{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()}] =
                qint64(std::llround(q.value(4).toDouble() * 1000.0));
    return r;
}
} // namespace

class E2eRennabend : public QObject {
    Q_OBJECT
    TorvexAufBahn t;
    // The laps every stored heat must hold: (round, heat, lane, lap) -> ms,
    // per race id.
    std::map<qint64, std::map<std::tuple<int, int, int, int>, qint64>> soll;

    QWidget *aufstellung() { return TorvexAufBahn::fenster("frmStartaufstellung"); }
    QWidget *rennfenster() { return TorvexAufBahn::fenster("frmRennFenster"); }

    // The laps of the last handed-over heat as they must be stored under
    // race `id`, round `durchgang`, heat `lauf`.
    void merken(qint64 id, int durchgang, int lauf)
    {
        const LaufErgebnis &e = t.ergebnisse.back();
        auto &m = soll[id];
        for (auto it = m.begin(); it != m.end();)
            it = std::get<0>(it->first) == durchgang && std::get<1>(it->first) == lauf ? m.erase(it) : std::next(it);
        for (const SpurErgebnis &s : e.spuren)
            if (!s.fahrer.trimmed().isEmpty())
                for (int k = 1; k <= s.runden; ++k)
                    m[{durchgang, lauf, s.spur, k}] = qint64(std::llround(s.rundenDaten.at(size_t(k)).Zeit * 1000.0));
    }

    void eigeneRundenPrüfen(qint64 id)
    {
        const auto ist = gespeicherteRunden(id);
        QCOMPARE(ist.size(), soll[id].size());
        for (const auto &[k, ms] : soll[id]) {
            const auto [dg, lauf, spur, runde] = k;
            QVERIFY2(ist.count(k) && ist.at(k) == ms,
                     qPrintable(QStringLiteral("race %1 round %2 heat %3 lane %4 lap %5: %6 ms expected, %7 stored")
                                    .arg(id).arg(dg).arg(lauf).arg(spur).arg(runde).arg(ms)
                                    .arg(ist.count(k) ? ist.at(k) : -1)));
        }
    }

    // A free training on lanes 1 and 2 with `runden` laps each, then the
    // race window is left (the question answered as the test set it up).
    void training(int runden)
    {
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::klicken(setup, "optTraining"));
        QVERIFY(TorvexAufBahn::klicken(setup, "optFreiesTraining"));
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.schritt(300);
        QVERIFY(rennfenster() && rennfenster()->isVisible());
        QCOMPARE(RennAbend().art(), RennArt::FreiesTraining);
        if (runden > 0) {
            Plan p;
            const qint64 los = modTimer::PcZeitMs() + 500;
            for (int s = 1; s <= 2; ++s) {
                qint64 z = los + 300 * s;
                p.zeit[s].push_back(z);
                for (int k = 1; k <= runden; ++k)
                    p.zeit[s].push_back(z += rundenzeit(s, k + 5 * runden));
            }
            t.durchfahrtenBis(p, std::max(p.zeit[1].back(), p.zeit[2].back()) + 200);
        }
        // Stop, then leave.
        QVERIFY(TorvexAufBahn::klicken(rennfenster(), "cmdabbrechen"));
        t.schritt(300);
        QVERIFY(TorvexAufBahn::klicken(rennfenster(), "cmdabbrechen"));
        t.schritt(300);
    }

    // The series heat now in the race window, from the traffic light to the
    // line-up: every occupied lane drives `runden` laps; `abbruch` stops it
    // before the first lap.
    void serienlauf(int runden, bool abbruch)
    {
        const int lauf = Daten.LaufNr;
        const qint64 start = t.ampelstart();
        QVERIFY(start > 0);
        const size_t vorher = t.ergebnisse.size();
        if (abbruch) {
            t.jaAuf << modT::meldung(15);
            QVERIFY(TorvexAufBahn::klicken(rennfenster(), "cmdabbrechen"));
            t.schritt(300);
            t.jaAuf.removeAll(modT::meldung(15));
        } else {
            Plan plan;
            for (int s = 1; s <= 4; ++s) {
                if (LB.zelle(s, lauf) <= 0)
                    continue;
                qint64 z = start + 700 + 211 * s;
                plan.zeit[s].push_back(z);
                for (int k = 1; k <= runden; ++k)
                    plan.zeit[s].push_back(z += rundenzeit(s, k + 7 * lauf + 13 * LB.zelle(s, lauf)));
            }
            t.fahren(plan, start + 120000);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(TorvexAufBahn::klicken(rennfenster(), "cmdweiter"));
        for (int i = 0; i < 100 && !(aufstellung() && aufstellung()->isVisible()); ++i)
            t.schritt(100);
        // A heat without a lap hands nothing over.
        QCOMPARE(t.ergebnisse.size(), vorher + (abbruch ? 0 : 1));
        QVERIFY(aufstellung() && aufstellung()->isVisible());
    }

    // Participants: the first `n` drivers of the drivers window.
    void teilnehmerWählen(QWidget *setup, int n)
    {
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdTeilnWählen"));
        t.schritt(100);
        QWidget *fahrer = TorvexAufBahn::fenster("frmFahrerDaten");
        QVERIFY(fahrer && fahrer->isVisible());
        auto *liste = TorvexAufBahn::kind<QListWidget>(fahrer, "lstFahrer");
        for (int i = 0; i < n; ++i) {
            QVERIFY(liste->count() >= 1);
            liste->setCurrentRow(0);
            QTest::keyClick(liste, Qt::Key_Return);
        }
        QVERIFY(TorvexAufBahn::klicken(fahrer, "cmdBeenden"));
        t.schritt(300);
        QCOMPARE(int(TN.AnzTeilnehmer), n);
        QApplication::setActiveWindow(setup);
        t.schritt(300);
    }

    // Every heat of the line-up window to the final standing; heat
    // `wiederholen` is driven twice (the second run counts).  `id` becomes
    // the race's record once its first heat is stored.
    void serieFahren(qint64 &id, int wiederholen, bool auswerten = false)
    {
        QWidget *auf = aufstellung();
        QVERIFY(auf && auf->isVisible());
        bool wiederholt = false;
        while (true) {
            QVERIFY(TorvexAufBahn::klicken(auf, "cmdStart"));
            t.fluss();
            if (Daten.LaufNr == 0 || !rennfenster()->isVisible())
                break; // Start at the final standing ended the series
            const int lauf = Daten.LaufNr, dg = Daten.Durchgang;
            serienlauf(3, false);
            if (QTest::currentTestFailed())
                return;
            if (id <= 0)
                id = RennAbend().rennId();
            merken(id, dg, lauf);
            if (lauf == wiederholen && !wiederholt) {
                QVERIFY(t.wiederholen(auf));
                t.fluss();
                QCOMPARE(int(Daten.LaufNr), lauf);
                serienlauf(3, false);
                if (QTest::currentTestFailed())
                    return;
                merken(id, dg, lauf);
                wiederholt = true;
            }
            if (auswerten && Daten.LaufZaehler == LB.MaxLäufe) {
                // "Daten Auswerten" at the final standing; closing the
                // evaluation brings the setup back.
                QVERIFY(TorvexAufBahn::klicken(auf, "cmdAuswertung"));
                t.schritt(300);
                QWidget *auswertung = TorvexAufBahn::fenster("frmAuswertung");
                QVERIFY(auswertung && auswertung->isVisible());
                QVERIFY(!auf->isVisible());
                auswertung->close();
                t.schritt(300);
                QWidget *setup = TorvexAufBahn::fenster("frmTrainingStarten");
                QVERIFY(setup && setup->isVisible());
                break;
            }
        }
        QVERIFY(wiederholen <= 0 || wiederholt);
    }

private slots:
    void initTestCase()
    {
        t.einrichten(4);
        if (QTest::currentTestFailed())
            return;
        t.programmStarten();
        for (int i = 2; i <= 3; ++i) {
            const qint64 id = FahrerDaten::NeuerFahrer();
            QVERIFY(id > 0);
            FahrerDaten::NameSchreiben(id, QStringLiteral("Fahrer %1").arg(i));
        }
        frmA.parErImmer = 1;
        frmA.parErNachAbfrage = frmA.parErNie = 0;
        frmA.parTrNachAbfrage = 1;
        frmA.parTrImmer = frmA.parTrNie = 0;
    }

    // A single race of 5 laps, stored when the window is left.
    void einzelrennen()
    {
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::einzelrennenWählen(setup, "optReRunden", 5, 2));
        const QString vorher = dbtest::zeilenAusserRennen(0);
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.fluss();
        QCOMPARE(RennAbend().art(), RennArt::Einzelrennen);
        QCOMPARE(RennAbend().rennId(), qint64(0));
        const qint64 start = t.ampelstart();
        QVERIFY(start > 0);
        t.fahren(planen(4, start, 5), start + 120000);
        QVERIFY(TorvexAufBahn::klicken(rennfenster(), "cmdabbrechen"));
        t.schritt(300);
        const qint64 id = hoechstesRennen();
        QVERIFY(id > 0);
        QCOMPARE(RennAbend().rennId(), id);
        QCOMPARE(dbtest::zeilenAusserRennen(id), vorher);
        merken(id, 1, 1);
        eigeneRundenPrüfen(id);
        QCOMPARE(zahl(QStringLiteral("SELECT count(DISTINCT Endplazierung) FROM Ergebnis WHERE rennenid = ? AND "
                                     "Endplazierung BETWEEN 1 AND 4"),
                      {id}),
                 qint64(4));
    }

    // Trainings: left without a lap, answered No, Cancel and then Yes.
    void freiesTraining()
    {
        const qint64 zuletzt = hoechstesRennen();
        const QString vorher = dbtest::zeilenAusserRennen(0);
        t.meldungen.clear();
        training(0);
        QVERIFY(t.meldungen.isEmpty());
        QCOMPARE(dbtest::zeilenAusserRennen(0), vorher);

        training(3); // the save question: No
        QCOMPARE(t.meldungen, QStringList{modT::meldung(12)});
        QCOMPARE(dbtest::zeilenAusserRennen(0), vorher);

        // Cancel keeps the window open with its laps; Yes stores them.
        t.abbrechenAuf << modT::meldung(12);
        training(4);
        t.abbrechenAuf.clear();
        QVERIFY(rennfenster()->isVisible());
        QCOMPARE(dbtest::zeilenAusserRennen(0), vorher);
        t.jaAuf << modT::meldung(12);
        QVERIFY(TorvexAufBahn::klicken(rennfenster(), "cmdabbrechen"));
        t.schritt(300);
        t.jaAuf.removeAll(modT::meldung(12));
        const qint64 id = hoechstesRennen();
        QCOMPARE(id, zuletzt + 1);
        QCOMPARE(RennAbend().rennId(), id);
        QCOMPARE(dbtest::zeilenAusserRennen(id), vorher);
        merken(id, 1, 1);
        eigeneRundenPrüfen(id);
        // The training's own places, by laps, then time: no place of the
        // single race before it.
        QCOMPARE(zahl(QStringLiteral("SELECT count(*) FROM Ergebnis WHERE rennenid = ? AND Endrunden > 0 AND "
                                     "Endplazierung BETWEEN 1 AND 2"),
                      {id}),
                 qint64(2));
        QCOMPARE(zahl(QStringLiteral("SELECT count(*) FROM Ergebnis WHERE rennenid = ? AND RückRnderster < 0"), {id}),
                 qint64(0));
    }

    // A series of 3 drivers: heat 1 is aborted before its first lap and
    // repeated, heat 3 is repeated after it was driven.
    void serie()
    {
        const QString vorher = dbtest::zeilenAusserRennen(0);
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::klicken(setup, "optRennen"));
        TorvexAufBahn::kind<QAbstractButton>(setup, "optSerienrennen")->click();
        QVERIFY(TorvexAufBahn::klicken(setup, "optReRunden"));
        QVERIFY(TorvexAufBahn::eintippen(setup, "txtRenndauer", QStringLiteral("3")));
        QVERIFY(TorvexAufBahn::wählen(setup, "combRennendeRunden", 2));
        QVERIFY(TorvexAufBahn::eintippen(setup, "txtWiederholungenSR", QStringLiteral("1")));
        frmA.parLrMitNeustart = true;
        frmA.parSRMitQuali = 0;
        frmA.parSRAnzGesamtRunden = 0;
        teilnehmerWählen(setup, 3);
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.schritt(100);
        QCOMPARE(RennAbend().art(), RennArt::Serienrennen);
        QCOMPARE(RennAbend().rennId(), qint64(0));
        QWidget *gruppen = TorvexAufBahn::fenster("frmGruppenEinteilung");
        QVERIFY(gruppen && gruppen->isVisible());
        QVERIFY(TorvexAufBahn::klicken(gruppen, "cmdWeiter"));
        t.schritt(300);

        // Heat 1: aborted before the first lap, then repeated.
        QWidget *auf = aufstellung();
        QVERIFY(TorvexAufBahn::klicken(auf, "cmdStart"));
        t.fluss();
        QCOMPARE(int(Daten.LaufNr), 1);
        serienlauf(3, true);
        QCOMPARE(dbtest::zeilenAusserRennen(0), vorher);
        QCOMPARE(RennAbend().rennId(), qint64(0));
        QVERIFY(t.wiederholen(auf));
        t.fluss();
        QCOMPARE(dbtest::zeilenAusserRennen(0), vorher);
        serienlauf(3, false);
        if (QTest::currentTestFailed())
            return;
        qint64 id = RennAbend().rennId();
        QVERIFY(id > 0);
        QCOMPARE(id, hoechstesRennen());
        QCOMPARE(dbtest::zeilenAusserRennen(id), vorher);
        merken(id, 1, 1);
        serieFahren(id, 3);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(RennAbend().rennId(), id);
        QCOMPARE(dbtest::zeilenAusserRennen(id), vorher);
        eigeneRundenPrüfen(id);
        m_serie = id;
        QVERIFY2(TorvexAufBahn::fehlerLog().isEmpty(), qPrintable(TorvexAufBahn::fehlerLog()));
    }

    // "Rennen fortsetzen": round 2 of the same series, under its record.
    void serieFortsetzen()
    {
        QVERIFY(m_serie > 0);
        const QString vorher = dbtest::zeilenAusserRennen(m_serie);
        // "Rennen fortsetzen" is offered when the settings allow it; the
        // setup shows it when it opens.
        frmA.parSRFrgDatenLetztesRennenÜbernehmen = 1;
        if (QWidget *offen = TorvexAufBahn::fenster("frmTrainingStarten"))
            offen->hide();
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdWeiterführen"));
        t.schritt(300);
        QCOMPARE(RennAbend().rennId(), m_serie);
        QCOMPARE(int(Daten.Durchgang), 2);
        QWidget *gruppen = TorvexAufBahn::fenster("frmGruppenEinteilung");
        QVERIFY(gruppen && gruppen->isVisible());
        QVERIFY(TorvexAufBahn::klicken(gruppen, "cmdWeiter"));
        t.schritt(300);
        qint64 id = m_serie;
        serieFahren(id, 0, true);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(id, m_serie);
        QCOMPARE(dbtest::zeilenAusserRennen(m_serie), vorher);
        eigeneRundenPrüfen(m_serie);
        QVERIFY(zahl(QStringLiteral("SELECT count(*) FROM FahrerLaufErgTab WHERE rennenid = ? AND durchgang = 2"),
                     {m_serie})
                > 0);
    }

    // A qualifying of the 3 drivers, one run repeated, then abandoned:
    // nothing is stored, nothing of another race changes.
    void qualifikationAbgebrochen()
    {
        const QString vorher = dbtest::zeilenAusserRennen(0);
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        frmA.parRes3 = 0;
        frmA.parRes2 = 1;
        frmA.parSRDauerQuali = 2;
        frmA.parSRSpurQuali = 1;
        auto *mitQuali = TorvexAufBahn::kind<QAbstractButton>(setup, "chkSRMitQuali");
        QVERIFY(mitQuali);
        if (!mitQuali->isChecked())
            mitQuali->click();
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdQualifikationStarten"));
        t.schritt(300);
        QCOMPARE(RennAbend().art(), RennArt::Qualifikation);
        QCOMPARE(RennAbend().rennId(), qint64(0));
        QWidget *auf = aufstellung();
        QVERIFY(auf && auf->isVisible());
        for (int lauf = 1; lauf <= 2; ++lauf) {
            for (int mal = 0; mal < (lauf == 2 ? 2 : 1); ++mal) {
                if (mal == 0)
                    QVERIFY(TorvexAufBahn::klicken(auf, "cmdStart"));
                else
                    QVERIFY(TorvexAufBahn::klicken(auf, "cmdWiederholen")); // no question in the qualifying
                t.fluss();
                QCOMPARE(Daten.ZAblauf, Phase::LaufOhneAmpel);
                Plan p;
                qint64 z = modTimer::PcZeitMs() + 800;
                p.zeit[1].push_back(z);
                for (int k = 1; k <= 2; ++k)
                    p.zeit[1].push_back(z += 2900 + 100 * lauf + 50 * k + 300 * mal);
                t.fahren(p, z + 30000);
                if (QTest::currentTestFailed())
                    return;
                QVERIFY(TorvexAufBahn::klicken(rennfenster(), "cmdweiter"));
                t.schritt(300);
                QCOMPARE(dbtest::zeilenAusserRennen(0), vorher);
            }
        }
        // The question names the qualifying, not the series.
        const QString frage = modT::meldung(zusatzmeldung::mldQualiAbbrechen);
        const qsizetype gefragt = t.meldungen.count(frage), serie = t.meldungen.count(modT::meldung(13));
        t.jaAuf << frage;
        QVERIFY(TorvexAufBahn::klicken(auf, "cmdAbbrechen"));
        t.schritt(300);
        t.jaAuf.removeAll(frage);
        QCOMPARE(t.meldungen.count(frage), gefragt + 1);
        QCOMPARE(t.meldungen.count(modT::meldung(13)), serie);
        QVERIFY(!auf->isVisible());
        QCOMPARE(dbtest::zeilenAusserRennen(0), vorher);
        QCOMPARE(RennAbend().rennId(), qint64(0));
        if (mitQuali->isChecked())
            mitQuali->click();
    }

    // All against all (a two-lane track) with a repeated heat: a record of
    // its own.
    void jederGegenJeden()
    {
        const QString vorher = dbtest::zeilenAusserRennen(0);
        frmA.AnzahlSpuren = 2;
        if (QWidget *offen = TorvexAufBahn::fenster("frmTrainingStarten"))
            offen->hide();
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdJederGegenJeden"));
        t.schritt(300);
        QCOMPARE(RennAbend().art(), RennArt::JederGegenJeden);
        QCOMPARE(RennAbend().rennId(), qint64(0));
        if (!aufstellung() || !aufstellung()->isVisible()) {
            QWidget *gruppen = TorvexAufBahn::fenster("frmGruppenEinteilung");
            if (gruppen && gruppen->isVisible())
                QVERIFY(TorvexAufBahn::klicken(gruppen, "cmdWeiter"));
            t.schritt(300);
        }
        qint64 id = 0;
        serieFahren(id, 2);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(id > m_serie);
        QCOMPARE(dbtest::zeilenAusserRennen(id), vorher);
        eigeneRundenPrüfen(id);
        QVERIFY2(TorvexAufBahn::fehlerLog().isEmpty(), qPrintable(TorvexAufBahn::fehlerLog()));
    }

private:
    qint64 m_serie = 0;
};

ZK_TEST_MAIN(E2eRennabend)
#include "e2e_rennabend.moc"
