// The impulse path with the live timing board serving 50 viewers, against
// the same path with the board off, in one run.
//
// Impulses of an 8-lane race go straight into SpurImpuls (the lap counting
// with its announcements and the display model), one every 50 ms of the
// program clock; between two impulses the event loop runs, so the board
// builds its state and sends it to its viewers as it would at the track.
// The viewers live in a child process (this program with "--zuschauer"),
// each a WebSocket that reads everything; it runs at the lowest priority,
// as the viewers' phones and TVs do not share the race PC.  Blocks without and with the
// board alternate, so both see the same machine.  Reported per case: p50
// and p99 of one impulse, and the ratio of the p99s (goal: at most 1.2); and
// how late the event loop came round (a tick every 5 ms posted into
// the loop, p99).
#include "bench/Schleifenverzug.h"
#include "board/TafelServer.h"
#include "race/tests/RennFixture.h"
#include "shell/testsupport/ZkTest.h"

#include <QProcess>
#include <QWebSocket>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <ctime>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int Spuren = 8;
constexpr int Zuschauer = 50;
constexpr int Blöcke = 10;          // alternating: off, on, off, on, ...
constexpr int ImpulseJeBlock = 1500;
QString programm;

void eventLoop(int ms)
{
    QElapsedTimer u;
    u.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    while (u.elapsed() < ms);
}

// CPU time of this thread in µs: the impulse path's own cost, without the
// time the machine gives to other processes.
double threadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

double quantil(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

void BM_ImpulsMitTafel(benchmark::State &state)
{
    rennTest::frischesRennen(Spuren, 0.5f);
    frmA.parDauerRundenrennen = 30000; // the race never ends here
    Merkerbilden();
    SetZAblauf(Phase::RennenLäuft);
    Daten.MessenAktiv = true;
    for (int s = 1; s <= Spuren; ++s)
        Daten.FahrerName[s] = QStringLiteral("Fahrerin %1").arg(s);
    TafelServer tafel;
    std::vector<double> ohne, mit, ohneCpu, mitCpu, ohneVerzug, mitVerzug;
    Schleifenverzug verzug;
    qint64 stempel = 49LL * 24 * 3600 * 1000;
    int spur = 0;
    for (auto _ : state) {
        for (int b = 0; b < Blöcke; ++b) {
            const bool an = b % 2 == 1;
            QProcess zuschauer;
            if (an) {
                if (!tafel.starten(0, QHostAddress::LocalHost)) {
                    state.SkipWithError("board not started");
                    return;
                }
                zuschauer.setProcessChannelMode(QProcess::ForwardedChannels);
                // The viewers are phones and TVs elsewhere; here they run
                // beside the race at the lowest priority.
                zuschauer.start(QStringLiteral("nice"), {QStringLiteral("-n"), QStringLiteral("19"), programm,
                                                         QStringLiteral("--zuschauer"), QString::number(tafel.port())});
                QElapsedTimer u;
                u.start();
                while (tafel.zuschauer() < Zuschauer && u.elapsed() < 20000)
                    eventLoop(10);
                if (tafel.zuschauer() < Zuschauer) {
                    state.SkipWithError("viewers did not connect");
                    return;
                }
            }
            std::vector<double> &proben = an ? mit : ohne;
            std::vector<double> &cpu = an ? mitCpu : ohneCpu;
            verzug.starten();
            for (int i = 0; i < ImpulseJeBlock; ++i) {
                spur = spur % Spuren + 1;
                stempel += 2100 / Spuren + (i * 7919) % 97;
                const double c0 = threadCpuUs();
                const auto t0 = std::chrono::steady_clock::now();
                SpurImpuls(spur, stempel);
                const auto t1 = std::chrono::steady_clock::now();
                const double c1 = threadCpuUs();
                proben.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                cpu.push_back(c1 - c0);
                modTimer::TestUhrVorrücken(50);
                eventLoop(1);
            }
            verzug.anhalten();
            std::vector<double> &lag = an ? mitVerzug : ohneVerzug;
            lag.insert(lag.end(), verzug.proben().begin(), verzug.proben().end());
            if (an) {
                tafel.stoppen();
                zuschauer.kill();
                zuschauer.waitForFinished(5000);
            }
        }
    }
    int gebucht = 0;
    for (int s = 1; s <= Spuren; ++s)
        gebucht += Daten.Runden[s];
    state.counters["laps_booked"] = gebucht;
    const double p99ohne = quantil(ohne, 0.99), p99mit = quantil(mit, 0.99);
    const double cpuOhne = quantil(ohneCpu, 0.99), cpuMit = quantil(mitCpu, 0.99);
    state.counters["p50_none_us"] = quantil(ohne, 0.5);
    state.counters["p99_none_us"] = p99ohne;
    state.counters["p50_50viewers_us"] = quantil(mit, 0.5);
    state.counters["p99_50viewers_us"] = p99mit;
    state.counters["p99_ratio"] = p99ohne > 0 ? p99mit / p99ohne : 0;
    state.counters["p99_cpu_none_us"] = cpuOhne;
    state.counters["p99_cpu_50viewers_us"] = cpuMit;
    state.counters["p99_cpu_ratio"] = cpuOhne > 0 ? cpuMit / cpuOhne : 0;
    state.counters["loop_lag_p99_none_us"] = quantil(ohneVerzug, 0.99);
    state.counters["loop_lag_p99_50viewers_us"] = quantil(mitVerzug, 0.99);
    std::printf("impulse path p99 (wall): %.2f us without board, %.2f us with %d viewers, ratio %.3f (goal <= 1.2)\n",
                p99ohne, p99mit, Zuschauer, p99ohne > 0 ? p99mit / p99ohne : 0.0);
    std::printf("impulse path p99 (thread CPU): %.2f us without board, %.2f us with %d viewers, ratio %.3f\n",
                cpuOhne, cpuMit, Zuschauer, cpuOhne > 0 ? cpuMit / cpuOhne : 0.0);
}
BENCHMARK(BM_ImpulsMitTafel)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child: 50 viewers that read everything, until killed.
int zuschauerProzess(quint16 port)
{
    std::vector<std::unique_ptr<QWebSocket>> alle;
    qint64 nachrichten = 0;
    for (int i = 0; i < Zuschauer; ++i) {
        auto ws = std::make_unique<QWebSocket>();
        QObject::connect(ws.get(), &QWebSocket::textMessageReceived, [&nachrichten](const QString &) { ++nachrichten; });
        ws->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
        alle.push_back(std::move(ws));
    }
    return QCoreApplication::exec();
}
} // namespace

int main(int argc, char **argv)
{
    zktest::umgebung();
    QApplication app(argc, argv);
    programm = QCoreApplication::applicationFilePath();
    if (argc >= 3 && qstrcmp(argv[1], "--zuschauer") == 0)
        return zuschauerProzess(quint16(QByteArray(argv[2]).toUInt()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
