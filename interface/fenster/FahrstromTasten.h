// F4 (all lane power on), F5 (all lane power off) and F6 (lane-power
// window) for a window; each key is consumed.
//   Alle:      F4, F5, F6 (main window, setup, heats, groups, drivers, cars,
//              tracks, best-time list, result output, evaluation, settings)
//   OhneF6:    F4, F5; F6 consumed without effect (line-up window)
//   NurF6:     F6 only, and only while `f6Erlaubt` says so (race window:
//              during a caution)
#pragma once

#include <functional>

class QWidget;
class Schnittstelle;

namespace FahrstromTasten {
enum class Art { Alle, OhneF6, NurF6 };
void anmelden(QWidget *fenster, Schnittstelle &schnittstelle, Art art = Art::Alle,
              std::function<bool()> f6Erlaubt = {});
} // namespace FahrstromTasten
