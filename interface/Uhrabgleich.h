// Continuity of the interface clock, and the check of every stamp.
//
// Every stamp of the interface (impulses, and heartbeats once they are seen
// to carry the same clock) passes here.  The clock is tied to the PC clock:
// a stamp cannot lie ahead of the interface time expected now, and it
// cannot lie far behind the freshest stamp seen.  What fits is mapped onto
// one continuous time base and handed on at once.
//  - A counter wrap (16, 24 or 32 bits) that lands where the PC clock says
//    the interface is now is bridged exactly, at once.
//  - Any other stamp that does not fit is never believed on its own.  It is
//    held back as the start of a possible jump of the interface clock (it
//    started again, or jumped ahead); the jump is believed only when the
//    next kBestätigungen stamps agree with it.  Then the held impulses are
//    handed on in order and the jump is reported.  A clock up to a minute
//    ahead means the PC read earlier stamps late: the tie to the PC clock
//    follows and every stamp stays exact.  Otherwise the time base
//    continues where the PC clock says, and a lane's first lap across the
//    jump is an estimate, flagged `geschätzt`.  A stamp that fits the old
//    time base in between refutes the jump: the held stamps are refused.
//    A single bad stamp (a bit error, line noise that reads as an impulse)
//    thus costs at most its own lane that one pass, and no other lane
//    anything.
//  - When the program has told the interface to reset (the "reset;" of a
//    new heat, the "RESET;" of the search outside a heat), its clock may
//    begin again from zero, and stamps it sent before it took the command
//    may still come after it, read late.  A clock that then begins again,
//    from no earlier than the command, within kRücksetzFristMs of the first
//    stamp after it, is that reset, not a jump: confirmed like a jump, but
//    neither reported nor an estimate.  Any other jump, and a restart later
//    on, is one.
//  - After a reconnection in mid-heat the interface may send the impulses
//    it held during the outage, before or after its first heartbeats: for
//    a while stamps back to the last one before the outage fit, whatever
//    came first, and keep their exact times.  A reconnection outside a heat
//    starts a new time base.
// Plain logic: the caller gives the PC time of reception.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <array>
#include <optional>

class Uhrabgleich {
public:
    static constexpr qint64 kVorMs = 1000;             // a stamp may lie this far ahead of the expected clock
    static constexpr qint64 kNachMs = 3000;            // ... and this far behind the freshest stamp
    static constexpr qint64 kRückstandFristMs = 10000; // held impulses after a reconnection come within this
    static constexpr int kBestätigungen = 2;           // stamps that must agree with a jump

    static constexpr qint64 kSpätMaxMs = 60000; // the PC may have read stamps this late
    static constexpr qint64 kRücksetzFristMs = 5000; // a clock reset by the program begins again within this
    // Überlauf: a wrap bridged; Neustart / Vorsprung: the clock went back /
    // ahead, bridged with the PC clock; Spät: the clock is ahead of where
    // the PC put it by at most kSpätMaxMs (stamps read late before), the
    // tie to the PC clock follows and the stamps stay exact; Rückgesetzt:
    // the clock began again after the program's reset (no fault).
    enum class Sprung { Keiner, Überlauf, Neustart, Vorsprung, Spät, Rückgesetzt };
    struct Freigabe {
        int spur = 0;
        qint64 zeitMs = 0;      // on the continuous time base
        bool geschätzt = false; // the lane's previous impulse lies before a jump bridged by estimate
        QByteArray text;        // the message, as given
    };
    struct Verworfen {
        int spur = 0; // 0: a heartbeat
        qint64 roh = 0;
        QByteArray text;
    };
    struct Ergebnis {
        QList<Freigabe> impulse;        // to hand on now, in order
        QList<Verworfen> verworfen;     // refused now
        Sprung sprung = Sprung::Keiner; // a wrap bridged, or a jump believed with this stamp
        qint64 sprungRoh = 0;           // the stamp the jump began with
        bool wartet = false;            // this stamp is held back until the next ones decide
    };

    // An impulse of `spur` (1..8) with stamp `roh`, received at `pcMs`.
    Ergebnis impuls(int spur, qint64 roh, qint64 pcMs, const QByteArray &text = QByteArray());
    // A heartbeat's number counts as a stamp only once two heartbeats in a
    // row have fitted the time base and advanced with the PC clock.  Until
    // then it only holds a time base where none is confirmed yet, which
    // the next stamp that does not fit replaces.
    Ergebnis herzschlag(qint64 roh, qint64 pcMs);
    // The port was opened again; `imLauf`: a heat is in progress.
    void neuVerbunden(bool imLauf);
    // A new heat: the interface clock may begin again from zero.
    void zurücksetzen();
    // The program told the interface at `pcMs` to reset (outside a heat):
    // its clock beginning again is expected, once (see above).
    void rücksetzenGesendet(qint64 pcMs);
    // A jump waits for confirmation.
    bool wartet() const { return m_kandidat.has_value(); }

private:
    struct Wartend {
        int spur = 0;
        qint64 roh = 0;
        QByteArray text;
    };
    struct Kandidat {
        qint64 versatz = 0;
        qint64 frisch = 0;
        int bestätigt = 0;
        Sprung art = Sprung::Neustart;
        bool rücksetzen = false; // the clock beginning again after the program's reset
        qint64 roh = 0;
        QList<Wartend> wartend; // impulses held back, in order
    };

    Ergebnis stempel(int spur, qint64 roh, qint64 pcMs, const QByteArray &text);
    void gründen(qint64 roh, qint64 pcMs);
    bool passt(qint64 zeit, qint64 pcMs) const;
    qint64 boden(qint64 pcMs) const;
    void annehmen(int spur, qint64 zeit, qint64 pcMs, const QByteArray &text, Ergebnis &e);
    void verwerfen(Ergebnis &e);
    // `roh` can be the clock begun again after the reset the program sent.
    bool nachRücksetzen(qint64 roh, qint64 pcMs);
    void rücksetzenGesehen(qint64 roh, qint64 pcMs);

    bool m_basis = false;     // a time base exists
    bool m_bestätigt = false; // a second stamp fitted it
    bool m_gebunden = false;  // an impulse was handed on with it
    qint64 m_versatz = 0;     // stamp + offset = continuous time
    qint64 m_bezug = 0;       // continuous time - PC time of the freshest stamps
    qint64 m_frisch = 0;      // freshest continuous time seen (not ahead of the expected clock)
    qint64 m_vorVorher = 0;   // how far the last stamp lay ahead of the expected clock
    std::optional<Kandidat> m_kandidat;
    bool m_neuVerbunden = false;
    std::optional<qint64> m_rückstandBoden; // after a reconnection: the floor for held impulses
    qint64 m_rückstandBisPc = 0;
    bool m_herzIstUhr = false;
    std::optional<std::pair<qint64, qint64>> m_herzVorher; // last fitting heartbeat: stamp, PC time
    int m_epoche = 0;                                      // counts the jumps bridged by estimate
    std::array<std::optional<int>, 9> m_spurEpoche{};
    std::optional<qint64> m_rücksetzPc;    // the program's reset was sent then, its restart not seen yet
    std::optional<qint64> m_rücksetzBisPc; // ... and is expected until then (from the first stamp after it)
};
