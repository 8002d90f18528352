// End check and end processing of a heat (the tick steps Rennendeprüfung
// and Rennende, race/Laufschritt.h).
#include "race/Rennablauf.h"
#include "race/RennablaufIntern.h"
#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"

#include "race/RennAnbindung.h"
#include "race/RennAnzeige.h"
#include "race/RennTexte.h"
#include "race/Rundenzaehlung.h"
#include "race/modSound.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <algorithm>
#include <cmath>

using namespace rennablauf;

// ------------------------------------------------------------ end check

void RennSteuerung::RennenFertigAusgeben(int spur)
{
    SlotAnzeige &sl = Anzeige.slot[FensterNrBerechnen(spur)];
    sl.SpurNr = RennTextOhneKuerzel(238);
    sl.SpurNrFertig = true;
}

void RennSteuerung::spurFertigMelden(int spur)
{
    Daten.SpurFertig[spur] = true;
    if (!Daten.SpurFertigGemeldet[spur]) {
        Daten.SpurFertigGemeldet[spur] = true;
        RennenFertigAusgeben(spur);
    }
}

void RennSteuerung::alleFertigPrüfen()
{
    bool alle = true;
    for (int s = 1; s <= anzahl(); ++s)
        alle = alle && Daten.SpurFertig[s];
    Daten.RennFertig = alle;
}

void RennSteuerung::PrüfeRennende()
{
    sicher(TAG + QStringLiteral("PruefeRennende "), [this] {
        DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        // Each end rule below may set it again.
        RennFenster.NachlaufZeitAktiv = false;
        if (!d.Centerbetrieb) {
            if (d.QualiAktiv && RennFenster.LaufBereit)
                endeQuali();
            if (d.TrainingRunden)
                endeTrainingRunden();
            if (d.TrainingZeit)
                endeTrainingZeit();
            // A lap and a time target are both checked when both are set
            if (a.parRennenAktiviert && !d.QualiAktiv && a.parRennVorgabeRunden)
                endeRundenrennen();
            if (a.parRennenAktiviert && !d.QualiAktiv && (a.parRennVorgabeMinuten || a.parRennVorgabeSekunden))
                endeZeitrennen();
        }
        nachEndeprüfung();
    });
}

// Qualifying: by time, or by laps with parRes2.
void RennSteuerung::endeQuali()
{
    DatenModul &d = Daten;
    const StartfensterDaten &a = frmA;
    const int q = std::clamp<int>(a.parSRSpurQuali, 1, MaxSpuren);
    if ((RennFenster.RennDauer100ms / 10.0 >= a.parSRDauerQuali && !a.parRes2)
        || (d.Runden[q] >= a.parSRDauerQuali && a.parRes2)) {
        spurFertigMelden(q);
        d.RennFertig = true;
        SetZAblauf(Phase::QualiFertig);
        RennFenster.RennDauer100ms = 0;
        for (int s = 1; s <= MaxSpuren; ++s)
            d.SpurFertig[s] = true;
    }
}

// Training with a lap target: once a lane has reached it, lanes without
// a lap are finished too.
void RennSteuerung::endeTrainingRunden()
{
    DatenModul &d = Daten;
    const int n = anzahl();
    bool erreicht = false;
    for (int s = 1; s <= n; ++s) {
        if (d.Runden[s] >= frmA.parDauerRundentraining)
            spurFertigMelden(s);
        erreicht = erreicht || d.SpurFertigGemeldet[s];
    }
    if (erreicht) {
        for (int s = 1; s <= n; ++s)
            if (d.Runden[s] < 1)
                d.SpurFertig[s] = true;
        alleFertigPrüfen();
    }
}

// Training with a time target.
void RennSteuerung::endeTrainingZeit()
{
    const StartfensterDaten &a = frmA;
    const double dauer = RennFenster.RennDauer100ms;
    if ((a.parTrainingVorgabeMinuten && dauer / 600.0 >= a.parDauerZeittrainingMin)
        || (a.parTrainingVorgabeSekunden && dauer / 10.0 >= a.parDauerZeittrainingSek)) {
        for (int s = 1; s <= anzahl(); ++s)
            spurFertigMelden(s);
        Daten.RennFertig = true;
    }
}

