// The windows of caution, penalty and start sequence hooked into the run
// control (after EingriffeAnmelden, Eingriffe.h):
//
//   Ablauf.StartAblaufZeigen      loads the sequence and shows frmStartAblauf
//   Ablauf.StrafdialogZeigen      opens frmStrafzeit
//   Ablauf.StrafdialogSchliessen  closes it as by Abbrechen (end of heat)
//   ZahlFensterZeigen/Schliessen  frmZahl for the caution countdown
#pragma once

void EingriffFensterAnmelden();
