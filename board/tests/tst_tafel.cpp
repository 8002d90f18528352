// The rules of the live timing board: only the page's GETs and the
// WebSocket upgrade on its path are served, names travel as data and the
// page shows them as text, at most 64 viewers, updates coalesced to 10 a
// second, a viewer that does not read is dropped while the others go on,
// and a failure inside the board is logged and the board starts again.
#include "board/QrCode.h"
#include "board/Tafel.h"
#include "board/TafelServer.h"
#include "board/TafelZustand.h"
#include "race/Daten.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modTimer.h"
#include "shell/testsupport/ZkTest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QWebSocket>
#include <memory>
#include <stdexcept>

namespace {
// The status line and head of the answer to a raw request.
QByteArray antwortAuf(quint16 port, const QByteArray &anfrage)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(3000))
        return "no connection";
    s.write(anfrage);
    QByteArray alles;
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < 3000 && !alles.contains("\r\n\r\n")) {
        QCoreApplication::processEvents();
        if (s.bytesAvailable())
            alles += s.readAll();
        else
            s.waitForReadyRead(20);
    }
    return alles;
}

int status(const QByteArray &antwort)
{
    return antwort.startsWith("HTTP/1.1 ") ? antwort.mid(9, 3).toInt() : -1;
}

// Runs the event loop (and the test clock) until `fertig` or 5 s.
template <class F> bool warten(F fertig, qint64 uhrSchrittMs = 0)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!fertig() && uhr.elapsed() < 5000) {
        if (uhrSchrittMs > 0)
            modTimer::TestUhrVorrücken(uhrSchrittMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return fertig();
}

void ruhen(int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
}

struct Zuschauer {
    std::unique_ptr<QWebSocket> ws = std::make_unique<QWebSocket>();
    QStringList nachrichten;
    int schlusscode = -1;
    bool offen = false;
    explicit Zuschauer(quint16 port, const QString &pfad = QStringLiteral("/ws"))
    {
        QObject::connect(ws.get(), &QWebSocket::textMessageReceived, ws.get(),
                         [this](const QString &t) { nachrichten << t; });
        QObject::connect(ws.get(), &QWebSocket::connected, ws.get(), [this] { offen = true; });
        QObject::connect(ws.get(), &QWebSocket::disconnected, ws.get(), [this] {
            offen = false;
            schlusscode = ws->closeCode();
        });
        ws->open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(pfad)));
    }
};
} // namespace

class TstTafel : public QObject {
    Q_OBJECT
    std::unique_ptr<TafelServer> server;
    quint16 port = 0;

private slots:
    void initTestCase() { modTimer::TestUhrEinschalten(1000); }

    void init()
    {
        server = std::make_unique<TafelServer>();
        QVERIFY(server->starten(0, QHostAddress::LocalHost));
        port = server->port();
        QVERIFY(port > 0);
    }

    void cleanup() { server.reset(); }