// Lap race: the end after the winner by parRennendeRunden.
void RennSteuerung::endeRundenrennen()
{
    DatenModul &d = Daten;
    const StartfensterDaten &a = frmA;
    const int n = anzahl();
    bool sieger = false;
    for (int s = 1; s <= n; ++s) {
        if (d.Runden[s] >= a.parDauerRundenrennen)
            spurFertigMelden(s);
        sieger = sieger || d.Runden[s] >= a.parDauerRundenrennen || d.SpurFertigGemeldet[s];
    }
    if (!sieger)
        return;
    switch (a.parRennendeRunden) {
    case 0: // the race ends with the winner
        d.RennFertig = true;
        break;
    case 1: // the others complete their current lap
        for (int s = 1; s <= n; ++s)
            if (d.Runden[s] == 0 || ohneFahrer(d.FahrerName[s]) || d.SpurImpulsNeu[s])
                spurFertigMelden(s);
        alleFertigPrüfen();
        break;
    case 2: // everybody drives the full distance
        for (int s = 1; s <= n; ++s)
            if (d.Runden[s] == 0 || ohneFahrer(Anzeige.slot[FensterNrBerechnen(s)].Name))
                d.SpurFertig[s] = true;
        alleFertigPrüfen();
        break;
    default:
        break;
    }
}

// Timed race: stop at the time with follow-up time (0, 2), or each car
// completes its current lap (1).
void RennSteuerung::endeZeitrennen()
{
    DatenModul &d = Daten;
    const StartfensterDaten &a = frmA;
    RennFensterDaten &f = RennFenster;
    const int n = anzahl();
    const double T = ZeitVorgabeTicks();
    if (a.parRennendeZeit == 0 || a.parRennendeZeit == 2) {
        if (T <= f.RennDauer100ms) {
            for (int s = 1; s <= n; ++s)
                spurFertigMelden(s);
            f.NachlaufZeitAktiv = true;
        }
        if (T + 10.0 * a.parNachlaufZeit <= f.RennDauer100ms) {
            d.RennFertig = true;
            PositionsAnzeige();
        }
    } else if (a.parRennendeZeit == 1) {
        if (T <= f.RennDauer100ms) {
            f.NachlaufZeitAktiv = true;
            for (int s = 1; s <= n; ++s) {
                if (d.Runden[s] == 0 && !d.ErsteDurchfahrt[s])
                    d.SpurFertig[s] = true;
                if (d.SpurImpulsNeu[s])
                    spurFertigMelden(s);
            }
            alleFertigPrüfen();
        }
    }
}

// After the checks by race type: power of finished lanes off, follow-up
// message, impulse flags, and the end of the heat once.
void RennSteuerung::nachEndeprüfung()
{
    DatenModul &d = Daten;
    const StartfensterDaten &a = frmA;
    RennFensterDaten &f = RennFenster;
    // Power off for finished lanes.
    for (int s = 1; s <= anzahl(); ++s)
        if (d.SpurFertig[s] && d.SpurRelais[s])
            SpurStromAus(s);
    // Follow-up time running: say so in red.
    if (f.NachlaufZeitAktiv)
        meldungRot(RennTextOhneKuerzel(237));
    // Measuring ends with the heat, not with the next tick.
    if (d.RennFertig)
        d.MessenAktiv = false;
    // This tick's crossings are the previous ones for the next tick.
    for (int s = 1; s <= MaxSpuren; ++s) {
        f.SpurImpulsVorher[s] = d.SpurImpulsNeu[s];
        d.SpurImpulsNeu[s] = false;
    }
    // The end of the heat is announced once: sound, dialogs closed, phase.
    d.RennFertigNeu = d.RennFertig && !d.RennFertigGemeldet;
    d.RennFertigGemeldet = d.RennFertig;
    if (d.RennFertigNeu) {
        if (a.Soundkarte)
            modSound::tonSpielen(a.parSoundRennende);
        if (d.StrafzeitFensterOffen)
            Ablauf.StrafdialogSchliessen();
        if (d.FahrzeitFensterOffen)
            Ablauf.FahrzeitFensterSchliessen();
        SetZAblauf(d.QualiAktiv ? Phase::QualiFertig : Phase::RennenBeendet);
    }
}

