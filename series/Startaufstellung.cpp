/*
 * Runs the window shown between series heats: it shows the last heat's result, the overall
 * standing and the next line-up, counts down the pause, runs the 3-2-1 start countdown and the
 * test-power timer, and decides whether the next heat starts with the lights. IniAufstellung and
 * Aktivieren fill the view model Ansicht from the shared globals Daten, frmA, SW, TN, LB and
 * Setup, and zeigen() pushes it to the window. The command handlers then close the window through
 * Schliessen and pass control to the race window, the setup or the evaluation through
 * aufstellungAnbindung. Qualifying uses the same window with its own layout and start path. The
 * one Startaufstellung object is created on first use; laden() resets its per-opening state once,
 * and Schliessen re-arms that reset.
 */
#include "series/Startaufstellung.h"

#include "race/Laufsteuerung.h"
#include "race/RennAnzeige.h"
#include "race/Daten.h"
#include "race/RennAnbindung.h"
#include "race/Rennablauf.h"
#include "race/modSound.h"
#include "series/Laufbildung.h"
#include "series/RennSetup.h"
#include "series/Teilnehmer.h"
#include "shell/Einstellungen.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/ShellAnbindung.h"
#include "shell/modError.h"
#include "shell/modT.h"
#include "shell/modTimer.h"

#include <QDateTime>
#include <algorithm>
#include <random>

// The window's outward connections; the handlers below call its members to store heats, switch
// lane power, print and open the other windows.
AufstellungAnbindung aufstellungAnbindung;

namespace {
// Prefix of the labels handed to sicher, followed by each handler's name.
const QString TAG = QStringLiteral("frmStartaufstellung.");

// Shorthand for textOder: every caption below passes its text number together with the German text
// used with it.
QString t(int nr, const char *ersatz)
{
    return textOder(nr, ersatz);
}

// Lane count limited to 1..MaxSpuren, so lane loops run at least once and never index past the
// lane arrays; a setting of 0 gives 1 lane.
int spuren()
{
    return std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren);
}

// Row zeile of heat column lauf in the heat plan; a heat outside 1..MaxLaufTabelle or a row
// outside 0..18 gives 0, which callers take as an empty cell, so asking for LaufNr + 1 after the
// last heat is harmless.
int laufZelle(int zeile, int lauf)
{
    if (lauf < 1 || lauf > MaxLaufTabelle || zeile < 0 || zeile > 18)
        return 0;
    return LB.zelle(zeile, lauf);
}

// The next heat has the drivers of this one on the same lanes: only then
// may the round change without a new start (the cars drive on).
bool gleicheFahrerImNächstenLauf()
{
    const int lauf = Daten.LaufNr;
    // Before the first heat there is nothing to drive on from.
    if (lauf < 1)
        return false;
    // A next heat beyond the table reads 0 on every lane and so differs from any occupied lane,
    // which makes the answer false.
    for (int s = 1; s <= std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren); ++s)
        if (laufZelle(s, lauf) != laufZelle(s, lauf + 1))
            return false;
    return true;
}

} // namespace

// Raises the round; when DurchgangErhöhen refuses, the race director is told the round limit is
// reached and false comes back.
bool DurchgangWeiter()
{
    if (DurchgangErhöhen())
        return true;
    aufstellungAnbindung.Hinweis(modT::meldung(wertungmeldung::DurchgangGrenze));
    return false;
}

// Created on the first call and never deleted, so the timers parented to it live until the program
// ends.
Startaufstellung &Aufstellung()
{
    static Startaufstellung *a = new Startaufstellung;
    return *a;
}

Startaufstellung::Startaufstellung()
{
    // Pause ticks every 100 ms, so PauseTicks counts tenths of a second.
    m_pause = new ZkTimer(this);
    m_pause->setInterval(100);
    connect(m_pause, &ZkTimer::timeout, this, [this] { Restdauer(); });
    // The test timer also ticks in tenths, matching TestRest.
    m_test = new ZkTimer(this);
    m_test->setInterval(100);
    connect(m_test, &ZkTimer::timeout, this, [this] { TestTimer(); });
    // One tick per second of the 3-2-1 start countdown.
    m_countdown = new ZkTimer(this);
    m_countdown->setInterval(1000);
    connect(m_countdown, &ZkTimer::timeout, this, [this] { CountdownTimer(); });
    // Single-shot second started by Aktivieren; while it runs, beruhigt() is true.
    m_ruhe = new ZkTimer(this);
    m_ruhe->setInterval(1000);
    m_ruhe->setSingleShot(true);
    // On expiry it also stops the countdown timer, so a countdown started within that first second
    // is halted.
    connect(m_ruhe, &ZkTimer::timeout, this, [this] {
        m_ruhe->stop();
        m_countdown->stop();
    });
}

Startaufstellung::~Startaufstellung() = default;

// True in the first second after Aktivieren; txtVorgabePause_Change, chkStartMitCountdown_Click
// and txtTestzeit_Change return early then, so values written into their controls while the window
// is filled are not stored as settings.
bool Startaufstellung::beruhigt() const
{
    return m_ruhe->isActive();
}

// Plays only when a sound card is set in the settings.
void Startaufstellung::ton(const QString &name)
{
    if (frmA.Soundkarte)
        modSound::tonSpielen(name);
}

// True when the heat after LaufNr opens a new round: with 4 heats per round, LaufNr 4 gives (4 +
// 1) % 4 == 1; heat 1, qualifying and the all-against-all run never count.
bool Startaufstellung::NeuerDurchgang() const
{
    const int lpd = LB.LäufeProDurchgang;
    return Daten.LaufNr > 1 && lpd > 0 && (Daten.LaufNr + 1) % lpd == 1 && !Daten.QualiAktiv && !Daten.JederGegenJeden;
}

// ------------------------------------------------------------------ loading

void Startaufstellung::laden()
{
    // Runs once per opening: IniAufstellung and Aktivieren both call it, and whichever comes first
    // resets; Schliessen clears m_geladen for the next opening.
    if (m_geladen)
        return;
    m_geladen = true;
    m_pause->stop();
    m_test->stop();
    m_countdown->stop();
    Ansicht = AufstellungAnsicht();
    Ansicht.restSichtbar = true; // a fresh window shows the pause display
    SerienRennenFertig = EndeRennen = AnzAmpelstart = AmpelStart = false;
    DurchgangswechselOhneAmpel = false;
    ZählerCountdown = 0;
    PauseTicks = 0;
    ZeitAngehalten = TestHältAn = false;
    TestRest = 0;
    PauseGesperrt = false;
    EndstandNeu = false;
    GeometrieSpeichern = false;
    m_änderungMelden = false;
}

// ------------------------------------------------------------------ A

void Startaufstellung::IniAufstellung()
{
    // Order matters: the heat's values are read from the race unless the series was just set up,
    // the result is entered, participants go into the grid outside qualifying, and then exactly
    // one layout is built: first line-up, final standing when the heat counter has reached
    // MaxLäufe, or intermediate standing.
    sicher(TAG + QStringLiteral("IniAufstellung "), [this] {
        laden();
        const DatenModul &d = Daten;
        // A regular heat result clears a pending continuation, so Aktivieren will not replace it
        // with the put-back layout.
        m_fortsetzung = false;
        SW.KommarundenFällig = false;
        EndeRennen = false;
        AnzAmpelstart = false;
        if (!d.SrNeuAufgestellt)
            LaufWerteAusRennen();
        ErgebnisEintragen();
        if (!d.QualiAktiv)
            TeilnInTeilnGridEintragen();
        if (d.SrNeuAufgestellt)
            iniStartaufstellung();
        if (!d.QualiAktiv && !d.SrNeuAufgestellt) {
            if (d.LaufZaehler != LB.MaxLäufe)
                iniZwischenstand();
            else
                iniEndstand();
        }
    });
    // The window is refreshed after the body, whichever layout it built.
    zeigen();
}

