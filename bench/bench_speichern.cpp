// Storing and deleting races on a race database that already holds N races:
// the storing code (Auswertung) against the same rows written by plain
// prepared statements in one transaction.
#include "results/tests/ErgebnisTestHilfe.h"
#include "series/RennSetup.h"
#include "shell/testsupport/ZkTest.h"

#include <benchmark/benchmark.h>

using namespace ergtest;

namespace {
constexpr int Spuren = 8;
constexpr int RundenJeSpur = 2000;        // a heat of 8 x 2,000 laps
constexpr int RundenLoeschrennen = 16000; // the race deleted

// Laps of each prefilled race: 16,000 for a single race; 1,600 each for 1,000
// races (1.6 M rows; 16 M would take too long to prepare).
int rundenJeVorrennen(int n)
{
    return n <= 1 ? 16000 : 1600;
}

qint64 maxId(const QString &tabelle)
{
    return wert(QStringLiteral("SELECT coalesce(max(id), 0) FROM ") + tabelle).toLongLong();
}

void prüfen(bool ok, const char *was)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", was);
        std::exit(1);
    }
}

// A race with `runden` laps over 8 lanes, written with plain statements in
// one transaction; its id.
qint64 rohEinfuegen(int runden)
{
    QSqlDatabase db = QSqlDatabase::database(cn());
    const qint64 id = std::max<qint64>(maxId(QStringLiteral("Rennen")), 0) + 1;
    qint64 zid = maxId(QStringLiteral("ZeitTab")) + 1;
    prüfen(db.transaction(), "transaction");
    QSqlQuery r(db);
    r.prepare(QStringLiteral("INSERT INTO Rennen (id, name, Datum) VALUES (?, ?, ?)"));
    r.addBindValue(id);
    r.addBindValue(QStringLiteral("Rennen %1").arg(id));
    r.addBindValue(QStringLiteral("2026-12-13"));
    prüfen(r.exec(), "Rennen");
    QSqlQuery z(db);
    z.prepare(QStringLiteral("INSERT INTO ZeitTab (id, rennenid, durchgang, LaufNr, SpurNr, Runde, Rundenzeit, "
                             "Chaosrunde) VALUES (?, ?, 1, 1, ?, ?, ?, 0)"));
    const int jeSpur = runden / Spuren;
    for (int s = 1; s <= Spuren; ++s)
        for (int k = 1; k <= jeSpur; ++k) {
            z.bindValue(0, zid++);
            z.bindValue(1, id);
            z.bindValue(2, s);
            z.bindValue(3, k);
            z.bindValue(4, 2.0 + 0.001 * ((k * 7 + s) % 900));
            prüfen(z.exec(), "ZeitTab");
        }
    prüfen(db.commit(), "commit");
    return id;
}

// Removes the races above `bis` with plain statements (between iterations).
void zurück(qint64 bis)
{
    QSqlDatabase db = QSqlDatabase::database(cn());
    db.transaction();
    for (const char *t : {"Ergebnis", "FahrerLaufErgTab", "SpurErgebnis", "ZeitTab"}) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE rennenid > ?").arg(QString::fromLatin1(t)));
        q.addBindValue(bis);
        q.exec();
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM Rennen WHERE id > ?"));
    q.addBindValue(bis);
    q.exec();
    db.commit();
}

// A fresh database holding n races (kept while n stays the same).
void vorbereiten(int n)
{
    static int bisher = -1;
    if (bisher == n) {
        zurück(n);
        return;
    }
    bisher = n;
    frisch();
    frmA.AnzahlSpuren = Spuren;
    rennartSetzen(false, true);
    Setup.RennBenennung = QStringLiteral("Benchmark");
    for (int i = 0; i < n; ++i)
        rohEinfuegen(rundenJeVorrennen(n));
}

LaufErgebnis heat()
{
    std::vector<SpurErgebnis> spuren;
    for (int s = 1; s <= Spuren; ++s)
        spuren.push_back(spur(s, QStringLiteral("Fahrer %1").arg(s), RundenJeSpur, 2.0 + 0.01 * s, QString::number(s)));
    return lauf(std::move(spuren));
}

void BM_LaufSpeichern(benchmark::State &state)
{
    const int n = int(state.range(0));
    vorbereiten(n);
    const LaufErgebnis e = heat();
    for (auto _ : state) {
        prüfen(Auswertung::DatensatzLaufErSpeichern(e), "DatensatzLaufErSpeichern");
        state.PauseTiming();
        prüfen(anzahl(QStringLiteral("ZeitTab"), QStringLiteral("rennenid > %1").arg(n)) == Spuren * RundenJeSpur,
               qPrintable(QStringLiteral("laps stored: %1")
                              .arg(anzahl(QStringLiteral("ZeitTab"), QStringLiteral("rennenid > %1").arg(n)))));
        zurück(n);
        state.ResumeTiming();
    }
    state.counters["laps/s"] = benchmark::Counter(double(Spuren * RundenJeSpur), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LaufRohSpeichern(benchmark::State &state)
{
    const int n = int(state.range(0));
    vorbereiten(n);
    for (auto _ : state) {
        rohEinfuegen(Spuren * RundenJeSpur);
        state.PauseTiming();
        zurück(n);
        state.ResumeTiming();
    }
    state.counters["laps/s"] = benchmark::Counter(double(Spuren * RundenJeSpur), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RennenLoeschen(benchmark::State &state)
{
    const int n = int(state.range(0));
    vorbereiten(n);
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 id = rohEinfuegen(RundenLoeschrennen);
        state.ResumeTiming();
        prüfen(Auswertung::RennDatensatzLöschen(id), "RennDatensatzLoeschen");
        state.PauseTiming();
        prüfen(anzahl(QStringLiteral("ZeitTab"), QStringLiteral("rennenid = %1").arg(id)) == 0
                   && anzahl(QStringLiteral("Rennen"), QStringLiteral("id = %1").arg(id)) == 0,
               "race deleted");
        state.ResumeTiming();
    }
}
} // namespace

// The database is prepared once per N, so the runs are grouped by N.
#define ZK_BENCH(f, n) BENCHMARK(f)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(5)
ZK_BENCH(BM_LaufSpeichern, 1);
ZK_BENCH(BM_LaufRohSpeichern, 1);
ZK_BENCH(BM_RennenLoeschen, 1);
ZK_BENCH(BM_LaufSpeichern, 1000);
ZK_BENCH(BM_LaufRohSpeichern, 1000);
ZK_BENCH(BM_RennenLoeschen, 1000);

int main(int argc, char *argv[])
{
    zktest::umgebung();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    modDB::DatenbankSchliessen();
    return 0;
}
