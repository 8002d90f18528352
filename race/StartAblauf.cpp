/*
 * Runs the traffic-light countdown before the go on the shared StartAblauf state. StartAblaufLaden
 * computes the duration and arms a 500 ms single-shot release, StartAblaufTakt advances the tick
 * count E after the release, and StartAblaufTimer turns E into screen lamps, interface lamps,
 * countdown sounds and finally the go. Every change is reported through StartAblaufBeobachter. The
 * sequence ends in schließen: either the go through the run control's StartAblaufEntladen, or, on
 * a false-start abort, a direct switch to the running phase so that the following Abbrechen ends
 * the heat.
 */
#include "race/StartAblauf.h"

#include "race/RennAnbindung.h"
#include "race/Daten.h"
#include "shell/Einstellungen.h"
#include "race/RennAnzeige.h"
#include "race/Rennablauf.h"
#include "race/RennTexte.h"
#include "shell/modError.h"
#include "race/modSound.h"
#include "shell/modTimer.h"

#include <algorithm>
#include <cmath>
#include <random>

StartAblaufDaten StartAblauf;
Anschluss<void()> StartAblaufBeobachter{"StartAblauf.StartAblaufBeobachter"};
Anschluss<void()> StartAblaufGeschlossen{"StartAblauf.StartAblaufGeschlossen", AnschlussBasis::optional};

namespace {
std::mt19937 &zufall()
{
    // Seeded from the system once; StartAblaufZufallSetzen reseeds it so a run's delays can be
    // repeated.
    static std::mt19937 z{std::random_device{}()};
    return z;
}

ZkTimer &freigabeTimer()
{
    // Built once on first use; its timeout calls StartAblaufFreigeben, and every StartAblaufLaden
    // restarts this same timer.
    static ZkTimer *t = [] {
        auto *timer = new ZkTimer();
        timer->setSingleShot(true);
        timer->setInterval(500);
        QObject::connect(timer, &ZkTimer::timeout, [] { StartAblaufFreigeben(); });
        return timer;
    }();
    return *t;
}

int spurenAnzahlStart()
{
    // Clamped to 0..MaxSpuren, the range the power-off loop in FruehstartAbbruch walks.
    return std::clamp<int>(frmA.AnzahlSpuren, 0, MaxSpuren);
}

void geändert()
{
    if (StartAblaufBeobachter)
        sicher(QStringLiteral("frmStartAblauf.Anzeige "), [] { StartAblaufBeobachter(); });
}

void tonStart(const QString &name)
{
    if (frmA.Soundkarte)
        modSound::tonSpielen(name);
}

// Interface lamp `lampe` follows `an`; only changes are sent.
void lampeFolgt(int lampe, bool an)
{
    if (Daten.AmpelLampe[size_t(lampe)] == an)
        return;
    if (an)
        LampeEin(lampe);
    else
        LampeAus(lampe);
}

void alleLampenAus()
{
    for (int l = 1; l <= 5; ++l)
        LampeAus(l);
}

// The sequence ends.  `start`: the go (the run control's unload starts the
// race and sets the heat up again); otherwise a false-start abort: the
// sequence closes without power and without a new set-up, so the abort that
// follows ends this very heat.
void schließen(bool start)
{
    DatenModul &d = Daten;
    // Stopping the release timer first keeps a pending release from setting Freigabe after the
    // sequence has closed.
    freigabeTimer().stop();
    if (start) {
        Steuerung().StartAblaufEntladen();
    } else {
        // StartAblaufEntladen is not called on this path, so the sequence is marked over here and
        // the phase is moved to RennLäuft directly.
        d.StartAblaufBeendet = true;
        d.StartAblaufAktiv = false;
        d.RennStartZeitSetzen = true;
        SetZAblauf(Phase::RennenLäuft);
        ResetZeit();
        // With start type 0 the interface lamps are switched off so that no lamp stays lit after
        // the abort.
        if (frmA.parStarttyp == 0)
            alleLampenAus();
    }
    geändert();
    if (StartAblaufGeschlossen)
        sicher(QStringLiteral("frmStartAblauf.Form_Unload "), [] { StartAblaufGeschlossen(); });
}
} // namespace

