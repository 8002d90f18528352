// The server of the live timing board.
//
// One page (board/seite: page, script and style from the program's
// resources) over HTTP, and the board's state pushed as JSON over a
// WebSocket on "/ws".  Everything runs on the one event loop and nothing
// here ever waits for a client:
//   - Read-only: only a GET of the page's paths or the WebSocket upgrade on
//     "/ws" is served; anything else gets an HTTP error and is closed.
//     What a client sends over its WebSocket is ignored.
//   - At most `MaxZuschauer` viewers; the next one is closed at once with
//     the board's close code `VollCode`, which the page explains.
//   - Updates are coalesced: the state is built once per tick (100 ms) and
//     sent to a viewer only when it changed, at most 10 times a second.
//   - A viewer whose unsent data grows past `sendeGrenze` is dropped.
//   - A failure inside the board is logged ("Fehler.txt") and the server
//     starts again on the same port; the race goes on.
#pragma once

#include "shell/modTimer.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QHttpServer;
class QTcpSocket;
class QWebSocket;
class TafelPforte;

class TafelServer : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxZuschauer = 64;
    static constexpr qint64 SendeGrenzeStandard = 256 * 1024;
    static constexpr int TaktMs = 100;
    // Close code of a refused viewer: the board is full, come back later.
    static constexpr int VollCode = 4013;

    explicit TafelServer(QObject *parent = nullptr);
    ~TafelServer() override;

    // Listens on the port (0: any free port, for tests); false when the
    // port cannot be had (the reason is logged).
    bool starten(quint16 port, const QHostAddress &adresse = QHostAddress::Any);
    void stoppen();
    bool läuft() const;
    quint16 port() const;
    int zuschauer() const { return int(m_zuschauer.size()); }
    // Restarts after failures so far (tests).
    int neustarts() const { return m_neustarts; }

    // The state sent to the viewers (TafelZustandJson); replaceable in tests.
    std::function<QByteArray()> zustand;
    qint64 sendeGrenze = SendeGrenzeStandard;

private:
    struct Zuschauer {
        std::unique_ptr<QWebSocket> ws;
        qint64 ausstehend = 0;  // bytes handed to the socket and not yet written
        qint64 version = -1;    // state version last sent
        qint64 zuletztMs = 0;   // program clock of the last send
    };

    void neuerZuschauer();
    void takt();
    void senden(Zuschauer &z);
    void entfernen(QWebSocket *ws);
    void schließen(QWebSocket *ws, int code, const QString &grund);
    void fehler(const QString &wo, const QString &was);
    template <class F> void geschützt(const char *wo, F &&f);

    QHostAddress m_adresse;
    quint16 m_port = 0;
    bool m_gewollt = false;
    int m_neustarts = 0;
    std::unique_ptr<QHttpServer> m_http;
    TafelPforte *m_pforte = nullptr; // owned by m_http
    std::vector<Zuschauer> m_zuschauer;
    ZkTimer m_takt;
    QByteArray m_stand;
    QString m_standText;
    qint64 m_version = 0;
};
