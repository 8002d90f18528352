// The end of the program.
//
// Whatever ends Torvex (the start window's close box, "Beenden", a signal
// from the system), the track is left safe first: every lane without power
// and the lamps off, the commands on the line, then the laps of a heat
// still running kept for the next start (offered there, to store or to
// discard), then the race windows and the databases closed.  While a heat
// runs, the race director is asked before the program ends.
#pragma once

#include "shell/Anschluss.h"

#include <QString>
#include <functional>

namespace Programmende {
// Keeps what was driven of a heat still running (the results' side
// file); empty: nothing is kept.
extern Anschluss<void()> LaufSichern;

// The race director wants to end the program.  While a heat runs
// (anbindung.LaufAktiv), `jaNein` asks the catalogue question; true when
// the program may end.  Without a way to ask, a running heat goes on.
bool BeendenErlaubt(const std::function<bool(const QString &frage)> &jaNein);
// The question asked while a heat runs, in the current language.
QString frageText();

// The closing steps, once per run (later calls do nothing): lane power and
// lamps off and written to the interface (anbindung.BahnAbschalten), the
// heat still running kept (LaufSichern), the race windows closed, the
// record sets closed.  An error in one step is logged and the next step
// runs.
void Abschliessen();

// The closing steps have run.
bool abgeschlossen();

// For tests: the closing steps may run again.
void zurücksetzen();
} // namespace Programmende
