/*
 * Carries out the actions of the setup window and the race-settings dialog as free functions. They
 * write the settings object frmA and the shared Setup record, and reach other windows through
 * setupAnbindung and Laufsteuerung. A number box is resolved by name in feldZiel to a pointer into
 * frmA and a range, and ZahlÜbernehmen then checks the typed text and stores it. Track functions
 * move the cursor of the shared track record set and build a BahnAnzeige from the current row. The
 * end modes live in both frmA and the Setup working copies: activation copies frmA into Setup,
 * each choice writes both, and closing copies Setup back.
 */
#include "series/RennSetup.h"

#include "race/Laufsteuerung.h"
#include "race/RennAnbindung.h" // Signalton, LampeAus, SpurStromEin
#include "shell/ShellAnbindung.h" // textOder
#include "race/Daten.h"
#include "shell/Einstellungen.h"
#include "shell/Satzliste.h"
#include "masterdata/modDB.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

// Global instances of the extern declarations; every function here shares them.
SetupDaten Setup;
SetupAnbindung setupAnbindung;

namespace {
const QString tagRennSetup = QStringLiteral("frmTrainingStarten.");

// An empty catalogue message falls back to the UTF-8 default text.
QString meldungOder(int nr, const char *ersatz)
{
    const QString m = modT::meldung(nr);
    return m.isEmpty() ? QString::fromUtf8(ersatz) : m;
}

void melden(const QString &text)
{
    setupAnbindung.Meldung(text);
}

// A wired connection decides alone; unwired, only the simulation mode counts as ready.
bool verbindungBereit()
{
    if (setupAnbindung.VerbindungBereit)
        return setupAnbindung.VerbindungBereit();
    return frmA.DemoVersion;
}

void alleSpurenEin()
{
    if (setupAnbindung.AlleSpurenEin) {
        setupAnbindung.AlleSpurenEin();
        return;
    }
    // Fallback switches lanes 1..AnzahlSpuren one by one; with AnzahlSpuren 0 nothing is switched.
    for (int s = 1; s <= frmA.AnzahlSpuren; ++s)
        SpurStromEin(s);
}

// Row of a record set whose field "id" equals id; -1 when none.  The cursor
// of the record set is left alone (other windows show it).
int zeileMitId(const Satzliste &rs, qint64 id)
{
    // A closed set gives -1; rows whose id does not convert to an integer are skipped, and the
    // first match is returned.
    if (!rs.istOffen())
        return -1;
    for (int i = 0; i < rs.anzahl(); ++i) {
        bool ok = false;
        const qint64 v = rs.wertIn(i, QStringLiteral("id")).toLongLong(&ok);
        if (ok && v == id)
            return i;
    }
    return -1;
}

BahnAnzeige bahnAnzeigeAusZeile(const Satzliste &rs)
{
    BahnAnzeige b;
    // Without a current row the display stays not found with empty texts.
    if (!rs.hatZeile())
        return b;
    b.gefunden = true;
    const QLocale l;
    b.name = rs.text(QStringLiteral("name"));
    b.minZeit = l.toString(rs.zahl(QStringLiteral("minzeit")), 'f', 3);
    // The best-time lane is clamped to 1..MaxSpuren, e.g. BestzeitSpurNr 3 reads BestZeitSpur3 and
    // BestZeitFahrerSpur3; a best time of 0 or less shows as empty, and times use three decimals
    // in the default locale.
    const int spur = int(std::clamp<qint64>(rs.ganzzahl(QStringLiteral("BestzeitSpurNr"), 1), 1, MaxSpuren));
    const double best = rs.zahl(QStringLiteral("BestZeitSpur%1").arg(spur));
    b.bestzeit = best > 0 ? l.toString(best, 'f', 3) : QString();
    b.bestzeitName = rs.text(QStringLiteral("BestZeitFahrerSpur%1").arg(spur)).trimmed();
    return b;
}
} // namespace

// ------------------------------------------------------------------ start buttons

StartKnöpfe StartButtonIni(const StartKnopfLage &lage)
{
    StartKnöpfe k;
    // Example: a series race on 2 lanes with qualifying, data takeover and finished series sets
    // jederGegenJeden and qualifikation, and text 183 is then replaced by 287 at half width; a
    // non-series run keeps text 48.
    k.weiterführen = lage.datenÜbernehmen && lage.srFertig && lage.serienrennen;
    if (lage.serienrennen) {
        if (lage.anzahlSpuren == 2) {
            k.startText = 183;
            k.jederGegenJeden = true;
        } else {
            k.startText = 266;
        }
        k.qualifikation = lage.mitQuali;
    }
    if (k.weiterführen) {
        k.startText = 287;
        k.startHalbeBreite = true;
    }
    return k;
}

