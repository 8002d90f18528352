// A series heat on its way to the result tables: the heat as the standings
// have it now (a correction in the line-up window changes laps and time)
// and the series' participants with their totals and qualifying places.
//
// The race engine hands every finished heat over (race/Rennablauf.h,
// ErgebnisZuhörerAnmelden); SerienLaufMerken keeps the last series heat.
// The line-up window stores it through the connections Serie.LaufSpeichern
// and Serie.LaufGeändertSpeichern, which are LetztenSerienLaufSpeichern and
// LetztenSerienLaufGeändertSpeichern.
#pragma once

#include "race/Rennablauf.h"
#include "results/Auswertung.h"
#include "results/Druck.h"

#include <QList>
#include <vector>

namespace Auswertung {
// Keeps `e` when it is a series heat handed over at the end of the heat.
void SerienLaufMerken(const LaufErgebnis &e);
// The heat kept, as the standings have it now: laps and time of every lane
// from SW.Runden / SW.GesamtZeit, under the current heat and round
// (Daten.LaufNr, Daten.Durchgang).  A heat of another race, heat or round
// (one aborted before its first lap hands nothing over) gives an empty
// series heat of the race being run.
LaufErgebnis SerienLaufAusStand();
// The qualifying place of every participant with a result: 1 + the
// number of results below its own (equal results share a place); 0 for
// none.
void QualiPlätzeVergeben(std::vector<SerienTeilnehmer> &teilnehmer);
// The series as the participant list has it now: the participants in list
// order with their car, totals and place, the qualifying result of the
// current round and its place; heats per round, all-against-all, and the
// lanes' laps and time as driven before a correction.
SerienLauf SerieAusStand();
// Stores the kept heat (SerienLaufSpeichern), or its corrected values
// (SerienLaufGeändertSpeichern), under the race being run.
bool LetztenSerienLaufSpeichern();
bool LetztenSerienLaufGeändertSpeichern();
// The qualifying list of the standings (SW.QualiErgebnisListe): the named
// entries in list order.
QList<Druck::QualiPlatz> QualiListe();
} // namespace Auswertung
