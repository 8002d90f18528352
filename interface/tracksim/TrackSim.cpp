/*
 * Simulates the interface end of a serial line on a pseudo-terminal. öffnen opens the master,
 * holds the slave device open in raw 9600-baud mode, optionally points a symbolic link at it, and
 * watches the master with a socket notifier. Heartbeats, per-lane lap impulses and injected faults
 * all go out through senden, which writes to the master and keeps the unterminated tail for
 * rauschen. Incoming bytes are gathered by lesen, cut at ';' and handed to befehl, which records
 * them, updates relays and lamps and answers. trennen and wiederverbinden take the line down and
 * up, and impulses held meanwhile are released by herzschlag after a set number of heartbeats.
 */
#include "interface/tracksim/TrackSim.h"

#include "shell/modTimer.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

// Each lane timer's lambda captures its own index, so lane 3's timeout calls impuls(3); slot 0 of
// m_runden stays null and setRundenzeit never reaches it.
TrackSim::TrackSim(QObject *parent) : QObject(parent)
{
    // The default clock; setUhr replaces it, and uhrMs measures from m_uhrNull on this clock.
    m_uhr = [] { return modTimer::PcZeitMs(); };
    m_herz = new ZkTimer(this);
    connect(m_herz, &ZkTimer::timeout, this, [this] { herzschlag(); });
    for (int i = 1; i <= 8; ++i) {
        m_runden[i] = new ZkTimer(this);
        connect(m_runden[i], &ZkTimer::timeout, this, [this, i] { impuls(i); });
    }
    m_wieder = new ZkTimer(this);
    // Single-shot, so one trennen schedules exactly one return; wiederverbinden stops it in case
    // it is called by hand first.
    m_wieder->setSingleShot(true);
    connect(m_wieder, &ZkTimer::timeout, this, [this] { wiederverbinden(); });
}

namespace {
QString fehlerText(int nummer)
{
    return QString::fromLocal8Bit(strerror(nummer));
}

// Where the symbolic link at `pfad` points; empty when it is none.
QByteArray linkZiel(const QByteArray &pfad)
{
    // readlink does not terminate the text, so only the n bytes it reports are used; failure (not
    // a link, nothing there) gives an empty result.
    char ziel[4096];
    const ssize_t n = ::readlink(pfad.constData(), ziel, sizeof ziel - 1);
    return n > 0 ? QByteArray(ziel, int(n)) : QByteArray();
}

// A link this simulator made: to a pseudo-terminal's device, whether that
// is still there or not.
bool simulatorLink(const QByteArray &ziel)
{
    // Only the target text is tested, not whether the device exists, so a link left by a run whose
    // pty is gone still counts: "/dev/pts/7" matches, "/dev/ttyUSB0" or "/dev/pts/7x" does not.
    static const QRegularExpression pty(QStringLiteral("^/dev/pts/[0-9]+$"));
    return pty.match(QString::fromLocal8Bit(ziel)).hasMatch();
}

// What is at `pfad`, in words, for a refusal.
QString artVon(const QString &pfad)
{
    const QFileInfo fi(pfad);
    // Tested first because isDir and isFile follow links and would describe the target instead.
    if (fi.isSymLink())
        return QStringLiteral("a symbolic link to %1").arg(fi.symLinkTarget());
    if (fi.isDir())
        return QStringLiteral("a folder");
    if (fi.isFile())
        return QStringLiteral("a file");
    return QStringLiteral("a device or special file");
}
} // namespace

TrackSim::~TrackSim()
{
    // Closing first and then removing the link: schließen keeps m_link and m_slavePfad, which
    // linkEntfernen needs for its ownership check.
    schließen();
    linkEntfernen();
}

void TrackSim::linkEntfernen()
{
    // Only the simulator's own link: another run may have taken the path
    // over since (a restart while this one still ran).
    if (m_link.isEmpty() || m_slavePfad.isEmpty())
        return;
    const QByteArray l = QFile::encodeName(m_link);
    // If another run has re-pointed the path to its own pty, the target differs from our slave
    // path and the link is kept.
    if (linkZiel(l) == QFile::encodeName(m_slavePfad))
        ::unlink(l.constData());
}

