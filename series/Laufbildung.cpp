/*
 * Turns the group division in GE into the heat plan LB. MaxAnzahlLäufeErmitteln fixes the group
 * sizes and heat counts. The order functions fill LB.GruppenReihenfolge by standard, ascending,
 * random or hand choice, and ReihenfolgeAuffüllen repairs it. LäufeBilden then walks that order,
 * placing each group's members on the lanes heat by heat while rotating them, and copies round 1
 * for the repeats. Both plan builders write into a copy of LB and assign it only on success. One
 * generator, seeded from the clock or by ZufallFestlegen, serves the random draws.
 */
#include "series/Laufbildung.h"

#include "series/Gruppen.h"
#include "series/Teilnehmer.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QDateTime>
#include <algorithm>
#include <optional>
#include <random>

LaufbildungDaten LB;

namespace {
const QString tagLaufbildung = QStringLiteral("frmLaufbildung.");

std::optional<uint32_t> &festeSaat()
{
    // Empty means no fixed seed.
    static std::optional<uint32_t> s;
    return s;
}

std::mt19937 &generator()
{
    // Seeded once from the clock on first use; only ZufallFestlegen reseeds it.
    static std::mt19937 g(uint32_t(QDateTime::currentMSecsSinceEpoch()));
    return g;
}

int spurenLaufbildung()
{
    return std::clamp<int>(frmA.AnzahlSpuren, 1, 8);
}

void zuViele(const QString &prozedur)
{
    modError::melden(tagLaufbildung + prozedur + QLatin1Char(' '), modT::meldung(28), 28);
}

// Member positions 1..s of a group after one heat.
void rotieren(std::array<int16_t, MaxPositionen + 1> &pos, int s, bool reihenfolge1234)
{
    if (s < 2)
        return;
    std::array<int16_t, MaxPositionen + 1> neu{};
    // Order 1234: each member moves up one position and the last goes to 1; for s = 4, a b c d
    // becomes d a b c.
    if (reihenfolge1234) {
        for (int p = 1; p < s; ++p)
            neu[size_t(p + 1)] = pos[size_t(p)];
        neu[1] = pos[size_t(s)];
    } else {
        // Odd positions move up by two and even ones down by two. The last odd one turns to s-1
        // (odd s) or s (even s), and position 2 goes to 1. For s = 4, a b c d becomes b d a c; for
        // s = 5, a b c d e becomes b d a e c.
        const int letzteUngerade = (s % 2) ? s : s - 1;
        for (int p = 1; p <= s; p += 2) {
            const int ziel = p == letzteUngerade ? ((s % 2) ? s - 1 : s) : p + 2;
            neu[size_t(ziel)] = pos[size_t(p)];
        }
        for (int p = 2; p <= s; p += 2)
            neu[size_t(p == 2 ? 1 : p - 2)] = pos[size_t(p)];
    }
    for (int p = 1; p <= s; ++p)
        pos[size_t(p)] = neu[size_t(p)];
}
} // namespace

void ZufallFestlegen(uint32_t saat)
{
    festeSaat() = saat;
    generator().seed(saat);
}

void ZufallVomTakt()
{
    // The generator keeps its state; only the fixed seed is forgotten.
    festeSaat().reset();
}

uint32_t ZufallsSaat()
{
    return festeSaat() ? *festeSaat() : uint32_t(QDateTime::currentMSecsSinceEpoch());
}

void MaxAnzahlLäufeErmitteln()
{
    // Row 16 becomes at least the member count, so the compaction below always fits inside the
    // size.
    GrössenErstRegel();
    // A member behind the group size would never drive: close the positions up.
    for (int g = 0; g < GruppenAnzahlTabelle; ++g) {
        if (!GE.besteht(g) || GE.höchstePosition(g) <= GE.zelle(ZeileGrösse, g))
            continue;
        // Example: size 4 with members at 1, 2 and 6 gives 1, 2, 3.
        int ziel = 1;
        for (int p = 1; p <= MaxPositionen; ++p) {
            const int16_t id = GE.zelle(p, g);
            GE.zelle(p, g) = 0;
            if (id > 0)
                GE.zelle(ziel++, g) = id;
        }
    }
    AnzahlGruppenErmitteln();
    LB.LäufeProDurchgang = GE.anzL;
    // Heats per round times the repeats (at least 1), kept inside the int16_t range.
    LB.MaxLäufe = int16_t(std::clamp(GE.anzL * std::max<int>(1, frmA.parWiederholungenSR), 0, int(INT16_MAX)));
}

