/*
 * Holds the global race state (Daten, RennFenster) and the access points to master data, series,
 * track and logging. It also holds the routines that clear this state for a race, a heat or a
 * single lane. Per-lane arrays are indexed 1..MaxSpuren. Lap records live in per-lane vectors of
 * RundenVorgesehen + 1 entries, and RundenSatzVon grows them when needed. The other functions
 * convert numbers, times and colours, and switch lane power and start lamps, each sending the
 * command through Bahn before recording the new state in Daten.
 */
#include "race/Daten.h"
#include "shell/ShellAnbindung.h"
#include "shell/Zeitrundung.h"
#include "shell/katalog/Zusatztexte.h"

#include "race/RennAnbindung.h"
#include "shell/Einstellungen.h"
#include "race/RennBeobachter.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

DatenModul Daten;
RennFensterDaten RennFenster;

StammdatenZugriff Stammdaten;
SerienZugriff Serie;
BahnZugriff Bahn;
Anschluss<void()> Signalton{"Signalton"};
Anschluss<void(const QString &, int, const QString &, const QString &, double)> RennLogZeile{"RennLogZeile"};

namespace {
void rundenDatenLeeren(int spur)
{
    // Room for laps 0..RundenVorgesehen, with the index as lap number; RundenSatzVon grows the
    // vector past that.
    auto &v = Daten.RundenDaten[spur];
    v.assign(RundenVorgesehen + 1, RundenSatz{});
}

// Fields cleared by both RennDatenIni and ResetSpur.
void spurLeeren(int s)
{
    rundenDatenLeeren(s);
    // LetzteDurchfahrt and EndZeit are not cleared here; RennDatenIni and ResetSpur each clear one
    // of them.
    Daten.ChaosAnteilRunde[s] = 0;
    Daten.ChaosAnteilPruefung[s] = 0;
    Daten.SpurImpulsNeu[s] = false;
    Daten.SpurFertig[s] = false;
    Daten.SpurFertigGemeldet[s] = false;
    Daten.StrafeAnstehend[s] = false;
    Daten.StrafeZaehler[s] = 0;
    Daten.StrafeAktiv[s] = false;
    Daten.FruehstartGemacht[s] = false;
    Daten.Runden[s] = 0;
    Daten.ImpulsZeit[s] = 0;
    Daten.ImpulsZeitAlt[s] = 0;
    Daten.GesamtZeit[s] = 0;
    Daten.ErsteDurchfahrt[s] = false;
    Daten.ErsteDurchfahrtJetzt[s] = false;
    Daten.RundeGueltig[s] = false;
    // 10000 matches the constructor's start value for BestRunde.
    Daten.BestRunde[s] = 10000;
    Daten.BestRundeNr[s] = 0;
}

// Val(): the leading number of a text with "." as decimal mark; 0 without one.
double val(const QString &text)
{
    // "  12.5abc" gives 12.5, "-.5" gives -0.5 and "abc" gives 0; an overflowing match such as
    // "1e999" also gives 0.
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?))"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return 0;
    const double d = m.captured(1).toDouble();
    return std::isfinite(d) ? d : 0;
}

QString zahlText(double d)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Uses the default locale and the shortest digits, without group separators: 3.5 becomes "3.5"
    // under an English locale and "3,5" under a German one.
    return l.toString(d, 'g', QLocale::FloatingPointShortest);
}
} // namespace

DatenModul::DatenModul()
{
    for (auto &v : RundenDaten)
        v.assign(RundenVorgesehen + 1, RundenSatz{});
    BestRunde.fill(10000);
    // A fresh race state knows of no lane with power.
    Fahrstrom() = FahrstromSatz{};
}

RundenSatz &RundenSatzVon(int k, int spur)
{
    // Lanes out of range map to 0 or MaxSpuren, and negative laps map to 0. Each growth adds at
    // least half of RundenVorgesehen: with RundenVorgesehen 100 and 101 entries, k = 101 grows the
    // vector to 151. Growing reallocates, so an earlier reference must not be used after a later
    // call that may grow the same lane.
    auto &v = Daten.RundenDaten[std::clamp(spur, 0, MaxSpuren)];
    if (k < 0)
        k = 0;
    if (size_t(k) >= v.size())
        v.resize(std::max(size_t(k) + 1, v.size() + RundenVorgesehen / 2));
    return v[size_t(k)];
}

