#include "board/TafelServer.h"

#include "board/TafelZustand.h"
#include "shell/modError.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <exception>

namespace {
const QString tag = QStringLiteral("Tafel.");

// The paths the page is made of, and the WebSocket's path.
struct Datei {
    const char *pfad;
    const char *ressource;
    const char *typ;
};
const Datei dateien[] = {
    {"/", ":/tafel/index.html", "text/html; charset=utf-8"},
    {"/tafel.js", ":/tafel/tafel.js", "text/javascript; charset=utf-8"},
    {"/tafel.css", ":/tafel/tafel.css", "text/css; charset=utf-8"},
};
const QByteArray wsPfad = QByteArrayLiteral("/ws");

// A request head may not be larger; nor may a request take longer to arrive.
constexpr int MaxKopf = 8192;
constexpr int KopfFristMs = 5000;
// Connections whose request head is still being read.
constexpr int MaxPrüfend = 2 * TafelServer::MaxZuschauer;
// A failed board starts again after this pause (a failure that repeats
// does not spin).
constexpr int NeustartMs = 500;

QByteArray statusText(int code)
{
    switch (code) {
    case 400: return QByteArrayLiteral("Bad Request");
    case 404: return QByteArrayLiteral("Not Found");
    case 405: return QByteArrayLiteral("Method Not Allowed");
    case 426: return QByteArrayLiteral("Upgrade Required");
    case 431: return QByteArrayLiteral("Request Header Fields Too Large");
    default: return QByteArrayLiteral("Service Unavailable");
    }
}
} // namespace

// The door of the board: reads the head of each new request before the
// HTTP server sees it.  Only a GET of the page's paths, or a WebSocket
// upgrade on its path, is let through; anything else is answered with an
// HTTP error and closed.
class TafelPforte : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

    static void abweisen(QTcpSocket *s, int code)
    {
        const QByteArray text = statusText(code);
        QByteArray antwort = "HTTP/1.1 " + QByteArray::number(code) + ' ' + text + "\r\n";
        if (code == 405)
            antwort += "Allow: GET\r\n";
        if (code == 426)
            antwort += "Upgrade: websocket\r\n";
        antwort += "Content-Type: text/plain; charset=utf-8\r\nContent-Length: " + QByteArray::number(text.size() + 1)
                   + "\r\nConnection: close\r\n\r\n" + text + '\n';
        s->write(antwort);
        s->disconnectFromHost();
    }

    // The answer to a request head: 0 let it through, else the HTTP status.
    static int urteil(const QByteArray &kopf)
    {
        const int zeilenEnde = kopf.indexOf("\r\n");
        const QList<QByteArray> teile = kopf.left(zeilenEnde).split(' ');
        if (teile.size() != 3 || !teile[2].startsWith("HTTP/1."))
            return 400;
        if (teile[0] != "GET")
            return 405;
        QByteArray pfad = teile[1];
        if (const int q = pfad.indexOf('?'); q >= 0)
            pfad.truncate(q);
        bool upgrade = false;
        for (const QByteArray &z : kopf.mid(zeilenEnde + 2).split('\n')) {
            const int dp = z.indexOf(':');
            if (dp > 0 && z.left(dp).trimmed().toLower() == "upgrade")
                upgrade = z.mid(dp + 1).trimmed().toLower() == "websocket";
        }
        if (pfad == wsPfad)
            return upgrade ? 0 : 426;
        if (upgrade)
            return 404;
        for (const Datei &d : dateien)
            if (pfad == d.pfad)
                return 0;
        return 404;
    }

