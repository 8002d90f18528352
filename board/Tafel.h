// The one live timing board of the program.
#pragma once

#include "board/TafelServer.h"

#include <QString>

// The board (created on first use).
TafelServer &TafelInstanz();
// Switches the board on, off or to another port as the settings
// frmA.parTafelAktiv and frmA.parTafelPort say; a port that cannot be had
// is logged and the board stays off.
void TafelAnwenden();
// "http://<address on the local network>:<port>/"; empty while the board
// is not serving.
QString TafelAdresse();
