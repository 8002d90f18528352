// Fixture of the series tests: participants entered as the setup window
// enters them.
#pragma once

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
} // namespace serientest
