#include "Eingriffe.h"

#include "Chaos.h"
#include "Rennablauf.h"
#include "StartAblauf.h"
#include "Strafzeit.h"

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
