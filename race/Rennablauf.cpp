/*
 * Drives the race window. RennSteuerung owns a repeating 100 ms tick timer, which runs the lap
 * steps, and a single-shot 250 ms timer, which clears the fresh-data flag. It sets up each heat on
 * activation and handles aborts, buttons and keys. State is shared through the globals Daten,
 * RennFenster, Anzeige and frmA, and outward calls go through the Ablauf hooks.
 * LaufErgebnisÜbergeben snapshots every active lane and hands the snapshot to the named listeners
 * first and then to ErgebnisAbnehmer. A nested activation does not recurse: it requests another
 * pass of the running set-up.
 */
#include "race/Rennablauf.h"
#include "race/Rennabend.h"
#include "race/RennablaufIntern.h"
#include "shell/ShellAnbindung.h"

#include "race/RennAnbindung.h"
#include "shell/Einstellungen.h"
#include "race/RennAnzeige.h"
#include "race/Rundenzaehlung.h"
#include "race/Simulation.h"
#include "race/RennTexte.h"
#include "race/RennBeobachter.h"
#include "shell/modError.h"
#include "race/modSound.h"
#include "shell/modTimer.h"

#include <QtCore/qnamespace.h>
#include <algorithm>
#include <cmath>

// Outward hooks for dialogs, questions and other windows; only StartAblaufZeigen is tested for
// being set before it is called.
RennablaufZugriff Ablauf;
Anschluss<void(const LaufErgebnis &)> ErgebnisAbnehmer{"Ergebnis.ErgebnisAbnehmer"};

namespace {
std::vector<std::pair<QString, std::function<void(const LaufErgebnis &)>>> &ergebnisZuhörer()
{
    static std::vector<std::pair<QString, std::function<void(const LaufErgebnis &)>>> z;
    return z;
}
} // namespace

// Removing first means one entry per name: re-subscribing a name replaces its listener and moves
// it to the end of the order.
void ErgebnisZuhörerAnmelden(const QString &name, std::function<void(const LaufErgebnis &)> zuhörer)
{
    ErgebnisZuhörerAbmelden(name);
    ergebnisZuhörer().emplace_back(name, std::move(zuhörer));
}

void ErgebnisZuhörerAbmelden(const QString &name)
{
    auto &z = ergebnisZuhörer();
    // Removes every entry with this name; an unknown name leaves the list unchanged.
    z.erase(std::remove_if(z.begin(), z.end(), [&](const auto &p) { return p.first == name; }), z.end());
}

using namespace rennablauf;

void rennablauf::logSchreiben()
{
    if (Daten.Serienrennen && frmA.parSRLoggen)
        Ablauf.RennLogSchreiben();
}

namespace {
Antwort frage(int nr, Knöpfe k)
{
    // Asks question `nr` through the Frage hook, passing Antwort::Ja as the first argument of
    // `oder`.
    return Ablauf.Frage.oder(Antwort::Ja, nr, k);
}
} // namespace

LaufErgebnis LaufErgebnisErfassen(ErgebnisAnlass anlass)
{
    const DatenModul &d = Daten;
    LaufErgebnis e;
    e.anlass = anlass;
    e.zAblauf = int(d.ZAblauf);
    e.laufNr = d.LaufNr;
    e.durchgang = d.Durchgang;
    e.rennNr = RennAbend().rennNr();
    e.serienrennen = d.Serienrennen;
    e.einzelrennen = d.Einzelrennen;
    e.training = d.Zeittraining || d.FreiesTraining;
    e.quali = d.QualiAktiv;
    e.center = d.Centerbetrieb;
    e.rennDauer100ms = RennFenster.RennDauer100ms;
    // Lanes are 1-based, 1..anzahl(); lanes beyond the active count are not captured.
    for (int s = 1; s <= anzahl(); ++s) {
        SpurErgebnis r;
        r.spur = s;
        r.fahrer = d.TeilnFahrer[s];
        r.auto_ = d.TeilnAuto[s];
        r.runden = d.Runden[s];
        const auto &v = d.RundenDaten[s];
        // Copies entries 0..runden, capped at the vector size: entry 0 plus one entry per lap.
        // Example: runden 3 with 10 stored entries copies 4; a negative runden copies only entry
        // 0; an empty vector copies nothing.
        r.rundenDaten.assign(v.begin(), v.begin() + std::min<size_t>(v.size(), size_t(std::max(0, r.runden)) + 1));
        r.bestRunde = d.BestRunde[s];
        r.bestRundeNr = d.BestRundeNr[s];
        r.gesamtZeit = d.GesamtZeit[s];
        r.endZeit = d.EndZeit[s];
        r.strecke = d.Strecke[s];
        r.vDurchschnitt = d.VDurchschnitt[s];
        r.vMasstab = d.VMasstab[s];
        r.platzierung = d.Platzierung[s];
        e.spuren.push_back(std::move(r));
    }
    return e;
}

