// Calls from the shell into the other subsystems.
//
// The start window, the start-up and the settings dialog reach the race
// engine, the track interface, the databases, the catalogue and the other
// windows only through these connections (shell/Anschluss.h).  Each is
// empty until app/Verdrahtung.cpp wires it; calling an empty one is written
// to "Fehler.txt", and the shell goes on with the default result.
#pragma once

#include "shell/Anschluss.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// A QR code as plain data: `seite` x `seite` modules, row by row, true = dark.
struct QrMuster {
    int seite = 0;
    std::vector<bool> punkte;
    bool dunkel(int x, int y) const { return punkte.at(size_t(y) * size_t(seite) + size_t(x)); }
};

struct ShellAnbindung {
    // --- databases and master data
    // Opens the databases and their record sets (DateiTest).
    Anschluss<void()> DateiTest{"anbindung.DateiTest"};
    // Converts a version-0 database "TorvexDat.mdb" into the current one;
    // true only when the conversion succeeded.
    Anschluss<bool()> DatenbankV0Konvertieren{"anbindung.DatenbankV0Konvertieren"};
    // The file can be read as a version-0 database (its tables are there).
    Anschluss<bool(const QString &pfad)> DatenbankV0Lesbar{"anbindung.DatenbankV0Lesbar"};
    // The file is a race database (read only; the file is not changed).
    Anschluss<bool(const QString &pfad)> IstRenndatenbank{"anbindung.IstRenndatenbank"};
    // Makes the track with this id the current track row; false when there
    // is no such track.  The id is a bound integer, never part of a query text.
    Anschluss<bool(int32_t id)> BahnSuchen{"anbindung.BahnSuchen"};
    // Makes the first track row current and gives its id; empty when the
    // track table is empty or closed.
    Anschluss<std::optional<int32_t>()> ErsteBahn{"anbindung.ErsteBahn"};
    // Loads the current track's bests into the race engine.
    Anschluss<void()> BahnBestzeitenInDatenSpeichern{"anbindung.BahnBestzeitenInDatenSpeichern"};
    // Closes the record sets (end of the program).
    Anschluss<void()> DatenbankenSchliessen{"anbindung.DatenbankenSchliessen"};

    // --- catalogue
    // Loads texts and messages in the language parSprache and renews every
    // window's captions (TexteIni and MldIni).
    Anschluss<void()> TexteIni{"anbindung.TexteIni"};

    // --- race engine and race setup
    // ZAblauf := 1, request the race window's full set-up at its next
    // activation and load the race window unseen.
    Anschluss<void()> RennfensterLaden{"anbindung.RennfensterLaden"};
    // FensterIniAnfordern := true (the lane count changed).
    Anschluss<void()> FensterIniAnfordern{"anbindung.FensterIniAnfordern"};
    // Loads the race and training setup window unseen.
    Anschluss<void()> SetupFensterLaden{"anbindung.SetupFensterLaden"};
    // Durchgang := 1.
    Anschluss<void()> DurchgangZurücksetzen{"anbindung.DurchgangZurücksetzen"};
    // Closes the race window, the race setup window and the start-sequence window.
    Anschluss<void()> RennfensterSchliessen{"anbindung.RennfensterSchliessen"};
    // A heat is in progress (start sequence to the end of the heat).
    Anschluss<bool()> LaufAktiv{"anbindung.LaufAktiv"};

    // --- results
    // Deletes old races by the save policy (AbfrageDatenLöschen).
    Anschluss<void()> AbfrageDatenLöschen{"anbindung.AbfrageDatenLöschen"};

    // --- track interface
    // Shows the interface window, which starts the port search.
    Anschluss<void()> SchnittstelleZeigen{"anbindung.SchnittstelleZeigen"};
    // Starts the interface window's 250 ms timer.
    Anschluss<void()> SchnittstellenTimerStarten{"anbindung.SchnittstellenTimerStarten"};
    // cmdVerbinden: status lines (texts 11, 12, empty, empty), com_z1 and
    // com_z2 := 0, the 250 ms timer on, portzaehler := 1, VerbindungOK :=
    // false, show the interface window.
    Anschluss<void()> PortSucheStarten{"anbindung.PortSucheStarten"};
    // Increments the interface's TimeOut counter and gives the new value.
    // Optional: the interface supervises its link itself; unwired, the
    // start window does not count as well.
    Anschluss<int()> TimeOutErhöhen{"anbindung.TimeOutErhöhen", AnschlussBasis::optional};
    // Closes the interface window (simulation mode).
    Anschluss<void()> SchnittstelleSchliessen{"anbindung.SchnittstelleSchliessen"};
    // Relay count and input count of the interface := n (simulation mode).
    Anschluss<void(int n)> SimulationZählerSetzen{"anbindung.SimulationZählerSetzen"};
    // SpurRelais(8) := 0.
    Anschluss<void()> SpurRelais8Löschen{"anbindung.SpurRelais8Löschen"};
    // Port number of the track interface (portzaehler).
    Anschluss<int()> Portzähler{"anbindung.Portzähler"};
    // Opens the data port (DatenSchnittstelleÖffnen).
    Anschluss<void()> DatenSchnittstelleÖffnen{"anbindung.DatenSchnittstelleÖffnen"};
    Anschluss<void()> AlleSpurenEin{"anbindung.AlleSpurenEin"};
    Anschluss<void()> AlleSpurenAus{"anbindung.AlleSpurenAus"};
    // End of the program: every lane relay and lamp off, the commands
    // written to the interface before it returns (briefly bounded).
    Anschluss<void()> BahnAbschalten{"anbindung.BahnAbschalten"};
    // Opens the lane-power window.
    Anschluss<void()> SpurStromFenster{"anbindung.SpurStromFenster"};

    // --- windows of the other subsystems (opened by the start window)
    Anschluss<void()> RennenTrainingÖffnen{"anbindung.RennenTrainingÖffnen"};   // race and training setup
    Anschluss<void()> FahrerdatenÖffnen{"anbindung.FahrerdatenÖffnen"};
    Anschluss<void()> AutodatenÖffnen{"anbindung.AutodatenÖffnen"};
    Anschluss<void()> BahndatenÖffnen{"anbindung.BahndatenÖffnen"};
    Anschluss<void()> AuswertungÖffnen{"anbindung.AuswertungÖffnen"};
    // Centerbetrieb := true and press the start button of the race setup.
    Anschluss<void()> CenterbetriebStarten{"anbindung.CenterbetriebStarten"};

    // --- live timing board
    // Switches the board on or off (or to another port) as the settings
    // frmA.parTafelAktiv and parTafelPort say.
    Anschluss<void()> TafelAnwenden{"anbindung.TafelAnwenden"};
    // The address to open in a browser ("http://192.168.1.20:8080/"); empty
    // while the board is not serving.
    Anschluss<QString()> TafelAdresse{"anbindung.TafelAdresse"};
    // The QR code of a text (empty when it cannot be encoded).
    Anschluss<QrMuster(const QString &text)> QrCode{"anbindung.QrCode"};

    // --- sound
    // Plays a sound file asynchronously (WavSpielen); never blocks.
    Anschluss<void(const QString &pfad)> WavSpielen{"anbindung.WavSpielen"};
};

// The one set of connections of the program.
extern ShellAnbindung anbindung;

// Catalogue text nr, or the given German text while the catalogue has none.
QString textOder(int nr, const char *ersatz);
