// What the live timing board shows beside the race state, in the board's
// own rows: the board (board/) sees only the shell and the race engine, so
// the series standing (series/SerienAuskunft.h) and the last stored result
// (results/Kurzergebnis.h) reach it from here, copied field by field.
#pragma once

#include "board/TafelZustand.h"

#include <optional>

namespace TafelQuellen {
// Tafel.SerienStand: between series heats, the next line-up and the standing.
std::optional<TafelSerienStand> SerienStand();
// Tafel.LetztesErgebnis: the race stored last.
std::optional<TafelErgebnis> LetztesErgebnis();
} // namespace TafelQuellen
