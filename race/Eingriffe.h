// Caution, penalties and the start sequence hooked into the run control.
//
// EingriffeAnmelden() fills the run control's hooks (Ablauf, Rennablauf.h)
// with the steps of Chaos.h, Strafzeit.h and StartAblauf.h:
//
//   tick step 6   Ablauf.StartAblaufTimer  -> StartAblaufTakt
//   tick step 7   Ablauf.ChaosBearbeitung  -> ChaosBearbeitung
//   tick step 10  Ablauf.Strafzeitschritt  -> StrafzeitSchritt
//   tick step 12  Ablauf.FruehstartAbbruch -> FruehstartAbbruch
//   set-up 17     Ablauf.StartAblaufZeigen -> StartAblaufLaden
//   space, F8/F9  Ablauf.AuslösenChaos, ComChaosEin, ComChaosAus
//
// The windows (race/fenster: frmStrafzeit, frmStartAblauf, frmZahl) add
// themselves with EingriffFensterAnmelden() (EingriffFenster.h).  Call both
// once at start-up, after the run control exists.
#pragma once

void EingriffeAnmelden();