void SetZAblauf(Phase n)
{
    Daten.ZAblauf = n;
}

int FensterNrBerechnen(int spur)
{
    const int n = std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren);
    // In reversed order the slot mirrors the lane: with 4 lanes, lane 1 goes to slot 4 and lane 4
    // to slot 1. The slot is also stored in RennFenster.Fensternr.
    int slot = frmA.parReihenfolgeTauschen ? n - spur + 1 : spur;
    slot = std::clamp(slot, 1, MaxSpuren);
    RennFenster.Fensternr = int16_t(slot);
    return slot;
}

int SpurAusSlot(int slot)
{
    const int n = std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren);
    // The inverse of FensterNrBerechnen for the same lane count; Fensternr is left alone.
    return std::clamp(frmA.parReihenfolgeTauschen ? n - slot + 1 : slot, 1, MaxSpuren);
}

void RennDatenIni()
{
    sicher(QStringLiteral("Daten.RennDatenIni "), [] {
        RennFenster.ChaosDauerSumme = 0;
        RennFenster.ChaosDauer100MS = 0;
        RennFenster.ChaosBeginn = 0;
        RennFenster.ChaosDauer = 0;
        RennFenster.ChaosBeginnGespeichert = false;
        // The fastest lap of the heat (data port) starts afresh with the heat.
        RennFenster.BestzeitDummy = 10000;
        RennFenster.BestZeitSpur = 0;
        for (int s = 1; s <= MaxSpuren; ++s) {
            spurLeeren(s);
            Daten.LetzteDurchfahrt[s] = 0;
        }
        // Each lane has its own guard, so an error while reading one lane does not stop the
        // others.
        for (int s = 1; s <= MaxSpuren; ++s) {
            sicher(QStringLiteral("Daten.RennDatenIni "), [s] {
                // A lane record driven tonight and not yet stored stays the
                // one to beat: the stored record is read again only for the
                // lanes without one, so the records window offers the
                // night's best, not the last heat's.
                if (!Daten.SpurRekordNeu[s])
                    Stammdaten.HoleDatenProSpurVonAdoBahn(s);
                // An empty SpurBelegung is the fallback; a driver or car id of 0 or less shows
                // "?". In series races the names stay as they are.
                const SpurBelegung b = Stammdaten.SpurBelegungLesen.oder(SpurBelegung{}, s);
                if (!Daten.Serienrennen) {
                    Daten.FahrerName[s] = b.fahrerId > 0 ? b.fahrerName : QStringLiteral("?");
                    Daten.AutoName[s] = b.autoId > 0 ? b.autoName : QStringLiteral("?");
                }
            });
        }
    });
}

void ResetSpur(int spur)
{
    sicher(QStringLiteral("Daten.ResetSpur "), [spur] {
        // Lanes out of range are ignored; besides the shared fields, EndZeit is cleared and the
        // observers are told.
        if (spur < 1 || spur > MaxSpuren)
            return;
        spurLeeren(spur);
        Daten.EndZeit[spur] = 0;
        RennMeldung::SpurZurückgesetzt(spur);
    });
}

void LaufIni()
{
    sicher(QStringLiteral("Daten.LaufIni "), [] {
        // Starts a heat: the clocks go to zero and every caution flag goes off, so no caution
        // carries over into the next heat.
        Daten.ChaosMeldungGezeigt = false;
        RennFenster.LaufdauerTimerRennbeginn = modTimer::PcZeit();
        RennFenster.RennDauer100ms = 0;
        RennFenster.ZeitZähler100Ms = 0;
        Daten.RennFertig = false;
        RennFenster.ChaosNachlaufAktiv = false;
        RennFenster.ChaosIstAktiv = false;
        RennFenster.ChaosAktiv = false;
        RennFenster.ChaosExtern = false;
        RennFenster.ChaosDauer = 0;
        RennFenster.NachlaufChaos = 0;
        RennFenster.EndeVerarbeitet = false;
        RennFenster.MeldungRot = false;
        if (frmA.BatterieUmschaltung)
            RennFenster.MeldungText = frmA.Batterie ? textOder(zusatztext::txtBatt2, "Batt2") : textOder(zusatztext::txtBatt1, "Batt1");
    });
}

