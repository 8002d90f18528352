/*
 * Scores the series race, and in qualifying keeps each driver's best lap. In a series heat,
 * LaufWerteAusRennen copies the race window's per-lane laps and times into SW. ErgebnisEintragen
 * adds them to each heat driver's committed round values in TN as the round's "Neu" fields.
 * TeilnInTeilnGridEintragen mirrors the list into the text grid SW.TeilnGrid, where values can be
 * edited. TeilnGridToTeilnListe then commits the heat's rows back, recomputes the sums and ranks
 * the list. Each ranking compares laps descending, then time ascending, both in thousandths;
 * ranking TN.Teilnehmer replaces the list with a sorted copy, so list positions change. The
 * displays read the grid and the rank lists built from it.
 */
#include "series/Wertung.h"

#include "masterdata/modDB.h"
#include "race/RennAnzeige.h"
#include "race/Laufsteuerung.h"
#include "series/Laufbildung.h"
#include "shell/Einstellungen.h"
#include "shell/Zeitrundung.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

// Scoring state shared by every function here: per-lane heat values and their raw copies, the text
// grid, the heat and group rank lists, and the rows and tables the windows show.
WertungDaten SW;

namespace {
// Prefix of every error report from this file; each function appends its own name before handing
// its body to sicher.
const QString tag = QStringLiteral("frmStartaufstellung.");

// A zero or oversized lane setting is clamped, so each lane loop stays inside the per-lane arrays
// indexed 1..MaxSpuren.
int anzahlSpuren()
{
    return std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren);
}

// The heat `lauf` exists in the heat table.
bool laufGültig(int lauf)
{
    return lauf >= 1 && lauf <= MaxLaufTabelle;
}

// Participant id on `spur` in heat `lauf`; 0 outside the table.
int16_t laufId(int spur, int lauf)
{
    // An invalid heat or lane gives 0, the same value as an empty lane, so callers need to test
    // only one case.
    if (!laufGültig(lauf) || spur < 1 || spur > MaxSpuren)
        return 0;
    return LB.zelle(spur, lauf);
}

int anzTeilnehmer()
{
    // A negative count gives 0, so list loops do not run; a count above 200 is held at 200.
    return std::clamp<int>(TN.AnzTeilnehmer, 0, MaxTeilnehmer);
}

// List position (1..AnzTeilnehmer) of participant `id`; 0 when none.
int listenPlatz(int16_t id)
{
    // Ids of 0 and below mark empty lanes and free entries and never match an entry.
    if (id <= 0)
        return 0;
    const int n = anzTeilnehmer();
    for (int i = 1; i <= n; ++i)
        if (TN.Teilnehmer[size_t(i)].ID == id)
            return i;
    return 0;
}

// Laps and times are kept, compared and shown to the thousandth, the
// resolution of TeilnGrid ("00000.000").
double aufTausendstel(double v)
{
    // Rounds half away from zero at the third decimal, e.g. 12.3334 becomes 12333 thousandths and
    // so 12.333.
    return double(std::llround(v * 1000.0)) / 1000.0;
}

QString zahl9(double v)
{
    return QString::asprintf("%09.3f", v);
}

// Every ranking (list, heat, group, grid) compares laps and times in
// thousandths, as the grid holds them: sums of fractional laps then tie
// exactly where they should, and a hand-typed 12.333 ranks before 12.33
// everywhere alike.
qint64 rundenSchlüssel(double runden)
{
    return std::llround(runden * 1000.0);
}
qint64 zeitSchlüssel(double zeit)
{
    return std::llround(zeit * 1000.0);
}
bool gleicheRunden(double a, double b)
{
    return rundenSchlüssel(a) == rundenSchlüssel(b);
}
// a ranks before b: more laps, or equal laps and less time.
bool besser(double rundenA, double zeitA, double rundenB, double zeitB)
{
    // Values that differ only below a thousandth tie: 12.3334 and 12.3331 laps both key to 12333,
    // so the times decide; if those tie too, neither ranks before the other and stable sorts keep
    // the earlier order.
    const qint64 ra = rundenSchlüssel(rundenA), rb = rundenSchlüssel(rundenB);
    if (ra != rb)
        return ra > rb;
    return zeitSchlüssel(zeitA) < zeitSchlüssel(zeitB);
}

// The race length of a time race in seconds.
double rennLängeSek()
{
    // E.g. a 3-minute preset gives 180 s; with the seconds preset parDauerZeitrennenSek is taken
    // as it stands.
    return frmA.parRennVorgabeSekunden ? double(frmA.parDauerZeitrennenSek) : 60.0 * frmA.parDauerZeitrennenMin;
}

// Driving time credited for a heat time `zeit` of a lane.
double fahrzeitGutschrift(double zeit)
{
    double c = zeit;
    // With SrZeit0 or SrZeit2 a short heat time is raised to the smaller of the race length and
    // the race window's duration (kept in tenths of a second). E.g. a 180 s race, 1750 tenths run
    // and a lane time of 150 s credit 175 s; longer times are credited as they are.
    if (Daten.SrZeit0 || Daten.SrZeit2) {
        const double grenze = std::min(rennLängeSek(), RennFenster.RennDauer100ms / 10.0);
        if (c < grenze)
            c = grenze;
    }
    return c;
}

// Driver name from the master data; the list's name when the master data
// is not open or does not know the id.
QString fahrerName(int16_t id, const QString &bisher)
{
    if (id <= 0)
        return bisher;
    // Any exception from the master data access is swallowed and the list's name is kept; an empty
    // master name also keeps it.
    try {
        Satzliste &rs = modDB::RsFahrer();
        if (rs.istOffen() && rs.findeAbErster(QStringLiteral("id"), qint64(id))) {
            const QString n = rs.text(QStringLiteral("name"));
            if (!n.isEmpty())
                return n;
        }
    } catch (...) {
    }
    return bisher;
}