void StartAblaufZufallSetzen(uint32_t seed)
{
    zufall().seed(seed);
}

void StartAblaufLaden()
{
    sicher(QStringLiteral("frmStartAblauf.Form_Load "), [] {
        const StartfensterDaten &a = frmA;
        StartAblaufDaten &s = StartAblauf;
        int r = 0;
        if (a.parMitZufallszeit) {
            std::uniform_real_distribution<double> gleich(0.0, 1.0);
            // Delay in ticks of 0.1 s. Example: parZufallszeitMin 1 and parZufallszeitMax 3 with a
            // draw of 0.05 give x = floor(1.5) = 1, which is below 10, so x becomes 11.
            int x = int(std::floor(10.0 * a.parZufallszeitMax * gleich(zufall())));
            if (x < 10 * a.parZufallszeitMin)
                x += 10 * a.parZufallszeitMin;
            r = std::max(0, x);
        }
        s.Zufallszeit = r;
        // Example: parStartdauer 5 and a delay of 11 give StartDauer 61, so the go comes at E =
        // 61.
        s.StartDauer = 10 * a.parStartdauer + r;
        s.Vergangen = 0;
        s.StartUnterbrochen = false;
        s.Lampe.fill(StartAblaufDaten::Dunkel);
        // -1 matches no value of f, so the first whole-second sound is always played.
        s.LetzterTonF = -1;
        Daten.StartAblaufAktiv = true;
        Daten.StartAblaufBeendet = false;
        alleLampenAus();
        s.Freigabe = false;
        // Until this timer fires, StartAblaufTimer holds E at 0.
        freigabeTimer().start();
        geändert();
    });
}

void StartAblaufZuruecksetzen()
{
    freigabeTimer().stop();
    // A default-constructed struct clears lamps, E and Freigabe; Daten.StartAblaufAktiv is left
    // unchanged here.
    StartAblauf = StartAblaufDaten();
}

void StartAblaufFreigeben()
{
    StartAblauf.Freigabe = true;
    StartAblauf.FreigabeMs = modTimer::PcZeitMs();
}

void StartAblaufTakt()
{
    sicher(QStringLiteral("frmStartAblauf.StartAblaufTimer "), [] {
        if (!Daten.StartAblaufAktiv)
            return;
        // E counts the ticks after the release (a tick at the very moment
        // of the release is not yet one of them).
        if (StartAblauf.Freigabe && !StartAblauf.StartUnterbrochen
            && modTimer::PcZeitMs() > StartAblauf.FreigabeMs)
            StartAblauf.Vergangen += 1;
        // StartAblaufTimer checks StartAblaufAktiv again, so it also works when called on its own.
        StartAblaufTimer();
    });
}

