#include "interface/ComLog.h"

#include "shell/Datenordner.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <QFile>
#include <QHash>
#include <QTime>

namespace ComLog {
void speichern(const QString &text)
{
    QFile f(Datenordner::datei(QStringLiteral("ComLog.txt")));
    const bool neu = !f.exists();
    if (!f.open(QIODevice::Append | QIODevice::WriteOnly))
        return;
    QByteArray out;
    if (neu)
        out += "ComLogfile\r\n";
    out += (QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(": ") + text).toLatin1() + "\r\n";
    f.write(out);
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

void melden(const QString &tag, const QString &text, int nummer)
{
    const QString schlüssel = tag + QLatin1Char('|') + QString::number(nummer);
    const qint64 jetzt = modTimer::PcZeitMs();
    auto &h = liste();
    auto it = h.find(schlüssel);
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
} // namespace SchnittstellenFehler