void Startaufstellung::iniZwischenstand()
{
    const DatenModul &d = Daten;
    // Tells Aktivieren to decide between a start by lights and a start without.
    AnzAmpelstart = true;
    Ansicht.schnittSichtbar = frmA.parPosNachDurchs != 0;
    for (int s = 1; s <= MaxSpuren; ++s) {
        // The Org arrays keep the values before any correction; cmdÜbernehmen_Click copies them
        // again before it overwrites a column.
        SW.ZeitOrg[s] = SW.GesamtZeit[s];
        SW.RundenOrg[s] = SW.Runden[s];
    }
    Ansicht.ergebnisRahmen = Ansicht.gesamtRahmen = true;
    Ansicht.wiederholenSichtbar = true;
    Ansicht.erstAufstellung = false;
    // Decimal laps are checked only in the SrZeit0 and SrZeit2 modes.
    if (d.SrZeit0 || d.SrZeit2)
        kommarundenPrüfen();
    panelsZeigen();
    // The heat is stored after the panels are built.
    commit();
}

void Startaufstellung::iniEndstand()
{
    const DatenModul &d = Daten;
    // EndeRennen with EndstandNeu makes Aktivieren lay out the final standing and take it over
    // exactly once.
    EndeRennen = true;
    EndstandNeu = true;
    for (int s = 1; s <= MaxSpuren; ++s) {
        SW.ZeitOrg[s] = SW.GesamtZeit[s];
        SW.RundenOrg[s] = SW.Runden[s];
    }
    SerienRennenFertig = true;
    // The series is marked finished both here and in Setup; cmdStart_Click then ends the series
    // instead of starting a heat.
    Setup.SrFertig = true;
    if (d.SrZeit0 || d.SrZeit2) {
        // At the end every driver owes decimal laps in these modes; KommarundenTeilnehmer 0 names
        // no single driver, as kommarundenPrüfen does for several.
        SW.KommarundenFällig = true;
        SW.KommarundenTeilnehmer = 0;
    }
    TN.QualiDatenVorhanden = false;
    Ansicht.ergebnisRahmen = Ansicht.gesamtRahmen = true;
    Ansicht.wiederholenSichtbar = true;
    // No panels are built here: endLayout, called from Aktivieren, does that.
    commit();
}

// A series put back after the program ended: heats 1..LaufNr are stored and
// counted in the list.  The window shows the overall standing and the
// line-up of heat LaufNr + 1; there is no heat to show, correct or repeat.
// The pause does not count down: the race director starts the heat.
void Startaufstellung::iniFortsetzung()
{
    m_fortsetzung = false;
    // Without a valid backup, a correction or repeat will not overwrite TN.Teilnehmer with a copy
    // taken before the series was put back.
    m_sicherungGültig = false;
    SW.KommarundenFällig = false;
    SW.FahrzeitGebucht = false;
    EndeRennen = false;
    AnzAmpelstart = true;
    // There is no heat to show, so every lane's laps and times start at zero.
    for (int s = 1; s <= MaxSpuren; ++s) {
        SW.Runden[s] = SW.GesamtZeit[s] = 0;
        SW.RundenOrg[s] = SW.ZeitOrg[s] = 0;
    }
    // Between heats the provisional values of every round are its
    // committed ones (a state kept at a repeat still holds the provisional
    // values of the deleted heat).
    for (int i = 1; i <= TN.AnzTeilnehmer && i < int(TN.Teilnehmer.size()); ++i) {
        // Entries are 1-based; the loop stops at the participant count or the vector's end,
        // whichever comes first.
        TeilnehmerEintrag &e = TN.Teilnehmer[size_t(i)];
        for (size_t r = 1; r < e.RundenDurchgang.size(); ++r) {
            e.RundenDurchgangNeu[r] = e.RundenDurchgang[r];
            e.ZeitDurchgangNeu[r] = e.ZeitDurchgang[r];
        }
    }
    TeilnInTeilnGridEintragen();
    AufstellungAnsicht &a = Ansicht;
    a.erstAufstellung = false;
    a.ergebnisRahmen = false;
    a.gesamtRahmen = a.aufstellungRahmen = true;
    a.wiederholenSichtbar = false;
    // With restSichtbar false, Aktivieren does not start the pause timer.
    pauseAnzeigeSichtbar(false);
    panelsZeigen();
}

// E
void Startaufstellung::commit()
{
    // Nothing is stored before the first heat (LaufNr 0 or below).
    if (Daten.LaufNr <= 0)
        return;
    // The participant data as they stand when the heat is stored; cmdÜbernehmen_Click and
    // cmdWiederholen_Click put this copy back while m_sicherungGültig is set.
    SW.TeilnehmerSicherung = TN.Teilnehmer;
    m_sicherungGültig = true;
    TeilnGridToTeilnListe(true, true);
    sicher(TAG + QStringLiteral("DatensatzLaufSrSpeichern "), [] { aufstellungAnbindung.LaufSpeichern(); });
}

void Startaufstellung::panelsZeigen()
{
    // The next line-up is built only while the series goes on.
    ErgebnisAktuellerLauf(!EndeRennen);
    GesamtErgebnisZeigen();
    Ansicht.ergebnis = SW.ErgebnisZeilen;
    if (!EndeRennen)
        Ansicht.aufstellung = SW.AufstellungZeilen;
    eigenePlätze();
    Ansicht.schnittSichtbar = SW.DurchschnittKopfSichtbar;
    // The standing's own title replaces the one set by Aktivieren only when it has one.
    if (!SW.GesamtRahmenText.isEmpty())
        Ansicht.gesamtTitel = SW.GesamtRahmenText;
    Ansicht.gesamt = SW.Gesamtergebnis.Zeilen;
    // -1: no row marked; only the qualifying ranking marks one.
    Ansicht.markierteZeile = -1;
}

// The places shown are the ones the gaps beside them are measured in: the
// heat result ranks the heat by its own laps and time (the race window's
// running order may be stale after a correction, or count other laps), and
// the line-up shows the rank in the standing of the group that drives next.
// With the average-lap standing the race window's places stay.
void Startaufstellung::eigenePlätze()
{
    // With the average-lap standing the race window's places stay.
    if (frmA.parPosNachDurchs)
        return;
    for (int s = 1; s <= spuren(); ++s) {
        LaufErgebnisZeile &z = Ansicht.ergebnis[size_t(s)];
        if (!z.belegt)
            continue;
        // The lane's place is its index in the heat ranking plus one: lane 3 at index 0 shows
        // "1.".
        for (size_t r = 0; r < SW.LaufRangliste.size(); ++r)
            if (SW.LaufRangliste[r].spur == s)
                z.Platzierung = QString::number(r + 1) + QLatin1Char('.');
    }
    // The final standing has no next line-up to rank.
    if (EndeRennen)
        return;
    for (int s = 1; s <= spuren(); ++s) {
        AufstellungZeile &z = Ansicht.aufstellung[size_t(s)];
        if (!z.belegt)
            continue;
        // The driver on lane s in the next heat; an empty cell (0) never matches a ranking entry.
        const int id = laufZelle(s, Daten.LaufNr + 1);
        for (size_t r = 0; r < SW.GruppenRangliste.size(); ++r)
            if (id > 0 && SW.GruppenRangliste[r].id() == id)
                z.Platzierung = QString::number(r + 1) + QLatin1Char('.');
    }
}

