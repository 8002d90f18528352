// What the race engine and the live timing board read of a series race:
// the participants of the heat plan's heats and their laps and times so
// far, the group line, the next heat, the qualifying order, and the
// line-up window's standing between the heats.
//
// The current heat and round are the race state's (Daten.LaufNr,
// Daten.Durchgang); the heat plan is `LB` (series/Laufbildung.h), the
// participants `TN` (series/Teilnehmer.h), the standings `SW`
// (series/Wertung.h).  Each function answers one connection of the race
// engine's `Serie` (race/RennAnbindung.h).
#pragma once

#include "race/RennAnbindung.h"
#include "series/Teilnehmer.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace Serienauskunft {
// The participant on lane `spur` in heat `lauf`; nullptr when the lane is
// empty or either number lies outside the plan.
const TeilnehmerEintrag *TeilnehmerDerSpur(int spur, int lauf);
// The car assigned to a participant's driver (empty when none).
QString AutoDesTeilnehmers(int16_t id);
// Laps of rounds von..bis and time of rounds 1..bis (rounds outside 1..8
// count nothing).
double RundenDerDurchgänge(const TeilnehmerEintrag &t, int von, int bis);
double ZeitBisDurchgang(const TeilnehmerEintrag &t, int bis);

// --- the current heat (Serie.*)
// The start code of the current heat (row 0 of the plan; 1 outside it).
int LaufMarker();
// Driver and car on a lane of the current heat (empty: no participant).
FahrerUndAuto FahrerDerSpurImLauf(int spur);
// The lanes' participants of the current heat with their laps and time of
// the rounds so far (lanes 1..AnzahlSpuren).
std::vector<StandVorgabe> StandDesLaufs();
// Laps of the lane's participant: rounds 1..Durchgang, and this round only.
int RundenGesamtDesTeilnehmers(int spur);
int RundenDurchgangDesTeilnehmers(int spur);
// "B - 2/3": the group letter, the heat within its group and the group's
// size; empty outside the plan.
QString GruppenZeile();
// The drivers of the next heat on lanes 1..AnzahlSpuren and those named at
// the positions beyond the lanes; false after the last heat.
bool NächsterLauf(QStringList &fahrer, QStringList &weitere);
// Heats of the plan.
int LaufAnzahl();

// --- the qualifying
// Driver and car of the participant whose turn it is (empty: none).
FahrerUndAuto QualiTeilnehmer();
// The participants after the one whose turn it is, in list order.
QStringList NaechsteQualiTeilnehmer();
int QualiTeilnehmerNr();
int QualiTeilnehmerAnzahl();

// --- the line-up window
// "Round change without traffic light"; and "no traffic light", read and
// cleared.
bool DurchgangswechselOhneAmpel();
bool KeineAmpelNehmen();

// One row of a line-up or a standing as shown (texts trimmed).
struct StandZeile {
    QString platz;
    int spur = 0; // 0: no lane
    QString fahrer, runden, zeit;
};
struct SerienStand {
    QString titel;                       // the number of the next heat
    std::vector<StandZeile> aufstellung; // the next heat, by lane
    std::vector<StandZeile> stand;       // the overall standing, by place
};
// Between heats, while the line-up window is open: the next heat's line-up
// (visible lanes with a participant) and the overall standing (rows with a
// name); empty while the window is closed.
std::optional<SerienStand> StandZwischenDenLäufen();
} // namespace Serienauskunft
