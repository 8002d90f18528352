// Fixture of the series tests: participants entered as the setup window
// enters them, and a series set up from them as the group division leaves it.
#pragma once

#include "race/Daten.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/Teilnehmer.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace serientest {
// Participants 1..n with ids 101.. and names T1..Tn, in an empty list.
inline void teilnehmer(int n)
{
    TN = TeilnehmerDaten();
    for (int i = 1; i <= n; ++i) {
        FreieTeilnNrSuchen();
        TeilnEintragen(TN.FreieTeilnNr, int16_t(100 + i), QStringLiteral("T%1").arg(i));
    }
    AnzTeilnErmitteln();
}

// The given participants (id, name), added to the list.
inline void teilnehmer(std::initializer_list<std::pair<int16_t, const char *>> liste)
{
    for (const auto &[id, name] : liste) {
        FreieTeilnNrSuchen();
        TeilnEintragen(TN.FreieTeilnNr, id, QString::fromUtf8(name));
    }
    AnzTeilnErmitteln();
}

// Groups and the heat plan of round 1 from the participants entered, as the
// group division hands them over, and the race started at round 1; false
// when the division or the heat plan fails.
inline bool aufstellen()
{
    GE = GruppenDaten();
    LB = LaufbildungDaten();
    if (!GruppenErstEinteilung())
        return false;
    DivisionÜbernehmen();
    AnzTeilnErmitteln();
    if (!LäufeBilden())
        return false;
    Daten.SrNeuAufgestellt = true;
    Daten.RennenGestartet = true;
    Daten.Durchgang = 1;
    Merkerbilden();
    return true;
}
} // namespace serientest
