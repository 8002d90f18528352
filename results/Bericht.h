// The evaluation of a stored race as lines of text: short result, heat
// details with lap times, lane overview and track data, as the evaluation
// window shows them in its output window and the print prints them.
//
// Everything is read by key from the result tables (a race's rows by
// rennenid, a heat's laps by race, round, heat and lane), never a whole
// table.  The options are the evaluation settings of frmA.
#pragma once

#include "results/Text.h"

#include <QList>
#include <QStringList>

namespace Bericht {
using text::Zeile;

// Rows of a statement with bound values, each as field name -> value.
QList<Zeile> abfrage(const QString &sql, const QVariantList &werte = {});
// The race record `id`; empty when there is none.
Zeile rennen(qint64 id);
// The track named in the race's BahnName (the track data as stored now);
// empty when there is none.
Zeile bahnDesRennens(const Zeile &rennen);
// The race's Ergebnis rows in placement order.
QList<Zeile> ergebnisse(qint64 id);

// Fastest lap and best heat (screen form); empty when there is none.
QString SchnellsteRunde(qint64 id);
QString BesterLauf(qint64 id);
// The rows they are taken from (empty when none).
Zeile schnellsteRundeZeile(qint64 id);
Zeile besterLaufZeile(qint64 id);

QStringList BahndatenAusgeben(const Zeile &rennen);
// Ranks the race first (EndergebnisErzeugen).
QStringList DruckKurzErg(qint64 id);
QStringList DruckLaufDetails(qint64 id);
QStringList DruckSpurUebersicht(qint64 id);
// One heat of one driver (a FahrerLaufErgTab row): its lap cells in lines
// of five.
QStringList DruckZeitenLauf(qint64 id, const Zeile &lauf);

// The whole evaluation as the show button builds it: short result, heat
// details (result or result with times), lane overview (series races with
// parMitSpuruebersicht).  Empty for a race id below 1.
QStringList Auswertung(qint64 id);

// A run of dashes cut so that the line holds 77 characters.
QString mitStrichen(const QString &anfang);
} // namespace Bericht
