// A 12-hour heat of 8 lanes in a few minutes: the simulated track interface
// on a real pseudo-terminal, the interface's receiving and decoding and the
// race engine's lap booking, all on the test clock.
//
// Every lane crosses the line every 2 s (21,600 laps each), the lanes a
// quarter of a second apart.  Every 10 minutes the external caution switch
// goes on for 20 s ("C1;" ... "C0;"); every hour, at half past, the cable is
// pulled for 1.5 s: the program notices, searches and reconnects, and the
// interface hands over the crossings it kept meanwhile.
//
// Checked: every lap is booked with its time exact to the millisecond; the
// resident memory after hour 12 lies within 10 % of hour 1 (less the lap
// table, which must grow with the laps); the median time to book an
// impulse in hour 12 is within 1.2 times that of hour 1.
//
// Reported each hour, not checked (the loop is the test's own too): how late
// the event loop came round (Schleifenverzug, a tick every 5 ms on the real
// clock posted into the loop), p50 and p99, and at the end hour 1 beside the last hour.
//
// Label "soak": not part of the normal test run (ctest -L soak).
#include "bench/Schleifenverzug.h"
#include "interface/Schnittstelle.h"
#include "interface/tracksim/TrackSim.h"
#include "race/Daten.h"
#include "race/RennAnzeige.h"
#include "race/Rundenzaehlung.h"
#include "race/tests/RennFixture.h"
#include "shell/Einstellungen.h"
#include "shell/Fahrstrom.h"
#include "shell/modError.h"
#include "shell/testsupport/ZkTest.h"

#include <QElapsedTimer>
#include <chrono>
#include <fstream>
#include <memory>
#include <vector>

namespace {
double rssMb()
{
    std::ifstream f("/proc/self/status");
    std::string zeile;
    while (std::getline(f, zeile))
        if (zeile.rfind("VmRSS:", 0) == 0)
            return std::stod(zeile.substr(6)) / 1024.0;
    return 0;
}

double lapTabelleMb()
{
    size_t b = 0;
    for (int s = 1; s <= MaxSpuren; ++s)
        b += Daten.RundenDaten[s].capacity() * sizeof(RundenSatz);
    return double(b) / (1024.0 * 1024.0);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}
} // namespace

class TstDauerlauf : public QObject {
    Q_OBJECT

    std::unique_ptr<TrackSim> sim;
    std::unique_ptr<Schnittstelle> s;

    // Until both ends have read what the other wrote.
    void fluss()
    {
        QElapsedTimer t;
        t.start();
        int ruhig = 0;
        while (ruhig < 2 && t.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const bool jetzt = (!s->portOffen() || sim->ungelesen() == 0) && s->ausstehend() == 0 && sim->unbearbeitet() == 0
                               && !s->comInString.contains(';');
            ruhig = jetzt ? ruhig + 1 : 0;
            if (!jetzt)
                QThread::usleep(100);
        }
    }

private slots:
    void zwoelfStunden()
    {
        rennTest::frischesRennen(8, 1.0f);
        rennTest::ablaufFrisch();
        modSound::beobachter = nullptr; // the fixture's list of sounds played would grow
        frmA.parDauerRundenrennen = 30000; // no lane finishes
        Stammdaten.HoleDatenProSpurVonAdoBahn = [](int) {};
        Stammdaten.SpurBelegungLesen = [](int sp) { return SpurBelegung{sp, QStringLiteral("F%1").arg(sp), sp, QStringLiteral("A")}; };
        modTimer::TestUhrEinschalten(1000000);
        Fahrstrom() = FahrstromSatz{};
        const QString link = QDir(qEnvironmentVariable("TORVEX_HOME")).filePath(QStringLiteral("zk-soak-%1").arg(QCoreApplication::applicationPid()));
        for (int i = 1; i <= 10; ++i)
            Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(i),
                                            i == 1 ? link : QStringLiteral("/nonexistent/zk-%1").arg(i));
        sim = std::make_unique<TrackSim>();
        QVERIFY2(sim->öffnen(link), qPrintable(sim->fehler()));
        sim->setHerzschlag(1000);
        s = std::make_unique<Schnittstelle>();
        s->laufAktiv = [] { return true; };
        s->messenAktiv = [] { return Daten.MessenAktiv; };
        int cautionEin = 0, cautionAus = 0;
        s->chaosEin = [&] { ++cautionEin; };
        s->chaosAus = [&] { ++cautionAus; };
        s->chaosExternSetzen = [](bool an) { Daten.ChaosExternAktiv = an; };
        s->chaosExternAktiv = [] { return Daten.ChaosExternAktiv; };
        std::vector<double> buchenUs;
        buchenUs.reserve(8 * 1800);
        s->impulsEmpfänger = [&](int spur, qint64 ms) {
            const auto t0 = std::chrono::steady_clock::now();
            SpurImpuls(spur, ms);
            buchenUs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        };
        int verbindungen = 0;
        connect(s.get(), &Schnittstelle::verbindungGeaendert, this, [&](bool an) { verbindungen += an ? 1 : 0; });
        s->ProgrammStart();
        for (int i = 0; i < 40 && !(s->VerbindungOK && !s->sucheLäuft()); ++i) {
            modTimer::TestUhrVorrücken(250);
            fluss();
        }
        QVERIFY(s->VerbindungOK);

