/*
 * Connects the run control's hooks and the start-sequence observer to the start-sequence, penalty
 * and number windows; the hooks call nothing until this has run.
 */
#include "race/fenster/EingriffFenster.h"

#include "race/Chaos.h"
#include "race/Daten.h"
#include "race/Rennablauf.h"
#include "race/StartAblauf.h"
#include "race/fenster/frmStartAblauf.h"
#include "race/fenster/frmStrafzeit.h"
#include "race/fenster/frmZahl.h"

void EingriffFensterAnmelden()
{
    Ablauf.StartAblaufZeigen = [] {
        StartAblaufLaden();
        // The window is shown only when loading has actually activated the sequence.
        if (Daten.StartAblaufAktiv)
            frmStartAblauf().zeigen();
    };
    StartAblaufBeobachter = [] { frmStartAblauf().aktualisieren(); };
    Ablauf.StrafdialogZeigen = [] { StrafdialogZeigen(); };
    Ablauf.StrafdialogSchliessen = [] { StrafdialogSchliessen(); };
    ZahlFensterZeigen = [](const QString &z) { frmZahl().zeigen(z); };
    ZahlFensterSchliessen = [] { frmZahl().hide(); };
}
