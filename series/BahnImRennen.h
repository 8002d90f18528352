// The track chosen in the race setup and the lanes' drivers, as the race
// engine reads them from the master data (its connections Stammdaten.*,
// race/RennAnbindung.h).  Each reads the current track (frmA.parBahnId)
// from the track table.
#pragma once

#include "race/RennAnbindung.h"

namespace BahnImRennen {
// Driver and car assigned to lane 1..8 of the current track (ids 0 and
// empty names: none); nothing for a lane outside 1..8.
SpurBelegung SpurBelegungLesen(int spur);
// The current track's minimum lap time (s); false when the track is not
// in the table.
bool MindestRundenZeit(double &minzeit);
// Length of a lane of the current track (cm, 0 = unknown).
double SpurLaenge(int spur);
// The current track's scale (the leading number of its text, 0 for none).
double Masstab();
} // namespace BahnImRennen
