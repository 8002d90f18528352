#include "race/RennLog.h"

#include "shell/Datenordner.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <deque>
#include <set>

namespace {
const QString TAG_RENNLOG = QStringLiteral("frmRennFenster.");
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
    modError::melden(TAG_RENNLOG + prozedur + QLatin1Char(' '),
                     DATEI + QStringLiteral(": ") + grund + QStringLiteral(" (") + QString::number(p.zeilen.size())
                         + QStringLiteral(" Zeilen warten)"),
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

// The system's decimal mark.
QString dezimalzeichen()
{
    return QLocale().decimalPoint();
}

// Every number of a field with the system's decimal mark, however the caller
// formatted it: a "." or "," between two digits is the decimal mark (the
// numbers of the log carry no group separators).
QString mitDezimalzeichen(const QString &feld)
{
    static const QRegularExpression marke(QStringLiteral("(?<=\\d)[.,](?=\\d)"));
    QString t = feld;
    return t.replace(marke, dezimalzeichen());
}

// Two details handed over as one text, "TmrAktl:1.234 TmrAlt:1.000": the
// first belongs in the name field, the second in the PC-clock field.
const QRegularExpression &zweiDetails()
{
    static const QRegularExpression r(QStringLiteral("^(\\S+:\\S*) (\\S+:\\S*)$"));
    return r;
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
    QString nameFeld = name, stempelFeld = stempel;
    // A detail line: its two details in their two fields.
    if (logText == QLatin1String("'-") && nameFeld.isEmpty())
        if (const auto m = zweiDetails().match(stempelFeld); m.hasMatch()) {
            nameFeld = m.captured(1);
            stempelFeld = m.captured(2);
        }
    // One decimal mark in the whole file.  The name field holds a number
    // only on race events and detail lines; on the others it is the driver's
    // name, written as it is.
    if (spur < 1 || logText == QLatin1String("'-"))
        nameFeld = mitDezimalzeichen(nameFeld);
    stempelFeld = mitDezimalzeichen(stempelFeld);
    QString z = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + t + logText + t + nameFeld + t
                + QString::number(spur) + t + stempelFeld + t;
    if (ieTmr > 0)
        z += mitDezimalzeichen(QString::number(ieTmr, 'f', 3)) + t;
    return z;
}

void RennenLoggen(const QString &logText, int spur, const QString &name, const QString &stempel, double ieTmr)
{
    sicher(TAG_RENNLOG + QStringLiteral("RennenLoggen "), [&] {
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
    sicher(TAG_RENNLOG + QStringLiteral("Create_RennenLogFile "), [&] {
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
    sicher(TAG_RENNLOG + QStringLiteral("RennLogSchreiben "), [&] {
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
    sicher(TAG_RENNLOG + QStringLiteral("RennLogLoeschen "), [] {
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

int zähler()
{
    return int(puffer().zeilen.size()) + 1;
}

} // namespace RennLog
