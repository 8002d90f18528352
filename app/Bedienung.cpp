/*
 * Race-desk operations shared by several windows: lane power for every lane at once, the
 * lane-power window, the test for a heat in progress, closing the race window and starting a
 * series heat.
 */
#include "app/Bedienung.h"

#include "interface/Schnittstelle.h"
#include "interface/fenster/frmFahrstrom.h"
#include "race/Daten.h"
#include "race/Laufsteuerung.h"
#include "race/Rennablauf.h"
#include "race/RennAnbindung.h"
#include "race/RennLog.h"
#include "race/fenster/frmRennFenster.h"
#include "shell/Einstellungen.h"

void AlleSpuren(bool ein)
{
    // Lanes count from 1 up to AnzahlSpuren inclusive; with zero lanes nothing is switched.
    for (int s = 1; s <= frmA.AnzahlSpuren; ++s)
        ein ? SpurStromEin(s) : SpurStromAus(s);
}

void AlleSpurenEin()
{
    AlleSpuren(true);
}

void AlleSpurenAus()
{
    AlleSpuren(false);
}

void SpurstromFensterÖffnen()
{
    FrmFahrstrom::öffnen(frmCom());
}

bool LaufAktiv()
{
    // True from the start lights on, during the running race or while the start sequence runs, but
    // never once RennFertig is set.
    return (Daten.ZAblauf == Phase::Startampel || Daten.ZAblauf == Phase::RennenLäuft || Daten.StartAblaufAktiv)
           && !Daten.RennFertig;
}

void RennfensterSchliessen()
{
    RennLog::RennLogSchreiben();
    RennFensterInstanz().hide();
}

void SerienlaufStarten()
{
    SetZAblauf(Phase::RennenBereit);
    Laufsteuerung::FensterIniAnfordern();
    Steuerung().RennFensterZeigen();
}