bool TrackSim::linkSetzen(const QString &linkPfad, const QByteArray &gerät)
{
    // A link of an earlier run (of this simulator, to a pseudo-terminal,
    // whether that is still there or not) is replaced; anything else at
    // the path is left alone and named.
    const QByteArray l = QFile::encodeName(linkPfad);
    struct stat st { };
    // lstat does not follow links, so a dangling link of an earlier run is found too; when nothing
    // is at the path the link is simply made.
    if (::lstat(l.constData(), &st) == 0) {
        // Anything that is not a link gets an empty target, which fails simulatorLink, so files,
        // folders and devices are refused.
        const QByteArray alt = S_ISLNK(st.st_mode) ? linkZiel(l) : QByteArray();
        if (!simulatorLink(alt)) {
            m_fehler = QStringLiteral("%1 is %2, not a link to a simulator's pseudo-terminal: left alone "
                                      "(remove it, or choose another path with --link)")
                           .arg(linkPfad, artVon(linkPfad));
            return false;
        }
        log(QStringLiteral("replacing the link of an earlier run: %1 -> %2")
                .arg(linkPfad, QString::fromLocal8Bit(alt)));
    }
    // Made beside it and renamed over it: the path never lacks a link,
    // and a link that appeared meanwhile cannot make it fail.
    const QByteArray neu = l + ".tracksim-" + QByteArray::number(qint64(::getpid()));
    ::unlink(neu.constData());
    // The temporary name carries the process id; a leftover of the same id is unlinked just
    // before, so symlink does not fail because the name exists.
    if (::symlink(gerät.constData(), neu.constData()) != 0) {
        m_fehler = QStringLiteral("cannot make the link %1: %2").arg(QFile::decodeName(neu), fehlerText(errno));
        return false;
    }
    // rename replaces the destination in one step, which is what keeps the path from ever being
    // missing.
    if (::rename(neu.constData(), l.constData()) != 0) {
        // Saved before the cleanup unlink, which may overwrite errno.
        const int nummer = errno;
        ::unlink(neu.constData());
        m_fehler = nummer == EPERM || nummer == EACCES
                       ? QStringLiteral(
                             "cannot replace %1: %2 (a link of another user in a shared folder such as /tmp? "
                             "remove it, or choose another path with --link)")
                             .arg(linkPfad, fehlerText(nummer))
                       : QStringLiteral("cannot replace %1: %2").arg(linkPfad, fehlerText(nummer));
        return false;
    }
    return true;
}

void TrackSim::log(const QString &text)
{
    // Without a callback the text is dropped.
    if (m_protokoll)
        m_protokoll(text);
}

