/*
 * Counts laps for a heat. A lane crossing enters through SpurImpuls, or by hand through
 * lblRunden_Click or StartfensterTaste, and is filtered by lane, phase and measuring state.
 * PrüfeRundenzeit then classes it as a false start, a first crossing, a valid lap or a refused
 * lap, and ImpulsAuswerten reads those flags to book the lap with RundenDatenBerechnen and check
 * personal bests and records with PrüfeBestzeit. All state is shared through Daten, RennFenster
 * and the settings in frmA, so PrüfeRundenzeit must run before ImpulsAuswerten. PositionsAnzeige
 * ranks the lanes either by laps and total time or by running average over the series standings.
 */
#include "race/Rundenzaehlung.h"

#include "race/RennAnbindung.h"
#include "race/Daten.h"
#include "shell/Einstellungen.h"
#include "race/RennBeobachter.h"
#include "shell/modError.h"
#include "shell/modT.h"
#include "race/modSound.h"
#include "shell/modTimer.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
qint64 inMs(double sekunden)
{
    // Rounds to whole milliseconds so that time comparisons ignore floating-point noise: 2.0004 s
    // gives 2000 ms.
    return qint64(std::llround(sekunden * 1000.0));
}

QString f3(double d)
{
    return QString::number(d, 'f', 3);
}

void logZeile(const QString &art, int spur, const QString &name, const QString &zeitText, double wert)
{
    // Writes only in a series race with parSRLoggen set; in every other case the call does
    // nothing.
    if (Daten.Serienrennen && frmA.parSRLoggen)
        RennLogZeile(art, spur, name, zeitText, wert);
}

bool hatFahrer(int spur)
{
    const QString &f = Daten.TeilnFahrer[spur];
    // A name of a single space counts as no driver, the same as an empty name.
    return !f.isEmpty() && f != QLatin1String(" ");
}

// A lap t beats the record R when it is at least 1 ms faster; a record below
// 0.1 s counts as none, and then any lap above 0.1 s is a record.
bool schlägtRekord(double t, double R)
{
    const qint64 tMs = inMs(t);
    // Example: R = 5.123 gives a threshold of 5122 ms, so t = 5.122 beats it, while t = 5.1225
    // rounds to 5123 ms and does not. Any R below 1 is replaced by 1000 s as the reference.
    const qint64 schwelle = inMs(R >= 1 ? R : 1000.0) - 1;
    return tMs <= schwelle || (R < 0.1 && tMs > 100);
}

void setupsDesFahrers(const QString &fahrer, std::array<QString, 6> &setup)
{
    for (auto &s : setup)
        s.clear();
    // The car is found through the driver's id, and the lookups fall back to 0.
    const long fahrerId = Stammdaten.FahrerIdErmitteln.oder(0L, fahrer);
    const long autoId = Stammdaten.AutoIdAusFahrerId.oder(0L, fahrerId);
    // Slot 0 stays cleared, and slots 1 to 5 take the car's setups.
    for (int i = 1; i <= 5; ++i)
        setup[size_t(i)] = Stammdaten.SetupAusId.oder(QString(), autoId, i);
}

QString heute()
{
    return modT::DatumText(QDate::currentDate());
}

void spurRekordSetzen(int spur, double t)
{
    DatenModul &d = Daten;
    d.SpurRekordZeit[spur] = t;
    d.SpurRekordFahrer[spur] = d.TeilnFahrer[spur];
    d.SpurRekordAuto[spur] = d.TeilnAuto[spur];
    setupsDesFahrers(d.TeilnFahrer[spur], d.SpurRekordSetup[spur]);
    d.SpurRekordDatum[spur] = heute();
    // Both the lane flag and the global flag are set, so display code can see that any record
    // changed.
    d.SpurRekordNeu[spur] = true;
    d.RekordeNeu = true;
}

// The false start of a lane during the start sequence.
void fruehstartEintragen(int spur)
{
    Daten.Fruehstart = true;
    Daten.FruehstartGemacht[spur] = true;
    // With abort on false start, the lane is only remembered. Otherwise a penalty is queued and
    // the lane's power is cut if its relay is on.
    if (frmA.parAbbruchFruehstart) {
        Daten.FruehstartSpur = spur;
    } else {
        Daten.StrafeAnstehend[spur] = true;
        if (Daten.SpurRelais[spur])
            SpurStromAus(spur);
    }
}