void StandardGruppenReihenfolge()
{
    // Row 0 (the start codes) and heat 0 are not cleared.
    for (int z = 1; z <= 18; ++z)
        for (int h = 1; h <= MaxLaufTabelle; ++h)
            LB.LaufTabelle[size_t(z)][size_t(h)] = 0;
    AnzahlGruppenErmitteln();
    LB.GruppenReihenfolge.fill(-1);
    const int n = std::min<int>(GE.anzGruppen, MaxReihenfolge);
    // Position p gets group n-p: with 3 groups the order is C, B, A; positions beyond n stay -1.
    for (int p = 1; p <= n; ++p)
        LB.GruppenReihenfolge[size_t(p)] = int16_t(n - p);
}

void AufsteigendeGruppenReihenfolge()
{
    StandardGruppenReihenfolge();
    const int n = std::min<int>(GE.anzGruppen, MaxReihenfolge);
    for (int p = 1; p <= n; ++p)
        LB.GruppenReihenfolge[size_t(p)] = int16_t(p - 1);
}

void ReihenfolgeLeeren()
{
    LB.GruppenReihenfolge.fill(-1);
}

bool ReihenfolgeAnhängen(int gruppe)
{
    const int n = std::min<int>(GE.anzGruppen, MaxReihenfolge);
    if (gruppe < 0 || gruppe >= n)
        return false;
    for (int p = 1; p <= n; ++p)
        if (LB.GruppenReihenfolge[size_t(p)] == gruppe)
            return false;
    // False also when every position up to n is taken.
    for (int p = 1; p <= n; ++p)
        if (LB.GruppenReihenfolge[size_t(p)] < 0) {
            LB.GruppenReihenfolge[size_t(p)] = int16_t(gruppe);
            return true;
        }
    return false;
}

void ReihenfolgeAuffüllen()
{
    const int n = std::min<int>(GE.anzGruppen, MaxReihenfolge);
    auto vorhanden = [n](int g) {
        for (int p = 1; p <= n; ++p)
            if (LB.GruppenReihenfolge[size_t(p)] == g)
                return true;
        return false;
    };
    // A group index outside the groups, or one standing twice, counts as not chosen.
    for (int p = 1; p <= n; ++p) {
        const int g = LB.GruppenReihenfolge[size_t(p)];
        bool doppelt = false;
        for (int q = 1; q < p; ++q)
            doppelt = doppelt || LB.GruppenReihenfolge[size_t(q)] == g;
        // A later duplicate is cleared; the first occurrence stays.
        if (g < 0 || g >= n || doppelt)
            LB.GruppenReihenfolge[size_t(p)] = -1;
    }
    // Each free position takes the smallest group not yet in the order. Example with 3 groups: 2,
    // 2, -1 becomes 2, -1, -1, then 2, 0, 1.
    for (int p = 1; p <= n; ++p) {
        if (LB.GruppenReihenfolge[size_t(p)] >= 0)
            continue;
        for (int g = 0; g < n; ++g)
            if (!vorhanden(g)) {
                LB.GruppenReihenfolge[size_t(p)] = int16_t(g);
                break;
            }
    }
}

void GruppenReihenfolgeZufallsgenerator()
{
    sicher(tagLaufbildung + QStringLiteral("GruppenReihenfolgeZufallsgenerator "), [] {
        AnzahlGruppenErmitteln();
        const int n = std::min<int>(GE.anzGruppen, MaxReihenfolge);
        std::uniform_real_distribution<double> r(0.0, 1.0);
        std::array<int, 200> zahlen{};
        for (int &z : zahlen)
            z = std::min(50, int(51 * r(generator())));
        for (int p = 1; p <= MaxReihenfolge; ++p)
            LB.GruppenReihenfolge[size_t(p)] = -1;
        // Position p takes the first draw below n not chosen before; groups that no draw reached
        // are filled in ascending order by ReihenfolgeAuffüllen.
        for (int p = 1; p <= n; ++p)
            for (int z : zahlen) {
                if (z >= n)
                    continue;
                bool schon = false;
                for (int q = 1; q < p; ++q)
                    schon = schon || LB.GruppenReihenfolge[size_t(q)] == z;
                if (!schon) {
                    LB.GruppenReihenfolge[size_t(p)] = int16_t(z);
                    break;
                }
            }
        ReihenfolgeAuffüllen();
    });
}

