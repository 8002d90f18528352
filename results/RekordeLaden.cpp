/*
 * Turns track and lane records of the master data into race-engine Rekord values and hands them to
 * Laufsteuerung, either for one lane of the current track or for a whole loaded track.
 */
#include "results/RekordeLaden.h"

namespace RekordeLaden {
Laufsteuerung::Rekord SpurRekord(int spur, const BahnDaten::SpurDaten &s)
{
    Laufsteuerung::Rekord r{s.bestZeit, spur, s.fahrer, s.autoName, s.datum, {}};
    // Only setup indexes 1..5 are copied; index 0 keeps the value-initialised default from {}.
    for (int i = 1; i <= 5; ++i)
        r.setup[size_t(i)] = s.setup[i];
    return r;
}

Laufsteuerung::Rekord BahnRekord(const StammAnbindung::RennBahnDaten &b)
{
    Laufsteuerung::Rekord r{b.BahnRekordZeit, b.BahnRekordSpur,  b.BahnRekordFahrer,
                            b.BahnRekordAuto, b.BahnRekordDatum, {}};
    for (int i = 1; i <= 5; ++i)
        r.setup[size_t(i)] = b.BahnRekordSetup[i];
    return r;
}

Laufsteuerung::Rekord SpurRekord(int spur, const StammAnbindung::RennBahnDaten &b)
{
    Laufsteuerung::Rekord r{b.SpurRekordZeit[spur],  spur, b.SpurRekordFahrer[spur], b.SpurRekordAuto[spur],
                            b.SpurRekordDatum[spur], {}};
    for (int i = 1; i <= 5; ++i)
        r.setup[size_t(i)] = b.SpurRekordSetup[spur][i];
    return r;
}

void SpurRekordLaden(int spur)
{
    if (!BahnDaten::aktuelleBahnFinden())
        return;
    Laufsteuerung::SpurRekordÜbernehmen(spur, SpurRekord(spur, BahnDaten::HoleDatenProSpurVonAdoBahn(spur)));
}

void RennBahnÜbernehmen(const StammAnbindung::RennBahnDaten &b)
{
    Laufsteuerung::BahnRekordÜbernehmen(BahnRekord(b));
    for (int s = 1; s <= 8; ++s) {
        Laufsteuerung::SpurRekordÜbernehmen(s, SpurRekord(s, b));
        // Only lengths above 0 are handed over, so an unknown length leaves the race engine's
        // current value untouched.
        if (b.SpurLaenge[s] > 0)
            Laufsteuerung::SpurLängeÜbernehmen(s, b.SpurLaenge[s]);
    }
}
} // namespace RekordeLaden
