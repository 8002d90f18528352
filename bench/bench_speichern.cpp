// Storing and deleting races on a race database that already holds N races:
// the storing code (Auswertung) against the same rows written by plain
// prepared statements in one transaction.  The race deleted is a series race
// of 16,000 laps over 32 heats with all its result rows (Ergebnis,
// SpurErgebnis, FahrerLaufErgTab, ZeitTab).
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

// A series race as a club evening leaves it: 16 drivers, 2 rounds of 16
// heats on 8 lanes, so per race 16 rows of Ergebnis, 32 of SpurErgebnis and
// 256 of FahrerLaufErgTab.
constexpr int SerienFahrer = 16;
constexpr int SerienRunden = 2;
constexpr int SerienLaeufe = 16;

// The result rows of race `id` (inside the caller's transaction).
void ergebnisseEinfuegen(QSqlDatabase &db, qint64 id)
{
    qint64 eid = maxId(QStringLiteral("Ergebnis")) + 1;
    qint64 sid = maxId(QStringLiteral("SpurErgebnis")) + 1;
    qint64 fid = maxId(QStringLiteral("FahrerLaufErgTab")) + 1;
    QSqlQuery e(db), se(db), f(db);
    e.prepare(QStringLiteral("INSERT INTO Ergebnis (id, rennenid, Fahrer, Auto, Endplazierung, Endrunden, Endzeit) "
                             "VALUES (?, ?, ?, 'Auto', ?, ?, ?)"));
    se.prepare(QStringLiteral("INSERT INTO SpurErgebnis (id, rennenid, Fahrer, durchgang, LaufNr, ErgSpur1, ErgSpur2, "
                              "ErgSpur3, ErgSpur4, ErgSpur5, ErgSpur6, ErgSpur7, ErgSpur8, Rnd_s) "
                              "VALUES (?, ?, ?, ?, 1, 60, 61, 62, 63, 64, 65, 66, 67, '')"));
    f.prepare(QStringLiteral("INSERT INTO FahrerLaufErgTab (id, rennenid, durchgang, LaufNr, SpurNr, Fahrer, Auto, "
                             "rennmodus, renntyp, LaufErgRnd, LaufErgZeit, Bestzeit) "
                             "VALUES (?, ?, ?, ?, ?, ?, 'Auto', 'Serie', 'Runden', 62.5, 150.0, 2.1)"));
    for (int k = 0; k < SerienFahrer; ++k) {
        const QString fahrer = QStringLiteral("Fahrer %1").arg(k + 1);
        e.bindValue(0, eid++);
        e.bindValue(1, id);
        e.bindValue(2, fahrer);
        e.bindValue(3, k + 1);
        e.bindValue(4, 1000.0 - k);
        e.bindValue(5, 2400.0 + k);
        prüfen(e.exec(), "Ergebnis");
        for (int d = 1; d <= SerienRunden; ++d) {
            se.bindValue(0, sid++);
            se.bindValue(1, id);
            se.bindValue(2, fahrer);
            se.bindValue(3, d);
            prüfen(se.exec(), "SpurErgebnis");
        }
    }
    for (int d = 1; d <= SerienRunden; ++d)
        for (int l = 1; l <= SerienLaeufe; ++l)
            for (int s = 1; s <= Spuren; ++s) {
                f.bindValue(0, fid++);
                f.bindValue(1, id);
                f.bindValue(2, d);
                f.bindValue(3, l);
                f.bindValue(4, s);
                f.bindValue(5, QStringLiteral("Fahrer %1").arg((l + s) % SerienFahrer + 1));
                prüfen(f.exec(), "FahrerLaufErgTab");
            }
}

// A race with `runden` laps over 8 lanes, written with plain statements in
// one transaction; its id.  With `serie`, the laps are spread over the heats
// of a series race and its result rows are written too.
qint64 rohEinfuegen(int runden, bool serie = false)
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
                             "Chaosrunde) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"));
    const int läufe = serie ? SerienRunden * SerienLaeufe : 1;
    const int jeSpur = runden / Spuren;
    for (int s = 1; s <= Spuren; ++s)
        for (int k = 1; k <= jeSpur; ++k) {
            const int lauf = (k - 1) * läufe / jeSpur; // the heats in turn, 0-based
            z.bindValue(0, zid++);
            z.bindValue(1, id);
            z.bindValue(2, 1 + lauf / SerienLaeufe);
            z.bindValue(3, 1 + lauf % SerienLaeufe);
            z.bindValue(4, s);
            z.bindValue(5, k);
            z.bindValue(6, 2.0 + 0.001 * ((k * 7 + s) % 900));
            prüfen(z.exec(), "ZeitTab");
        }
    if (serie)
        ergebnisseEinfuegen(db, id);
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
    // Every second prefilled race is a series race with its result rows, so
    // the indexes of the result tables hold what a used database holds.
    for (int i = 0; i < n; ++i)
        rohEinfuegen(rundenJeVorrennen(n), i % 2 == 1);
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
        const qint64 id = rohEinfuegen(RundenLoeschrennen, true);
        const QString seine = QStringLiteral("rennenid = %1").arg(id);
        prüfen(anzahl(QStringLiteral("Ergebnis"), seine) == SerienFahrer
                   && anzahl(QStringLiteral("SpurErgebnis"), seine) == SerienFahrer * SerienRunden
                   && anzahl(QStringLiteral("FahrerLaufErgTab"), seine) == SerienRunden * SerienLaeufe * Spuren
                   && anzahl(QStringLiteral("ZeitTab"), seine) == RundenLoeschrennen,
               "series race written");
        state.ResumeTiming();
        prüfen(Auswertung::RennDatensatzLöschen(id), "RennDatensatzLoeschen");
        state.PauseTiming();
        for (const char *t : {"Ergebnis", "SpurErgebnis", "FahrerLaufErgTab", "ZeitTab"})
            prüfen(anzahl(QString::fromLatin1(t), seine) == 0, t);
        prüfen(anzahl(QStringLiteral("Rennen"), QStringLiteral("id = %1").arg(id)) == 0, "race deleted");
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
