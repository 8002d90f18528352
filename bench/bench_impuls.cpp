// The impulse path, measured in the program as main() wires it.
//
// The track interface is played by a writer thread on a real pseudo-
// terminal at a steady rate; the wired interface (frmCom) reads the port in
// the event loop, decodes, and hands each impulse to the race engine, which
// books the lap and updates the race window.  The race window runs its
// 100 ms tick on the real clock meanwhile, as at the track.  A heat of 8
// lanes that never ends by laps.
//
//  BM_Impulspfad   booking: the time the wired impulse receiver takes for
//                  one impulse (decoded message to lap booked, shown in the
//                  race state and handed to every listener), at 20 and 100
//                  impulses a second; also the time from the write to the
//                  lap booked.
//  BM_EndeZuEnde   from the write to the lap shown: the paint event of the
//                  lane's lap count (lblRunden_n) that paints the new count
//                  has run.  At the line's own rate (about 80 messages a
//                  second at 9,600 baud) and at 25 times that rate; every
//                  impulse must arrive, be booked and be painted.
//
// Both also report the event loop's lag (Schleifenverzug: a tick every 5 ms
// posted into the loop, how late the loop handles it) while the impulses
// come, and the resident memory (MB).
// Counters are in microseconds: p50_us/p99_us the figure of the name.
#include "app/Verdrahtung.h"
#include "bench/Schleifenverzug.h"
#include "interface/Schnittstelle.h"
#include "masterdata/modDB.h"
#include "race/Daten.h"
#include "race/RennAnzeige.h"
#include "race/RennZustand.h"
#include "race/Rennablauf.h"
#include "race/Rundenzaehlung.h"
#include "race/fenster/frmRennFenster.h"
#include "race/modSound.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"
#include "shell/testsupport/ZkTest.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using ImpulsUhr = std::chrono::steady_clock;

double impulsPerzentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

double impulsRssMb()
{
    std::ifstream f("/proc/self/status");
    std::string zeile;
    while (std::getline(f, zeile))
        if (zeile.rfind("VmRSS:", 0) == 0)
            return std::stod(zeile.substr(6)) / 1024.0;
    return 0;
}

double usZwischen(ImpulsUhr::time_point a, ImpulsUhr::time_point b)
{
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// Interface clock at the first impulse (49 days of uptime).
constexpr qint64 ImpulsIf0 = 49LL * 24 * 3600 * 1000;

// Impulse n of the stream: lanes in turn, each lane every 2,000 ms of the
// interface clock.
QByteArray impuls(qint64 n)
{
    const int spur = 1 + int(n % 8);
    const qint64 ms = ImpulsIf0 % (qint64(1) << 40) + n * 250;
    return "S" + QByteArray::number(spur) + ":" + QByteArray::number(ms, 16).toUpper().rightJustified(6, '0') + ";";
}

struct ImpulsPty {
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
    ~ImpulsPty()
    {
        if (master >= 0)
            ::close(master);
    }
};

// The program as main() has it once the start-up is through: wired, its
// databases and catalogue open, the interface on port 1 (the pty), the race
// window showing a running heat of 8 lanes on the real clock.
ImpulsPty *bahn = nullptr;
bool programmBereit()
{
    static int bereit = -1;
    if (bereit >= 0)
        return bereit == 1;
    bereit = 0;
    static ImpulsPty pty;
    if (!pty.öffnen())
        return false;
    bahn = &pty;
    EinstellungenZurücksetzen();
    frmA.strqzlini = QStringLiteral("Torvex11");
    GrundEinstellungSpeichern();
    for (int i = 1; i <= 10; ++i)
        Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(i),
                                        i == 1 ? pty.slave : QStringLiteral("/nonexistent/zk-%1").arg(i));
    modSound::geräteÜberschreiben = [] { return 0; };
    TorvexVerdrahten();
    modDB::FehlendeDateienKopieren();
    modDB::DateiTest();
    modT::TexteIni();
    modT::MldIni();

    RennZustandZurücksetzen();
    frmA.AnzahlSpuren = 8;
    frmA.MindestRundenZeit = 1.0f;
    frmA.parRennenAktiviert = true;
    frmA.parEinzelrennen = true;
    frmA.parRennVorgabeRunden = true;
    frmA.parDauerRundenrennen = 30000; // no lane finishes
    Merkerbilden();
    RennDatenIni();
    LaufIni();
    for (int s = 1; s <= 8; ++s) {
        Daten.TeilnFahrer[s] = QStringLiteral("Fahrer %1").arg(s);
        Daten.TeilnAuto[s] = QStringLiteral("Auto %1").arg(s);
    }
    Daten.FensterIniAnfordern = true;
    Daten.RennDatenNeu = true;
    SetZAblauf(Phase::RennenLäuft);
    Daten.MessenAktiv = true;
    Steuerung().RennFensterZeigen();
    FrmRennFenster &fenster = RennFensterInstanz();
    fenster.showNormal();
    fenster.setFixedSize(1280, 720);
    QElapsedTimer warte;
    warte.start();
    while (warte.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!fenster.isVisible() || !frmCom().PortTest(1))
        return false;
    // The first crossing of each lane starts its laps.
    int erste = 0;
    auto weiter = frmCom().impulsEmpfänger;
    frmCom().impulsEmpfänger = [&erste, weiter](int spur, qint64 ms) {
        weiter(spur, ms);
        ++erste;
    };
    for (int sp = 0; sp < 8; ++sp) {
        const QByteArray m = impuls(sp);
        if (::write(pty.master, m.constData(), size_t(m.size())) != m.size())
            return false;
    }
    warte.restart();
    while (erste < 8 && warte.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    frmCom().impulsEmpfänger = weiter;
    bereit = erste == 8 ? 1 : 0;
    return bereit == 1;
}

// Paint events of the lanes' lap counts: when the count painted reaches a
// lap waiting to be shown, that lap is shown, once the label's own paint
// has run (the filter hands the event on first, then takes the time).
class Malbeobachter : public QObject {
public:
    struct Wartend {
        int nr;
        int soll;
    };
    ProSpur<QLabel *> runden{};
    ProSpur<std::deque<Wartend>> wartend;
    std::vector<ImpulsUhr::time_point> *gezeigt = nullptr;
    int fertig = 0;

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Paint || innen)
            return false;
        int spur = 0;
        for (int s = 1; s <= 8; ++s)
            if (runden[s] == o)
                spur = s;
        if (spur == 0)
            return false;
        innen = true;
        QCoreApplication::sendEvent(o, e);
        innen = false;
        const auto jetzt = ImpulsUhr::now();
        const int gemalt = runden[spur]->text().toInt();
        auto &w = wartend[spur];
        while (!w.empty() && w.front().soll <= gemalt) {
            (*gezeigt)[size_t(w.front().nr)] = jetzt;
            ++fertig;
            w.pop_front();
        }
        return true;
    }

