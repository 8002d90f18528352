// Lane and race state of the running heat (module "Daten").
//
// Everything a heat reads and writes lives here as plain data: the per-lane
// arrays, the lap array, the race-sequence state, the race-wide flags, the
// record candidates, and the public members of the race window.  There is
// exactly one race at a time; the state lives as long as the program.
//
// Conventions
//   - Per-lane arrays have nine entries and are indexed by lane 1..8
//     (entry 0 is unused); loops run over 1..frmA.AnzahlSpuren.
//   - Interface time stamps are kept as 64-bit integer milliseconds, so a lap
//     is exact to the millisecond however long the interface has been
//     running.  Lap times and other durations are doubles in seconds.
//   - The race clock counts ticks of 100 ms (the race window's tick).
//
// The lap array
//   RundenDaten[lane][k] is lap k of the lane (k = 0 holds the first
//   crossing).  Each lane starts with room for laps 0..2000.  A lane that
//   drives more than 2000 laps in one heat does not lose anything: the array
//   of that lane grows by the laps needed, the lap is counted, shown and
//   stored like any other.  Use RundenSatzVon(k, lane) to write an entry; it
//   grows the array when k lies beyond its end.
#pragma once

#include "shell/Fahrstrom.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

constexpr int MaxSpuren = 8;
constexpr int RundenVorgesehen = 2000; // laps each lane has room for at first

template <class T> using ProSpur = std::array<T, MaxSpuren + 1>;

// One lap of one lane.
struct RundenSatz {
    int32_t Runde = 0;   // lap number (0 for the first crossing)
    double Zeit = 0;     // lap time in s (a caution lap: the corrected time)
    bool Chaos = false;  // a caution stopped the race during this lap
};

// One record of the running order by average lap time.
struct StandSatz {
    int16_t Platz = 0;
    QString Fahrer;
    double Schnitt = 0;      // average lap time, 0 = not yet known
    int32_t RundenVorher = 0;
    double ZeitVorher = 0;
    int32_t RundenJetzt = 0;
    double ZeitJetzt = 0;
    double SeitDurchfahrt = 0;
};

// The race-sequence state `ZAblauf`.  The numbers are the ones the other
// windows and the race log know the states by.
enum class Phase : int {
    SerieVerlassen = -1,   // series race abandoned from the line-up window
    Ruhe = 0,              // idle (aborted, closed)
    QualiBereit = 1,       // qualifying prepared: line-up window on top
    LaufOhneAmpel = 2,     // heat running without start sequence
    QualiFertig = 3,       // qualifying on one lane finished
    LaufOhneMessung = 4,   // series heat started while a qualifying is open
    RennenBereit = 5,      // race or training prepared; also after a series heat
    Startampel = 6,        // start sequence pending or running
    RennenLäuft = 7,       // race running
    RennenBeendet = 8,     // race or training finished
    SerieBeendet = 9,      // series race completed
};

struct DatenModul {
    // ---- 1. per-lane arrays (index 1..8)
    ProSpur<int32_t> Runden{};
    ProSpur<qint64> ImpulsZeit{};      // ms of the interface clock (simulation: PC clock ms)
    ProSpur<qint64> ImpulsZeitAlt{};   // ms, last counted passing
    ProSpur<double> LetzteDurchfahrt{}; // PC clock, s
    ProSpur<bool> RundeGueltig{};
    ProSpur<bool> ErsteDurchfahrt{};
    ProSpur<bool> ErsteDurchfahrtJetzt{};
    ProSpur<double> BestRunde{};       // s; 10000 = no lap yet
    ProSpur<int32_t> BestRundeNr{};
    ProSpur<double> GesamtZeit{};      // s
    ProSpur<bool> SpurFertig{};
    ProSpur<bool> SpurFertigGemeldet{};
    ProSpur<bool> SpurImpulsNeu{};
    ProSpur<double> ChaosAnteilRunde{};    // s
    ProSpur<double> ChaosAnteilPruefung{}; // s
    ProSpur<double> FruehstartZeit{};      // PC clock, s
    ProSpur<double> StrafAbzug{};          // s
    ProSpur<bool> StrafAbzugAktiv{};
    ProSpur<bool> StrafeAnstehend{};
    ProSpur<bool> StrafeAktiv{};
    ProSpur<int32_t> StrafeZaehler{};      // ticks
    // The lane made the false start that holds `Fruehstart`: only this lane's
    // laps wait for the penalty; the other lanes go on counting.
    ProSpur<bool> FruehstartGemacht{};
    ProSpur<QString> FahrerName, AutoName;
    ProSpur<QString> TeilnFahrer, TeilnAuto;
    ProSpur<int32_t> RundenDurchgang{};
    ProSpur<int32_t> RundenGesamt{};
    ProSpur<QString> SpurBezeichnung;
    ProSpur<int32_t> SpurFarbeHintergrund{}, SpurFarbeVordergrund{}; // Windows colour numbers
    ProSpur<double> SpurLaenge{};   // cm
    ProSpur<double> Strecke{};      // m
    ProSpur<double> VDurchschnitt{}; // km/h
    ProSpur<double> VMasstab{};      // km/h
    ProSpur<double> EndZeit{};       // s
    // Last commanded relay state (8 = battery relay) and lamps 1..5: views
    // of the one record shell/Fahrstrom.h, shared with the interface.
    FahrstromSpuren SpurRelais;
    FahrstromAmpel AmpelLampe;
    ProSpur<int32_t> FahrzeitRest{};
    ProSpur<bool> FahrzeitPause{};
    ProSpur<QString> FahrzeitFahrer, FahrzeitAuto;

