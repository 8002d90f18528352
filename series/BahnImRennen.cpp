/*
 * Reads the current track's lane assignment, minimum lap time, lane lengths and scale from the
 * master data. Each function first positions the track record with BahnDaten::aktuelleBahnFinden
 * and then reads fields of modDB::RsBahn(). Only MindestRundenZeit reports whether that lookup
 * succeeded.
 */
#include "series/BahnImRennen.h"

#include "masterdata/AutoDaten.h"
#include "masterdata/BahnDaten.h"
#include "masterdata/FahrerDaten.h"
#include "masterdata/modDB.h"
#include "shell/Satzliste.h"

namespace BahnImRennen {
SpurBelegung SpurBelegungLesen(int spur)
{
    SpurBelegung b;
    if (spur < 1 || spur > 8)
        return b;
    // Loads the assignment before the per-lane arrays are read.
    FahrerDaten::ZuordnungLaden();
    b.fahrerId = long(FahrerDaten::FahrerIdSpur[spur]);
    b.autoId = long(FahrerDaten::AutoIdSpur[spur]);
    // An id of 0 or below gives an empty name without a lookup.
    b.fahrerName = b.fahrerId > 0 ? FahrerDaten::FahrerNamenErmitteln(b.fahrerId) : QString();
    b.autoName = b.autoId > 0 ? AutoDaten::AutoNamenAusId(b.autoId) : QString();
    return b;
}

bool MindestRundenZeit(double &minzeit)
{
    if (!BahnDaten::aktuelleBahnFinden())
        return false;
    minzeit = modDB::RsBahn().zahl(QStringLiteral("minzeit"));
    return true;
}

double SpurLaenge(int spur)
{
    BahnDaten::aktuelleBahnFinden();
    return modDB::RsBahn().zahl(QStringLiteral("LängeSpur%1").arg(spur));
}

double Masstab()
{
    BahnDaten::aktuelleBahnFinden();
    return BahnDaten::MasstabLesen(modDB::RsBahn().text(QStringLiteral("masstab")));
}
} // namespace BahnImRennen
