/*
 * Runs the caution as steps of ChaosBearbeitung, which the race window's tick calls. The operator
 * and interface switches only set RennFenster flags, and ChaosBearbeitung turns them into the
 * begin, end-of-follow-up, countdown and restart actions, in that order. State is shared between
 * RennFenster, Daten and ChaosMerker. ChaosBeginnGespeichert, NachlaufEndeErledigt and
 * ChaosNachlaufAktiv make each phase's actions run once per caution. Lane power and lamps go
 * through SpurStromAus/Ein and LampeEin/Aus, which drive the track and record the state in Daten.
 */
#include "race/Chaos.h"

#include "race/RennAnbindung.h"
#include "race/Daten.h"
#include "shell/Einstellungen.h"
#include "race/RennAnzeige.h"
#include "race/Simulation.h"
#include "race/RennTexte.h"
#include "shell/modError.h"
#include "race/modSound.h"
#include "shell/modTimer.h"

#include <algorithm>
#include <cmath>

// Helpers kept from tick to tick; beginn and neustart reset the fields that belong to one caution.
ChaosMerkerDaten ChaosMerker;
Anschluss<void(const QString &)> ZahlFensterZeigen{"Chaos.ZahlFensterZeigen", AnschlussBasis::optional};
Anschluss<void()> ZahlFensterSchliessen{"Chaos.ZahlFensterSchliessen", AnschlussBasis::optional};