private:
    bool innen = false;
};

struct Fahrt {
    std::vector<double> buchenUs, gebuchtUs, gezeigtUs;
    int gesendet = 0, angekommen = 0, ohneAnzeige = 0;
    double verzugP50 = 0, verzugP99 = 0;
};

// `anzahl` impulses at `rate` a second through the wired program; with
// `malen`, waits for each lap's paint too.
Fahrt fahren(double rate, int anzahl, bool malen)
{
    Fahrt f;
    FrmRennFenster &fenster = RennFensterInstanz();
    std::vector<ImpulsUhr::time_point> geschrieben(size_t(anzahl) + 1), gebucht(size_t(anzahl) + 1),
        gezeigt(size_t(anzahl) + 1);
    Malbeobachter mal;
    mal.gezeigt = &gezeigt;
    for (int sp = 1; sp <= 8; ++sp) {
        mal.runden[sp] = fenster.findChild<QLabel *>(QStringLiteral("lblRunden_%1").arg(FensterNrBerechnen(sp)));
        if (malen && mal.runden[sp])
            mal.runden[sp]->installEventFilter(&mal);
    }
    static qint64 nächstesImpuls = 8;
    const qint64 erstes = nächstesImpuls;
    nächstesImpuls += anzahl;

    auto weiter = frmCom().impulsEmpfänger;
    int &angekommen = f.angekommen;
    frmCom().impulsEmpfänger = [&](int spur, qint64 ms) {
        const auto t0 = ImpulsUhr::now();
        weiter(spur, ms);
        const auto t1 = ImpulsUhr::now();
        const int nr = angekommen++;
        if (nr >= anzahl)
            return;
        f.buchenUs.push_back(usZwischen(t0, t1));
        gebucht[size_t(nr)] = t1;
        if (malen)
            mal.wartend[spur].push_back({nr, Daten.Runden[spur]});
    };
    Schleifenverzug verzug;
    verzug.starten();
    std::atomic<int> gesendet{0};
    std::thread schreiber([&] {
        const auto abstand = std::chrono::nanoseconds(qint64(1e9 / rate));
        auto nächste = ImpulsUhr::now();
        for (int i = 0; i < anzahl; ++i) {
            std::this_thread::sleep_until(nächste);
            const QByteArray m = impuls(erstes + i);
            geschrieben[size_t(i)] = ImpulsUhr::now();
            if (::write(bahn->master, m.constData(), size_t(m.size())) != m.size())
                break;
            gesendet = i + 1;
            nächste += abstand;
        }
    });
    QElapsedTimer uhr;
    uhr.start();
    const qint64 grenze = qint64(anzahl / rate * 1000) + 5000;
    while ((angekommen < anzahl || (malen && mal.fertig < anzahl)) && uhr.elapsed() < grenze)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    schreiber.join();
    verzug.anhalten();
    frmCom().impulsEmpfänger = weiter;
    for (int sp = 1; sp <= 8; ++sp)
        if (mal.runden[sp])
            mal.runden[sp]->removeEventFilter(&mal);

    f.gesendet = gesendet;
    for (int i = 0; i < std::min(angekommen, anzahl); ++i) {
        f.gebuchtUs.push_back(usZwischen(geschrieben[size_t(i)], gebucht[size_t(i)]));
        if (!malen)
            continue;
        if (gezeigt[size_t(i)] == ImpulsUhr::time_point{})
            ++f.ohneAnzeige;
        else
            f.gezeigtUs.push_back(usZwischen(geschrieben[size_t(i)], gezeigt[size_t(i)]));
    }
    f.verzugP50 = verzug.p50Us();
    f.verzugP99 = verzug.p99Us();
    return f;
}