void LaufErgebnisÜbergeben(ErgebnisAnlass anlass)
{
    sicher(TAG + QStringLiteral("LaufErgebnisUebergeben "), [&] {
        // One snapshot is built and shared by every listener, so all see the same values.
        const LaufErgebnis e = LaufErgebnisErfassen(anlass);
        for (const auto &zuhörer : ergebnisZuhörer())
            sicher(zuhörer.first + QLatin1Char(' '), [&] { zuhörer.second(e); });
        ErgebnisAbnehmer(e);
    });
}

RennSteuerung::RennSteuerung()
    : m_laufschritte(LaufschritteBauen())
{
    // Timer1 is the race tick. It is started for each heat in taktUndTexteStarten and stopped in
    // RennFensterSchliessen and verlassen.
    m_timer1 = new ZkTimer(this);
    m_timer1->setInterval(100);
    connect(m_timer1, &ZkTimer::timeout, this, [this] { Takt(); });
    m_timer2 = new ZkTimer(this);
    // Timer2 is single-shot: 250 ms after the last activation it clears Daten.RennDatenNeu.
    m_timer2->setSingleShot(true);
    m_timer2->setInterval(250);
    connect(m_timer2, &ZkTimer::timeout, this, [this] { RennDatenNeuLöschen(); });
}

RennSteuerung::~RennSteuerung() = default;

RennSteuerung &Steuerung()
{
    // Allocated on first use and never deleted, so it lives until the program ends.
    static RennSteuerung *s = new RennSteuerung();
    return *s;
}

double RennSteuerung::ZeitVorgabeTicks()
{
    // Returns the time limit in 100 ms ticks: minutes × 600 or seconds × 10. Example: 5 minutes
    // give 3000 ticks; 45 seconds give 450.
    return frmA.parRennVorgabeMinuten ? double(frmA.parDauerZeitrennenMin) * 600.0
                                      : double(frmA.parDauerZeitrennenSek) * 10.0;
}

// ------------------------------------------------------------ activation

void RennSteuerung::RennFensterZeigen()
{
    Anzeige.fensterSichtbar = true;
    Aktivieren();
}

void RennSteuerung::Aktivieren()
{
    // An activation that arrives during set-up, such as the Aktivieren at the end of
    // StartAblaufEntladen, is not run nested: it only asks the running loop for one more pass.
    if (m_inAktivierung) {
        m_nochmalAktivieren = true;
        return;
    }
    m_inAktivierung = true;
    // Repeats einrichten until a pass ends with no new request; several requests during one pass
    // collapse into one extra pass.
    do {
        m_nochmalAktivieren = false;
        sicher(TAG + QStringLiteral("Form_Activate "), [this] { einrichten(); });
    } while (m_nochmalAktivieren);
    m_inAktivierung = false;
    // The display is told of changes once, after all passes.
    AnzeigeGeändert();
}

void RennSteuerung::RennDatenNeuLöschen()
{
    Daten.RennDatenNeu = false;
    m_timer2->stop();
}

void RennSteuerung::einrichten()
{
    const DatenModul &d = Daten;
    // A full set-up runs only when one was requested, a heat is in progress (not Ruhe, not
    // SerieVerlassen) and the penalty dialog is closed. Otherwise only the common first and last
    // steps run.
    const bool voll = d.FensterIniAnfordern && d.ZAblauf != Phase::Ruhe && d.ZAblauf != Phase::SerieVerlassen && !d.StrafzeitFensterOffen;
    einrichtenBeginnen();
    if (voll)
        vollEinrichten();
    fensterBereitmachen();
}

