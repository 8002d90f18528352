#include "race/Rennablauf.h"
#include "race/Rennabend.h"
#include "race/RennablaufIntern.h"
#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"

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

RennablaufZugriff Ablauf;
Anschluss<void(const LaufErgebnis &)> ErgebnisAbnehmer{"Ergebnis.ErgebnisAbnehmer"};

namespace {
std::vector<std::pair<QString, std::function<void(const LaufErgebnis &)>>> &ergebnisZuhörer()
{
    static std::vector<std::pair<QString, std::function<void(const LaufErgebnis &)>>> z;
    return z;
}
} // namespace

void ErgebnisZuhörerAnmelden(const QString &name, std::function<void(const LaufErgebnis &)> zuhörer)
{
    ErgebnisZuhörerAbmelden(name);
    ergebnisZuhörer().emplace_back(name, std::move(zuhörer));
}

void ErgebnisZuhörerAbmelden(const QString &name)
{
    auto &z = ergebnisZuhörer();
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
    return Ablauf.Frage.oder(Antwort::Ja, nr, k);
}
} // namespace

void LaufErgebnisÜbergeben(ErgebnisAnlass anlass)
{
    sicher(TAG + QStringLiteral("LaufErgebnisUebergeben "), [&] {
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
        for (int s = 1; s <= anzahl(); ++s) {
            SpurErgebnis r;
            r.spur = s;
            r.fahrer = d.TeilnFahrer[s];
            r.auto_ = d.TeilnAuto[s];
            r.runden = d.Runden[s];
            const auto &v = d.RundenDaten[s];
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
        for (const auto &zuhörer : ergebnisZuhörer())
            sicher(zuhörer.first + QLatin1Char(' '), [&] { zuhörer.second(e); });
        ErgebnisAbnehmer(e);
    });
}

RennSteuerung::RennSteuerung()
{
    m_timer1 = new ZkTimer(this);
    m_timer1->setInterval(100);
    connect(m_timer1, &ZkTimer::timeout, this, [this] { Timer1_Timer(); });
    m_timer2 = new ZkTimer(this);
    m_timer2->setSingleShot(true);
    m_timer2->setInterval(250);
    connect(m_timer2, &ZkTimer::timeout, this, [this] { Timer2_Timer(); });
}

RennSteuerung::~RennSteuerung() = default;

RennSteuerung &Steuerung()
{
    static RennSteuerung *s = new RennSteuerung();
    return *s;
}

double RennSteuerung::ZeitVorgabeTicks()
{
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
    if (m_inAktivierung) {
        m_nochmalAktivieren = true;
        return;
    }
    m_inAktivierung = true;
    do {
        m_nochmalAktivieren = false;
        sicher(TAG + QStringLiteral("Form_Activate "), [this] { einrichten(); });
    } while (m_nochmalAktivieren);
    m_inAktivierung = false;
    AnzeigeGeändert();
}

void RennSteuerung::Timer2_Timer()
{
    Daten.RennDatenNeu = false;
    m_timer2->stop();
}

void RennSteuerung::einrichten()
{
    DatenModul &d = Daten;
    const bool voll = d.FensterIniAnfordern && d.ZAblauf != Phase::Ruhe && d.ZAblauf != Phase::SerieVerlassen && !d.StrafzeitFensterOffen;
    // 1. qualifying list, simulation timers
    Anzeige.lstQualiSichtbar = false;
    Simulation().beiSetup();
    // 2.
    RennFenster.BatterieWechsel = true;
    Anzeige.Titel = frmA.EntwicklungsVersion ? QStringLiteral("Z_Ablauf: ") + QString::number(int(d.ZAblauf))
                                             : QStringLiteral("Zirkotak");
    m_timer2->start();
    if (voll)
        vollEinrichten();
    // 19., 20.
    frmA.ProgrammBoot = false;
    Anzeige.ZeitDauerSichtbar = true;
    Anzeige.cmdabbrechenSichtbar = true;
    Anzeige.cmdChaosSichtbar = true;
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
    DatenModul &d = Daten;
    StartfensterDaten &a = frmA;
    // 3. data port reset
    if (a.parDatenAufCom == 1)
        RennMeldung::DatenportText(DatenportResettext());
    // Every heat starts with the buttons and the empty message line of
    // the first one: the end of the previous heat left the power and
    // Weiter buttons and its result text behind.
    Anzeige.cmdFahrstromSichtbar = false;
    Anzeige.cmdweiterSichtbar = false;
    Anzeige.cmdAuswertungSichtbar = false;
    Anzeige.MeldungZeitSichtbar = false;
    RennFenster.MeldungText = QStringLiteral(" ");
    RennFenster.MeldungRot = false;
    // 4.
    if (d.JederGegenJeden && a.parRennendeZeit == 0) {
        a.parRennendeZeit = 1;
        Ablauf.Hinweis(14, 168);
    }
    // 5. prepared: the line-up window comes on top
    if (d.ZAblauf == Phase::QualiBereit || d.ZAblauf == Phase::RennenBereit) {
        knöpfeVerbergen();
        Ablauf.AufstellungZeigen();
    }
    // 6.
    Anzeige.cmdStrafeSichtbar = true;
    Anzeige.QualiBestzeitSichtbar = false;
    Merkerbilden();
    if (d.SrNeuAufgestellt || d.SrAbgebrochen) {
        d.SrAbgebrochen = false;
        SR_Reset();
    }
    // 7. track data (errors ignored)
    double minzeit = 0;
    if (Stammdaten.MindestRundenZeitDerBahn.oder(false, minzeit))
        a.MindestRundenZeit = float(minzeit);
    Anzeige.Bahndaten = Stammdaten.BahnText.oder(QString());
    // 8. names
    auto namen = [this, &d] {
    if (d.QualiAktiv) {
        FahrerAutoSerienRennen(true);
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
    };
    namen();
    // 9. tick, texts, panels
    m_timer1->setInterval(100);
    m_timer1->start();
    TextInit();
    IniTexte();
    // 10. qualifying: only the qualifying lane's panel
    if (d.QualiAktiv) {
        const int q = FensterNrBerechnen(std::clamp<int>(a.parSRSpurQuali, 1, MaxSpuren));
        for (int slot = 1; slot <= MaxSpuren; ++slot)
            Anzeige.slot[slot].sichtbar = slot == q;
        Anzeige.lstQualiSichtbar = true;
        Anzeige.Vorgabe.clear();
    }
    // 11. fresh race data and clock
    if (!d.StrafzeitFensterOffen && !d.FahrzeitFensterOffen) {
        if (d.RennDatenNeu) {
            // A false start during the start sequence outlives the fresh
            // data: the false starter keeps its pending penalty and its
            // false-start crossing as first crossing.
            struct Gemerkt {
                bool aktiv = false;
                qint64 impuls = 0, impulsAlt = 0;
                RundenSatz eintrag0;
                double fruehstartZeit = 0;
                bool abzugAktiv = false;
            };
            ProSpur<Gemerkt> gemerkt{};
            for (int s = 1; s <= MaxSpuren; ++s)
                if (d.Fruehstart && d.FruehstartGemacht[s] && d.StrafeAnstehend[s])
                    gemerkt[s] = {true, d.ImpulsZeit[s], d.ImpulsZeitAlt[s], d.RundenDaten[s][0],
                                  d.FruehstartZeit[s], d.StrafAbzugAktiv[s]};
            RennDatenIni();
            // The fresh data bring the lane's drivers: take them for the heat.
            namen();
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
            for (int slot = 1; slot <= MaxSpuren; ++slot)
                Anzeige.slot[slot].Liste.clear();
        }
        LaufIni();
        RennFenster.ErsterTakt = true;
        TextRenndaten();
    }
    // 12.
    d.FensterIniAnfordern = false;
    // 13.
    mitAmpelEntscheiden();
    // 14.
    if (d.ZAblauf == Phase::Startampel && !d.MitAmpel) {
        SetZAblauf(Phase::RennenLäuft);
        stromEinOhneStrafe();
    }
    // 15.
    if (d.ZAblauf == Phase::LaufOhneAmpel) {
        stromEinOhneStrafe();
        ResetZeit();
    }
    // 16.
    if (d.ZAblauf == Phase::RennenLäuft && !d.Centerbetrieb) {
        logZeile(QStringLiteral("LaufStart"), QStringLiteral("LNr") + QString::number(d.LaufNr));
        stromEinOhneStrafe();
        ResetZeit();
    }
    // 17. start sequence
    bool startAblauf = false;
    if (d.ZAblauf == Phase::Startampel) {
        logZeile(QStringLiteral("AmpelEin"), QStringLiteral("LNr") + QString::number(d.LaufNr));
        if (a.parMitFruehstartueberwachung == 1)
            for (int s = 1; s <= anzahl(); ++s)
                SpurStromEin(s);
        startAblauf = true;
    }
    // 18.
    if (d.SrBeendet) {
        SetZAblauf(Phase::Ruhe);
        Abbrechen();
        d.SrBeendet = false;
        Anzeige.fensterSichtbar = false;
    }
    if (a.parStarttyp >= 1) {
        for (int l = 1; l <= 5; ++l)
            LampeAus(l);
        LampeEin(5);
    }
    if (startAblauf) {
        if (Ablauf.StartAblaufZeigen)
            Ablauf.StartAblaufZeigen();
        else
            StartAblaufEntladen(); // no start sequence: the race starts at once
    }
}

void RennSteuerung::mitAmpelEntscheiden()
{
    DatenModul &d = Daten;
    const StartfensterDaten &a = frmA;
    bool mit = true;
    if (d.SrBeendet)
        mit = false;
    if ((d.FreiesTraining || d.Centerbetrieb || d.Zeittraining) && !d.Einzelrennen)
        mit = false;
    if (d.Serienrennen) {
        if (d.SrZeit0 && Serie.LaufMarker.oder(1) != 1)
            mit = false;
        if (Serie.KeineAmpelNehmen.oder(false))
            mit = false;
        if (a.parWiederholungenSR >= 2 && d.LaufZaehler >= 2) {
            // A new round starts with the lights unless the line-up window
            // let the same drivers drive on.
            if (d.Durchgang != RennFenster.DurchgangMerken)
                mit = a.parLrMitNeustart || !Serie.DurchgangswechselOhneAmpel.oder(false);
            RennFenster.DurchgangMerken = d.Durchgang;
        }
    }
    if (d.QualiAktiv || a.ProgrammBoot || d.SrNeuAufgestellt)
        mit = false;
    d.MitAmpel = mit;
}

void RennSteuerung::StartAblaufEntladen()
{
    sicher(QStringLiteral("frmStartAblauf.Form_Unload "), [this] {
        DatenModul &d = Daten;
        d.StartAblaufBeendet = true;
        d.StartAblaufAktiv = false;
        d.RennDatenNeu = true;
        d.RennStartZeitSetzen = true;
        SetZAblauf(Phase::RennenLäuft);
        ResetZeit();
        d.FensterIniAnfordern = true;
        if (frmA.parStarttyp == 0)
            for (int l = 1; l <= 5; ++l)
                LampeAus(l);
        for (int s = 1; s <= anzahl(); ++s)
            if (!d.StrafeAnstehend[s])
                SpurStromEin(s);
            else if (d.SpurRelais[s])
                SpurStromAus(s);
        Aktivieren();
    });
}

void RennSteuerung::FormUnload()
{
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
    Daten.MessenAktiv = zustand({Phase::LaufOhneAmpel, Phase::RennenLäuft})
                        && !(RennFenster.ChaosDauer > 10.0 * frmA.parNachlaufZeit && RennFenster.ChaosIstAktiv)
                        && !d.RennFertig && !frmA.ProgrammBoot;
}

void RennSteuerung::Timer1_Timer()
{
    sicher(TAG + QStringLiteral("Timer1_Timer "), [this] {
        DatenModul &d = Daten;
        RennFensterDaten &f = RennFenster;
        const double jetzt = modTimer::PcZeit();
        // 1.
        if (zustand({Phase::QualiBereit, Phase::RennenBereit}))
            knöpfeVerbergen();
        // 2.
        mMessenAktiv();
        // 3.
        if (d.RennStartZeitSetzen) {
            f.LaufdauerTimerRennbeginn = jetzt;
            f.RennDauer100ms = f.ZeitZähler100Ms = 0;
            d.RennStartZeitSetzen = false;
        }
        verbindungPrüfen();
        // 4.
        f.LaufdauerTimer = jetzt;
        f.ZeitZähler100Ms = tickRunden(10.0 * (f.LaufdauerTimer - f.LaufdauerTimerRennbeginn));
        // 5.
        if (zustand({Phase::QualiBereit, Phase::RennenBereit})) {
            d.PauseZaehler += 1;
            if (d.PauseZaehler > 32000)
                d.PauseZaehler = 10;
        }
        // 6.
        if (d.ZAblauf == Phase::Startampel && d.StartAblaufAktiv)
            Ablauf.StartAblaufTimer();
        // 7.
        if (zustand({Phase::LaufOhneAmpel, Phase::RennenLäuft}) && !d.StartAblaufAktiv) {
            f.RennDauer100ms = tickRunden(f.ZeitZähler100Ms - f.ChaosDauer100MS - f.ChaosDauer);
            Anzeige.rest = MsToHMinSek(f.RennDauer100ms, false);
            if (f.RennDauer100ms > 2) {
                sicher(TAG + QStringLiteral("ChaosBearbeitung "), [] { Ablauf.ChaosBearbeitung(); });
                Balkenanzeige();
                PrüfeRennende();
            }
        }
        // 8. centre operation (its countdown stands while a caution is active)
        if (d.Centerbetrieb)
            Ablauf.Centerschritt();
        // 9.
        if (zustand({Phase::QualiFertig, Phase::RennenBeendet}) && d.RennFertig)
            RennEnde();
        // 10.
        if (zustand({Phase::LaufOhneAmpel, Phase::RennenLäuft})) {
            sicher(TAG + QStringLiteral("Strafzeit "), [] { Ablauf.Strafzeitschritt(); });
            f.ErsterTakt = false;
        }
        // 11.
        if (zustand({Phase::QualiFertig, Phase::RennenBeendet}) && Anzeige.cmdweiterSichtbar && !f.WeiterFokussiert) {
            Anzeige.fokusWunsch = QStringLiteral("cmdweiter");
            f.WeiterFokussiert = true;
        }
        if (zustand({Phase::LaufOhneAmpel, Phase::RennenLäuft}) && Anzeige.cmdChaosSichtbar && !f.ChaosFokussiert) {
            Anzeige.fokusWunsch = QStringLiteral("cmdChaos");
            f.ChaosFokussiert = true;
        }
        // 12.
        if (d.Fruehstart && frmA.parAbbruchFruehstart)
            Ablauf.FruehstartAbbruch();
        AnzeigeGeändert();
    });
}

void RennSteuerung::verbindungPrüfen()
{
    RennFensterDaten &f = RennFenster;
    const bool laufend = zustand({Phase::LaufOhneAmpel, Phase::Startampel, Phase::RennenLäuft}) && !Daten.RennFertig;
    const bool ok = Bahn.VerbindungOK.oder(true);
    if (!ok && laufend) {
        if (!f.VerbindungWeg) {
            f.VerbindungWeg = true;
            logZeile(QStringLiteral("VerbindungWeg"), QStringLiteral("LNr") + QString::number(Daten.LaufNr));
        }
        // Kept up on every tick for as long as the link is lost.
        meldungRot(textOder(zusatztext::txtVerbindungWeg, "Verbindung zur Bahn unterbrochen!"));
        Anzeige.VerbindungWegText = textOder(zusatztext::txtKeineVerbindung, "KEINE VERBINDUNG");
    } else if (f.VerbindungWeg) {
        f.VerbindungWeg = false;
        Anzeige.VerbindungWegText.clear();
        if (ok) {
            RennFenster.MeldungText = textOder(zusatztext::txtVerbindungWieder, "Verbindung zur Bahn wieder hergestellt");
            RennFenster.MeldungRot = false;
        }
    }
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
        if (!d.RennFertig) {
            for (int s = 1; s <= MaxSpuren; ++s)
                d.SpurFertig[s] = true;
            d.RennFertig = true;
            if (d.Serienrennen || d.Zeittraining) {
                Anzeige.cmdweiterSichtbar = true;
            } else {
                Anzeige.cmdweiterSichtbar = false;
                Anzeige.cmdabbrechenText = RennText(1);
            }
            d.AufstellungGezeigt = false;
            return;
        }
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
                if (antwort == Antwort::Ja)
                    LaufErgebnisÜbergeben(ErgebnisAnlass::NachAbbruch);
            }
            RennFenster.WarteUeberspringen = false;
            verlassen();
            return;
        }
        if (d.Serienrennen) {
            if (frage(13, Knöpfe::JaNein) != Antwort::Ja)
                return;
        }
        verlassen();
    });
}

