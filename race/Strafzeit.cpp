/*
 * Serves lane penalties using per-lane flags in Daten together with lengths, pending seconds and
 * texts in StrafzeitMerker. StrafeVergeben only records a penalty as pending. StrafzeitSchritt
 * runs once per tick: it first starts pending penalties (anstehendeBeginnen), then counts the
 * running ones, ends those that are served and rebuilds the red message line (laufendeZaehlen). A
 * started penalty cuts the lane's power, and a served one restores it.
 */
#include "race/Strafzeit.h"

#include "race/RennAnbindung.h"
#include "shell/Einstellungen.h"
#include "race/RennAnzeige.h"
#include "race/RennTexte.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <algorithm>

StrafzeitMerkerDaten StrafzeitMerker;

namespace {
int spurenAnzahlStrafe()
{
    return std::clamp<int>(frmA.AnzahlSpuren, 0, MaxSpuren);
}

void meldezeileRot(const QString &text)
{
    Anzeige.MeldezeileRot = true;
    Anzeige.Meldezeile = text;
}

QString spurText(int spur)
{
    return RennTextOhneKuerzel(104) + QStringLiteral(": ") + QString::number(spur);
}

void strafeBeginnen(int spur, bool fruehstart)
{
    DatenModul &d = Daten;
    StrafzeitMerkerDaten &m = StrafzeitMerker;
    d.StrafeAktiv[spur] = true;
    d.StrafeZaehler[spur] = 0;
    m.IstFruehstart[spur] = fruehstart;
    // The length is fixed here in ticks of 0.1 s: parStrafzeit for a false start, otherwise the
    // lane's pending dialog seconds, falling back to Daten.StrafzeitVorgabe. Example: 5 seconds
    // give 50 ticks.
    if (fruehstart) {
        m.Länge[spur] = 10 * frmA.parStrafzeit;
    } else {
        const int s = m.Vorgabe[spur] > 0 ? m.Vorgabe[spur] : d.StrafzeitVorgabe;
        m.Länge[spur] = 10 * s;
    }
    // The pending seconds are used up, so a later dialog penalty for this lane starts from zero.
    m.Vorgabe[spur] = 0;
    if (d.SpurRelais[spur])
        SpurStromAus(spur);
}

// Loop 1: penalties that wait to be served.
void anstehendeBeginnen()
{
    DatenModul &d = Daten;
    for (int i = 1; i <= spurenAnzahlStrafe(); ++i) {
        if (!d.StrafeAnstehend[i])
            continue;
        if (d.StrafeAktiv[i]) {
            // serving: the lane stays without power
            if (d.SpurRelais[i])
                SpurStromAus(i);
            continue;
        }
        if (d.FruehstartGemacht[i]) {
            // False start: the penalty starts with the race.
            meldezeileRot(RennTextOhneKuerzel(225));
            strafeBeginnen(i, true);
        } else if (frmA.parStrafeStartZiel == 1) {
            meldezeileRot(RennTextOhneKuerzel(226) + QStringLiteral(" ") + RennTextOhneKuerzel(104) + QString::number(i));
            // With parStrafeStartZiel 1 the penalty waits for the lane's impulse flag
            // SpurImpulsVorher, and the message is rewritten on every tick until then.
            if (RennFenster.SpurImpulsVorher[i])
                strafeBeginnen(i, false);
        } else {
            strafeBeginnen(i, false);
        }
    }
}

// Loop 2: penalties being served.
void laufendeZaehlen()
{
    DatenModul &d = Daten;
    StrafzeitMerkerDaten &m = StrafzeitMerker;
    const RennFensterDaten &r = RennFenster;
    // During a caution and its restart the counters stand still, but the texts and the end check
    // still run.
    const bool chaos = r.ChaosIstAktiv || r.ChaosNachlaufAktiv;
    bool bearbeitet = false;
    bool beendet = false;
    for (int i = 1; i <= spurenAnzahlStrafe(); ++i) {
        if (!d.StrafeAktiv[i])
            continue;
        bearbeitet = true;
        if (!chaos)
            d.StrafeZaehler[i] += 1;
        const int L = m.Länge[i];
        // A false-start penalty under parAbbruchFruehstart shows only the lane, without a
        // countdown.
        if (m.IstFruehstart[i] && frmA.parAbbruchFruehstart)
            m.Text[i] = spurText(i) + QLatin1Char('\r');
        else
            m.Text[i] = spurText(i) + QStringLiteral(" - ") + RennTextOhneKuerzel(245) + QStringLiteral(": ")
                        + Fmt((d.StrafeZaehler[i] - L) / 10.0, 1) + QStringLiteral(" s\r");
        // Ends one tick after the counter equals L: a length of 50 ends on the 51st counted tick.
        if (d.StrafeZaehler[i] > L) {
            // served
            d.StrafeZaehler[i] = 0;
            d.StrafeAktiv[i] = false;
            SpurStromEin(i);
            d.StrafeAnstehend[i] = false;
            // The global false-start flag is cleared as well, so the false-start lane books laps
            // again.
            d.Fruehstart = false;
            d.FruehstartGemacht[i] = false;
            d.StrafAbzug[i] = modTimer::PcZeit() - d.FruehstartZeit[i];
            m.IstFruehstart[i] = false;
            m.Länge[i] = 0;
            m.Text[i].clear();
            beendet = true;
        }
    }
    // When no lane was serving, the message line is left as it is.
    if (!bearbeitet)
        return;
    QString zeilen;
    for (int i = 1; i <= spurenAnzahlStrafe(); ++i)
        if (d.StrafeAktiv[i])
            zeilen += m.Text[i];
    // The line is blanked only if the last penalty ended in this tick; otherwise an existing
    // message stays.
    if (zeilen.isEmpty()) {
        if (beendet) {
            Anzeige.MeldezeileRot = false;
            Anzeige.Meldezeile = QStringLiteral(" ");
        }
    } else {
        Anzeige.Meldezeile = zeilen;
    }
}
} // namespace

void StrafeVergeben(int spur, int sekunden)
{
    sicher(QStringLiteral("frmStrafzeit.cmdOk_Click "), [&] {
        if (spur < 1 || spur > spurenAnzahlStrafe() || sekunden < 1)
            return;
        DatenModul &d = Daten;
        StrafzeitMerkerDaten &m = StrafzeitMerker;
        // A serving lane gets 10 ticks per second added to its fixed length, a pending lane adds
        // to its unstarted seconds, and any other lane gets the seconds as its pending value.
        if (d.StrafeAktiv[spur]) {
            // already serving: the new penalty adds to this lane only
            m.Länge[spur] += 10 * sekunden;
        } else if (d.StrafeAnstehend[spur]) {
            m.Vorgabe[spur] = (m.Vorgabe[spur] > 0 ? m.Vorgabe[spur] : 0) + sekunden;
        } else {
            m.Vorgabe[spur] = sekunden;
        }
        d.StrafeAnstehend[spur] = true;
        // Shared by all lanes; strafeBeginnen uses it only for a lane without pending seconds of
        // its own.
        d.StrafzeitVorgabe = sekunden;
        d.RennDatenNeu = true;
    });
}

void StrafzeitSchritt()
{
    sicher(QStringLiteral("frmRennFenster.Strafzeit "), [] {
        anstehendeBeginnen();
        RennFenster.ErsterTakt = false;
        laufendeZaehlen();
        AnzeigeGeändert();
    });
}