// C
void Startaufstellung::iniStartaufstellung()
{
    AufstellungAnsicht &a = Ansicht;
    // The lane captions and colours come from the settings; the race window
    // reads them only when it sets its first heat up, after this line-up.
    SpurDaten();
    a.erstAufstellung = true;
    a.startText = QStringLiteral("&") + t(48, "Start");
    // The first line-up starts the heat counting from the beginning.
    Laufsteuerung::LaufZählerZurücksetzen();
    for (int s = 1; s <= MaxSpuren; ++s) {
        AufstellungZeile &z = a.aufstellung[size_t(s)];
        // Each row is cleared first, so nothing of an earlier series stays on lanes that are now
        // unused or empty.
        z = AufstellungZeile();
        // Lanes beyond the lane count are hidden.
        z.sichtbar = s <= spuren();
        if (!z.sichtbar)
            continue;
        z.Spur = Daten.SpurBezeichnung[s];
        z.FarbeHintergrund = Daten.SpurFarbeHintergrund[s];
        z.FarbeVordergrund = Daten.SpurFarbeVordergrund[s];
        // The driver of lane s in heat 1.
        const int id = laufZelle(s, 1);
        if (id > 0) {
            z.belegt = true;
            z.Fahrer = TeilnehmerName(int16_t(id));
        }
    }
    a.ergebnisRahmen = a.gesamtRahmen = false;
    a.aufstellungRahmen = true;
    a.zeitanhaltenSichtbar = a.wiederholenSichtbar = false;
    // No pause before the first heat, so Aktivieren does not start the pause timer.
    a.vorgabePauseSichtbar = a.restSichtbar = false;
    // The test button follows the test-time setting.
    a.testSichtbar = frmA.parTestzeit;
    a.aufstellungTitel = t(264, "Startaufstellung nächster Lauf");
}

// D
void Startaufstellung::kommarundenPrüfen()
{
    // Decides whether decimal laps are due after heat LaufNr: a driver owes them when the heats
    // driven, this one included, are a whole multiple of the lane count, i.e. after driving every
    // lane once.
    sicher(TAG + QStringLiteral("PrüfeEingabeKommarunden "), [] {
        const DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        int n = 0;
        // Counts the occupied rows 1..15 of the heat, capped at the lane count, and checks lanes
        // 1..n.
        for (int i = 1; i <= 15; ++i)
            if (laufZelle(i, d.LaufNr) > 0)
                ++n;
        n = std::min(n, spuren());
        int gezählt = 0;
        for (int s = 1; s <= n; ++s) {
            const int id = laufZelle(s, d.LaufNr);
            const int idx = TeilnIndexVonId(int16_t(id));
            if (idx < 1)
                continue;
            // anzLäufe still counts the heats before this one.
            int r = (TN.Teilnehmer[size_t(idx)].anzLäufe + 1) % spuren();
            // In a multi-round series before its last round, without a restart at each round, the
            // rotation drives on and nothing is due.
            if (r == 0 && a.parWiederholungenSR > 1 && d.Durchgang < a.parWiederholungenSR && !a.parLrMitNeustart)
                r = 1;
            if (r == 0) {
                ++gezählt;
                SW.KommarundenTeilnehmer = int16_t(id);
            }
        }
        // SrZeit2 always makes decimal laps due; otherwise one or more due drivers do. The driver
        // id stays only when exactly one is due; SrZeit2 or two and more set 0.
        if (d.SrZeit2 || gezählt > 0) {
            SW.KommarundenFällig = true;
            if (d.SrZeit2 || gezählt > 1)
                SW.KommarundenTeilnehmer = 0;
        }
    });
}

// ------------------------------------------------------------------ B

void Startaufstellung::Aktivieren()
{
    // Set inside the guarded body and read after zeigen(), so the record dialog opens over the
    // window already showing the final standing.
    bool rekordeAnbieten = false;
    bool fortgesetzt = false;
    sicher(TAG + QStringLiteral("Form_Activate "), [this, &rekordeAnbieten, &fortgesetzt] {
        laden();
        const DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        AufstellungAnsicht &v = Ansicht;
        // Timers and texts of a fresh opening.
        const bool neu = NeuerDurchgang();
        DurchgangswechselOhneAmpel = false;
        m_test->stop();
        m_pause->stop();
        PauseTicks = 0;
        m_countdown->stop();
        ZählerCountdown = 0;
        // For the next second the change handlers ignore what is written into the countdown box,
        // the pause field and the test-time field below.
        m_ruhe->start();
        ZeitAngehalten = false;
        GeometrieSpeichern = false;
        v.titel = t(251, "Startaufstellung");
        v.zeitanhaltenText = t(256, "&Zeit anhalten");
        v.testText = t(299, "Test");
        v.testzeit = QString::number(a.parTestzeitDauer_s);
        v.ergebnisTitel = t(258, "Ergebnis letzter Lauf");
        v.gesamtTitel = t(262, "Gesamtergebnis akt. Rennen");
        v.aufstellungTitel = t(264, "Startaufstellung nächster Lauf");
        v.list1Sichtbar = false;
        v.kommarundenSichtbar = false;
        v.quali = false;
        v.zufallSichtbar = v.qErgebnisSichtbar = v.übQualiSichtbar = false;
        v.druckenSichtbar = false;
        // Gap headers only while the heat has no more drivers than lanes.
        v.lückenKöpfeSichtbar = !(a.parPosNachDurchs && laufZelle(16, d.LaufNr) > spuren());
        // While the program boots, only texts, geometry and the pause fields are set; no heat is
        // handled.
        if (!a.ProgrammBoot) {
            Laufsteuerung::AufstellungGeöffnet();
            Offen = true;
            v.auswertungSichtbar = EndeRennen;
            // A series set up anew: empty lanes, fresh line-up.
            if (d.SrNeuAufgestellt) {
                // A new series starts with every lane showing "-" in the race window.
                for (int s = 1; s <= MaxSpuren; ++s)
                    Laufsteuerung::FahrerDerSpurSetzen(s, QStringLiteral("-"), QStringLiteral("-"));
                // laden() has already run here, so IniAufstellung keeps the timers and flags just
                // set.
                IniAufstellung();
            } else if (m_fortsetzung && !d.QualiAktiv) {
                iniFortsetzung();
                fortgesetzt = true;
            }
            // Start by lights or straight away.
            if (AnzAmpelstart)
                startEntscheiden(fortgesetzt);
            else
                AmpelStart = false;
            // The final standing, once.
            if (EndeRennen && EndstandNeu) {
                endLayout();
                // Empty lists keep every lane's value (getippt returns the old value when the lane
                // is beyond the list), so this only re-enters the result, stores it while LaufNr >
                // 0 and, after several rounds, fills the list of all races.
                cmdÜbernehmen_Click(QStringList(), QStringList());
                EndstandNeu = false;
                rekordeAnbieten = true;
            }
            if (d.QualiAktiv)
                qualiAktivieren();
            // From now on edits count as corrections; decimal laps due show the red header.
            m_änderungMelden = true;
            // The take-over button is hidden unless decimal laps are due.
            if (!SW.KommarundenFällig)
                v.übernehmenSichtbar = false;
            if (SW.KommarundenFällig) {
                v.rundenKopfRot = true;
                v.zeitanhaltenSichtbar = false;
                v.kommarundenSichtbar = true;
            }
        }
        // Size and place: the first line-up is compact; afterwards the window
        // takes the size it had when it was last closed (parRes4..parRes7).
        v.geometrie = QRect();
        // All four stored values must be at least 1; otherwise the null rect leaves the window at
        // its default place. The order left, top, width, height matches what Schliessen stores.
        if (!v.erstAufstellung && a.parRes4 >= 1 && a.parRes5 >= 1 && a.parRes6 >= 1 && a.parRes7 >= 1)
            v.geometrie = QRect(a.parRes7, a.parRes5, a.parRes4, a.parRes6);
        // Permanent power: every lane on between heats.
        if (a.parFahrstromDauerndEin == 1 && !d.SrZeit0)
            aufstellungAnbindung.AlleSpurenEin();
        // Countdown choice: not at the end, not with a start by lights, not in qualifying.
        if (EndeRennen)
            v.aufstellungRahmen = false;
        // The countdown choice is hidden whenever startKnopfSetzen would ignore it.
        v.chkCountdownSichtbar = !(EndeRennen || d.SrNeuAufgestellt) && !AmpelStart && !d.QualiAktiv;
        v.zahlSichtbar = false;
        m_countdown->stop();
        v.chkCountdown = a.parStartSrMitCountdown;
        startKnopfSetzen();
        // Pause between heats
        v.vorgabePause = QString::number(a.parRennPause);
        // The pause timer runs only while the remaining time is shown; laden turns that on, while
        // the first line-up, a continuation and qualifying before the first driver turn it off.
        v.vorgabePauseSichtbar = v.restSichtbar;
        if (v.restSichtbar)
            m_pause->start();
        // Decimal laps to enter: shown while any lane's laps are red, never at a flying change.
        bool rot = false;
        // Any lane with red laps shows the decimal-laps box.
        for (int s = 1; s <= spuren(); ++s)
            rot = rot || v.ergebnis[size_t(s)].RundenRot;
        if (rot)
            v.kommarundenSichtbar = true;
        // A change of round without lights means the cars drive on, so no decimal laps are asked
        // and nothing stays red.
        if (DurchgangswechselOhneAmpel) {
            v.kommarundenSichtbar = false;
            for (int s = 1; s <= spuren(); ++s)
                v.ergebnis[size_t(s)].RundenRot = false;
        }
        // While decimal laps are entered the pause waits, except in an automatic long-distance run.
        if (v.kommarundenSichtbar) {
            // Automatic long-distance run: at least two repetitions, from the second heat on,
            // automatic continuation set, no start by lights, not at the end; there the pause
            // keeps counting while the box is shown.
            const bool langstrecke = a.parWiederholungenSR >= 2 && d.LaufZaehler >= 2 && a.parLrAutoWeiter && !AmpelStart
                                     && !EndeRennen;
            if (!langstrecke) {
                pauseAnzeigeSichtbar(false);
                m_pause->stop();
            } else {
                pauseAnzeigeSichtbar(true);
                m_pause->start();
            }
        }
        Q_UNUSED(neu);
    });
    // The window is refreshed before the record dialog may open.
    zeigen();
    // The track and lane records beaten in the series (in any of its heats:
    // the race engine keeps the night's best of each lane) are offered
    // once, over the final standing.
    if (rekordeAnbieten && Daten.RekordeNeu)
        sicher(TAG + QStringLiteral("Form_Activate "), [] { aufstellungAnbindung.RekordDialogÖffnen(); });
}