// Every activation: qualifying list hidden, simulation timers, battery
// changeover due, caption, Timer2.
void RennSteuerung::einrichtenBeginnen()
{
    Anzeige.lstQualiSichtbar = false;
    Simulation().beiSetup();
    RennFenster.BatterieWechsel = true;
    Anzeige.Titel = frmA.EntwicklungsVersion ? QStringLiteral("Z_Ablauf: ") + QString::number(int(Daten.ZAblauf))
                                             : QStringLiteral("Zirkotak");
    // Restarting Timer2 postpones the clearing of RennDatenNeu to 250 ms after this activation.
    m_timer2->start();
}

// Every activation ends with the window shown and ready for the heat.
void RennSteuerung::fensterBereitmachen()
{
    // From now on ProgrammBoot is off. On the first activation it kept mitAmpelEntscheiden from
    // choosing lights; it also keeps mMessenAktiv from measuring while set.
    frmA.ProgrammBoot = false;
    Anzeige.ZeitDauerSichtbar = true;
    Anzeige.cmdabbrechenSichtbar = true;
    Anzeige.cmdChaosSichtbar = true;
    // The remaining-run bar shows when parMitRestlaufanzeige is non-zero.
    Anzeige.BarSichtbar = frmA.parMitRestlaufanzeige != 0;
    RennFenster.WeiterFokussiert = RennFenster.ChaosFokussiert = RennFenster.EndeKnoepfeGesetzt = false;
    RennFenster.LaufBereit = true;
}

void RennSteuerung::stromEinOhneStrafe()
{
    // A lane with a pending penalty (a false start) stays without power.
    for (int s = 1; s <= anzahl(); ++s)
        if (Daten.StrafeZaehler[s] == 0 && !Daten.StrafeAnstehend[s])
            SpurStromEin(s);
}

void RennSteuerung::vollEinrichten()
{
    // The order matters: line-up and series reset come before the drivers are read, and data and
    // clock are prepared before the lights decision.
    knöpfeUndMeldungFrisch();
    jederGegenJedenZeitende();
    aufstellungZeigenWennBereit();
    merkerUndSerieAuffrischen();
    bahndatenLesen();
    namenSetzen();
    taktUndTexteStarten();
    qualiAnzeigeEinrichten();
    laufdatenVorbereiten();
    // Cleared before the start sequence can begin, so StartAblaufEntladen can set it again and its
    // re-activation gets a second full set-up for the running heat.
    Daten.FensterIniAnfordern = false;
    mitAmpelEntscheiden();
    laufOhneStartAblaufBeginnen();
    const bool startAblauf = startAblaufVorbereiten();
    beendeteSerieSchliessen();
    lampenGrundstellung();
    if (startAblauf) {
        // Without a StartAblaufZeigen hook, StartAblaufEntladen switches to RennenLäuft at once
        // and requests another pass of the set-up loop.
        if (Ablauf.StartAblaufZeigen)
            Ablauf.StartAblaufZeigen();
        else
            StartAblaufEntladen(); // no start sequence: the race starts at once
    }
}

// The data port's reset text.  Every heat starts with the buttons and the
// empty message line of the first one: the end of the previous heat left
// the power and Weiter buttons and its result text behind.
void RennSteuerung::knöpfeUndMeldungFrisch()
{
    // The reset text goes out only when parDatenAufCom is 1.
    if (frmA.parDatenAufCom == 1)
        RennMeldung::DatenportText(DatenportResettext());
    Anzeige.cmdFahrstromSichtbar = false;
    Anzeige.cmdweiterSichtbar = false;
    Anzeige.cmdAuswertungSichtbar = false;
    Anzeige.MeldungZeitSichtbar = false;
    RennFenster.MeldungText = QStringLiteral(" ");
    RennFenster.MeldungRot = false;
}

// Every against every needs an end of a timed race: without one, each car
// completes its lap (and the operator is told).  A race by laps has no end
// of time to mend.
void RennSteuerung::jederGegenJedenZeitende()
{
    // A timed race is one whose limit is given in minutes or in seconds.
    const bool zeitrennen = frmA.parRennVorgabeMinuten || frmA.parRennVorgabeSekunden;
    if (Daten.JederGegenJeden && zeitrennen && frmA.parRennendeZeit == 0) {
        // The setting is changed in frmA itself, so it stays 1 for later heats as well.
        frmA.parRennendeZeit = 1;
        Ablauf.Hinweis(14, 168);
    }
}

// A prepared heat (qualifying or race): the line-up window comes on top.
void RennSteuerung::aufstellungZeigenWennBereit()
{
    if (Daten.ZAblauf == Phase::QualiBereit || Daten.ZAblauf == Phase::RennenBereit) {
        // Buttons are hidden before the line-up window is shown over the race window.
        knöpfeVerbergen();
        Ablauf.AufstellungZeigen();
    }
}

