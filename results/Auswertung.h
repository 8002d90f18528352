// Storing of races, heats and trainings in the five result tables
// (results/ErgebnisSchema.h), the ranking of a stored race and the deletion
// of races.  These are the storing operations of the evaluation window's
// object; they work on the race database's connection (modDB) with bound
// statements and never load a result table whole.
//
// Every operation that writes is one transaction: a single race or
// training, a series heat, a corrected series heat, the deletion of a heat
// and the deletion of a race are stored completely or not at all.  A
// failure is logged under the operation's name, the user is told (catalogue
// message 650) and nothing of the operation remains in the file.
//
// When the race window hands over a finished heat (the race engine's
// ErgebnisAbnehmer), LaufErgebnisAbnehmen decides:
//   end of a heat with laps    RenndatenSpeichern (best heat, track name;
//                              a series race gets its record at its first
//                              heat)
//   leaving after a training   DatensatzLaufErSpeichern (the race window has
//   or a single race           applied the save policy and asked message 12)
// A timed training is never stored.
#pragma once

#include "race/Daten.h"
#include "race/Rennablauf.h"

#include "shell/Anschluss.h"

#include <QString>
#include <vector>

namespace Auswertung {
// --- the race header of a new race record (from the race setup)
struct RennKopf {
    QString name;               // race name (at most 49 characters are kept)
    QString rennmodus, renntyp, vorgabe;
    int vorgabedauer = 0;
    int anzTeilnehmer = 0;
};
// The header of the run set up now (RennBenennung, RennTyp/Modus/Vorgabe
// texts and length, participant count).
RennKopf AktuellerRennKopf();

// --- the series race (filled by the line-up window)
struct SerienTeilnehmer {
    QString name, auto_;        // auto_: car of the participant's driver
    double gesRunden = 0, gesZeit = 0; // totals over all heats so far
    int platz = 0;              // overall placement, 1 = leader
    double qualiErgebnis = 0;   // qualifying result (0 = none)
    int qualiPlatz = 0;         // position in the qualifying list
};
struct SerienLauf {
    std::vector<SerienTeilnehmer> teilnehmer; // ranked overall (Part of the line-up)
    int anzLäufe = 1;                         // heats of the round
    bool jederGegenJeden = false;
    // Laps and time as measured before a correction (lanes 1..8); a value
    // below 0 takes the lane's laps or time.
    ProSpur<double> rundenOrg, zeitOrg;
    SerienLauf()
    {
        rundenOrg.fill(-1);
        zeitOrg.fill(-1);
    }
};

// --- the current race record
// Id of the current race record (0: none yet).  The storing of heats and
// the evaluation refer to it.
qint64 AktuelleRennId();
void AktuelleRennIdSetzen(qint64 id);
// The track name taken when the race window was activated (results/
// Bestzeiten.h BahntextErmittlen); stored as BahnName.
extern QString BahnNameAktuell;

// --- connections
// Yes/No/Cancel question with a text made of catalogue messages.
extern Anschluss<Antwort(const QString &text)> Frage;
// Catalogue message with OK (43: a series heat without race record; 650: a
// storing failed).
extern Anschluss<void(int meldung)> Hinweis;

// --- operations
// The placeholder race (id -1, "Default") is there.
void DefaultRennenSicherstellen();
// Highest race id in use (0 when only the placeholder exists); result rows
// of races that no longer exist are removed first (at most 10 rounds).
qint64 LetzteRennIDSuchen();
void VerwaisteErgebnisseLöschen();

// Single race or training; true when stored.  Nothing is stored when no
// lane drove a lap.
bool DatensatzLaufErSpeichern(const LaufErgebnis &e);
// End of a race or heat with laps: best heat and track name of the current
// race record; the first heat of round 1 of a series race begins its record.
void RenndatenSpeichern(const LaufErgebnis &e);
// Series heat just driven; true when stored.
bool DatensatzLaufSrSpeichern(const LaufErgebnis &e, const SerienLauf &s);
// Corrected values of the series heat e.laufNr; true when stored.
bool DatenGeändertLaufSrSpeichern(const LaufErgebnis &e, const SerienLauf &s);
// Repeated heat: deletes the heat's FahrerLaufErgTab and ZeitTab rows of the
// current race in round `durchgang`.
bool DatenSatzLaufLöschen(int laufNr, int durchgang);
// Ranks the Ergebnis rows of the current race; the number of rows.
int EndergebnisErzeugen();
// The same for race `rennId`, without changing the current race record (the
// evaluation window looks at old races while a series may be running).
int EndergebnisErzeugen(qint64 rennId);
// Deletes the current race with all its rows (never the placeholder).
bool RennDatensatzLöschen();
// Deletes race `rennId` with all its rows in one transaction (never the
// placeholder, never the last race record).  When it was the current race
// record, there is no current race afterwards.
bool RennDatensatzLöschen(qint64 rennId);
// Start-up: deletes races older than parAutoDatenLöschenTage days (asks
// first with parAutoDatenLöschenNachAbfrage); the last race becomes current.
void AbfrageDatenLöschen();

// The race engine's hand-over (see above).
void LaufErgebnisAbnehmen(const LaufErgebnis &e);
// A series heat was stored (read by the race window's timer).
extern bool ErgebnisseGespeichert;

// Catalogue message nr in the current language (also numbers beyond the
// ones loaded at start-up, such as 650).
QString MeldungText(int nr);

// Date texts of the race and best-time records: stored as "yyyy-MM-dd" (the
// time of day as "HH:mm:ss"), so they sort as text.  DatumLesen reads that
// and the older forms (the system's short date, dd.MM.yy, dd.MM.yyyy) back;
// an invalid date for a text that is no date.  DatumAnzeige shows a stored
// date in the user's short date with a four-digit year (other texts as
// they are).
QString DatumText(const QDate &d);
QString UhrzeitText(const QTime &t);
QDate DatumLesen(const QString &text);
QString DatumAnzeige(const QString &gespeichert);
} // namespace Auswertung
