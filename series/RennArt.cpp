/*
 * Builds catalogue texts for the kind, end mode and length unit of the run, and the run's length,
 * from the race-kind flags in Daten. It also maps the option flags of the settings object frmA to
 * the Laufart and Einheit enums. Each text goes through tRennArt, which passes a catalogue number
 * and a German default to textOder. The four *Ermitteln functions start from a fallback ("?" or 0)
 * and overwrite it in a fixed sequence of checks without else, so the last matching check wins.
 * RennLänge and TrainingLänge return references into frmA, so callers can read or write the stored
 * length of a unit.
 */
#include "series/RennArt.h"

#include "shell/ShellAnbindung.h" // textOder
#include "race/Daten.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"

namespace {
QString tRennArt(int nr, const char *deutsch)
{
    return textOder(nr, deutsch);
}
QString zeitMitNeustart()
{
    // Used both for the series time mode 2 text and for the third entry of the time list, so the
    // mode text and the list entry stay identical.
    return tRennArt(111, "Ende bei Zeitablauf") + QLatin1Char(' ') + tRennArt(414, "mit Neutstart");
}
} // namespace

QString RennTypTextErmitteln()
{
    QString text = QStringLiteral("?");
    // The checks have no else, so with both Serienrennen and Zeittraining set the result is the
    // timed-training text; with no flag set the result stays "?".
    sicher(QStringLiteral("Daten.RennTypTextErmitteln "), [&] {
        const DatenModul &d = Daten;
        if (d.Serienrennen)
            text = tRennArt(24, "Serienrennen");
        if (d.Einzelrennen)
            text = tRennArt(105, "Einzellauf");
        if (d.Zeittraining)
            text = tRennArt(106, "Zeittraining");
        if (d.FreiesTraining)
            text = tRennArt(107, "Freies Training");
        if (d.Centerbetrieb)
            text = tRennArt(283, "Centerbetrieb");
    });
    return text;
}

QString RennModusTextErmitteln()
{
    QString text = QStringLiteral("?");
    sicher(QStringLiteral("Daten.RennModusTextErmitteln "), [&] {
        const DatenModul &d = Daten;
        // Series (Sr) and single (Er) flags share their texts; the order laps 2, 0, 1, then time
        // 0, series time 2 and time 1 decides which text wins when several flags are set.
        if (d.SrRunden2 || d.ErRunden2)
            text = tRennArt(108, "alle fahren Runden zu Ende");
        if (d.SrRunden0 || d.ErRunden0)
            text = tRennArt(109, "Ende mit Zieleinlauf Sieger");
        if (d.SrRunden1 || d.ErRunden1)
            text = tRennArt(110, "Zieldurchfahrt abwarten");
        if (d.SrZeit0 || d.ErZeit0)
            text = tRennArt(111, "Ende bei Zeitablauf");
        if (d.SrZeit2)
            text = zeitMitNeustart();
        if (d.SrZeit1 || d.ErZeit1)
            text = tRennArt(110, "Zieldurchfahrt abwarten");
        // Trainings and centre operation override any end-mode flag with a single blank, not an
        // empty string.
        if (d.Zeittraining || d.FreiesTraining || d.Centerbetrieb)
            text = QStringLiteral(" ");
    });
    return text;
}

QString RennVorgabeTextErmitteln()
{
    QString text = QStringLiteral("?");
    sicher(QStringLiteral("Daten.RennVorgabeTextErmitteln "), [&] {
        const DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        if (d.Serienrennen || d.Einzelrennen) {
            // For races, laps come before the time units through else-if, and seconds beat minutes
            // when both are set; with no unit flag set the result stays "?".
            if (a.parRennVorgabeRunden)
                text = tRennArt(59, "Runden");
            else if (a.parRennVorgabeMinuten || a.parRennVorgabeSekunden)
                text = a.parRennVorgabeSekunden ? tRennArt(112, "Sekunden") : tRennArt(113, "Minuten");
        }
        if (d.Zeittraining) {
            // Without else the last true check wins, so the training precedence is laps, then
            // seconds, then minutes, the same as in TrainingEinheit.
            if (a.parTrainingVorgabeMinuten)
                text = tRennArt(113, "Minuten");
            if (a.parTrainingVorgabeSekunden)
                text = tRennArt(112, "Sekunden");
            if (a.parTrainingVorgabeRunden)
                text = tRennArt(59, "Runden");
        }
        if (d.FreiesTraining || d.Centerbetrieb)
            text = QStringLiteral(" ");
    });
    return text;
}

