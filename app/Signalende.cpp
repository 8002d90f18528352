/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call of the stored `beenden` on the event loop. The
 * handler writes the signal number as one byte into one end of a non-blocking socket pair. A
 * QSocketNotifier on the other end wakes `lesen`, which drains the bytes and calls `beenden` with
 * the last one.
 */
#include "app/Signalende.h"

#include "shell/modError.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_paar[2] = {-1, -1};
std::function<void(int)> g_beenden;
QSocketNotifier *g_melder = nullptr;

extern "C" void signalNotieren(int signal)
{
    // errno is saved and restored so that the interrupted code still sees its own value after the
    // write.
    const int gerettet = errno;
    const char nr = char(signal);
    // Non-blocking: a full pipe already holds a pending end.
    const ssize_t n = ::write(g_paar[0], &nr, 1);
    (void)n;
    errno = gerettet;
}

void lesen()
{
    char nr = 0;
    int letztes = 0;
    // All pending bytes are read, since the socket does not block; only the last signal number
    // counts.
    while (::read(g_paar[1], &nr, 1) == 1)
        letztes = nr;
    // When nothing was read, or the byte is zero, nothing is called.
    if (letztes == 0)
        return;
    sicher(QStringLiteral("Torvex.Signal "), [letztes] {
        if (g_beenden)
            g_beenden(letztes);
    });
}
} // namespace

bool SignalendeEinrichten(std::function<void(int signal)> beenden)
{
    g_beenden = std::move(beenden);
    // The socket pair and its notifier are made only once; later calls only replace `beenden` and
    // install the handlers again.
    if (g_paar[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_paar) != 0) {
            modError::melden(QStringLiteral("Torvex.SignalendeEinrichten "), QString::fromLocal8Bit(strerror(errno)),
                             errno);
            g_paar[0] = g_paar[1] = -1;
            return false;
        }
        g_melder = new QSocketNotifier(g_paar[1], QSocketNotifier::Read);
        QObject::connect(g_melder, &QSocketNotifier::activated, g_melder, [] { lesen(); });
    }
    struct sigaction sa { };
    sa.sa_handler = signalNotieren;
    sigemptyset(&sa.sa_mask);
    // SA_RESETHAND: a second signal while the first waits ends the process.
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    bool ok = true;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ok = ::sigaction(s, &sa, nullptr) == 0 && ok;
    return ok;
}