protected:
    void incomingConnection(qintptr deskriptor) override
    {
        auto *s = new QTcpSocket(this);
        if (!s->setSocketDescriptor(deskriptor)) {
            delete s;
            return;
        }
        if (m_prüfend >= MaxPrüfend) {
            abweisen(s, 503);
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            return;
        }
        ++m_prüfend;
        auto *frist = new QTimer(s);
        frist->setSingleShot(true);
        auto fertig = std::make_shared<bool>(false);
        auto loslassen = [this, fertig, frist] {
            if (*fertig)
                return false;
            *fertig = true;
            --m_prüfend;
            frist->stop();
            return true;
        };
        auto lesen = connect(s, &QTcpSocket::readyRead, this, [this, s, loslassen] {
            if (!s->isOpen())
                return;
            const QByteArray kopf = s->peek(MaxKopf);
            if (!kopf.contains("\r\n\r\n")) {
                if (kopf.size() >= MaxKopf && loslassen())
                    abweisen(s, 431);
                return;
            }
            if (!loslassen())
                return;
            if (const int code = urteil(kopf.left(kopf.indexOf("\r\n\r\n") + 2))) {
                abweisen(s, code);
                return;
            }
            // Through to the HTTP server, which reads the head again.
            disconnect(s, &QTcpSocket::readyRead, this, nullptr);
            addPendingConnection(s);
            emit newConnection();
            QMetaObject::invokeMethod(
                s,
                [s] {
                    if (s->isOpen() && s->bytesAvailable() > 0)
                        emit s->readyRead();
                },
                Qt::QueuedConnection);
        });
        Q_UNUSED(lesen);
        connect(frist, &QTimer::timeout, this, [s, loslassen] {
            if (loslassen())
                s->abort();
        });
        connect(s, &QTcpSocket::disconnected, this, [s, loslassen] {
            if (loslassen())
                s->deleteLater();
        });
        frist->start(KopfFristMs);
    }

private:
    int m_prüfend = 0;
};

TafelServer::TafelServer(QObject *parent) : QObject(parent), zustand(TafelZustandJson)
{
    m_takt.setInterval(TaktMs);
    connect(&m_takt, &ZkTimer::timeout, this, [this] { geschützt("takt", [this] { takt(); }); });
}

TafelServer::~TafelServer()
{
    stoppen();
}

template <class F> void TafelServer::geschützt(const char *wo, F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        fehler(QString::fromUtf8(wo), QString::fromStdString(e.what()));
    } catch (...) {
        fehler(QString::fromUtf8(wo), QStringLiteral("Unbekannter Fehler"));
    }
}

void TafelServer::fehler(const QString &wo, const QString &was)
{
    modError::melden(tag + wo + QLatin1Char(' '), was, -1);
    // The board starts again on its port, once the event loop is back; its
    // viewers reconnect by themselves.
    QTimer::singleShot(NeustartMs, this, [this] {
        if (!m_gewollt)
            return;
        const quint16 port = m_port;
        const QHostAddress adresse = m_adresse;
        stoppen();
        ++m_neustarts;
        starten(port, adresse);
    });
}