// Penalty button, race type flags; a new or aborted line-up resets the
// series' heat.
void RennSteuerung::merkerUndSerieAuffrischen()
{
    DatenModul &d = Daten;
    Anzeige.cmdStrafeSichtbar = true;
    Anzeige.QualiBestzeitSichtbar = false;
    Merkerbilden();
    // SrAbgebrochen is consumed here. SrNeuAufgestellt stays set and later keeps
    // mitAmpelEntscheiden from choosing lights.
    if (d.SrNeuAufgestellt || d.SrAbgebrochen) {
        d.SrAbgebrochen = false;
        SR_Reset();
    }
}

// Minimum lap time and texts of the track (errors ignored).
void RennSteuerung::bahndatenLesen()
{
    double minzeit = 0;
    // Only a successful read replaces frmA.MindestRundenZeit; a failed one keeps the previous
    // value.
    if (Stammdaten.MindestRundenZeitDerBahn.oder(false, minzeit))
        frmA.MindestRundenZeit = float(minzeit);
    Anzeige.Bahndaten = Stammdaten.BahnText.oder(QString());
}

// Drivers and cars of the heat, the series' laps so far, lane captions.
void RennSteuerung::namenSetzen()
{
    DatenModul &d = Daten;
    // Qualifying starts each lane's series total at 0. A started series or every-against-every
    // takes each lane's totals from the series, with 0 passed as fallback.
    if (d.QualiAktiv) {
        FahrerAutoSerienRennen(true);
        // All MaxSpuren lanes are written, not only the anzahl() in use.
        for (int s = 1; s <= MaxSpuren; ++s)
            d.RundenGesamt[s] = 0;
    } else if (d.RennenGestartet || d.JederGegenJeden) {
        FahrerAutoSerienRennen(false);
        for (int s = 1; s <= MaxSpuren; ++s) {
            d.RundenGesamt[s] = Serie.RundenGesamtDesTeilnehmers.oder(0, s);
            d.RundenDurchgang[s] = Serie.RundenDurchgangDesTeilnehmers.oder(0, s);
        }
    } else {
        FahrerAutoSerienRennen(false);
    }
    SpurbezeichnungErmitteln();
}

void RennSteuerung::taktUndTexteStarten()
{
    m_timer1->setInterval(100);
    m_timer1->start();
    TextInit();
    IniTexte();
}

// Qualifying: only the qualifying lane's panel, with the qualifying list.
void RennSteuerung::qualiAnzeigeEinrichten()
{
    if (!Daten.QualiAktiv)
        return;
    // The qualifying lane is clamped to 1..MaxSpuren and mapped to its display slot, and only that
    // slot stays visible. Example: parSRSpurQuali 0 is treated as lane 1.
    const int q = FensterNrBerechnen(std::clamp<int>(frmA.parSRSpurQuali, 1, MaxSpuren));
    for (int slot = 1; slot <= MaxSpuren; ++slot)
        Anzeige.slot[slot].sichtbar = slot == q;
    Anzeige.lstQualiSichtbar = true;
    Anzeige.Vorgabe.clear();
}

// Fresh race data (when asked for) and the clock of the heat, unless the
// penalty dialog or the driving-time window is open.
void RennSteuerung::laufdatenVorbereiten()
{
    const DatenModul &d = Daten;
    // With either dialog open, this activation leaves the heat's data, clock and texts untouched.
    if (d.StrafzeitFensterOffen || d.FahrzeitFensterOffen)
        return;
    if (d.RennDatenNeu)
        frischeRenndatenMitFrühstart();
    LaufIni();
    RennFenster.ErsterTakt = true;
    TextRenndaten();
}

