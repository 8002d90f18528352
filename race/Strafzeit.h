// Penalty times: one lane stops for a number of seconds.
//
// A penalty is given by the penalty dialog (StrafeVergeben) or by a false
// start during the start sequence (the impulse path sets StrafeAnstehend and
// FruehstartGemacht of the lane).  StrafzeitSchritt, one step of the race
// window's tick in states 2 and 7, starts and counts it:
//
//   given     StrafeAnstehend; a dialog penalty starts at once, or with
//             parStrafeStartZiel = 1 in the first tick after the car's next
//             crossing; a false-start penalty starts in the first tick of
//             the race
//   serving   StrafeAktiv: lane power off, impulses are no laps; the counter
//             StrafeZaehler runs only outside a caution and its restart
//   served    counter above the lane's length: power on, flags cleared
//
// Every lane keeps its own length: fixed when its penalty starts (the
// dialog's value, or parStrafzeit for a false start); a further dialog
// penalty for a lane that is already serving adds its seconds to that
// lane's length.  Daten.StrafzeitVorgabe still holds the dialog's latest
// value.
#pragma once

#include "race/Daten.h"

#include <QString>

struct StrafzeitMerkerDaten {
    // Length of the lane's penalty in ticks, fixed when it starts.
    ProSpur<int> Länge{};
    // Seconds of a dialog penalty given and not yet started.
    ProSpur<int> Vorgabe{};
    // The lane's running penalty is a false-start penalty.
    ProSpur<bool> IstFruehstart{};
    // The lane's line on the penalty message line.
    ProSpur<QString> Text;
};
extern StrafzeitMerkerDaten StrafzeitMerker;

// The penalty dialog's OK (after the operator confirmed): `sekunden` for
// the lane.
void StrafeVergeben(int spur, int sekunden);

// The penalty step of the tick (states 2 and 7).
void StrafzeitSchritt();