QStringList GruppenEintragen()
{
    QStringList r;
    const int n = std::min<int>(GE.anzGruppen, MaxReihenfolge);
    for (int p = 1; p <= n; ++p) {
        const int g = LB.GruppenReihenfolge[size_t(p)];
        if (g < 0)
            break; // chosen by hand so far
        // Example: group 1 at position 1 gives "1: -- B --".
        r << QString::number(p) + QStringLiteral(": -- ") + GruppenBuchstabe(g) + QStringLiteral(" --");
    }
    return r;
}

bool LäufeBilden()
{
    bool ok = false;
    sicher(tagLaufbildung + QStringLiteral("LäufeBilden "), [&] {
        // MaxAnzahlLäufeErmitteln writes counts into LB, so a refusal restores it from here.
        const LaufbildungDaten vorher = LB;
        MaxAnzahlLäufeErmitteln();
        const int n = GE.anzGruppen;
        const int L = spurenLaufbildung();
        const int runden = std::max<int>(1, frmA.parWiederholungenSR);
        // Refused with no groups, more than 50 groups, or more than 200 heats over all rounds.
        if (n < 1 || n > MaxReihenfolge || GE.anzL * runden > MaxLaufTabelle) {
            LB = vorher;
            zuViele(QStringLiteral("LäufeBilden"));
            return;
        }
        // After this, each group 0..n-1 stands once in order positions 1..n.
        ReihenfolgeAuffüllen();
        LaufbildungDaten neu = LB;
        for (auto &z : neu.LaufTabelle)
            z.fill(0);
        for (auto &z : neu.LaufTabelleWartend)
            z.fill(0);
        neu.GruppeGrösserAlsSpuren = false;
        // lpd is the sum of the sizes; each group drives as many heats as its size.
        const int lpd = GE.anzL;

        // Member positions of every group, rotated heat by heat.
        std::array<std::array<int16_t, MaxPositionen + 1>, GruppenAnzahlTabelle> pos{};
        for (int g = 0; g < GruppenAnzahlTabelle; ++g)
            for (int p = 1; p <= MaxPositionen; ++p)
                pos[size_t(g)][size_t(p)] = GE.zelle(p, g);
        std::array<int, MaxReihenfolge + 1> geplant{};
        std::array<bool, MaxReihenfolge + 1> fertig{};
        auto gruppeAn = [&](int e) { return int(neu.GruppenReihenfolge[size_t(e)]); };
        auto grösse = [&](int g) { return std::min<int>(GE.zelle(ZeileGrösse, g), MaxPositionen); };
        const bool nachJedemLauf = frmA.parSRGruppenwNachJedemLauf && n >= 2;
        const bool reihenfolge1234 = frmA.parSRReihenfolge1234;
        const bool zeitOhneStart = !frmA.parRennVorgabeRunden && frmA.parRennendeZeit < 1;
        // 100 plus the entry lane: lane 1 for order 1234, otherwise the highest even lane (4 or 5
        // lanes both give 104).
        const int eintrittsCode = reihenfolge1234 ? 101 : (L % 2 == 0 ? L + 100 : L + 99);

        neu.zelle(laufzeile::Startcode, 1) = 1;
        // e is the order position, h the heat, k counts the current group's heats in sequential
        // mode.
        int e = 1, h = 1, k = 1;
        while (h <= lpd) {
            const int G = gruppeAn(e);
            const int s = grösse(G);
            if (s > L)
                neu.GruppeGrösserAlsSpuren = true;
            for (int spur = 1; spur <= L; ++spur)
                neu.zelle(spur, h) = spur <= s ? pos[size_t(G)][size_t(spur)] : int16_t(0);
            for (int p = L + 1; p <= s; ++p)
                neu.LaufTabelleWartend[size_t(p)][size_t(h)] = pos[size_t(G)][size_t(p)];
            neu.zelle(laufzeile::GruppenGrösse, h) = int16_t(s);
            neu.zelle(laufzeile::Gruppe, h) = int16_t(G);
            neu.zelle(laufzeile::LaufInGruppe, h) = int16_t(geplant[size_t(e)] + 1);
            ++geplant[size_t(e)];
            ++k;
            // A group is done after as many heats as its size.
            if (geplant[size_t(e)] >= s)
                fertig[size_t(e)] = true;
            rotieren(pos[size_t(G)], s, reihenfolge1234);

            ++h;
            if (h > lpd)
                break;
            const int vorE = e;
            const int wVor = s - L;
            bool start = true;
            if (nachJedemLauf) {
                // Next order position that is not done, wrapping from n to 1.
                e = e % n + 1;
                for (int schritte = 0; fertig[size_t(e)] && schritte < n; ++schritte)
                    e = e % n + 1;
                // In a time race without new starts only the first n heats start, one per group.
                start = !zeitOhneStart || h <= n;
                // A waiting member enters when the previous group is larger than the lanes and its
                // waiting count is at least the heats it has had.
                const bool eintritt = !start && s > L && wVor >= geplant[size_t(vorE)];
                neu.zelle(laufzeile::Startcode, h) = int16_t(eintritt ? eintrittsCode : (start ? -1 : 0));
            } else {
                bool gewechselt = false;
                if (k > s) {
                    ++e;
                    k = 1;
                    gewechselt = true;
                }
                // In a time race without new starts only a group change starts anew.
                start = !zeitOhneStart || gewechselt;
                const bool eintritt = !start && s > L && wVor >= geplant[size_t(e)];
                neu.zelle(laufzeile::Startcode, h) = int16_t(eintritt ? eintrittsCode : (start ? -1 : 0));
            }
            if (e < 1 || e > n) // cannot happen while the sizes add up to lpd
                throw ZkFehler(QStringLiteral("Gruppenreihenfolge erschöpft"), 9);
        }
        // Rounds 2..: copies of round 1.
        for (int r = 2; r <= runden; ++r)
            for (int h1 = 1; h1 <= lpd; ++h1)
                for (int z = 0; z <= 18; ++z)
                    neu.LaufTabelle[size_t(z)][size_t((r - 1) * lpd + h1)] = neu.LaufTabelle[size_t(z)][size_t(h1)];
        neu.LäufeProDurchgang = int16_t(lpd);
        // Round r fills heats (r-1)*lpd+1..r*lpd; row 0 is copied too, so each round begins again
        // with start code 1 (lpd 12: heat 13).
        neu.MaxLäufe = int16_t(lpd * runden);
        neu.anzLäufe = int16_t(lpd * runden);
        LB = neu;
        ok = true;
    });
    return ok;
}