namespace {
// Clamped to 0..MaxSpuren, so a lane count of 0 makes each per-lane loop here do nothing, except
// the caution share in neustart, which covers all MaxSpuren lanes.
int spurenAnzahl()
{
    return std::clamp<int>(frmA.AnzahlSpuren, 0, MaxSpuren);
}

void allesStromAus()
{
    for (int s = 1; s <= spurenAnzahl(); ++s)
        SpurStromAus(s);
}

void logZeile(const QString &art, const QString &name)
{
    // Only series races with logging switched on write caution lines; the time is the PC clock
    // with three decimals.
    if (Daten.Serienrennen && frmA.parSRLoggen)
        RennLogZeile(art, -1, name, QString::number(modTimer::PcZeit(), 'f', 3), 0.0);
}

void ton(const QString &name)
{
    if (frmA.Soundkarte)
        modSound::tonSpielen(name);
}

void chaosKnopfText()
{
    // The button text follows only the operator's switch (ChaosAktiv); an external caution alone
    // leaves it unchanged.
    Anzeige.cmdChaosText = RennText(RennFenster.ChaosAktiv ? 231 : 232);
}

void meldung(int textNr)
{
    // Drops the countdown font, so the red message shows in the normal font.
    ChaosMerker.MeldungCountdownSchrift = false;
    RennFenster.MeldungRot = true;
    RennFenster.MeldungText = RennTextOhneKuerzel(textNr);
}

// The caution begins.
void beginn()
{
    RennFensterDaten &r = RennFenster;
    // ChaosBeginnGespeichert keeps ChaosBearbeitung from running this again in the same caution;
    // neustart clears it.
    r.ChaosBeginnGespeichert = true;
    r.ChaosBeginn = r.ZeitZähler100Ms;
    // Cleared only by neustart or LaufIni, so the follow-up timing and the countdown go on after
    // both switches are released.
    r.ChaosNachlaufAktiv = true;
    ChaosMerker.NachlaufEndeErledigt = false;
    ChaosMerker.LetzteTonZiffer = 0;
    LampeEin(4);
    allesStromAus();
    logZeile(QStringLiteral("ChaosEin"), QString());
}

// The follow-up time is over; measuring pauses and the lap in
// progress of every lane becomes a caution lap.
void nachlaufEnde()
{
    ChaosMerker.NachlaufEndeErledigt = true;
    allesStromAus();
    LampeEin(1);
    meldung(RennFenster.ChaosExtern ? 235 : 236);
    // Measuring stays off until neustart sets MessenAktiv again.
    Daten.MessenAktiv = false;
    for (int s = 1; s <= spurenAnzahl(); ++s) {
        // Before its first crossing a lane has no lap in progress: the
        // caution then lies before lap 1, which must stay as measured.
        if (Daten.ErsteDurchfahrt[s])
            RundenSatzVon(Daten.Runden[s] + 1, s).Chaos = true;
    }
    Simulation().allesStoppen();
}

// One step of the restart countdown.
void countdownSchritt()
{
    RennFensterDaten &r = RennFenster;
    const StartfensterDaten &a = frmA;
    // A setting of 1 skips the countdown: 31 passes the >= 30 check in ChaosBearbeitung in the
    // same tick, so the race restarts at once.
    if (a.parChaosCountDown == 1) {
        r.NachlaufChaos = 31;
        return;
    }
    r.NachlaufChaos += 1;
    // Each step is one tick and rest counts down from 2.9 s. Step 1 gives rest 2.9 and digit 3,
    // step 10 gives 2.0 and still 3, step 11 gives 1.9 and 2, and step 30 gives 0 and 1, after
    // which ChaosBearbeitung restarts the race.
    const double rest = (30 - r.NachlaufChaos) / 10.0;
    ChaosMerker.MeldungCountdownSchrift = true;
    RennFenster.MeldungText = Fmt(std::max(rest, 0.0), 1);
    const int ziffer = int(std::floor(std::max(rest, 0.0))) + 1;
    if (a.parChaosCountDownextrafenster) {
        // The window opens with "3" on the first step, and only when the countdown is shown at
        // all; later steps update it only if it was opened.
        if (r.NachlaufChaos == 1 && a.parChaosCountDown == 0) {
            ChaosMerker.ZahlFensterBenutzt = true;
            ZahlFensterZeigen(QStringLiteral("3"));
        }
        if (ChaosMerker.ZahlFensterBenutzt)
            ZahlFensterZeigen(QString::number(ziffer));
    }
    // LetzteTonZiffer plays each digit's sound once, on the first of its ten steps.
    if (a.Soundkarte && a.parTöneChaosCountdown && ziffer >= 1 && ziffer <= 3
        && ziffer != ChaosMerker.LetzteTonZiffer) {
        ChaosMerker.LetzteTonZiffer = ziffer;
        modSound::tonSpielen(ziffer == 3 ? a.parSoundStart3 : ziffer == 2 ? a.parSoundStart2 : a.parSoundStart1);
    }
}

// The race restarts.
void neustart()
{
    RennFensterDaten &r = RennFenster;
    DatenModul &d = Daten;
    const StartfensterDaten &a = frmA;
    // The caution's length in ticks goes into the running totals before ChaosDauer is zeroed
    // below.
    r.ChaosDauer100MS += r.ChaosDauer;
    r.ChaosPhaseBeendet = true;
    ChaosMerker.MeldungCountdownSchrift = false;
    r.MeldungRot = false;
    r.MeldungText = QStringLiteral(" ");
    Anzeige.MeldungZeitSichtbar = false;
    r.NachlaufChaos = 0;
    r.ChaosNachlaufAktiv = false;
    r.ChaosBeginnGespeichert = false;
    d.MessenAktiv = true;
    for (int l = 1; l <= 5; ++l)
        LampeAus(l);
    for (int s = 1; s <= spurenAnzahl(); ++s) {
        // In centre operation only lanes with driving time left get power back; otherwise each
        // lane not serving a penalty does.
        const bool strom = d.Centerbetrieb ? d.FahrzeitRest[s] > 0 : !d.StrafeAktiv[s];
        if (strom)
            SpurStromEin(s);
    }
    // Ticks of 100 ms become seconds: a 47-tick caution adds 4.7 to every lane's shares, lanes not
    // in use included.
    const double anteil = r.ChaosDauer / 10.0;
    for (int s = 1; s <= MaxSpuren; ++s) {
        d.ChaosAnteilRunde[s] += anteil;
        d.ChaosAnteilPruefung[s] += anteil;
    }
    Simulation().allesStarten();
    r.ChaosDauerSumme += r.ChaosDauer;
    r.ChaosDauer = 0;
    if (a.parStarttyp >= 1)
        LampeEin(5);
    d.ChaosMeldungGezeigt = false;
    if (a.parTöneChaosCountdown)
        ton(a.parSoundStart0);
    if (ChaosMerker.ZahlFensterBenutzt) {
        ChaosMerker.ZahlFensterBenutzt = false;
        ZahlFensterSchliessen();
    }
    ChaosMerker.LetzteTonZiffer = 0;
    logZeile(QStringLiteral("ChaosAus"), QStringLiteral("ChDa:") + QString::number(r.ChaosDauerSumme, 'f', 2));
}
} // namespace