// The lane's laps wait while its own false start is pending.
bool durchFruehstartGehalten(int spur)
{
    // Fruehstart is global, so only the lane that jumped is held. Other lanes keep counting while
    // its false start is pending.
    return Daten.Fruehstart && Daten.FruehstartGemacht[spur];
}
} // namespace

void SpurImpuls(int spur, qint64 zeitMs)
{
    sicher(QStringLiteral("Daten.SpurImpuls "), [&] {
        DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        // Lanes are 1-based. Out-of-range numbers are dropped before any array is touched.
        if (spur < 1 || spur > a.AnzahlSpuren || spur > MaxSpuren)
            return;
        // During the start sequence a crossing counts only when false-start monitoring is set to
        // 1.
        if (d.StartAblaufAktiv && a.parMitFruehstartueberwachung != 1)
            return;
        // Qualifying measures only the chosen lane.
        if (d.QualiAktiv && spur != a.parSRSpurQuali)
            return;
        // A finished heat books nothing, not even before the next tick
        // switches measuring off.
        if (d.RennFertig && !d.StartAblaufAktiv)
            return;
        // A finished lane is still measured while follow-up time runs.
        const bool messbar = d.MessenAktiv && !(d.SpurFertig[spur] && !RennFenster.NachlaufZeitAktiv);
        // Crossings in the start sequence pass even without measuring, so that false starts are
        // recorded.
        if (!(d.StartAblaufAktiv || messbar))
            return;
        d.SpurImpulsNeu[spur] = true;
        if (a.parMitFruehstartueberwachung == 1 && d.StartAblaufAktiv)
            fruehstartEintragen(spur);
        // The time is stored first because PrüfeRundenzeit reads it, and ImpulsAuswerten then uses
        // the flags that check sets.
        d.ImpulsZeit[spur] = zeitMs;
        PrüfeRundenzeit(spur);
        ImpulsAuswerten(spur);
    });
}

void ImpulsAuswerten(int spur)
{
    sicher(QStringLiteral("Daten.ImpulsAuswerten "), [&] {
        DatenModul &d = Daten;
        // Heat-entry rule of series time races.
        const int M = Serie.LaufMarker.oder(1);
        bool F = true;
        if (M >= 101 && d.Serienrennen && d.SrZeit0)
            F = M != spur + 100;
        // In the phase without a start light, a lane's first crossing is never booked by the rule
        // above.
        if (d.Runden[spur] == 0 && d.ZAblauf == Phase::LaufOhneAmpel)
            F = false;
        if (F && M != 1 && d.Serienrennen && d.SrZeit0 && d.Runden[spur] == 0) {
            RundenDatenBerechnen(spur);
            RennMeldung::SpurGeändert(spur, true);
        } else if (d.ErsteDurchfahrtJetzt[spur]) {
            // Only a series has a line-up window that can change the round.
            // The cars drove on from the last heat: the crossing completes
            // lap 1, timed from the go, when that is at least a minimum lap
            // (never a lap of 0.000 s); otherwise it starts lap 1 as usual.
            if (d.Serienrennen && Serie.DurchgangswechselOhneAmpel.oder(false)) {
                // Time since the go, minus the summed caution duration; that sum is kept in
                // tenths, hence the /10.
                const double seitLos = modTimer::PcZeit() - RennFenster.LaufdauerTimerRennbeginn
                                       - RennFenster.ChaosDauerSumme / 10.0;
                if (inMs(seitLos) >= inMs(frmA.MindestRundenZeit)) {
                    Signalton();
                    // Laps are reset so that RundenDatenBerechnen books lap 1, whose time is then
                    // replaced by seitLos.
                    d.Runden[spur] = 0;
                    RundenDatenBerechnen(spur);
                    RundenSatzVon(1, spur).Zeit = seitLos;
                }
            }
            RennMeldung::SpurGeändert(spur);
        }
        // A valid lap is booked unless the lane's own false start holds it.
        if (d.RundeGueltig[spur] && !durchFruehstartGehalten(spur)) {
            RundenDatenBerechnen(spur);
            PrüfeBestzeit(spur);
            RennMeldung::SpurGeändert(spur);
        }
        if (d.Fruehstart)
            RennMeldung::SpurGeändert(spur);
    });
}

