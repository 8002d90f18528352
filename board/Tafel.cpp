#include "board/Tafel.h"

#include "shell/Einstellungen.h"
#include "shell/modError.h"

#include <QNetworkInterface>

TafelServer &TafelInstanz()
{
    static TafelServer *server = new TafelServer; // lives as long as the program
    return *server;
}

void TafelAnwenden()
{
    TafelServer &t = TafelInstanz();
    const int port = frmA.parTafelPort;
    if (!frmA.parTafelAktiv) {
        t.stoppen();
        return;
    }
    if (port < 1 || port > 65535) {
        modError::melden(QStringLiteral("Tafel.anwenden "), QStringLiteral("Port %1 ungültig").arg(port), -1);
        t.stoppen();
        return;
    }
    if (t.läuft() && t.port() == port)
        return;
    t.starten(quint16(port));
}

QString TafelAdresse()
{
    const TafelServer &t = TafelInstanz();
    if (!t.läuft())
        return QString();
    // The first IPv4 address of an interface that is up and not the
    // loopback: the one a phone on the same network reaches.
    const QString host = [] {
        for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
            const auto f = i.flags();
            if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) || (f & QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry &e : i.addressEntries())
                if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
                    return e.ip().toString();
        }
        return QStringLiteral("localhost");
    }();
    return QStringLiteral("http://%1:%2/").arg(host).arg(t.port());
}
