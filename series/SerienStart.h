// Series race from the setup window: the all-against-all start and the
// continuation of the last series race, and the connections of the series
// windows to what comes after them.
#pragma once

#include "shell/Anschluss.h"

#include <QString>

namespace serienmeldung {
constexpr int TeilnehmerlisteVoll = 601; // the 201st participant
} // namespace serienmeldung

struct SerienAnbindung {
    // Runs the heat plan just built, heat by heat (the race window with
    // the line-up window on top).
    Anschluss<void()> SerienlaufStarten{"serienAnbindung.SerienlaufStarten"};
    // Prints the group list.  Waiting: until the printed reports exist the
    // button is disabled.
    Anschluss<void()> GruppenlisteDrucken{"serienAnbindung.GruppenlisteDrucken"};
};
extern SerienAnbindung serienAnbindung;

// The series run begins (cmdRennenStart, the group division's cmdWeiter,
// the race-settings dialog's cmdWeiter): through SerienlaufStarten.
void SerienlaufBeginnen();

// cmdJederGegenJeden.  True when the plan was built and the run begun.
bool JederGegenJedenDrücken(const QString &teilnehmerText);
// cmdWeiterführen.  True when the window closes (the group division opens).
bool WeiterführenDrücken(const QString &teilnehmerText);