// A false start during the start sequence outlives the fresh data: the
// false starter keeps its pending penalty and its false-start crossing as
// first crossing.
void RennSteuerung::frischeRenndatenMitFrühstart()
{
    DatenModul &d = Daten;
    struct Gemerkt {
        bool aktiv = false;
        qint64 impuls = 0, impulsAlt = 0;
        RundenSatz eintrag0;
        double fruehstartZeit = 0;
        bool abzugAktiv = false;
    };
    // Value-initialised per lane, so lanes that are not remembered keep aktiv false and are
    // skipped on restore.
    ProSpur<Gemerkt> gemerkt{};
    // A lane is remembered only when Daten.Fruehstart is set and the lane both made a false start
    // and has a penalty pending.
    for (int s = 1; s <= MaxSpuren; ++s)
        if (d.Fruehstart && d.FruehstartGemacht[s] && d.StrafeAnstehend[s])
            gemerkt[s] = {true,
                          d.ImpulsZeit[s],
                          d.ImpulsZeitAlt[s],
                          d.RundenDaten[s][0],
                          d.FruehstartZeit[s],
                          d.StrafAbzugAktiv[s]};
    // RennDatenIni replaces the lanes' data; the remembered values were copied out before and are
    // put back after.
    RennDatenIni();
    // The fresh data bring the lane's drivers: take them for the heat.
    namenSetzen();
    IniTexte();
    for (int s = 1; s <= MaxSpuren; ++s) {
        if (!gemerkt[s].aktiv)
            continue;
        d.StrafeAnstehend[s] = true;
        d.FruehstartGemacht[s] = true;
        d.ErsteDurchfahrt[s] = true;
        d.ImpulsZeit[s] = gemerkt[s].impuls;
        d.ImpulsZeitAlt[s] = gemerkt[s].impulsAlt;
        d.RundenDaten[s][0] = gemerkt[s].eintrag0;
        d.FruehstartZeit[s] = gemerkt[s].fruehstartZeit;
        d.StrafAbzugAktiv[s] = gemerkt[s].abzugAktiv;
    }
    // Every slot's list is emptied after the restore, so no line of the old heat stays on screen.
    for (int slot = 1; slot <= MaxSpuren; ++slot)
        Anzeige.slot[slot].Liste.clear();
}

// A heat without start sequence begins now: lane power (not for a pending
// penalty) and the clock.  A start sequence that is not wanted becomes a
// running race first.
void RennSteuerung::laufOhneStartAblaufBeginnen()
{
    DatenModul &d = Daten;
    // These tests form a chain. A Startampel phase without lights becomes RennenLäuft here and is
    // then caught by the third test, which logs the start and resets the clock (except in center
    // mode). Lane power is switched on in both steps.
    if (d.ZAblauf == Phase::Startampel && !d.MitAmpel) {
        SetZAblauf(Phase::RennenLäuft);
        stromEinOhneStrafe();
    }
    if (d.ZAblauf == Phase::LaufOhneAmpel) {
        stromEinOhneStrafe();
        ResetZeit();
    }
    if (d.ZAblauf == Phase::RennenLäuft && !d.Centerbetrieb) {
        logZeile(QStringLiteral("LaufStart"), QStringLiteral("LNr") + QString::number(d.LaufNr));
        stromEinOhneStrafe();
        ResetZeit();
    }
}

// The start sequence is due: race log, and with false-start monitoring all
// lane power on (so that a false start gives an impulse).  True when the
// start sequence is to be shown at the end of the set-up.
bool RennSteuerung::startAblaufVorbereiten()
{
    // Outside Startampel this returns false. A light-less start that laufOhneStartAblaufBeginnen
    // already turned into RennenLäuft therefore shows no start sequence.
    if (Daten.ZAblauf != Phase::Startampel)
        return false;
    logZeile(QStringLiteral("AmpelEin"), QStringLiteral("LNr") + QString::number(Daten.LaufNr));
    if (frmA.parMitFruehstartueberwachung == 1)
        for (int s = 1; s <= anzahl(); ++s)
            SpurStromEin(s);
    return true;
}

// A series race that has ended closes its window.
void RennSteuerung::beendeteSerieSchliessen()
{
    DatenModul &d = Daten;
    // SrBeendet is cleared only after Abbrechen, so the next activation does not close the series
    // again.
    if (d.SrBeendet) {
        SetZAblauf(Phase::Ruhe);
        Abbrechen();
        d.SrBeendet = false;
        Anzeige.fensterSichtbar = false;
    }
}

// With a start light: all lamps off, lamp 5 on.
void RennSteuerung::lampenGrundstellung()
{
    if (frmA.parStarttyp >= 1) {
        for (int l = 1; l <= 5; ++l)
            LampeAus(l);
        LampeEin(5);
    }
}

