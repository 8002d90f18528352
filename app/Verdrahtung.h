// Connects the subsystems of Torvex.
//
// Every subsystem reaches the others only through named connections
// (shell/Anschluss.h) in its own hook struct (ShellAnbindung, the race
// engine's Stammdaten/Serie/Bahn/Ablauf, the setup's setupAnbindung, the
// interface's hooks, the master data's StammAnbindung).  This is the one
// place that fills them; app/tests/tst_verbindungen checks that none is left
// empty but those waiting for a feature.  main() calls it once before the
// start window loads; the end-to-end tests call it too.
#pragma once

void TorvexVerdrahten();