// ------------------------------------------------------------ end processing

void RennSteuerung::RennEnde()
{
    if (m_endeLäuft)
        return;
    m_endeLäuft = true;
    sicher(TAG + QStringLiteral("RennEnde "), [this] {
        if (!RennFenster.EndeVerarbeitet)
            endeTeilA();
        endeTeilB();
    });
    m_endeLäuft = false;
}

void RennSteuerung::endeTeilA()
{
    DatenModul &d = Daten;
    StartfensterDaten &a = frmA;
    RennFensterDaten &f = RennFenster;
    // Battery changeover
    if (f.BatterieWechsel && a.BatterieUmschaltung) {
        a.Batterie = !a.Batterie;
        if (a.Batterie && !d.SpurRelais[8]) {
            Bahn.Senden(QStringLiteral("B81;"));
            d.SpurRelais[8] = true;
        } else if (!a.Batterie && d.SpurRelais[8]) {
            Bahn.Senden(QStringLiteral("B80;"));
            d.SpurRelais[8] = false;
        }
        f.BatterieWechsel = false;
    }
    // Lane lengths of the track (0 when unknown)
    f.ErsterTakt = f.LaufBereit = false;
    for (int s = 1; s <= MaxSpuren; ++s)
        d.SpurLaenge[s] = Stammdaten.SpurLaengeDerBahn.oder(0.0, s);
    // Interface reset; with a start light the red lamp comes on.
    Bahn.ResetIE();
    if (a.parStarttyp >= 1)
        LampeEin(4);
    // Per lane: end time, distance, average speeds and the heat's time in the result panel.
    const double T = ZeitVorgabeTicks();
    const double masstab = Stammdaten.MasstabDerBahn.oder(0.0);
    for (int s = 1; s <= anzahl(); ++s) {
        if (d.Runden[s] <= 0)
            continue;
        d.EndZeit[s] = d.GesamtZeit[s];
        // A lane whose last crossing came before the end of the time is
        // credited with the full race time.
        if ((d.SrZeit0 || d.ErZeit0 || d.SrZeit2) && T / 10.0 > d.GesamtZeit[s] && f.RennDauer100ms > T)
            d.GesamtZeit[s] = T / 10.0;
        QStringList &liste = Anzeige.slot[FensterNrBerechnen(s)].Liste;
        const QString strich = QStringLiteral("--------------");
        if (d.SpurLaenge[s] > 0) {
            d.Strecke[s] = d.Runden[s] * d.SpurLaenge[s] / 100.0;
            d.VDurchschnitt[s] = d.GesamtZeit[s] > 0 ? d.Strecke[s] / d.GesamtZeit[s] * 3.6 : 0;
            liste << strich << RennTextOhneKuerzel(60) << Fmt(d.Strecke[s], 1) + QStringLiteral(" m") << strich << RennTextOhneKuerzel(121)
                  << Fmt(d.VDurchschnitt[s], 1) + QStringLiteral(" km/h");
            if (masstab > 0) {
                d.VMasstab[s] = d.VDurchschnitt[s] * masstab;
                liste << strich << RennTextOhneKuerzel(122) << Fmt(d.VMasstab[s], 1) + QStringLiteral(" km/h");
            }
        } else {
            liste << strich;
        }
        liste << RennTextOhneKuerzel(199) << MsToHMinSek(10.0 * d.GesamtZeit[s], true);
        if (a.parStrecke_RundenProFahrzeugSpeichern == 1 && !ohneFahrer(d.TeilnAuto[s]))
            sicher(TAG + QStringLiteral("RennEnde "), [&] {
                Stammdaten.AutoZaehlerErhoehen(d.TeilnAuto[s], int(d.Runden[s]), d.Strecke[s] / 1000.0);
            });
    }
    // Storing
    if (hatRunden())
        LaufErgebnisÜbergeben(ErgebnisAnlass::Laufende);
    // Race log
    logZeile(QStringLiteral("LaufEnde"), QStringLiteral("LNr:") + QString::number(d.LaufNr));
    logSchreiben();
    // The end is processed once; the next heat starts its start sequence afresh.
    f.EndeVerarbeitet = true;
    d.PauseZaehler = 0;
    d.StartAblaufBeendet = false;
    d.AufstellungGezeigt = false;
    // Buttons of a finished heat
    if (!f.EndeKnoepfeGesetzt) {
        Anzeige.cmdChaosSichtbar = false;
        Anzeige.cmdFahrstromSichtbar = true;
        Anzeige.cmdFahrstromText = RennText(228);
        f.EndeKnoepfeGesetzt = true;
    }
    // Line-up of the next heat
    if (d.RennenGestartet || d.JederGegenJeden)
        Ablauf.IniAufstellung();
    // A pause follows in timed training and series; otherwise "continue" is offered.
    f.PauseFolgt = d.TrainingZeit || d.Serienrennen;
    RennFenster.MeldungRot = true;
    if (!f.PauseFolgt) {
        Anzeige.cmdweiterSichtbar = true;
        RennFenster.MeldungText = RennTextOhneKuerzel(229) + QStringLiteral("  ");
        Anzeige.cmdStrafeSichtbar = false;
    } else if (d.Zeittraining) {
        Anzeige.cmdStrafeSichtbar = false;
        Anzeige.cmdweiterSichtbar = true;
    } else if (d.Serienrennen) {
        Anzeige.cmdStrafeSichtbar = false;
        Anzeige.cmdweiterSichtbar = true;
        RennFenster.MeldungText = RennTextOhneKuerzel(229) + QStringLiteral("  ");
    }
}