void RennSteuerung::mitAmpelEntscheiden()
{
    DatenModul &d = Daten;
    const StartfensterDaten &a = frmA;
    // Starts from lights on. Every rule below can only turn them off, except the round-change
    // rule, which may turn them back on.
    bool mit = true;
    if (d.SrBeendet)
        mit = false;
    // Trainings and center mode run without lights unless they are a single race.
    if ((d.FreiesTraining || d.Centerbetrieb || d.Zeittraining) && !d.Einzelrennen)
        mit = false;
    if (d.Serienrennen) {
        if (d.SrZeit0 && Serie.LaufMarker.oder(1) != 1)
            mit = false;
        if (Serie.KeineAmpelNehmen.oder(false))
            mit = false;
        // Applies only with at least two repetitions and from the second heat on. DurchgangMerken
        // is updated every time, so a round change is acted on once. Example: Durchgang goes from
        // 1 to 2 and the lights are decided anew; the next heat in round 2 keeps the result of the
        // other rules.
        if (a.parWiederholungenSR >= 2 && d.LaufZaehler >= 2) {
            // A new round starts with the lights unless the line-up window
            // let the same drivers drive on.
            if (d.Durchgang != RennFenster.DurchgangMerken)
                mit = a.parLrMitNeustart || !Serie.DurchgangswechselOhneAmpel.oder(false);
            RennFenster.DurchgangMerken = d.Durchgang;
        }
    }
    // Qualifying, the first activation after boot and a fresh line-up always end with no lights,
    // whatever the rules above chose.
    if (d.QualiAktiv || a.ProgrammBoot || d.SrNeuAufgestellt)
        mit = false;
    d.MitAmpel = mit;
}

void RennSteuerung::StartAblaufEntladen()
{
    sicher(QStringLiteral("frmStartAblauf.Form_Unload "), [this] {
        DatenModul &d = Daten;
        // Runs when the start sequence ends. It marks fresh data, switches to RennenLäuft, resets
        // the clock and requests a full set-up, which the closing Aktivieren carries out.
        d.StartAblaufBeendet = true;
        d.StartAblaufAktiv = false;
        d.RennDatenNeu = true;
        d.RennStartZeitSetzen = true;
        SetZAblauf(Phase::RennenLäuft);
        ResetZeit();
        d.FensterIniAnfordern = true;
        // With starttyp 0 all five lamps go off here.
        if (frmA.parStarttyp == 0)
            for (int l = 1; l <= 5; ++l)
                LampeAus(l);
        // A lane with a pending penalty stays without power; its relay is switched off only when
        // SpurRelais marks it on.
        for (int s = 1; s <= anzahl(); ++s)
            if (!d.StrafeAnstehend[s])
                SpurStromEin(s);
            else if (d.SpurRelais[s])
                SpurStromAus(s);
        Aktivieren();
    });
}

void RennSteuerung::RennFensterSchliessen()
{
    // The log flush has its own sicher, so a failure there still lets the rest of the closing run.
    sicher(TAG + QStringLiteral("Form_Unload "), [] { logSchreiben(); });
    Daten.StartAblaufBeendet = false;
    RennFenster.ErsterTakt = false;
    RennFenster.LaufBereit = false;
    RennFenster.AnzeigeIstInitialisiert = false;
    m_timer1->stop();
    Anzeige.fensterSichtbar = false;
    AnzeigeGeändert();
}

// ------------------------------------------------------------ tick

void RennSteuerung::mMessenAktiv()
{
    const DatenModul &d = Daten;
    // Measuring runs only in the two running phases, not after the race is done and not during
    // boot. It stops once an active chaos lasts longer than ten times parNachlaufZeit: a value of
    // 3 gives a limit of 30.
    Daten.MessenAktiv = zustand({Phase::LaufOhneAmpel, Phase::RennenLäuft})
                        && !(RennFenster.ChaosDauer > 10.0 * frmA.parNachlaufZeit && RennFenster.ChaosIstAktiv)
                        && !d.RennFertig && !frmA.ProgrammBoot;
}

void RennSteuerung::Takt()
{
    sicher(TAG + QStringLiteral("Timer1_Timer "), [this] {
        // Each tick reads the PC clock once into a Taktlage, so every step of the tick sees the
        // same time; the display is updated once afterwards.
        Taktlage lage{*this, modTimer::PcZeit()};
        m_laufschritte.ausführen(lage);
        AnzeigeGeändert();
    });
}

// ------------------------------------------------------------ abort, buttons

