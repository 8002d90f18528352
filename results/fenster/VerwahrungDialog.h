// The message after a result could not be stored (results/Verwahrung.h):
// the text says why and where the result is kept; the buttons are
// "Erneut versuchen", "Anderswo sichern …" and "Später" (also Escape and
// the close box).  Nothing it offers throws the result away.
#pragma once

#include "results/Verwahrung.h"

#include <QString>

namespace VerwahrungDialog {
Verwahrung::Wahl fragen(const QString &text);
// A folder for "Anderswo sichern"; empty when cancelled.
QString ordnerWählen(const QString &titel);
} // namespace VerwahrungDialog
