// Caution ("Chaos"): the whole field stops.
//
// A caution is switched on by the operator (space bar, caution button, the
// space key of the big-number window: AuslösenChaos) or by the track
// interface (C1/C0, and F8/F9 in the simulation: ComChaosEin/ComChaosAus).
// The switches only set flags; ChaosBearbeitung, one step of the race
// window's tick, acts on them:
//
//   begin       lamp 4, all lane power off, the race clock stands
//   follow-up   for parNachlaufZeit s crossings still count
//   follow-up   lamp 1, power off, measuring pauses, the lap in progress of
//   over        every lane that has crossed the line becomes a caution lap.
//               Runs once per caution, as soon as the caution has lasted
//               10 x parNachlaufZeit ticks, however late the tick comes.
//   lifted      restart countdown of 3 s (sounds, optional big-number window)
//   restart     lamps off (lamp 5 with a start light), power on for every
//               lane not serving a penalty, measuring on; every lane's lap
//               in progress carries the caution's length (ChaosAnteilRunde,
//               ChaosAnteilPruefung)
//
// State lives in RennFenster (Chaos... members) and Daten; the few helpers
// the window needs besides are in `ChaosMerker`.
#pragma once

#include "shell/Anschluss.h"

#include <QString>
#include <functional>

struct ChaosMerkerDaten {
    // The end-of-follow-up actions have run for the current caution.
    bool NachlaufEndeErledigt = false;
    // Last countdown digit (3, 2, 1) whose sound was played; 0 = none.
    int LetzteTonZiffer = 0;
    // The big-number window was opened for the current countdown.
    bool ZahlFensterBenutzt = false;
    // The message line shows the countdown digits ("arial", size 30) instead
    // of its normal font.
    bool MeldungCountdownSchrift = false;
};
extern ChaosMerkerDaten ChaosMerker;

// Big-number window (frmZahl): shown with a text, or closed.  Set by the
// window layer; without it the countdown runs on the message line only.
extern Anschluss<void(const QString &zahl)> ZahlFensterZeigen;
extern Anschluss<void()> ZahlFensterSchliessen;

// The operator's caution switch.  A second press within the first second of
// a caution is ignored.  Ignored while the line-up window is open and once
// the heat is finished.
void AuslösenChaos();
// The interface's caution switch.  ComChaosEin is ignored once the heat is
// finished and while the start sequence runs.  ComChaosAus always ends the
// external caution.
void ComChaosEin();
void ComChaosAus();
// The caution step of the tick (while measuring, race time above 0.2 s).
void ChaosBearbeitung();
