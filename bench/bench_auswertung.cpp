// The evaluation window on a large race database: 10,000 stored races
// (4 drivers, 40 laps each) and one race of 8 x 2,000 = 16,000 laps.
//
//   BM_AuswertungOeffnen   opening the window (race list, last race shown,
//                          painted)
//   BM_RennenZeigen16000   the evaluation with all lap times of the
//                          16,000-lap race in the output window, painted
//   BM_Diagramm16000       the lap-time chart of that race, painted
#include "results/Bericht.h"
#include "results/fenster/Rundenzeitdiagramm.h"
#include "results/fenster/frmAuswertung.h"
#include "results/fenster/frmBildschirm.h"
#include "results/tests/AuswertungTestHilfe.h"
#include "shell/testsupport/ZkTest.h"

#include <QPushButton>
#include <benchmark/benchmark.h>

using namespace ergtest;

namespace {
// The race-list check in BM_AuswertungOeffnen expects one entry more than this count.
constexpr int Rennen = 10000;
constexpr int Spuren = 8;
constexpr int RundenJeSpur = 2000;
// Holds the id of the large race. It stays 0 until datenbankFuellen has run, so every benchmark
// below relies on main filling the database first.
qint64 g_grossesRennen = 0;

// Any failed step ends the whole process with exit code 1 and prints the description to stderr,
// instead of reporting a failed benchmark and going on.
void prüfen(bool ok, const char *was)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", was);
        std::exit(1);
    }
}

// Prepared once and reused for every row by rebinding, so a statement that fails to prepare stops
// the program with its SQL text as the message.
QSqlQuery vorbereitet(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    prüfen(q.prepare(sql), qPrintable(sql));
    return q;
}

