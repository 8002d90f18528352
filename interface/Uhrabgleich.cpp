#include "interface/Uhrabgleich.h"

#include <algorithm>

namespace {
// Two heartbeats in a row carry the clock when their numbers advance as
// the PC clock does, within this.
constexpr qint64 kHerzGangMs = 250;
constexpr qint64 kHerzAbstandMs = 200; // closer heartbeats say nothing about the pace
} // namespace

qint64 Uhrabgleich::boden(qint64 pcMs) const
{
    qint64 b = m_frisch - kNachMs;
    if (m_rückstandBoden && pcMs <= m_rückstandBisPc)
        b = std::min(b, *m_rückstandBoden);
    return b;
}

bool Uhrabgleich::passt(qint64 zeit, qint64 pcMs) const
{
    return zeit <= m_bezug + pcMs + kVorMs && zeit >= boden(pcMs);
}

Uhrabgleich::Ergebnis Uhrabgleich::impuls(int spur, qint64 roh, qint64 pcMs, const QByteArray &text)
{
    if (spur < 1 || spur > 8)
        return {};
    return stempel(spur, roh, pcMs, text);
}

bool Uhrabgleich::nachRücksetzen(qint64 roh, qint64 pcMs)
{
    if (!m_rücksetzPc)
        return false;
    if (m_rücksetzBisPc && pcMs > *m_rücksetzBisPc) {
        // The reset is long past: a clock that begins again now is a jump.
        m_rücksetzPc.reset();
        m_rücksetzBisPc.reset();
        return false;
    }
    // A clock begun again with the command or after it stands at most at
    // the time since.
    return roh <= pcMs - *m_rücksetzPc + kVorMs;
}

void Uhrabgleich::rücksetzenGesendet(qint64 pcMs)
{
    // Sent again while the clock's beginning again is still awaited: the
    // first command counts, the time allowed begins anew.
    if (!m_rücksetzPc || (m_rücksetzBisPc && pcMs > *m_rücksetzBisPc))
        m_rücksetzPc = pcMs;
    m_rücksetzBisPc.reset();
}

Uhrabgleich::Ergebnis Uhrabgleich::herzschlag(qint64 roh, qint64 pcMs)
{
    if (m_rücksetzPc && !m_rücksetzBisPc)
        m_rücksetzBisPc = pcMs + kRücksetzFristMs;
    if (!m_herzIstUhr) {
        if (m_neuVerbunden) {
            // The window for held impulses opens with the first message.
            m_neuVerbunden = false;
            m_rückstandBisPc = pcMs + kRückstandFristMs;
        }
        const bool fügtSich = m_basis && passt(roh + m_versatz, pcMs);
        if (fügtSich && m_herzVorher && pcMs - m_herzVorher->second >= kHerzAbstandMs
            && qAbs((roh - m_herzVorher->first) - (pcMs - m_herzVorher->second)) <= kHerzGangMs)
            m_herzIstUhr = true;
        if (!m_herzIstUhr) {
            // Nothing better to go by yet: the heartbeat holds a time base
            // that the next stamp may replace, and no lane depends on.
            if (!fügtSich && (!m_basis || (!m_bestätigt && !m_gebunden))) {
                m_kandidat.reset();
                gründen(roh, pcMs);
                m_herzVorher = std::make_pair(roh, pcMs);
            } else {
                m_herzVorher = fügtSich ? std::make_optional(std::make_pair(roh, pcMs)) : std::nullopt;
            }
            return {};
        }
    }
    return stempel(0, roh, pcMs, QByteArray());
}

void Uhrabgleich::gründen(qint64 roh, qint64 pcMs)
{
    m_basis = true;
    m_bestätigt = false;
    m_gebunden = false;
    m_bezug = roh + m_versatz - pcMs;
    m_frisch = roh + m_versatz;
    m_vorVorher = 0;
}