void AuslösenChaos()
{
    sicher(QStringLiteral("frmRennFenster.AusloesenChaos "), [] {
        if (Daten.AufstellungOffen || Daten.RennFertig)
            return;
        RennFensterDaten &r = RennFenster;
        // A first press starts the caution. A second press ends it only once ChaosDauer1s is set,
        // after more than 10 ticks of caution; earlier presses change nothing.
        if (!r.ChaosAktiv) {
            r.ChaosAktiv = true;
            r.ChaosDauer1s = false;
        } else if (r.ChaosDauer1s) {
            r.ChaosAktiv = false;
        }
        chaosKnopfText();
        AnzeigeGeändert();
    });
}

void ComChaosEin()
{
    sicher(QStringLiteral("frmRennFenster.ComChaosEin "), [] {
        if (Daten.RennFertig || Daten.StartAblaufAktiv)
            return;
        RennFenster.ChaosExtern = true;
        Anzeige.cmdChaosSichtbar = false;
        Anzeige.fokusWunsch = QStringLiteral("cmdStrafe");
        AnzeigeGeändert();
    });
}

void ComChaosAus()
{
    sicher(QStringLiteral("frmRennFenster.ComChaosAus "), [] {
        if (RennFenster.ChaosExtern) {
            Anzeige.cmdChaosSichtbar = true;
            Anzeige.fokusWunsch = QStringLiteral("cmdChaos");
        }
        RennFenster.ChaosExtern = false;
        // With battery switching, relay 8 is marked off. If Batterie is set, a command goes to the
        // track and the relay is marked on again.
        if (frmA.BatterieUmschaltung) {
            Daten.SpurRelais[8] = false;
            if (frmA.Batterie) {
                Bahn.Senden(QStringLiteral("B81;"));
                Daten.SpurRelais[8] = true;
            }
        }
        AnzeigeGeändert();
    });
}

void ChaosBearbeitung()
{
    sicher(QStringLiteral("frmRennFenster.ChaosBearbeitung "), [] {
        RennFensterDaten &r = RennFenster;
        DatenModul &d = Daten;
        // Either switch keeps the caution active; the two flags are combined anew on each tick.
        r.ChaosIstAktiv = r.ChaosAktiv || r.ChaosExtern;
        if (r.ChaosIstAktiv && !r.ChaosBeginnGespeichert)
            beginn();
        if (r.ChaosIstAktiv && !d.ChaosMeldungGezeigt) {
            d.ChaosMeldungGezeigt = true;
            meldung(r.ChaosExtern ? 233 : 234);
        }
        if (r.ChaosNachlaufAktiv) {
            // ChaosDauer keeps growing through the restart countdown, since ChaosNachlaufAktiv
            // stays set, so the length neustart books includes the countdown.
            r.ChaosDauer = r.ZeitZähler100Ms - r.ChaosBeginn;
            Anzeige.MeldungZeit = Fmt(r.ChaosDauer / 10.0, 1);
            Anzeige.MeldungZeitSichtbar = true;
            r.ChaosDauer1s = r.ChaosDauer > 10;
            // Once per caution, in the first tick at or after the end of the
            // follow-up time (a late tick must not skip it).
            if (!ChaosMerker.NachlaufEndeErledigt && r.ChaosDauer >= 10.0 * frmA.parNachlaufZeit - 1e-6)
                nachlaufEnde();
        }
        // The countdown runs only after both switches are off, and it stops when neustart clears
        // ChaosNachlaufAktiv.
        if (!r.ChaosIstAktiv && r.ChaosNachlaufAktiv) {
            bool ok = false;
            // A separate guard catches an error in one countdown step here, so it ends the
            // countdown at once instead of leaving it to repeat.
            sicher(QStringLiteral("frmRennFenster.ChaosBearbeitung "), [&] {
                countdownSchritt();
                ok = true;
            });
            if (!ok)
                r.NachlaufChaos = 31; // an error ends the countdown
        }
        r.ChaosEnde = r.ZeitZähler100Ms;
        if (r.NachlaufChaos >= 30)
            neustart();
        chaosKnopfText();
        AnzeigeGeändert();
    });
}