void Startaufstellung::pauseAnzeigeSichtbar(bool an)
{
    // Remaining time, hold button and set pause are always shown or hidden together.
    Ansicht.restSichtbar = an;
    Ansicht.zeitanhaltenSichtbar = an;
    Ansicht.vorgabePauseSichtbar = an;
}

// `nachFortsetzung`: the first heat after the series was put back; the
// cars stand, so it starts with the lights and never drives on into a new
// round.
void Startaufstellung::startEntscheiden(bool nachFortsetzung)
{
    const DatenModul &d = Daten;
    const StartfensterDaten &a = frmA;
    const bool neu = NeuerDurchgang();
    // a.
    GeometrieSpeichern = true;
    if (!EndeRennen)
        Ansicht.startText = QStringLiteral("&") + t(252, "Start nächster Lauf");
    // Start by lights by default; without lights only in the SrZeit0 mode when row 0 of the next
    // heat holds something other than 1.
    AmpelStart = !(laufZelle(0, d.LaufNr + 1) != 1 && d.SrZeit0);
    // b.
    KeineAmpel = false;
    if (nachFortsetzung) {
        AmpelStart = true;
        Ansicht.aufstellungTitel += QStringLiteral(" !!! ") + t(268, "mit Ampelstart") + QStringLiteral(" !!! ");
        return;
    }
    // A heat with other drivers on the lanes always starts with the lights.
    const bool gleicheFahrer = gleicheFahrerImNächstenLauf();
    // Flying change: every participant is on a lane, the series repeats, this is not the first
    // heat, SrZeit0 is set, and the same drivers keep the same lanes; then the heat starts without
    // lights and no decimal laps are due.
    if (AmpelStart && a.AnzahlSpuren == TN.AnzTeilnehmer && a.parWiederholungenSR > 1 && d.LaufZaehler > 1 && d.SrZeit0
        && gleicheFahrer) {
        AmpelStart = false;
        KeineAmpel = true;
        SW.KommarundenFällig = false;
        DurchgangswechselOhneAmpel = true;
        for (int s = 1; s <= MaxSpuren; ++s)
            Ansicht.ergebnis[size_t(s)].RundenRot = false;
    }
    // c.
    if (a.parWiederholungenSR >= 2 && d.LaufZaehler >= 2 && a.parLrMitNeustart && !AmpelStart && neu)
        AmpelStart = true;
    // d.
    if (a.parWiederholungenSR >= 2 && AmpelStart && d.LaufZaehler >= 2 && neu && !a.parLrMitNeustart && gleicheFahrer) {
        AmpelStart = false;
        DurchgangswechselOhneAmpel = true;
    }
    // e.
    if (AmpelStart)
        Ansicht.aufstellungTitel += QStringLiteral(" !!! ") + t(268, "mit Ampelstart") + QStringLiteral(" !!! ");
    else
        Ansicht.aufstellungTitel += QStringLiteral(" ") + t(269, "ohne Ampelstart");
}

void Startaufstellung::startKnopfSetzen()
{
    // The countdown button replaces Start only when the countdown is chosen and it is neither the
    // end, a new setup, a start by lights nor qualifying.
    const bool timer = frmA.parStartSrMitCountdown && !EndeRennen && !Daten.SrNeuAufgestellt && !AmpelStart && !Daten.QualiAktiv;
    if (Ansicht.startText.isEmpty())
        Ansicht.startText = QStringLiteral("&") + t(252, "Start nächster Lauf");
    Ansicht.startTimerSichtbar = timer;
    Ansicht.startSichtbar = !timer;
}

// O (layout part)
void Startaufstellung::endLayout()
{
    const DatenModul &d = Daten;
    AufstellungAnsicht &v = Ansicht;
    // At the end there is no pause or test.
    v.zeitanhaltenSichtbar = v.restSichtbar = v.vorgabePauseSichtbar = false;
    v.testSichtbar = false;
    v.druckenSichtbar = true;
    if (d.SrZeit0 || d.SrZeit2)
        kommarundenPrüfen();
    // Start becomes Beenden: with SerienRennenFertig set, cmdStart_Click ends the series and opens
    // the setup.
    v.startText = t(1, "&Beenden");
    v.auswertungText = t(172, "&Daten Auswertung");
    v.auswertungSichtbar = true;
    v.gesamtTitel = t(260, "Endergebnis");
    panelsZeigen();
    // panelsZeigen may have replaced the title with the standing's own text; with several rounds
    // it becomes "Endergebnis" again.
    if (frmA.parWiederholungenSR > 1 || d.Durchgang > 1)
        v.gesamtTitel = t(260, "Endergebnis");
}

// ------------------------------------------------------------------ G

void Startaufstellung::Schliessen(bool wiederholung)
{
    sicher(TAG + QStringLiteral("Form_Unload "), [&] {
        const DatenModul &d = Daten;
        // Everything the window runs stops on every close, whatever closes it.
        Laufsteuerung::AufstellungGeschlossen();
        Offen = false;
        // The next opening resets through laden().
        m_geladen = false;
        m_änderungMelden = false;
        m_pause->stop();
        m_test->stop();
        m_countdown->stop();
        m_ruhe->stop();
        // A finished qualifying is ended when the window closes.
        if (Setup.QualiFertig)
            Laufsteuerung::QualiBeenden();
        if (d.ZAblauf == Phase::RennenBeendet)
            SetZAblauf(Phase::Ruhe);
        // The round changes when the window closes to start the first heat
        // of a new round.  A repeat closes it with the heat already counted
        // in its round, so the round stays.
        const int lpd = LB.LäufeProDurchgang;
        // m_nächsterLauf is set only by weiterUndSchliessen, so only the Start path changes the
        // round. Example with 4 heats per round: LaufNr 5 gives 5 % 4 == 1 and the round is
        // raised.
        if (!wiederholung && m_nächsterLauf && d.LaufNr >= 2 && lpd > 0 && d.LaufNr % lpd == 1 && !d.QualiAktiv
            && !d.JederGegenJeden) {
            modError::traceText = QStringLiteral("frmStartaufstellung.Form_Unload - ") + QStringLiteral("LaufNr: ")
                                  + QString::number(d.LaufNr) + QStringLiteral(" LäufeProDurchgang: ") + QString::number(lpd);
            DurchgangWeiter();
        }
        // Cleared so a later close by another path cannot raise the round.
        m_nächsterLauf = false;
        ResetZeit();
        if (GeometrieSpeichern) {
            if (fensterGeometrie) {
                const QRect g = fensterGeometrie();
                // Each value is limited to 0..32767 before it is narrowed to int16_t, so a window
                // partly off screen to the left or top stores 0.
                auto twips = [](int v) { return int16_t(std::clamp(v, 0, 32767)); };
                frmA.parRes4 = twips(g.width());
                frmA.parRes5 = twips(g.top());
                frmA.parRes6 = twips(g.height());
                frmA.parRes7 = twips(g.left());
            }
            // The settings are saved even when no geometry source is set.
            AllgEinstellungSpeichern();
        }
    });
    // The listener hears about the close after all of the above is done.
    if (geschlossen)
        geschlossen();
}