void RennSteuerung::Abbrechen()
{
    sicher(TAG + QStringLiteral("Abbrechen "), [this] {
        DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        RennFenster.LaufBereit = false;
        // Nothing of an aborted heat stays behind in the race log's buffer.
        logSchreiben();
        // There are two stages. The first abort of an unfinished heat only finishes it (all lanes
        // done, results stay shown) and returns; a second abort, with RennFertig set, leaves the
        // window.
        if (!d.RennFertig) {
            for (int s = 1; s <= MaxSpuren; ++s)
                d.SpurFertig[s] = true;
            d.RennFertig = true;
            if (d.Serienrennen || d.Zeittraining) {
                Anzeige.cmdweiterSichtbar = true;
            } else {
                Anzeige.cmdweiterSichtbar = false;
                // Other kinds get no Weiter button, and the abort button takes catalogue caption
                // 1, with "&Beenden" as fallback.
                Anzeige.cmdabbrechenText = RennText(1);
            }
            d.AufstellungGezeigt = false;
            return;
        }
        // The phase is kept so that a cancelled question can restore it.
        const Phase vorher = d.ZAblauf;
        SetZAblauf(Phase::Ruhe);
        if (d.Zeittraining && !d.Centerbetrieb) {
            // A timed training is never stored: no question.
            RennFenster.WarteUeberspringen = false;
            verlassen();
            return;
        }
        if (d.FreiesTraining || d.Centerbetrieb || d.Einzelrennen) {
            const bool training = !d.Einzelrennen;
            // Free training and center mode use the parTr settings, single races the parEr
            // settings. "Always" hands over the results without asking; "ask" asks only when laps
            // were driven and not in center mode.
            const bool immer = training ? a.parTrImmer == 1 : a.parErImmer == 1;
            const bool nachfragen = training ? a.parTrNachAbfrage == 1 : a.parErNachAbfrage == 1;
            if (immer) {
                LaufErgebnisÜbergeben(ErgebnisAnlass::NachAbbruch);
            } else if (nachfragen && hatRunden() && !d.Centerbetrieb) {
                const Antwort antwort = frage(12, Knöpfe::JaNeinAbbrechen);
                if (antwort == Antwort::Abbrechen) {
                    // Cancel: the window stays open with its results.
                    SetZAblauf(vorher);
                    return;
                }
                // Ja hands over the results; Nein leaves without them.
                if (antwort == Antwort::Ja)
                    LaufErgebnisÜbergeben(ErgebnisAnlass::NachAbbruch);
            }
            RennFenster.WarteUeberspringen = false;
            verlassen();
            return;
        }
        if (d.Serienrennen) {
            // A series is left only on Ja to the abandon question.
            if (frage(AbbrechenFrageMeldung(), Knöpfe::JaNein) != Antwort::Ja)
                return;
        }
        verlassen();
    });
}

void RennSteuerung::verlassen()
{
    DatenModul &d = Daten;
    // A running qualifying is ended first, through the QualiAbbrechen hook.
    if (d.QualiAktiv) {
        d.QualiAktiv = false;
        Ablauf.QualiAbbrechen();
    }
    Anzeige.fensterSichtbar = false;
    d.StartAblaufBeendet = false;
    d.RennenGestartet = false;
    m_timer1->stop();
    // Leaving hides the race window, stops the tick and shows the set-up window.
    Ablauf.SetupFensterZeigen();
    AnzeigeGeändert();
}

void RennSteuerung::AbbrechenMitRückfrage()
{
    sicher(TAG + QStringLiteral("cmdAbbrechen_Click "), [this] {
        // Confirmation is asked only while measuring or during chaos, and never in free training.
        if ((Daten.MessenAktiv || RennFenster.ChaosIstAktiv) && !Daten.FreiesTraining)
            if (frage(15, Knöpfe::JaNein) != Antwort::Ja)
                return;
        Abbrechen();
        AnzeigeGeändert();
    });
}

