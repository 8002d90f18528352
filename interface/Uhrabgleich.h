// Continuity of the interface clock within a heat.
//
// Every stamp of the interface (heartbeats and impulses alike) passes here
// and leaves with an offset that keeps the time base continuous:
//  - a counter wrap (16, 24 or 32 bits) is bridged exactly;
//  - any other jump backwards during a heat (the interface's clock started
//    again) is bridged with the PC clock: the new base continues where the
//    old one would be now.  A lane's first lap across such a jump has no
//    exact time; it is reported by lapÜberSprung;
//  - the first stamp after a reconnection outside a heat is matched to the
//    PC clock when it lies more than 2 s away from where it is expected.
// Plain logic: the caller gives the PC time of reception.
#pragma once

#include <QtGlobal>
#include <array>
#include <optional>

class Uhrabgleich {
public:
    enum class Sprung { Keiner, Überlauf, Neustart, Neuverbindung };
    struct Ergebnis {
        qint64 zeitMs = 0;
        Sprung sprung = Sprung::Keiner;
    };
    // A stamp `roh` received at `pcMs`; `imLauf`: a heat is in progress.
    Ergebnis stempel(qint64 roh, qint64 pcMs, bool imLauf);
    // The number a heartbeat carries counts as a stamp only once it has
    // been seen to follow the impulses' clock; until then it is ignored.
    void herzschlag(qint64 roh, qint64 pcMs, bool imLauf, Ergebnis &e);
    // After `stempel` for an impulse of `spur`: true when the lane's last
    // impulse lies before a jump that was bridged by estimate, so the
    // time of this lap is not known exactly.
    bool impulsÜberSprung(int spur);
    void neuVerbunden() { m_neuVerbunden = true; }
    // A new heat: the interface clock may begin again from zero.
    void zurücksetzen();

private:
    qint64 m_versatz = 0;
    std::optional<qint64> m_letzter;   // last stamp with offset
    qint64 m_letzterRoh = 0;
    qint64 m_letzterPcMs = 0;
    bool m_neuVerbunden = false;
    bool m_herzIstUhr = false;
    int m_epoche = 0;                  // counts the bridges by estimate
    std::array<std::optional<int>, 9> m_spurEpoche{};
};
