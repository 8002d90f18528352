#include "interface/Protokoll.h"

namespace Protokoll {
namespace {
constexpr int kMaxHexStellen = 15; // 60 bits: no overflow of qint64

int hexWert(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Digit "0".."8" right after the first occurrence of `marke`; -1 otherwise.
int zifferNach(const QByteArray &m, const char *marke)
{
    const int p = m.indexOf(marke);
    if (p < 0)
        return -1;
    const int i = p + int(qstrlen(marke));
    if (i >= m.size())
        return -1;
    const char c = m.at(i);
    return (c >= '0' && c <= '8') ? c - '0' : -1;
}

// "0" or "1" right after the first occurrence of `buchstabe`; -1 otherwise.
int schalterNach(const QByteArray &m, char buchstabe)
{
    const int p = m.indexOf(buchstabe);
    const char c = p >= 0 && p + 1 < m.size() ? m.at(p + 1) : '\0';
    return c == '0' ? 0 : c == '1' ? 1 : -1;
}
} // namespace

bool ImpulsLesen(const QByteArray &m, int &spur, qint64 &zeitMs)
{
    // The impulse is the tail of the message: S, lane, one character, hex digits, ";".
    if (m.size() < 5 || !m.endsWith(';'))
        return false;
    const int ende = m.size() - 1; // position of ";"
    int anfang = ende;
    while (anfang > 0 && hexWert(m.at(anfang - 1)) >= 0 && ende - anfang < kMaxHexStellen + 1)
        --anfang;
    // anfang: first hex digit; at least one needed.  The skipped character
    // sits before it and may itself be a hex digit ("S12345;" reads lane 1,
    // skips "2", stamp 0x345), so try the split points from the left.
    for (int erste = anfang; erste < ende; ++erste) {
        const int s = erste - 3; // "S" lane x
        if (s < 0)
            continue;
        if (m.at(s) != 'S')
            continue;
        const char z = m.at(s + 1);
        if (z < '1' || z > '8')
            continue;
        if (m.at(s + 2) == ';')
            continue;
        if (ende - erste > kMaxHexStellen)
            continue;
        qint64 wert = 0;
        for (int i = erste; i < ende; ++i)
            wert = wert * 16 + hexWert(m.at(i));
        spur = z - '0';
        zeitMs = wert;
        return true;
    }
    return false;
}

std::optional<qint64> HerzschlagLesen(const QByteArray &m)
{
    const int p = m.indexOf("H:");
    if (p < 0 || !m.endsWith(';'))
        return std::nullopt;
    const int erste = p + 3, ende = m.size() - 1;
    if (erste >= ende || ende - erste > kMaxHexStellen)
        return std::nullopt;
    qint64 wert = 0;
    for (int i = erste; i < ende; ++i) {
        const int w = hexWert(m.at(i));
        if (w < 0)
            return std::nullopt;
        wert = wert * 16 + w;
    }
    return wert;
}

QList<QByteArray> Trennen(QByteArray &puffer, int max)
{
    QList<QByteArray> meldungen;
    while (meldungen.size() < max) {
        const int p = puffer.indexOf(';');
        if (p < 0)
            break;
        meldungen << puffer.left(p + 1);
        puffer.remove(0, p + 1);
    }
    return meldungen;
}

Meldung Lesen(const QByteArray &m, int anzahlSpuren)
{
    Meldung r;
    r.text = m;
    r.antwort = m.contains("OK;") || (m.contains("H:") && m.contains(';'));
    if (m.contains("H:")) {
        r.herzschlag = true;
        r.herzStempel = HerzschlagLesen(m);
    }
    if (m.contains('S')) {
        r.impulsMeldung = true;
        int spur = 0;
        qint64 zeit = 0;
        if (ImpulsLesen(m, spur, zeit)) {
            r.spur = spur;
            r.zeitMs = zeit;
            r.impuls = spur <= anzahlSpuren;
            r.spurZuHoch = !r.impuls;
        }
    }
    // External caution: only the message "C0;" or "C1;" as the interface
    // sends it.  Line noise is full of "C1"s: any other message with "C"
    // followed by "0" or "1" is marked, to be logged and ignored (never a
    // heartbeat or an impulse message, whose stamps may hold "C0" or "C1").
    if (m == "C0;" || m == "C1;")
        r.chaos = m.at(1) - '0';
    else if (m.contains('C') && !r.herzschlag && !r.impulsMeldung && (!m.contains("BR=") || m.size() < 4))
        r.chaosUngültig = schalterNach(m, 'C') >= 0;
    if (m.contains('X') && !r.impulsMeldung && (m.size() < 4 || m.contains("BR=")))
        r.brücke = schalterNach(m, 'X');
    if (m.contains("IN=")) {
        r.hatEingänge = true;
        r.eingänge = zifferNach(m, "IN=");
    }
    if (m.contains("BR=")) {
        r.hatRelais = true;
        r.relais = zifferNach(m, "BR=");
    }
    return r;
}

QList<Meldung> Zerlegen(QByteArray &puffer, int anzahlSpuren, int max)
{
    QList<Meldung> r;
    const QList<QByteArray> teile = Trennen(puffer, max);
    for (const QByteArray &m : teile)
        r << Lesen(m, anzahlSpuren);
    return r;
}

} // namespace Protokoll