bool TafelServer::starten(quint16 port, const QHostAddress &adresse)
{
    stoppen();
    m_gewollt = true;
    m_adresse = adresse;
    bool ok = false;
    geschützt("starten", [&] {
        m_http = std::make_unique<QHttpServer>();
        for (const Datei &d : dateien) {
            const QString ressource = QString::fromUtf8(d.ressource);
            const QByteArray typ = d.typ;
            m_http->route(QString::fromUtf8(d.pfad), QHttpServerRequest::Method::Get, [ressource, typ] {
                QFile f(ressource);
                if (!f.open(QIODevice::ReadOnly))
                    return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
                return QHttpServerResponse(typ, f.readAll());
            });
        }
        // The upgrade on "/ws" is taken over by the WebSocket part only
        // when a route takes the request; this one writes nothing.  (A GET
        // of "/ws" without the upgrade never gets here: the door answers it.)
        m_http->route(QString::fromLatin1(wsPfad), QHttpServerRequest::Method::Get,
                      [](const QHttpServerRequest &, QHttpServerResponder &&) {});
        m_http->afterRequest([](QHttpServerResponse &&r) {
            r.setHeader(QByteArrayLiteral("Content-Security-Policy"),
                        QByteArrayLiteral("default-src 'none'; script-src 'self'; style-src 'self'; "
                                          "connect-src 'self'; img-src 'self' data:; base-uri 'none'; "
                                          "form-action 'none'; frame-ancestors 'none'"));
            r.setHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
            r.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store"));
            r.setHeader(QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer"));
            return std::move(r);
        });
        connect(m_http.get(), &QHttpServer::newWebSocketConnection, this,
                [this] { geschützt("verbinden", [this] { neuerZuschauer(); }); });
        m_pforte = new TafelPforte;
        if (!m_pforte->listen(adresse, port)) {
            modError::melden(tag + QStringLiteral("starten "),
                             QStringLiteral("Port %1: %2").arg(port).arg(m_pforte->errorString()), -1);
            delete m_pforte;
            m_pforte = nullptr;
            m_http.reset();
            return;
        }
        m_port = m_pforte->serverPort();
        m_http->bind(m_pforte);
        ok = true;
    });
    return ok;
}

void TafelServer::stoppen()
{
    m_gewollt = false;
    m_takt.stop();
    for (Zuschauer &z : m_zuschauer) {
        QWebSocket *ws = z.ws.release();
        ws->disconnect(this);
        ws->abort();
        ws->deleteLater();
    }
    m_zuschauer.clear();
    m_pforte = nullptr;
    m_http.reset();
    m_stand.clear();
}

bool TafelServer::läuft() const
{
    return m_pforte && m_pforte->isListening();
}

quint16 TafelServer::port() const
{
    return läuft() ? m_pforte->serverPort() : 0;
}

void TafelServer::neuerZuschauer()
{
    while (m_http && m_http->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> ws = m_http->nextPendingWebSocketConnection();
        if (!ws)
            continue;
        QWebSocket *w = ws.get();
        if (w->requestUrl().path() != QLatin1String(wsPfad)) {
            schließen(ws.release(), QWebSocketProtocol::CloseCodePolicyViolated, QString());
            continue;
        }
        if (zuschauer() >= MaxZuschauer) {
            // Refused politely: the page tells the viewer to come back later.
            schließen(ws.release(), VollCode, QStringLiteral("voll"));
            continue;
        }
        // Read-only: whatever a viewer sends is small and ignored.
        w->setMaxAllowedIncomingFrameSize(1024);
        w->setMaxAllowedIncomingMessageSize(1024);
        connect(w, &QWebSocket::bytesWritten, this, [this, w](qint64 n) {
            for (Zuschauer &z : m_zuschauer)
                if (z.ws.get() == w)
                    z.ausstehend = std::max<qint64>(0, z.ausstehend - n);
        });
        connect(w, &QWebSocket::disconnected, this, [this, w] { entfernen(w); });
        m_zuschauer.push_back(Zuschauer{std::move(ws)});
        // The newcomer gets the state at once.
        const QByteArray jetzt = zustand();
        if (jetzt != m_stand) {
            m_stand = jetzt;
            m_standText = QString::fromUtf8(jetzt);
            ++m_version;
        }
        senden(m_zuschauer.back());
        if (!m_takt.isActive())
            m_takt.start();
    }
}

void TafelServer::schließen(QWebSocket *w, int code, const QString &grund)
{
    // The close frame goes out before the socket goes; a peer that does not
    // answer it is cut off after a moment.
    w->setParent(this);
    connect(w, &QWebSocket::disconnected, w, &QObject::deleteLater);
    QTimer::singleShot(2000, w, [w] {
        w->abort();
        w->deleteLater();
    });
    w->close(QWebSocketProtocol::CloseCode(code), grund);
}

void TafelServer::entfernen(QWebSocket *ws)
{
    auto it = std::find_if(m_zuschauer.begin(), m_zuschauer.end(), [ws](const Zuschauer &z) { return z.ws.get() == ws; });
    if (it == m_zuschauer.end())
        return;
    QWebSocket *w = it->ws.release();
    m_zuschauer.erase(it);
    w->disconnect(this);
    w->deleteLater();
    if (m_zuschauer.empty())
        m_takt.stop();
}

void TafelServer::senden(Zuschauer &z)
{
    z.version = m_version;
    z.zuletztMs = modTimer::PcZeitMs();
    z.ausstehend += z.ws->sendTextMessage(m_standText);
}

void TafelServer::takt()
{
    if (m_zuschauer.empty()) {
        m_takt.stop();
        return;
    }
    const QByteArray jetzt = zustand();
    if (jetzt != m_stand) {
        m_stand = jetzt;
        m_standText = QString::fromUtf8(jetzt);
        ++m_version;
    }
    const qint64 nun = modTimer::PcZeitMs();
    std::vector<QWebSocket *> zuLangsam;
    for (Zuschauer &z : m_zuschauer) {
        // A viewer that does not take what it was sent is dropped, never
        // waited for.
        if (z.ausstehend > sendeGrenze) {
            zuLangsam.push_back(z.ws.get());
            continue;
        }
        if (z.version != m_version && nun - z.zuletztMs >= TaktMs)
            senden(z);
    }
    for (QWebSocket *w : zuLangsam) {
        // A phone on a weak network is no fault of the program: noted on
        // the console only.
        qInfo("Tafel: viewer %s too slow, dropped", qPrintable(w->peerAddress().toString()));
        w->abort();
        entfernen(w);
    }
}
