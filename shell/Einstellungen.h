// Settings object of the start window and its per-user store.
//
// Every setting lives as a public member of the one global object `frmA`
// (plain data, owned by no window).  The store is a QSettings INI file per
// application name ("Torvex11", formerly "Torvex10") in the per-user
// configuration folder.  Section and key names are matched without regard
// to letter case.
#pragma once

#include "shell/Anschluss.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct StartfensterDaten {
    // --- application name of the store
    QString strqzlini = QStringLiteral("Torvex11");

    // --- "Allgemein"
    int16_t parSprache = 0;
    int16_t parSpuren = 0;
    int16_t parAllgDauerErgebMeld = 0;
    int16_t parChaosCountDown = 0;
    int16_t parBatterieUmschaltung = 0;
    int16_t parFehlerNurFenster = 0;
    int16_t parDatenAufCom = 0;
    int16_t parRes1 = 0, parRes2 = 0, parRes3 = 0, parRes4 = 0, parRes5 = 0,
            parRes6 = 0, parRes7 = 0, parRes8 = 0, parRes9 = 0;
    bool parTestzeit = false;
    int16_t parTestzeitDauer_s = 0;
    bool parStartSrMitCountdown = false;
    bool parChaosCountDownextrafenster = false;
    int16_t parChaosRndZeit = 0;

    // --- "Renneinstellung"
    bool parRennenAktiviert = false;
    bool parTrainingAktiviert = false;
    bool parEinzelrennen = false;
    bool parSerienRennen = false;
    bool parRennVorgabeMinuten = false;
    bool parRennVorgabeSekunden = false;
    bool parRennVorgabeRunden = false;
    int16_t parDauerZeitrennenMin = 0;
    int16_t parDauerZeitrennenSek = 0;
    int16_t parDauerRundenrennen = 0;
    int16_t parWiederholungenSR = 0;
    int16_t parRennendeRunden = 0;
    int16_t parRennendeZeit = 0;
    bool parFreiesTraining = false;
    bool parZeitTraining = false;
    bool parTrainingVorgabeMinuten = false;
    bool parTrainingVorgabeSekunden = false;
    bool parTrainingVorgabeRunden = false;
    int16_t parDauerZeittrainingMin = 0;
    int16_t parDauerZeittrainingSek = 0;
    int16_t parDauerRundentraining = 0;
    int16_t parTrainingPause = 0;
    int16_t parSRMitQuali = 0;
    int16_t parSRDauerQuali = 0;
    int16_t parSRSpurQuali = 0;

    // --- "SerRenneinstellung"
    int16_t parRennPause = 0;
    int16_t parSRAnzGesamtRunden = 0;
    int16_t parSRFrgDatenLetztesRennenÜbernehmen = 0;
    int16_t parSRGruppenreihenfolgeSelbstBestimmen = 0;
    int16_t parSRPausenZeit = 0;
    bool parSRReihenfolge1234 = false;
    bool parSRReihenfolge1342 = false;
    bool parSRGruppenwGruppeFertig = false;
    bool parSRGruppenwNachJedemLauf = false;
    bool parLrMitNeustart = false;
    bool parLrAutoWeiter = false;
    bool parLrMitNeustartResetRnd = false;
    int16_t parPosNachDurchs = 0;
    bool parF1ModusNachDurschnittsRundenzeit = false;
    bool parSRLoggen = false;

    // --- "Start"
    int16_t parStarttyp = 0;
    int16_t parStartdauer = 0;
    int16_t parStrafzeit = 0;
    int16_t parMitFruehstartueberwachung = 0;
    bool parAbbruchFruehstart = false;
    bool parMitZufallszeit = false;
    int16_t parZufallszeitMin = 0;
    int16_t parZufallszeitMax = 0;
    bool parEinfachAmpel = false;

    // --- "Fahrstrom"
    int16_t parFahrstromDauerndEin = 0;
    int16_t parNachlaufZeit = 0;
    int16_t parStrafeStartZiel = 0;
    int16_t parStrafezeitRennen = 0;

    // --- "Darstellung"
    bool parZeilenAnzeige = false;
    bool parSpaltenAnzeige = false;
    int16_t parReihenfolgeTauschen = 0;
    int16_t parFuehrenderOptHervorheben = 0;
    int16_t parMitRestlaufanzeige = 0;
    double parTypRestlaufanzeige = 0;

    // --- "Farbe" (Windows colour numbers 0x00BBGGRR)
    int32_t parFarbeHiGruSpur1 = 0, parFarbeHiGruSpur2 = 0, parFarbeHiGruSpur3 = 0, parFarbeHiGruSpur4 = 0,
            parFarbeHiGruSpur5 = 0, parFarbeHiGruSpur6 = 0, parFarbeHiGruSpur7 = 0, parFarbeHiGruSpur8 = 0;
    int32_t parFarbeVoGruSpur1 = 0, parFarbeVoGruSpur2 = 0, parFarbeVoGruSpur3 = 0, parFarbeVoGruSpur4 = 0,
            parFarbeVoGruSpur5 = 0, parFarbeVoGruSpur6 = 0, parFarbeVoGruSpur7 = 0, parFarbeVoGruSpur8 = 0;
    int32_t parFarbeHiGruAnfSeite = 0;
    int32_t parFarbeHiGruRennfenster = 0;
    int32_t parFarbeHiGruRennfZeit = 0;
    int32_t parFarbeVoGruRennfZeit = 0;
    int32_t parFarbeHiGruRennfBahndaten = 0;
    int32_t parFarbeVoGruRennfBahndaten = 0;
    int32_t parFarbeHiGruErster = 0;

    // --- "Sound" (bare file names in the sound folder)
    QString parSoundPersBestzeit, parSoundBahnrekord, parSoundStart, parSoundStart4, parSoundStart3,
            parSoundStart2, parSoundStart1, parSoundStart0, parSoundPause, parSoundRennende, parSound5,
            parSoundRest1, parSoundRest2, parSoundRes2, parSoundRes3, parSoundRes4, parSoundRes5,
            parSoundRes6, parSoundRes7, parSoundRes8, parSoundRes9;
    int16_t parSoundRennenRest1 = 0;
    int16_t parSoundRennenRest2 = 0;
    bool parTöneChaosCountdown = false;
    bool parTöneSrCountdown = false;

    // --- "Drucken"
    int16_t parMitBestzeit = 0, parMitSetup = 0, parMitStrecke = 0, parMitSpuruebersicht = 0,
            parAutom_Drucken = 0, parAutoDruckTyp = 0, parMitLaufUebersicht = 0, parMitBahndaten = 0,
            parErgKurz = 0, parErg = 0, parErgZeit = 0, parErgZeitSortZeit = 0, parDruckMitQuali = 0,
            parDruckMitBestDetails = 0, parAuswMitDurchs = 0;

    // --- "Speichern"
    int16_t parTrImmer = 0, parTrNachAbfrage = 0, parTrNie = 0;
    int16_t parErImmer = 0, parErNachAbfrage = 0, parErNie = 0;
    int16_t parAutoDatenLöschen = 0, parAutoDatenLöschenNachAbfrage = 0, parAutoDatenLöschenTage = 0;
    int16_t parStrecke_RundenProFahrzeugSpeichern = 0;
    int16_t parRundenProFahrzeugSpeichern = 0;

    // --- "QZLDaten"
    int32_t parBahnId = 0;

    // --- "Tafel": the live timing board on the local network (off by default)
    bool parTafelAktiv = false;
    int32_t parTafelPort = 8080;

    // --- "Setup" and "SpurBezeichnung"
    QString txzÜSetup1, txzÜSetup2, txzÜSetup3, txzÜSetup4, txzÜSetup5;
    QString txzÜSpur1, txzÜSpur2, txzÜSpur3, txzÜSpur4, txzÜSpur5, txzÜSpur6, txzÜSpur7, txzÜSpur8;

    // --- run-time members (not stored)
    int16_t AnzahlSpuren = 8;
    int16_t SpurNr = 1;
    bool SucheAktiv = false;
    bool DemoVersion = false;
    bool AutoZeiten = false;
    int16_t AutoZeitMin = 2;
    int16_t AutoZeitMax = 4;
    bool F1_gedrückt = false;
    bool EntwicklungsVersion = false;
    bool KleineSchrift = false;
    bool eaTest = false;
    bool RennCenter = false;
    bool ProgrammBoot = false;
    bool boot = false;
    int16_t zStart = 0;
    QString strAktuellerPfad;
    QString strTonPfad;
    bool Soundkarte = false;
    bool SoundAusgeben = false;
    bool ComLog = false;
    bool BatterieUmschaltung = false;
    bool Batterie = false;
    float MindestRundenZeit = 0.0f;
    bool DbV0Löschen = false;

    // Lane and setup captions by number (1..8, 1..5).
    QString &txzÜSpur(int spur);
    QString &txzÜSetup(int nr);
    // Lane colours by number (1..8): background and text.
    int32_t &parFarbeHiGruSpur(int spur);
    int32_t &parFarbeVoGruSpur(int spur);
};