// ------------------------------------------------------------------ F

void Startaufstellung::cmdStart_Click()
{
    sicher(TAG + QStringLiteral("cmdStart_Click "), [this] {
        const DatenModul &d = Daten;
        // While the external chaos mode is active no heat starts from here.
        if (d.ChaosExternAktiv) {
            aufstellungAnbindung.Hinweis(t(233, "Chaos EXTERN"));
            return;
        }
        // The pause is stopped first, so it cannot fire a second start while the correction
        // question is open.
        m_pause->stop();
        if (!korrekturVorDemStart())
            return;
        SW.FahrzeitGebucht = false;
        Laufsteuerung::RennDatenNeuAnfordern();
        if (d.QualiAktiv) {
            qualiStart();
            return;
        }
        // After the final heat, Start ends the series and returns to the setup.
        if (SerienRennenFertig) {
            srEnde();
            Schliessen();
            aufstellungAnbindung.RennfensterVerbergen();
            aufstellungAnbindung.SetupÖffnen();
            return;
        }
        SetZAblauf(Phase::Startampel);
        // Every other case starts the next heat behind the lights.
        weiterUndSchliessen();
    });
}

// A correction typed into the heat result but not taken over: the race
// director decides (Yes takes it over, No drops it, Cancel stays in the
// window).  False: stay.
bool Startaufstellung::korrekturVorDemStart()
{
    // Nothing to ask when the take-over button is hidden, in qualifying, or when no typed values
    // can be read.
    if (!Ansicht.übernehmenSichtbar || Daten.QualiAktiv || !getippteKorrektur)
        return true;
    // Without a question callback the correction is taken over.
    const AufstellungAntwort antwort = frage ? frage(modT::meldung(zusatzmeldung::mldKorrekturOffen), true)
                                             : AufstellungAntwort::Ja;
    if (antwort == AufstellungAntwort::Abbrechen)
        return false;
    if (antwort == AufstellungAntwort::Ja) {
        const auto [runden, zeiten] = getippteKorrektur();
        cmdÜbernehmen_Click(runden, zeiten);
    }
    // After Yes or No the typed correction is no longer pending.
    Ansicht.übernehmenSichtbar = false;
    return true;
}

void Startaufstellung::weiterUndSchliessen()
{
    // The grid goes back into the list before the race advances to the next heat.
    TeilnGridToTeilnListe(true, false);
    Laufsteuerung::NächsterLauf();
    // Set before Schliessen so that Schliessen can change the round.
    m_nächsterLauf = true;
    Schliessen();
    // The race window is prepared and shown only after this window has closed.
    Laufsteuerung::FensterIniAnfordern();
    aufstellungAnbindung.RennfensterZeigen();
}

// O
void Startaufstellung::srEnde()
{
    // The grid is written back before the series is finished, and the participants' totals are
    // entered last.
    TeilnGridToTeilnListe(true, false);
    SetZAblauf(Phase::SerieBeendet);
    Laufsteuerung::SerieAbschliessen();
    SerienRennenFertig = false;
    TeilnGesamtEintragen();
}

void Startaufstellung::cmdAuswertung_Click()
{
    sicher(TAG + QStringLiteral("cmdAuswertung_Click "), [this] {
        srEnde();
        // With permanent power every lane is switched on before the evaluation opens.
        if (frmA.parFahrstromDauerndEin == 1)
            aufstellungAnbindung.AlleSpurenEin();
        Schliessen();
        aufstellungAnbindung.RennfensterVerbergen();
        aufstellungAnbindung.AuswertungÖffnen();
    });
}

void Startaufstellung::cmdDrucken_Click()
{
    sicher(TAG + QStringLiteral("cmdDrucken_Click "), [this] {
        // A print clears GeometrieSpeichern, so the next close does not store the size unless a
        // start decision set it again.
        GeometrieSpeichern = false;
        if (Daten.QualiAktiv)
            aufstellungAnbindung.QualiListeDrucken();
        else
            aufstellungAnbindung.StandDrucken();
    });
}

// ------------------------------------------------------------------ H

void Startaufstellung::cmdWiederholen_Click()
{
    sicher(TAG + QStringLiteral("cmdWiederholen_Click "), [this] {
        const DatenModul &d = Daten;
        // The stored heat is deleted: only after the race director agreed.
        if (!d.QualiAktiv && frage
            && frage(modT::meldung(zusatzmeldung::mldLaufWiederholen).arg(d.LaufNr), false) != AufstellungAntwort::Ja)
            return;
        Laufsteuerung::RennDatenNeuAnfordern();
        if (d.QualiAktiv) {
            // A repeated qualifying run: the driver's entries are reset and discarded, and the
            // window closes as a repeat so the round stays.
            Setup.QualiFertig = false;
            const int nr = SW.QualiTeilnNr;
            if (TeilnIndexGültig(nr)) {
                qualiListenZurücksetzen(TN.Teilnehmer[size_t(nr)].Name);
                QualiEintragVerwerfen(TN.Teilnehmer[size_t(nr)].Name);
            }
            Schliessen(true);
            SetZAblauf(Phase::LaufOhneAmpel);
            Laufsteuerung::FensterIniAnfordern();
            aufstellungAnbindung.RennfensterZeigen();
            return;
        }
        SetZAblauf(Phase::Startampel);
        // LaufWiederholen
        aufstellungAnbindung.LaufLöschen(d.LaufNr, d.Durchgang);
        if (m_sicherungGültig)
            TN.Teilnehmer = SW.TeilnehmerSicherung;
        AnzTeilnErmitteln();
        aufstellungAnbindung.StandVorDemLaufSichern();
        // A repeat of the final heat is a heat like the others again.
        SerienRennenFertig = false;
        Laufsteuerung::NeuAufgestellt(false);
        // Closed as a repeat: the heat is already counted in its round, so the round is not
        // raised.
        Schliessen(true);
        Laufsteuerung::FensterIniAnfordern();
        aufstellungAnbindung.RennfensterZeigen();
    });
}

// ------------------------------------------------------------------ N

void Startaufstellung::cmdAbbrechen_Click()
{
    sicher(TAG + QStringLiteral("cmdAbbrechen_Click "), [this] {
        // A refused confirmation leaves the series as it is.
        if (!aufstellungAnbindung.Frage.oder(false, 13))
            return;
        const DatenModul &d = Daten;
        // The series is left in this order: phase, race control, qualifying, window, abort notice,
        // series reset, then the race window hides and the setup opens.
        SetZAblauf(Phase::SerieVerlassen);
        Laufsteuerung::SerieVerlassen();
        if (d.QualiAktiv)
            Ablauf.QualiAbbrechen();
        Schliessen();
        Laufsteuerung::SerieAbgebrochen();
        SR_Reset();
        aufstellungAnbindung.RennfensterVerbergen();
        aufstellungAnbindung.SetupÖffnen();
        if (frmA.parFahrstromDauerndEin == 1)
            aufstellungAnbindung.AlleSpurenEin();
    });
}

// ------------------------------------------------------------------ M

void Startaufstellung::KorrekturGeändert()
{
    // Only after Aktivieren set m_änderungMelden, so values written while the window is filled do
    // not show the take-over button.
    if (m_änderungMelden) {
        Ansicht.übernehmenSichtbar = true;
        zeigen();
    }
}

