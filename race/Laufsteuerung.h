// The run control's operations for the other floors.
//
// The lane and race state `Daten` (race/Daten.h) belongs to the race engine.
// The race setup, the line-up window, the storing, the records window and
// the wiring read it freely, but change it only through these operations:
// each says what happens in the race, and the state it touches is listed
// beside it.  tools/ebenen_pruefen.py fails on a write to `Daten` outside
// race/.
#pragma once

#include "race/Rennabend.h"
#include "shell/Anschluss.h"

#include <QString>
#include <array>

namespace Laufsteuerung {
// --- beginning a race (the race night begins a new race: race/Rennabend.h)

// A training, single race or series from the setup: no qualifying, new race
// data, round 1; a series is marked started (RennenGestartet).
void RennenBeginnen(RennArt art);
// All against all: heat 1 of round 1, a new line-up.
void JederGegenJedenBeginnen();
// "Rennen fortsetzen": the series begun last goes on in round `durchgang`
// under its record; `neuerDatensatz` begins a new series instead (after the
// eighth round).
void SerieFortsetzen(int durchgang, bool neuerDatensatz);
// A series kept from an earlier run of the program goes on: the race night
// takes its record and kind (Rennabend::Wiederaufnehmen), the counters and
// the series flags are those it was kept with.
struct SerienZähler {
    int durchgang = 1;
    int laufNr = 0;
    int laufZähler = 0;
    bool jederGegenJeden = false;
    bool qualiAktiv = false;
    bool neuAufgestellt = false;
    bool rennenGestartet = false;
};
void SerieWiederaufnehmen(RennArt art, qint64 rennId, const SerienZähler &z);
// The counters and flags as SerieWiederaufnehmen takes them.
SerienZähler AktuelleSerienZähler();
// The qualifying is chosen (setup window): round 1, no series started yet.
void QualiVorbereiten();
// The qualifying begins (its first run follows in the line-up window).
void QualiBeginnen();
// The qualifying is over or abandoned.
void QualiBeenden();

// --- the series between its heats (line-up window)

// Start of the next heat: heat and heat counter one on.
void NächsterLauf();
// The heat and heat counters back to 0 (a new line-up, or the series ended).
void LaufZählerZurücksetzen();
// Round `durchgang` (1..8).
void DurchgangSetzen(int durchgang);
// Start at the final standing: the series is over.
void SerieAbschliessen();
// Abandoned from the line-up window: first the series ends, then it counts
// as abandoned and the next start builds a new line-up.
void SerieVerlassen();
void SerieAbgebrochen();
// Told when a series is abandoned: the kept series state is dropped
// (results/SerienStandSpeicher.h; filled by the wiring).
extern Anschluss<void()> SerieVerworfen;
// A new line-up (group division or heat plan changed): the next heat starts
// from the line-up, not from a standing.
void NeuAufgestellt(bool neu);
void AufstellungGeöffnet();
void AufstellungGeschlossen();
// The driver and car shown on a lane.
void FahrerDerSpurSetzen(int spur, const QString &fahrer, const QString &autoName);
void FahrerNameSetzen(int spur, const QString &fahrer);
// A series heat of a time race credited with the whole time (storing).
void FahrzeitGutschreiben(int spur, double sekunden);

// --- the race window

// The next heat reads its race data anew, and the window initialises itself
// at its next activation.
void RennDatenNeuAnfordern();
void FensterIniAnfordern();
void SetupFensterOffen(bool offen);
// The setup window is closed without a start.
void SetupGeschlossen();
// Centre operation on or off (off clears every lane's driving time).
void CenterbetriebSetzen(bool an);

// --- records
struct Rekord {
    double zeit = 0;
    int spur = 0;
    QString fahrer, autoName, datum;
    std::array<QString, 6> setup; // 1..5
};
// The track record and the lane records of the current track, as loaded.
void BahnRekordÜbernehmen(const Rekord &r);
void SpurRekordÜbernehmen(int spur, const Rekord &r);
void SpurLängeÜbernehmen(int spur, double cm);
// The records window opened (a lane without record counts as 1000 s), has
// shown the new records, and is closed.
void RekordFensterGeöffnet(int spuren);
// Records beaten in a series kept from an earlier run of the program (put
// back with BahnRekordÜbernehmen / SpurRekordÜbernehmen) wait again for the
// record dialog: the track record when `bahnNeu`, lane n when spurNeu[n].
void RekordeAlsNeuMerken(bool bahnNeu, int rekordSpur, const std::array<bool, 9> &spurNeu);
void RekordeAngezeigt(int spuren);
void RekordFensterGeschlossen();

// --- the interface's switches
void ChaosExternMelden(bool an);
void ÜberbrückungMelden(bool an);
void BatterieRelaisGelöscht();
} // namespace Laufsteuerung