QString teilnName(int16_t id)
{
    const int i = listenPlatz(id);
    return i > 0 ? TN.Teilnehmer[size_t(i)].Name : QString();
}

// Grid row of participant `id`; nullptr when none.
const TeilnGridZeile *gridZeile(int16_t id)
{
    if (id <= 0)
        return nullptr;
    // Returns the first grid row with that id, so the grid must be built before the heat's rows
    // are looked up.
    for (const TeilnGridZeile &z : SW.TeilnGrid)
        if (z.id() == id)
            return &z;
    return nullptr;
}

bool mehrereDurchgänge()
{
    // With two or more repetitions the cumulative columns (all rounds so far) rank the drivers,
    // otherwise the current round's new values; StandSortierung picks the matching grid sort.
    return frmA.parWiederholungenSR >= 2;
}

int rundenSpalte()
{
    return mehrereDurchgänge() ? tg::RundenBisJetzt : tg::RundenDurchgangNeu;
}

int zeitSpalte()
{
    return mehrereDurchgänge() ? tg::ZeitBisJetzt : tg::ZeitDurchgangNeu;
}

// The Stand record of a driver name; nullptr when none.
const StandSatz *standVon(const QString &name)
{
    // Stand records use indices 1..StandAnzahl; the clamp keeps both a bad count and the loop
    // inside the array.
    const int n = std::clamp(Daten.StandAnzahl, 0, int(Daten.Stand.size()) - 1);
    for (int i = 1; i <= n; ++i)
        if (Daten.Stand[size_t(i)].Fahrer == name)
            return &Daten.Stand[size_t(i)];
    return nullptr;
}

// Place text of the race window for a lane: its place and ".", or with the
// average order the Platz of the driver's Stand record.  Empty when the
// race window has no place for the lane, or a lane of the heat was
// corrected after the race window ranked them (its places are then stale).
QString rennPlatz(int spur, const QString &name)
{
    if (frmA.parPosNachDurchs) {
        const StandSatz *s = standVon(name);
        return (s && s->Platz > 0) ? QString::number(s->Platz) + QLatin1Char('.') : QString();
    }
    // Each active lane's scoring values are compared with the race window's. Any difference, such
    // as laps zeroed by ErgebnisEintragen or a corrected grid value, leaves every lane without a
    // place.
    for (int s = 1; s <= anzahlSpuren(); ++s)
        if (SW.Runden[size_t(s)] != double(Daten.Runden[size_t(s)])
            || SW.GesamtZeit[size_t(s)] != Daten.GesamtZeit[size_t(s)])
            return {};
    bool ok = false;
    // The race window's place is text; anything that is not a whole number of 1 or more gives no
    // place.
    const int p = Daten.Platzierung[size_t(spur)].trimmed().toInt(&ok);
    return (ok && p >= 1) ? QString::number(p) + QLatin1Char('.') : QString();
}

// Gap text between two standings, the one ahead (l1, t1) first: equal
// laps give "+" and the time behind, otherwise "-" and the laps behind.
// The sign is the text's own; the amount is a distance and carries none.
// `blank` puts a blank after the sign.
QString abstandText(double l1, double t1, double l, double t, bool blank)
{
    const QString b = blank ? QStringLiteral(" ") : QString();
    // Example: the one ahead has 14 laps and this one 12.5, so the difference is 1500 thousandths
    // and the text is "-", then RundenText(1.5, true), then the lap word. With equal laps, 300.000
    // s against 302.345 s gives a time gap of 2345 thousandths, which Zeitrundung::aufHundertstel
    // turns before display.
    const qint64 runden = rundenSchlüssel(l1) - rundenSchlüssel(l);
    if (runden == 0) {
        const qint64 zeit = std::llabs(zeitSchlüssel(t) - zeitSchlüssel(t1));
        return QLatin1Char('+') + b + Fmt(Zeitrundung::aufHundertstel(double(zeit) / 1000.0), 2) + QStringLiteral(" s");
    }
    return QLatin1Char('-') + b + RundenText(double(std::llabs(runden)) / 1000.0, true) + QLatin1Char(' ')
           + modT::text(115);
}

// Exchange ranking of entries 1..n (n = entries with an ID): entry j goes
// before entry i when it has more laps, or equal laps and less time.
template <class Runden, class Zeit> void austauschSortieren(TeilnehmerFeld &feld, Runden runden, Zeit zeit)
{
    // n counts every entry with an ID across all 200, then only 1..n is sorted, so the used
    // entries must sit at 1..n first (ohneLücken).
    int n = 0;
    for (int i = 1; i <= MaxTeilnehmer; ++i)
        if (feld[size_t(i)].ID > 0)
            ++n;
    // Exchange sort, n² comparisons. Equal entries are never swapped, but a swap with a third
    // entry can reverse them: laps 10, 10, 12 for A, B, C end as C, B, A.
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            const TeilnehmerEintrag &a = feld[size_t(i)];
            const TeilnehmerEintrag &b = feld[size_t(j)];
            if (besser(runden(b), zeit(b), runden(a), zeit(a)))
                std::swap(feld[size_t(i)], feld[size_t(j)]);
        }
}

// The entries with an ID moved to 1..n in their order, the free ones behind:
// the exchange ranking runs over 1..n and must not meet a free entry there.
TeilnehmerFeld ohneLücken(const TeilnehmerFeld &feld)
{
    // Index 0 of the result stays a default entry. Each index 1..200 lands in exactly one of the
    // two loops, so n reaches 200 and nothing is lost.
    TeilnehmerFeld neu{};
    size_t n = 0;
    for (int i = 1; i <= MaxTeilnehmer; ++i)
        if (feld[size_t(i)].ID > 0)
            neu[++n] = feld[size_t(i)];
    for (int i = 1; i <= MaxTeilnehmer; ++i)
        if (feld[size_t(i)].ID <= 0)
            neu[++n] = feld[size_t(i)];
    return neu;
}

