// Announcements of the race state.
//
// The lane and race state (Daten.h) and the lap counting (Rundenzaehlung.h)
// know nobody who shows or forwards what they change.  They announce each
// change here; whoever shows it (the display model, RennAnzeige.h) or
// forwards it (the data port, wired in the composition root) subscribes a
// RennBeobachter.  Announcements reach the subscribers at once, in the order
// they subscribed, on the one UI thread.
#pragma once

#include <QString>
#include <cstdint>

class RennBeobachter {
public:
    virtual ~RennBeobachter() = default;
    // A lane's laps or times changed (impulse, first crossing, false start).
    // `ersteRundeImFlug`: the first lap of a heat entered on the fly; its
    // time is not shown.
    virtual void spurGeändert(int /*spur*/, bool /*ersteRundeImFlug*/) {}
    // A lane was cleared (ResetSpur).
    virtual void spurZurückgesetzt(int /*spur*/) {}
    // Place of a lane in the running order; `mitPlatz` false: no place yet
    // (empty text: the place field is emptied).  `schnittModus`: the order by
    // average, whose caption is emptied.
    virtual void platzGeändert(int /*spur*/, const QString & /*text*/, bool /*mitPlatz*/, bool /*schnittModus*/) {}
    // Average lap time of a lane in the order by average.
    virtual void schnittGeändert(int /*spur*/, const QString & /*text*/) {}
    // Leader colouring of a lane caption (Windows colour number).
    virtual void spurHervorgehoben(int /*spur*/, int32_t /*farbe*/) {}
    // A text for the external display on the data port (one per lap, and
    // the reset text at the set-up of a heat).
    virtual void datenportText(const QString & /*text*/) {}
};

// Subscribing; a subscriber subscribed twice is announced to once.
void RennBeobachterAnmelden(RennBeobachter *b);
void RennBeobachterAbmelden(RennBeobachter *b);

// Announcing to every subscriber.
namespace RennMeldung {
void SpurGeändert(int spur, bool ersteRundeImFlug = false);
void SpurZurückgesetzt(int spur);
void PlatzGeändert(int spur, const QString &text, bool mitPlatz, bool schnittModus);
void SchnittGeändert(int spur, const QString &text);
void SpurHervorgehoben(int spur, int32_t farbe);
void DatenportText(const QString &text);
} // namespace RennMeldung
