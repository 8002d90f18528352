// Caution, penalties and the start sequence hooked into the run control.
//
// EingriffeAnmelden() fills the run control's hooks (Ablauf, Rennablauf.h)
// with the steps of Chaos.h, Strafzeit.h and StartAblauf.h:
//
//   tick step Startablauf       Ablauf.StartAblaufTimer  -> StartAblaufTakt
//   tick step Chaos             Ablauf.ChaosBearbeitung  -> ChaosBearbeitung
//   tick step Strafzeit         Ablauf.Strafzeitschritt  -> StrafzeitSchritt
//   tick step Frühstartabbruch  Ablauf.FruehstartAbbruch -> FruehstartAbbruch
//   set-up, start sequence due  Ablauf.StartAblaufZeigen -> StartAblaufLaden
//   space, F8/F9                Ablauf.AuslösenChaos, ComChaosEin, ComChaosAus
//
// (The tick steps are the classes of Laufschritt.h.)
//
// The windows (race/fenster: frmStrafzeit, frmStartAblauf, frmZahl) add
// themselves with EingriffFensterAnmelden() (EingriffFenster.h).  Call both
// once at start-up, after the run control exists.
#pragma once

void EingriffeAnmelden();
