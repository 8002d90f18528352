// Storing of races, heats and trainings in the five result tables
// (results/ErgebnisSchema.h), the ranking of a stored race and the deletion
// of races.  These are the storing operations of the evaluation window's
// object; they work on the race database's connection (modDB) with bound
// statements and never load a result table whole.
//
// Every operation that writes is one transaction: a single race or
// training, a series heat, a corrected series heat, the deletion of a heat
// and the deletion of a race are stored completely or not at all.  A
// failure is logged under the operation's name and nothing of the operation
// remains in the file.  A new result (a race, training or series heat) that
// cannot be stored is kept, in memory and in a side file, and stored later
// (results/Verwahrung.h); for the other operations the user is told
// (catalogue message 650).
//
// Every operation names the race record it works on; none writes or deletes
// rows of another race.  The race being run is the race night's
// (race/Rennabend.h): its record is created by the first storing of the
// race and its id handed to the race night.
//
// When the race window hands over a finished heat (the race engine's
// ErgebnisAbnehmer), LaufErgebnisAbnehmen decides:
//   end of a heat              nothing: a series heat is stored by the
//                              line-up window (SerienLaufSpeichern) with its
//                              corrections; a qualifying run goes into the
//                              series' results
//   leaving after a training   DatensatzLaufErSpeichern, a new race record
//   or a single race           (the race window has applied the save policy
//                              and asked message 12)
// A timed training is never stored.
#pragma once

#include "race/Daten.h"
#include "race/Rennablauf.h"

#include "shell/Anschluss.h"

#include <QByteArray>
#include <QDateTime>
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
    std::vector<SerienTeilnehmer> teilnehmer; // ranked overall, as the line-up window has them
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

// --- the race being run
// The track name taken when the race window was activated (results/
// Bestzeiten.h BahntextErmittlen); stored as BahnName.
extern QString BahnNameAktuell;

// --- what a storing needs besides the heat
// Taken when the heat is handed over, so that a result kept after a failed
// storing (results/Verwahrung.h) is stored later as it would have been then.
struct Umstände {
    RennKopf kopf;                                 // header of a new race record
    bool rundenRennen = false, zeitRennen = false; // the race's target
    int anzahlSpuren = 4;
    QString bahnName; // BahnNameAktuell
    // The current track and its record, for a new race record.
    QString bahn = QStringLiteral(" ");
    double bahnRekordZeit = 0;
    int bahnRekordSpur = 0;
    QString bahnRekordFahrer = QStringLiteral("?"), bahnRekordAuto = QStringLiteral("?");
    // A series heat kept for later: the series state after it
    // (SerienStandPacken); empty when there is none.
    QByteArray serienStand;
};
// The circumstances of the race set up and run now.
Umstände UmständeJetzt();

// One result to store: a single race or training, a series heat, or a heat
// that was running when the program ended (stored as a race record of its
// own, whatever kind of race it was part of).
enum class Auftragsart { Einzelrennen, Serienlauf, AbgebrochenerLauf };
struct Speicherauftrag {
    Auftragsart art = Auftragsart::Einzelrennen;
    LaufErgebnis lauf;
    Umstände umstände;
    qint64 rennId = 0; // a series heat: its race record (0: none yet)
    SerienLauf serie;  // a series heat: the participants' standing
    QDateTime zeitpunkt;
};
// Stores the job in one transaction, without a message.  `jetzt`: the heat
// has just been handed over (a lane of a time race is credited in the race
// state too, and a series heat takes the state of the running series).
// The id the result is stored under; 0 when there was nothing to store; -1
// when the storing failed (logged; `fehler` says why).
qint64 AuftragSpeichern(const Speicherauftrag &a, bool jetzt, QString *fehler = nullptr);

// --- connections
// Yes/No/Cancel question with a text made of catalogue messages.
extern Anschluss<Antwort(const QString &text)> Frage;
// Catalogue message with OK (43: a series heat without race record; 650: a
// correction or deletion failed).  A new result that cannot be stored is
// kept and offered again (results/Verwahrung.h), with a message of its own.
extern Anschluss<void(int meldung)> Hinweis;

// --- operations
// The placeholder race (id -1, "Default") is there.
void DefaultRennenSicherstellen();
// Highest race id in use (0 when only the placeholder exists); result rows
// of races that no longer exist are removed first (at most 10 rounds).
qint64 LetzteRennIDSuchen();
void VerwaisteErgebnisseLöschen();

// Single race or training: a new race record with its rows, places and
// gaps.  The new id, 0 when nothing was stored (no lane drove a lap, or the
// storing failed and the result is kept).
qint64 DatensatzLaufErSpeichern(const LaufErgebnis &e);
// Series heat of race `rennId`, with the race's best heat and track name.
// A race without a record (0) gets its record with this heat (a heat
// without laps begins none).  The id the heat is stored under, 0 when
// nothing was stored (a failed storing keeps the heat).
qint64 DatensatzLaufSrSpeichern(qint64 rennId, const LaufErgebnis &e, const SerienLauf &s);
// Corrected values of the series heat e.laufNr of race `rennId`; true when
// stored (false, logged, for a race without a record).
bool DatenGeändertLaufSrSpeichern(qint64 rennId, const LaufErgebnis &e, const SerienLauf &s);
// Repeated heat: deletes the heat's FahrerLaufErgTab and ZeitTab rows of
// race `rennId` in round `durchgang` (nothing for a race without a record).
bool DatenSatzLaufLöschen(qint64 rennId, int laufNr, int durchgang);
// Ranks the Ergebnis rows of race `rennId` by laps, then time; the number of
// rows.
int EndergebnisErzeugen(qint64 rennId);
// Deletes race `rennId` with all its rows in one transaction (never the
// placeholder, never the last race record).  When it is the race being run,
// that race has no record afterwards.
bool RennDatensatzLöschen(qint64 rennId);

// The same for the race night's race being run (the line-up window's
// storing): its record id comes from and goes to race/Rennabend.h.  True
// when stored.
bool SerienLaufSpeichern(const LaufErgebnis &e, const SerienLauf &s);
bool SerienLaufGeändertSpeichern(const LaufErgebnis &e, const SerienLauf &s);
bool SerienLaufLöschen(int laufNr, int durchgang);

// Start-up: deletes races older than parAutoDatenLöschenTage days (asks
// first with parAutoDatenLöschenNachAbfrage).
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
