/*
 * Gives each race-engine global a default-constructed object, empties the qualifying list and
 * resets the race night. It calls AnzeigeModellAnmelden last, once the new display model is in
 * place.
 */
#include "race/RennZustand.h"

#include "race/Daten.h"
#include "race/RennAnzeige.h"
#include "race/Rennabend.h"

void RennZustandZurücksetzen()
{
    Daten = DatenModul();
    RennFenster = RennFensterDaten();
    Anzeige = RennAnzeigeModell();
    QualiListeLeeren();
    RennAbend().Zurücksetzen();
    AnzeigeModellAnmelden();
}
