// Lap impulse processing: from a lane impulse to a booked lap.
//
// Entry point for the track interface: SpurImpuls(lane, interface ms).  The
// serial receiver calls it for every impulse message, on the one UI thread.
//
//   SpurImpuls -> PrüfeRundenzeit (classify) -> RundenDatenBerechnen (book)
//              -> PrüfeBestzeit (best lap, records) -> lane display and
//                 running order (PositionsAnzeige)
//
// A false start holds only the lane that made it: while `Fruehstart` is set
// that lane books no lap; every other lane books its laps as usual.
//
// The first crossing of a lane after the start is never a lap, whatever the
// minimum lap time is: it fills entry 0 and starts lap 1.
#pragma once

#include <QtGlobal>

// One impulse of the track interface: lane 1..8 and the interface's time
// stamp in ms.
void SpurImpuls(int spur, qint64 zeitMs);

// Classifies the impulse held in Daten.ImpulsZeit(spur): sets RundeGueltig
// and ErsteDurchfahrtJetzt of the lane.
void PrüfeRundenzeit(int spur);
// Books one lap of the lane.
void RundenDatenBerechnen(int spur);
// Best lap of the heat, track record and lane record.
void PrüfeBestzeit(int spur);
// Running order; by average lap time when parPosNachDurchs is set.
void PositionsAnzeige();
void PositionsAnzeigeNachLaufzeit();
void PositionsAnzeigeNachDurchschnitt();

// Steps after the classification, shared by the interface and the
// simulation: heat-entry rule, first-crossing display, booking and display.
void ImpulsAuswerten(int spur);

// Simulation: a click on the laps field of a display slot (or its key).
void lblRunden_Click(int slot);
// Simulation in the start window: key 1..8 is an impulse of that lane.
void StartfensterTaste(int spur);