void Startaufstellung::cmdÜbernehmen_Click(const QStringList &runden, const QStringList &zeiten)
{
    sicher(TAG + QStringLiteral("cmdÜbernehmen_Click "), [&] {
        const DatenModul &d = Daten;
        const int n = spuren();
        // A box that holds no number, or still the text it was shown with
        // (times are shown in hundredths), keeps the lane's exact value.
        auto getippt = [this, &runden](const QStringList &l, int s, double sonst) {
            if (s >= l.size())
                return sonst;
            const LaufErgebnisZeile &z = Ansicht.ergebnis[size_t(s)];
            const QString text = l.at(s).trimmed();
            if (text == (&l == &runden ? z.Runden : z.Zeit).trimmed())
                return sonst;
            bool ok = false;
            const double v = QString(l.at(s)).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            return ok ? v : sonst;
        };
        bool rundenAnders = false, zeitAnders = false;
        for (int s = 1; s <= n; ++s) {
            // A column counts as changed when any lane differs by more than 1e-9.
            rundenAnders = rundenAnders || std::abs(getippt(runden, s, SW.Runden[s]) - SW.Runden[s]) > 1e-9;
            zeitAnders = zeitAnders || std::abs(getippt(zeiten, s, SW.GesamtZeit[s]) - SW.GesamtZeit[s]) > 1e-9;
        }
        // A changed value goes through PrüfeEingabeZahl within 0..99999; a result that still does
        // not parse keeps the old value.
        auto prüfen = [&getippt](double alt, const QStringList &l, int s) {
            if (s >= l.size() || getippt(l, s, alt) == alt)
                return alt;
            const QString w = PrüfeEingabeZahl(QString::number(alt), l.at(s).trimmed(), 0, 99999, true);
            bool ok = false;
            const double v = QString(w).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            return ok ? v : alt;
        };
        // The Org copy is taken only for the changed column, just before it is overwritten.
        if (rundenAnders) {
            for (int s = 1; s <= n; ++s)
                SW.RundenOrg[s] = SW.Runden[s];
            for (int s = 1; s <= n; ++s)
                SW.Runden[s] = prüfen(SW.Runden[s], runden, s);
        }
        if (zeitAnders) {
            for (int s = 1; s <= n; ++s)
                SW.ZeitOrg[s] = SW.GesamtZeit[s];
            for (int s = 1; s <= n; ++s)
                SW.GesamtZeit[s] = prüfen(SW.GesamtZeit[s], zeiten, s);
        }
        // The participant data go back to the state stored with the heat before ErgebnisEintragen
        // enters the corrected values.
        if (m_sicherungGültig)
            TN.Teilnehmer = SW.TeilnehmerSicherung;
        ErgebnisEintragen();
        TeilnInTeilnGridEintragen();
        // The fraction is entered: the notice has done its work.
        if (rundenAnders && SW.KommarundenFällig) {
            SW.KommarundenFällig = false;
            Ansicht.kommarundenSichtbar = false;
            Ansicht.rundenKopfRot = false;
        }
        panelsZeigen();
        Ansicht.übernehmenSichtbar = false;
        // After several rounds, a correction of the last heat also rebuilds the list of all races.
        if (d.Durchgang > 1 && d.LaufZaehler == LB.MaxLäufe) {
            EndErgebnisAlleRennen();
            Ansicht.list1 = SW.List1;
            Ansicht.list1Sichtbar = true;
        }
        // Outside the first line-up the corrected heat is stored again.
        if (d.LaufNr > 0) {
            TeilnGridToTeilnListe(true, true);
            aufstellungAnbindung.LaufGeändertSpeichern();
        }
    });
    zeigen();
}

// ------------------------------------------------------------------ I

void Startaufstellung::Restdauer()
{
    // Called every 100 ms by the pause timer. Example: a pause of 30 s is 300 ticks; r = 300 -
    // ticks, beeps sound at r = 100, 50, 40, 30, 20 and 10 (10, 5, 4, 3, 2 and 1 s left), and the
    // heat starts at r = 0.
    try {
        const DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        AufstellungAnsicht &v = Ansicht;
        // Ticks are not counted while the test runs or the time is held.
        if (!m_test->isActive() && !ZeitAngehalten)
            ++PauseTicks;
        // The pause runs only between heats of a running series.
        const bool aktiv = a.parSRPausenZeit == 1 && !d.SrNeuAufgestellt && !SerienRennenFertig
                           && d.ZAblauf != Phase::SerieBeendet && !PauseGesperrt && !Setup.QualiFertig;
        if (!aktiv) {
            pauseAnzeigeSichtbar(false);
            zeigen();
            return;
        }
        // No pause set: start at once.
        if (a.parRennPause <= 0) {
            v.restSichtbar = v.vorgabePauseSichtbar = false;
            PauseTicks = 0;
            m_pause->stop();
            ton(a.parSoundPause);
            zeigen();
            if (v.startTimerSichtbar)
                cmdStartTimer_Click();
            else
                cmdStart_Click();
            return;
        }
        // Remaining pause
        v.zeitanhaltenSichtbar = v.restSichtbar;
        const qint64 r = 10 * qint64(a.parRennPause) - PauseTicks;
        // r falls below 0 only when the set pause is lowered under the ticks already counted; the
        // display then shows dashes and no start follows.
        v.rest = r < 0 ? QStringLiteral("- - -") : MsToHMinSek(double(r), true);
        // Beeps in the last ten seconds
        if (r == 100 || r == 50 || r == 40 || r == 30 || r == 20 || r == 10)
            ton(a.parSoundPause);
        zeigen();
        // Pause over: start with countdown or at once.
        if (r == 0) {
            m_pause->stop();
            // The countdown is used only when chosen and neither lights nor qualifying apply.
            if (a.parStartSrMitCountdown && !AmpelStart && !d.QualiAktiv)
                cmdStartTimer_Click();
            else
                cmdStart_Click();
        }
    } catch (...) {
        // the timers ignore their errors
    }
}

void Startaufstellung::txtVorgabePause_Change(const QString &text)
{
    // Ignored during the first second after Aktivieren.
    if (beruhigt())
        return;
    sicher(TAG + QStringLiteral("txtVorgabePause_Change "), [&] {
        // Accepted only within 1..999; otherwise the old value stays, and the series settings are
        // saved.
        const QString wert = PrüfeEingabeZahl(QString::number(frmA.parRennPause), text, 1, 999, false);
        frmA.parRennPause = int16_t(wert.toInt());
        Ansicht.vorgabePause = QString::number(frmA.parRennPause);
        SerienrennenEinstellungSpeichern();
    });
    zeigen();
}

void Startaufstellung::cmdZeitanhalten_Click()
{
    // While held, Restdauer does not count PauseTicks.
    ZeitAngehalten = !ZeitAngehalten;
    Ansicht.zeitanhaltenText = ZeitAngehalten ? t(257, "&Zeit läuft weiter") : t(256, "&Zeit anhalten");
    zeigen();
}

// ------------------------------------------------------------------ J

void Startaufstellung::chkStartMitCountdown_Click(bool an)
{
    if (beruhigt())
        return;
    // Only reachable when the box is shown, i.e. not at the end or for a new setup, so just lights
    // and qualifying are checked again here.
    frmA.parStartSrMitCountdown = an;
    Ansicht.chkCountdown = an;
    const bool timer = an && !AmpelStart && !Daten.QualiAktiv;
    Ansicht.startTimerSichtbar = timer;
    Ansicht.startSichtbar = !timer;
    zeigen();
}

void Startaufstellung::cmdStartTimer_Click()
{
    sicher(TAG + QStringLiteral("cmdStartTimer_Click "), [this] {
        // "3" shows at once; the countdown timer then shows 2 and 1 in the following seconds.
        ZählerCountdown = 0;
        m_countdown->start();
        AufstellungAnsicht &v = Ansicht;
        // The other commands are hidden while the countdown runs.
        v.wiederholenSichtbar = v.testSichtbar = v.druckenSichtbar = v.abbrechenSichtbar = false;
        v.startTimerSichtbar = false;
        v.zahl = QStringLiteral("3");
        v.zahlSichtbar = true;
        ton(frmA.parSoundStart3);
    });
    zeigen();
}

