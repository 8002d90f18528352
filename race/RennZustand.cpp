#include "race/RennZustand.h"

#include "race/Daten.h"
#include "race/RennAnzeige.h"

void RennZustandZurücksetzen()
{
    Daten = DatenModul();
    RennFenster = RennFensterDaten();
    Anzeige = RennAnzeigeModell();
    QualiListeLeeren();
    AnzeigeModellAnmelden();
}
