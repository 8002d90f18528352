// Run control of a heat: set-up, the 100 ms tick, the end check, the end
// processing, pauses, Abbrechen, Weiter and the keys of the race window.
//
// The tick (Takt) runs the steps of Laufschritt.h in their fixed order; the
// run control builds that list once.  Errors are logged in "Fehler.txt"
// under the tags of the race window's events ("frmRennFenster.Timer1_Timer ",
// "frmRennFenster.cmdWeiter_Click ", ...), whatever the methods are called.
//
// Activation.  Qt has no activation cycle like the one the race window was
// designed around, so activation is an explicit call: whoever shows the
// race window for a heat (the setup and line-up windows) calls
// RennFensterZeigen(); the end of the start sequence, of the penalty dialog
// and of the driving-time window call Aktivieren().  What an activation does
// is decided by two flags that other windows set by name, and by Timer2:
//
//   FensterIniAnfordern  ZAblauf>=1, no     RennDatenNeu   activation does
//                        penalty dialog
//   ---------------------------------------------------------------------
//   false                -                  -              partial set-up
//   true                 false              -              partial set-up
//   true                 true               false          full set-up
//   true                 true               true           full set-up and
//                                                          fresh race data
//
//   After every activation Timer2 runs once: 250 ms later RennDatenNeu is
//   cleared.  The full set-up clears FensterIniAnfordern.  An activation
//   requested while one is running (for example by the end of the start
//   sequence inside the set-up) runs right after the running one.
//
// Modal windows of the set-up (line-up, start sequence) are reached through
// hooks and do not block here: the start sequence, when it ends, calls
// StartAblaufEntladen(), which requests the next activation.  Without a start
// sequence hook the heat starts at once, as after a skipped sequence.
//
// End of a heat.  The finished heat is handed to LaufErgebnisÜbergeben(),
// which gives a copy of the heat's results to the hook ErgebnisAbnehmer (the
// storing of results fills it).
//
// Caution, penalty and start sequence live elsewhere; the steps of the tick
// call them at their places through the hooks of `Ablauf`.
#pragma once

#include "race/Daten.h"
#include "race/Laufschritt.h"
#include "shell/Anschluss.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class ZkTimer;

enum class Antwort { Ja, Nein, Abbrechen };
enum class Knöpfe { OK, JaNein, JaNeinAbbrechen };

struct RennablaufZugriff {
    // caution, penalty, start sequence, centre operation
    Anschluss<void()> ChaosBearbeitung{"Ablauf.ChaosBearbeitung"}; // tick step Chaos, while measuring
    Anschluss<void()> Strafzeitschritt{"Ablauf.Strafzeitschritt"}; // tick step Strafzeit, states 2 and 7
    Anschluss<void()> StartAblaufTimer{"Ablauf.StartAblaufTimer"}; // tick step Startablauf, state 6
    // set-up, when the start sequence is due; ends with StartAblaufEntladen()
    Anschluss<void()> StartAblaufZeigen{"Ablauf.StartAblaufZeigen", AnschlussBasis::optional};
    Anschluss<void()> FruehstartAbbruch{"Ablauf.FruehstartAbbruch"}; // tick step Frühstartabbruch
    Anschluss<void()> AuslösenChaos{"Ablauf.AuslösenChaos"};         // space bar, cmdChaos
    Anschluss<void()> ComChaosEin{"Ablauf.ComChaosEin"};
    Anschluss<void()> ComChaosAus{"Ablauf.ComChaosAus"}; // simulation F8 / F9
    Anschluss<void()> Centerschritt{"Ablauf.Centerschritt"};                 // tick step Centerbetrieb
    Anschluss<void()> FahrzeitFensterZeigen{"Ablauf.FahrzeitFensterZeigen"}; // Ctrl, double click (centre operation)
    Anschluss<void()> SpurstromFensterZeigen{"Ablauf.SpurstromFensterZeigen"}; // F6 during a caution
    Anschluss<void()> StrafdialogZeigen{"Ablauf.StrafdialogZeigen"};     // cmdStrafe
    Anschluss<void()> StrafdialogSchliessen{"Ablauf.StrafdialogSchliessen"};
    Anschluss<void()> FahrzeitFensterSchliessen{"Ablauf.FahrzeitFensterSchliessen"};
    Anschluss<void()> AuswertungZeigen{"Ablauf.AuswertungZeigen"};      // cmdAuswertung
    // series race and setup
    Anschluss<void()> AufstellungZeigen{"Ablauf.AufstellungZeigen"};     // line-up window
    Anschluss<void()> IniAufstellung{"Ablauf.IniAufstellung"};        // prepare the next heat's line-up
    Anschluss<void()> SetupFensterZeigen{"Ablauf.SetupFensterZeigen"};    // race setup window
    Anschluss<void()> QualiAbbrechen{"Ablauf.QualiAbbrechen"};
    Anschluss<void()> RennLogSchreiben{"Ablauf.RennLogSchreiben"};
    // message boxes: catalogue message nr; caption catalogue text nr (0: none)
    Anschluss<Antwort(int meldung, Knöpfe)> Frage{"Ablauf.Frage"};
    Anschluss<void(int meldung, int titel)> Hinweis{"Ablauf.Hinweis"};
};
extern RennablaufZugriff Ablauf;