bool LäufeBildenJederGegenJeden()
{
    bool ok = false;
    sicher(tagLaufbildung + QStringLiteral("LäufeBildenJederGegenJeden "), [&] {
        AnzTeilnErmitteln();
        // Index 0 is a placeholder so that the ids stand at 1..p.
        std::vector<int16_t> a{0};
        for (int i = 1; i <= MaxTeilnehmer; ++i)
            if (TN.Teilnehmer[size_t(i)].ID != 0)
                a.push_back(TN.Teilnehmer[size_t(i)].ID);
        const int p = int(a.size()) - 1;
        // Every ordered pair once: 14 participants give 182 heats, 15 give 210 and are refused.
        const int läufe = p * (p - 1);
        if (läufe >= MaxLaufTabelle) {
            zuViele(QStringLiteral("LäufeBildenJederGegenJeden"));
            return;
        }
        LaufbildungDaten neu = LB;
        for (auto &z : neu.LaufTabelle)
            z.fill(0);
        for (auto &z : neu.LaufTabelleWartend)
            z.fill(0);
        neu.GruppeGrösserAlsSpuren = false;
        int h = 0;
        for (int d = 1; d <= p - 1; ++d)
            for (int i = 1; i <= p; ++i) {
                ++h;
                neu.zelle(laufzeile::Startcode, h) = int16_t(h == 1 ? 1 : -1);
                neu.zelle(1, h) = a[size_t(i)];
                // Distance d pairs participant i with the one d places later, wrapping; for p = 3:
                // 1-2, 2-3, 3-1, then 1-3, 2-1, 3-2, so each pair meets twice with lanes swapped.
                neu.zelle(2, h) = a[size_t(((i - 1 + d) % p) + 1)];
                neu.zelle(laufzeile::GruppenGrösse, h) = 2;
                // Row 18 holds the running heat number; row 17 stays 0.
                neu.zelle(laufzeile::LaufInGruppe, h) = int16_t(h);
            }
        neu.LäufeProDurchgang = int16_t(läufe);
        neu.MaxLäufe = int16_t(läufe);
        neu.anzLäufe = int16_t(läufe);
        LB = neu;
        ok = true;
    });
    return ok;
}

QString TeilnehmerName(int16_t id)
{
    const int i = TeilnIndexVonId(id);
    // Empty for an id not in the list.
    return i > 0 ? TN.Teilnehmer[size_t(i)].Name : QString();
}
