/*
 * Gathers communication-log lines in one process-wide buffer and writes them to ComLog.txt in the
 * data folder in batches, moving a full file to ComLog.1.txt first. speichern appends a stamped
 * line and either writes at once at 64 KiB or arms a single-shot timer that is started only when
 * idle, so the half second counts from the batch's first line; a quit hook writes the rest.
 * Separately, interface error entries are rate-limited per key before they reach modError, and a
 * serial port's break is described by polling its handle.
 */
#include "interface/ComLog.h"

#include "shell/Datenordner.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSerialPort>
#include <QTime>

#include <poll.h>

namespace ComLog {
namespace {
constexpr qsizetype kStapelBytes = 64 * 1024; // a batch is written at this size
constexpr int kStapelMs = 500;                // ... or this long after its first line

struct Puffer {
    QByteArray zeilen;
    qint64 grenze = 16 * 1024 * 1024;
    int schreibvorgänge = 0;
    // A QPointer reads as null once the timer is deleted with its parent, and the next call then
    // builds a new one.
    QPointer<ZkTimer> timer;
    bool endeAngemeldet = false; // written once more when the program ends
};

Puffer &puffer()
{
    static Puffer p;
    return p;
}

QString pfad()
{
    return Datenordner::datei(QStringLiteral("ComLog.txt"));
}

void timerStarten(Puffer &p)
{
    // Without an application object there is no timer and no quit hook; lines then wait for 64 KiB
    // or an explicit schreiben.
    if (!QCoreApplication::instance())
        return;
    if (!p.endeAngemeldet) {
        p.endeAngemeldet = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { ComLog::schreiben(); });
    }
    if (!p.timer) {
        p.timer = new ZkTimer(QCoreApplication::instance());
        p.timer->setSingleShot(true);
        p.timer->setInterval(kStapelMs);
        QObject::connect(p.timer.data(), &ZkTimer::timeout, [] { sicher(QStringLiteral("ComLog.schreiben "), [] { ComLog::schreiben(); }); });
    }
    if (!p.timer->isActive())
        p.timer->start();
}
} // namespace

void speichern(const QString &text)
{
    Puffer &p = puffer();
    // toLatin1 turns characters outside Latin-1 into question marks.
    p.zeilen += (QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(": ") + text).toLatin1();
    p.zeilen += "\r\n";
    if (p.zeilen.size() >= kStapelBytes)
        schreiben();
    else
        timerStarten(p);
}

void schreiben()
{
    Puffer &p = puffer();
    if (p.timer)
        p.timer->stop();
    if (p.zeilen.isEmpty())
        return;
    const QString datei = pfad();
    QFile f(datei);
    // -1 for an absent file keeps the rotation below from running.
    const qint64 größe = f.exists() ? f.size() : -1;
    if (größe >= 0 && größe + p.zeilen.size() > p.grenze) {
        // One predecessor is kept; the older one goes.
        const QString vorgänger = Datenordner::datei(QStringLiteral("ComLog.1.txt"));
        QFile::remove(vorgänger);
        // If renaming fails the full file is deleted, so the cap still holds.
        if (!QFile::rename(datei, vorgänger))
            QFile::remove(datei);
    }
    const bool neu = !f.exists();
    if (!f.open(QIODevice::Append | QIODevice::WriteOnly)) {
        // Not writable (folder gone, disk full): drop the batch instead of
        // letting it grow without end.
        p.zeilen.clear();
        return;
    }
    if (neu)
        f.write("ComLogfile\r\n");
    // A single batch larger than the cap keeps only its newest part.
    if (p.zeilen.size() > p.grenze) {
        // Example: cap 1024 and a batch of 1500 bytes; the search for a line end starts at byte
        // 476, and everything up to and including that line end goes, so the rest starts with a
        // whole line; with no line end after that point the whole batch goes.
        const qsizetype ab = p.zeilen.indexOf("\r\n", p.zeilen.size() - p.grenze);
        p.zeilen.remove(0, ab < 0 ? p.zeilen.size() : ab + 2);
    }
    f.write(p.zeilen);
    ++p.schreibvorgänge;
    p.zeilen.clear();
}

void setGrenze(qint64 grenzeBytes)
{
    puffer().grenze = std::max<qint64>(grenzeBytes, 1024);
}

qint64 grenze()
{
    return puffer().grenze;
}

int schreibvorgänge()
{
    return puffer().schreibvorgänge;
}
} // namespace ComLog

namespace SchnittstellenFehler {
namespace {
struct Eintrag {
    qint64 letztesMs = 0;
    int ausgelassen = 0;
};
QHash<QString, Eintrag> &liste()
{
    static QHash<QString, Eintrag> h;
    return h;
}
} // namespace

void melden(const QString &tag, const QString &text, int nummer, const QString &art)
{
    const QString schlüssel = tag + QLatin1Char('|') + QString::number(nummer) + QLatin1Char('|') + art;
    const qint64 jetzt = modTimer::PcZeitMs();
    auto &h = liste();
    auto it = h.find(schlüssel);
    // The 10 s count from the last reported entry, not the last call: reported at 0 s, calls at 3
    // s and 8 s are counted, and a call at 12 s is reported with "(2 weitere …)" and restarts the
    // count.
    if (it != h.end() && jetzt - it->letztesMs < 10000) {
        ++it->ausgelassen;
        return;
    }
    QString zusatz;
    if (it != h.end() && it->ausgelassen > 0)
        zusatz = QStringLiteral(" (%1 weitere seit der letzten Meldung)").arg(it->ausgelassen);
    h[schlüssel] = Eintrag{jetzt, 0};
    modError::melden(tag, text + zusatz, nummer);
}

void zurücksetzen()
{
    liste().clear();
}

QString leitungsFehler(const QSerialPort &port)
{
    pollfd f{port.handle(), POLLIN, 0};
    // poll with timeout 0 only looks; hang-up, error or an invalid handle means the far end is
    // gone.
    if (f.fd >= 0 && ::poll(&f, 1, 0) > 0 && (f.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        return QStringLiteral("die Gegenstelle hat die Leitung geschlossen (Gerät entfernt oder Simulator beendet)");
    return port.errorString();
}
} // namespace SchnittstellenFehler