// The one settings object of the program.
extern StartfensterDaten frmA;

// Ranges of the whole-number settings that a box of the settings dialog or
// of the race setup edits.  The boxes refuse values outside; reading the
// store applies the same ranges (a value outside is logged and replaced by
// the value if missing, or the factory value when that is outside too).
struct Wertebereich {
    int16_t StartfensterDaten::*ziel;
    int min;
    int max;
};
const std::vector<Wertebereich> &Wertebereiche();
// The range of a setting; nullptr when it has none.
const Wertebereich *WertebereichVon(int16_t StartfensterDaten::*ziel);

// --- store operations (all on frmA, under frmA.strqzlini)
void EinstellungenLesen();
void GrundEinstellungSpeichern();
void AlteEinstellungenÜbernehmen();
void ParameterAuswerten();

void AllgEinstellungSpeichern();
void RenneinstellungSpeichern();
void SerienrennenEinstellungSpeichern();
void StartSpeichern();
void FahrstromEinstellungSpeichern();
void DarstellungSpeichern();
void FarbenSpeichern();
void TöneSpeichern();
void DruckEinstellungSpeichern();
void AutoErgbnisSpeichern();
void SetupÜberschrifSpeichern();
void SpurÜberschrifSpeichern();
void TafelEinstellungSpeichern();

