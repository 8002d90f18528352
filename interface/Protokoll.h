// Decoding of the track interface's messages, on bytes alone.
//
// The receive buffer is split into ";"-terminated messages and each message
// is read into what it says: an answer to the search, a heartbeat with the
// interface clock, a lane impulse, the external caution switch, the bypass
// switch, the number of lane inputs ("IN=") or lane relays ("BR=").  No
// port, no settings, no state: what a message does is decided by the
// interface (interface/Schnittstelle.cpp).
#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace Protokoll {

constexpr int kMaxMeldungenJeEreignis = 20;

struct Meldung {
    QByteArray text;                 // the message with its ";"
    bool antwort = false;            // "OK;" or a heartbeat: the interface is there
    bool herzschlag = false;         // contains "H:"
    std::optional<qint64> herzStempel; // interface clock carried by the heartbeat
    // A message that contains "S" is an impulse message, whether it can be
    // read or not; it is never a caution or bypass message.
    bool impulsMeldung = false;
    bool impuls = false;             // well-formed and lane 1..anzahlSpuren
    bool spurZuHoch = false;         // well-formed, but the lane is not in use
    int spur = 0;
    qint64 zeitMs = 0;
    int chaos = -1;                  // external caution: 0 off, 1 on, -1 none
    // Not a caution switch, though "C" is followed by "0" or "1" in it
    // (line noise, a broken message): logged and ignored.
    bool chaosUngültig = false;
    int brücke = -1;                 // bypass: 0 off, 1 on, -1 none
    bool hatEingänge = false;        // contains "IN="
    int eingänge = -1;               // its digit 0..8, -1 without one
    bool hatRelais = false;          // contains "BR="
    int relais = -1;                 // its digit 0..8, -1 without one
};

// Decodes the impulse at the end of a message: "S", lane digit 1..8, one
// character that is skipped, 1..15 hexadecimal digits ("0"-"9", "A"-"F"),
// ";".  Bytes before the "S" (line noise, a fragment left from a broken
// link) are ignored.  False for anything else.
bool ImpulsLesen(const QByteArray &meldung, int &spur, qint64 &zeitMs);

// The stamp of a heartbeat: "H:", one character, 1..15 hexadecimal digits, ";".
std::optional<qint64> HerzschlagLesen(const QByteArray &meldung);

// Takes up to `max` complete messages from the front of `puffer`; what has
// no ";" yet stays there.
QList<QByteArray> Trennen(QByteArray &puffer, int max = kMaxMeldungenJeEreignis);

// Reads one message; impulses of lanes above anzahlSpuren are marked spurZuHoch.
Meldung Lesen(const QByteArray &meldung, int anzahlSpuren);

// Input text -> decoded messages (all complete ones; the rest stays in puffer).
QList<Meldung> Zerlegen(QByteArray &puffer, int anzahlSpuren, int max = kMaxMeldungenJeEreignis);

} // namespace Protokoll

using Protokoll::ImpulsLesen;
