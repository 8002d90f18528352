/*
 * Answers the race engine's and timing board's questions about a series by reading the heat plan
 * `LB`, the participant list `TN`, the standings `SW` and the race state `Daten`, and keeps no
 * state of its own. A lane lookup takes the participant id from the plan's cell and finds its
 * entry in the list through `TeilnIndexVonId`. Most answers use the current heat `Daten.LaufNr`
 * and round `Daten.Durchgang`, so they change as soon as those counters move. `KeineAmpelNehmen`
 * is the one call that writes: it clears the flag it returns.
 */
#include "series/SerienAuskunft.h"

#include "masterdata/AutoDaten.h"
#include "masterdata/FahrerDaten.h"
#include "race/Daten.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/Startaufstellung.h"
#include "series/Wertung.h"
#include "shell/Einstellungen.h"

#include <algorithm>

namespace Serienauskunft {
namespace {
// The participant with this id, when the id is one of the list's.
const TeilnehmerEintrag *teilnehmerMitId(int16_t id)
{
    // A cell holding 0 or a negative id gives nullptr without a lookup.
    if (id <= 0)
        return nullptr;
    // The index check guards the array access when the id is not in the list.
    const int i = TeilnIndexVonId(id);
    return TeilnIndexGültig(i) ? &TN.Teilnehmer[size_t(i)] : nullptr;
}

FahrerUndAuto fahrerUndAuto(const TeilnehmerEintrag *t)
{
    // A null participant gives a default `FahrerUndAuto`, which callers read as "no participant".
    return t ? FahrerUndAuto{t->Name, AutoDesTeilnehmers(t->ID)} : FahrerUndAuto{};
}
} // namespace

const TeilnehmerEintrag *TeilnehmerDerSpur(int spur, int lauf)
{
    // The lane range is the fixed 1..MaxSpuren, not the lanes in use; `NächsterLauf` reads
    // positions beyond this range through `teilnehmerMitId` directly.
    if (spur < 1 || spur > MaxSpuren || !LaufbildungDaten::laufGültig(lauf))
        return nullptr;
    return teilnehmerMitId(LB.zelle(spur, lauf));
}

QString AutoDesTeilnehmers(int16_t id)
{
    // The participant id is passed on as the driver id, then turned into a car id and a car name.
    return AutoDaten::AutoNamenAusId(FahrerDaten::AutoIdAusFahrerId(id));
}

double RundenDerDurchgänge(const TeilnehmerEintrag &t, int von, int bis)
{
    double r = 0;
    // The bounds are clamped to 1..MaxDurchgänge, so index 0 is never summed; von 3, bis 3 sums
    // round 3 only, and von greater than bis gives 0.
    for (int d = std::max(1, von); d <= std::min<int>(bis, MaxDurchgänge); ++d)
        r += t.RundenDurchgang[size_t(d)];
    return r;
}

double ZeitBisDurchgang(const TeilnehmerEintrag &t, int bis)
{
    double z = 0;
    for (int d = 1; d <= std::min<int>(bis, MaxDurchgänge); ++d)
        z += t.ZeitDurchgang[size_t(d)];
    return z;
}

int LaufMarker()
{
    const int h = Daten.LaufNr;
    // Before the first heat (LaufNr 0) or past the plan this gives 1.
    return LaufbildungDaten::laufGültig(h) ? int(LB.startcode(h)) : 1;
}

FahrerUndAuto FahrerDerSpurImLauf(int spur)
{
    return fahrerUndAuto(TeilnehmerDerSpur(spur, Daten.LaufNr));
}

std::vector<StandVorgabe> StandDesLaufs()
{
    std::vector<StandVorgabe> v;
    // Empty lanes are skipped, so the vector can be shorter than the lane count; laps are cut to
    // whole numbers.
    for (int s = 1; s <= frmA.AnzahlSpuren; ++s)
        if (const TeilnehmerEintrag *t = TeilnehmerDerSpur(s, Daten.LaufNr))
            v.push_back(
                {t->Name, ZeitBisDurchgang(*t, Daten.Durchgang), int(RundenDerDurchgänge(*t, 1, Daten.Durchgang))});
    return v;
}

int RundenGesamtDesTeilnehmers(int spur)
{
    const TeilnehmerEintrag *t = TeilnehmerDerSpur(spur, Daten.LaufNr);
    return t ? int(RundenDerDurchgänge(*t, 1, Daten.Durchgang)) : 0;
}

int RundenDurchgangDesTeilnehmers(int spur)
{
    const TeilnehmerEintrag *t = TeilnehmerDerSpur(spur, Daten.LaufNr);
    // The same round as both bounds gives the laps of that round alone.
    return t ? int(RundenDerDurchgänge(*t, Daten.Durchgang, Daten.Durchgang)) : 0;
}

QString GruppenZeile()
{
    const int h = Daten.LaufNr;
    if (!LaufbildungDaten::laufGültig(h))
        return QString();
    return QString(GruppenBuchstabe(LB.gruppe(h))) + QStringLiteral(" - ") + QString::number(LB.laufInGruppe(h))
           + QLatin1Char('/') + QString::number(LB.gruppenGrösse(h));
}

bool NächsterLauf(QStringList &fahrer, QStringList &weitere)
{
    // The lists are appended to, not cleared; past the last heat they stay untouched.
    const int n = Daten.LaufNr + 1;
    if (n > LB.MaxLäufe)
        return false;
    for (int s = 1; s <= frmA.AnzahlSpuren; ++s)
        if (const TeilnehmerEintrag *t = TeilnehmerDerSpur(s, n))
            fahrer << t->Name;
    for (int p = frmA.AnzahlSpuren + 1; p <= laufzeile::LetztePosition; ++p)
        if (const TeilnehmerEintrag *t = teilnehmerMitId(LB.zelle(p, n)))
            weitere << t->Name;
    return true;
}

int LaufAnzahl()
{
    return int(LB.anzLäufe);
}

FahrerUndAuto QualiTeilnehmer()
{
    const int i = SW.QualiTeilnNr;
    // An index out of range or a free entry gives the empty value.
    if (!TeilnIndexGültig(i) || TN.Teilnehmer[size_t(i)].frei())
        return FahrerUndAuto{};
    return fahrerUndAuto(&TN.Teilnehmer[size_t(i)]);
}

QStringList NaechsteQualiTeilnehmer()
{
    QStringList n;
    // Runs from the entry after the current one up to `AnzTeilnehmer`, so the list is empty when
    // the last one has its turn.
    for (int i = SW.QualiTeilnNr + 1; i <= TN.AnzTeilnehmer; ++i)
        n << TN.Teilnehmer[size_t(i)].Name;
    return n;
}

int QualiTeilnehmerNr()
{
    return int(SW.QualiTeilnNr);
}

int QualiTeilnehmerAnzahl()
{
    return int(TN.AnzTeilnehmer);
}

bool DurchgangswechselOhneAmpel()
{
    return Aufstellung().DurchgangswechselOhneAmpel;
}

bool KeineAmpelNehmen()
{
    const bool k = Aufstellung().KeineAmpel;
    // The flag acts once: a second call returns false until it is set again.
    Aufstellung().KeineAmpel = false;
    return k;
}

std::optional<SerienStand> StandZwischenDenLäufen()
{
    if (!Aufstellung().Offen)
        return std::nullopt;
    SerienStand s;
    // The title is the number of the heat to come, one past the current one.
    s.titel = QString::number(Daten.LaufNr + 1);
    // All MaxSpuren rows are looked at; only rows both visible and occupied are kept.
    for (int spur = 1; spur <= MaxSpuren; ++spur) {
        const AufstellungZeile &z = SW.AufstellungZeilen[size_t(spur)];
        if (z.sichtbar && z.belegt)
            s.aufstellung.push_back(
                {z.Platzierung.trimmed(), spur, z.Fahrer.trimmed(), z.Runden.trimmed(), z.Zeit.trimmed()});
    }
    // Rows 1.. of the standing: place, driver, laps, time, ...
    const std::vector<QStringList> &g = SW.Gesamtergebnis.Zeilen;
    // Row 0 is skipped; a row needs at least four columns and a non-blank driver, and its texts
    // are taken untrimmed with lane 0.
    for (size_t i = 1; i < g.size(); ++i)
        if (g[i].size() >= 4 && !g[i][1].trimmed().isEmpty())
            s.stand.push_back({g[i][0], 0, g[i][1], g[i][2], g[i][3]});
    return s;
}
} // namespace Serienauskunft
