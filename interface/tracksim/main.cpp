// tracksim: a simulated track interface for running Torvex without hardware.
//
//   tracksim --link /tmp/zk-track --lap 1=5200 --lap 2=5400
//
// then set [Ports] COM1=/tmp/zk-track in ~/.config/Zirkotak/Torvex11.ini.
// Commands on standard input (one per line; "help" lists them).
#include "interface/tracksim/TrackSim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
// Signal handlers only write one byte into this pipe; a notifier on the read end quits the event
// loop, so the ending is done outside the handler.
int signalRohr[2] = {-1, -1};
void signalAbfangen(int)
{
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(signalRohr[1], &c, 1);
}

const char *kHilfe =
    "commands:\n"
    "  lap <lane> <ms>        lap time of a lane (0 = stop)\n"
    "  pass <lane>            one impulse now\n"
    "  bounce <lane> [ms]     impulse and a detector bounce after ms (3)\n"
    "  second <lane> [ms]     impulse and a second car after ms (300)\n"
    "  garbage <n>            n random bytes\n"
    "  noise <n>              n bytes of dense noise from the protocol's characters\n"
    "  biterror <lane> <bit>  the lane's next stamp with that bit flipped\n"
    "  hold <n>|off           impulses while the line is down: held, sent after\n"
    "                         the n-th heartbeat once it is back / lost\n"
    "  split <lane> [ms]      an impulse split over two writes, ms apart (50)\n"
    "  burst <n>              n impulses in one write\n"
    "  caution on|off         external caution switch (C1;/C0;)\n"
    "  bypass on|off          bypass switch (X1;/X0;)\n"
    "  heartbeat <ms>         heartbeat interval (0 = off)\n"
    "  disconnect [ms]        line down; back after ms (default: stays down)\n"
    "  reconnect              line up again\n"
    "  clock                  restart the interface clock\n"
    "  status                 relays, lamps, clock\n"
    "  send <text>            raw text\n"
    "  quit\n";