void PrüfeRundenzeit(int spur)
{
    sicher(QStringLiteral("Daten.PruefeRundenzeit "), [&] {
        DatenModul &d = Daten;
        // The current PC time, used for the log and for the last-crossing stamps.
        const double jetzt = modTimer::PcZeit();
        const bool nachlauf = RennFenster.NachlaufZeitAktiv;
        // Both flags are reset on every call, so ImpulsAuswerten sees only this crossing's result.
        d.RundeGueltig[spur] = false;
        d.ErsteDurchfahrtJetzt[spur] = false;

        // A. Not measuring: only a false start during the start sequence.
        if (!(d.MessenAktiv && (!d.SpurFertig[spur] || nachlauf))) {
            // A false-start crossing becomes lap 0 and the lane's first crossing. It also arms the
            // penalty deduction, which step C subtracts from the next lap.
            if (d.Fruehstart && !d.ErsteDurchfahrt[spur]) {
                RundenSatz &r = RundenSatzVon(0, spur);
                r.Zeit = MsZuSek(d.ImpulsZeit[spur] - d.ImpulsZeitAlt[spur]) - d.ChaosAnteilPruefung[spur];
                r.Runde = 0;
                d.ErsteDurchfahrtJetzt[spur] = true;
                d.ImpulsZeitAlt[spur] = d.ImpulsZeit[spur];
                d.ErsteDurchfahrt[spur] = true;
                d.StrafAbzugAktiv[spur] = true;
                d.FruehstartZeit[spur] = jetzt;
                logZeile(QStringLiteral("ImpFs"), spur, d.TeilnFahrer[spur], f3(jetzt), 0);
            }
            return;
        }

        // B. The first crossing starts lap 1 and is never a lap itself.
        if (!d.ErsteDurchfahrt[spur]) {
            RundenSatz &r = RundenSatzVon(0, spur);
            // The crossing now becomes the reference time from which lap 1 is measured.
            r.Zeit = MsZuSek(d.ImpulsZeit[spur] - d.ImpulsZeitAlt[spur]);
            r.Runde = 0;
            d.ErsteDurchfahrtJetzt[spur] = true;
            d.ImpulsZeitAlt[spur] = d.ImpulsZeit[spur];
            d.ErsteDurchfahrt[spur] = true;
            // Lap 1 starts with no caution share.
            d.ChaosAnteilPruefung[spur] = 0;
            logZeile(QStringLiteral("Imp_1"), spur, d.TeilnFahrer[spur], f3(jetzt), MsZuSek(d.ImpulsZeit[spur]));
            return;
        }

        // C. Net lap time.
        double n = MsZuSek(d.ImpulsZeit[spur] - d.ImpulsZeitAlt[spur]) - d.ChaosAnteilPruefung[spur];
        if (d.StrafAbzugAktiv[spur])
            n -= d.StrafAbzug[spur];
        const bool langGenug = inMs(n) >= inMs(frmA.MindestRundenZeit);

        // D. Valid lap.
        if (langGenug && (nachlauf || RennFenster.ChaosNachlaufAktiv || !d.StrafeAktiv[spur])) {
            d.RundeGueltig[spur] = true;
            modSound::tonSpielen(frmA.parSound5);
            d.LetzteDurchfahrt[spur] = jetzt;
            d.LetzteGueltigeRunde = jetzt;
            // The deduction is used once and then cleared.
            d.StrafAbzug[spur] = 0;
            d.FruehstartZeit[spur] = 0;
            d.StrafAbzugAktiv[spur] = false;
            logZeile(QStringLiteral("ImpiO"), spur, d.TeilnFahrer[spur], f3(jetzt), MsZuSek(d.ImpulsZeit[spur]));
            if (d.StrafeAktiv[spur]) {
                logZeile(QStringLiteral("'-"), spur, QStringLiteral("Strafzeit aktiv"),
                         QStringLiteral("NachlChaos:") + (RennFenster.ChaosNachlaufAktiv ? "Wahr" : "Falsch"), 0);
                logZeile(QStringLiteral("'-"), spur, QStringLiteral("Strafzeit aktiv"),
                         QStringLiteral("NachlZeit:") + (nachlauf ? "Wahr" : "Falsch"), 0);
            }
        } else {
            // E. Refused; the reference stays at the last counted crossing.
            if (d.StrafeAktiv[spur]) {
                logZeile(QStringLiteral("ImpStrafzeit"), spur, d.TeilnFahrer[spur], f3(jetzt),
                         MsZuSek(d.ImpulsZeit[spur]));
            } else {
                logZeile(QStringLiteral("ImpNiO"), spur, d.TeilnFahrer[spur], f3(jetzt), MsZuSek(d.ImpulsZeit[spur]));
                logZeile(QStringLiteral("'-"), spur, QString(),
                         QStringLiteral("TmrAktl:") + f3(MsZuSek(d.ImpulsZeit[spur])) + QStringLiteral(" TmrAlt:")
                             + f3(MsZuSek(d.ImpulsZeitAlt[spur])),
                         0);
                logZeile(QStringLiteral("'-"), spur, QString(),
                         QStringLiteral("ChaDa:") + f3(d.ChaosAnteilPruefung[spur]) + QStringLiteral(" RndZt:") + f3(n),
                         0);
            }
        }
        // F.
        if (langGenug)
            d.ChaosAnteilPruefung[spur] = 0;
    });
}

