#include "race/Centerbetrieb.h"

#include "race/Daten.h"
#include "race/RennAnbindung.h"
#include "race/RennAnzeige.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <algorithm>

namespace Center {
Anschluss<void()> Beobachter{"Center.Beobachter", AnschlussBasis::optional};

namespace {
const QString TAG_CENTER = QStringLiteral("frmFahrzeit.");

// The clock reference of a lane whose time is running: at `bezugMs` it had
// `bezugRest` ticks left.
struct Uhr {
    ProSpur<bool> läuft{};
    ProSpur<qint64> bezugMs{};
    ProSpur<int32_t> bezugRest{};
    int takt = 0; // FahrzeitTakt: ticks since the last display of the remaining times
};

Uhr &uhr()
{
    static Uhr u;
    return u;
}

int anzahl()
{
    return std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren);
}

bool gültig(int spur)
{
    return spur >= 1 && spur <= MaxSpuren;
}

// A caution and its restart countdown: every lane is without power, so no
// lane's time runs.
bool chaos()
{
    return RennFenster.ChaosIstAktiv || RennFenster.ChaosNachlaufAktiv;
}

void melden()
{
    if (Beobachter)
        Beobachter();
}

// Brings a running lane's remaining time up to `jetzt`; the power goes off
// when the lane is down to its last tick.
void nachführen(int s, qint64 jetzt)
{
    Uhr &u = uhr();
    if (!u.läuft[s])
        return;
    const int32_t alt = Daten.FahrzeitRest[s];
    const qint64 verbraucht = std::max<qint64>(0, jetzt - u.bezugMs[s]) / 100;
    const int32_t neu = int32_t(std::max<qint64>(0, qint64(u.bezugRest[s]) - verbraucht));
    if (neu >= alt)
        return;
    Daten.FahrzeitRest[s] = neu;
    if (alt > 1 && neu <= 1)
        SpurStromAus(s);
    if (neu == 0)
        u.läuft[s] = false;
}

// The lane's time runs from now on when it is started, has time and no
// caution holds it; otherwise it stands.
void bezugSetzen(int s, qint64 jetzt)
{
    Uhr &u = uhr();
    u.läuft[s] = Daten.FahrzeitRest[s] > 0 && !Daten.FahrzeitPause[s] && !chaos();
    u.bezugMs[s] = jetzt;
    u.bezugRest[s] = Daten.FahrzeitRest[s];
}

void stromNachFlag(int s)
{
    // During a caution every lane stays without power; the end of the
    // caution gives it back to the lanes with time.
    if (!Daten.FahrzeitPause[s] && Daten.FahrzeitRest[s] > 0 && !chaos())
        SpurStromEin(s);
    else
        SpurStromAus(s);
}
} // namespace

int Plus(int minuten)
{
    return minuten <= 45 ? minuten + 15 : MinutenMax;
}

int Minus(int minuten)
{
    return minuten >= 16 ? minuten - 15 : MinutenMin;
}

int MinutenAusText(const QString &text, int max)
{
    bool ok = false;
    const int w = text.trimmed().toInt(&ok);
    return ok && w > 0 && w <= max ? w : -1;
}

void Zubuchen(int spur, int minuten)
{
    sicher(TAG_CENTER + QStringLiteral("Command1_Click "), [&] {
        if (!gültig(spur))
            return;
        const qint64 jetzt = modTimer::PcZeitMs();
        nachführen(spur, jetzt);
        Daten.FahrzeitRest[spur] += std::clamp(minuten, MinutenMin, MinutenMax) * TicksProMinute;
        Daten.FahrzeitPause[spur] = true;
        bezugSetzen(spur, jetzt);
        melden();
    });
}

void Starten(int spur)
{
    sicher(TAG_CENTER + QStringLiteral("Command2_Click "), [&] {
        if (!gültig(spur))
            return;
        const qint64 jetzt = modTimer::PcZeitMs();
        nachführen(spur, jetzt);
        Daten.FahrzeitPause[spur] = false;
        // A lane without time gets power all the same (the operator's
        // choice); its time does not run.  A caution keeps it off.
        if (!chaos())
            SpurStromEin(spur);
        bezugSetzen(spur, jetzt);
        melden();
    });
}

void Stoppen(int spur)
{
    sicher(TAG_CENTER + QStringLiteral("Command2_Click "), [&] {
        if (!gültig(spur))
            return;
        const qint64 jetzt = modTimer::PcZeitMs();
        nachführen(spur, jetzt);
        Daten.FahrzeitPause[spur] = true;
        SpurStromAus(spur);
        bezugSetzen(spur, jetzt);
        melden();
    });
}

