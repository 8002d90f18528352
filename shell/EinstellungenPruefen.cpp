/*
 * Checks text typed into the settings dialog and writes accepted values straight into frmA. The
 * numeric boxes form a static table whose bounds come from WertebereichVon, so a box and the
 * reading of the store share one range. ZahlEingeben finds a box by its objectName and applies its
 * rule. BeendenSpeichern runs the store functions in turn, each inside sicher.
 */
#include "shell/EinstellungenPruefen.h"

#include "shell/ShellAnbindung.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <vector>

namespace Eingaberegeln {
namespace {
// Accepts either decimal mark by turning ',' into '.' before converting. Blank, non-numeric,
// infinite or NaN text gives false, so " 2,5 " reads as 2.5.
bool zahlLesen(const QString &text, double &d)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return false;
    bool ok = false;
    d = t.toDouble(&ok);
    return ok && std::isfinite(d);
}

// A box whose range is the setting's range (shared with the reading of the
// store, Einstellungen.h).
Feld feld(const char *name, Regel regel, int16_t StartfensterDaten::*ziel)
{
    // b is nullptr when the setting has no range, and both bounds are then 0.
    const Wertebereich *b = WertebereichVon(ziel);
    return {name, regel, b ? b->min : 0, b ? b->max : 0, &(frmA.*ziel)};
}

const std::vector<Feld> &felder()
{
    using S = StartfensterDaten;
    // Built once on the first call. txtSpurenzahl has fixed bounds 1..8 instead of a stored range.
    static const std::vector<Feld> f = {
        {"txtSpurenzahl", Regel::Zahl, 1, 8, &frmA.parSpuren},
        feld("txtAllgDauerErgebMeld", Regel::Zahl, &S::parAllgDauerErgebMeld),
        feld("txtTestZeitDauer", Regel::Zahl, &S::parTestzeitDauer_s),
        feld("txtAddierenChaosrundenzeit", Regel::Zahl, &S::parChaosRndZeit),
        feld("txtTonRennDauer_0", Regel::Zahl, &S::parSoundRennenRest1),
        feld("txtTonRennDauer_1", Regel::Zahl, &S::parSoundRennenRest2),
        feld("txtStartDauer", Regel::Ganz, &S::parStartdauer),
        feld("txtStartZeitMin", Regel::Ganz, &S::parZufallszeitMin),
        feld("txtStartZeitMax", Regel::Ganz, &S::parZufallszeitMax),
        feld("txtStartStrafzeit", Regel::Ganz, &S::parStrafzeit),
        feld("txtNachlaufZeit", Regel::Ganz, &S::parNachlaufZeit),
        feld("txtStrafzeitRennen", Regel::Ganz, &S::parStrafezeitRennen),
        feld("txtRennPause", Regel::Ganz, &S::parRennPause),
        feld("txtAutoLöschenTage", Regel::Ganz, &S::parAutoDatenLöschenTage),
    };
    return f;
}
} // namespace

Ergebnis PrüfeEingabeZahl(double alt, const QString &neu, double min, double max, bool brücheErlaubt)
{
    double d = 0;
    // Example: alt 4, neu "2,5", bounds 1..8, no fractions. 2.5 is in range but not whole, so the
    // result is {4, refused}; neu "6" gives {6, accepted}.
    if (!zahlLesen(neu, d) || d < min || d > max || (!brücheErlaubt && d != std::floor(d)))
        return {alt, true};
    return {d, false};
}

const Feld *zahlenFeld(const QString &name)
{
    for (const Feld &f : felder())
        if (name == QString::fromUtf8(f.name))
            return &f;
    return nullptr;
}

QStringList zahlenFeldNamen()
{
    QStringList l;
    for (const Feld &f : felder())
        l << QString::fromUtf8(f.name);
    return l;
}

Eingabe ZahlEingeben(const QString &feld, const QString &text)
{
    Eingabe e;
    const Feld *f = zahlenFeld(feld);
    if (!f)
        return e;
    int16_t &ziel = *f->ziel;
    // Zahl rule: a refused text stores the old value that PrüfeEingabeZahl hands back. The box is
    // then rewritten with the setting, except for txtAddierenChaosrundenzeit.
    if (f->regel == Regel::Zahl) {
        const Ergebnis r = PrüfeEingabeZahl(ziel, text, f->min, f->max, false);
        e.beep = r.abgelehnt;
        ziel = int16_t(r.wert);
        if (feld == QLatin1String("txtAddierenChaosrundenzeit"))
            return e;
        e.boxNeu = true;
        e.box = QString::number(ziel);
        // Only an accepted lane count updates AnzahlSpuren and asks the race window to rebuild; a
        // refused one leaves both unchanged.
        if (feld == QLatin1String("txtSpurenzahl") && !r.abgelehnt) {
            frmA.AnzahlSpuren = ziel;
            anbindung.FensterIniAnfordern();
        }
        return e;
    }
    double d = 0;
    // Ganz rule: text that is no number restores the box without a beep and leaves the setting.
    if (!zahlLesen(text, d)) {
        e.boxNeu = true;
        e.box = QString::number(ziel);
        return e;
    }
    // Rounds in the current rounding mode, half to even by default, so "2,5" becomes 2 and "3,5"
    // becomes 4. An in-range result is stored and the box keeps the typed text.
    d = std::nearbyint(d);
    if (d < f->min || d > f->max) {
        e.beep = true;
        e.boxNeu = true;
        e.box = QString::number(ziel);
        return e;
    }
    ziel = int16_t(d);
    return e;
}