void RennSteuerung::verlassen()
{
    DatenModul &d = Daten;
    if (d.QualiAktiv) {
        d.QualiAktiv = false;
        Ablauf.QualiAbbrechen();
    }
    Anzeige.fensterSichtbar = false;
    d.StartAblaufBeendet = false;
    d.RennenGestartet = false;
    m_timer1->stop();
    Ablauf.SetupFensterZeigen();
    AnzeigeGeändert();
}

void RennSteuerung::cmdAbbrechen_Click()
{
    sicher(TAG + QStringLiteral("cmdAbbrechen_Click "), [this] {
        if ((Daten.MessenAktiv || RennFenster.ChaosIstAktiv) && !Daten.FreiesTraining)
            if (frage(15, Knöpfe::JaNein) != Antwort::Ja)
                return;
        Abbrechen();
        AnzeigeGeändert();
    });
}

void RennSteuerung::cmdWeiter_Click()
{
    sicher(TAG + QStringLiteral("cmdWeiter_Click "), [this] {
        DatenModul &d = Daten;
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
            RennFenster.WarteUeberspringen = true;
            RennEnde();
        } else {
            Abbrechen();
        }
        AnzeigeGeändert();
    });
}

void RennSteuerung::cmdFahrstrom_Click()
{
    sicher(TAG + QStringLiteral("cmdFahrstrom_Click "), [] {
        DatenModul &d = Daten;
        if (d.AufstellungOffen || !d.RennFertig)
            return;
        d.FahrstromEin = !d.FahrstromEin;
        for (int s = 1; s <= anzahl(); ++s)
            d.FahrstromEin ? SpurStromEin(s) : SpurStromAus(s);
        Anzeige.cmdFahrstromText = RennText(d.FahrstromEin ? 227 : 228);
        AnzeigeGeändert();
    });
}