void RennSteuerung::endeTeilB()
{
    DatenModul &d = Daten;
    const StartfensterDaten &a = frmA;
    RennFensterDaten &f = RennFenster;
    // The pause counts only while no dialog holds the race up.
    if (!(d.RekordFensterOffen || d.FreiesTraining || d.Centerbetrieb || d.Einzelrennen || d.SetupFensterOffen))
        d.PauseZaehler += 1;
    // Timed training: pause before the next run
    if (d.TrainingZeit) {
        f.PauseRest = 10 * a.parTrainingPause - d.PauseZaehler;
        RennFenster.MeldungText = RennTextOhneKuerzel(230) + QLatin1Char(' ') + Fmt(f.PauseRest / 10.0, 1);
        if (a.Soundkarte
            && (f.PauseRest == 100 || f.PauseRest == 50 || f.PauseRest == 40 || f.PauseRest == 30
                || f.PauseRest == 20 || f.PauseRest == 10 || f.PauseRest <= 0))
            modSound::tonSpielen(a.parSoundPause);
        if (f.PauseRest <= 0) {
            Weiter();
            return;
        }
    }
    // Series race: result display, then the line-up
    if (d.Serienrennen) {
        const double rest = (10.0 * a.parAllgDauerErgebMeld - d.PauseZaehler) / 10.0;
        if (!d.AufstellungGezeigt) {
            Anzeige.MeldungZeit = Fmt(std::max(0.0, rest), 1);
            Anzeige.MeldungZeitSichtbar = true;
        }
        if (f.WarteUeberspringen || rest <= 0) {
            f.WarteUeberspringen = false;
            SetZAblauf(Phase::RennenBereit);
            Anzeige.MeldungZeitSichtbar = false;
            d.AufstellungGezeigt = true;
            Ablauf.AufstellungZeigen();
            return;
        }
    }
    // Timed training starts again
    if (d.TrainingZeit && (d.PauseZaehler > 10 * a.parTrainingPause || f.WarteUeberspringen)) {
        f.WarteUeberspringen = false;
        RennDatenIni();
        LaufIni();
        Anzeige.fensterSichtbar = true;
        return;
    }
    // Otherwise the window closes after the result display time
    if (!f.PauseFolgt && !d.FreiesTraining && d.PauseZaehler > 10 * a.parAllgDauerErgebMeld) {
        if (a.parAbbruchFruehstart)
            d.Fruehstart = false;
        Anzeige.fensterSichtbar = false;
        d.StartAblaufBeendet = false;
    }
}