void RundenDatenBerechnen(int spur)
{
    sicher(QStringLiteral("Daten.RundenDatenBerechnen "), [&] {
        DatenModul &d = Daten;
        // A finished lane books nothing outside follow-up time.
        if (d.SpurFertig[spur] && !RennFenster.NachlaufZeitAktiv)
            return;
        d.Runden[spur] += 1;
        const int k = d.Runden[spur];
        RundenSatz &r = RundenSatzVon(k, spur);
        // ImpulsZeitAlt still holds the previous counted crossing here, because step D does not
        // move it.
        r.Zeit = MsZuSek(d.ImpulsZeit[spur] - d.ImpulsZeitAlt[spur]);
        if (r.Chaos) {
            // Caution lap example: 8.0 s driven + 5 s parChaosRndZeit − 2 s share already run =
            // 11.0 s. The result is taken only when it is above the minimum lap.
            const double c = r.Zeit + frmA.parChaosRndZeit - d.ChaosAnteilRunde[spur];
            if (inMs(c) > inMs(frmA.MindestRundenZeit))
                r.Zeit = c;
        }
        // The caution share belongs to the lap now booked.
        d.ChaosAnteilRunde[spur] = 0;
        r.Runde = k;
        d.ImpulsZeitAlt[spur] = d.ImpulsZeit[spur];
        // Total time is the running time since race start without caution periods.
        d.GesamtZeit[spur] = (modTimer::PcZeit() - RennFenster.LaufdauerTimerRennbeginn)
                             - RennFenster.ChaosDauerSumme / 10.0;
    });
}

void PrüfeBestzeit(int spur)
{
    sicher(QStringLiteral("Daten.PruefeBestzeit "), [&] {
        DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        const int k = d.Runden[spur];
        const double t = RundenSatzVon(k, spur).Zeit;
        // An equal time also counts, which moves BestRundeNr to the later lap.
        if (inMs(t) <= inMs(d.BestRunde[spur])) {
            d.BestRunde[spur] = t;
            d.BestRundeNr[spur] = k;
            modSound::tonSpielen(a.parSoundPersBestzeit);
        }
        bool speicherbar = true;
        // Training with parTrNie, or a single race with parErNie, stores no records; the personal
        // best above is still kept.
        if ((d.TrainingZeit || d.TrainingRunden || d.FreiesTraining) && a.parTrNie)
            speicherbar = false;
        if (d.Einzelrennen && a.parErNie)
            speicherbar = false;
        if (speicherbar && hatFahrer(spur)) {
            bool bahnRekord = false;
            if (schlägtRekord(t, d.BahnRekordZeit)) {
                bahnRekord = true;
                modSound::tonSpielen(a.parSoundBahnrekord);
                d.BahnRekordZeit = t;
                d.BahnRekordFahrer = d.TeilnFahrer[spur];
                d.BahnRekordAuto = d.TeilnAuto[spur];
                setupsDesFahrers(d.TeilnFahrer[spur], d.BahnRekordSetup);
                d.BahnRekordSpur = spur;
                d.BahnRekordDatum = heute();
                d.RekordeNeu = true;
                d.BahnRekordNeu = true;
                d.RekordSpur = spur;
                // A track record is also the lane record, so the lane check below runs only
                // without a track record.
                spurRekordSetzen(spur, t);
            }
            if (!bahnRekord && schlägtRekord(t, d.SpurRekordZeit[spur]))
                spurRekordSetzen(spur, t);
        }
        // A lane record with no driver name is never flagged as new.
        if (d.SpurRekordFahrer[spur].isEmpty())
            d.SpurRekordNeu[spur] = false;
        // The demo version lists the driver of each new lane record, or "-", in the message line.
        if (a.DemoVersion) {
            QString zeile;
            for (int s = 1; s <= MaxSpuren; ++s)
                zeile += d.SpurRekordNeu[s] ? QStringLiteral(" ") + d.SpurRekordFahrer[s] : QStringLiteral(" -");
            RennFenster.MeldungText = zeile;
        }
    });
}