void ResetZeit()
{
    RennFenster.LaufdauerTimerRennbeginn = modTimer::PcZeit();
    RennFenster.RennDauer100ms = 0;
    RennFenster.ZeitZähler100Ms = 0;
}

void SR_Reset()
{
    sicher(QStringLiteral("Daten.SR_Reset "), [] {
        Daten.LaufNr = 0;
        Daten.LaufZaehler = 0;
        Serie.TeilnehmerRundeLoeschen();
        for (int s = 1; s <= MaxSpuren; ++s)
            Daten.RundenDurchgang[s] = 0;
    });
}

void Merkerbilden()
{
    sicher(QStringLiteral("Daten.Merkerbilden "), [] {
        DatenModul &d = Daten;
        // All flags are cleared first, so each call starts from none; in centre operation they all
        // stay false, MessenAktiv included.
        d.MessenAktiv = false;
        d.Serienrennen = d.Einzelrennen = d.Zeittraining = d.TrainingZeit = d.TrainingRunden = d.FreiesTraining =
            false;
        d.SrRunden0 = d.SrRunden1 = d.SrRunden2 = d.SrZeit0 = d.SrZeit1 = d.SrZeit2 = false;
        d.ErRunden0 = d.ErRunden1 = d.ErRunden2 = d.ErZeit0 = d.ErZeit1 = false;
        if (d.Centerbetrieb)
            return;
        const StartfensterDaten &a = frmA;
        d.FreiesTraining = a.parTrainingAktiviert && !a.parZeitTraining;
        if (a.parTrainingAktiviert && a.parZeitTraining) {
            d.Zeittraining = true;
            if (a.parTrainingVorgabeRunden)
                d.TrainingRunden = true;
            else
                d.TrainingZeit = true;
        }
        const bool zeitVorgabe = a.parRennVorgabeMinuten || a.parRennVorgabeSekunden;
        // Series and single race are checked separately, so both are set when both settings are
        // on.
        if (a.parRennenAktiviert && a.parSerienRennen) {
            d.Serienrennen = true;
            if (a.parRennVorgabeRunden) {
                d.SrRunden0 = a.parRennendeRunden == 0;
                d.SrRunden1 = a.parRennendeRunden == 1;
                d.SrRunden2 = a.parRennendeRunden == 2;
            }
            if (zeitVorgabe) {
                d.SrZeit0 = a.parRennendeZeit == 0;
                d.SrZeit1 = a.parRennendeZeit == 1;
                d.SrZeit2 = a.parRennendeZeit == 2;
            }
        }
        if (a.parRennenAktiviert && a.parEinzelrennen) {
            d.Einzelrennen = true;
            if (a.parRennVorgabeRunden) {
                d.ErRunden0 = a.parRennendeRunden == 0;
                d.ErRunden1 = a.parRennendeRunden == 1;
                d.ErRunden2 = a.parRennendeRunden == 2;
            }
            if (zeitVorgabe) {
                // Single races know only two time endings: parRennendeZeit 1 sets ErZeit1, and any
                // other value, 0 or 2, sets ErZeit0.
                d.ErZeit1 = a.parRennendeZeit == 1;
                d.ErZeit0 = !d.ErZeit1;
            }
        }
    });
}

void SpurDaten()
{
    sicher(QStringLiteral("Daten.SpurDaten "), [] {
        for (int s = 1; s <= MaxSpuren; ++s) {
            Daten.SpurBezeichnung[s] = frmA.txzÜSpur(s);
            Daten.SpurFarbeHintergrund[s] = frmA.parFarbeHiGruSpur(s);
            Daten.SpurFarbeVordergrund[s] = frmA.parFarbeVoGruSpur(s);
        }
    });
}