    // ---- 2. the lap array, [lane][lap]
    ProSpur<std::vector<RundenSatz>> RundenDaten;

    // ---- 3. race-sequence state (write through SetZAblauf)
    Phase ZAblauf = Phase::Ruhe;

    // ---- 4. race-wide flags and values
    bool MessenAktiv = false;
    bool StartAblaufAktiv = false;
    bool StartAblaufBeendet = false;
    bool Fruehstart = false;
    int FruehstartSpur = 0;
    bool RennFertig = false;
    bool RennFertigNeu = false, RennFertigGemeldet = false;
    bool QualiAktiv = false;
    bool Serienrennen = false, Einzelrennen = false, Zeittraining = false, TrainingZeit = false,
         TrainingRunden = false, FreiesTraining = false;
    bool SrRunden0 = false, SrRunden1 = false, SrRunden2 = false, SrZeit0 = false, SrZeit1 = false,
         SrZeit2 = false, ErRunden0 = false, ErRunden1 = false, ErRunden2 = false, ErZeit0 = false,
         ErZeit1 = false;
    bool Centerbetrieb = false;
    int16_t LaufNr = 0, Durchgang = 0;
    int16_t LaufZaehler = 0;
    bool FensterIniAnfordern = false;
    bool RennDatenNeu = false;
    bool RennStartZeitSetzen = false;
    bool MitAmpel = false;
    int StrafzeitVorgabe = 0;
    bool StrafzeitFensterOffen = false, FahrzeitFensterOffen = false;
    // The interface's caution and bypass switches, as the interface reports them.
    bool ChaosExternAktiv = false, UeberbrueckungAktiv = false;
    bool ChaosMeldungGezeigt = false;
    QString HMinSekText;
    double LetzteGueltigeRunde = 0; // PC clock, s
    ProSpur<QString> Platzierung;
    std::array<StandSatz, 16> Stand{}; // 1..15
    int StandAnzahl = 0;
    // run-control state shared with the line-up and setup windows
    int PauseZaehler = 0;
    bool FahrstromEin = false, AufstellungOffen = false, AufstellungGezeigt = false, SetupFensterOffen = false,
         RekordFensterOffen = false, RennenGestartet = false, JederGegenJeden = false, SrNeuAufgestellt = false,
         SrAbgebrochen = false, SrBeendet = false;

    // ---- 5. record candidates
    double BahnRekordZeit = 0; // below 0.1 = none
    QString BahnRekordFahrer, BahnRekordAuto, BahnRekordDatum;
    int BahnRekordSpur = 0;
    std::array<QString, 6> BahnRekordSetup; // 1..5
    ProSpur<double> SpurRekordZeit{};
    ProSpur<QString> SpurRekordFahrer, SpurRekordAuto, SpurRekordDatum;
    ProSpur<std::array<QString, 6>> SpurRekordSetup; // [lane][1..5]
    ProSpur<bool> SpurRekordNeu{};
    bool RekordeNeu = false, BahnRekordNeu = false;
    int RekordSpur = 0;

    DatenModul();
};

// The one race state of the program.
extern DatenModul Daten;