StartKnopfLage AktuelleStartKnopfLage()
{
    StartKnopfLage l;
    // The series flag counts only while racing is chosen, so a series flag left over from earlier
    // is ignored in training.
    l.serienrennen = frmA.parRennenAktiviert && frmA.parSerienRennen;
    l.mitQuali = frmA.parSRMitQuali != 0;
    l.anzahlSpuren = frmA.AnzahlSpuren;
    l.datenÜbernehmen = frmA.parSRFrgDatenLetztesRennenÜbernehmen != 0;
    l.srFertig = Setup.SrFertig;
    return l;
}

// ------------------------------------------------------------------ lengths

DauerAnzeige RennDauerAnzeige(int teilnehmer)
{
    DauerAnzeige d;
    const Einheit e = RennEinheit();
    d.länge = RennLänge(e);
    d.einheitText = e == Einheit::Minuten ? 196 : e == Einheit::Sekunden ? 197 : 198;
    if (frmA.parRennenAktiviert && frmA.parSerienRennen) {
        const int spuren = std::max<int>(1, frmA.AnzahlSpuren);
        qint64 gruppen = 0, summe = 0;
        // Counts groups as participants divided by lanes rounded up, at least 1: 10 participants
        // on 4 lanes gives sums 4, 8, 12, so 3 groups; length 5 with 2 repetitions then gives 5 x
        // 2 x 3 x 4 = 120. The lane count is raised to 1 so the loop ends.
        do {
            summe += spuren;
            ++gruppen;
        } while (summe < teilnehmer);
        d.gesamt = qint64(d.länge) * frmA.parWiederholungenSR * gruppen * frmA.AnzahlSpuren;
    } else {
        d.gesamt = d.länge;
    }
    return d;
}

QString RennName(const QString &bahnname)
{
    QString art = QStringLiteral("?");
    // No else: training overrides a race choice, and series overrides single.
    if (frmA.parRennenAktiviert && frmA.parEinzelrennen)
        art = textOder(272, "Rennen");
    if (frmA.parRennenAktiviert && frmA.parSerienRennen)
        art = textOder(24, "Serienrennen");
    if (frmA.parTrainingAktiviert)
        art = textOder(276, "Training");
    return bahnname + QLatin1Char(' ') + art;
}

// ------------------------------------------------------------------ number entry

ZahlEingabe ZahlÜbernehmen(int16_t &ziel, const QString &text, int min, int max, bool brüche)
{
    ZahlEingabe z;
    const QString alt = QString::number(ziel);
    const QString r = PrüfeEingabeZahl(alt, text, min, max, brüche);
    // Any result of PrüfeEingabeZahl other than the typed text counts as a refusal; the setting
    // stays unchanged and the box shows the old value.
    if (r != text) {
        z.box = alt;
        return z;
    }
    // A comma is accepted as decimal separator and the value is rounded half away from zero, e.g.
    // "2,5" stores 3.
    const double d = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    ziel = int16_t(std::lround(d));
    z.angenommen = true;
    z.box = text;
    return z;
}

namespace {
struct FeldZiel {
    // A null pointer marks an unknown box name.
    int16_t *ziel = nullptr;
    int min = 0, max = 0;
    bool brüche = false;
};
FeldZiel feldZiel(const QString &feld, bool quali)
{
    // The race box edits the minutes, seconds or laps setting, whichever race unit is chosen at
    // the time of the call.
    auto rennen = [] {
        const Einheit e = RennEinheit();
        const Bereich b = LängenBereich(e);
        return FeldZiel{&RennLänge(e), b.min, b.max, false};
    };
    if (feld == QLatin1String("txtRenndauer"))
        return rennen();
    if (feld == QLatin1String("txtTrainingsdauer")) {
        const Einheit e = TrainingEinheit();
        const Bereich b = LängenBereich(e);
        return {&TrainingLänge(e), b.min, b.max, false};
    }
    if (feld == QLatin1String("txtTrainingsPausendauer"))
        return {&frmA.parTrainingPause, 0, 999, true};
    if (feld == QLatin1String("txtWiederholungenSR"))
        return {&frmA.parWiederholungenSR, 1, 8, false};
    if (feld == QLatin1String("txtSRSpurQuali"))
        return {&frmA.parSRSpurQuali, 1, std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren), false};
    if (feld == QLatin1String("txtSRDauerQuali"))
        return {&frmA.parSRDauerQuali, 1, 999, false};
    if (feld == QLatin1String("txtLaufdauer"))
        return quali ? FeldZiel{&frmA.parSRDauerQuali, 1, 999, false} : rennen();
    if (feld == QLatin1String("txtRennPause"))
        return {&frmA.parRennPause, 1, 999, false};
    return {};
}
} // namespace

