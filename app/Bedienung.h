// Operations of the race desk that the start window, the settings dialog
// and several connections share.
#pragma once

// F4 / F5 of the start window, the settings dialog, the setup and the
// line-up window: every lane of the settings (1..AnzahlSpuren) on or off.
void AlleSpuren(bool ein);
void AlleSpurenEin();
void AlleSpurenAus();
// F6: the lane-power window (also from the master-data windows and, during
// a caution, the race window).
void SpurstromFensterÖffnen();
// A heat is in progress: from the start sequence to the end of the heat.
bool LaufAktiv();
// Closes the race window; its race log's waiting lines are written out
// first (also at the end of the program).
void RennfensterSchliessen();
// The heat plan just built runs: the race window shows its first heat,
// set up in full (ZAblauf 1, FensterIniAnfordern).
void SerienlaufStarten();
