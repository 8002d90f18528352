// Start sequence: the traffic light before the go.
//
// The race window's set-up shows the start-sequence window in state 6 and
// calls StartAblaufLaden; from then on every tick of the race window calls
// StartAblaufTakt (the tick's start-sequence step).  500 ms after loading the sequence is
// released (Freigabe) and the elapsed time E counts the ticks, except while
// paused.  With f = 10 x parStartdauer - E:
//
//   parStarttyp 0 (lights out)  lamp pairs 1+2 .. 9+10 turn red at f < 50,
//                               40, 30, 20, 10 and stay lit; the go is
//                               when they go out
//   parStarttyp 1, 2 (green)    pairs 1+2 .. 7+8 red at f < 40, 30, 20, 10;
//                               0.2 s before the go 9+10 green, 1-8 dark
//   real lamps                  types 0 and 1: lamps 1..5 follow screen
//                               lamps 1, 3, 5, 7, 9; type 2: lamp 4 follows
//                               screen lamp 1, lamp 5 screen lamp 9
//   sounds                      at f = 49, 39, .., 9 (every whole second):
//                               parSoundStart (5 s or more), parSoundStart4
//                               .. parSoundStart1; at the go parSoundStart0
//
// The go comes when E reaches StartDauer = 10 x parStartdauer + an optional
// random delay.  It closes the sequence through the run control's
// StartAblaufEntladen: state 7, the race clock restarts, power on for every
// lane without a pending penalty, and the heat is set up again; a false
// start made during the sequence is kept through that set-up, so the false
// starter serves its penalty (Strafzeit.h).  With
// parAbbruchFruehstart a false start aborts instead (FruehstartAbbruch, the
// tick's false-start step): all power off and the heat ends without laps.
#pragma once

#include "shell/Anschluss.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>

struct StartAblaufDaten {
    bool Freigabe = false;         // released 500 ms after loading
    qint64 FreigabeMs = 0;         // PC time of the release
    int Vergangen = 0;             // E, ticks since the release
    bool StartUnterbrochen = false; // paused
    int StartDauer = 0;            // ticks up to the go
    int Zufallszeit = 0;           // random delay in ticks
    // Screen lamps 1..10.
    enum Farbe { Dunkel = 0, Rot = 1, Gruen = 2 };
    std::array<int, 11> Lampe{};
    // Value of f whose countdown sound was played last.
    int LetzterTonF = -1;
};
extern StartAblaufDaten StartAblauf;

// Called after every change of the sequence (lamps, pause, end); the
// start-sequence window repaints and closes itself once
// Daten.StartAblaufAktiv is false.  Filled with the window's registration
// (EingriffFensterAnmelden, from the wiring), so the program always has it;
// a run without that window (the race engine's tests) leaves it empty, and
// the sequence then runs without a display.
extern Anschluss<void()> StartAblaufBeobachter;
// Called when the sequence ends (the go, a skip or an abort).  Optional:
// nothing fills it today; the run control's StartAblaufEntladen continues
// the heat's set-up on its own.
extern Anschluss<void()> StartAblaufGeschlossen;

// The random source of the delay (seedable, so a run can be repeated).
void StartAblaufZufallSetzen(uint32_t seed);

// Loading: random delay, StartDauer, E = 0, all lamps off, and the release
// timer of 500 ms.
void StartAblaufLaden();
// Back to the state before loading (no sequence, release timer stopped).
void StartAblaufZuruecksetzen();
// The release (the window's 500 ms timer).
void StartAblaufFreigeben();
// The tick's start-sequence step: advances E (after the release, unless paused), then one step.
void StartAblaufTakt();
// One step: lamps, sounds, the go.
void StartAblaufTimer();
// Pause (Command2), resume (Command3), skip (Command1, Esc).
void StartAblaufPause();
void StartAblaufFortsetzen();
void StartAblaufUeberspringen();
// The tick's false-start step: with parAbbruchFruehstart a false start aborts the start:
// all power off, the sequence closes and the race window's Abbrechen ends
// the heat without laps.
void FruehstartAbbruch();