// Public members of the race window, kept as plain data.  The window shows
// them; the run control and other windows read and write them by name.
struct RennFensterDaten {
    bool NachlaufZeitAktiv = false;
    int16_t Fensternr = 0;
    int SpurZeilenHöhe = 0, SpurZeilenBreite = 0, SpurSpaltenHöhe = 0, SpurSpaltenBreite = 0, TeilBreite = 0,
        TeilHöhe = 0, ButtonRaster = 0, ButtonBreite = 0, ButtonHöhe = 0, FensterRasterHöhe = 0,
        FensterRasterBreite = 0;
    int32_t Vordergrund = 0, Hintergrund = 0;
    double LaufdauerTimer = 0;           // PC clock, s
    double LaufdauerTimerRennbeginn = 0; // PC clock, s
    double ZeitZähler100Ms = 0;          // ticks, cautions included
    double RennDauer100ms = 0;           // ticks, cautions excluded
    int AktS = 0;
    bool ChaosAktiv = false, ChaosExtern = false, ChaosIstAktiv = false, ChaosNachlaufAktiv = false,
         ChaosBeginnGespeichert = false;
    double ChaosBeginn = 0, ChaosEnde = 0, ChaosDauer = 0; // ticks
    bool ChaosDauer1s = false;
    double ChaosDauer100MS = 0;  // ticks of the finished cautions
    double ChaosDauerSumme = 0;  // ticks
    int NachlaufChaos = 0;
    bool ChaosPhaseBeendet = false;
    QString MerkenFensterSchrift;
    double MerkenFensterSchriftgröße = 0;
    int BestZeitSpur = 0;
    double BestzeitDummy = 10000; // fastest lap of any lane (data port)
    bool anzeigen = false, AnzeigeIstInitialisiert = false, AmpelWirdAngezeigt = false;
    int DurchgangMerken = 0;

    // Private state of the run control.
    bool ErsterTakt = false, LaufBereit = false, EndeVerarbeitet = false, PauseFolgt = false;
    int PauseRest = 0;
    bool WarteUeberspringen = false, BatterieWechsel = false, WeiterFokussiert = false, ChaosFokussiert = false,
         EndeKnoepfeGesetzt = false;
    ProSpur<bool> SpurImpulsVorher{};
    bool VerbindungWeg = false; // the link to the interface was found lost during the heat

    // Message line (lblMeldung): text and whether it is shown on red.
    QString MeldungText = QStringLiteral(" ");
    bool MeldungRot = false;
};

extern RennFensterDaten RennFenster;

// ---- procedures of the module
void SetZAblauf(Phase n);
// Clears the whole lane state, then loads records and lane names.
void RennDatenIni();
// Clears one lane (and redraws its panel).
void ResetSpur(int spur);
// Display slot of a lane (also left in RennFenster.Fensternr) and back: the
// lane number, or AnzahlSpuren - lane + 1 when parReihenfolgeTauschen
// reverses the display.
int FensterNrBerechnen(int spur);
int SpurAusSlot(int slot);
// Starts a heat's clock.
void LaufIni();
// Restarts the race clock from zero.
void ResetZeit();
// Series race: heat counters and the current round's results to zero.
void SR_Reset();
// Race-type and end-mode flags from the settings.
void Merkerbilden();
// Lane captions and colours from the settings.
void SpurDaten();

// Duration in ticks (tenths of a second) as [h:]m:ss[.hh]; the result is also
// left in Daten.HMinSekText.  The total is rounded to hundredths first, so the
// hundredths never read ".100"; exactly one hour reads "60:00".
QString MsToHMinSek(double ticks, bool mitHundertstel);

// A number typed with "," or "." as decimal mark, written in the program's
// number format.  A null text counts as missing and gives the empty text.
QString KommaInPunkt(const QString &wert);

// `neu` when it is a number (decimal mark "," or "."), within [min, max] and,
// unless fractions are allowed, whole; otherwise the system beep and `alt`.
QString PrüfeEingabeZahl(const QString &alt, const QString &neu, double min, double max, bool bruchErlaubt);

// Windows colour number 0x00BBGGRR as 0xFFRRGGBB.
uint32_t WinFarbeZuRgb(int32_t winFarbe);

// Entry k of a lane's lap array; grows the array when k lies beyond its end.
RundenSatz &RundenSatzVon(int k, int spur);

// Lap time in s between two interface time stamps in ms.
inline double MsZuSek(qint64 ms) { return double(ms) / 1000.0; }
