/*
 * Binds each hook of the run control's Ablauf record to the matching start-sequence, caution or
 * penalty procedure through a capture-free lambda, so the run control reaches them only through
 * Ablauf.
 */
#include "race/Eingriffe.h"

#include "race/Chaos.h"
#include "race/Rennablauf.h"
#include "race/StartAblauf.h"
#include "race/Strafzeit.h"

void EingriffeAnmelden()
{
    Ablauf.StartAblaufTimer = [] { StartAblaufTakt(); };
    Ablauf.ChaosBearbeitung = [] { ChaosBearbeitung(); };
    Ablauf.Strafzeitschritt = [] { StrafzeitSchritt(); };
    Ablauf.FruehstartAbbruch = [] { FruehstartAbbruch(); };
    Ablauf.StartAblaufZeigen = [] { StartAblaufLaden(); };
    Ablauf.AuslösenChaos = [] { AuslösenChaos(); };
    Ablauf.ComChaosEin = [] { ComChaosEin(); };
    Ablauf.ComChaosAus = [] { ComChaosAus(); };
}