void PositionsAnzeige()
{
    // Chooses the ranking: by average time or by laps and running time.
    if (frmA.parPosNachDurchs)
        PositionsAnzeigeNachDurchschnitt();
    else
        PositionsAnzeigeNachLaufzeit();
}

namespace {
void platzfelderLeeren()
{
    for (int s = 1; s <= frmA.AnzahlSpuren; ++s)
        RennMeldung::PlatzGeändert(s, QString(), false, false);
}

void führendenFärben(int spur, bool erster)
{
    if (frmA.parFuehrenderOptHervorheben)
        RennMeldung::SpurHervorgehoben(spur, erster ? frmA.parFarbeHiGruErster : frmA.parFarbeHiGruAnfSeite);
}
} // namespace

void PositionsAnzeigeNachLaufzeit()
{
    sicher(QStringLiteral("Daten.PositionsAnzeige "), [] {
        DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        if (d.TrainingZeit || d.TrainingRunden || d.FreiesTraining || d.Centerbetrieb)
            return;
        if (a.parTrainingAktiviert || d.QualiAktiv) {
            platzfelderLeeren();
            return;
        }
        const int n = std::clamp<int>(a.AnzahlSpuren, 1, MaxSpuren);
        auto runden = [&](int s) {
            // In a series with parSRAnzGesamtRunden, laps from earlier heats count too.
            return (d.Serienrennen && a.parSRAnzGesamtRunden) ? d.RundenGesamt[s] + d.Runden[s] : d.Runden[s];
        };
        for (int s = 1; s <= n; ++s) {
            int platz = 1;
            for (int m = 1; m <= n; ++m) {
                if (m == s)
                    continue;
                // The place is 1 plus the number of lanes with more laps, or with equal laps and
                // less time. Example: A has 10 laps in 60 s, B 10 laps in 58 s, C 9 laps, giving B
                // 1, A 2, C 3. Exact ties share a place.
                if (runden(m) > runden(s) || (runden(m) == runden(s) && d.GesamtZeit[m] < d.GesamtZeit[s]))
                    ++platz;
            }
            // A lane without a lap shows a blank and stores "0".
            if (d.Runden[s] == 0) {
                d.Platzierung[s] = QStringLiteral("0");
                RennMeldung::PlatzGeändert(s, QStringLiteral(" "), false, false);
            } else {
                d.Platzierung[s] = QString::number(platz);
                RennMeldung::PlatzGeändert(s, d.Platzierung[s], true, false);
                führendenFärben(s, platz == 1);
            }
        }
    });
}

