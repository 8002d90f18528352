#include "series/Wertung.h"

#include "shell/modError.h"

WertungDaten SW;

double TeilnGridZeile::wert(int spalte) const
{
    if (spalte < 0 || spalte >= tg::Anzahl)
        return 0;
    bool ok = false;
    const double v = Spalte[size_t(spalte)].trimmed().toDouble(&ok);
    return ok ? v : 0;
}

int WertungsDurchgang()
{
    const int d = Daten.Durchgang;
    if (d >= 1 && d <= MaxDurchgänge)
        return d;
    return d < 1 ? 1 : MaxDurchgänge;
}

bool DurchgangErhöhen()
{
    if (Daten.Durchgang >= MaxDurchgänge)
        return false;
    ++Daten.Durchgang;
    return true;
}

void LaufWerteAusRennen() {}
void ErgebnisEintragen() {}
void FahrerNameInTeilnListe() {}
void TeilnInTeilnGridEintragen() {}
void TeilnGridToTeilnListe(bool, bool) {}
void TmpTeilnListeSortieren(bool) {}
void GesamtErgebnisRangfolge() {}
void TeilnGesamtListeSortieren() {}
void TeilnGridSortieren(int16_t) {}
int16_t StandSortierung() { return 3; }
void LaufergebnisSortieren(int) {}
void GruppeSortieren(int) {}
void ErgebnisAktuellerLauf(bool) {}
void GesamtErgebnisZeigen() {}
void EndErgebnisAlleRennen() {}
void QualiGesamtErgebnisZeigen() {}
QString RundenText(double, bool) { return {}; }
QString SekundenText(double) { return {}; }