// For example "relays 10000000  lamps 00000  clock 1234 ms  resets 1  line up"; slot 0 of the
// arrays is skipped.
QString zustand(const TrackSim &s)
{
    QString r = QStringLiteral("relays ");
    for (int i = 1; i <= 8; ++i)
        r += s.spurRelais[i] ? QLatin1Char('1') : QLatin1Char('0');
    r += QStringLiteral("  lamps ");
    for (int i = 1; i <= 5; ++i)
        r += s.lampen[i] ? QLatin1Char('1') : QLatin1Char('0');
    r += QStringLiteral("  clock %1 ms  resets %2  line %3").arg(s.uhrMs()).arg(s.resetAnzahl).arg(s.offen() ? "up" : "down");
    return r;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tracksim"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Simulated track interface on a pseudo-terminal."));
    p.addHelpOption();
    p.addOption({QStringLiteral("link"), QStringLiteral("Symbolic link to the pty (default /tmp/zk-track)."), QStringLiteral("path"),
                 QStringLiteral("/tmp/zk-track")});
    p.addOption({QStringLiteral("lap"), QStringLiteral("Lap time of a lane, e.g. 1=5200 (repeatable)."), QStringLiteral("lane=ms")});
    p.addOption({QStringLiteral("inputs"), QStringLiteral("Lane inputs reported (IN=)."), QStringLiteral("n"), QStringLiteral("8")});
    p.addOption({QStringLiteral("relays"), QStringLiteral("Lane relays reported (BR=)."), QStringLiteral("n"), QStringLiteral("8")});
    p.addOption({QStringLiteral("heartbeat"), QStringLiteral("Heartbeat interval in ms (0 = off)."), QStringLiteral("ms"),
                 QStringLiteral("1000")});
    p.addOption({QStringLiteral("quiet"), QStringLiteral("Do not print the commands received.")});
    p.process(app);

    TrackSim sim;
    QTextStream aus(stdout);
    const bool leise = p.isSet(QStringLiteral("quiet"));
    sim.setProtokoll([&aus, leise](const QString &t) {
        // --quiet hides only the "<-" lines befehl logs for received commands; other messages
        // still print.
        if (!leise || !t.startsWith(QLatin1String("<-"))) {
            aus << t << Qt::endl;
        }
    });
    // Clamped to 0..8; a non-numeric value gives 0.
    sim.eingänge = qBound(0, p.value(QStringLiteral("inputs")).toInt(), 8);
    sim.relais = qBound(0, p.value(QStringLiteral("relays")).toInt(), 8);
    // A refused link ends the program with status 1 and the reason from fehler().
    if (!sim.öffnen(p.value(QStringLiteral("link")))) {
        QTextStream(stderr) << "tracksim: " << sim.fehler() << Qt::endl;
        return 1;
    }
    sim.setHerzschlag(p.value(QStringLiteral("heartbeat")).toInt());
    for (const QString &l : p.values(QStringLiteral("lap"))) {
        const QStringList t = l.split(QLatin1Char('='));
        // "1=5200" sets lane 1 to 5200 ms; entries without exactly one '=' are skipped, and lanes
        // outside 1..8 are ignored by setRundenzeit.
        if (t.size() == 2)
            sim.setRundenzeit(t[0].toInt(), t[1].toInt());
    }

    // Ctrl+C and kill end the program normally, so the link is removed.
    if (::pipe(signalRohr) == 0) {
        // SIGHUP is included, so closing the terminal also ends the program through the event
        // loop.
        std::signal(SIGINT, signalAbfangen);
        std::signal(SIGTERM, signalAbfangen);
        std::signal(SIGHUP, signalAbfangen);
    }
    QSocketNotifier signale(signalRohr[0], QSocketNotifier::Read);
    QObject::connect(&signale, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });

    QSocketNotifier eingabe(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&eingabe, &QSocketNotifier::activated, &app, [&] {
        char zeile[512];
        const ssize_t n = ::read(STDIN_FILENO, zeile, sizeof zeile - 1);
        // Disabling stops the notifier from firing again at end of input; timers and the line keep
        // working.
        if (n <= 0) { // end of input: keep running until killed
            eingabe.setEnabled(false);
            return;
        }
        // One read of up to 511 bytes may hold several lines, each handled as a command.
        const QStringList befehle = QString::fromLocal8Bit(zeile, int(n)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &b : befehle) {
            const QStringList w = b.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (w.isEmpty())
                continue;
            const QString c = w[0];
            // A missing argument gives the default; a non-numeric one gives 0.
            auto arg = [&w](int i, int fehlt) { return i < w.size() ? w[i].toInt() : fehlt; };
            // Defaults: lane 1 for pass, bounce, second, biterror and split; bounce 3 ms, second
            // 300, garbage 10 bytes, noise 100, bit 23, hold 1 heartbeat, split cut after 4 bytes
            // and 50 ms later, burst 25, heartbeat 1000, disconnect stays down. "send" passes the
            // rest of the line as Latin-1 without adding ';'. Any unknown word, "help" among them,
            // prints the command list.
            if (c == QLatin1String("lap"))
                sim.setRundenzeit(arg(1, 0), arg(2, 0));
            else if (c == QLatin1String("pass"))
                sim.impuls(arg(1, 1));
            else if (c == QLatin1String("bounce"))
                sim.prellen(arg(1, 1), arg(2, 3));
            else if (c == QLatin1String("second"))
                sim.zweitesAuto(arg(1, 1), arg(2, 300));
            else if (c == QLatin1String("garbage"))
                sim.müll(arg(1, 10));
            else if (c == QLatin1String("noise"))
                sim.rauschen(arg(1, 100));
            else if (c == QLatin1String("biterror"))
                sim.bitfehler(arg(1, 1), arg(2, 23));
            else if (c == QLatin1String("hold"))
                sim.rückstandNachHerzschlägen = w.value(1) == QLatin1String("off") ? -1 : arg(1, 1);
            else if (c == QLatin1String("split"))
                sim.geteilt(TrackSim::impulsText(arg(1, 1), sim.uhrMs()), 4, arg(2, 50));
            else if (c == QLatin1String("burst"))
                sim.salve(arg(1, 25));
            else if (c == QLatin1String("caution"))
                sim.chaos(w.value(1) == QLatin1String("on"));
            else if (c == QLatin1String("bypass"))
                sim.brücke(w.value(1) == QLatin1String("on"));
            else if (c == QLatin1String("heartbeat"))
                sim.setHerzschlag(arg(1, 1000));
            else if (c == QLatin1String("disconnect"))
                sim.trennen(arg(1, -1));
            else if (c == QLatin1String("reconnect"))
                sim.wiederverbinden();
            else if (c == QLatin1String("clock"))
                sim.uhrNeustart();
            else if (c == QLatin1String("status"))
                aus << zustand(sim) << Qt::endl;
            else if (c == QLatin1String("send"))
                sim.senden(b.section(QLatin1Char(' '), 1).toLatin1());
            else if (c == QLatin1String("quit"))
                app.quit();
            else
                aus << kHilfe << Qt::flush;
        }
    });
    // sim is a local of main, so after exec returns (quit or a signal) its destructor closes the
    // line and removes the link.
    return app.exec();
}