void RennSteuerung::Weiter()
{
    sicher(TAG + QStringLiteral("cmdWeiter_Click "), [this] {
        DatenModul &d = Daten;
        // The next timed training session starts in place: fresh data, running phase, power on
        // every lane and the lamps back to lamp 5, with no start sequence.
        if (d.TrainingZeit) {
            RennDatenIni();
            LaufIni();
            TextRenndaten();
            IniTexte();
            SetZAblauf(Phase::RennenLäuft);
            Merkerbilden();
            d.RennFertigGemeldet = false;
            for (int s = 1; s <= anzahl(); ++s)
                SpurStromEin(s);
            if (frmA.parStarttyp > 0) {
                for (int l = 1; l <= 5; ++l)
                    LampeAus(l);
                LampeEin(5);
            }
            RennFenster.EndeKnoepfeGesetzt = false;
            Anzeige.cmdweiterSichtbar = false;
            Anzeige.cmdChaosSichtbar = true;
        } else if (d.Serienrennen) {
            // Series: the heat is ended through RennEnde with WarteUeberspringen set.
            RennFenster.WarteUeberspringen = true;
            RennEnde();
        } else {
            Abbrechen();
        }
        AnzeigeGeändert();
    });
}

void RennSteuerung::FahrstromUmschalten()
{
    sicher(TAG + QStringLiteral("cmdFahrstrom_Click "), [] {
        DatenModul &d = Daten;
        // Power can be toggled only after the heat is finished and while no line-up is open.
        if (d.AufstellungOffen || !d.RennFertig)
            return;
        d.FahrstromEin = !d.FahrstromEin;
        for (int s = 1; s <= anzahl(); ++s)
            d.FahrstromEin ? SpurStromEin(s) : SpurStromAus(s);
        // The caption is text 227 or 228, with "Fahrstrom EIN" and "Fahrstrom AUS" as fallbacks.
        Anzeige.cmdFahrstromText = RennText(d.FahrstromEin ? 227 : 228);
        AnzeigeGeändert();
    });
}

void RennSteuerung::ChaosAuslösen()
{
    // Chaos is triggered only during an unfinished heat with no line-up open.
    if (!Daten.AufstellungOffen && !Daten.RennFertig)
        Ablauf.AuslösenChaos();
}

void RennSteuerung::StrafdialogÖffnen()
{
    if (!Daten.AufstellungOffen)
        Ablauf.StrafdialogZeigen();
}

void RennSteuerung::AuswertungÖffnen()
{
    Ablauf.AuswertungZeigen();
}

void RennSteuerung::FahrzeitFensterÖffnen()
{
    // Only with frmA.RennCenter set.
    if (frmA.RennCenter)
        Ablauf.FahrzeitFensterZeigen();
}

bool RennSteuerung::Taste(int taste, bool strg)
{
    bool behandelt = false;
    sicher(TAG + QStringLiteral("Form_KeyDown "), [&] {
        DatenModul &d = Daten;
        const bool demo = frmA.DemoVersion;
        const bool training = d.Zeittraining || d.FreiesTraining || d.Centerbetrieb;
        // The key counts as handled unless the default branch clears the flag, which happens for a
        // key that is neither a demo digit nor F1–F8.
        behandelt = true;
        // In training kinds F1..F8 reset lanes 1..8; F3 gives lane 3. This runs before the switch,
        // so F6 and F8 also reach their own cases.
        if (taste >= Qt::Key_F1 && taste <= Qt::Key_F8 && training)
            ResetSpur(taste - Qt::Key_F1 + 1);
        switch (taste) {
        case Qt::Key_Space:
            ChaosAuslösen();
            break;
        case Qt::Key_Escape:
            AbbrechenMitRückfrage();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter is consumed without action.
            break;
        case Qt::Key_Control:
            if (d.Centerbetrieb && !RennFenster.ChaosIstAktiv)
                Ablauf.FahrzeitFensterZeigen();
            break;
        case Qt::Key_F6:
            if (RennFenster.ChaosIstAktiv || RennFenster.ChaosNachlaufAktiv)
                Ablauf.SpurstromFensterZeigen();
            break;
        case Qt::Key_F8:
            if (demo)
                Ablauf.ComChaosEin();
            break;
        case Qt::Key_F9:
            if (demo)
                Ablauf.ComChaosAus();
            break;
        case Qt::Key_F12:
            if (demo)
                Simulation().umschalten();
            break;
        default:
            // In the demo, digits 1..8 without Ctrl act as a click on that lane's lap label: key 4
            // gives lane 4.
            if (taste >= Qt::Key_1 && taste <= Qt::Key_8 && demo && !strg)
                lblRunden_Click(taste - Qt::Key_1 + 1);
            else if (!(taste >= Qt::Key_F1 && taste <= Qt::Key_F8))
                behandelt = false;
        }
        AnzeigeGeändert();
    });
    // If sicher catches a failure, the value set before it is returned; since it is set to true
    // early, that is true.
    return behandelt;
}