        constexpr qint64 kStunde = 3600 * 1000;
        // ZK_SOAK_STUNDEN: a shorter heat (to look at a fault); 12 by default.
        const int stunden = std::clamp(qEnvironmentVariableIntValue("ZK_SOAK_STUNDEN"), 0, 12);
        const int kRunden = (stunden > 0 ? stunden : 12) * 1800;
        const qint64 start = modTimer::PcZeitMs();
        QList<QByteArray> gehalten; // crossings the interface keeps while the cable is out
        double rss1 = 0, tabelle1 = 0, buchen1 = 0, verzug1P50 = 0, verzug1P99 = 0;
        Schleifenverzug verzug;
        verzug.starten();
        // Step 250 ms: lane (step % 8) + 1 crosses; lap k of a lane ends at
        // step 8k + lane - 1.
        const qint64 schritte = qint64(kRunden + 1) * 8;
        for (qint64 n = 0; n < schritte; ++n) {
            const qint64 t = modTimer::PcZeitMs() - start;
            const int spur = int(n % 8) + 1;
            const QByteArray m = TrackSim::impulsText(spur, sim->uhrMs());
            // The cable is pulled at half past every hour (what was on the
            // line before has been read).  The interface keeps its messages
            // in order meanwhile: the crossings first, then its heartbeats.
            if (t % kStunde == kStunde / 2) {
                sim->setHerzschlag(0);
                sim->trennen(1500);
            }
            if (sim->offen()) {
                if (!gehalten.isEmpty()) {
                    QVERIFY(sim->senden(gehalten.join()));
                    gehalten.clear();
                    sim->setHerzschlag(1000);
                }
                QVERIFY(sim->senden(m));
            } else {
                gehalten << m;
            }
            // Caution every 10 minutes for 20 s.
            if (t % 600000 == 300000)
                sim->chaos(true);
            if (t % 600000 == 320000)
                sim->chaos(false);
            modTimer::TestUhrVorrücken(250);
            fluss();
            if (QTest::currentTestFailed())
                return;
            if ((t + 250) % kStunde == 0) {
                const int stunde = int((t + 250) / kStunde);
                const double rss = rssMb(), tabelle = lapTabelleMb(), buchen = median(buchenUs);
                const double verzugP50 = verzug.p50Us(), verzugP99 = verzug.p99Us();
                qInfo("hour %2d: RSS %.1f MB (lap table %.1f MB), booking median %.1f us, loop lag p50 %.0f us p99 "
                      "%.0f us, "
                      "lane 1 %d laps, %d cautions, %d connections",
                      stunde, rss, tabelle, buchen, verzugP50, verzugP99, Daten.Runden[1], cautionEin, verbindungen);
                verzug.neu();
                if (stunde == 1) {
                    rss1 = rss;
                    tabelle1 = tabelle;
                    buchen1 = buchen;
                    verzug1P50 = verzugP50;
                    verzug1P99 = verzugP99;
                }
                if (stunde == kRunden / 1800)
                    qInfo("loop lag: hour 1 p50 %.0f us p99 %.0f us; last hour p50 %.0f us p99 %.0f us", verzug1P50,
                          verzug1P99, verzugP50, verzugP99);
                if (stunde > 1 && stunde == kRunden / 1800) {
                    QVERIFY2(rss - tabelle <= (rss1 - tabelle1) * 1.10,
                             qPrintable(QStringLiteral("RSS %1 MB after the last hour, %2 MB after hour 1").arg(rss).arg(rss1)));
                    QVERIFY2(buchen <= buchen1 * 1.2,
                             qPrintable(QStringLiteral("booking %1 us in the last hour, %2 us in hour 1").arg(buchen).arg(buchen1)));
                }
                buchenUs.clear();
            }
        }
        verzug.anhalten();
        // The last reconnection settles.
        for (int i = 0; i < 60 && !(s->VerbindungOK && s->portOffen() && gehalten.isEmpty()); ++i) {
            modTimer::TestUhrVorrücken(250);
            fluss();
        }
        // Every lap, every time exact.
        for (int sp = 1; sp <= 8; ++sp) {
            QCOMPARE(Daten.Runden[sp], kRunden);
            for (int k = 1; k <= kRunden; ++k)
                if (rennTest::rundeMs(sp, k) != 2000) {
                    QString umgebung;
                    for (int j = std::max(1, k - 4); j <= std::min(kRunden, k + 4); ++j)
                        umgebung += QStringLiteral(" %1").arg(rennTest::rundeMs(sp, j));
                    qInfo("lane %d laps %d..: %s", sp, std::max(1, k - 4), qPrintable(umgebung));
                    QFAIL(qPrintable(QStringLiteral("lane %1 lap %2: %3 ms").arg(sp).arg(k).arg(rennTest::rundeMs(sp, k))));
                }
        }
        // The lane panels' lap lists keep the newest laps only.
        for (int sp = 1; sp <= 8; ++sp)
            QVERIFY(Anzeige.slot[sp].Liste.size() <= kListeHöchstens + kListeHöchstens / 4);
        QCOMPARE(cautionEin, kRunden / 300);
        QCOMPARE(cautionAus, kRunden / 300);
        QVERIFY2(verbindungen >= kRunden / 1800 + 1, qPrintable(QString::number(verbindungen)));
        s.reset();
        sim.reset();
    }
};

ZK_TEST_MAIN(TstDauerlauf)
#include "tst_dauerlauf.moc"
