#include "race/Rennablauf.h"
#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"

#include "race/RennAnbindung.h"
#include "shell/Einstellungen.h"
#include "race/RennAnzeige.h"
#include "race/Rundenzaehlung.h"
#include "race/Simulation.h"
#include "race/RennTexte.h"
#include "shell/modError.h"
#include "race/modSound.h"
#include "shell/modTimer.h"

#include <QtCore/qnamespace.h>
#include <algorithm>
#include <cmath>

RennablaufZugriff Ablauf;
Anschluss<void(const LaufErgebnis &)> ErgebnisAbnehmer{"Ergebnis.ErgebnisAbnehmer"};

namespace {
const QString TAG = QStringLiteral("frmRennFenster.");

int anzahl()
{
    return std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren);
}

bool zustand(std::initializer_list<int> werte)
{
    return std::find(werte.begin(), werte.end(), Daten.ZAblauf) != werte.end();
}

double tickRunden(double ticks)
{
    return std::round(ticks * 1000.0) / 1000.0;
}

void logZeile(const QString &art, const QString &name, int spur = -1)
{
    if (Daten.Serienrennen && frmA.parSRLoggen)
        RennLogZeile(art, spur, name, Fmt(modTimer::PcZeit(), 3), 0.0);
}

void knöpfeVerbergen()
{
    Anzeige.cmdabbrechenSichtbar = false;
    Anzeige.cmdChaosSichtbar = false;
    Anzeige.cmdFahrstromSichtbar = false;
    Anzeige.cmdStrafeSichtbar = false;
    Anzeige.cmdweiterSichtbar = false;
}

void meldungRot(const QString &text)
{
    RennFenster.MeldungText = text;
    RennFenster.MeldungRot = true;
}

Antwort frage(int nr, Knöpfe k)
{
    return Ablauf.Frage.oder(Antwort::Ja, nr, k);
}

bool hatRunden()
{
    for (int s = 1; s <= anzahl(); ++s)
        if (Daten.Runden[s] > 0)
            return true;
    return false;
}

bool ohneFahrer(const QString &name)
{
    return name.isEmpty() || name == QLatin1String(" ");
}
} // namespace