bool TrackSim::öffnen(const QString &linkPfad)
{
    // A second call replaces the open line; on every failure below, all descriptors opened so far
    // are closed and the simulator stays closed.
    schließen();
    m_fehler.clear();
    const int m = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m < 0) {
        m_fehler = QStringLiteral("posix_openpt: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // The slave side cannot be opened before grantpt and unlockpt succeed.
    if (::grantpt(m) != 0 || ::unlockpt(m) != 0) {
        m_fehler = QStringLiteral("grantpt/unlockpt: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        ::close(m);
        return false;
    }
    char name[128] = {};
    if (::ptsname_r(m, name, sizeof name) != 0) {
        m_fehler = QStringLiteral("ptsname: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        ::close(m);
        return false;
    }
    // Hold the device open ourselves: the line stays up while the program
    // closes and reopens its end, and it is raw from the start (no echo).
    const int s = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (s < 0) {
        m_fehler = QStringLiteral("open %1: %2").arg(QString::fromLocal8Bit(name), QString::fromLocal8Bit(strerror(errno)));
        ::close(m);
        return false;
    }
    termios t{};
    // If the settings cannot be read they are left as they are; the line still opens.
    if (::tcgetattr(s, &t) == 0) {
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, B9600);
        ::cfsetospeed(&t, B9600);
        ::tcsetattr(s, TCSANOW, &t);
    }
    ::fcntl(m, F_SETFL, ::fcntl(m, F_GETFL) | O_NONBLOCK);

    // The link comes last, after the pty is fully set up; the master was just made non-blocking so
    // lesen can drain it until EAGAIN and senden never waits.
    if (!linkPfad.isEmpty() && !linkSetzen(linkPfad, QByteArray(name))) {
        ::close(s);
        ::close(m);
        return false;
    }
    // Members are set only on success, so a failed call leaves the previous link path for
    // wiederverbinden untouched.
    m_master = m;
    m_slaveHalten = s;
    m_slavePfad = QString::fromLocal8Bit(name);
    m_link = linkPfad;
    m_eingang.clear();
    m_notifier = new QSocketNotifier(m, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { lesen(); });
    // For example "line up: /dev/pts/3 <- /tmp/zk-track".
    log(QStringLiteral("line up: %1%2").arg(m_slavePfad, m_link.isEmpty() ? QString() : QStringLiteral(" <- ") + m_link));
    emit verbindungGeaendert(true);
    return true;
}

void TrackSim::schließen()
{
    if (m_notifier) {
        m_notifier->setEnabled(false);
        delete m_notifier; // at once: the next pty may get the same descriptor
        m_notifier = nullptr;
    }
    // Only a change is signalled: closing an already closed line emits nothing.
    const bool war = m_master >= 0;
    if (m_slaveHalten >= 0)
        ::close(m_slaveHalten);
    if (m_master >= 0)
        ::close(m_master);
    m_slaveHalten = m_master = -1;
    if (war)
        emit verbindungGeaendert(false);
}

void TrackSim::trennen(int wiederNachMs)
{
    log(QStringLiteral("line down"));
    schließen();
    linkEntfernen();
    // A negative delay leaves the line down; m_link is kept, so a later wiederverbinden reuses the
    // path.
    if (wiederNachMs >= 0)
        m_wieder->start(wiederNachMs);
}

bool TrackSim::wiederverbinden()
{
    m_wieder->stop();
    if (uhrNeustartBeiWiederverbinden)
        uhrNeustart();
    // A new pty may get another device number; öffnen points the kept link at it. On failure the
    // backlog stays held.
    if (!öffnen(m_link))
        return false;
    m_herzBisRückstand = rückstandNachHerzschlägen;
    // With 0 (or -1 set after impulses were held) the backlog goes out at once; with n > 0
    // herzschlag counts down first.
    if (!m_rückstand.isEmpty() && m_herzBisRückstand <= 0) {
        senden(m_rückstand);
        m_rückstand.clear();
    }
    return true;
}

int TrackSim::ungelesen() const
{
    int n = 0;
    // FIONREAD on the held slave counts bytes queued toward the program's side.
    if (m_slaveHalten < 0 || ::ioctl(m_slaveHalten, FIONREAD, &n) != 0)
        return 0;
    return n;
}

int TrackSim::unbearbeitet() const
{
    int n = 0;
    if (m_master < 0 || ::ioctl(m_master, FIONREAD, &n) != 0)
        return 0;
    return n;
}

qint64 TrackSim::uhrMs() const
{
    // For example clock 10500 with m_uhrNull 10000 gives 500.
    return m_uhr() - m_uhrNull;
}

void TrackSim::uhrNeustart()
{
    m_uhrNull = m_uhr();
}

void TrackSim::setHerzschlag(int ms)
{
    // Any positive value restarts the timer with the new interval; zero or negative stops it.
    if (ms > 0)
        m_herz->start(ms);
    else
        m_herz->stop();
}

void TrackSim::setRundenzeit(int spur, int ms)
{
    // Lanes outside 1..8 are ignored.
    if (spur < 1 || spur > 8)
        return;
    if (ms > 0)
        m_runden[spur]->start(ms);
    else
        m_runden[spur]->stop();
}

// ------------------------------------------------------------ sending

bool TrackSim::senden(const QByteArray &daten)
{
    // The loop retries EINTR and partial writes; any other error, including EAGAIN when nobody
    // reads the full buffer, returns false with the rest unsent and m_rest unchanged.
    if (m_master < 0)
        return false;
    qint64 geschrieben = 0;
    while (geschrieben < daten.size()) {
        const ssize_t n = ::write(m_master, daten.constData() + geschrieben, size_t(daten.size() - geschrieben));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false; // full (nobody reading) or gone: dropped, as on a real line
        }
        geschrieben += n;
    }
    // m_rest holds at most 4 bytes after the last ';' across writes: "S1:00" then "0A;H:" leaves
    // "H:"; "ab" then "cde" without ';' leaves "bcde".
    const int p = daten.lastIndexOf(';');
    m_rest = (p < 0 ? m_rest + daten : daten.mid(p + 1)).right(4);
    return true;
}

QByteArray TrackSim::impulsText(int spur, qint64 zeitMs)
{
    // Stamp in uppercase hex, padded to six digits, never cut: lane 2 at 5200 ms (0x1450) gives
    // "S2:001450;".
    return "S" + QByteArray::number(spur) + ":" + QByteArray::number(zeitMs, 16).toUpper().rightJustified(6, '0') + ";";
}

void TrackSim::impuls(int spur)
{
    impulsZu(spur, uhrMs());
}

void TrackSim::impulsZu(int spur, qint64 zeitMs)
{
    // A pending bit error applies once and is cleared: bit 4 turns stamp 0x1450 into 0x1440.
    if (spur >= 1 && spur <= 8 && m_bitfehler[size_t(spur)] >= 0) {
        zeitMs ^= qint64(1) << m_bitfehler[size_t(spur)];
        m_bitfehler[size_t(spur)] = -1;
    }
    const QByteArray text = impulsText(spur, zeitMs);
    // Held back while the line is down, and behind what is held already.
    if (rückstandNachHerzschlägen >= 0 && (m_master < 0 || !m_rückstand.isEmpty())) {
        m_rückstand += text;
        return;
    }
    senden(text);
}

void TrackSim::bitfehler(int spur, int bit)
{
    // Only bits 0..59 are accepted; a second call before the next impulse replaces the first.
    if (spur >= 1 && spur <= 8 && bit >= 0 && bit < 60)
        m_bitfehler[size_t(spur)] = bit;
}

void TrackSim::herzschlag()
{
    // One zero more than an impulse: 1000 ms gives "H:00003E8;". An undelivered heartbeat returns
    // early, so the countdown counts only delivered ones.
    if (!senden("H:0" + QByteArray::number(uhrMs(), 16).toUpper().rightJustified(6, '0') + ";"))
        return;
    // Pre-decrement: with a count of 2 the backlog follows the second delivered heartbeat.
    if (!m_rückstand.isEmpty() && --m_herzBisRückstand <= 0) {
        senden(m_rückstand);
        m_rückstand.clear();
    }
}

void TrackSim::chaos(bool an)
{
    senden(an ? "C1;" : "C0;");
}

void TrackSim::brücke(bool an)
{
    senden(an ? "X1;" : "X0;");
}

void TrackSim::prellen(int spur, int abstandMs)
{
    const qint64 t = uhrMs();
    // Both stamps are computed now and sent in one write, without bit errors or the backlog.
    senden(impulsText(spur, t) + impulsText(spur, t + abstandMs));
}

void TrackSim::zweitesAuto(int spur, int abstandMs)
{
    // The first goes through impuls (bit error and backlog apply); the second is stamped when its
    // timer fires, and the timer then deletes itself.
    impuls(spur);
    auto *t = new ZkTimer(this);
    t->setSingleShot(true);
    connect(t, &ZkTimer::timeout, this, [this, t, spur] {
        impuls(spur);
        t->deleteLater();
    });
    t->start(abstandMs);
}

void TrackSim::müll(int anzahl)
{
    QByteArray b;
    for (int i = 0; i < anzahl; ++i) {
        // A linear congruential generator shared with rauschen and seeded 12345, so each run
        // produces the same sequence, continuing across calls.
        m_zufall = m_zufall * 1103515245u + 12345u;
        char c = char((m_zufall >> 16) & 0xFF);
        if (c == ';')
            c = '?';
        b += c;
    }
    senden(b);
}

QByteArray TrackSim::rauschen(int anzahl)
{
    static const QByteArray zeichen = "C01;C1;C0;:H:S=X;0123456789ABCDEF";
    QByteArray b;
    QByteArray meldung = m_rest; // the message the noise continues
    for (int i = 0; i < anzahl; ++i) {
        m_zufall = m_zufall * 1103515245u + 12345u;
        const quint32 z = m_zufall >> 16;
        // One step in eight takes any byte value (including ';'), otherwise a character of the
        // protocol alphabet.
        char c = (z & 7) == 0 ? char((z >> 3) & 0xFF) : zeichen.at(int((z >> 3) % quint32(zeichen.size())));
        if (c == ';') {
            // A message that is exactly a switch would be a real one.
            if (meldung == "C0" || meldung == "C1" || meldung == "X0" || meldung == "X1")
                c = ':';
            else
                meldung.clear();
        }
        if (c != ';')
            meldung = (meldung + c).right(4);
        b += c;
    }
    senden(b);
    return b;
}

void TrackSim::geteilt(const QByteArray &meldung, int teil, int nachMs)
{
    // If the line is down when the timer fires, the rest is dropped; a teil beyond the size sends
    // everything now and nothing later.
    senden(meldung.left(teil));
    auto *t = new ZkTimer(this);
    t->setSingleShot(true);
    const QByteArray rest = meldung.mid(teil);
    connect(t, &ZkTimer::timeout, this, [this, t, rest] {
        senden(rest);
        t->deleteLater();
    });
    t->start(nachMs);
}

void TrackSim::salve(int anzahl)
{
    QByteArray b;
    const qint64 t = uhrMs();
    // Lanes cycle 1..8 with stamps one ms apart: 3 gives S1 at t, S2 at t+1, S3 at t+2.
    for (int i = 0; i < anzahl; ++i)
        b += impulsText(1 + i % 8, t + i);
    senden(b);
}

// ------------------------------------------------------------ receiving

void TrackSim::lesen()
{
    char puffer[512];
    // Reads until EAGAIN (non-blocking master), end or error, so one notification takes everything
    // waiting.
    for (;;) {
        const ssize_t n = ::read(m_master, puffer, sizeof puffer);
        if (n > 0) {
            m_eingang.append(puffer, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: all read
    }
    for (;;) {
        const int p = m_eingang.indexOf(';');
        if (p < 0)
            break;
        // Each command is passed with its ';'.
        const QByteArray b = m_eingang.left(p + 1);
        m_eingang.remove(0, p + 1);
        befehl(b);
    }
    // Input without any ';' is cut to its last 64 bytes once above 1024, so it cannot grow without
    // end.
    if (m_eingang.size() > 1024)
        m_eingang = m_eingang.right(64);
}

void TrackSim::befehl(const QByteArray &b)
{
    // Case matters: "RESET;" and "reset;" are different commands. Unknown commands are still
    // recorded, logged and signalled.
    const QString text = QString::fromLatin1(b);
    befehle << text;
    log(QStringLiteral("<- ") + text);
    if (b == "RESET;") {
        spurRelais.fill(false);
        lampen.fill(false);
        if (uhrNeustartBeiRESET)
            uhrNeustart();
        if (antwortAufReset)
            senden("OK;");
    } else if (b == "GI;") {
        // With the defaults the answer is "IN=8;BR=8;".
        senden("IN=" + QByteArray::number(eingänge) + ";BR=" + QByteArray::number(relais) + ";");
    } else if (b == "reset;") {
        ++resetAnzahl;
        spurRelais.fill(false);
        lampen.fill(false);
        if (uhrNeustartBeiReset)
            uhrNeustart();
    } else if (b.size() == 4 && (b[0] == 'B' || b[0] == 'A') && b[3] == ';') {
        // A non-digit gives an n outside the checked ranges and is ignored.
        const int n = b[1] - '0';
        const char z = b[2];
        if (z == '0' || z == '1') {
            if (b[0] == 'B' && n >= 1 && n <= 8)
                spurRelais[n] = z == '1';
            else if (b[0] == 'A' && n >= 1 && n <= 5)
                lampen[n] = z == '1';
        }
    }
    emit befehlEmpfangen(text);
}