Eingabe DatenPortEingeben(const QString &text, int portzaehler)
{
    Eingabe e;
    int port = 0;
    // Example with portzaehler 3: empty text gives 4 and "7" gives 7. "3" beeps and gives 4, "11"
    // beeps and changes nothing, and text that is no number changes nothing silently.
    if (text.trimmed().isEmpty()) {
        port = portzaehler + 1;
    } else {
        double d = 0;
        if (!zahlLesen(text, d))
            return e;
        d = std::nearbyint(d);
        if (d < 1 || d > 10) {
            e.beep = true;
            return e;
        }
        port = int(d);
    }
    if (port == portzaehler) {
        e.beep = true;
        port = portzaehler + 1;
    }
    frmA.parRes1 = int16_t(port);
    return e;
}

QString TonNameAnnehmen(const QString &text, const QStringList &liste, const QString &tonPfad)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return QString();
    if (liste.contains(name))
        return name;
    // Names outside the list must be bare file names of an existing file. The result is the file
    // name QFileInfo reports for that path.
    if (!Umwandlung::istBloßerDateiname(name) || tonPfad.isEmpty())
        return QString();
    const QString pfad = Datenordner::datei(name, tonPfad);
    if (!QFileInfo(pfad).isFile())
        return QString();
    return QFileInfo(pfad).fileName();
}

std::array<Lampe, 6> AmpelVorschau(int starttyp)
{
    std::array<Lampe, 6> a;
    a.fill(Lampe::Neutral);
    // Index 0 lights boxes 1..5 red. Index 1 lights 1..4 red and 5 green, and index 2 lights only
    // 4 red and 5 green. Box 6 stays neutral in each case, as do all boxes for any other index.
    switch (starttyp) {
    case 0:
        for (int i = 0; i < 5; ++i)
            a[i] = Lampe::Rot;
        break;
    case 1:
        for (int i = 0; i < 4; ++i)
            a[i] = Lampe::Rot;
        a[4] = Lampe::Gruen;
        break;
    case 2:
        a[3] = Lampe::Rot;
        a[4] = Lampe::Gruen;
        break;
    default:
        break;
    }
    return a;
}

void BeendenSpeichern(Speicherwahl training, Speicherwahl rennen, bool streckeFahrzeug, int starttyp)
{
    const QString tag = QStringLiteral("frmEinstellung.cmdBeenden_Click ");
    sicher(tag, [] { AllgEinstellungSpeichern(); });
    sicher(tag, [] { FahrstromEinstellungSpeichern(); });
    sicher(tag, [] { DarstellungSpeichern(); });
    sicher(tag, [] { DruckEinstellungSpeichern(); });
    sicher(tag, [] { SerienrennenEinstellungSpeichern(); });
    sicher(tag, [] { TöneSpeichern(); });
    sicher(tag, [] { TafelEinstellungSpeichern(); });
    sicher(tag, [&] {
        // All six flags and parRundenProFahrzeugSpeichern are cleared first, so each group ends
        // with at most one flag set; Keine leaves all three at 0.
        frmA.parTrImmer = frmA.parTrNachAbfrage = frmA.parTrNie = 0;
        frmA.parErImmer = frmA.parErNachAbfrage = frmA.parErNie = 0;
        frmA.parRundenProFahrzeugSpeichern = 0;
        switch (training) {
        case Speicherwahl::Immer: frmA.parTrImmer = 1; break;
        case Speicherwahl::Nie: frmA.parTrNie = 1; break;
        case Speicherwahl::NachAbfrage: frmA.parTrNachAbfrage = 1; break;
        case Speicherwahl::Keine: break;
        }
        switch (rennen) {
        case Speicherwahl::Immer: frmA.parErImmer = 1; break;
        case Speicherwahl::Nie: frmA.parErNie = 1; break;
        case Speicherwahl::NachAbfrage: frmA.parErNachAbfrage = 1; break;
        case Speicherwahl::Keine: break;
        }
    });
    sicher(tag, [&] {
        // The flag is set before AutoErgbnisSpeichern runs, so that save sees it together with the
        // flags from the previous step.
        frmA.parStrecke_RundenProFahrzeugSpeichern = streckeFahrzeug ? 1 : 0;
        AutoErgbnisSpeichern();
    });
    sicher(tag, [&] {
        frmA.parStarttyp = int16_t(starttyp);
        StartSpeichern();
    });
}

void StreckeFahrzeugÜberschriften()
{
    // Catalogue texts 59 and 60 with German fallbacks; " km" is appended to the distance caption.
    frmA.txzÜSetup4 = textOder(59, "Runden");
    frmA.txzÜSetup5 = textOder(60, "Strecke") + QStringLiteral(" km");
    SetupÜberschrifSpeichern();
}
} // namespace Eingaberegeln