void PositionsAnzeigeNachDurchschnitt()
{
    sicher(QStringLiteral("Daten.PositionsAnzeige "), [] {
        DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        if (d.TrainingZeit || d.TrainingRunden || d.FreiesTraining || d.Centerbetrieb || d.QualiAktiv) {
            if (a.parTrainingAktiviert || d.QualiAktiv)
                platzfelderLeeren();
            return;
        }
        if (a.parTrainingAktiviert) {
            platzfelderLeeren();
            return;
        }
        const int n = std::clamp<int>(a.AnzahlSpuren, 1, MaxSpuren);
        // At most 15 standings are used, and index 0 is not used.
        const int anzahl = std::clamp(d.StandAnzahl, 0, 15);
        for (int j = 1; j <= n; ++j) {
            for (int i = 1; i <= anzahl; ++i) {
                StandSatz &st = d.Stand[size_t(i)];
                // Standings are matched to lanes by driver name.
                if (st.Fahrer != d.TeilnFahrer[j])
                    continue;
                st.RundenJetzt = d.Runden[j];
                st.ZeitJetzt = d.GesamtZeit[j];
                st.SeitDurchfahrt = d.LetzteGueltigeRunde - d.LetzteDurchfahrt[j];
                // Example: 120 s + 30 s over 20 + 5 laps gives an average of 6.0. When the time
                // since the lane's last crossing exceeds its average, the running clock replaces
                // GesamtZeit, so a stopped car's average keeps rising.
                double zeit = st.ZeitVorher + d.GesamtZeit[j];
                const int runden = st.RundenVorher + d.Runden[j];
                if (st.RundenJetzt > 0 && st.SeitDurchfahrt > st.Schnitt)
                    zeit = st.ZeitVorher + RennFenster.ZeitZähler100Ms / 10.0;
                if (runden > 0)
                    st.Schnitt = zeit / runden;
            }
        }
        // An average of 0 sorts last as 10000. stable_sort keeps the earlier order when averages
        // tie.
        auto schlüssel = [](const StandSatz &s) { return s.Schnitt == 0 ? 10000.0 : s.Schnitt; };
        std::stable_sort(d.Stand.begin() + 1, d.Stand.begin() + 1 + anzahl,
                         [&](const StandSatz &x, const StandSatz &y) { return schlüssel(x) < schlüssel(y); });
        // After sorting, each entry's index is its place, so Stand[platz] below is the driver's
        // own entry.
        for (int i = 1; i <= anzahl; ++i)
            d.Stand[size_t(i)].Platz = int16_t(i);
        for (int s = 1; s <= n; ++s) {
            int platz = 0;
            for (int i = 1; i <= anzahl; ++i)
                if (d.Stand[size_t(i)].Fahrer == d.TeilnFahrer[s]) {
                    platz = d.Stand[size_t(i)].Platz;
                    break;
                }
            if (d.Runden[s] > 0 && platz > 0) {
                d.Platzierung[s] = QString::number(platz);
                RennMeldung::PlatzGeändert(s, d.Platzierung[s], true, true);
                RennMeldung::SchnittGeändert(s, QStringLiteral("Ø") + f3(d.Stand[size_t(platz)].Schnitt));
                führendenFärben(s, platz == 1);
            } else {
                d.Platzierung[s] = QStringLiteral("0");
                RennMeldung::PlatzGeändert(s, QStringLiteral(" "), false, false);
            }
        }
    });
}

void lblRunden_Click(int slot)
{
    sicher(QStringLiteral("frmRennFenster.lblRunden_Click "), [&] {
        DatenModul &d = Daten;
        if (slot < 1 || slot > frmA.AnzahlSpuren)
            return;
        // Maps the window slot to its lane.
        const int spur = SpurAusSlot(slot);
        // Manual counting works only while measuring and the lane is unfinished.
        if (d.RennFertig || d.SpurFertig[spur] || !d.MessenAktiv)
            return;
        d.SpurImpulsNeu[spur] = true;
        // A hand crossing is timed from the PC clock in ms.
        d.ImpulsZeit[spur] = modTimer::PcZeitMs();
        PrüfeRundenzeit(spur);
        ImpulsAuswerten(spur);
    });
}

void StartfensterTaste(int spur)
{
    sicher(QStringLiteral("frmStartAblauf.Form_KeyPress "), [&] {
        DatenModul &d = Daten;
        // Keys count only in the demo version.
        if (!frmA.DemoVersion || spur < 1 || spur > frmA.AnzahlSpuren)
            return;
        if (d.StartAblaufAktiv && frmA.parMitFruehstartueberwachung == 1)
            fruehstartEintragen(spur);
        d.SpurImpulsNeu[spur] = true;
        d.ImpulsZeit[spur] = modTimer::PcZeitMs();
        PrüfeRundenzeit(spur);
        RennMeldung::SpurGeändert(spur);
    });
}