int16_t RennDauerErmitteln()
{
    int16_t dauer = 0;
    sicher(QStringLiteral("Daten.RennDauerErmitteln "), [&] {
        const DatenModul &d = Daten;
        // Reads through the reference to the stored setting, e.g. race unit seconds gives
        // parDauerZeitrennenSek; free training or centre operation forces -1 even when race flags
        // are set too.
        if (d.Serienrennen || d.Einzelrennen)
            dauer = RennLänge(RennEinheit());
        if (d.Zeittraining)
            dauer = TrainingLänge(TrainingEinheit());
        if (d.FreiesTraining || d.Centerbetrieb)
            dauer = -1;
    });
    return dauer;
}

QStringList RennendeRundenListe()
{
    // The list index is the end code: 0 = 109, 1 = 110, 2 = 108; ModusWählen stores the chosen
    // index unchanged.
    return {tRennArt(109, "Ende mit Zieleinlauf Sieger"), tRennArt(110, "Zieldurchfahrt abwarten"),
            tRennArt(108, "alle fahren Runden zu Ende")};
}

QStringList RennendeZeitListe(bool serienrennen)
{
    // A single race has codes 0..1 only; code 2 exists just for series races.
    QStringList l{tRennArt(111, "Ende bei Zeitablauf"), tRennArt(110, "Zieldurchfahrt abwarten")};
    if (serienrennen)
        l << zeitMitNeustart();
    return l;
}

Laufart GewählteLaufart()
{
    const StartfensterDaten &a = frmA;
    Laufart art = Laufart::Keine;
    // The race check comes second, so when both the training and the race flag are set and a race
    // kind is chosen, the race wins; a race flag without single or series keeps the training
    // result or Keine.
    if (a.parTrainingAktiviert)
        art = a.parZeitTraining ? Laufart::Zeittraining : Laufart::FreiesTraining;
    if (a.parRennenAktiviert) {
        if (a.parEinzelrennen)
            art = Laufart::Einzelrennen;
        else if (a.parSerienRennen)
            art = Laufart::Serienrennen;
    }
    return art;
}

Einheit RennEinheit()
{
    // Minutes also serve as the fallback when no unit flag is set.
    if (frmA.parRennVorgabeRunden)
        return Einheit::Runden;
    if (frmA.parRennVorgabeSekunden)
        return Einheit::Sekunden;
    return Einheit::Minuten;
}

Einheit TrainingEinheit()
{
    if (frmA.parTrainingVorgabeRunden)
        return Einheit::Runden;
    if (frmA.parTrainingVorgabeSekunden)
        return Einheit::Sekunden;
    return Einheit::Minuten;
}

int16_t &RennLänge(Einheit e)
{
    // Writing through the returned reference changes the setting itself; default covers Minuten.
    switch (e) {
    case Einheit::Runden:
        return frmA.parDauerRundenrennen;
    case Einheit::Sekunden:
        return frmA.parDauerZeitrennenSek;
    default:
        return frmA.parDauerZeitrennenMin;
    }
}

int16_t &TrainingLänge(Einheit e)
{
    switch (e) {
    case Einheit::Runden:
        return frmA.parDauerRundentraining;
    case Einheit::Sekunden:
        return frmA.parDauerZeittrainingSek;
    default:
        return frmA.parDauerZeittrainingMin;
    }
}

Bereich LängenBereich(Einheit e)
{
    return e == Einheit::Minuten ? Bereich{1, 999} : Bereich{1, 9999};
}