void LaufErgebnisÜbergeben(ErgebnisAnlass anlass)
{
    sicher(TAG + QStringLiteral("LaufErgebnisUebergeben "), [&] {
        const DatenModul &d = Daten;
        LaufErgebnis e;
        e.anlass = anlass;
        e.zAblauf = d.ZAblauf;
        e.laufNr = d.LaufNr;
        e.durchgang = d.Durchgang;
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
    const bool voll = d.FensterIniAnfordern && d.ZAblauf >= 1 && !d.StrafzeitFensterOffen;
    // 1. qualifying list, simulation timers
    Anzeige.lstQualiSichtbar = false;
    Simulation().beiSetup();
    // 2.
    RennFenster.BatterieWechsel = true;
    Anzeige.Titel = frmA.EntwicklungsVersion ? QStringLiteral("Z_Ablauf: ") + QString::number(d.ZAblauf)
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
    if (a.parDatenAufCom == 1 && Bahn.DatenportOffen.oder(false))
        Bahn.DatenportSenden(DatenportResettext());
    // 4.
    if (d.JederGegenJeden && a.parRennendeZeit == 0) {
        a.parRennendeZeit = 1;
        Ablauf.Hinweis(14, 168);
    }
    // 5. prepared: the line-up window comes on top
    if (d.ZAblauf == 1 || d.ZAblauf == 5) {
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
    if (d.ZAblauf == 6 && !d.MitAmpel) {
        SetZAblauf(7);
        stromEinOhneStrafe();
    }
    // 15.
    if (d.ZAblauf == 2) {
        stromEinOhneStrafe();
        ResetZeit();
    }
    // 16.
    if (d.ZAblauf == 7 && !d.Centerbetrieb) {
        logZeile(QStringLiteral("LaufStart"), QStringLiteral("LNr") + QString::number(d.LaufNr));
        stromEinOhneStrafe();
        ResetZeit();
    }
    // 17. start sequence
    bool startAblauf = false;
    if (d.ZAblauf == 6) {
        logZeile(QStringLiteral("AmpelEin"), QStringLiteral("LNr") + QString::number(d.LaufNr));
        if (a.parMitFruehstartueberwachung == 1)
            for (int s = 1; s <= anzahl(); ++s)
                SpurStromEin(s);
        startAblauf = true;
    }
    // 18.
    if (d.SrBeendet) {
        SetZAblauf(0);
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
            if (d.Durchgang != RennFenster.DurchgangMerken)
                mit = a.parLrMitNeustart;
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
        SetZAblauf(7);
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
    Daten.MessenAktiv = zustand({2, 7})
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
        if (zustand({1, 5}))
            knöpfeVerbergen();
        // 2.
        mMessenAktiv();
        // 3.
        if (d.RennStartZeitSetzen) {
            f.LaufdauerTimerRennbeginn = jetzt;
            f.RennDauer100ms = f.ZeitZähler100Ms = 0;
            d.RennStartZeitSetzen = false;
        }
        // 4.
        f.LaufdauerTimer = jetzt;
        f.ZeitZähler100Ms = tickRunden(10.0 * (f.LaufdauerTimer - f.LaufdauerTimerRennbeginn));
        // 5.
        if (zustand({1, 5})) {
            d.PauseZaehler += 1;
            if (d.PauseZaehler > 32000)
                d.PauseZaehler = 10;
        }
        // 6.
        if (d.ZAblauf == 6 && d.StartAblaufAktiv)
            Ablauf.StartAblaufTimer();
        // 7.
        if (zustand({2, 7}) && !d.StartAblaufAktiv) {
            f.RennDauer100ms = tickRunden(f.ZeitZähler100Ms - f.ChaosDauer100MS - f.ChaosDauer);
            Anzeige.rest = MsToHMinSek(f.RennDauer100ms, false);
            if (f.RennDauer100ms > 2) {
                sicher(TAG + QStringLiteral("ChaosBearbeitung "), [] { Ablauf.ChaosBearbeitung(); });
                Balkenanzeige();
                PrüfeRennende();
            }
        }
        // 8.
        if (d.Centerbetrieb && !f.ChaosIstAktiv)
            Ablauf.Centerschritt();
        // 9.
        if (zustand({3, 8}) && d.RennFertig)
            RennEnde();
        // 10.
        if (zustand({2, 7})) {
            sicher(TAG + QStringLiteral("Strafzeit "), [] { Ablauf.Strafzeitschritt(); });
            f.ErsterTakt = false;
        }
        // 11.
        if (zustand({3, 8}) && Anzeige.cmdweiterSichtbar && !f.WeiterFokussiert) {
            Anzeige.fokusWunsch = QStringLiteral("cmdweiter");
            f.WeiterFokussiert = true;
        }
        if (zustand({2, 7}) && Anzeige.cmdChaosSichtbar && !f.ChaosFokussiert) {
            Anzeige.fokusWunsch = QStringLiteral("cmdChaos");
            f.ChaosFokussiert = true;
        }
        // 12.
        if (d.Fruehstart && frmA.parAbbruchFruehstart)
            Ablauf.FruehstartAbbruch();
        AnzeigeGeändert();
    });
}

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
        RennFensterDaten &f = RennFenster;
        const int n = anzahl();
        const double T = ZeitVorgabeTicks();
        // 1.
        f.NachlaufZeitAktiv = false;
        if (!d.Centerbetrieb) {
            // 2. qualifying
            if (d.QualiAktiv && f.LaufBereit) {
                const int q = std::clamp<int>(a.parSRSpurQuali, 1, MaxSpuren);
                if ((f.RennDauer100ms / 10.0 >= a.parSRDauerQuali && !a.parRes2)
                    || (d.Runden[q] >= a.parSRDauerQuali && a.parRes2)) {
                    spurFertigMelden(q);
                    d.RennFertig = true;
                    SetZAblauf(3);
                    f.RennDauer100ms = 0;
                    for (int s = 1; s <= MaxSpuren; ++s)
                        d.SpurFertig[s] = true;
                }
            }
            // 3. training with a lap target
            if (d.TrainingRunden) {
                bool erreicht = false;
                for (int s = 1; s <= n; ++s) {
                    if (d.Runden[s] >= a.parDauerRundentraining)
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
            // 4. training with a time target
            if (d.TrainingZeit) {
                if ((a.parTrainingVorgabeMinuten && f.RennDauer100ms / 600.0 >= a.parDauerZeittrainingMin)
                    || (a.parTrainingVorgabeSekunden && f.RennDauer100ms / 10.0 >= a.parDauerZeittrainingSek)) {
                    for (int s = 1; s <= n; ++s)
                        spurFertigMelden(s);
                    d.RennFertig = true;
                }
            }
            // 5. lap race
            if (a.parRennenAktiviert && !d.QualiAktiv && a.parRennVorgabeRunden) {
                bool sieger = false;
                for (int s = 1; s <= n; ++s) {
                    if (d.Runden[s] >= a.parDauerRundenrennen)
                        spurFertigMelden(s);
                    sieger = sieger || d.Runden[s] >= a.parDauerRundenrennen || d.SpurFertigGemeldet[s];
                }
                if (sieger) {
                    if (a.parRennendeRunden == 0) {
                        d.RennFertig = true;
                    } else if (a.parRennendeRunden == 1) {
                        for (int s = 1; s <= n; ++s)
                            if (d.Runden[s] == 0 || ohneFahrer(d.FahrerName[s]) || d.SpurImpulsNeu[s])
                                spurFertigMelden(s);
                        alleFertigPrüfen();
                    } else if (a.parRennendeRunden == 2) {
                        for (int s = 1; s <= n; ++s)
                            if (d.Runden[s] == 0 || ohneFahrer(Anzeige.slot[FensterNrBerechnen(s)].Name))
                                d.SpurFertig[s] = true;
                        alleFertigPrüfen();
                    }
                }
            }
            // 6. timed race
            if (a.parRennenAktiviert && !d.QualiAktiv && (a.parRennVorgabeMinuten || a.parRennVorgabeSekunden)) {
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
        }
        // 8. power off for finished lanes
        for (int s = 1; s <= n; ++s)
            if (d.SpurFertig[s] && d.SpurRelais[s])
                SpurStromAus(s);
        // 9.
        if (f.NachlaufZeitAktiv)
            meldungRot(RennTextOhneKuerzel(237));
        // 10.
        for (int s = 1; s <= MaxSpuren; ++s) {
            f.SpurImpulsVorher[s] = d.SpurImpulsNeu[s];
            d.SpurImpulsNeu[s] = false;
        }
        // 11.
        d.RennFertigNeu = d.RennFertig && !d.RennFertigGemeldet;
        d.RennFertigGemeldet = d.RennFertig;
        if (d.RennFertigNeu) {
            if (a.Soundkarte)
                modSound::tonSpielen(a.parSoundRennende);
            if (d.StrafzeitFensterOffen)
                Ablauf.StrafdialogSchliessen();
            if (d.FahrzeitFensterOffen)
                Ablauf.FahrzeitFensterSchliessen();
            SetZAblauf(d.QualiAktiv ? 3 : 8);
        }
    });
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
    // 1. battery changeover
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
    // 2. lane lengths of the track (0 when unknown)
    f.ErsterTakt = f.LaufBereit = false;
    for (int s = 1; s <= MaxSpuren; ++s)
        d.SpurLaenge[s] = Stammdaten.SpurLaengeDerBahn.oder(0.0, s);
    // 3.
    Bahn.ResetIE();
    if (a.parStarttyp >= 1)
        LampeEin(4);
    // 4.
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
    // 5. storing
    if (hatRunden())
        LaufErgebnisÜbergeben(ErgebnisAnlass::Laufende);
    // 6.
    logZeile(QStringLiteral("LaufEnde"), QStringLiteral("LNr:") + QString::number(d.LaufNr));
    Ablauf.RennLogSchreiben();
    // 7.
    f.EndeVerarbeitet = true;
    d.PauseZaehler = 0;
    d.StartAblaufBeendet = false;
    d.AufstellungGezeigt = false;
    // 8.
    if (!f.EndeKnoepfeGesetzt) {
        Anzeige.cmdChaosSichtbar = false;
        Anzeige.cmdFahrstromSichtbar = true;
        Anzeige.cmdFahrstromText = RennText(228);
        f.EndeKnoepfeGesetzt = true;
    }
    // 9.
    if (d.RennenGestartet || d.JederGegenJeden)
        Ablauf.IniAufstellung();
    // 10.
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
    // 1.
    if (!(d.RekordFensterOffen || d.FreiesTraining || d.Centerbetrieb || d.Einzelrennen || d.SetupFensterOffen))
        d.PauseZaehler += 1;
    // 2. timed training: pause before the next run
    if (d.TrainingZeit) {
        f.PauseRest = 10 * a.parTrainingPause - d.PauseZaehler;
        RennFenster.MeldungText = RennTextOhneKuerzel(230) + QLatin1Char(' ') + Fmt(f.PauseRest / 10.0, 1);
        if (a.Soundkarte
            && (f.PauseRest == 100 || f.PauseRest == 50 || f.PauseRest == 40 || f.PauseRest == 30
                || f.PauseRest == 20 || f.PauseRest == 10 || f.PauseRest <= 0))
            modSound::tonSpielen(a.parSoundPause);
        if (f.PauseRest <= 0) {
            cmdWeiter_Click();
            return;
        }
    }
    // 3. series race: result display, then the line-up
    if (d.Serienrennen) {
        const double rest = (10.0 * a.parAllgDauerErgebMeld - d.PauseZaehler) / 10.0;
        if (!d.AufstellungGezeigt) {
            Anzeige.MeldungZeit = Fmt(std::max(0.0, rest), 1);
            Anzeige.MeldungZeitSichtbar = true;
        }
        if (f.WarteUeberspringen || rest <= 0) {
            f.WarteUeberspringen = false;
            SetZAblauf(5);
            Anzeige.MeldungZeitSichtbar = false;
            d.AufstellungGezeigt = true;
            Ablauf.AufstellungZeigen();
            return;
        }
    }
    // 4. timed training starts again
    if (d.TrainingZeit && (d.PauseZaehler > 10 * a.parTrainingPause || f.WarteUeberspringen)) {
        f.WarteUeberspringen = false;
        RennDatenIni();
        LaufIni();
        Anzeige.fensterSichtbar = true;
        return;
    }
    // 5. otherwise the window closes after the result display time
    if (!f.PauseFolgt && !d.FreiesTraining && d.PauseZaehler > 10 * a.parAllgDauerErgebMeld) {
        if (a.parAbbruchFruehstart)
            d.Fruehstart = false;
        Anzeige.fensterSichtbar = false;
        d.StartAblaufBeendet = false;
    }
}

// ------------------------------------------------------------ abort, buttons

void RennSteuerung::Abbrechen()
{
    sicher(TAG + QStringLiteral("Abbrechen "), [this] {
        DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        RennFenster.LaufBereit = false;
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
        SetZAblauf(0);
        if (d.FreiesTraining || d.Centerbetrieb || d.Zeittraining || d.Einzelrennen) {
            const bool training = !d.Einzelrennen;
            const bool immer = training ? a.parTrImmer == 1 : a.parErImmer == 1;
            const bool nachfragen = training ? a.parTrNachAbfrage == 1 : a.parErNachAbfrage == 1;
            if (immer) {
                LaufErgebnisÜbergeben(ErgebnisAnlass::NachAbbruch);
            } else if (nachfragen && hatRunden() && !d.Centerbetrieb) {
                if (frage(12, Knöpfe::JaNeinAbbrechen) == Antwort::Ja)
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
            SetZAblauf(7);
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

// ------------------------------------------------------------ names and texts

void RennSteuerung::FahrerAutoSerienRennen(bool quali)
{
    sicher(TAG + QStringLiteral("FahrerAutoSerienRennen "), [&] {
        DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        for (auto &st : d.Stand)
            st = StandSatz();
        d.StandAnzahl = 0;
        if (quali) {
            const FahrerUndAuto q = Serie.QualiTeilnehmer.oder(FahrerUndAuto{});
            for (int s = 1; s <= MaxSpuren; ++s) {
                const bool qs = s == a.parSRSpurQuali;
                d.FahrerName[s] = qs ? q.fahrer : QString();
                d.AutoName[s] = qs ? q.auto_ : QString();
            }
        } else if (d.Serienrennen) {
            for (int s = 1; s <= MaxSpuren; ++s) {
                const FahrerUndAuto fa = Serie.FahrerDerSpurImLauf.oder(FahrerUndAuto{}, s);
                d.FahrerName[s] = fa.fahrer;
                d.AutoName[s] = fa.auto_;
            }
        }
        if (d.Serienrennen && Serie.StandDesLaufs) {
            const auto liste = Serie.StandDesLaufs();
            d.StandAnzahl = std::min<int>(int(liste.size()), 15);
            for (int i = 1; i <= d.StandAnzahl; ++i) {
                StandSatz &st = d.Stand[size_t(i)];
                st.Fahrer = liste[size_t(i - 1)].fahrer;
                st.ZeitVorher = liste[size_t(i - 1)].zeitVorher;
                st.RundenVorher = liste[size_t(i - 1)].rundenVorher;
                if (st.RundenVorher >= 1)
                    st.Schnitt = st.ZeitVorher / st.RundenVorher;
            }
        } else {
            d.StandAnzahl = anzahl();
            for (int i = 1; i <= d.StandAnzahl; ++i)
                d.Stand[size_t(i)].Fahrer = d.FahrerName[i];
        }
        for (int i = 1; i <= d.StandAnzahl; ++i)
            d.Stand[size_t(i)].Platz = int16_t(i);
        SpurbezeichnungErmitteln();
        // A lane without a driver ("?" from the driver list) has no
        // participant: no records, no result under the name "?".
        for (int s = 1; s <= MaxSpuren; ++s) {
            const QString f = d.FahrerName[s].trimmed();
            d.TeilnFahrer[s] = (f.isEmpty() || f == QLatin1String("?")) ? QStringLiteral(" ") : d.FahrerName[s];
            const QString au = d.AutoName[s].trimmed();
            d.TeilnAuto[s] = (au.isEmpty() || au == QLatin1String("?")) ? QStringLiteral(" ") : d.AutoName[s];
        }
    });
}

void RennSteuerung::SpurbezeichnungErmitteln()
{
    SpurDaten();
    for (int s = 1; s <= MaxSpuren; ++s) {
        SlotAnzeige &sl = Anzeige.slot[FensterNrBerechnen(s)];
        const bool benutzt = s <= anzahl();
        // During the qualifying only the qualifying lane's panel is shown.
        sl.sichtbar = benutzt && (!Daten.QualiAktiv || s == frmA.parSRSpurQuali);
        if (!benutzt)
            continue;
        sl.SpurNr = frmA.txzÜSpur(s);
        sl.SpurNrFertig = false;
        sl.Name = Daten.FahrerName[s];
        sl.Auto = Daten.AutoName[s];
        sl.Hintergrund = frmA.parFarbeHiGruSpur(s);
        sl.Vordergrund = frmA.parFarbeVoGruSpur(s);
        sl.SpurNrHintergrund = -1;
    }
}

void RennSteuerung::IniTexte()
{
    // Panel captions of every used slot (rows and columns alike; the window
    // decides what it shows).
    Anzeige.Spalten = frmA.parSpaltenAnzeige;
    for (int s = 1; s <= anzahl(); ++s) {
        SlotAnzeige &sl = Anzeige.slot[FensterNrBerechnen(s)];
        sl.SpurNr = frmA.txzÜSpur(s);
        sl.SpurNrFertig = false;
        sl.Position = frmA.parSpaltenAnzeige ? QString() : QStringLiteral(" ");
        sl.TextPos = textOder(zusatztext::txtPos, "Pos.");
        sl.Runden = QStringLiteral(" ");
        sl.TextRunden = RennTextOhneKuerzel(198);
        sl.Zeit = QStringLiteral(" ");
        sl.TextZeit = RennTextOhneKuerzel(116);
        sl.Liste.clear();
        sl.Bestzeit = frmA.parSpaltenAnzeige ? QStringLiteral("- - - -") : QStringLiteral(" - - - -");
        sl.TotalZeit.clear();
    }
    RennFenster.AnzeigeIstInitialisiert = true;
}

void RennSteuerung::TextInit()
{
    sicher(TAG + QStringLiteral("TextInit "), [] {
        DatenModul &d = Daten;
        QString z = QStringLiteral(" ");
        if (d.QualiAktiv) {
            const QStringList naechste = Serie.NaechsteQualiTeilnehmer.oder(QStringList());
            z = RennTextOhneKuerzel(240) + QStringLiteral(": ");
            for (int i = 0; i < naechste.size() && i < 5; ++i)
                z += QStringLiteral(" > ") + naechste.at(i);
        } else if (d.Serienrennen) {
            QStringList fahrer, weitere;
            if (Serie.NaechsterLauf && Serie.NaechsterLauf(fahrer, weitere)) {
                z = RennTextOhneKuerzel(241) + QStringLiteral(": ");
                for (const QString &f : fahrer)
                    z += QStringLiteral(" - ") + f;
                if (!weitere.isEmpty()) {
                    z += QStringLiteral("\r") + RennTextOhneKuerzel(49) + QStringLiteral(": ");
                    for (const QString &f : weitere)
                        z += QStringLiteral(" - ") + f;
                }
            } else if (Serie.NaechsterLauf) {
                z = RennTextOhneKuerzel(242);
            }
        } else if (d.Zeittraining || d.FreiesTraining || d.Centerbetrieb) {
            QStringList teile;
            for (int s = 1; s <= anzahl(); ++s)
                teile << QStringLiteral("F%1 = ").arg(s) + RennTextOhneKuerzel(243) + QLatin1Char(' ') + RennTextOhneKuerzel(104)
                             + QString::number(s);
            z = teile.join(QStringLiteral("  -  "));
        }
        Anzeige.Meldezeile = z;
        Anzeige.MeldezeileRot = false;
        Anzeige.cmdabbrechenText = RennText(13);
        Anzeige.cmdweiterText = RennText(229);
        Anzeige.cmdChaosText = RennText(232);
        Anzeige.cmdStrafeText = RennText(248);
        Anzeige.cmdAuswertungText = QStringLiteral("Auswertung");
        if (Anzeige.cmdFahrstromText.isEmpty())
            Anzeige.cmdFahrstromText = RennText(228);
    });
}

void RennSteuerung::TextRenndaten()
{
    sicher(TAG + QStringLiteral("TextRenndaten "), [] {
        const DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        QStringList z;
        auto zeitZiel = [](bool minuten, int min, int sek) {
            return minuten ? QString::number(min) + QStringLiteral(":00") : QString::number(sek) + QStringLiteral(" s");
        };
        if (d.QualiAktiv) {
            z << RennTextOhneKuerzel(247);
            z << (a.parRes2 ? QString::number(a.parSRDauerQuali) + QLatin1Char(' ') + RennTextOhneKuerzel(115)
                            : QString::number(a.parSRDauerQuali) + QStringLiteral(" s"));
            z << RennTextOhneKuerzel(119) + QLatin1Char(' ') + QString::number(Serie.QualiTeilnehmerNr.oder(0)) + QLatin1Char('/')
                     + QString::number(Serie.QualiTeilnehmerAnzahl.oder(0));
        } else if (d.Centerbetrieb) {
            z << RennTextOhneKuerzel(283);
        } else if (d.FreiesTraining) {
            z << RennTextOhneKuerzel(107);
        } else if (d.Zeittraining) {
            z << RennTextOhneKuerzel(106);
            if (d.TrainingRunden)
                z << QString::number(a.parDauerRundentraining) + QLatin1Char(' ') + RennTextOhneKuerzel(115);
            else
                z << zeitZiel(a.parTrainingVorgabeMinuten, a.parDauerZeittrainingMin, a.parDauerZeittrainingSek);
        } else if (a.parRennenAktiviert) {
            if (a.parRennVorgabeRunden) {
                z << RennTextOhneKuerzel(a.parRennendeRunden == 1 ? 110 : a.parRennendeRunden == 2 ? 246 : 117);
                z << QString::number(a.parDauerRundenrennen) + QLatin1Char(' ') + RennTextOhneKuerzel(115);
            }
            if (a.parRennVorgabeMinuten || a.parRennVorgabeSekunden) {
                if (a.parRennendeZeit == 1)
                    z << RennTextOhneKuerzel(110);
                else if (a.parRennendeZeit == 2 && d.Serienrennen)
                    z << RennTextOhneKuerzel(111) << RennTextOhneKuerzel(414);
                else
                    z << RennTextOhneKuerzel(111);
                z << zeitZiel(a.parRennVorgabeMinuten, a.parDauerZeitrennenMin, a.parDauerZeitrennenSek);
            }
            if (d.Serienrennen) {
                z << RennTextOhneKuerzel(119) + QLatin1Char(' ') + QString::number(d.LaufNr) + QLatin1Char('/')
                         + QString::number(Serie.LaufAnzahl.oder(0));
                if (!d.JederGegenJeden) {
                    const QString g = Serie.GruppenZeile.oder(QString());
                    if (!g.isEmpty())
                        z << RennTextOhneKuerzel(182) + QLatin1Char(' ') + g;
                }
            }
        }
        Anzeige.Vorgabe = z.join(QLatin1Char('\r'));
    });
}

// ------------------------------------------------------------ remaining display

void RennSteuerung::Balkenanzeige()
{
    sicher(TAG + QStringLiteral("Balkenanzeige "), [this] {
        const DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        const RennFensterDaten &f = RennFenster;
        if (d.Centerbetrieb || f.ChaosIstAktiv || f.ChaosNachlaufAktiv)
            return;
        const int n = anzahl();
        auto höchsteUnterZiel = [&](int ziel) {
            int p = 0;
            for (int s = 1; s <= n; ++s)
                if (d.Runden[s] < ziel)
                    p = std::max(p, int(d.Runden[s]));
            return p;
        };
        const int sekunden = int(std::floor(std::max(0.0, f.RennDauer100ms) / 10.0));
        int m = 0, p = 0;
        double b = 0;
        bool zeitText = false;
        Anzeige.ZeitDauerSichtbar = true;
        Anzeige.restSichtbar = true;
        if (d.TrainingRunden) {
            m = a.parDauerRundentraining;
            p = höchsteUnterZiel(m);
            b = m - p;
            Anzeige.ZeitDauerSichtbar = false;
        } else if (d.TrainingZeit) {
            m = a.parTrainingVorgabeMinuten ? a.parDauerZeittrainingMin * 60 : a.parDauerZeittrainingSek;
            p = sekunden;
            b = m - p;
            zeitText = true;
        } else if (d.QualiAktiv) {
            m = a.parSRDauerQuali;
            if (a.parRes2) {
                p = d.Runden[std::clamp<int>(a.parSRSpurQuali, 1, MaxSpuren)];
                b = m - p;
            } else {
                p = sekunden;
                b = m - p;
                zeitText = true;
            }
        } else if (a.parRennenAktiviert) {
            if (a.parRennVorgabeMinuten || a.parRennVorgabeSekunden) {
                m = int(ZeitVorgabeTicks() / 10);
                p = sekunden;
                b = m - p;
                zeitText = true;
            } else if (a.parRennVorgabeRunden) {
                m = a.parDauerRundenrennen;
                p = höchsteUnterZiel(m);
                b = m - p;
                Anzeige.restSichtbar = false;
            }
        }
        // The remaining value never goes below zero.
        b = std::max(0.0, b);
        Anzeige.ZeitDauer = zeitText ? MsToHMinSek(10.0 * b, false) : QString::number(int(b));
        if (d.FreiesTraining || d.Centerbetrieb) {
            Anzeige.restSichtbar = Anzeige.VorgabeSichtbar = Anzeige.ZeitDauerSichtbar = false;
            Anzeige.BarSichtbar = false;
        } else {
            Anzeige.VorgabeSichtbar = true;
            Anzeige.BarMax = m;
            Anzeige.BarWert = std::clamp(p, 0, std::max(m, 0));
            Anzeige.BarSichtbar = a.parMitRestlaufanzeige != 0;
        }
        if (a.Soundkarte) {
            const int r = int(std::lround(b));
            if (r != m_letzteRestAnsage) {
                if (r == a.parSoundRennenRest1) {
                    modSound::tonSpielen(a.parSoundRest1);
                    m_letzteRestAnsage = r;
                } else if (r == a.parSoundRennenRest2) {
                    modSound::tonSpielen(a.parSoundRest2);
                    m_letzteRestAnsage = r;
                }
            }
        }
    });
}

// ------------------------------------------------------------ layout

void RennSteuerung::Fenstergrösse(int W, int H)
{
    // The grid was laid out in twips; 15 twips make one pixel.
    constexpr int twip = 15;
    RennFensterDaten &f = RennFenster;
    const int n = anzahl();
    f.Hintergrund = frmA.parFarbeHiGruRennfenster;
    f.FensterRasterHöhe = H / 7;
    f.FensterRasterBreite = W / 8;
    f.SpurZeilenBreite = W - f.FensterRasterBreite - 100 / twip;
    f.SpurZeilenHöhe = std::max(1, std::min(5 * f.FensterRasterHöhe / n, 2000 / twip));
    f.SpurSpaltenBreite = std::max(1, std::min((W - f.FensterRasterBreite) / n - 100 / twip, 2500 / twip));
    f.SpurSpaltenHöhe = 5 * f.FensterRasterHöhe;
    f.ButtonRaster = W / 5;
    f.ButtonBreite = int(0.95 * f.ButtonRaster);
    f.ButtonHöhe = f.FensterRasterHöhe / 3;
    if (frmA.parSpaltenAnzeige) {
        f.TeilBreite = f.SpurSpaltenBreite;
        f.TeilHöhe = std::max(1, f.SpurSpaltenHöhe / 20);
    } else {
        f.TeilBreite = std::max(1, f.SpurZeilenBreite / 15);
        f.TeilHöhe = std::max(1, f.SpurZeilenHöhe / 9);
    }
}
