// The impulse path, measured.
//
//  BM_Impulspfad      one impulse message handed to the interface's
//                     receiving: decoded, booked by the race engine and shown
//                     in the display model; 8 lanes, a lap every 2 s each.
//  BM_EndeZuEnde      over a real pseudo-terminal: a writer thread plays the
//                     track interface at a given rate; the program's event
//                     loop reads the port, books the lap and updates the race
//                     window's lane panel (lblRunden_n).  Measured from the
//                     write to the panel showing the new lap count, and its
//                     stages: write -> booked (read, decoded, SpurImpuls).
//                     At the line's own rate (about 80 messages a second at
//                     9,600 baud) and at 25 times that rate; every impulse
//                     must arrive and be booked.
//
// Each reports p50/p99 (microseconds) as counters, and the resident memory
// after the run (MB) for the 8-lane heat.
#include "interface/Schnittstelle.h"
#include "race/Daten.h"
#include "race/RennAnzeige.h"
#include "race/Rundenzaehlung.h"
#include "race/fenster/frmRennFenster.h"
#include "race/tests/RennFixture.h"
#include "shell/Einstellungen.h"
#include "shell/testsupport/ZkTest.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using Uhr = std::chrono::steady_clock;

double perzentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

double rssMb()
{
    std::ifstream f("/proc/self/status");
    std::string zeile;
    while (std::getline(f, zeile))
        if (zeile.rfind("VmRSS:", 0) == 0)
            return std::stod(zeile.substr(6)) / 1024.0;
    return 0;
}

// A heat of 8 lanes that never ends by laps, shown in the race window.
std::unique_ptr<FrmRennFenster> fenster;
void heat()
{
    rennTest::frischesRennen(8, 1.0f);
    rennTest::ablaufFrisch();
    frmA.parDauerRundenrennen = 30000; // no lane finishes
    if (!fenster)
        fenster = std::make_unique<FrmRennFenster>();
    rennTest::heatStarten();
    modTimer::TestUhrVorrücken(100); // the race control's first tick: measuring
    QCoreApplication::processEvents();
    fenster->showNormal();
    fenster->setFixedSize(1280, 720);
    QCoreApplication::processEvents();
}

// Impulse n of the stream: lanes in turn, each lane every 2,000 ms of the
// interface clock.
QByteArray impuls(qint64 n)
{
    const int spur = 1 + int(n % 8);
    const qint64 ms = rennTest::IF0 % (qint64(1) << 40) + n * 250;
    return "S" + QByteArray::number(spur) + ":" + QByteArray::number(ms, 16).toUpper().rightJustified(6, '0') + ";";
}

void BM_Impulspfad(benchmark::State &state)
{
    heat();
    Schnittstelle s;
    s.laufAktiv = [] { return true; };
    s.messenAktiv = [] { return Daten.MessenAktiv; };
    s.impulsEmpfänger = [](int spur, qint64 ms) { SpurImpuls(spur, ms); };
    std::vector<QByteArray> meldungen;
    for (qint64 n = 0; n < 4096; ++n)
        meldungen.push_back(impuls(n));
    std::vector<double> us;
    us.reserve(size_t(state.max_iterations));
    qint64 n = 0;
    const qint64 basis = qint64(Daten.Runden[1]);
    for (auto _ : state) {
        QByteArray m = n < 4096 ? meldungen[size_t(n)] : impuls(n);
        const auto t0 = Uhr::now();
        s.empfangen(m);
        const auto t1 = Uhr::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ++n;
    }
    // The window repaints outside the measured path.
    QCoreApplication::processEvents();
    if (Daten.Runden[1] - basis < n / 8 - 1)
        state.SkipWithError("laps missing");
    state.counters["p50_us"] = perzentil(us, 0.50);
    state.counters["p99_us"] = perzentil(us, 0.99);
    state.counters["rss_MB"] = rssMb();
}

// ------------------------------------------------------------ end to end

struct Pty {
    int master = -1;
    QString slave;
    bool öffnen()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return false;
        slave = QString::fromLocal8Bit(ptsname(master));
        return true;
    }
    ~Pty()
    {
        if (master >= 0)
            ::close(master);
    }
};

