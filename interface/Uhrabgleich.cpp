#include "interface/Uhrabgleich.h"

namespace {
constexpr qint64 kUhrToleranzMs = 2000;  // interface clock vs. PC clock
constexpr qint64 kRückwärtsMs = 1000;    // a stamp this far behind the last one is a jump
} // namespace

Uhrabgleich::Ergebnis Uhrabgleich::stempel(qint64 roh, qint64 pcMs, bool imLauf)
{
    Ergebnis e;
    qint64 zeit = roh + m_versatz;
    const bool neu = m_neuVerbunden;
    m_neuVerbunden = false;
    if (m_letzter) {
        const qint64 erwartet = *m_letzter + (pcMs - m_letzterPcMs);
        if (imLauf && zeit < *m_letzter - kRückwärtsMs) {
            // A counter that wrapped continues exactly where it was.
            bool überlauf = false;
            for (const int bits : {16, 24, 32}) {
                const qint64 modul = qint64(1) << bits;
                if (m_letzterRoh >= modul || roh >= modul)
                    continue;
                const qint64 kandidat = *m_letzter + (roh + modul - m_letzterRoh);
                if (qAbs(kandidat - erwartet) <= kUhrToleranzMs) {
                    m_versatz += modul;
                    zeit = kandidat;
                    überlauf = true;
                    e.sprung = Sprung::Überlauf;
                    break;
                }
            }
            if (!überlauf) {
                m_versatz = erwartet - roh;
                zeit = erwartet;
                ++m_epoche;
                e.sprung = Sprung::Neustart;
            }
        } else if (neu && !imLauf && qAbs(zeit - erwartet) > kUhrToleranzMs) {
            // After a reconnection the interface clock may have started
            // again: keep the time base continuous.
            m_versatz = erwartet - roh;
            zeit = erwartet;
            ++m_epoche;
            e.sprung = Sprung::Neuverbindung;
        }
    }
    m_letzter = zeit;
    m_letzterRoh = roh;
    m_letzterPcMs = pcMs;
    e.zeitMs = zeit;
    return e;
}

void Uhrabgleich::herzschlag(qint64 roh, qint64 pcMs, bool imLauf, Ergebnis &e)
{
    if (!m_herzIstUhr) {
        if (!m_letzter || m_neuVerbunden
            || qAbs(roh + m_versatz - (*m_letzter + (pcMs - m_letzterPcMs))) > kUhrToleranzMs) {
            e = Ergebnis{roh + m_versatz, Sprung::Keiner};
            return;
        }
        m_herzIstUhr = true;
    }
    e = stempel(roh, pcMs, imLauf);
}

bool Uhrabgleich::impulsÜberSprung(int spur)
{
    if (spur < 1 || spur > 8)
        return false;
    const std::optional<int> vorher = m_spurEpoche[size_t(spur)];
    m_spurEpoche[size_t(spur)] = m_epoche;
    return vorher && *vorher != m_epoche;
}

void Uhrabgleich::zurücksetzen()
{
    m_versatz = 0;
    m_letzter.reset();
    m_letzterRoh = 0;
    m_letzterPcMs = 0;
    m_neuVerbunden = false;
    m_herzIstUhr = false;
    m_spurEpoche.fill(std::nullopt);
}
