// Calls from the shell into the other subsystems.
//
// The ground floor needs the floors above it only at the end of the
// program (shell/Programmende.h: is a heat running, switch the track off,
// close the race window and the databases) and when the settings change
// the lane count (shell/EinstellungenPruefen.h).  It reaches them only
// through these connections (shell/Anschluss.h); app/Verdrahtung.cpp
// wires them.  Calling an empty one is written to "Fehler.txt", and the
// shell goes on with the default result.
//
// The start window, the start-up and the settings dialog live on the top
// floor (app/) and call the subsystems directly.
#pragma once

#include "shell/Anschluss.h"

#include <QString>

struct ShellAnbindung {
    // --- race engine
    // FensterIniAnfordern := true (the lane count changed).
    Anschluss<void()> FensterIniAnfordern{"anbindung.FensterIniAnfordern"};

    // --- the end of the program (shell/Programmende.h)
    // A heat is in progress (start sequence to the end of the heat).
    Anschluss<bool()> LaufAktiv{"anbindung.LaufAktiv"};
    // Every lane relay and lamp off, the commands written to the interface
    // before it returns (briefly bounded).
    Anschluss<void()> BahnAbschalten{"anbindung.BahnAbschalten"};
    // Closes the race window (the race log's waiting lines written out first).
    Anschluss<void()> RennfensterSchliessen{"anbindung.RennfensterSchliessen"};
    // Closes the record sets.
    Anschluss<void()> DatenbankenSchliessen{"anbindung.DatenbankenSchliessen"};
};

// The one set of connections of the program.
extern ShellAnbindung anbindung;

// Catalogue text nr, or the given German text while the catalogue has none.
QString textOder(int nr, const char *ersatz);
