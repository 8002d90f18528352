// Race setup: the logic behind the setup window frmTrainingStarten and the
// race-settings dialog frmRennEinstellung.
//
// The setup window stores every choice at once in the settings object
// (frmA), derives a default race name and starts the run.  A training or
// single race goes straight to the race window; a series race, a qualifying
// and an all-against-all series go on through the series windows.
//
// The setup reaches the race window, the master-data windows, the track
// interface and the series windows only through the connections of
// `SetupAnbindung` (shell/Anschluss.h; an empty one gives a harmless default
// and is noted in "Fehler.txt"; app/Verdrahtung.cpp fills them).  The run variables it hands over live in `SetupDaten` and
// in the race state (race/Daten.h).
#pragma once

#include "series/RennArt.h"
#include "shell/Anschluss.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Run variables shared with the race window, the series windows and the
// result storage.
struct SetupDaten {
    QString RennBenennung;          // race name, equal to the box txtRennen
    QString RennDatum, RennUhrzeit; // taken when a new race record is begun
    bool NeuerRennDatensatz = false; // the next storing begins a new race record
    bool QualiFertig = false;
    bool SrFertig = false;           // the last series race reached its final standing
    bool TeilnehmerWählenAktiv = false;
    int16_t AnzTeilnehmer = 0;
    // Working copies of the end modes (written back on close).
    int16_t RennendeRunden = 0;
    int16_t RennendeZeit = 0;
    // The setup window is open (read by the race window).
    bool SetupFensterOffen = false;
};
extern SetupDaten Setup;

// Connections of the race setup to the rest of the program.
struct SetupAnbindung {
    // The interface link is up, or the simulation mode is on.
    // Unwired: true only in the simulation mode (frmA.DemoVersion).
    Anschluss<bool()> VerbindungBereit{"setupAnbindung.VerbindungBereit"};
    // Resets the interface's input state before a run.
    Anschluss<void()> EingangZurücksetzen{"setupAnbindung.EingangZurücksetzen"};
    // Shows the race window for the run just prepared (ZAblauf and
    // FensterIniAnfordern are set before it is called).
    Anschluss<void()> RennfensterZeigen{"setupAnbindung.RennfensterZeigen"};
    // Closes (hides) the race window.
    Anschluss<void()> RennfensterSchliessen{"setupAnbindung.RennfensterSchliessen"};
    // Opens the driver / car window for lane n (frmA.SpurNr is set first).
    Anschluss<void(int spur)> FahrerFensterÖffnen{"setupAnbindung.FahrerFensterÖffnen"};
    Anschluss<void(int spur)> AutoFensterÖffnen{"setupAnbindung.AutoFensterÖffnen"};
    // Opens the driver window in participant-selection mode.
    Anschluss<void()> TeilnehmerWählen{"setupAnbindung.TeilnehmerWählen"};
    // Opens the track window.
    Anschluss<void()> BahnFensterÖffnen{"setupAnbindung.BahnFensterÖffnen"};
    // The current track changed: load its bests into the race engine.
    Anschluss<void()> BahnBestzeitenLaden{"setupAnbindung.BahnBestzeitenLaden"};
    // Evaluation window, general settings dialog.
    Anschluss<void()> AuswertungÖffnen{"setupAnbindung.AuswertungÖffnen"};
    Anschluss<void()> EinstellungenÖffnen{"setupAnbindung.EinstellungenÖffnen"};
    // Lane power: all on, all off, the lane-power window.
    // Unwired: all on / all off switch lanes 1..AnzahlSpuren one by one.
    Anschluss<void()> AlleSpurenEin{"setupAnbindung.AlleSpurenEin"};
    Anschluss<void()> AlleSpurenAus{"setupAnbindung.AlleSpurenAus"};
    Anschluss<void()> SpurStromFenster{"setupAnbindung.SpurStromFenster"};
    // New records wait: open the record dialog.
    Anschluss<void()> RekordDialogÖffnen{"setupAnbindung.RekordDialogÖffnen"};
    // Clears the race log (before a new single or series race).
    Anschluss<void()> RennLogLöschen{"setupAnbindung.RennLogLöschen"};
    // Participant list of the series race: names of all participants with
    // an id above 0; clears the round data of every participant for a new
    // race (and TeilnehmerGesamt).
    Anschluss<QStringList()> TeilnehmerNamen{"setupAnbindung.TeilnehmerNamen"};
    Anschluss<void()> TeilnehmerRundenLöschen{"setupAnbindung.TeilnehmerRundenLöschen"};
    // Group division of a series race (also the way back from
    // frmRennEinstellung).
    Anschluss<void()> GruppeneinteilungÖffnen{"setupAnbindung.GruppeneinteilungÖffnen"};
    // frmRennEinstellung's cmdWeiter: a series race goes on to the race
    // window as the group division's "continue" does; a qualifying starts.
    Anschluss<void()> SerienrennenFortfahren{"setupAnbindung.SerienrennenFortfahren"};
    Anschluss<void()> StartQuali{"setupAnbindung.StartQuali"};
    // Number of heats of the heat formation.
    Anschluss<int()> AnzahlLäufe{"setupAnbindung.AnzahlLäufe"};
    // Shows a message or a catalogue text to the user (not waiting).
    Anschluss<void(const QString &text)> Meldung{"setupAnbindung.Meldung"};
};
extern SetupAnbindung setupAnbindung;

