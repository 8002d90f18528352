// The steps of the run control's tick (Laufschritt.h), in their order.
#include "race/Laufschritt.h"
#include "race/Rennablauf.h"
#include "race/RennablaufIntern.h"
#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"

#include "race/RennAnbindung.h"
#include "race/RennAnzeige.h"
#include "race/RennTexte.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"

using namespace rennablauf;

Laufschritt::~Laufschritt() = default;

void Laufschrittfolge::anhängen(std::unique_ptr<Laufschritt> schritt)
{
    m_schritte.push_back(std::move(schritt));
}

// Runs the steps in list order. The first step that returns TaktEnde stops the loop, so the later
// steps skip this tick. An empty list gives Weiter. Nothing here catches a step's exception, so a
// throwing step leaves this loop and the remaining steps do not run.
Fortgang Laufschrittfolge::ausführen(Taktlage &lage) const
{
    for (const auto &schritt : m_schritte)
        if (schritt->ausführen(lage) == Fortgang::TaktEnde)
            return Fortgang::TaktEnde;
    return Fortgang::Weiter;
}

// The names are read as UTF-8 because several contain umlauts, such as "Frühstartabbruch" and
// "Rennendeprüfung".
QStringList Laufschrittfolge::namen() const
{
    QStringList n;
    for (const auto &schritt : m_schritte)
        n << QString::fromUtf8(schritt->name());
    return n;
}