// The races, written with plain prepared statements in one transaction.
void datenbankFuellen()
{
    frisch();
    auswtest::katalogLaden();
    auswtest::optionenGrund();
    frmA.AnzahlSpuren = Spuren;
    QSqlDatabase db = QSqlDatabase::database(cn());
    // All rows go into this one transaction and only become visible at the commit after the loop;
    // any failing exec exits before that commit.
    prüfen(db.transaction(), "transaction");
    QSqlQuery r = vorbereitet(db, QStringLiteral("INSERT INTO Rennen (id, name, renntyp, rennmodus, vorgabe, vorgabedauer, "
                                                 "Datum, uhrzeit, BahnName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Bahn 1')"));
    QSqlQuery e = vorbereitet(db, QStringLiteral("INSERT INTO Ergebnis (id, rennenid, Fahrer, Auto, Endplazierung, "
                                                 "Endrunden, Endzeit) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery l = vorbereitet(db, QStringLiteral("INSERT INTO FahrerLaufErgTab (id, rennenid, durchgang, LaufNr, SpurNr, "
                                                 "Fahrer, Auto, LaufErgRnd, LaufErgZeit, LaufErgRndOrg, LaufErgZeitOrg, "
                                                 "Bestzeit, BzInRnd) VALUES (?, ?, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery z = vorbereitet(db, QStringLiteral("INSERT INTO ZeitTab (id, rennenid, durchgang, LaufNr, SpurNr, Runde, "
                                                 "Rundenzeit, Chaosrunde) VALUES (?, ?, 1, 1, ?, ?, ?, ?)"));
    // The ids count on across all races, so each row in Ergebnis, FahrerLaufErgTab and ZeitTab
    // gets a unique id over the whole database.
    qint64 eid = 1, lid = 1, zid = 1;
    auto rennen = [&](qint64 id, int fahrer, int runden) {
        r.bindValue(0, id);
        r.bindValue(1, QStringLiteral("Clubabend %1").arg(id));
        r.bindValue(2, QStringLiteral("Einzellauf"));
        r.bindValue(3, QStringLiteral("Rundenrennen"));
        r.bindValue(4, QStringLiteral("Runden"));
        r.bindValue(5, runden);
        r.bindValue(6, QStringLiteral("2026-03-10"));
        r.bindValue(7, QStringLiteral("19:30:00"));
        prüfen(r.exec(), "Rennen");
        for (int s = 1; s <= fahrer; ++s) {
            const QString name = QStringLiteral("Fahrer %1").arg(s);
            double summe = 0, best = 100;
            int bestNr = 0;
            for (int k = 1; k <= runden; ++k) {
                // Lap times stay between 4.000 and 4.899 s. For example, lap 1 of lane 1 gives (37
                // + 11) % 900 = 48, so 4.048 s. Because best starts at 100, the first lap always
                // sets it.
                const double t = 4.0 + 0.001 * ((k * 37 + s * 11) % 900);
                summe += t;
                if (t < best) {
                    best = t;
                    bestNr = k;
                }
                z.bindValue(0, zid++);
                z.bindValue(1, id);
                z.bindValue(2, s);
                z.bindValue(3, k);
                z.bindValue(4, t);
                // Every 97th lap is flagged. A 10-lap race therefore has none, and a 2000-lap lane
                // has 20 (97 × 20 = 1940, while 97 × 21 = 2037 is past the end).
                z.bindValue(5, k % 97 == 0 ? 1 : 0);
                prüfen(z.exec(), "ZeitTab");
            }
            e.bindValue(0, eid++);
            e.bindValue(1, id);
            e.bindValue(2, name);
            e.bindValue(3, QStringLiteral("Auto %1").arg(s));
            e.bindValue(4, s);
            e.bindValue(5, double(runden));
            e.bindValue(6, summe);
            prüfen(e.exec(), "Ergebnis");
            // The values are bound by position, in the order of the statement's placeholders.
            // durchgang and LaufNr are fixed at 1 in the SQL, and the ...Org columns get the same
            // laps and total as the current ones.
            const QVariantList w{lid++, id, s, name, QStringLiteral("Auto %1").arg(s), double(runden), summe,
                                 double(runden), summe, best, bestNr};
            for (int i = 0; i < w.size(); ++i)
                l.bindValue(i, w[i]);
            prüfen(l.exec(), "FahrerLaufErgTab");
        }
    };
    for (qint64 id = 1; id <= Rennen; ++id) {
        // Only race 5000 gets 8 lanes of 2000 laps. The other 9999 races get 4 drivers of 10 laps
        // each.
        if (id == Rennen / 2) {
            g_grossesRennen = id;
            rennen(id, Spuren, RundenJeSpur);
        } else {
            rennen(id, 4, 10);
        }
    }
    prüfen(db.commit(), "commit");
    FrmAuswertung::Fahrstromtaste = [](int) { return false; };
    FrmBildschirm::Fahrstromtaste = [](int) { return false; };
}

// One pass over the pending events, so queued repaints run inside the timed part.
void zeichnen()
{
    QCoreApplication::processEvents();
}

void BM_AuswertungOeffnen(benchmark::State &state)
{
    for (auto _ : state) {
        FrmAuswertung::öffnen();
        zeichnen();
        // The check and the closing run untimed, so the next iteration opens the window anew from
        // a closed state.
        state.PauseTiming();
        prüfen(FrmAuswertung::instanz()->anzahlRennen() == Rennen + 1, "race list");
        FrmAuswertung::instanz()->close();
        zeichnen();
        state.ResumeTiming();
    }
}

void BM_RennenZeigen16000(benchmark::State &state)
{
    FrmAuswertung::öffnen();
    FrmAuswertung *f = FrmAuswertung::instanz();
    // These two options are set for this benchmark only and set back to 1 and 0 after the loop,
    // before the next benchmark runs.
    frmA.parErgKurz = 0;
    frmA.parErgZeit = 1;
    for (auto _ : state) {
        f->rennenWaehlen(g_grossesRennen);
        f->cmdBildschirm->click();
        zeichnen();
        state.PauseTiming();
        // With 8 × 2000 / 5 = 3200, the output window must hold more than 3200 lines.
        prüfen(FrmBildschirm::instanz()->zeilen().size() > Spuren * RundenJeSpur / 5, "lap lines shown");
        FrmBildschirm::instanz()->close();
        // Race 1 is selected between iterations, so each timed iteration switches to the large
        // race from a different one.
        f->rennenWaehlen(1);
        zeichnen();
        state.ResumeTiming();
    }
    frmA.parErgKurz = 1;
    frmA.parErgZeit = 0;
    f->close();
}

void BM_Diagramm16000(benchmark::State &state)
{
    FrmAuswertung::öffnen();
    FrmAuswertung *f = FrmAuswertung::instanz();
    f->rennenWaehlen(g_grossesRennen);
    for (auto _ : state) {
        f->cmdDiagramm->click();
        zeichnen();
        state.PauseTiming();
        prüfen(f->diagramm->anzahlLinien() == Spuren, "chart lines");
        // A second, untimed click, so each timed click starts from the same state as the first
        // iteration's.
        f->cmdDiagramm->click();
        zeichnen();
        state.ResumeTiming();
    }
    f->close();
}
} // namespace

// Each benchmark runs a fixed 5 iterations and reports in milliseconds.
BENCHMARK(BM_AuswertungOeffnen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RennenZeigen16000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Diagramm16000)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char *argv[])
{
    zktest::umgebung();
    QApplication app(argc, argv);
    // The database is filled once, before the benchmarks start, and all three share it; it is
    // closed only after they have all run.
    datenbankFuellen();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    modDB::DatenbankSchliessen();
    return 0;
}