int anzahlMitId(const TeilnehmerFeld &feld)
{
    int n = 0;
    for (int i = 1; i <= MaxTeilnehmer; ++i)
        if (feld[size_t(i)].ID > 0)
            ++n;
    return n;
}

void spurKopf(int spur, QString &text, int32_t &hinten, int32_t &vorne)
{
    // A lane without its own label falls back to the program's lane text; the colours come from
    // the lane settings.
    text = Daten.SpurBezeichnung[size_t(spur)].isEmpty() ? frmA.txzÜSpur(spur) : Daten.SpurBezeichnung[size_t(spur)];
    hinten = frmA.parFarbeHiGruSpur(spur);
    vorne = frmA.parFarbeVoGruSpur(spur);
}
} // namespace

double TeilnGridZeile::wert(int spalte) const
{
    // A column out of range, text that does not parse, or an infinite or NaN value gives 0, so an
    // empty or mistyped cell ranks as 0 laps or 0 s.
    if (spalte < 0 || spalte >= tg::Anzahl)
        return 0;
    bool ok = false;
    const double v = Spalte[size_t(spalte)].trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// ------------------------------------------------------------ rounds

int WertungsDurchgang()
{
    // Rounds 1..8 are used as they are and 0 counts as round 1. Any other value is reported on
    // each call and clamped: negative values give 1, values above 8 give 8.
    const int d = Daten.Durchgang;
    if (d >= 1 && d <= MaxDurchgänge)
        return d;
    if (d == 0) // before the first race of the program (a qualifying): round 1
        return 1;
    modError::melden(tag + QStringLiteral("Durchgang "), QStringLiteral("Durchgang ausserhalb 1..8: %1").arg(d),
                     wertungmeldung::DurchgangGrenze);
    return d < 1 ? 1 : MaxDurchgänge;
}

bool DurchgangErhöhen()
{
    // At round 8 or beyond, the round is set back to 8 and false tells the caller no further round
    // exists. Otherwise a negative round counts as 0, so -3 and 0 both lead to round 1 and 5 leads
    // to 6.
    if (Daten.Durchgang >= MaxDurchgänge) {
        Laufsteuerung::DurchgangSetzen(MaxDurchgänge);
        return false;
    }
    Laufsteuerung::DurchgangSetzen(std::max<int>(Daten.Durchgang, 0) + 1);
    return true;
}

// ------------------------------------------------------------ entering

void LaufWerteAusRennen()
{
    // All MaxSpuren lanes are copied, not only the active ones. The Org copies keep the race
    // window's values for the result rows after SW.Runden and SW.GesamtZeit are zeroed or edited.
    for (int s = 1; s <= MaxSpuren; ++s) {
        SW.Runden[size_t(s)] = Daten.Runden[size_t(s)];
        SW.GesamtZeit[size_t(s)] = Daten.GesamtZeit[size_t(s)];
        SW.RundenOrg[size_t(s)] = SW.Runden[size_t(s)];
        SW.ZeitOrg[size_t(s)] = SW.GesamtZeit[size_t(s)];
    }
}

void ErgebnisEintragen()
{
    sicher(tag + QStringLiteral("ErgebnisEintragen "), [] {
        const int d = WertungsDurchgang();
        // In qualifying, SW.QualiTeilnNr is the list position of the driver on the qualifying
        // lane; a position outside 1..AnzTeilnehmer stores nothing. The series part is skipped.
        if (Daten.QualiAktiv) {
            if (SW.QualiTeilnNr > 0 && SW.QualiTeilnNr <= anzTeilnehmer()) {
                TeilnehmerEintrag &t = TN.Teilnehmer[size_t(SW.QualiTeilnNr)];
                const int q = std::clamp<int>(frmA.parSRSpurQuali, 1, MaxSpuren);
                const double best = Daten.BestRunde[size_t(q)];
                // A best lap above 1 is stored for the round and its driver name is kept to mark
                // that row in the qualifying ranking; otherwise 999 is stored, which sorts behind
                // real times in the ascending sort 1.
                if (best > 1) {
                    t.QErgTmp[size_t(d)] = best;
                    SW.QName = t.Name;
                } else {
                    t.QErgTmp[size_t(d)] = 999;
                    SW.QName.clear();
                }
            }
            return;
        }
        if (!Daten.Serienrennen)
            return;
        const int lauf = Daten.LaufNr;
        if (!laufGültig(lauf))
            return;
        // Lanes that are empty, or hold an id not in the list, are skipped.
        for (int s = 1; s <= anzahlSpuren(); ++s) {
            const int i = listenPlatz(laufId(s, lauf));
            if (i == 0)
                continue;
            TeilnehmerEintrag &t = TN.Teilnehmer[size_t(i)];
            t.Gruppe = LB.gruppe(lauf);
            // New value = committed round value + this heat, e.g. 24.5 committed laps and 12.25 in
            // the heat give 36.75. Because it starts from the committed value, calling again
            // recomputes the same numbers rather than adding the heat twice.
            t.ZeitDurchgangNeu[size_t(d)] = t.ZeitDurchgang[size_t(d)] + SW.GesamtZeit[size_t(s)];
            // Laps below 1 are zeroed in SW itself, so the grid, the heat ranking and the result
            // rows all see 0 for that lane.
            if (SW.Runden[size_t(s)] < 1)
                SW.Runden[size_t(s)] = 0;
            t.RundenDurchgangNeu[size_t(d)] = aufTausendstel(t.RundenDurchgang[size_t(d)]) + SW.Runden[size_t(s)];
            if (frmA.parRennVorgabeRunden)
                t.RundenLaufMerker[size_t(d)] = -1;
            if (frmA.parRennVorgabeMinuten || frmA.parRennVorgabeSekunden)
                t.ZeitLaufMerker[size_t(d)] = -1;
            // Driving time is the one value that adds up on each call, so it is credited only
            // while FahrzeitGebucht is false; the flag is set after the first pass.
            if (!SW.FahrzeitGebucht)
                t.Fahrzeit += float(fahrzeitGutschrift(SW.GesamtZeit[size_t(s)]));
        }
        SW.FahrzeitGebucht = true;
    });
}

void FahrerNameInTeilnListe()
{
    sicher(tag + QStringLiteral("FahrerNameInTeilnListe "), [] {
        for (int i = 1; i <= anzTeilnehmer(); ++i) {
            TeilnehmerEintrag &t = TN.Teilnehmer[size_t(i)];
            if (t.ID > 0)
                t.Name = fahrerName(t.ID, t.Name);
        }
    });
}

void TeilnInTeilnGridEintragen()
{
    // Names are refreshed from the master data first, so the grid and every display built from it
    // show them.
    FahrerNameInTeilnListe();
    sicher(tag + QStringLiteral("TeilnInTeilnGridEintragen "), [] {
        const int d = WertungsDurchgang();
        const size_t k = size_t(d);
        // One row per list position 1..AnzTeilnehmer, in list order; rows whose entry is free
        // carry ID 0.
        SW.TeilnGrid.clear();
        for (int i = 1; i <= anzTeilnehmer(); ++i) {
            const TeilnehmerEintrag &t = TN.Teilnehmer[size_t(i)];
            TeilnGridZeile z;
            auto &c = z.Spalte;
            c[tg::ID] = QString::number(t.ID);
            c[tg::Name] = t.Name;
            c[tg::Gruppe] = QString::number(t.Gruppe);
            c[tg::anzLäufe] = QString::number(t.anzLäufe);
            c[tg::QGefahren] = zahl9(t.QGefahren[k]);
            c[tg::QErgebnis] = zahl9(t.QErgebnis[k]);
            c[tg::QErgTmp] = zahl9(t.QErgTmp[k]);
            c[tg::QRang] = zahl9(t.QRang[k]);
            c[tg::QRangTemp] = zahl9(t.QRangTemp[k]);
            c[tg::ZeitLaufMerker] = zahl9(t.ZeitLaufMerker[k]);
            c[tg::RundenDurchgang] = zahl9(t.RundenDurchgang[k]);
            c[tg::RangDurchgang] = zahl9(t.RangDurchgang[k]);
            c[tg::RundenDurchgangNeu] = zahl9(t.RundenDurchgangNeu[k]);
            c[tg::Reserve1] = zahl9(t.Reserve1[k]);
            c[tg::RundenLaufMerker] = zahl9(t.RundenLaufMerker[k]);
            c[tg::ZeitDurchgang] = zahl9(t.ZeitDurchgang[k]);
            c[tg::ZeitDurchgangNeu] = zahl9(t.ZeitDurchgangNeu[k]);
            c[tg::RangDurchgang2] = zahl9(t.RangDurchgang2[k]);
            c[tg::Reserve2] = zahl9(t.Reserve2[k]);
            c[tg::SummeZeit] = zahl9(t.SummeZeit);
            c[tg::SummeRunden] = zahl9(t.SummeRunden);
            c[tg::Gesamtrang] = zahl9(t.Gesamtrang);
            // Running totals are this round's new values plus the committed values of the earlier
            // rounds. E.g. in round 3, 20 and 22 committed laps and 10.5 new laps give 52.5,
            // written as "00052.500".
            double zeit = t.ZeitDurchgangNeu[k], runden = t.RundenDurchgangNeu[k];
            for (int r = 1; r < d; ++r) {
                zeit += t.ZeitDurchgang[size_t(r)];
                runden += t.RundenDurchgang[size_t(r)];
            }
            c[tg::ZeitBisJetzt] = zahl9(zeit);
            c[tg::RundenBisJetzt] = zahl9(runden);
            c[tg::Reserve3] = QString::asprintf("%.3f", double(t.Reserve3));
            c[tg::Fahrzeit] = zahl9(double(t.Fahrzeit));
            SW.TeilnGrid.push_back(z);
        }
    });
}

// ------------------------------------------------------------ commit and ranking

void TeilnGridToTeilnListe(bool übernehmen, bool zählen)
{
    sicher(tag + QStringLiteral("TeilnGridToTeilnListe "), [=] {
        const int d = WertungsDurchgang();
        const int lauf = Daten.LaufNr;
        // Only the drivers of the current heat are written back; other drivers keep their list
        // values, though all are sorted afterwards.
        if (laufGültig(lauf)) {
            for (int s = 1; s <= anzahlSpuren(); ++s) {
                const int16_t id = laufId(s, lauf);
                if (id <= 0)
                    continue;
                const TeilnGridZeile *z = gridZeile(id);
                const int i = listenPlatz(id);
                if (!z || i == 0)
                    continue;
                TeilnehmerEintrag &t = TN.Teilnehmer[size_t(i)];
                // übernehmen copies the grid's new columns, which may have been edited, into the
                // committed round values; zählen also counts the heat for the driver.
                if (übernehmen) {
                    t.RundenDurchgang[size_t(d)] = z->wert(tg::RundenDurchgangNeu);
                    t.ZeitDurchgang[size_t(d)] = z->wert(tg::ZeitDurchgangNeu);
                    if (zählen)
                        ++t.anzLäufe;
                }
                // The sums are rebuilt from rounds 1..d whether or not values were taken over, so
                // they follow the committed values only.
                t.SummeZeit = 0;
                t.SummeRunden = 0;
                for (int r = 1; r <= d; ++r) {
                    t.SummeZeit += t.ZeitDurchgang[size_t(r)];
                    t.SummeRunden += t.RundenDurchgang[size_t(r)];
                }
            }
        }
        // Totals rank the list once there are repetitions or the round is past 1; otherwise the
        // committed values of the current round do.
        TmpTeilnListeSortieren(frmA.parWiederholungenSR > 1 || Daten.Durchgang > 1);
    });
}

void TmpTeilnListeSortieren(bool gesamt)
{
    sicher(tag + QStringLiteral("TmpTeilnListeSortieren "), [=] {
        const size_t d = size_t(WertungsDurchgang());
        // Sorted in TeilnehmerAlt, then copied over the list: free entries move behind, and list
        // positions, which listenPlatz and SW.QualiTeilnNr use, change.
        TN.TeilnehmerAlt = ohneLücken(TN.Teilnehmer);
        if (gesamt)
            austauschSortieren(
                TN.TeilnehmerAlt, [](const TeilnehmerEintrag &t) { return t.SummeRunden; },
                [](const TeilnehmerEintrag &t) { return t.SummeZeit; });
        else
            austauschSortieren(
                TN.TeilnehmerAlt, [d](const TeilnehmerEintrag &t) { return t.RundenDurchgang[d]; },
                [d](const TeilnehmerEintrag &t) { return t.ZeitDurchgang[d]; });
        const int n = anzahlMitId(TN.TeilnehmerAlt);
        for (int i = 1; i <= n; ++i) {
            // Both rank fields of the round get the same place, 1..n in sorted order.
            TN.TeilnehmerAlt[size_t(i)].RangDurchgang[d] = int16_t(i);
            TN.TeilnehmerAlt[size_t(i)].RangDurchgang2[d] = int16_t(i);
        }
        TN.Teilnehmer = TN.TeilnehmerAlt;
    });
}

void GesamtErgebnisRangfolge()
{
    sicher(tag + QStringLiteral("GesamtErgebnisRangfolge "), [] {
        TN.TeilnehmerAlt = ohneLücken(TN.Teilnehmer);
        austauschSortieren(
            TN.TeilnehmerAlt, [](const TeilnehmerEintrag &t) { return t.SummeRunden; },
            [](const TeilnehmerEintrag &t) { return t.SummeZeit; });
        // Gesamtrang numbers 1..n by laps and time summed over the rounds.
        const int n = anzahlMitId(TN.TeilnehmerAlt);
        for (int i = 1; i <= n; ++i)
            TN.TeilnehmerAlt[size_t(i)].Gesamtrang = int16_t(i);
        TN.Teilnehmer = TN.TeilnehmerAlt;
    });
}

void TeilnGesamtListeSortieren()
{
    sicher(tag + QStringLiteral("TeilnGesamtListeSortieren "), [] {
        const size_t d = size_t(WertungsDurchgang());
        // TeilnehmerGesamt itself stays unsorted; the ranked copy goes to TeilnehmerAlt, which
        // EndErgebnisAlleRennen lists.
        TeilnehmerFeld kopie = ohneLücken(TN.TeilnehmerGesamt);
        const int n = anzahlMitId(kopie);
        austauschSortieren(
            kopie, [](const TeilnehmerEintrag &t) { return t.SummeRunden; },
            [](const TeilnehmerEintrag &t) { return t.SummeZeit; });
        for (int i = 1; i <= n; ++i)
            kopie[size_t(i)].RangDurchgang[d] = int16_t(i);
        TN.TeilnehmerAlt = kopie;
    });
}

int16_t StandSortierung()
{
    // 9 ranks by the cumulative grid columns and 3 by the current round's new columns, the same
    // columns rundenSpalte and zeitSpalte give.
    return mehrereDurchgänge() ? 9 : 3;
}

void TeilnGridSortieren(int16_t sortierungNach)
{
    sicher(tag + QStringLiteral("TeilnGridSortieren "), [=] {
        auto &g = SW.TeilnGrid;
        auto ende = g.end();
        // Sort 1 covers only the first QualiTeilnNr rows, clamped to the grid size. E.g. 10 rows
        // and QualiTeilnNr 4 sort rows 0..3 and leave the other 6 in place.
        if (sortierungNach == 1)
            ende = g.begin() + std::clamp<long>(SW.QualiTeilnNr, 0, long(g.size()));
        auto aufsteigend = [&](int spalte) {
            std::stable_sort(g.begin(), ende, [spalte](const TeilnGridZeile &a, const TeilnGridZeile &b) {
                // Ascending by thousandths, stable, so equal times keep their grid order; used for
                // times and the qualifying values.
                return zeitSchlüssel(a.wert(spalte)) < zeitSchlüssel(b.wert(spalte));
            });
        };
        // Laps descending, ties by time: the rule of every ranking.
        auto absteigend = [&](int runden, int zeit) {
            std::stable_sort(g.begin(), ende, [=](const TeilnGridZeile &a, const TeilnGridZeile &b) {
                return besser(a.wert(runden), a.wert(zeit), b.wert(runden), b.wert(zeit));
            });
        };
        switch (sortierungNach) {
        case 1:
            aufsteigend(tg::QErgTmp);
            break;
        case 2:
            aufsteigend(tg::QErgebnis);
            break;
        case 3:
            absteigend(tg::RundenDurchgangNeu, tg::ZeitDurchgangNeu);
            break;
        case 4:
            aufsteigend(tg::ZeitDurchgangNeu);
            break;
        case 5:
            absteigend(tg::RundenDurchgang, tg::ZeitDurchgang);
            break;
        case 6:
            aufsteigend(tg::ZeitDurchgang);
            break;
        case 7:
            absteigend(tg::SummeRunden, tg::SummeZeit);
            break;
        case 8:
            aufsteigend(tg::SummeZeit);
            break;
        case 9:
            absteigend(tg::RundenBisJetzt, tg::ZeitBisJetzt);
            break;
        case 10:
            aufsteigend(tg::ZeitBisJetzt);
            break;
        // Any other number leaves the grid as it is.
        default:
            break;
        }
    });
}

void LaufergebnisSortieren(int lauf)
{
    sicher(tag + QStringLiteral("LaufergebnisSortieren "), [=] {
        // The list is rebuilt from the heat's occupied lanes with the current SW values, so edits
        // of SW.Runden and SW.GesamtZeit count. Ties keep lane order.
        SW.LaufRangliste.clear();
        if (!laufGültig(lauf))
            return;
        for (int s = 1; s <= anzahlSpuren(); ++s) {
            const int16_t id = laufId(s, lauf);
            if (id <= 0)
                continue;
            SW.LaufRangliste.push_back(
                {s, id, fahrerName(id, teilnName(id)), SW.Runden[size_t(s)], SW.GesamtZeit[size_t(s)]});
        }
        std::stable_sort(
            SW.LaufRangliste.begin(), SW.LaufRangliste.end(),
            [](const LaufRangZeile &a, const LaufRangZeile &b) { return besser(a.Runden, a.Zeit, b.Runden, b.Zeit); });
    });
}

void GruppeSortieren(int lauf)
{
    sicher(tag + QStringLiteral("GruppeSortieren "), [=] {
        SW.GruppenRangliste.clear();
        // Ranks the drivers of the next heat when it exists: inside the table, inside LB.MaxLäufe
        // when that is positive, and with at least one occupied lane. E.g. if every lane of heat 5
        // is 0, heat 4 itself is ranked.
        int h = lauf + 1;
        bool nächsterDa = laufGültig(h) && (LB.MaxLäufe <= 0 || h <= LB.MaxLäufe);
        if (nächsterDa) {
            nächsterDa = false;
            for (int s = 1; s <= anzahlSpuren(); ++s)
                nächsterDa = nächsterDa || laufId(s, h) > 0;
        }
        if (!nächsterDa)
            h = lauf;
        if (!laufGültig(h))
            return;
        // Rows are copied from the grid, so the grid must already hold this round's values;
        // drivers without a grid row are left out.
        for (int s = 1; s <= anzahlSpuren(); ++s) {
            const TeilnGridZeile *z = gridZeile(laufId(s, h));
            if (z)
                SW.GruppenRangliste.push_back(*z);
        }
        const int l = rundenSpalte(), t = zeitSpalte();
        std::stable_sort(SW.GruppenRangliste.begin(), SW.GruppenRangliste.end(),
                         [=](const TeilnGridZeile &a, const TeilnGridZeile &b) {
                             return besser(a.wert(l), a.wert(t), b.wert(l), b.wert(t));
                         });
    });
}

// ------------------------------------------------------------ displays

void ErgebnisAktuellerLauf(bool mitAufstellung)
{
    sicher(tag + QStringLiteral("ErgebnisAktuellerLauf "), [=] {
        // Order matters: the grid is sorted first, then the heat and group rank lists are built,
        // and both are read below.
        TeilnGridSortieren(StandSortierung());
        SW.GesamtRahmenText = mehrereDurchgänge() ? modT::text(263) : QString();
        const int lauf = Daten.LaufNr;
        const int n = anzahlSpuren();
        LaufergebnisSortieren(lauf);
        GruppeSortieren(lauf);

        // Heat result.
        for (int s = 1; s <= MaxSpuren; ++s) {
            // All MaxSpuren rows are reset; rows past the active lanes are hidden but still get
            // their lane label and colours.
            LaufErgebnisZeile &z = SW.ErgebnisZeilen[size_t(s)];
            z = LaufErgebnisZeile{};
            z.sichtbar = s <= n;
            spurKopf(s, z.Spur, z.FarbeHintergrund, z.FarbeVordergrund);
            if (s > n)
                continue;
            const int16_t id = laufId(s, lauf);
            if (id <= 0) {
                z.Platzierung = QStringLiteral("-");
                continue;
            }
            z.belegt = true;
            z.editierbar = true;
            z.Fahrer = fahrerName(id, teilnName(id));
            z.Runden = RundenText(SW.Runden[size_t(s)], SW.KommarundenFällig);
            // Laps show red when fractional laps are due for every driver (KommarundenTeilnehmer
            // 0) or for this driver only.
            z.RundenRot = SW.KommarundenFällig && (SW.KommarundenTeilnehmer == 0 || SW.KommarundenTeilnehmer == id);
            z.Zeit = Fmt(SW.GesamtZeit[size_t(s)], 2);
            z.RundenOrg = Fmt(SW.RundenOrg[size_t(s)], 0) + QLatin1Char(' ') + modT::text(115);
            z.ZeitOrg = Fmt(SW.ZeitOrg[size_t(s)], 2) + QStringLiteral(" s");
            // The place in the heat ranking comes first; the race window's place replaces it
            // whenever rennPlatz gives one.
            for (size_t r = 0; r < SW.LaufRangliste.size(); ++r)
                if (SW.LaufRangliste[r].spur == s)
                    z.Platzierung = QString::number(r + 1) + QLatin1Char('.');
            const QString p = rennPlatz(s, z.Fahrer);
            if (!p.isEmpty())
                z.Platzierung = p;
        }

        // Line-up of the next heat.
        SW.DurchschnittKopfSichtbar = frmA.parPosNachDurchs != 0;
        // Line-up rows are cleared before the mitAufstellung test, so without a line-up the rows
        // stay empty.
        for (int s = 1; s <= MaxSpuren; ++s)
            SW.AufstellungZeilen[size_t(s)] = AufstellungZeile{};
        if (!mitAufstellung)
            return;
        const int l = rundenSpalte(), t = zeitSpalte();
        const auto &rang = SW.GruppenRangliste;
        // With the average order, a group with more drivers than lanes hides the gap to the next
        // driver.
        const bool nächsterVerborgen = frmA.parPosNachDurchs && laufGültig(lauf) && LB.gruppenGrösse(lauf) > n;
        auto schnitt = [](const TeilnGridZeile &g) {
            const StandSatz *st = standVon(g.Spalte[tg::Name]);
            return st ? st->Schnitt : 0.0;
        };
        auto abstand = [&](const TeilnGridZeile &vorn, const TeilnGridZeile &hier) {
            QString text = abstandText(vorn.wert(l), vorn.wert(t), hier.wert(l), hier.wert(t), false);
            // With the average order and equal laps, the gap becomes the difference of the
            // drivers' Stand averages instead of their times.
            if (frmA.parPosNachDurchs && gleicheRunden(vorn.wert(l), hier.wert(l)))
                text = QStringLiteral("+") + Fmt(std::fabs(schnitt(hier) - schnitt(vorn)), 2) + QStringLiteral(" s");
            return text;
        };
        for (int s = 1; s <= MaxSpuren; ++s) {
            AufstellungZeile &z = SW.AufstellungZeilen[size_t(s)];
            z.sichtbar = s <= n;
            spurKopf(s, z.Spur, z.FarbeHintergrund, z.FarbeVordergrund);
            if (s > n)
                continue;
            // Line-up drivers come from the heat after the current one; an empty lane, or no next
            // heat, gives "-".
            const int16_t id = laufId(s, lauf + 1);
            const TeilnGridZeile *g = gridZeile(id);
            if (!g) {
                z.Platzierung = QStringLiteral("-");
                continue;
            }
            z.belegt = true;
            z.Fahrer = g->Spalte[tg::Name];
            z.Runden = RundenText(g->wert(l), SW.KommarundenFällig);
            const double zeit = g->wert(t);
            // Below 60 the time is shown in seconds with two decimals; from 60 on it is passed to
            // MsToHMinSek.
            z.Zeit = zeit < 60 ? Fmt(Zeitrundung::aufHundertstel(zeit), 2) : MsToHMinSek(10 * zeit, false);
            int r = 0;
            // r is the driver's 1-based position in the group ranking, or 0 when the driver is not
            // in it.
            for (size_t k = 0; k < rang.size(); ++k)
                if (rang[k].id() == id)
                    r = int(k) + 1;
            if (r == 0) {
                z.Platzierung = QStringLiteral("-");
                continue;
            }
            z.Platzierung = QString::number(r) + QLatin1Char('.');
            // A driver who ran in the current heat takes the race window's place for that lane,
            // when rennPlatz gives one.
            for (int v = 1; v <= n; ++v)
                if (laufId(v, lauf) == id) {
                    const QString p = rennPlatz(v, z.Fahrer);
                    if (!p.isEmpty())
                        z.Platzierung = p;
                }
            // The gap to the leader starts at place 2; the gap to the one ahead starts at place 3,
            // since for place 2 it would equal the gap to the leader.
            if (r >= 2) {
                z.RckErster = abstand(rang[0], rang[size_t(r - 1)]);
                z.RckErsterSichtbar = true;
            }
            if (r >= 3 && !nächsterVerborgen) {
                z.RckNächster = abstand(rang[size_t(r - 2)], rang[size_t(r - 1)]);
                z.RckNächsterSichtbar = true;
            }
            if (frmA.parPosNachDurchs) {
                z.Durchschnitt = Fmt(schnitt(*g), 3);
                z.DurchschnittSichtbar = true;
            }
        }
    });
}

void GesamtErgebnisZeigen()
{
    sicher(tag + QStringLiteral("GesamtErgebnisZeigen "), [] {
        // The table follows the grid order after this sort, one row per grid row, so rows with ID
        // 0 are numbered too but get no gaps.
        TeilnGridSortieren(StandSortierung());
        SW.GesamtRahmenText = mehrereDurchgänge() ? modT::text(263) : QString();
        const int l = rundenSpalte(), t = zeitSpalte();
        TextTabelle &tab = SW.Gesamtergebnis;
        tab = TextTabelle{};
        tab.Spalten = 6;
        tab.Zeilen.push_back(
            {QString(), QString(), modT::text(198), modT::text(116), modT::text(117), modT::text(118)});
        const auto &g = SW.TeilnGrid;
        for (size_t i = 0; i < g.size(); ++i) {
            QStringList zeile{QString::number(i + 1) + QLatin1Char('.'),
                              g[i].Spalte[tg::Name],
                              RundenText(g[i].wert(l), true),
                              MsToHMinSek(10 * g[i].wert(t), true),
                              QString(),
                              QString()};
            if (g[i].id() != 0) {
                // Row 1 gets only the gap to the leader, because its gap to the previous row would
                // be the same.
                if (i >= 1)
                    zeile[4] = abstandText(g[0].wert(l), g[0].wert(t), g[i].wert(l), g[i].wert(t), true);
                if (i >= 2)
                    zeile[5] = abstandText(g[i - 1].wert(l), g[i - 1].wert(t), g[i].wert(l), g[i].wert(t), true);
            }
            tab.Zeilen.push_back(zeile);
        }
    });
}

void EndErgebnisAlleRennen()
{
    sicher(tag + QStringLiteral("EndErgebnisAlleRennen "), [] {
        // TeilnGesamtEintragen runs first; lanes are then matched to the collected entries by
        // driver name, not by id.
        TeilnGesamtEintragen();
        for (int i = 1; i <= MaxTeilnehmer; ++i) {
            TeilnehmerEintrag &e = TN.TeilnehmerGesamt[size_t(i)];
            if (e.ID <= 0)
                continue;
            for (int s = 1; s <= anzahlSpuren(); ++s) {
                if (Daten.TeilnFahrer[size_t(s)] != e.Name)
                    continue;
                e.SummeRunden += SW.Runden[size_t(s)];
                e.SummeZeit += SW.GesamtZeit[size_t(s)];
                // The minimum credit of fahrzeitGutschrift applies with SrZeit0 in a series race
                // or with SrZeit2; otherwise the raw heat time is added.
                if ((Daten.SrZeit0 && Daten.Serienrennen) || Daten.SrZeit2)
                    e.Fahrzeit += float(fahrzeitGutschrift(SW.GesamtZeit[size_t(s)]));
                else
                    e.Fahrzeit += float(SW.GesamtZeit[size_t(s)]);
            }
        }
        TeilnGesamtListeSortieren();
        SW.List1.clear();
        SW.List1 << modT::text(261) << QStringLiteral(" ");
        for (int i = 1; i <= MaxTeilnehmer; ++i) {
            const TeilnehmerEintrag &e = TN.TeilnehmerAlt[size_t(i)];
            // The sorted copy has all used entries first, so the first free entry ends the
            // listing.
            if (e.ID <= 0)
                break;
            QString zeit = SekundenText(e.SummeZeit);
            if (e.SummeZeit < 60)
                zeit += QStringLiteral(" s");
            // Columns: place padded to 4, name cut or padded to 25, laps and time right-aligned in
            // 10 characters each.
            SW.List1 << QString::number(i).leftJustified(4, QLatin1Char(' '), true)
                            + e.Name.leftJustified(25, QLatin1Char(' '), true)
                            + (RundenText(e.SummeRunden, true) + QLatin1Char(' ') + modT::text(115)).rightJustified(10)
                            + zeit.rightJustified(10);
        }
        SW.List1 << QStringLiteral(" ");
    });
}

void QualiGesamtErgebnisZeigen()
{
    sicher(tag + QStringLiteral("QualiGesamtErgebnisZeigen "), [] {
        TeilnGridSortieren(1);
        TextTabelle &tab = SW.QualiRangliste;
        tab = TextTabelle{};
        tab.Spalten = 3;
        tab.Zeilen.push_back({QString(), QString(), modT::text(116)});
        for (QualiEintrag &q : SW.QualiErgebnisListe)
            q = QualiEintrag{};
        // Rows listed = the smallest of the qualifying position, the grid size and MaxQualiListe;
        // the rest of SW.QualiErgebnisListe stays cleared.
        const int n = std::min<int>({int(SW.QualiTeilnNr), int(SW.TeilnGrid.size()), MaxQualiListe});
        for (int i = 1; i <= n; ++i) {
            const TeilnGridZeile &z = SW.TeilnGrid[size_t(i - 1)];
            const double v = z.wert(tg::QErgTmp);
            tab.Zeilen.push_back({QString::number(i) + QLatin1Char('.'), z.Spalte[tg::Name], Fmt(v, 3)});
            SW.QualiErgebnisListe[size_t(i)] = {z.Spalte[tg::Name], v};
            if (!SW.QName.isEmpty() && z.Spalte[tg::Name] == SW.QName)
                tab.markierteZeile = i;
        }
        // QualiListe is rebuilt with MaxQualiListe + 1 slots; slot 0 stays default and slots past
        // n get the cleared records.
        QualiListe.assign(size_t(MaxQualiListe) + 1, QualiSatz{});
        for (int i = 1; i <= MaxQualiListe; ++i)
            QualiListe[size_t(i)] = {SW.QualiErgebnisListe[size_t(i)].Name, SW.QualiErgebnisListe[size_t(i)].Zeit};
    });
}

// ------------------------------------------------------------ formats

QString RundenText(double runden, bool immerKomma)
{
    // Whole laps without immerKomma show no decimals, e.g. 12. Otherwise 12.5 (12500 thousandths)
    // shows two decimals and 12.333 shows three.
    const qint64 tausendstel = rundenSchlüssel(runden);
    if (tausendstel % 1000 == 0 && !immerKomma)
        return Fmt(double(tausendstel / 1000), 0);
    return Fmt(double(tausendstel) / 1000.0, tausendstel % 10 == 0 ? 2 : 3);
}

QString SekundenText(double v)
{
    // Whole hundredths first, so 59.999 s reads "01:00.00", never "60.00".
    const qint64 h100 = Zeitrundung::hundertstel(std::max(0.0, v));
    // E.g. 7550 hundredths give sek 75 and min 1, so "01:15.50"; 372500 give "1:02:05.00".
    // Negative values count as 0.
    const qint64 sek = h100 / 100, min = sek / 60;
    QString text;
    if (sek < 60)
        text = QString::asprintf("%02lld.%02lld", sek, h100 % 100);
    else if (min < 60)
        text = QString::asprintf("%02lld:%02lld.%02lld", min, sek % 60, h100 % 100);
    else
        text = QString::asprintf("%lld:%02lld:%02lld.%02lld", min / 60, min % 60, sek % 60, h100 % 100);
    // The one "." of the format is replaced by the current locale's decimal separator.
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}
