// Start-up, headless: from launching a process to the start window taking
// input, and to the track interface found (the simulated interface on a
// pty answers the search).
//
// Each iteration launches this program again with "--kind": the child
// starts Torvex as main() does (wiring, start window, its start-up timer,
// the interface search) on the real clock and writes one line when the
// start window takes input ("bereit") and one when the interface has been
// found and its switch-on sequence is done ("gefunden").  The parent takes
// the times from the launch to those lines.
#include "app/Verdrahtung.h"
#include "interface/Schnittstelle.h"
#include "interface/tracksim/TrackSim.h"
#include "race/modSound.h"
#include "shell/Einstellungen.h"
#include "app/fenster/frmA.h"
#include "shell/testsupport/ZkTest.h"

#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
int kind()
{
    modSound::geräteÜberschreiben = [] { return 0; };
    TorvexVerdrahten();
    FrmAFenster fenster;
    fenster.Form_Load();
    QElapsedTimer uhr;
    uhr.start();
    bool bereit = false;
    while (uhr.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (!bereit && fenster.isVisible() && fenster.isEnabled() && frmA.zStart == 0) {
            bereit = true;
            std::printf("bereit\n");
            std::fflush(stdout);
        }
        if (bereit && frmCom().VerbindungOK && !frmCom().sucheLäuft()) {
            std::printf("gefunden\n");
            std::fflush(stdout);
            return 0;
        }
    }
    return 1;
}

void BM_Start(benchmark::State &state)
{
    TrackSim sim;
    const QString link = QDir(qEnvironmentVariable("TORVEX_HOME")).filePath(QStringLiteral("zk-start-bahn"));
    if (!sim.öffnen(link)) {
        state.SkipWithError("no pty");
        return;
    }
    sim.setHerzschlag(1000);
    EinstellungenZurücksetzen();
    frmA.strqzlini = QStringLiteral("Torvex11");
    GrundEinstellungSpeichern();
    for (int i = 1; i <= 10; ++i)
        Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(i),
                                        i == 1 ? link : QStringLiteral("/nonexistent/zk-com%1").arg(i));
    std::vector<double> bereitMs, gefundenMs;
    for (auto _ : state) {
        QProcess p;
        p.setProgram(QCoreApplication::applicationFilePath());
        p.setArguments({QStringLiteral("--kind")});
        QElapsedTimer uhr;
        uhr.start();
        p.start();
        QByteArray aus;
        double bereit = -1, gefunden = -1;
        while (gefunden < 0 && uhr.elapsed() < 30000) {
            // The simulated interface answers while the child starts.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            p.waitForReadyRead(2);
            aus += p.readAllStandardOutput();
            if (bereit < 0 && aus.contains("bereit"))
                bereit = double(uhr.nsecsElapsed()) / 1e6;
            if (aus.contains("gefunden"))
                gefunden = double(uhr.nsecsElapsed()) / 1e6;
            if (p.state() == QProcess::NotRunning && gefunden < 0 && !p.bytesAvailable())
                break;
        }
        p.waitForFinished(5000);
        if (bereit < 0 || gefunden < 0) {
            state.SkipWithError("the start window or the interface did not come");
            return;
        }
        bereitMs.push_back(bereit);
        gefundenMs.push_back(gefunden);
    }
    std::sort(bereitMs.begin(), bereitMs.end());
    std::sort(gefundenMs.begin(), gefundenMs.end());
    state.counters["window_ms"] = bereitMs[bereitMs.size() / 2];
    state.counters["interface_ms"] = gefundenMs[gefundenMs.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    const bool alsKind = argc > 1 && qstrcmp(argv[argc - 1], "--kind") == 0;
    if (!alsKind)
        zktest::umgebung(); // the child inherits the parent's folders
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (alsKind)
        return kind();
    const bool kurz = qEnvironmentVariableIsSet("ZK_BENCH_KURZ");
    benchmark::RegisterBenchmark("BM_Start", BM_Start)->Iterations(kurz ? 1 : 5)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