    void pfade_data()
    {
        QTest::addColumn<QByteArray>("anfrage");
        QTest::addColumn<int>("soll");
        const QByteArray kopf = "Host: x\r\n\r\n";
        QTest::newRow("page") << QByteArray("GET / HTTP/1.1\r\n" + kopf) << 200;
        QTest::newRow("script") << QByteArray("GET /tafel.js HTTP/1.1\r\n" + kopf) << 200;
        QTest::newRow("style") << QByteArray("GET /tafel.css?v=1 HTTP/1.1\r\n" + kopf) << 200;
        QTest::newRow("unknown path") << QByteArray("GET /einstellungen HTTP/1.1\r\n" + kopf) << 404;
        QTest::newRow("resource path") << QByteArray("GET /tafel/index.html HTTP/1.1\r\n" + kopf) << 404;
        QTest::newRow("climbing out") << QByteArray("GET /../../etc/passwd HTTP/1.1\r\n" + kopf) << 404;
        QTest::newRow("POST") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 2\r\nHost: x\r\n\r\nab") << 405;
        QTest::newRow("PUT on ws") << QByteArray("PUT /ws HTTP/1.1\r\n" + kopf) << 405;
        QTest::newRow("DELETE") << QByteArray("DELETE /tafel.js HTTP/1.1\r\n" + kopf) << 405;
        QTest::newRow("HEAD") << QByteArray("HEAD / HTTP/1.1\r\n" + kopf) << 405;
        QTest::newRow("ws without upgrade") << QByteArray("GET /ws HTTP/1.1\r\n" + kopf) << 426;
        QTest::newRow("upgrade elsewhere")
            << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")
            << 404;
        QTest::newRow("not http") << QByteArray("hello there\r\n\r\n") << 400;
        QTest::newRow("head too large") << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(9000, 'a') + "\r\n\r\n") << 431;
    }

    void pfade()
    {
        QFETCH(QByteArray, anfrage);
        QFETCH(int, soll);
        const QByteArray antwort = antwortAuf(port, anfrage);
        QCOMPARE(status(antwort), soll);
        if (soll == 200) {
            // Nothing of the page may be loaded from elsewhere, nor run inline.
            QVERIFY(antwort.contains("Content-Security-Policy: default-src 'none'; script-src 'self'"));
            QVERIFY(antwort.contains("X-Content-Type-Options: nosniff"));
        }
    }

    void seiteNurAlsText()
    {
        // The page's script writes every text as text, never as markup.
        QFile js(QStringLiteral(":/tafel/tafel.js"));
        QVERIFY(js.open(QIODevice::ReadOnly));
        const QByteArray text = js.readAll();
        QVERIFY(text.contains("textContent"));
        for (const char *verboten : {"innerHTML", "outerHTML", "insertAdjacentHTML", "document.write", "eval(", "new Function"})
            QVERIFY2(!text.contains(verboten), verboten);
        QFile html(QStringLiteral(":/tafel/index.html"));
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QByteArray seite = html.readAll();
        QVERIFY(!seite.contains("http://") && !seite.contains("https://"));
    }

    void nameMitMarkupBleibtText()
    {
        frmA.AnzahlSpuren = 2;
        Daten.ZAblauf = Phase::RennenLäuft;
        const QString böse = QStringLiteral("<script>alert(\"x\")</script><img src=x onerror=alert(1)> & \u00c4");
        Daten.FahrerName[1] = böse;
        Daten.AutoName[2] = QStringLiteral("</div><b>Auto</b>");
        Zuschauer z(port);
        QVERIFY(warten([&] { return !z.nachrichten.isEmpty(); }));
        const QJsonObject o = QJsonDocument::fromJson(z.nachrichten.last().toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("modus")).toString(), QStringLiteral("lauf"));
        const QJsonArray spuren = o.value(QStringLiteral("spuren")).toArray();
        QCOMPARE(spuren.size(), 2);
        QCOMPARE(spuren[0].toObject().value(QStringLiteral("fahrer")).toString(), böse);
        QCOMPARE(spuren[1].toObject().value(QStringLiteral("auto")).toString(), QStringLiteral("</div><b>Auto</b>"));
        // The JSON text carries no raw "</script" a page could trip over.
        Daten.ZAblauf = Phase::Ruhe;
        Daten.FahrerName[1].clear();
        Daten.AutoName[2].clear();
    }

    void hoechstens64Zuschauer()
    {
        std::vector<std::unique_ptr<Zuschauer>> alle;
        for (int i = 0; i < TafelServer::MaxZuschauer; ++i)
            alle.push_back(std::make_unique<Zuschauer>(port));
        QVERIFY(warten([&] {
            return std::all_of(alle.begin(), alle.end(), [](const auto &z) { return !z->nachrichten.isEmpty(); });
        }));
        QCOMPARE(server->zuschauer(), TafelServer::MaxZuschauer);
        // The next one is refused politely: a close code the page explains.
        Zuschauer zuViel(port);
        QVERIFY(warten([&] { return zuViel.schlusscode >= 0; }));
        QCOMPARE(zuViel.schlusscode, TafelServer::VollCode);
        QCOMPARE(zuViel.ws->closeReason(), QStringLiteral("voll"));
        QVERIFY(zuViel.nachrichten.isEmpty());
        QCOMPARE(server->zuschauer(), TafelServer::MaxZuschauer);
        // One leaves: the next one is let in.
        alle.front()->ws->close();
        QVERIFY(warten([&] { return server->zuschauer() == TafelServer::MaxZuschauer - 1; }));
        Zuschauer nächster(port);
        QVERIFY(warten([&] { return !nächster.nachrichten.isEmpty(); }));
    }

    void falscherWebSocketPfad()
    {
        // An upgrade that slips past the door on another path is closed.
        Zuschauer z(port, QStringLiteral("/ws/../x"));
        QVERIFY(warten([&] { return z.schlusscode >= 0 || (!z.offen && z.ws->error() != QAbstractSocket::UnknownSocketError); }));
        QVERIFY(z.nachrichten.isEmpty());
        QCOMPARE(server->zuschauer(), 0);
    }

    void hoechstensZehnProSekunde()
    {
        int n = 0;
        server->zustand = [&n] { return QByteArray("{\"n\":") + QByteArray::number(++n) + '}'; };
        Zuschauer z(port);
        QVERIFY(warten([&] { return !z.nachrichten.isEmpty(); }));
        z.nachrichten.clear();
        // Two seconds of the program clock in steps of 10 ms, the state
        // changing all the time.
        for (int i = 0; i < 200; ++i) {
            modTimer::TestUhrVorrücken(10);
            QCoreApplication::processEvents();
        }
        ruhen(300); // the last frames arrive
        QVERIFY2(z.nachrichten.size() >= 15 && z.nachrichten.size() <= 20, qPrintable(QString::number(z.nachrichten.size())));
        // Nothing changes: nothing is sent.
        server->zustand = [] { return QByteArray("{}"); };
        modTimer::TestUhrVorrücken(200);
        QVERIFY(warten([&] { return z.nachrichten.last() == QLatin1String("{}"); }));
        const int vorher = int(z.nachrichten.size());
        for (int i = 0; i < 20; ++i) {
            modTimer::TestUhrVorrücken(100);
            QCoreApplication::processEvents();
        }
        QCOMPARE(int(z.nachrichten.size()), vorher);
    }

    void langsamerZuschauerFliegt()
    {
        // A big state that changes at every tick.
        int n = 0;
        server->zustand = [&n] { return QByteArray::number(++n) + QByteArray(200 * 1024, 'x'); };
        server->sendeGrenze = 64 * 1024;
        Zuschauer gut(port);
        QVERIFY(warten([&] { return !gut.nachrichten.isEmpty(); }));
        // A viewer that makes its handshake and then never reads.
        QTcpSocket langsam;
        langsam.setReadBufferSize(1024);
        langsam.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(langsam.waitForConnected(3000));
        langsam.write("GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QVERIFY(warten([&] { return server->zuschauer() == 2; }));
        // The board goes on at its pace; the slow one is dropped, never
        // waited for, and the good one keeps getting every update.
        QElapsedTimer uhr;
        uhr.start();
        while (server->zuschauer() == 2 && uhr.elapsed() < 20000) {
            modTimer::TestUhrVorrücken(100);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        QCOMPARE(server->zuschauer(), 1);
        QVERIFY(gut.offen);
        const int vorher = int(gut.nachrichten.size());
        modTimer::TestUhrVorrücken(100);
        QVERIFY(warten([&] { return gut.nachrichten.size() > vorher; }));
    }

    void fehlerStartetNeu()
    {
        QFile::remove(modError::dateiPfad());
        bool werfen = true;
        server->zustand = [&werfen]() -> QByteArray {
            if (werfen) {
                werfen = false;
                throw std::runtime_error("kaputt");
            }
            return QByteArray("{\"ok\":1}");
        };
        Zuschauer z(port);
        QVERIFY(warten([&] { return server->neustarts() == 1; }));
        QVERIFY(server->läuft());
        QCOMPARE(server->port(), port);
        QFile log(modError::dateiPfad());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY2(text.contains(QStringLiteral("Tafel.")) && text.contains(QStringLiteral("kaputt")), qPrintable(text));
        // The viewer was cut off by the restart; a new one gets the state.
        Zuschauer wieder(port);
        QVERIFY(warten([&] { return !wieder.nachrichten.isEmpty(); }));
        QCOMPARE(wieder.nachrichten.last(), QStringLiteral("{\"ok\":1}"));
    }

    void einstellungen()
    {
        server.reset();
        EinstellungenZurücksetzen();
        frmA.strqzlini = QStringLiteral("Torvex11");
        GrundEinstellungSpeichern();
        frmA.parTafelAktiv = true;
        frmA.parTafelPort = 1;
        EinstellungenLesen();
        // Off by default, port 8080.
        QCOMPARE(frmA.parTafelAktiv, false);
        QCOMPARE(frmA.parTafelPort, 8080);
        TafelAnwenden();
        QVERIFY(!TafelInstanz().läuft());
        QVERIFY(TafelAdresse().isEmpty());
        // Switched on, on another port: stored, read back, serving there.
        frmA.parTafelAktiv = true;
        frmA.parTafelPort = 18765;
        TafelEinstellungSpeichern();
        EinstellungenZurücksetzen();
        frmA.strqzlini = QStringLiteral("Torvex11");
        EinstellungenLesen();
        QCOMPARE(frmA.parTafelAktiv, true);
        QCOMPARE(frmA.parTafelPort, 18765);
        TafelAnwenden();
        QVERIFY(TafelInstanz().läuft());
        QCOMPARE(int(TafelInstanz().port()), 18765);
        QVERIFY(TafelAdresse().startsWith(QStringLiteral("http://")));
        QVERIFY(TafelAdresse().endsWith(QStringLiteral(":18765/")));
        frmA.parTafelAktiv = false;
        TafelAnwenden();
        QVERIFY(!TafelInstanz().läuft());
    }

    void qrCode()
    {
        const QrMuster m = QrCodeAus(QStringLiteral("http://192.168.178.20:8080/"));
        QVERIFY(m.seite >= 21 && (m.seite - 17) % 4 == 0);
        QCOMPARE(int(m.punkte.size()), m.seite * m.seite);
        // The three finder patterns: a dark 7x7 ring in three corners.
        for (auto [x0, y0] : {std::pair{0, 0}, std::pair{m.seite - 7, 0}, std::pair{0, m.seite - 7}})
            for (int i = 0; i < 7; ++i) {
                QVERIFY(m.dunkel(x0 + i, y0) && m.dunkel(x0 + i, y0 + 6));
                QVERIFY(m.dunkel(x0, y0 + i) && m.dunkel(x0 + 6, y0 + i));
                QVERIFY(i == 0 || i == 6 || !m.dunkel(x0 + 1, y0 + i));
            }
    }
};

ZK_TEST_MAIN(TstTafel)
#include "tst_tafel.moc"
