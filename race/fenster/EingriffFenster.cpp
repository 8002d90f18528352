#include "EingriffFenster.h"

#include "Chaos.h"
#include "Daten.h"
#include "Rennablauf.h"
#include "StartAblauf.h"
#include "frmStartAblauf.h"
#include "frmStrafzeit.h"
#include "frmZahl.h"

void EingriffFensterAnmelden()
{
    Ablauf.StartAblaufZeigen = [] {
        StartAblaufLaden();
        if (Daten.StartAblaufAktiv)
            frmStartAblauf().zeigen();
    };
    StartAblaufBeobachter = [] { frmStartAblauf().aktualisieren(); };
    Ablauf.StrafdialogZeigen = [] { StrafdialogZeigen(); };
    Ablauf.StrafdialogSchliessen = [] { StrafdialogSchliessen(); };
    ZahlFensterZeigen = [](const QString &z) { frmZahl().zeigen(z); };
    ZahlFensterSchliessen = [] { frmZahl().hide(); };
}