QString MsToHMinSek(double ticks, bool mitHundertstel)
{
    QString text;
    sicher(QStringLiteral("Daten.MsToHMinSek "), [&] {
        QString vorzeichen;
        double v = ticks;
        if (!std::isfinite(v))
            v = 0;
        if (v < 0) {
            vorzeichen = QStringLiteral("-");
            v = -v;
        }
        // Round the whole duration to hundredths first (from whole
        // milliseconds), then split it.
        const qint64 cs = Zeitrundung::hundertstel(v / 10.0);
        // The argument is in 100 ms ticks, so v / 10 is seconds and cs is hundredths; hours appear
        // only above 36000 ticks. 754 ticks give cs 7540, m 1, s 15, hh 40, so "1:15.40" or
        // "1:15". 37000 ticks give "1:01:40", while exactly 36000 gives "60:00".
        const bool mitStunden = v > 36000.0;
        qint64 rest = cs;
        qint64 h = 0;
        if (mitStunden) {
            h = rest / 360000;
            rest -= h * 360000;
        }
        const qint64 m = rest / 6000;
        rest -= m * 6000;
        const qint64 s = rest / 100;
        const qint64 hh = rest - s * 100;
        text = vorzeichen;
        if (mitStunden)
            text += QString::number(h) + QLatin1Char(':') + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        else
            text += QString::number(m);
        text += QLatin1Char(':') + QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
        if (mitHundertstel)
            text += QLatin1Char('.') + QStringLiteral("%1").arg(hh, 2, 10, QLatin1Char('0'));
    });
    // The text is also kept in Daten.HMinSekText.
    Daten.HMinSekText = text;
    return text;
}

QString KommaInPunkt(const QString &wert)
{
    QString ergebnis;
    sicher(QStringLiteral("Daten.KommaInPunkt "), [&] {
        // A null input gives a null result.
        if (wert.isNull())
            return;
        double d = 0;
        // A comma is read by the default locale, then by German, and last by val with the comma
        // turned into a point, so "2,5x" still gives 2.5. The output comes from zahlText and so
        // uses the default locale's decimal mark.
        if (wert.contains(QLatin1Char(','))) {
            bool ok = false;
            d = QLocale().toDouble(wert.trimmed(), &ok);
            if (!ok)
                d = QLocale(QLocale::German).toDouble(wert.trimmed(), &ok);
            if (!ok)
                d = val(QString(wert).replace(QLatin1Char(','), QLatin1Char('.')));
        } else {
            d = val(wert);
        }
        ergebnis = zahlText(d);
    });
    return ergebnis;
}

QString PrüfeEingabeZahl(const QString &alt, const QString &neu, double min, double max, bool bruchErlaubt)
{
    const QString t = neu.trimmed();
    bool ok = false;
    double d = 0;
    // At most one separator of either kind is allowed, so "1.234,5" fails; a comma is read as the
    // decimal point.
    if (!t.isEmpty() && t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) <= 1) {
        d = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        ok = ok && std::isfinite(d);
    }
    // On success the untrimmed new text is returned. Otherwise the signal sounds and the old text
    // stays, as for "2,5" when bruchErlaubt is false.
    if (ok && d >= min && d <= max && (bruchErlaubt || d == std::floor(d)))
        return neu;
    Signalton();
    return alt;
}

uint32_t WinFarbeZuRgb(int32_t winFarbe)
{
    const uint32_t w = uint32_t(winFarbe);
    // Windows colours keep red in the low byte, so 0x0000FF becomes 0xFFFF0000. The input's top
    // byte is dropped and the result is opaque.
    const uint32_t r = w & 0xFF, g = (w >> 8) & 0xFF, b = (w >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

void SpurStromEin(int spur)
{
    if (spur < 1 || spur > MaxSpuren)
        return;
    // The track gets the command first, and SpurRelais then records the lane as powered; lanes out
    // of range do nothing.
    Bahn.SpurEin(spur);
    Daten.SpurRelais[spur] = true;
}

void SpurStromAus(int spur)
{
    if (spur < 1 || spur > MaxSpuren)
        return;
    Bahn.SpurAus(spur);
    Daten.SpurRelais[spur] = false;
}

void LampeEin(int lampe)
{
    if (lampe < 1 || lampe > 5)
        return;
    // Lamps are numbered 1..5, and AmpelLampe is indexed by that same number.
    Bahn.AmpelEin(lampe);
    Daten.AmpelLampe[size_t(lampe)] = true;
}

void LampeAus(int lampe)
{
    if (lampe < 1 || lampe > 5)
        return;
    Bahn.AmpelAus(lampe);
    Daten.AmpelLampe[size_t(lampe)] = false;
}