// --------------------------------------------------------------- start buttons
struct StartKnöpfe {
    int startText = 48;             // catalogue text of cmdStartRennen
    bool startHalbeBreite = false;  // cmdStartRennen shares its row with cmdWeiterführen
    bool weiterführen = false;      // cmdWeiterführen shown
    bool jederGegenJeden = false;   // cmdJederGegenJeden shown
    bool qualifikation = false;     // cmdQualifikationStarten shown
};
struct StartKnopfLage {
    bool serienrennen = false;  // a series race is chosen (race and series)
    bool mitQuali = false;      // parSRMitQuali
    int anzahlSpuren = 8;
    bool datenÜbernehmen = false; // parSRFrgDatenLetztesRennenÜbernehmen
    bool srFertig = false;
};
// The decision table of the start buttons.
StartKnöpfe StartButtonIni(const StartKnopfLage &lage);
// The same for the current settings and state.
StartKnopfLage AktuelleStartKnopfLage();

// --------------------------------------------------------------- lengths
struct DauerAnzeige {
    int länge = 0;        // txtRenndauer: length of the chosen race unit
    qint64 gesamt = 0;    // txtGesamtdauer
    int einheitText = 196; // lblVorgabe: 196 minutes, 197 seconds, 198 laps
};
// RennDauerAnzeige: for a series race length x parWiederholungenSR x groups
// x AnzahlSpuren, groups = participants / lanes rounded up, at least 1.
DauerAnzeige RennDauerAnzeige(int teilnehmer);

// RennName: track name, a blank, and single race (272), series race (24) or
// training (276); "?" for the kind when none is chosen.
QString RennName(const QString &bahnname);

// --------------------------------------------------------------- number entry
// A number typed into a box: the setting takes it when PrüfeEingabeZahl
// accepts it (beep and old value otherwise); `box` is what the box shows
// afterwards.
struct ZahlEingabe {
    bool angenommen = false;
    QString box;
};
ZahlEingabe ZahlÜbernehmen(int16_t &ziel, const QString &text, int min, int max, bool brüche = false);
// The boxes of the setup window and the race-settings dialog by name:
// txtRenndauer, txtTrainingsdauer, txtTrainingsPausendauer,
// txtWiederholungenSR, txtSRSpurQuali, txtSRDauerQuali, txtLaufdauer (also
// `quali`: the qualifying length), txtRennPause.  Unknown names are refused.
ZahlEingabe FeldEingeben(const QString &feld, const QString &text, bool quali = false);
// The value a box shows from its setting.
QString FeldWert(const QString &feld, bool quali = false);

// --------------------------------------------------------------- option groups
// Each writes its whole group back into the settings.
void TrainingWählen(bool training);                 // optTraining / optRennen
void FreiesTrainingWählen(bool frei);               // optFreiesTraining / optZeittraining
void TrainingEinheitWählen(Einheit e);              // optTrMinuten / -Sekunden / -Runden
void RennEinheitWählen(Einheit e);                  // optReMinuten / -Sekunden / -Runden
void SerienrennenWählen(bool serie);                // optEinzellauf / optSerienrennen
// RennendInitialisieren: a single race lowers an end mode above 1 to 1.
void RennendeKorrigieren();
// combRennendeRunden / combRennendeZeit click.
void RennendeWählen(bool runden, int index);

// --------------------------------------------------------------- track
struct BahnAnzeige {
    QString name;
    QString minZeit;
    QString bestzeit;
    QString bestzeitName;
    bool gefunden = false;
};
// BahndatenErmitteln: the track whose id is parBahnId, otherwise the first.
BahnAnzeige BahndatenErmitteln();
// cmdBahnVor / cmdBahnZurück: next / previous track with wrap-around;
// parBahnId takes its id and the track's bests are loaded.
BahnAnzeige BahnWechseln(bool vor);

// AutoUndFahrerTexte: driver and car of lanes 1..8 from the current track
// and the driver list into FahrerName / AutoName ("?" where none).
void AutoUndFahrerTexte();

// --------------------------------------------------------------- activation, start, close
// Form_Load: lane power when parFahrstromDauerndEin; a qualifying lane
// beyond AnzahlSpuren becomes 1.
void SetupLaden();
// First steps of every activation.  False when centre operation was running:
// then it is ended and the window must close.
bool SetupAktivierenBeginn();
// cmdStartRennen.  True when the run was started (the window closes).
// `teilnehmerText` is the text of txtTeilnehmerZahl.
bool StartRennenDrücken(const QString &teilnehmerText);
// cmdAbbruch.
void SetupSchliessen();

// --------------------------------------------------------------- race-settings dialog
// What frmRennEinstellung was opened for: editing only, a series race about
// to go on, or a qualifying about to start.
enum class RennEinstellungArt { Bearbeiten, Serienrennen, Qualifikation };
// combModus: the end-mode entries of the chosen race unit, the code shown,
// and a choice (into parRennendeRunden or parRennendeZeit).
QStringList ModusListe();
int ModusCode();
void ModusWählen(int index);
// Closing the dialog: general, display, series-race and race settings.
void RennEinstellungSpeichern();
