#include "race/RennLog.h"

#include "shell/Datenordner.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <QFile>
#include <QTime>
#include <deque>
#include <set>

namespace {
const QString TAG = QStringLiteral("frmRennFenster.");
const QString DATEI = QStringLiteral("RennenLog.csv");

enum class Fehlerart { Anlegen, Oeffnen, Schreiben };

struct Puffer {
    std::deque<QString> zeilen; // oldest first
    qint64 verworfen = 0;       // lines dropped since the last good write-out
    int neu = 0;                // lines buffered since the last write-out
    std::set<Fehlerart> gemeldet;
};

Puffer &puffer()
{
    static Puffer p;
    return p;
}

// One entry in "Fehler.txt" per kind of failure until a write-out succeeds.
void fehler(Fehlerart art, const QString &prozedur, const QString &grund)
{
    Puffer &p = puffer();
    if (p.gemeldet.count(art))
        return;
    p.gemeldet.insert(art);
    modError::melden(TAG + prozedur + QLatin1Char(' '),
                     DATEI + QStringLiteral(": ") + grund + QStringLiteral(" (")
                         + QString::number(p.zeilen.size()) + QStringLiteral(" Zeilen warten)"),
                     int(art) + 1);
}

QString markerZeile(qint64 anzahl)
{
    return RennLog::ZeileBilden(QStringLiteral("LogLuecke"), -1, QString::number(anzahl),
                                QString::number(modTimer::PcZeit(), 'f', 3), 0.0);
}

QByteArray zeile(const QString &text)
{
    return text.toUtf8() + "\r\n";
}
} // namespace

namespace RennLog {

QString dateiPfad()
{
    return Datenordner::datei(DATEI);
}

QString ZeileBilden(const QString &logText, int spur, const QString &name, const QString &stempel, double ieTmr)
{
    const QChar t = QLatin1Char(';');
    QString z = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + t + logText + t + name + t
                + QString::number(spur) + t + stempel + t;
    if (ieTmr > 0)
        z += QString::number(ieTmr, 'f', 3) + t;
    return z;
}

void RennenLoggen(const QString &logText, int spur, const QString &name, const QString &stempel, double ieTmr)
{
    sicher(TAG + QStringLiteral("RennenLoggen "), [&] {
        Puffer &p = puffer();
        const QString z = ZeileBilden(logText, spur, name, stempel, ieTmr);
        // After a failed write-out the next try waits for a full buffer of
        // new lines, so a file that cannot be written costs one try per 29
        // lines, not one per line.
        if (p.neu >= PufferZeilen - 1)
            RennLogSchreiben();
        p.zeilen.push_back(z);
        ++p.neu;
        // The file cannot be written: the oldest lines give way.
        while (p.zeilen.size() > size_t(PufferGrenze)) {
            p.zeilen.pop_front();
            ++p.verworfen;
        }
    });
}

bool Create_RennenLogFile()
{
    bool ok = false;
    sicher(TAG + QStringLiteral("Create_RennenLogFile "), [&] {
        QFile f(dateiPfad());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            fehler(Fehlerart::Anlegen, QStringLiteral("Create_RennenLogFile"), f.errorString());
            return;
        }
        const QByteArray kopf = zeile(QStringLiteral("Logfile"));
        ok = f.write(kopf) == kopf.size() && f.flush();
        if (!ok) {
            fehler(Fehlerart::Anlegen, QStringLiteral("Create_RennenLogFile"), f.errorString());
            f.close();
            QFile::remove(dateiPfad());
        }
    });
    return ok;
}

bool RennLogSchreiben()
{
    bool leer = false;
    sicher(TAG + QStringLiteral("RennLogSchreiben "), [&] {
        Puffer &p = puffer();
        if (p.zeilen.empty() && p.verworfen == 0) {
            leer = true;
            return;
        }
        p.neu = 0;
        const QString pfad = dateiPfad();
        if (!QFile::exists(pfad) && !Create_RennenLogFile())
            return;
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
            fehler(Fehlerart::Oeffnen, QStringLiteral("RennLogSchreiben"), f.errorString());
            return;
        }
        QByteArray block;
        if (p.verworfen > 0)
            block += zeile(markerZeile(p.verworfen));
        for (const QString &z : p.zeilen)
            block += zeile(z);
        const qint64 vorher = f.size();
        if (f.write(block) != block.size() || !f.flush()) {
            // Nothing half written stays behind: the lines go out whole
            // with the next write-out.
            const QString grund = f.errorString();
            f.resize(vorher);
            f.close();
            fehler(Fehlerart::Schreiben, QStringLiteral("RennLogSchreiben"), grund);
            return;
        }
        f.close();
        p.zeilen.clear();
        p.verworfen = 0;
        p.gemeldet.clear();
        leer = true;
    });
    return leer;
}

void RennLogLöschen()
{
    sicher(TAG + QStringLiteral("RennLogLoeschen "), [] {
        const QString pfad = dateiPfad();
        if (QFile::exists(pfad))
            QFile::remove(pfad);
        Puffer &p = puffer();
        p.zeilen.clear();
        p.verworfen = 0;
        p.neu = 0;
        p.gemeldet.clear();
    });
}

QStringList wartend()
{
    const Puffer &p = puffer();
    QStringList l;
    if (p.verworfen > 0)
        l << markerZeile(p.verworfen);
    for (const QString &z : p.zeilen)
        l << z;
    return l;
}

int zaehler()
{
    return int(puffer().zeilen.size()) + 1;
}

} // namespace RennLog
