// What the live timing board shows, as one JSON document.
//
// The board reads the race state (race/Daten.h, the race window's members
// and the display model) and turns it into plain JSON for the page: per
// lane the colour, driver and car, laps, last and best lap, place, gap to
// the leader and penalty state; for the race its caution, start light,
// remaining laps or time and finish.  Between heats of a series it shows
// the next heat's line-up and the standing, when idle the last result.
// Every text goes to the page as data; the page shows it as text only.
#pragma once

#include "shell/Anschluss.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct LaufErgebnis;

// One row of a result, a line-up or a standing (texts as shown).
struct TafelZeile {
    QString platz;
    int spur = 0; // 0: no lane
    QString fahrer, auto_, runden, beste, zeit;
};

struct TafelErgebnis {
    QString titel;
    std::vector<TafelZeile> zeilen;
};

struct TafelSerienStand {
    QString titel;                      // e.g. the heat and round
    std::vector<TafelZeile> aufstellung; // the next heat, by lane
    std::vector<TafelZeile> stand;       // the standing, by place
};

// What the board needs from the other subsystems.  Both are asked only
// when filled; without them the board shows the line-up from the race
// state and the last heat finished since the program started.
struct TafelAnbindung {
    // Between heats of a series: the next heat's line-up and the standing.
    Anschluss<std::optional<TafelSerienStand>()> SerienStand{"Tafel.SerienStand"};
    // The last stored result, read from the result tables.
    Anschluss<std::optional<TafelErgebnis>()> LetztesErgebnis{"Tafel.LetztesErgebnis"};
};
extern TafelAnbindung Tafel;

// Keeps a finished heat for the idle board (called on the hand-over).
void TafelLaufErgebnisMerken(const LaufErgebnis &e);
// Forgets it (tests).
void TafelErgebnisVergessen();

// The whole board as compact UTF-8 JSON.
QByteArray TafelZustandJson();