// The results of one heat, as handed to the storing.
struct SpurErgebnis {
    int spur = 0;
    QString fahrer, auto_; // TeilnFahrer, TeilnAuto
    int runden = 0;                      // laps driven
    std::vector<RundenSatz> rundenDaten; // entries 0..runden
    // Laps as they count, with the fraction a series correction or the
    // fractional-lap entry gives (below 0: `runden`).
    double rundenGewertet = -1;
    double rundenWert() const { return rundenGewertet >= 0 ? rundenGewertet : double(runden); }
    double bestRunde = 10000;
    int bestRundeNr = 0;
    double gesamtZeit = 0, endZeit = 0;
    double strecke = 0, vDurchschnitt = 0, vMasstab = 0;
    QString platzierung;
};
enum class ErgebnisAnlass { Laufende, NachAbbruch };
struct LaufErgebnis {
    ErgebnisAnlass anlass = ErgebnisAnlass::Laufende;
    int zAblauf = 0;
    int laufNr = 0, durchgang = 0;
    int rennNr = 0; // the race night's number of the race (race/Rennabend.h)
    bool serienrennen = false, einzelrennen = false, training = false, quali = false, center = false;
    double rennDauer100ms = 0;
    std::vector<SpurErgebnis> spuren; // lanes 1..AnzahlSpuren
};
// Filled by the storing of results.
extern Anschluss<void(const LaufErgebnis &)> ErgebnisAbnehmer;
// Further listeners to every handed-over heat (the line-up's copy of the
// heat, the live board), called in the order they were added and before
// the storing; each runs on its own, so one that fails costs the others
// nothing.
void ErgebnisZuhörerAnmelden(const QString &name, std::function<void(const LaufErgebnis &)> zuhörer);
void ErgebnisZuhörerAbmelden(const QString &name);
// The heat as the race state holds it now (also in the middle of a heat:
// the laps booked so far).
LaufErgebnis LaufErgebnisErfassen(ErgebnisAnlass anlass);
// Hands the finished heat to the storing.
void LaufErgebnisÜbergeben(ErgebnisAnlass anlass);

class RennSteuerung : public QObject {
    Q_OBJECT
public:
    RennSteuerung();
    ~RennSteuerung() override;

    // --- activation
    void RennFensterZeigen();
    void Aktivieren();
    // End of the start sequence (the start): flags, clock, lamps, power.
    void StartAblaufEntladen();
    // The race window closes: race log written, tick stopped, window hidden.
    void RennFensterSchliessen();

    // --- timers
    // One tick (Timer1, every 100 ms): the steps of laufschritte() in order.
    void Takt();
    // 250 ms after an activation (Timer2): RennDatenNeu cleared.
    void RennDatenNeuLöschen();
    ZkTimer *timer1() const { return m_timer1; }
    ZkTimer *timer2() const { return m_timer2; }
    // The steps of the tick, in their order.
    const Laufschrittfolge &laufschritte() const { return m_laufschritte; }

    // --- procedures
    void mMessenAktiv();
    void PrüfeRennende();
    void RennenFertigAusgeben(int spur);
    void RennEnde();
    void Abbrechen();
    void FahrerAutoSerienRennen(bool quali);
    void Balkenanzeige();
    void TextRenndaten();
    void TextInit();
    void SpurbezeichnungErmitteln();
    void IniTexte();

    // --- buttons and keys of the race window
    // Abbrechen: asks first while measuring or during a caution.
    void AbbrechenMitRückfrage();
    // Weiter: the next training run, the series' line-up, or Abbrechen.
    void Weiter();
    // After the end of a heat: all lane power on or off.
    void FahrstromUmschalten();
    void ChaosAuslösen();
    void StrafdialogÖffnen();
    void AuswertungÖffnen();
    // Key of the race window (Qt::Key); true when handled.
    bool Taste(int taste, bool strg);
    // Double click on the race window: the driving-time window (centre).
    void FahrzeitFensterÖffnen();

    // Time target of a timed race in ticks.
    static double ZeitVorgabeTicks();

private:
    // set-up on activation: always the beginning and the end, in between
    // the full set-up of a heat when it is requested
    void einrichten();
    void einrichtenBeginnen();
    void vollEinrichten();
    void fensterBereitmachen();
    // steps of the full set-up, in their order
    void knöpfeUndMeldungFrisch();
    void jederGegenJedenZeitende();
    void aufstellungZeigenWennBereit();
    void merkerUndSerieAuffrischen();
    void bahndatenLesen();
    void namenSetzen();
    void taktUndTexteStarten();
    void qualiAnzeigeEinrichten();
    void laufdatenVorbereiten();
    void frischeRenndatenMitFrühstart();
    void mitAmpelEntscheiden();
    void laufOhneStartAblaufBeginnen();
    bool startAblaufVorbereiten();
    void beendeteSerieSchliessen();
    void lampenGrundstellung();
    void stromEinOhneStrafe();
    void endeTeilA();
    void endeTeilB();
    void spurFertigMelden(int spur);
    // steps of the end check, by race type and end mode
    void endeQuali();
    void endeTrainingRunden();
    void endeTrainingZeit();
    void endeRundenrennen();
    void endeZeitrennen();
    void nachEndeprüfung();
    void alleFertigPrüfen();
    void verlassen();

    Laufschrittfolge m_laufschritte;
    ZkTimer *m_timer1 = nullptr;
    ZkTimer *m_timer2 = nullptr;
    bool m_inAktivierung = false;
    bool m_nochmalAktivieren = false;
    int m_letzteRestAnsage = -1000000;
    bool m_endeLäuft = false;
};

// The one run control of the program.
RennSteuerung &Steuerung();
