// A simulated track interface on a pseudo-terminal.
//
// TrackSim creates a pty, links its device path to a chosen path (for the
// setting [Ports] COM1=<path>) and speaks the interface's side of the
// protocol: it answers "RESET;" with "OK;", sends heartbeats, reports its
// inputs and relays ("IN=", "BR=") after "GI;", obeys and records the relay
// and lamp commands and "reset;", and sends lane impulses with time stamps
// of its own millisecond clock.  Faults can be injected on demand.
//
// Everything runs on the event loop (QSocketNotifier, ZkTimer); with the
// test clock of modTimer the heartbeats and laps advance only when a test
// moves the clock.  The clock itself can be replaced (setUhr).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QSocketNotifier;
class ZkTimer;

class TrackSim : public QObject {
    Q_OBJECT
public:
    explicit TrackSim(QObject *parent = nullptr);
    ~TrackSim() override;

    // Creates the pty and (when linkPfad is not empty) the symbolic link to
    // its device.  A link to a pseudo-terminal already at linkPfad (left by
    // an earlier run, or a run still going) is replaced in one step;
    // anything else there is left alone and the call fails, fehler()
    // saying what is there.  The link is removed again when the simulator
    // closes or the line goes down, while it is still its own.
    bool öffnen(const QString &linkPfad = QString());
    void schließen();
    bool offen() const { return m_master >= 0; }
    QString gerätePfad() const { return m_slavePfad; }
    QString linkPfad() const { return m_link; }
    QString fehler() const { return m_fehler; }
    // Bytes written here that the program has not read yet (0 while the
    // line is down), and bytes the program wrote that are not read here yet.
    int ungelesen() const;
    int unbearbeitet() const;

    // The far end goes away (as an unplugged adapter); with wiederNachMs >= 0
    // it comes back after that many ms (ZkTimer) under the same link path.
    void trennen(int wiederNachMs = -1);
    bool wiederverbinden();

    // ---- configuration
    void setUhr(std::function<qint64()> uhr) { m_uhr = std::move(uhr); }
    qint64 uhrMs() const;                     // the interface clock
    void uhrNeustart();                       // clock back to zero
    int eingänge = 8;                         // "IN="
    int relais = 8;                           // "BR="
    bool antwortAufReset = true;              // answer "RESET;" with "OK;" (relays and lamps off)
    bool uhrNeustartBeiReset = true;          // "reset;" restarts the clock
    bool uhrNeustartBeiRESET = false;         // "RESET;" restarts the clock
    bool uhrNeustartBeiWiederverbinden = false;
    void setHerzschlag(int ms);               // 0 = off
    void setRundenzeit(int spur, int ms);     // 0 = off
    // Impulses while the line is down: with -1 they are lost; with n >= 0
    // the interface holds them with their stamps and, once the line is
    // back, sends them after its n-th heartbeat (0: at once).  Until then
    // new impulses queue behind them; heartbeats go out at once.
    int rückstandNachHerzschlägen = -1;
    void setProtokoll(std::function<void(const QString &)> f) { m_protokoll = std::move(f); }

    // ---- sending (raw and by message)
    bool senden(const QByteArray &daten);
    static QByteArray impulsText(int spur, qint64 zeitMs);
    void impuls(int spur);                    // now
    void impulsZu(int spur, qint64 zeitMs);   // with a given stamp
    void herzschlag();
    void chaos(bool an);                      // "C1;" / "C0;"
    void brücke(bool an);                     // "X1;" / "X0;"
    // Faults
    void prellen(int spur, int abstandMs = 3);          // impulse and a bounce after abstandMs
    void zweitesAuto(int spur, int abstandMs = 300);    // impulse now, a second car abstandMs later (ZkTimer)
    void müll(int anzahl);                              // random bytes, no ";" among them
    // Dense line noise: `anzahl` bytes, mostly from the protocol's own
    // characters (";" included), so that broken messages full of "C1",
    // "C0", "S" and "H:" reach the program.  No message of it is exactly a
    // caution or bypass switch ("C0;", "C1;", "X0;", "X1;"), counting the
    // bytes sent before it.  Returns what was sent.
    QByteArray rauschen(int anzahl);
    // The next impulse of `spur` goes out with bit `bit` of its stamp flipped.
    void bitfehler(int spur, int bit);
    // Sends the first `teil` bytes of a message now and the rest after nachMs (ZkTimer).
    void geteilt(const QByteArray &meldung, int teil, int nachMs);
    // n messages in one write: impulses of all lanes in turn.
    void salve(int anzahl);

    // ---- what the program sent
    QStringList befehle;                      // every command in order
    std::array<bool, 9> spurRelais{};         // 1..8
    std::array<bool, 6> lampen{};             // 1..5
    int resetAnzahl = 0;                      // "reset;" received

signals:
    void befehlEmpfangen(const QString &befehl);
    void verbindungGeaendert(bool offen);

private:
    void lesen();
    void befehl(const QByteArray &b);
    void log(const QString &text);
    bool linkSetzen(const QString &linkPfad, const QByteArray &gerät);
    void linkEntfernen();

    int m_master = -1;
    int m_slaveHalten = -1;  // keeps the pty alive while the program has it closed
    QString m_slavePfad;
    QString m_link;
    QString m_fehler;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_eingang;
    std::function<qint64()> m_uhr;
    qint64 m_uhrNull = 0;
    ZkTimer *m_herz = nullptr;
    std::array<ZkTimer *, 9> m_runden{};
    ZkTimer *m_wieder = nullptr;
    std::function<void(const QString &)> m_protokoll;
    quint32 m_zufall = 12345;
    QByteArray m_rest;          // sent after the last ";" (its last 4 bytes)
    QByteArray m_rückstand;     // impulses held back
    int m_herzBisRückstand = 0; // heartbeats still to send before them
    std::array<int, 9> m_bitfehler{-1, -1, -1, -1, -1, -1, -1, -1, -1};
};
