// The records of the current track for the race engine: the track record
// and the lane bests as the master data keep them (masterdata/BahnDaten.h,
// StammAnbindung::RennBahnDaten), turned into the race engine's records
// (race/Laufsteuerung.h) and handed over.  A new best driven tonight is
// taken from the race engine again by the records window (Bestzeiten.h).
#pragma once

#include "masterdata/BahnDaten.h"
#include "masterdata/Stammdaten.h"
#include "race/Laufsteuerung.h"

namespace RekordeLaden {
// The record of one lane of a track row.
Laufsteuerung::Rekord SpurRekord(int spur, const BahnDaten::SpurDaten &s);
// The track record and the record of lane 1..8 of the loaded track.
Laufsteuerung::Rekord BahnRekord(const StammAnbindung::RennBahnDaten &b);
Laufsteuerung::Rekord SpurRekord(int spur, const StammAnbindung::RennBahnDaten &b);
// Stammdaten.HoleDatenProSpurVonAdoBahn: the lane's record of the current
// track into the race engine (nothing when the track is not in the table).
void SpurRekordLaden(int spur);
// StammAnbindung::rennBahnUebernehmen: after each loading of the track,
// the track record, every lane record and every known lane length (above
// 0) into the race engine.
void RennBahnÜbernehmen(const StammAnbindung::RennBahnDaten &b);
} // namespace RekordeLaden
