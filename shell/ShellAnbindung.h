// Calls from the shell into the other subsystems.
//
// The start window, the start-up and the settings dialog reach the race
// engine, the track interface, the databases, the catalogue and the other
// windows only through these functions.  Each is empty until the program
// (shell/app/main.cpp) wires it; an empty one does nothing, and the shell
// then goes on as if the subsystem had nothing to do.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

struct ShellAnbindung {
    // --- databases and master data
    // Opens the databases and their record sets (DateiTest).
    std::function<void()> DateiTest;
    // Converts a version-0 database "TorvexDat.mdb" into the current one;
    // true only when the conversion succeeded.
    std::function<bool()> DatenbankV0Konvertieren;
    // Makes the track with this id the current track row; false when there
    // is no such track.  The id is a bound integer, never part of a query text.
    std::function<bool(int32_t id)> BahnSuchen;
    // Makes the first track row current and gives its id; empty when the
    // track table is empty or closed.
    std::function<std::optional<int32_t>()> ErsteBahn;
    // Loads the current track's bests into the race engine.
    std::function<void()> BahnBestzeitenInDatenSpeichern;
    // Closes the record sets (end of the program).
    std::function<void()> DatenbankenSchliessen;

    // --- catalogue
    // Loads texts and messages in the language parSprache and renews every
    // window's captions (TexteIni and MldIni).
    std::function<void()> TexteIni;

    // --- race engine and race setup
    // ZAblauf := 1, request the race window's full set-up at its next
    // activation and load the race window unseen.
    std::function<void()> RennfensterLaden;
    // FensterIniAnfordern := true (the lane count changed).
    std::function<void()> FensterIniAnfordern;
    // Loads the race and training setup window unseen.
    std::function<void()> SetupFensterLaden;
    // Durchgang := 1.
    std::function<void()> DurchgangZurücksetzen;
    // Closes the race window, the race setup window and the start-sequence window.
    std::function<void()> RennfensterSchliessen;
    // A heat is in progress (start sequence to the end of the heat).
    std::function<bool()> LaufAktiv;

    // --- results
    // Deletes old races by the save policy (AbfrageDatenLöschen).
    std::function<void()> AbfrageDatenLöschen;

    // --- track interface
    // Shows the interface window, which starts the port search.
    std::function<void()> SchnittstelleZeigen;
    // Starts the interface window's 250 ms timer.
    std::function<void()> SchnittstellenTimerStarten;
    // cmdVerbinden: status lines (texts 11, 12, empty, empty), com_z1 and
    // com_z2 := 0, the 250 ms timer on, portzaehler := 1, VerbindungOK :=
    // false, show the interface window.
    std::function<void()> PortSucheStarten;
    // Increments the interface's TimeOut counter and gives the new value.
    std::function<int()> TimeOutErhöhen;
    // Closes the interface window (simulation mode).
    std::function<void()> SchnittstelleSchliessen;
    // Relay count and input count of the interface := n (simulation mode).
    std::function<void(int n)> SimulationZählerSetzen;
    // SpurRelais(8) := 0.
    std::function<void()> SpurRelais8Löschen;
    // Port number of the track interface (portzaehler).
    std::function<int()> Portzähler;
    // Opens the data port (DatenSchnittstelleÖffnen).
    std::function<void()> DatenSchnittstelleÖffnen;
    std::function<void()> AlleSpurenEin;
    std::function<void()> AlleSpurenAus;
    // End of the program: every lane relay and lamp off, the commands
    // written to the interface before it returns (briefly bounded).
    std::function<void()> BahnAbschalten;
    // Opens the lane-power window.
    std::function<void()> SpurStromFenster;

    // --- windows of the other subsystems (opened by the start window)
    std::function<void()> RennenTrainingÖffnen;   // race and training setup
    std::function<void()> FahrerdatenÖffnen;
    std::function<void()> AutodatenÖffnen;
    std::function<void()> BahndatenÖffnen;
    std::function<void()> AuswertungÖffnen;
    // Centerbetrieb := true and press the start button of the race setup.
    std::function<void()> CenterbetriebStarten;

    // --- sound
    // Plays a sound file asynchronously (WavSpielen); never blocks.
    std::function<void(const QString &pfad)> WavSpielen;
};

// The one set of connections of the program.
extern ShellAnbindung anbindung;

// Calls a connection when it is wired.
template <class F, class... A> void rufen(const F &f, A &&...a)
{
    if (f)
        f(std::forward<A>(a)...);
}

// Catalogue text nr, or the given German text while the catalogue has none.
QString textOder(int nr, const char *ersatz);
