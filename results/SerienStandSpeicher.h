// The series being run, kept in the race database (table SerienStand).
//
// The kept state (series/SerienStand.h) is written with every stored
// series heat, inside that heat's transaction (Auswertung), so a heat is
// never stored without the state that follows it and a failed heat leaves
// the state of the heat before.  It is written on its own when a series is
// set up or a round ends, and removed when the series is finished or
// abandoned.  At the next start a kept state is offered for continuing.
#pragma once

#include "series/SerienStand.h"

#include <QString>
#include <functional>
#include <optional>

namespace SerienStandSpeicher {
// Writes the state of the series being run now, inside the caller's
// transaction on the race database, under record `rennId` (the record the
// caller has just begun or written to); throws ZkFehler on failure.
void SchreibenInTransaktion(qint64 rennId);
// The same in a transaction of its own, under the race night's record;
// logs and returns false on failure.  `vorDemLauf`: heat LaufNr is to be
// driven again (a repeat deleted its rows), so the state is that after the
// heat before (SerienStandErfassen); before heat 1 nothing is left to go on
// from and the kept state is removed.
bool Schreiben(bool vorDemLauf = false);
// The kept state; nothing when none is kept or it cannot be read (then
// the reason is logged).
std::optional<SerienStand> Lesen();
// Removes the kept state; false (logged) on failure.
bool Löschen();
// The start's offer (after the databases are open): with a kept series,
// `fragen` is asked whether it goes on, naming the series and its next
// heat.  Yes puts it back (SerienStandHerstellen; in the middle of a round
// its line-up is marked to open at the next heat) and returns true; No
// drops the offer (the stored heats stay); no answer keeps it for the next
// start.  A kept state with nothing stored to go on from (a qualifying, a
// series before its first stored heat) is dropped without a question.
enum class Entscheidung { Fortsetzen, Verwerfen, Offenlassen };
bool FortsetzenAnbieten(const std::function<Entscheidung(const QString &frage)> &fragen);
// The question's text.
QString Frage(const SerienStand &s);
// What the start offers: "<kind> <name>, Durchgang <n>, Lauf <n>".
QString Beschreibung(const SerienStand &s);
} // namespace SerienStandSpeicher