void StartStop(int spur)
{
    if (gültig(spur))
        Daten.FahrzeitPause[spur] ? Starten(spur) : Stoppen(spur);
}

void Ende(int spur)
{
    sicher(TAG_CENTER + QStringLiteral("cmdEnde_Click "), [&] {
        if (!gültig(spur))
            return;
        Daten.FahrzeitRest[spur] = 0;
        SpurStromAus(spur);
        Daten.FahrzeitPause[spur] = false;
        bezugSetzen(spur, modTimer::PcZeitMs());
        melden();
    });
}

void AlleStarten()
{
    for (int s = 1; s <= anzahl(); ++s)
        if (Daten.FahrzeitRest[s] > 0 && Daten.FahrzeitPause[s])
            Starten(s);
}

void AlleStoppen()
{
    for (int s = 1; s <= anzahl(); ++s)
        if (!Daten.FahrzeitPause[s])
            Stoppen(s);
}

void AlleBeenden()
{
    for (int s = 1; s <= anzahl(); ++s)
        Ende(s);
}

int QuelleAusBeschriftung(const QString &beschriftung)
{
    int quelle = 0;
    for (int s = 1; s <= anzahl(); ++s)
        if (Daten.SpurBezeichnung[s] == beschriftung)
            quelle = s;
    return quelle;
}

void Tauschen(int s, int t)
{
    sicher(TAG_CENTER + QStringLiteral("lblSpur_DragDrop "), [&] {
        if (!gültig(s) || !gültig(t) || s == t)
            return;
        const qint64 jetzt = modTimer::PcZeitMs();
        nachführen(s, jetzt);
        nachführen(t, jetzt);
        DatenModul &d = Daten;
        std::swap(d.FahrzeitRest[s], d.FahrzeitRest[t]);
        std::swap(d.FahrzeitPause[s], d.FahrzeitPause[t]);
        std::swap(d.FahrzeitFahrer[s], d.FahrzeitFahrer[t]);
        std::swap(d.FahrzeitAuto[s], d.FahrzeitAuto[t]);
        for (int spur : {t, s}) {
            stromNachFlag(spur);
            bezugSetzen(spur, jetzt);
        }
        melden();
    });
}

QString RestText(int spur)
{
    return gültig(spur) ? MsToHMinSek(Daten.FahrzeitRest[spur], false) : QString();
}

void Centerschritt()
{
    sicher(QStringLiteral("frmRennFenster.Timer1_Timer "), [] {
        Uhr &u = uhr();
        const qint64 jetzt = modTimer::PcZeitMs();
        u.takt += 1;
        for (int s = 1; s <= anzahl(); ++s) {
            const bool soll = Daten.FahrzeitRest[s] > 0 && !Daten.FahrzeitPause[s] && !chaos();
            if (soll && u.läuft[s])
                nachführen(s, jetzt);
            else if (soll != u.läuft[s])
                bezugSetzen(s, jetzt); // a caution began or ended: the time stands or runs from now
        }
        if (u.takt > 9) {
            u.takt = 0;
            bool anzeige = false;
            for (int s = 1; s <= anzahl(); ++s) {
                if (Daten.FahrzeitRest[s] <= 0 || Daten.FahrzeitPause[s])
                    continue;
                if (!Daten.FahrzeitFensterOffen) {
                    Anzeige.slot[FensterNrBerechnen(s)].Position = RestText(s);
                    anzeige = true;
                }
            }
            if (Daten.FahrzeitFensterOffen)
                melden();
            if (anzeige)
                AnzeigeGeändert();
        }
    });
}

void FensterGeöffnet()
{
    Daten.RennDatenNeu = true;
    Daten.FahrzeitFensterOffen = true;
}

void FensterGeschlossen()
{
    sicher(TAG_CENTER + QStringLiteral("Form_Unload "), [] {
        Daten.FahrzeitFensterOffen = false;
        for (int s = 1; s <= anzahl(); ++s) {
            SlotAnzeige &sl = Anzeige.slot[FensterNrBerechnen(s)];
            sl.Name = Daten.FahrzeitFahrer[s];
            sl.Auto = Daten.FahrzeitAuto[s];
        }
        AnzeigeGeändert();
    });
}

void Zurücksetzen()
{
    uhr() = Uhr();
}
} // namespace Center
