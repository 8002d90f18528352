/*
 * Entry points through which windows and the race evening change the race-wide state in the one
 * DatenModul. Each function writes a handful of its fields through d(). The starting functions
 * also begin or resume a race in RennAbend and hide and empty the qualifying list. Lane arguments
 * outside 1..8 are ignored, and a round number passed in is clamped to 1..8.
 */
#include "race/Laufsteuerung.h"

#include "race/Daten.h"
#include "race/RennAnzeige.h"

#include <algorithm>

namespace Laufsteuerung {
namespace {
DatenModul &d()
{
    return Daten;
}

// A new race shows no qualifying list of the race before.
void neuesRennen(RennArt art)
{
    RennAbend().Beginnen(art);
    QualiListeLeeren();
    Anzeige.lstQualiSichtbar = false;
}
} // namespace

// Only a series race marks RennenGestartet here. For any other kind the flag keeps its previous
// value.
void RennenBeginnen(RennArt art)
{
    neuesRennen(art);
    d().QualiAktiv = false;
    d().RennDatenNeu = true;
    d().JederGegenJeden = false;
    d().SrBeendet = false;
    d().Durchgang = 1;
    if (art == RennArt::Serienrennen)
        d().RennenGestartet = true;
}

// Everyone-against-everyone starts at heat 1 with the line-up marked as new. QualiAktiv is left as
// it was.
void JederGegenJedenBeginnen()
{
    neuesRennen(RennArt::JederGegenJeden);
    d().RennDatenNeu = true;
    d().JederGegenJeden = true;
    d().SrNeuAufgestellt = true;
    d().LaufNr = 1;
    d().LaufZaehler = 1;
    d().Durchgang = 1;
}

void SerieFortsetzen(int durchgang, bool neuerDatensatz)
{
    // A fresh series record is started when one is requested, or when continuing the current one
    // fails. Because of the short circuit, Fortsetzen is not even called when neuerDatensatz is
    // true.
    if (neuerDatensatz || !RennAbend().Fortsetzen())
        RennAbend().Beginnen(RennArt::Serienrennen);
    QualiListeLeeren();
    Anzeige.lstQualiSichtbar = false;
    d().QualiAktiv = false;
    d().RennDatenNeu = true;
    d().JederGegenJeden = false;
    d().SrBeendet = false;
    // Example: a round of 0 becomes 1, and a round of 12 becomes 8.
    d().Durchgang = int16_t(std::clamp(durchgang, 1, 8));
    d().RennenGestartet = true;
}

// The counters come back from a saved SerienZähler. Negative heat numbers become 0, and the round
// is clamped to 1..8.
void SerieWiederaufnehmen(RennArt art, qint64 rennId, const SerienZähler &z)
{
    RennAbend().Wiederaufnehmen(art, rennId);
    QualiListeLeeren();
    Anzeige.lstQualiSichtbar = false;
    d().RennDatenNeu = true;
    d().SrBeendet = false;
    d().SrAbgebrochen = false;
    d().JederGegenJeden = z.jederGegenJeden;
    d().QualiAktiv = z.qualiAktiv;
    d().SrNeuAufgestellt = z.neuAufgestellt;
    d().RennenGestartet = z.rennenGestartet;
    d().Durchgang = int16_t(std::clamp(z.durchgang, 1, 8));
    d().LaufNr = int16_t(std::max(z.laufNr, 0));
    d().LaufZaehler = int16_t(std::max(z.laufZähler, 0));
}

// This captures the same seven fields that SerieWiederaufnehmen restores, so a saved value can be
// handed back unchanged.
SerienZähler AktuelleSerienZähler()
{
    SerienZähler z;
    z.durchgang = d().Durchgang;
    z.laufNr = d().LaufNr;
    z.laufZähler = d().LaufZaehler;
    z.jederGegenJeden = d().JederGegenJeden;
    z.qualiAktiv = d().QualiAktiv;
    z.neuAufgestellt = d().SrNeuAufgestellt;
    z.rennenGestartet = d().RennenGestartet;
    return z;
}

// Unlike QualiBeginnen, this starts no RennAbend record and leaves the qualifying list and the
// per-lane heat laps untouched.
void QualiVorbereiten()
{
    d().SrBeendet = false;
    d().RennDatenNeu = true;
    d().JederGegenJeden = false;
    d().QualiAktiv = true;
    d().RennenGestartet = false;
    d().SrNeuAufgestellt = false;
    d().Durchgang = 1;
}

void QualiBeginnen()
{
    neuesRennen(RennArt::Qualifikation);
    d().RennDatenNeu = true;
    d().JederGegenJeden = false;
    d().RennenGestartet = false;
    d().SrNeuAufgestellt = false;
    d().QualiAktiv = true;
    d().Durchgang = 1;
    // The heat laps are zeroed for all eight lanes, not just the configured ones.
    for (int s = 1; s <= MaxSpuren; ++s)
        d().RundenDurchgang[s] = 0;
}

void QualiBeenden()
{
    d().QualiAktiv = false;
}

void NächsterLauf()
{
    // Example: LaufNr 1 becomes 2 and the new-line-up flag is cleared. LaufNr 0 becomes 1 and the
    // flag is kept, so the first heat keeps its fresh line-up.
    d().LaufNr = int16_t(d().LaufNr + 1);
    d().LaufZaehler = int16_t(d().LaufZaehler + 1);
    if (d().LaufNr > 1)
        d().SrNeuAufgestellt = false;
    d().SrAbgebrochen = false;
}

void LaufZählerZurücksetzen()
{
    d().LaufNr = 0;
    d().LaufZaehler = 0;
}

void DurchgangSetzen(int durchgang)
{
    d().Durchgang = int16_t(std::clamp(durchgang, 1, 8));
}

// Finishing a series also zeroes the heat counters. SerieVerlassen only sets the flag.
void SerieAbschliessen()
{
    d().SrBeendet = true;
    LaufZählerZurücksetzen();
}

void SerieVerlassen()
{
    d().SrBeendet = true;
}

Anschluss<void()> SerieVerworfen{"Laufsteuerung.SerieVerworfen", AnschlussBasis::optional};

void SerieAbgebrochen()
{
    // Both flags are set before the hook is called, so whatever the hook reaches already sees the
    // discarded state.
    d().SrAbgebrochen = true;
    d().SrNeuAufgestellt = true;
    SerieVerworfen();
}

void NeuAufgestellt(bool neu)
{
    d().SrNeuAufgestellt = neu;
}

void AufstellungGeöffnet()
{
    d().AufstellungOffen = true;
}

void AufstellungGeschlossen()
{
    // Closing the line-up also drops the new-line-up mark.
    d().AufstellungOffen = false;
    d().SrNeuAufgestellt = false;
}

void FahrerDerSpurSetzen(int spur, const QString &fahrer, const QString &autoName)
{
    if (spur < 1 || spur > MaxSpuren)
        return;
    d().FahrerName[spur] = fahrer;
    d().AutoName[spur] = autoName;
}

void FahrerNameSetzen(int spur, const QString &fahrer)
{
    if (spur >= 1 && spur <= MaxSpuren)
        d().FahrerName[spur] = fahrer;
}

void FahrzeitGutschreiben(int spur, double sekunden)
{
    // This overwrites the lane's total time; it does not add to it.
    if (spur >= 1 && spur <= MaxSpuren)
        d().GesamtZeit[spur] = sekunden;
}

void RennDatenNeuAnfordern()
{
    d().RennDatenNeu = true;
}

void FensterIniAnfordern()
{
    d().FensterIniAnfordern = true;
}

void SetupFensterOffen(bool offen)
{
    d().SetupFensterOffen = offen;
}

void SetupGeschlossen()
{
    d().JederGegenJeden = false;
    d().SetupFensterOffen = false;
}

void CenterbetriebSetzen(bool an)
{
    // Switching centre operation off zeroes the remaining drive time of all eight lanes.
    d().Centerbetrieb = an;
    if (!an)
        for (int s = 1; s <= MaxSpuren; ++s)
            d().FahrzeitRest[s] = 0;
}

void BahnRekordÜbernehmen(const Rekord &r)
{
    d().BahnRekordZeit = r.zeit;
    d().BahnRekordSpur = r.spur;
    d().BahnRekordFahrer = r.fahrer;
    d().BahnRekordAuto = r.autoName;
    d().BahnRekordDatum = r.datum;
    // Only setup entries 1..5 are copied. Entry 0 keeps whatever it held.
    for (int i = 1; i <= 5; ++i)
        d().BahnRekordSetup[size_t(i)] = r.setup[size_t(i)];
}

void SpurRekordÜbernehmen(int spur, const Rekord &r)
{
    if (spur < 1 || spur > MaxSpuren)
        return;
    d().SpurRekordZeit[spur] = r.zeit;
    d().SpurRekordFahrer[spur] = r.fahrer;
    d().SpurRekordAuto[spur] = r.autoName;
    d().SpurRekordDatum[spur] = r.datum;
    for (int i = 1; i <= 5; ++i)
        d().SpurRekordSetup[spur][size_t(i)] = r.setup[size_t(i)];
}

void SpurLängeÜbernehmen(int spur, double cm)
{
    if (spur >= 1 && spur <= MaxSpuren)
        d().SpurLaenge[spur] = cm;
}

void RekordFensterGeöffnet(int spuren)
{
    d().RekordFensterOffen = true;
    // The lane count is clamped to 0..8. Example: spuren = 4 turns a record time of 0 into 1000
    // for lanes 1..4 only.
    for (int n = 1; n <= std::clamp(spuren, 0, MaxSpuren); ++n)
        if (d().SpurRekordZeit[n] == 0)
            d().SpurRekordZeit[n] = 1000;
}

void RekordeAlsNeuMerken(bool bahnNeu, int rekordSpur, const std::array<bool, 9> &spurNeu)
{
    // RekordeNeu becomes true when the track record or any lane record is new.
    bool neu = bahnNeu;
    for (int n = 1; n <= MaxSpuren; ++n) {
        d().SpurRekordNeu[n] = spurNeu[size_t(n)];
        neu = neu || spurNeu[size_t(n)];
    }
    d().BahnRekordNeu = bahnNeu;
    // RekordSpur changes only when there is a new track record, and it is clamped to 1..8.
    if (bahnNeu)
        d().RekordSpur = std::clamp(rekordSpur, 1, MaxSpuren);
    d().RekordeNeu = neu;
}

void RekordeAngezeigt(int spuren)
{
    d().BahnRekordNeu = false;
    d().RekordeNeu = false;
    for (int n = 1; n <= std::clamp(spuren, 0, MaxSpuren); ++n)
        d().SpurRekordNeu[n] = true;
}

void RekordFensterGeschlossen()
{
    d().RekordeNeu = d().BahnRekordNeu = d().RekordFensterOffen = false;
    // All eight lanes are cleared, whatever the lane count.
    for (int n = 1; n <= MaxSpuren; ++n)
        d().SpurRekordNeu[n] = false;
}

void ChaosExternMelden(bool an)
{
    d().ChaosExternAktiv = an;
}

void ÜberbrückungMelden(bool an)
{
    d().UeberbrueckungAktiv = an;
}

void BatterieRelaisGelöscht()
{
    // Only the battery relay (entry 8) is marked off. The lane relays keep their last commanded
    // state.
    d().SpurRelais[8] = false;
}
} // namespace Laufsteuerung
