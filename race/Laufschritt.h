// The steps of the run control's tick (RennSteuerung::Takt, every 100 ms).
//
// Each step is one small class: it looks at the race state itself and does
// nothing when it has nothing to do.  The run control builds the list once
// (LaufschritteBauen, Laufschritte.cpp) and runs it in this order on every
// tick:
//
//   KnöpfeVerbergen   line-up states: the race buttons hidden
//   MessenAktiv       mMessenAktiv
//   Startzeit         the race clock restarts when a heat has just begun
//   Verbindung        link to the track lost or back (red message line)
//   Laufuhr           ZeitZähler100Ms from the PC clock
//   Pausenzähler      line-up states: PauseZaehler counts
//   Startablauf       Startampel: the start sequence (Ablauf.StartAblaufTimer)
//   Rennzeit          a running heat: the race time; decides whether the
//                     three steps after it run in this tick
//   Chaos             the caution (Ablauf.ChaosBearbeitung)
//   Balkenanzeige     the progress bar
//   Rennendeprüfung   PrüfeRennende
//   Centerbetrieb     centre operation's countdown (Ablauf.Centerschritt)
//   Rennende          a finished heat: RennEnde
//   Strafzeit         a running heat: the penalties (Ablauf.Strafzeitschritt)
//   Fokus             the focus to Weiter or to the caution button
//   Frühstartabbruch  a false start aborts the start (Ablauf.FruehstartAbbruch)
//
// A step may end the tick (Fortgang::TaktEnde): the steps after it do not
// run in this tick (none of the steps above does so today).  An error thrown by a step ends the tick as well; the
// run control logs it under the tick's tag in "Fehler.txt".  The caution and
// the penalty step catch their own errors (tags "ChaosBearbeitung " and
// "Strafzeit "), so that the tick goes on after them.
#pragma once

#include <QStringList>
#include <memory>
#include <vector>

class RennSteuerung;

enum class Fortgang { Weiter, TaktEnde };

// What the steps of one tick share.
struct Taktlage {
    RennSteuerung &steuerung;
    double jetzt; // the PC clock at the start of the tick (s)
    // Set by Rennzeit: the race time runs and is past 0.2 s.  Caution, bar
    // and end check follow this one decision even when the caution changes
    // the state on the way.
    bool rennzeitLäuft = false;
};

class Laufschritt {
public:
    virtual ~Laufschritt();
    virtual Fortgang ausführen(Taktlage &lage) = 0;
    virtual const char *name() const = 0;
};

// An ordered list of steps.
class Laufschrittfolge {
public:
    void anhängen(std::unique_ptr<Laufschritt> schritt);
    // Runs the steps in order until one ends the tick; TaktEnde when one did.
    Fortgang ausführen(Taktlage &lage) const;
    // The names of the steps, in order.
    QStringList namen() const;

private:
    std::vector<std::unique_ptr<Laufschritt>> m_schritte;
};

// The steps of the run control's tick, in their order (see above).
Laufschrittfolge LaufschritteBauen();