ZahlEingabe FeldEingeben(const QString &feld, const QString &text, bool quali)
{
    const FeldZiel f = feldZiel(feld, quali);
    // An unknown box beeps and keeps the typed text unaccepted.
    if (!f.ziel) {
        Signalton();
        return {false, text};
    }
    return ZahlÜbernehmen(*f.ziel, text, f.min, f.max, f.brüche);
}

QString FeldWert(const QString &feld, bool quali)
{
    const FeldZiel f = feldZiel(feld, quali);
    return f.ziel ? QString::number(*f.ziel) : QString();
}

// ------------------------------------------------------------------ option groups

void TrainingWählen(bool training)
{
    // Each option group writes complementary flags, so exactly one choice of the group stays set.
    frmA.parTrainingAktiviert = training;
    frmA.parRennenAktiviert = !training;
}

void FreiesTrainingWählen(bool frei)
{
    frmA.parFreiesTraining = frei;
    frmA.parZeitTraining = !frei;
}

void TrainingEinheitWählen(Einheit e)
{
    frmA.parTrainingVorgabeMinuten = e == Einheit::Minuten;
    frmA.parTrainingVorgabeSekunden = e == Einheit::Sekunden;
    frmA.parTrainingVorgabeRunden = e == Einheit::Runden;
}

void RennEinheitWählen(Einheit e)
{
    frmA.parRennVorgabeMinuten = e == Einheit::Minuten;
    frmA.parRennVorgabeSekunden = e == Einheit::Sekunden;
    frmA.parRennVorgabeRunden = e == Einheit::Runden;
}

void SerienrennenWählen(bool serie)
{
    frmA.parSerienRennen = serie;
    frmA.parEinzelrennen = !serie;
    // Only the switch to a single race calls NeuAufgestellt(false); choosing a series leaves the
    // line-up untouched.
    if (!serie)
        Laufsteuerung::NeuAufgestellt(false);
}

void RennendeKorrigieren()
{
    // A single race offers no time mode 2, so a higher time mode is lowered in both places; the
    // later clamps touch the Setup copies only.
    if (!frmA.parSerienRennen && Setup.RennendeZeit > 1) {
        Setup.RennendeZeit = 1;
        frmA.parRennendeZeit = 1;
    }
    Setup.RennendeRunden = int16_t(std::clamp<int>(Setup.RennendeRunden, 0, 2));
    Setup.RennendeZeit = int16_t(std::clamp<int>(Setup.RennendeZeit, 0, frmA.parSerienRennen ? 2 : 1));
}

void RennendeWählen(bool runden, int index)
{
    // A negative index (no selection) is ignored, an index above 2 stores 2, and both frmA values
    // are then rewritten from Setup.
    if (index < 0)
        return;
    if (runden)
        Setup.RennendeRunden = int16_t(std::min(index, 2));
    else
        Setup.RennendeZeit = int16_t(std::min(index, 2));
    frmA.parRennendeRunden = Setup.RennendeRunden;
    frmA.parRennendeZeit = Setup.RennendeZeit;
}

// ------------------------------------------------------------------ track

BahnAnzeige BahndatenErmitteln()
{
    BahnAnzeige b;
    sicher(tagRennSetup + QStringLiteral("BahndatenErmitteln "), [&] {
        Satzliste &rs = modDB::RsBahn();
        if (!rs.istOffen() || rs.anzahl() == 0)
            return;
        // An unchanged cursor on the parBahnId track is kept; otherwise the track is searched, and
        // when it is gone the first row is used and parBahnId takes that row's id.
        if (!(rs.hatZeile() && rs.ganzzahl(QStringLiteral("id"), -1) == frmA.parBahnId)) {
            const int z = zeileMitId(rs, frmA.parBahnId);
            rs.geheZu(z >= 0 ? z : 0);
            if (z < 0)
                frmA.parBahnId = int32_t(rs.ganzzahl(QStringLiteral("id")));
        }
        b = bahnAnzeigeAusZeile(rs);
    });
    return b;
}

