// The impulse path with the live timing board serving 50 viewers, against
// the same path with the board off, in one run.
//
// Impulses of an 8-lane race go straight into SpurImpuls (the lap counting
// with its announcements and the display model), one every 50 ms of the
// program clock; between two impulses the event loop runs, so the board
// builds its state and sends it to its viewers as it would at the track.
// The viewers live in a child process (this program with "--zuschauer"),
// each a WebSocket that reads everything.  Blocks without and with the
// board alternate, so both see the same machine.  Reported per case: p50
// and p99 of one impulse, and the ratio of the p99s (goal: at most 1.2).
#include "board/TafelServer.h"
#include "race/tests/RennFixture.h"
#include "shell/testsupport/ZkTest.h"

#include <QProcess>
#include <QWebSocket>
#include <benchmark/benchmark.h>
#include <algorithm>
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
    for (int s = 1; s <= Spuren; ++s)
        Daten.FahrerName[s] = QStringLiteral("Fahrerin %1").arg(s);
    TafelServer tafel;
    std::vector<double> ohne, mit;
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
                zuschauer.start(programm, {QStringLiteral("--zuschauer"), QString::number(tafel.port())});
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
            for (int i = 0; i < ImpulseJeBlock; ++i) {
                spur = spur % Spuren + 1;
                stempel += 2100 / Spuren + (i * 7919) % 97;
                const auto t0 = std::chrono::steady_clock::now();
                SpurImpuls(spur, stempel);
                const auto t1 = std::chrono::steady_clock::now();
                proben.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                modTimer::TestUhrVorrücken(50);
                eventLoop(1);
            }
            if (an) {
                tafel.stoppen();
                zuschauer.kill();
                zuschauer.waitForFinished(5000);
            }
        }
    }
    const double p99ohne = quantil(ohne, 0.99), p99mit = quantil(mit, 0.99);
    state.counters["p50_none_us"] = quantil(ohne, 0.5);
    state.counters["p99_none_us"] = p99ohne;
    state.counters["p50_50viewers_us"] = quantil(mit, 0.5);
    state.counters["p99_50viewers_us"] = p99mit;
    state.counters["p99_ratio"] = p99ohne > 0 ? p99mit / p99ohne : 0;
    std::printf("impulse path p99: %.2f us without board, %.2f us with %d viewers, ratio %.3f (goal <= 1.2)\n",
                p99ohne, p99mit, Zuschauer, p99ohne > 0 ? p99mit / p99ohne : 0.0);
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