void Startaufstellung::CountdownTimer()
{
    try {
        AufstellungAnsicht &v = Ansicht;
        // Trace: counter 0 shows 2, counter 1 shows 1, counter 2 shows 0 and reaches 3, so the
        // same tick falls through to hide the number and start the heat.
        if (ZählerCountdown < 3) {
            const int zahl = 2 - ZählerCountdown;
            v.zahl = QString::number(zahl);
            ZählerCountdown += 1;
            if (frmA.parTöneSrCountdown) {
                if (zahl == 2)
                    ton(frmA.parSoundStart2);
                else if (zahl == 1)
                    ton(frmA.parSoundStart1);
            }
            zeigen();
            if (ZählerCountdown < 3)
                return;
        }
        ZählerCountdown = 0;
        m_countdown->stop();
        v.zahlSichtbar = false;
        if (frmA.parTöneSrCountdown)
            ton(frmA.parSoundStart0);
        zeigen();
        cmdStart_Click();
    } catch (...) {
    }
}

// ------------------------------------------------------------------ K

void Startaufstellung::cmdTest_Click()
{
    sicher(TAG + QStringLiteral("cmdTest_Click "), [this] {
        if (!frmA.parTestzeit)
            return;
        // TestRest counts tenths: a test of 5 s is 50 ticks of the test timer.
        TestRest = 10 * frmA.parTestzeitDauer_s;
        Ansicht.testText = t(299, "Test") + QStringLiteral(" - ") + QString::number(TestRest / 10.0, 'f', 1) + QLatin1Char(' ')
                           + t(116, "Zeit");
        aufstellungAnbindung.AlleSpurenEin();
        m_test->start();
        TestHältAn = false;
        // A running pause is held during the test; TestHältAn records that the test held it, so
        // only that hold is released afterwards.
        if (Ansicht.restSichtbar && !ZeitAngehalten) {
            cmdZeitanhalten_Click();
            TestHältAn = true;
        }
    });
    zeigen();
}

void Startaufstellung::TestTimer()
{
    try {
        TestRest -= 1;
        Ansicht.testText = t(299, "Test") + QStringLiteral(" - ") + QString::number(TestRest / 10.0, 'f', 1) + QLatin1Char(' ')
                           + t(116, "Zeit");
        // At zero the lanes are switched off again and the pause resumes if the test held it.
        if (TestRest <= 0 && frmA.parTestzeit) {
            Ansicht.testText = t(299, "Test");
            m_test->stop();
            aufstellungAnbindung.AlleSpurenAus();
            if (TestHältAn && ZeitAngehalten)
                cmdZeitanhalten_Click();
            TestHältAn = false;
        }
        zeigen();
    } catch (...) {
    }
}

void Startaufstellung::txtTestzeit_Change(const QString &text)
{
    // Ignored during the first second after Aktivieren; accepted only within 1..999 seconds.
    if (beruhigt())
        return;
    sicher(TAG + QStringLiteral("txtTestzeit_Change "), [&] {
        const QString wert = PrüfeEingabeZahl(QString::number(frmA.parTestzeitDauer_s), text, 1, 999, false);
        frmA.parTestzeitDauer_s = int16_t(wert.toInt());
        Ansicht.testzeit = QString::number(frmA.parTestzeitDauer_s);
        AllgEinstellungSpeichern();
    });
    zeigen();
}

// ------------------------------------------------------------------ qualifying

void Startaufstellung::qualiAktivieren()
{
    AufstellungAnsicht &v = Ansicht;
    GeometrieSpeichern = true;
    SW.KommarundenFällig = false;
    AnzAmpelstart = false;
    ErgebnisEintragen();
    TN.QualiDatenVorhanden = true;
    // QualiTeilnNr counts the drivers already started: once it reaches the participant count the
    // qualifying is finished, otherwise the remaining drivers are listed.
    if (SW.QualiTeilnNr >= TN.AnzTeilnehmer && TN.AnzTeilnehmer > 0)
        Setup.QualiFertig = true;
    else
        qualiFahrerEintragen();
    TeilnInTeilnGridEintragen();
    qualiLayout();
    // No ranking before the second driver.
    if (SW.QualiTeilnNr < 2)
        v.gesamt.clear();
    else
        qualiRangZeigen();
}

void Startaufstellung::qualiFahrerEintragen()
{
    Ansicht.lstQuali.clear();
    // The drivers after QualiTeilnNr, in list order; the first of them is suggested.
    for (int i = SW.QualiTeilnNr + 1; i <= TN.AnzTeilnehmer; ++i)
        Ansicht.lstQuali << TN.Teilnehmer[size_t(i)].Name;
    Ansicht.vorschlag = Ansicht.lstQuali.isEmpty() ? QString() : Ansicht.lstQuali.first();
}

void Startaufstellung::qualiLayout()
{
    const StartfensterDaten &a = frmA;
    AufstellungAnsicht &v = Ansicht;
    v.quali = true;
    v.titel = t(247, "Qualifikation");
    v.ergebnisRahmen = v.aufstellungRahmen = false;
    v.erstAufstellung = false;
    v.startText = QStringLiteral("&") + t(48, "Start");
    // Repeat only once a driver has driven; the random order only before anyone has.
    v.wiederholenSichtbar = SW.QualiTeilnNr >= 1;
    v.druckenSichtbar = true;
    v.testSichtbar = false;
    v.zufallSichtbar = SW.QualiTeilnNr < 1;
    v.gesamtTitel = t(259, "Qualifikation Ergebnis");
    v.qualiInfo = t(104, "Spur") + QStringLiteral(": ") + QString::number(a.parSRSpurQuali) + QStringLiteral("   ")
                  + t(244, "Dauer") + QLatin1Char(':') + QString::number(a.parSRDauerQuali)
                  + (a.parRes2 ? QLatin1Char(' ') + t(115, "Runden") : QStringLiteral(" s"));
    if (SW.QualiTeilnNr < 1) {
        // Before the first driver the pause is locked, so Restdauer hides it and never starts a
        // run.
        PauseGesperrt = true;
        pauseAnzeigeSichtbar(false);
        v.gesamtRahmen = false;
    } else {
        PauseGesperrt = false;
        const int nr = SW.QualiTeilnNr;
        if (TeilnIndexGültig(nr)) {
            v.ergQuali = TN.Teilnehmer[size_t(nr)].Name;
            v.qZeit = QString::number(TN.Teilnehmer[size_t(nr)].QErgTmp[size_t(std::clamp<int>(Daten.Durchgang, 1, 8))], 'f', 3);
        }
        v.qErgebnisSichtbar = true;
        v.gesamtRahmen = true;
    }
    // Once all have driven, Start returns to the setup with the list in qualifying order.
    if (Setup.QualiFertig)
        v.startText = t(266, "Start Serienrennen");
    v.startSichtbar = true;
    v.startTimerSichtbar = false;
}