void StartAblaufTimer()
{
    sicher(QStringLiteral("frmStartAblauf.StartAblaufTimer "), [] {
        StartAblaufDaten &s = StartAblauf;
        const StartfensterDaten &a = frmA;
        if (!Daten.StartAblaufAktiv)
            return;
        // Before the release any count is discarded.
        if (!s.Freigabe)
            s.Vergangen = 0;
        const int E = s.Vergangen;
        // f counts down only the fixed part; during the random delay f is negative, so all red
        // pairs stay lit until the go. Example: parStartdauer 5 and E = 12 give f = 38, which is
        // below 50 and 40, so pairs 1+2 and 3+4 are red.
        const int f = 10 * a.parStartdauer - E;
        auto paar = [&](int erste, int farbe) {
            s.Lampe[size_t(erste)] = farbe;
            s.Lampe[size_t(erste + 1)] = farbe;
        };
        const int typ = a.parStarttyp;
        // The loops only ever set lamps lit; lamps go dark again only through the green switch, a
        // resume or a new load.
        if (typ == 0) {
            for (int k = 0; k < 5; ++k)
                if (f < 50 - 10 * k)
                    paar(1 + 2 * k, StartAblaufDaten::Rot);
        } else {
            // Green start (also for an unknown start type).
            for (int k = 0; k < 4; ++k)
                if (f < 40 - 10 * k)
                    paar(1 + 2 * k, StartAblaufDaten::Rot);
            // True for the last two ticks (0.2 s) before the go and at the go itself, random delay
            // included.
            if (s.StartDauer - E < 2) {
                for (int l = 1; l <= 8; ++l)
                    s.Lampe[size_t(l)] = StartAblaufDaten::Dunkel;
                paar(9, StartAblaufDaten::Gruen);
            }
        }
        auto an = [&](int l) { return s.Lampe[size_t(l)] != StartAblaufDaten::Dunkel; };
        // Type 2 drives only interface lamps 4 and 5: lamp 4 with the first red pair, lamp 5 with
        // the green pair 9+10.
        if (typ == 2) {
            lampeFolgt(4, an(1));
            lampeFolgt(5, an(9));
        } else {
            // Interface lamp l follows screen lamp 2l-1, the first lamp of its pair.
            for (int l = 1; l <= 5; ++l)
                lampeFolgt(l, an(2 * l - 1));
        }
        // f % 10 == 9 holds once per second; a negative f gives a remainder of at most 0 in C++,
        // so the random delay plays no countdown sound. LetzterTonF keeps a step that runs again
        // at the same f from playing the sound twice.
        if (!s.StartUnterbrochen && s.Freigabe && f % 10 == 9 && f != s.LetzterTonF) {
            s.LetzterTonF = f;
            // Example: f = 39 gives 3.9, rounded to 4, so parSoundStart4 plays; f = 9 rounds to 1
            // and plays parSoundStart1.
            const int sek = int(std::lround(f / 10.0));
            const QString &name = sek >= 5   ? a.parSoundStart
                                  : sek == 4 ? a.parSoundStart4
                                  : sek == 3 ? a.parSoundStart3
                                  : sek == 2 ? a.parSoundStart2
                                             : a.parSoundStart1;
            tonStart(name);
        }
        geändert();
        if (E >= s.StartDauer) {
            tonStart(a.parSoundStart0);
            schließen(true);
        }
    });
}

void StartAblaufPause()
{
    sicher(QStringLiteral("frmStartAblauf.Command2_Click "), [] {
        StartAblauf.StartUnterbrochen = true;
        geändert();
    });
}

void StartAblaufFortsetzen()
{
    sicher(QStringLiteral("frmStartAblauf.Command3_Click "), [] {
        StartAblauf.StartUnterbrochen = false;
        // The screen lamps are cleared, and the next step relights those whose threshold f has
        // already passed.
        StartAblauf.Lampe.fill(StartAblaufDaten::Dunkel);
        geändert();
    });
}

void StartAblaufUeberspringen()
{
    sicher(QStringLiteral("frmStartAblauf.Command1_Click "), [] {
        // A skip is ignored unless the sequence is active, and otherwise ends it the same way as
        // the go.
        if (Daten.StartAblaufAktiv)
            schließen(true);
    });
}

void FruehstartAbbruch()
{
    sicher(QStringLiteral("frmRennFenster.FruehstartAbbruch "), [] {
        DatenModul &d = Daten;
        // Nothing happens unless a false start is pending and aborting on a false start is
        // configured.
        if (!(d.Fruehstart && frmA.parAbbruchFruehstart))
            return;
        // The lane is read before Fruehstart is cleared, because it is needed for the message
        // line.
        const int spur = d.FruehstartSpur;
        // The cars had power for the false-start watch: stop them at once.
        for (int s = 1; s <= spurenAnzahlStart(); ++s)
            SpurStromAus(s);
        // Closing without the go leaves this heat in place for Abbrechen to end.
        if (d.StartAblaufAktiv)
            schließen(false);
        Steuerung().Abbrechen();
        d.Fruehstart = false;
        Anzeige.MeldezeileRot = true;
        Anzeige.Meldezeile = RennTextOhneKuerzel(225) + QStringLiteral(" ") + RennTextOhneKuerzel(104) + QString::number(spur);
        AnzeigeGeändert();
    });
}
