// Centre operation: lanes rented out by driving time.
//
// Each lane is given whole minutes of driving time (`Daten.FahrzeitRest`,
// ticks of 100 ms).  The time runs down only while the lane is started
// (`FahrzeitPause` false) and no caution is active; when it is used up the
// lane's power goes off.  The driving-time window (race/fenster/frmFahrzeit)
// calls these procedures; the race window's tick calls Centerschritt().
//
// The countdown follows the clock, not the number of ticks: a lane started
// at clock time t0 with r ticks has r - (now - t0) / 100 ms left, whenever
// the next tick comes.  A tick that comes late (a busy event loop) therefore
// never lets a lane drive past its booking; its power goes off at the first
// tick that finds the time used up.  The time of a caution and of its
// restart countdown (every lane without power), from the first tick that
// sees it to the first tick after it, does not count.
#pragma once

#include "shell/Anschluss.h"

#include <QString>

namespace Center {
constexpr int MinutenMin = 1, MinutenMax = 60, MinutenStart = 15;
constexpr int TicksProMinute = 600;

// ---- the minutes to book (Slider1, txtFahrzeit, cmdPlus, cmdMinus)
int Plus(int minuten);
int Minus(int minuten);
// A typed text as minutes: a whole number 1..max, else -1 (the field then
// shows the slider's value again).
int MinutenAusText(const QString &text, int max = MinutenMax);

// ---- per lane
// "Zubuchen": the minutes are added; the lane is stopped (its power stays
// as it is).
void Zubuchen(int spur, int minuten);
// "Start"/"Stop": the lane's pause flag is inverted and its power follows.
void StartStop(int spur);
void Starten(int spur);
void Stoppen(int spur);
// "Ende": no time left, power off.
void Ende(int spur);
// ---- all lanes in use
void AlleStarten();
void AlleStoppen();
void AlleBeenden();

// ---- swapping two lanes (drag and drop of the lane captions)
// The dragged lane, found by its caption: the highest lane whose caption
// matches (0 when none).
int QuelleAusBeschriftung(const QString &beschriftung);
// Exchanges time, pause flag, driver and car of lanes s and t; each lane's
// power then follows its flag.  A lane onto itself: nothing happens.
void Tauschen(int s, int t);

// ---- countdown, run by the tick's centre-operation step; halts during a caution
void Centerschritt();
// Remaining time of a lane as the window and the place field show it.
QString RestText(int spur);

// ---- the driving-time window
void FensterGeöffnet();  // Form_Load: RennDatenNeu, FahrzeitFensterOffen
void FensterGeschlossen(); // Form_Unload: names into the race window's panels

// Called when remaining times change while the window is open (the window
// copies them into txtRest).  Optional: the driving-time window sets it when
// it opens and clears it when it closes.
extern Anschluss<void()> Beobachter;

// Clears the clock references (start of centre operation, tests).
void Zurücksetzen();
} // namespace Center