BahnAnzeige BahnWechseln(bool vor)
{
    BahnAnzeige b;
    sicher(tagRennSetup + (vor ? QStringLiteral("cmdBahnVor_Click ") : QStringLiteral("cmdBahnZurück_Click ")), [&] {
        Satzliste &rs = modDB::RsBahn();
        if (!rs.istOffen() || rs.anzahl() == 0)
            return;
        // Places the cursor on the parBahnId track first, so stepping is relative to it; past the
        // end wraps to the first row, before the start wraps to the last.
        BahndatenErmitteln();
        if (vor) {
            rs.naechsteZeile();
            if (rs.eof())
                rs.ersteZeile();
        } else {
            rs.vorigeZeile();
            if (rs.bof())
                rs.letzteZeile();
        }
        frmA.parBahnId = int32_t(rs.ganzzahl(QStringLiteral("id")));
        b = bahnAnzeigeAusZeile(rs);
    });
    // Runs in its own sicher block, so the bests are also loaded when the track set was closed or
    // empty.
    sicher(tagRennSetup + QStringLiteral("BahnBestzeiten "), [] { setupAnbindung.BahnBestzeitenLaden(); });
    return b;
}

void AutoUndFahrerTexte()
{
    sicher(tagRennSetup + QStringLiteral("AutoUndFahrerTexte "), [] {
        Satzliste &bahn = modDB::RsBahn();
        const Satzliste &fahrer = modDB::RsFahrer();
        const Satzliste &autos = modDB::RsAuto();
        // Every lane 1..MaxSpuren is passed to FahrerDerSpurSetzen, with "?" where a lookup fails:
        // driver id 0 or below, or an unknown driver, leaves both names "?"; a missing car keeps
        // only the car "?".
        for (int s = 1; s <= MaxSpuren; ++s) {
            QString fn = QStringLiteral("?"), an = QStringLiteral("?");
            sicher(tagRennSetup + QStringLiteral("AutoUndFahrerTexte "), [&] {
                if (!bahn.hatZeile())
                    return;
                const qint64 fid = bahn.ganzzahl(QStringLiteral("FahrerIDSpur%1").arg(s));
                if (fid <= 0)
                    return;
                const int fz = zeileMitId(fahrer, fid);
                if (fz < 0)
                    return;
                fn = fahrer.textIn(fz, QStringLiteral("name"));
                bool ok = false;
                const qint64 aid = fahrer.wertIn(fz, QStringLiteral("AutoID")).toLongLong(&ok);
                if (!ok || aid < 1)
                    return;
                const int az = zeileMitId(autos, aid);
                if (az >= 0)
                    an = autos.textIn(az, QStringLiteral("name"));
            });
            Laufsteuerung::FahrerDerSpurSetzen(s, fn, an);
        }
    });
}

// ------------------------------------------------------------------ activation, start, close

void SetupLaden()
{
    sicher(tagRennSetup + QStringLiteral("Form_Load "), [] {
        Laufsteuerung::SetupFensterOffen(true);
        if (frmA.parFahrstromDauerndEin == 1)
            alleSpurenEin();
        // e.g. qualifying lane 6 with 4 lanes becomes lane 1.
        if (frmA.parSRSpurQuali > frmA.AnzahlSpuren)
            frmA.parSRSpurQuali = 1;
    });
}

bool SetupAktivierenBeginn()
{
    bool weiter = true;
    sicher(tagRennSetup + QStringLiteral("Form_Activate "), [&] {
        Laufsteuerung::SetupFensterOffen(true);
        // Centre operation is ended here and the lamp reset and end-mode copy are skipped.
        if (Daten.Centerbetrieb) {
            Laufsteuerung::CenterbetriebSetzen(false);
            weiter = false;
            return;
        }
        for (int l = 1; l <= 5; ++l)
            LampeAus(l);
        // Takes the working copies from the settings; SetupSchliessen writes them back.
        Setup.RennendeRunden = frmA.parRennendeRunden;
        Setup.RennendeZeit = frmA.parRennendeZeit;
    });
    return weiter;
}

