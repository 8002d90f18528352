// What the line-up window needs of the standings (series/Wertung.h), in the
// form the window shows: a thin layer, no ranking of its own.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct AufstellungAnsicht;

namespace aufstellungstand {
// The heat just driven (or the qualifying run) into the participant list.
void ErgebnisEintragen();
// The participant grid from the list.
void GridFüllen();
// Commit of the heat into the round (take over, count) and re-ranking.
void Übernehmen(bool übernehmen, bool zählen);
// Heat result, line-up of the next heat (unless the final standing is shown)
// and overall standing into the view.
void PanelsFüllen(AufstellungAnsicht &a, bool mitAufstellung);
// The result over all races of the event (List1 lines).
QStringList EndErgebnisAlleRennen();
// The qualifying ranking into the view (the row of QName marked).
void QualiRangFüllen(AufstellungAnsicht &a);
// Participant ids in qualifying order (best lap first).
std::vector<int16_t> QualiReihenfolge();
// A repeated qualifying run: the driver's entries in both ranking lists
// get 9999.
void QualiListenZurücksetzen(const QString &name);
} // namespace aufstellungstand
