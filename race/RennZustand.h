// The whole state of the race engine back to the state at program start:
// lane and race state, race window members, display model and qualifying
// list, in one call.  The hooks to the other subsystems stay as they are.
#pragma once

void RennZustandZurücksetzen();