void RennSteuerung::cmdChaos_Click()
{
    if (!Daten.AufstellungOffen && !Daten.RennFertig)
        Ablauf.AuslösenChaos();
}

void RennSteuerung::cmdStrafe_Click()
{
    if (!Daten.AufstellungOffen)
        Ablauf.StrafdialogZeigen();
}

void RennSteuerung::cmdAuswertung_Click()
{
    Ablauf.AuswertungZeigen();
}

void RennSteuerung::Form_DblClick()
{
    if (frmA.RennCenter)
        Ablauf.FahrzeitFensterZeigen();
}

bool RennSteuerung::Form_KeyDown(int taste, bool strg)
{
    bool behandelt = false;
    sicher(TAG + QStringLiteral("Form_KeyDown "), [&] {
        DatenModul &d = Daten;
        const bool demo = frmA.DemoVersion;
        const bool training = d.Zeittraining || d.FreiesTraining || d.Centerbetrieb;
        behandelt = true;
        if (taste >= Qt::Key_F1 && taste <= Qt::Key_F8 && training)
            ResetSpur(taste - Qt::Key_F1 + 1);
        switch (taste) {
        case Qt::Key_Space:
            cmdChaos_Click();
            break;
        case Qt::Key_Escape:
            cmdAbbrechen_Click();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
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
            if (taste >= Qt::Key_1 && taste <= Qt::Key_8 && demo && !strg)
                lblRunden_Click(taste - Qt::Key_1 + 1);
            else if (!(taste >= Qt::Key_F1 && taste <= Qt::Key_F8))
                behandelt = false;
        }
        AnzeigeGeändert();
    });
    return behandelt;
}