void Startaufstellung::qualiStart()
{
    const DatenModul &d = Daten;
    const int dg = std::clamp<int>(d.Durchgang, 1, MaxDurchgänge);
    // Marks the current driver's round as driven and commits the provisional result as the
    // qualifying result.
    auto gefahren = [dg] {
        const int nr = SW.QualiTeilnNr;
        if (!TeilnIndexGültig(nr))
            return;
        TeilnehmerEintrag &e = TN.Teilnehmer[size_t(nr)];
        e.QGefahren[size_t(dg)] = -1;
        e.QErgebnis[size_t(dg)] = e.QErgTmp[size_t(dg)];
    };
    if (Setup.QualiFertig) {
        SetZAblauf(Phase::LaufOhneMessung);
        gefahren();
        // The list takes the qualifying order.
        TeilnInTeilnGridEintragen();
        // The grid sorted by qualifying gives the new order of ids; TN.Teilnehmer 1..n is rebuilt
        // from a copy in that order. Example: ids 7, 3, 5 put the entry with ID 7 first; ids that
        // match no entry are skipped.
        TeilnGridSortieren(1);
        std::vector<int16_t> ids;
        for (const TeilnGridZeile &z : SW.TeilnGrid)
            ids.push_back(z.id());
        TN.TeilnehmerAlt = TeilnehmerFeld();
        const int n = TN.AnzTeilnehmer;
        for (int i = 1; i <= n; ++i)
            TN.TeilnehmerAlt[size_t(i)] = TN.Teilnehmer[size_t(i)];
        int pos = 1;
        for (int16_t id : ids) {
            for (int i = 1; i <= n; ++i)
                if (TN.TeilnehmerAlt[size_t(i)].ID == id && pos <= n) {
                    TN.Teilnehmer[size_t(pos++)] = TN.TeilnehmerAlt[size_t(i)];
                    break;
                }
        }
        TN.TeilnehmerAlt = TeilnehmerFeld();
        SW.QualiTeilnNr = 0;
        Schliessen();
        aufstellungAnbindung.RennfensterVerbergen();
        aufstellungAnbindung.SetupÖffnen();
        return;
    }
    // The first driver needs the race data prepared; each later start commits the previous
    // driver's result.
    if (SW.QualiTeilnNr < 1) {
        RennFenster.AnzeigeIstInitialisiert = false;
        Laufsteuerung::RennDatenNeuAnfordern();
    } else {
        gefahren();
    }
    SetZAblauf(Phase::LaufOhneAmpel);
    // The counter moves on before the window closes, so the next opening sees this driver as
    // started.
    SW.QualiTeilnNr = int16_t(SW.QualiTeilnNr + 1);
    Schliessen();
    Laufsteuerung::FensterIniAnfordern();
    aufstellungAnbindung.RennfensterZeigen();
}

void Startaufstellung::lstQuali_Click(const QString &name)
{
    sicher(TAG + QStringLiteral("lstQuali_Click "), [&] {
        Ansicht.vorschlag = name;
        // Only drivers not yet started are moved; the chosen one goes to position von and those
        // before it move down one. Example: von 3, chosen at 5: 3 and 4 move to 4 and 5.
        const int von = SW.QualiTeilnNr + 1;
        for (int i = von; i <= TN.AnzTeilnehmer; ++i) {
            if (TN.Teilnehmer[size_t(i)].Name != name)
                continue;
            const TeilnehmerEintrag e = TN.Teilnehmer[size_t(i)];
            for (int j = i; j > von; --j)
                TN.Teilnehmer[size_t(j)] = TN.Teilnehmer[size_t(j - 1)];
            TN.Teilnehmer[size_t(von)] = e;
            break;
        }
        TN.TeilnehmerAlt = TeilnehmerFeld();
    });
    zeigen();
}

void Startaufstellung::cmdZufall_Click()
{
    sicher(TAG + QStringLiteral("cmdZufall_Click "), [this] {
        // Only before the first driver has started.
        if (SW.QualiTeilnNr >= 1)
            return;
        const int n = TN.AnzTeilnehmer;
        // Shuffles entries 1..n with a seeded mt19937 and writes them back to 1..n.
        std::vector<TeilnehmerEintrag> alt(TN.Teilnehmer.begin() + 1, TN.Teilnehmer.begin() + 1 + n);
        std::mt19937 zufall(ZufallsSaat());
        std::shuffle(alt.begin(), alt.end(), zufall);
        for (int i = 1; i <= n; ++i)
            TN.Teilnehmer[size_t(i)] = alt[size_t(i - 1)];
        qualiFahrerEintragen();
        TN.TeilnehmerAlt = TeilnehmerFeld();
        Laufsteuerung::RennDatenNeuAnfordern();
    });
    zeigen();
}

void Startaufstellung::txtQZeit_Click()
{
    Ansicht.übQualiSichtbar = true;
    zeigen();
}

void Startaufstellung::cmdÜbQuali_Click(const QString &text)
{
    sicher(TAG + QStringLiteral("cmdÜbQuali_Click "), [&] {
        const int nr = SW.QualiTeilnNr;
        if (!TeilnIndexGültig(nr))
            return;
        const size_t dg = size_t(std::clamp<int>(Daten.Durchgang, 1, MaxDurchgänge));
        double &wert = TN.Teilnehmer[size_t(nr)].QErgTmp[dg];
        // Not a number: the beep, and the old value stays.  0 is a result.
        const QString alt = QString::number(wert, 'f', 3);
        const QString neu = PrüfeEingabeZahl(alt, text, 0, 10000, true);
        wert = QString(neu).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        Ansicht.qZeit = QString::number(wert, 'f', 3);
        Ansicht.übQualiSichtbar = false;
        TeilnInTeilnGridEintragen();
        qualiRangZeigen();
    });
    zeigen();
}

void Startaufstellung::qualiRangZeigen()
{
    TeilnGridSortieren(1);
    QualiGesamtErgebnisZeigen();
    Ansicht.gesamt = SW.QualiRangliste.Zeilen;
    Ansicht.markierteZeile = SW.QualiRangliste.markierteZeile;
    Ansicht.gesamtRahmen = true;
}

void Startaufstellung::qualiListenZurücksetzen(const QString &name)
{
    // Every list entry with this name gets the time 9999; an empty name changes nothing.
    for (int i = 1; i <= MaxQualiListe; ++i)
        if (!name.isEmpty() && SW.QualiErgebnisListe[size_t(i)].Name == name)
            SW.QualiErgebnisListe[size_t(i)].Zeit = 9999;
}

// ------------------------------------------------------------------ qualifying start (setup window)

void StartQuali()
{
    sicher(QStringLiteral("frmTrainingStarten.StartQuali "), [] {
        // Stamps the race date and time when qualifying begins, before the race window is prepared
        // and shown.
        Laufsteuerung::QualiBeginnen();
        setupAnbindung.EingangZurücksetzen();
        frmA.ProgrammBoot = false;
        const QDateTime jetzt = QDateTime::currentDateTime();
        Setup.RennDatum = jetzt.toString(QStringLiteral("dd.MM.yyyy"));
        Setup.RennUhrzeit = jetzt.toString(QStringLiteral("HH:mm:ss"));
        SetZAblauf(Phase::QualiBereit);
        Laufsteuerung::FensterIniAnfordern();
        setupAnbindung.RennfensterZeigen();
    });
}

void QualiAbbrechen()
{
    // Nothing of an abandoned qualifying stays behind: no results, no
    // "Qualidaten löschen", no list in the race window.
    Laufsteuerung::QualiBeenden();
    Setup.QualiFertig = false;
    TeilnehmerQualiLöschen();
    TN.QualiDatenVorhanden = false;
    // The result list is emptied entry by entry.
    SW.QualiErgebnisListe.fill(QualiEintrag());
    SW.QualiTeilnNr = 0;
    QualiListeLeeren();
}

bool QualifikationStartenDrücken(const QString &teilnehmerText)
{
    // True only when every check passes; the best-time value and the result list are reset even
    // when the start is refused.
    bool ok = false;
    sicher(QStringLiteral("frmTrainingStarten.cmdQualifikationStarten_Click "), [&] {
        RennFenster.BestzeitDummy = 10000;
        SW.QualiErgebnisListe.fill(QualiEintrag());
        // Without a connection check, only the demo version counts as ready.
        const bool bereit = setupAnbindung.VerbindungBereit ? setupAnbindung.VerbindungBereit() : frmA.DemoVersion;
        if (!bereit) {
            setupAnbindung.Meldung(modT::meldung(23));
            return;
        }
        // The participant text must be a whole number of at least 1; text that is not a number
        // reads as 0 and is refused.
        if (teilnehmerText.trimmed().toInt() < 1) {
            setupAnbindung.Meldung(modT::meldung(25));
            return;
        }
        TeilnehmerQualiLöschen();
        SW.QualiTeilnNr = 0;
        Setup.QualiFertig = false;
        setupAnbindung.EingangZurücksetzen();
        Laufsteuerung::QualiVorbereiten();
        frmA.ProgrammBoot = false;
        ok = true;
    });
    return ok;
}