// Restores every member to its zero value (tests and a fresh start).
void EinstellungenZurücksetzen();

// Raw access to the store, by application name, with case-insensitive
// section and key names.  `lesen` returns `fehlt` when the key is absent.
namespace Einstellungsspeicher {
QString lesen(const QString &app, const QString &sektion, const QString &schlüssel, const QString &fehlt);
bool schreiben(const QString &app, const QString &sektion, const QString &schlüssel, const QString &wert);
// Path of the INI file of an application name.
QString dateiPfad(const QString &app);
} // namespace Einstellungsspeicher

// Conversions of stored texts (exposed for tests and dialogs).
namespace Umwandlung {
// Leading numeric part, rounded half to even.  Empty optional when the text
// does not start with a number.
bool fuehrendeZahl(const QString &text, double &zahl);
// Whole number of the given range from the leading numeric part; false when
// the text is not a number or the value is outside [min, max].
bool ganzeZahl(const QString &text, qint64 min, qint64 max, qint64 &wert);
// The whole text must be a number (int16!).
bool strikteZahl(const QString &text, qint64 min, qint64 max, qint64 &wert);
// "True"/"False" in any case, or a number (0 false, else true).
bool flagge(const QString &text, bool &wert);
// A sound setting must be a bare file name: no separator, no "..".
bool istBloßerDateiname(const QString &name);
} // namespace Umwandlung

// Number of sound output devices; set by the sound module at start-up.
// Without it, ParameterAuswerten assumes there is no sound output.
extern Anschluss<int()> SoundGeräteZählen;

// Device path of serial port number n (1..10): setting "Ports"/"COM"+n,
// otherwise a default from the system's serial ports, USB adapters first.
QString PortPfad(int n);
// This run only (the command line): port n is `pfad`, before the setting.
// Nothing is stored.
void PortFürDiesenLauf(int n, const QString &pfad);
