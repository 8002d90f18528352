// What the race window shows, as plain data.
//
// The race logic writes the texts of every field into `Anzeige`; the window
// (race/fenster) only copies them into its controls.  Panel fields are kept
// by display slot 1..8: a lane's slot is the lane number, or
// AnzahlSpuren - lane + 1 when parReihenfolgeTauschen reverses the display.
// After a change the logic calls AnzeigeGeändert(); the window collects the
// changes and repaints once per event-loop turn, so a burst of impulses of
// eight lanes costs one repaint.
#pragma once

#include "race/Daten.h"
#include "shell/Anschluss.h"

#include <QString>
#include <QStringList>
#include <vector>

struct SlotAnzeige {
    bool sichtbar = false;
    QString SpurNr;                      // lblSpurNr: lane caption or the finish text
    bool SpurNrFertig = false;           // lblSpurNr shows the finish text (largest font)
    int32_t SpurNrHintergrund = -1;      // Windows colour; -1 = the panel colour
    QString Runden, TextRunden;          // lblRunden, lblTextRunden
    QString Zeit, TextZeit;              // lblZeit, lblTextZeit
    QString Position, TextPos;           // lblPosition, lblTextPos
    QStringList Liste;                   // List: lap list
    QString Name, Auto;                  // lblName, lblAuto
    QString Bestzeit, TotalZeit;         // lblBestzeit, lblTotalZeit
    int32_t Vordergrund = 0, Hintergrund = 0xFFFFFF; // panel colours (Windows colour numbers)
};

struct RennAnzeigeModell {
    ProSpur<SlotAnzeige> slot;
    QString Titel = QStringLiteral("Zirkotak");
    QString Bahndaten;                   // lblBahndaten
    QString ZeitDauer;                   // lblZeitDauer: remaining time or laps
    bool ZeitDauerSichtbar = true;
    QString rest;                        // lblrest: race time
    bool restSichtbar = true;
    QString Vorgabe;                     // lblVorgabe: target text
    bool VorgabeSichtbar = true;
    int BarMax = 0, BarWert = 0;         // BarRennen
    bool BarSichtbar = false;
    QString MeldungZeit;                 // lblMeldungZeit
    bool MeldungZeitSichtbar = false;
    QString Meldezeile = QStringLiteral(" "); // lblMeldezeile
    bool MeldezeileRot = false;
    QString QualiBestzeit;               // lblQualiBestzeit
    bool QualiBestzeitSichtbar = false;
    QStringList lstQuali;
    int lstQualiAuswahl = -1;
    bool lstQualiSichtbar = false;
    // buttons
    bool cmdChaosSichtbar = false, cmdStrafeSichtbar = false, cmdweiterSichtbar = false,
         cmdabbrechenSichtbar = true, cmdFahrstromSichtbar = false, cmdAuswertungSichtbar = false;
    QString cmdChaosText, cmdabbrechenText, cmdweiterText, cmdFahrstromText, cmdStrafeText, cmdAuswertungText;
    // focus wish of the run control: "cmdweiter" or "cmdChaos", taken once by the window
    QString fokusWunsch;
    bool Spalten = false; // column view instead of rows
    // While the link to the interface is lost: the text every lane panel
    // shows (empty while the link is up).
    QString VerbindungWegText;
    // the window is wanted on screen
    bool fensterSichtbar = false;
};

extern RennAnzeigeModell Anzeige;

// Subscribes the display model to the announcements of the race state
// (RennBeobachter.h).  It is subscribed when the program starts; calling
// this again does no harm.
void AnzeigeModellAnmelden();

// Called after every change of `Anzeige`.  Optional: the race window sets
// it while it lives and clears it when it goes; a run without the window has
// none.
extern Anschluss<void()> AnzeigeBeobachter;
void AnzeigeGeändert();


// Number formats with the system's decimal separator.
QString Fmt(double wert, int nachkomma);
// "0.00" below 60 s, else whole minutes ":" whole seconds "00".
QString GesamtZeitText(double sekunden);
// " " for no best lap (above 1000 s), else "0.000" + "/" + lap "00".
QString BestzeitText(double bestRunde, int nr);

// Laps a lane's lap list keeps at least (it holds at most a quarter more):
// every lap of an evening's heat, bounded memory in a heat of many hours.
constexpr int kListeHöchstens = 5000;

// Update of one lane after an impulse or a reset.  `ersteRundeImFlug`: the
// lap is the first one of a heat entered on the fly (series time race);
// its time field and lap list stay unchanged.
void ZeitSpurAusgeben(int spur, bool ersteRundeImFlug = false);
// Panel of a lane redrawn empty (ResetSpur).
void SpurAnzeigeZuruecksetzen(int spur);
// Place field of a lane; `mitPlatz` false shows it empty.  `schnittModus`:
// the place caption is emptied (average order shows the average instead).
void PlatzAnzeigen(int spur, const QString &text, bool mitPlatz, bool schnittModus);
// Time caption of a lane in the running order by average.
void SchnittAnzeigen(int spur, const QString &text);
// Background of a lane caption (leader colouring), Windows colour.
void SpurNrHervorheben(int spur, int32_t farbe);
// Qualifying list: best lap of every participant who has driven.
struct QualiSatz {
    QString Name;
    double Zeit = 0; // 0 = none
};
extern std::vector<QualiSatz> QualiListe; // entries 1..QualiTeilnNr (0 unused)
void QualiListeLeeren();
// Enters lap time t for the qualifying lane's driver as participant nr.
void QualiTmpEintragen(double t, int qualiTeilnNr);
// A repeated run: the participant's time so far is discarded; the repeat's
// laps alone count.
void QualiEintragVerwerfen(const QString &name);
void QualiRanglisteSortieren(int qualiTeilnNr);
void QualiRanglisteAusgeben(int qualiTeilnNr);

// The race text for the data port, and its reset text.
QString DatenportRenntext();
QString DatenportResettext();