bool verloren(benchmark::State &state, const Fahrt &f, int anzahl)
{
    if (f.angekommen == anzahl && f.gesendet == anzahl && f.ohneAnzeige == 0)
        return false;
    state.SkipWithError(qPrintable(QStringLiteral("lost: sent %1, booked %2 of %3, not painted %4")
                                       .arg(f.gesendet)
                                       .arg(f.angekommen)
                                       .arg(anzahl)
                                       .arg(f.ohneAnzeige)));
    return true;
}

void BM_Impulspfad(benchmark::State &state)
{
    const double rate = double(state.range(0)); // impulses per second
    const int anzahl = int(state.range(1));
    if (!programmBereit()) {
        state.SkipWithError("the wired program did not come up (pty, race window or port)");
        return;
    }
    Fahrt f;
    for (auto _ : state)
        f = fahren(rate, anzahl, false);
    if (verloren(state, f, anzahl))
        return;
    state.counters["p50_us"] = impulsPerzentil(f.buchenUs, 0.50);
    state.counters["p99_us"] = impulsPerzentil(f.buchenUs, 0.99);
    state.counters["write_to_booked_p50_us"] = impulsPerzentil(f.gebuchtUs, 0.50);
    state.counters["write_to_booked_p99_us"] = impulsPerzentil(f.gebuchtUs, 0.99);
    state.counters["loop_lag_p50_us"] = f.verzugP50;
    state.counters["loop_lag_p99_us"] = f.verzugP99;
    state.counters["rss_MB"] = impulsRssMb();
}

void BM_EndeZuEnde(benchmark::State &state)
{
    const double rate = double(state.range(0)); // messages per second
    const int anzahl = int(state.range(1));
    if (!programmBereit()) {
        state.SkipWithError("the wired program did not come up (pty, race window or port)");
        return;
    }
    Fahrt f;
    for (auto _ : state)
        f = fahren(rate, anzahl, true);
    if (verloren(state, f, anzahl))
        return;
    state.counters["p50_us"] = impulsPerzentil(f.gezeigtUs, 0.50);
    state.counters["p99_us"] = impulsPerzentil(f.gezeigtUs, 0.99);
    state.counters["booked_p50_us"] = impulsPerzentil(f.gebuchtUs, 0.50);
    state.counters["booked_p99_us"] = impulsPerzentil(f.gebuchtUs, 0.99);
    state.counters["loop_lag_p50_us"] = f.verzugP50;
    state.counters["loop_lag_p99_us"] = f.verzugP99;
    state.counters["rss_MB"] = impulsRssMb();
}
} // namespace

int main(int argc, char **argv)
{
    zktest::umgebung();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QApplication::setQuitOnLastWindowClosed(false);
    // ZK_BENCH_KURZ: a second or two of each (the smoke run of the tests).
    const bool kurz = qEnvironmentVariableIsSet("ZK_BENCH_KURZ");
    // 20 and 100 impulses a second (a club heat, a busy one) for 60 s.
    benchmark::RegisterBenchmark("BM_Impulspfad", BM_Impulspfad)
        ->Args({20, kurz ? 20 : 1200})
        ->Args({100, kurz ? 100 : 6000})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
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
    frmCom().portSchließen();
    // An error on the way (logged, the program carried on) would be part of
    // every figure: the log is shown, and the run fails.
    QFile log(modError::dateiPfad());
    if (log.exists() && log.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Fehler.txt was written during the run:\n%s\n", log.readAll().left(4000).constData());
        return 1;
    }
    return 0;
}