void BM_EndeZuEnde(benchmark::State &state)
{
    const double rate = double(state.range(0)); // messages per second
    const int anzahl = int(state.range(1));
    Pty pty;
    if (!pty.öffnen()) {
        state.SkipWithError("no pty");
        return;
    }
    for (int i = 1; i <= 10; ++i)
        Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(i),
                                        i == 1 ? pty.slave : QStringLiteral("/nonexistent/zk-%1").arg(i));
    heat();
    if (!fenster || !fenster->isVisible()) {
        state.SkipWithError("no race window");
        return;
    }
    ProSpur<QLabel *> runden{};
    for (int sp = 1; sp <= 8; ++sp)
        runden[sp] = fenster->findChild<QLabel *>(QStringLiteral("lblRunden_%1").arg(FensterNrBerechnen(sp)));

    Schnittstelle s;
    s.laufAktiv = [] { return true; };
    s.messenAktiv = [] { return Daten.MessenAktiv; };
    if (!s.PortTest(1)) {
        state.SkipWithError("port not opened");
        return;
    }

    std::vector<Uhr::time_point> geschrieben(size_t(anzahl) + 1), gebucht(size_t(anzahl) + 1), gezeigt(size_t(anzahl) + 1);
    std::atomic<int> gesendet{0};
    int angekommen = 0, fertig = 0;
    // Booked: the lap is in the race state.  Shown: after the window's
    // update of this event-loop turn, the panel shows the lap count.
    s.impulsEmpfänger = [&](int spur, qint64 ms) {
        SpurImpuls(spur, ms);
        const int nr = angekommen++;
        if (nr < anzahl)
            gebucht[size_t(nr)] = Uhr::now();
        const int soll = Daten.Runden[spur];
        // (a later lap of the lane read in the same chunk may be shown already)
        QMetaObject::invokeMethod(qApp, [&, nr, spur, soll] {
            if (nr < anzahl && runden[spur] && runden[spur]->text().toInt() >= soll)
                gezeigt[size_t(nr)] = Uhr::now();
            ++fertig;
        }, Qt::QueuedConnection);
    };
    // The first lap of each lane starts the laps: send one crossing per lane first.
    for (int sp = 0; sp < 8; ++sp) {
        const QByteArray m = impuls(sp);
        if (::write(pty.master, m.constData(), size_t(m.size())) != m.size())
            state.SkipWithError("write");
    }
    QElapsedTimer warte;
    warte.start();
    while (angekommen < 8 && warte.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    angekommen = 0;
    fertig = 0;

    for (auto _ : state) {
        std::thread schreiber([&] {
            const auto abstand = std::chrono::nanoseconds(qint64(1e9 / rate));
            auto nächste = Uhr::now();
            for (int i = 0; i < anzahl; ++i) {
                std::this_thread::sleep_until(nächste);
                const QByteArray m = impuls(8 + i);
                geschrieben[size_t(i)] = Uhr::now();
                if (::write(pty.master, m.constData(), size_t(m.size())) != m.size())
                    break;
                gesendet = i + 1;
                nächste += abstand;
            }
        });
        QElapsedTimer uhr;
        uhr.start();
        const qint64 grenze = qint64(anzahl / rate * 1000) + 5000;
        while (fertig < anzahl && uhr.elapsed() < grenze)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        schreiber.join();
    }
    std::vector<double> lesenUs, zeigenUs;
    int ohneAnzeige = 0;
    for (int i = 0; i < std::min(angekommen, anzahl); ++i) {
        lesenUs.push_back(std::chrono::duration<double, std::micro>(gebucht[size_t(i)] - geschrieben[size_t(i)]).count());
        if (gezeigt[size_t(i)] == Uhr::time_point{})
            ++ohneAnzeige;
        else
            zeigenUs.push_back(std::chrono::duration<double, std::micro>(gezeigt[size_t(i)] - geschrieben[size_t(i)]).count());
    }
    if (angekommen != anzahl || gesendet != anzahl || ohneAnzeige > 0)
        state.SkipWithError(qPrintable(QStringLiteral("lost: sent %1, booked %2 of %3, panel missed %4")
                                           .arg(int(gesendet)).arg(angekommen).arg(anzahl).arg(ohneAnzeige)));
    state.counters["p50_us"] = perzentil(zeigenUs, 0.50);
    state.counters["p99_us"] = perzentil(zeigenUs, 0.99);
    state.counters["booked_p50_us"] = perzentil(lesenUs, 0.50);
    state.counters["booked_p99_us"] = perzentil(lesenUs, 0.99);
    state.counters["lost"] = anzahl - angekommen;
    state.counters["rss_MB"] = rssMb();
    s.portSchließen();
}
} // namespace

int main(int argc, char **argv)
{
    zktest::umgebung();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // ZK_BENCH_KURZ: a few iterations of each (the smoke run of the tests).
    const bool kurz = qEnvironmentVariableIsSet("ZK_BENCH_KURZ");
    benchmark::RegisterBenchmark("BM_Impulspfad", BM_Impulspfad)->Iterations(kurz ? 50 : 20000)->Unit(benchmark::kMicrosecond);
    // 80 messages a second (the line's rate) for 15 s; 2,000 a second (25x) for 10 s.
    benchmark::RegisterBenchmark("BM_EndeZuEnde", BM_EndeZuEnde)
        ->Args({80, kurz ? 16 : 1200})
        ->Args({2000, kurz ? 200 : 20000})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fenster.reset();
    return 0;
}