bool StartRennenDrücken(const QString &teilnehmerText)
{
    bool gestartet = false;
    sicher(tagRennSetup + QStringLiteral("cmdStartRennen_Click "), [&] {
        // Set before the checks, so it is also set when the start is refused.
        RennFenster.BestzeitDummy = 10000;
        // Checks run in the order connection, external chaos, participants; each refusal shows a
        // message and returns false.
        if (!verbindungBereit()) {
            melden(meldungOder(23, "Keine Verbindung zur Schnittstelle!"));
            return;
        }
        if (Daten.ChaosExternAktiv) {
            melden(textOder(233, "Chaos EXTERN"));
            return;
        }
        Laufsteuerung::QualiBeenden();
        Setup.QualiFertig = false;
        const bool serie = frmA.parRennenAktiviert && frmA.parSerienRennen && !Daten.Centerbetrieb;
        if (serie) {
            // The count box is compared as text, as the participant list writes it.
            if (teilnehmerText.trimmed().isEmpty() || QString::compare(teilnehmerText.trimmed(), QStringLiteral("1")) < 0) {
                melden(meldungOder(25, "Keine Teilnehmer gewählt!"));
                return;
            }
        }
        // StartRennen
        const bool vorherRennen = Daten.Einzelrennen || Daten.Serienrennen;
        // The kind is chosen in the order series, centre operation, single race, free training,
        // otherwise timed training.
        Laufsteuerung::RennenBeginnen(serie ? RennArt::Serienrennen
                                      : Daten.Centerbetrieb ? RennArt::Center
                                      : (frmA.parRennenAktiviert && frmA.parEinzelrennen) ? RennArt::Einzelrennen
                                      : frmA.parFreiesTraining ? RennArt::FreiesTraining
                                                               : RennArt::Zeittraining);
        setupAnbindung.EingangZurücksetzen();
        frmA.ProgrammBoot = false;
        // A series goes on through the group division with phase RennenBereit; other runs set
        // their phase and request the window init before the race window is shown.
        if (serie) {
            if (Daten.Durchgang > 0)
                modError::traceText = QStringLiteral("frmTrainingStarten.cmdStartRennen.Click - ") +
                                      QStringLiteral(" LaufNr: ") + QString::number(Daten.LaufNr);
            Setup.NeuerRennDatensatz = true;
            setupAnbindung.RennfensterSchliessen();
            setupAnbindung.GruppeneinteilungÖffnen();
            SetZAblauf(Phase::RennenBereit);
        } else {
            Setup.NeuerRennDatensatz = true;
            const bool einzel = frmA.parRennenAktiviert && frmA.parEinzelrennen && !Daten.Centerbetrieb;
            SetZAblauf(einzel ? Phase::Startampel : Phase::RennenLäuft);
            Laufsteuerung::FensterIniAnfordern();
            setupAnbindung.RennfensterZeigen();
        }
        gestartet = true;
        // Both branches set NeuerRennDatensatz, so only the run count decides whether date and
        // time are stamped and the participants' rounds are cleared.
        if (Setup.NeuerRennDatensatz && Daten.Durchgang < 2) {
            const QDateTime jetzt = QDateTime::currentDateTime();
            Setup.RennDatum = jetzt.toString(QStringLiteral("dd.MM.yyyy"));
            Setup.RennUhrzeit = jetzt.toString(QStringLiteral("HH:mm:ss"));
            setupAnbindung.TeilnehmerRundenLöschen();
            if (vorherRennen)
                setupAnbindung.RennLogLöschen();
        }
    });
    return gestartet;
}

void SetupSchliessen()
{
    sicher(tagRennSetup + QStringLiteral("cmdAbbruch_Click "), [] {
        Laufsteuerung::SetupGeschlossen();
        // End modes are written back before the race settings are stored.
        frmA.parRennendeRunden = Setup.RennendeRunden;
        frmA.parRennendeZeit = Setup.RennendeZeit;
        RenneinstellungSpeichern();
    });
}

// ------------------------------------------------------------------ race-settings dialog

QStringList ModusListe()
{
    // The list follows the race unit; the time list has a third entry only for a series race.
    return frmA.parRennVorgabeRunden ? RennendeRundenListe() : RennendeZeitListe(frmA.parSerienRennen);
}

int ModusCode()
{
    const int n = int(ModusListe().size());
    // Clamps only the shown code, e.g. a stored time mode 2 in a single race (two entries) shows
    // 1.
    return std::clamp<int>(frmA.parRennVorgabeRunden ? frmA.parRennendeRunden : frmA.parRennendeZeit, 0, n - 1);
}

void ModusWählen(int index)
{
    const int n = int(ModusListe().size());
    // An index outside the list is ignored; a valid choice refreshes both Setup working copies.
    if (index < 0 || index >= n)
        return;
    if (frmA.parRennVorgabeRunden)
        frmA.parRennendeRunden = int16_t(index);
    else
        frmA.parRennendeZeit = int16_t(index);
    Setup.RennendeRunden = frmA.parRennendeRunden;
    Setup.RennendeZeit = frmA.parRennendeZeit;
}

void RennEinstellungSpeichern()
{
    // All four saves use the same tag, each in its own sicher block.
    const QString t = QStringLiteral("frmRennEinstellung.Form_Unload ");
    sicher(t, [] { AllgEinstellungSpeichern(); });
    sicher(t, [] { DarstellungSpeichern(); });
    sicher(t, [] { SerienrennenEinstellungSpeichern(); });
    sicher(t, [] { RenneinstellungSpeichern(); });
}