namespace {
// The line-up states are the two prepared phases, QualiBereit and RennenBereit.
bool imAufstellungszustand()
{
    return zustand({Phase::QualiBereit, Phase::RennenBereit});
}

// A running heat means one with or without a start sequence. LaufOhneMessung is not in the list,
// so the steps gated by imLauf do nothing in that phase.
bool imLauf()
{
    return zustand({Phase::LaufOhneAmpel, Phase::RennenLäuft});
}

// The finished states are QualiFertig and RennenBeendet. SerieBeendet is not in the list.
bool beendet()
{
    return zustand({Phase::QualiFertig, Phase::RennenBeendet});
}

// While the line-up window is up, the race window offers no buttons.
class KnöpfeVerbergen final : public Laufschritt {
public:
    const char *name() const override { return "KnöpfeVerbergen"; }
    Fortgang ausführen(Taktlage &) override
    {
        if (imAufstellungszustand())
            knöpfeVerbergen();
        return Fortgang::Weiter;
    }
};

class MessenAktiv final : public Laufschritt {
public:
    const char *name() const override { return "MessenAktiv"; }
    Fortgang ausführen(Taktlage &lage) override
    {
        lage.steuerung.mMessenAktiv();
        return Fortgang::Weiter;
    }
};

// A heat that has just begun (RennStartZeitSetzen) starts its clock now.
class Startzeit final : public Laufschritt {
public:
    const char *name() const override { return "Startzeit"; }
    Fortgang ausführen(Taktlage &lage) override
    {
        RennFensterDaten &f = RennFenster;
        // This step runs before Laufuhr, so the same tick measures the clock from the new start
        // and ZeitZähler100Ms comes out at 0. RennDauer100ms is zeroed as well, so the old heat's
        // race time is never shown. The flag is cleared so the restart happens only once.
        if (Daten.RennStartZeitSetzen) {
            f.LaufdauerTimerRennbeginn = lage.jetzt;
            f.RennDauer100ms = f.ZeitZähler100Ms = 0;
            Daten.RennStartZeitSetzen = false;
        }
        return Fortgang::Weiter;
    }
};

// The link to the track: while it is lost during a heat the message line
// says so in red on every tick; when it comes back, once.
class Verbindung final : public Laufschritt {
public:
    const char *name() const override { return "Verbindung"; }
    Fortgang ausführen(Taktlage &) override
    {
        RennFensterDaten &f = RennFenster;
        // Startampel counts as running, so a link lost during the start sequence is reported too.
        // Once RennFertig is set, a lost link is no longer reported.
        const bool laufend = zustand({Phase::LaufOhneAmpel, Phase::Startampel, Phase::RennenLäuft})
                             && !Daten.RennFertig;
        const bool ok = Bahn.VerbindungOK.oder(true);
        if (!ok && laufend) {
            // The log line is written only on the change from connected to lost. The red message
            // and the banner text are set again on every tick of the loss.
            if (!f.VerbindungWeg) {
                f.VerbindungWeg = true;
                logZeile(QStringLiteral("VerbindungWeg"), QStringLiteral("LNr") + QString::number(Daten.LaufNr));
            }
            meldungRot(textOder(zusatztext::txtVerbindungWeg, "Verbindung zur Bahn unterbrochen!"));
            Anzeige.VerbindungWegText = textOder(zusatztext::txtKeineVerbindung, "KEINE VERBINDUNG");
        } else if (f.VerbindungWeg) {
            f.VerbindungWeg = false;
            Anzeige.VerbindungWegText.clear();
            if (ok) {
                f.MeldungText = textOder(zusatztext::txtVerbindungWieder, "Verbindung zur Bahn wieder hergestellt");
                f.MeldungRot = false;
            }
        }
        return Fortgang::Weiter;
    }
};

// The clock of the heat in ticks since its start.
class Laufuhr final : public Laufschritt {
public:
    const char *name() const override { return "Laufuhr"; }
    Fortgang ausführen(Taktlage &lage) override
    {
        RennFensterDaten &f = RennFenster;
        f.LaufdauerTimer = lage.jetzt;
        // This step runs in every phase. Example: heat start 100.00 s, now 112.34 s gives 10 ×
        // 12.34 = 123.4 ticks before tickRunden.
        f.ZeitZähler100Ms = tickRunden(10.0 * (f.LaufdauerTimer - f.LaufdauerTimerRennbeginn));
        return Fortgang::Weiter;
    }
};

class Pausenzähler final : public Laufschritt {
public:
    const char *name() const override { return "Pausenzähler"; }
    Fortgang ausführen(Taktlage &) override
    {
        if (imAufstellungszustand()) {
            // The counter counts ticks only while a line-up state holds. Past 32000 it starts
            // again at 10, not at 0.
            Daten.PauseZaehler += 1;
            if (Daten.PauseZaehler > 32000)
                Daten.PauseZaehler = 10;
        }
        return Fortgang::Weiter;
    }
};

class Startablauf final : public Laufschritt {
public:
    const char *name() const override { return "Startablauf"; }
    Fortgang ausführen(Taktlage &) override
    {
        // The hook is run only while both the phase and the sequence flag say the start sequence
        // is active.
        if (Daten.ZAblauf == Phase::Startampel && Daten.StartAblaufAktiv)
            Ablauf.StartAblaufTimer();
        return Fortgang::Weiter;
    }
};

// The race time: the clock less the cautions.  Past its first 0.2 s the
// caution, the bar and the end check follow in this tick.
class Rennzeit final : public Laufschritt {
public:
    const char *name() const override { return "Rennzeit"; }
    Fortgang ausführen(Taktlage &lage) override
    {
        RennFensterDaten &f = RennFenster;
        // The flag is cleared on every tick, so Chaos, Balkenanzeige and Rennendeprüfung run only
        // when this tick's own check sets it again.
        lage.rennzeitLäuft = false;
        // While the start sequence is still active, the race time does not run, even in a phase
        // that counts as a running heat.
        if (imLauf() && !Daten.StartAblaufAktiv) {
            // The race time is the clock less the finished cautions (ChaosDauer100MS) and less the
            // current caution (ChaosDauer). Example: 600 ticks on the clock, 50 in finished
            // cautions and 20 in the current one give 530 ticks, shown without hundredths as
            // "0:53".
            f.RennDauer100ms = tickRunden(f.ZeitZähler100Ms - f.ChaosDauer100MS - f.ChaosDauer);
            Anzeige.rest = MsToHMinSek(f.RennDauer100ms, false);
            // The threshold of 2 ticks is the 0.2 s after which the caution, the bar and the end
            // check take part in the tick.
            lage.rennzeitLäuft = f.RennDauer100ms > 2;
        }
        return Fortgang::Weiter;
    }
};

class Chaos final : public Laufschritt {
public:
    const char *name() const override { return "Chaos"; }
    Fortgang ausführen(Taktlage &lage) override
    {
        if (lage.rennzeitLäuft)
            sicher(TAG + QStringLiteral("ChaosBearbeitung "), [] { Ablauf.ChaosBearbeitung(); });
        return Fortgang::Weiter;
    }
};

class Balkenanzeige final : public Laufschritt {
public:
    const char *name() const override { return "Balkenanzeige"; }
    Fortgang ausführen(Taktlage &lage) override
    {
        if (lage.rennzeitLäuft)
            lage.steuerung.Balkenanzeige();
        return Fortgang::Weiter;
    }
};

class Rennendeprüfung final : public Laufschritt {
public:
    const char *name() const override { return "Rennendeprüfung"; }
    Fortgang ausführen(Taktlage &lage) override
    {
        if (lage.rennzeitLäuft)
            lage.steuerung.PrüfeRennende();
        return Fortgang::Weiter;
    }
};

// Centre operation's countdown (it stands while a caution is active).
class Centerbetrieb final : public Laufschritt {
public:
    const char *name() const override { return "Centerbetrieb"; }
    Fortgang ausführen(Taktlage &) override
    {
        // The countdown step is not gated on the phase or on rennzeitLäuft; it runs on every tick
        // while centre operation is on.
        if (Daten.Centerbetrieb)
            Ablauf.Centerschritt();
        return Fortgang::Weiter;
    }
};

// A finished heat: the end processing, on every tick until the next heat.
class Rennende final : public Laufschritt {
public:
    const char *name() const override { return "Rennende"; }
    Fortgang ausführen(Taktlage &lage) override
    {
        // RennEnde is called again on every tick as long as the phase is finished and RennFertig
        // stays set.
        if (beendet() && Daten.RennFertig)
            lage.steuerung.RennEnde();
        return Fortgang::Weiter;
    }
};

class Strafzeit final : public Laufschritt {
public:
    const char *name() const override { return "Strafzeit"; }
    Fortgang ausführen(Taktlage &) override
    {
        if (imLauf()) {
            // ErsterTakt is cleared only after the penalty step has run, so that step still sees
            // it set on the first running tick.
            sicher(TAG + QStringLiteral("Strafzeit "), [] { Ablauf.Strafzeitschritt(); });
            RennFenster.ErsterTakt = false;
        }
        return Fortgang::Weiter;
    }
};

// Once per heat the focus goes to Weiter (finished) or to the caution
// button (running).
class Fokus final : public Laufschritt {
public:
    const char *name() const override { return "Fokus"; }
    Fortgang ausführen(Taktlage &) override
    {
        RennFensterDaten &f = RennFenster;
        // The Fokussiert flags make each focus request once. This step never resets them.
        if (beendet() && Anzeige.cmdweiterSichtbar && !f.WeiterFokussiert) {
            Anzeige.fokusWunsch = QStringLiteral("cmdweiter");
            f.WeiterFokussiert = true;
        }
        if (imLauf() && Anzeige.cmdChaosSichtbar && !f.ChaosFokussiert) {
            Anzeige.fokusWunsch = QStringLiteral("cmdChaos");
            f.ChaosFokussiert = true;
        }
        return Fortgang::Weiter;
    }
};

class Frühstartabbruch final : public Laufschritt {
public:
    const char *name() const override { return "Frühstartabbruch"; }
    Fortgang ausführen(Taktlage &) override
    {
        // This depends only on the flag and the setting, not on the phase, so the abort hook is
        // called on every tick while Fruehstart stays set.
        if (Daten.Fruehstart && frmA.parAbbruchFruehstart)
            Ablauf.FruehstartAbbruch();
        return Fortgang::Weiter;
    }
};

template <class S> void dazu(Laufschrittfolge &folge)
{
    folge.anhängen(std::make_unique<S>());
}

// Inside the namespace, so that the step names win over any of the program's
// global names.
Laufschrittfolge bauen()
{
    // The order carries data between steps. Startzeit must come before Laufuhr so a new heat's
    // clock starts at 0. Laufuhr must come before Rennzeit, which needs this tick's
    // ZeitZähler100Ms. Rennzeit must come before the three steps that read lage.rennzeitLäuft.
    Laufschrittfolge folge;
    dazu<KnöpfeVerbergen>(folge);
    dazu<MessenAktiv>(folge);
    dazu<Startzeit>(folge);
    dazu<Verbindung>(folge);
    dazu<Laufuhr>(folge);
    dazu<Pausenzähler>(folge);
    dazu<Startablauf>(folge);
    dazu<Rennzeit>(folge);
    dazu<Chaos>(folge);
    dazu<Balkenanzeige>(folge);
    dazu<Rennendeprüfung>(folge);
    dazu<Centerbetrieb>(folge);
    dazu<Rennende>(folge);
    dazu<Strafzeit>(folge);
    dazu<Fokus>(folge);
    dazu<Frühstartabbruch>(folge);
    return folge;
}
} // namespace

// Each call builds and returns a new, independent list.
Laufschrittfolge LaufschritteBauen()
{
    return bauen();
}