Uhrabgleich::Ergebnis Uhrabgleich::stempel(int spur, qint64 roh, qint64 pcMs, const QByteArray &text)
{
    Ergebnis e;
    if (m_rücksetzPc && !m_rücksetzBisPc)
        m_rücksetzBisPc = pcMs + kRücksetzFristMs;
    if (m_neuVerbunden) {
        m_neuVerbunden = false;
        m_rückstandBisPc = pcMs + kRückstandFristMs;
    }
    // No time base yet, or one that nothing has confirmed and no lane
    // depends on (a heartbeat left over from before a reset): this stamp
    // founds it.
    if (!m_basis || (!m_bestätigt && !m_gebunden && !passt(roh + m_versatz, pcMs))) {
        m_kandidat.reset();
        gründen(roh, pcMs);
        annehmen(spur, roh + m_versatz, pcMs, text, e);
        rücksetzenGesehen(roh, pcMs);
        return e;
    }

    const qint64 zeit = roh + m_versatz;
    if (passt(zeit, pcMs)) {
        verwerfen(e); // a jump that waited is refuted
        m_bestätigt = true;
        annehmen(spur, zeit, pcMs, text, e);
        rücksetzenGesehen(roh, pcMs);
        return e;
    }

    // A counter that wrapped and lands where the interface is now.
    const qint64 frischRoh = m_frisch - m_versatz;
    for (const int bits : {16, 24, 32}) {
        const qint64 modul = qint64(1) << bits;
        if (frischRoh < 0 || frischRoh >= modul || roh >= modul)
            continue;
        if (passt(zeit + modul, pcMs)) {
            verwerfen(e);
            m_versatz += modul;
            m_bestätigt = true;
            e.sprung = Sprung::Überlauf;
            e.sprungRoh = roh;
            annehmen(spur, zeit + modul, pcMs, text, e);
            return e;
        }
    }

    // A jump under way: does this stamp agree with it?
    if (m_kandidat) {
        Kandidat &k = *m_kandidat;
        const qint64 zk = roh + k.versatz;
        if (zk <= m_bezug + pcMs + kVorMs && zk >= k.frisch - kNachMs) {
            // A stamp is read late, never early: the freshest one tells
            // best where the new clock stands.
            const qint64 versatz = m_bezug + pcMs - roh;
            if (versatz < k.versatz) {
                k.frisch -= k.versatz - versatz;
                k.versatz = versatz;
            }
            k.frisch = std::max(k.frisch, std::min(roh + k.versatz, m_bezug + pcMs));
            k.wartend << Wartend{spur, roh, text};
            if (++k.bestätigt < kBestätigungen) {
                e.wartet = true;
                return e;
            }
            const Kandidat b = std::move(k);
            m_kandidat.reset();
            m_vorVorher = 0;
            m_bestätigt = true;
            e.sprungRoh = b.roh;
            const qint64 voraus = m_versatz - b.versatz;
            if (b.art == Sprung::Vorsprung && voraus <= kSpätMaxMs) {
                // The interface is where its stamps say: the stamps the
                // tie to the PC clock came from were read late.  The
                // stamps stay as they are, and so do the laps.
                m_bezug += voraus;
                e.sprung = Sprung::Spät;
            } else {
                // Believed: the time base continues where the PC clock says.
                m_versatz = b.versatz;
                m_frisch = std::max(m_frisch, b.frisch);
                if (b.rücksetzen) {
                    // The program's own reset: no lap of a heat spans it.
                    m_rücksetzPc.reset();
                    m_rücksetzBisPc.reset();
                    e.sprung = Sprung::Rückgesetzt;
                } else {
                    ++m_epoche;
                    e.sprung = b.art;
                }
            }
            for (const Wartend &w : b.wartend)
                annehmen(w.spur, w.roh + m_versatz, pcMs, w.text, e);
            return e;
        }
    }

    // The start of a possible jump; an earlier one gives way.
    verwerfen(e);
    const qint64 jetzt = m_bezug + pcMs;
    Kandidat k;
    k.versatz = jetzt - roh;
    k.frisch = jetzt;
    k.art = zeit < boden(pcMs) ? Sprung::Neustart : Sprung::Vorsprung;
    k.rücksetzen = k.art == Sprung::Neustart && nachRücksetzen(roh, pcMs);
    k.roh = roh;
    k.wartend << Wartend{spur, roh, text};
    m_kandidat = std::move(k);
    e.wartet = true;
    return e;
}

void Uhrabgleich::annehmen(int spur, qint64 zeit, qint64 pcMs, const QByteArray &text, Ergebnis &e)
{
    // The tie to the PC clock follows the interface only when two stamps
    // in a row say it runs ahead, so one stamp cannot move it.
    qint64 vor = zeit - (m_bezug + pcMs);
    if (vor > 0) {
        if (m_vorVorher > 0) {
            const qint64 heben = std::min(vor, m_vorVorher);
            m_bezug += heben;
            vor -= heben;
        }
        m_vorVorher = vor;
    } else {
        m_vorVorher = 0;
    }
    m_frisch = std::max(m_frisch, std::min(zeit, m_bezug + pcMs));
    if (spur < 1 || spur > 8)
        return;
    m_gebunden = true;
    std::optional<int> &epoche = m_spurEpoche[size_t(spur)];
    e.impulse << Freigabe{spur, zeit, epoche && *epoche != m_epoche, text};
    epoche = m_epoche;
}

void Uhrabgleich::verwerfen(Ergebnis &e)
{
    if (!m_kandidat)
        return;
    for (const Wartend &w : std::as_const(m_kandidat->wartend))
        e.verworfen << Verworfen{w.spur, w.roh, w.text};
    m_kandidat.reset();
}

void Uhrabgleich::neuVerbunden(bool imLauf)
{
    // Perhaps another device: its heartbeats must show again what they carry.
    m_herzIstUhr = false;
    m_herzVorher.reset();
    if (!imLauf) {
        // Nothing to carry on between heats: a new time base.
        zurücksetzen();
        return;
    }
    if (m_basis)
        m_rückstandBoden = m_frisch - kNachMs;
    m_neuVerbunden = true;
}

void Uhrabgleich::zurücksetzen()
{
    // Whether heartbeats carry the clock stays known: same device.
    m_basis = false;
    m_bestätigt = false;
    m_gebunden = false;
    m_versatz = 0;
    m_bezug = 0;
    m_frisch = 0;
    m_vorVorher = 0;
    m_kandidat.reset();
    m_neuVerbunden = false;
    m_rückstandBoden.reset();
    m_rückstandBisPc = 0;
    m_herzVorher.reset();
    m_spurEpoche.fill(std::nullopt);
    m_rücksetzPc.reset();
    m_rücksetzBisPc.reset();
}

void Uhrabgleich::rücksetzenGesehen(qint64 roh, qint64 pcMs)
{
    // A stamp of the clock begun again fits the time base: the reset is
    // behind; a restart from now on is a jump.
    if (m_rücksetzPc && roh <= pcMs - *m_rücksetzPc + kVorMs) {
        m_rücksetzPc.reset();
        m_rücksetzBisPc.reset();
    }
}
