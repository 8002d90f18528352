/*
 * Keeps the group division of a series race in the shared table GE in step with the participant
 * list TN. Each edit (first division, size change, swap, removal, random order) changes GE and
 * then re-derives rows 16 and 17 and the counts through the local helpers. Size changes and random
 * orders regroup a copy of GE and assign it back only on success, restoring TN when more than
 * MaxGruppen groups would be needed. DivisionÜbernehmen writes the division back into TN in group
 * order.
 */
#include "series/Gruppen.h"

#include "series/Teilnehmer.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <algorithm>
#include <random>
#include <vector>

// Shared by every function here; zählen must run after an edit so that anzGruppen and anzL match
// the table.
GruppenDaten GE;

namespace {
const QString tagGruppen = QStringLiteral("frmGruppenEinteilung.");

// Limited to 1..8, so an AnzahlSpuren of 0 still gives groups of at least one.
int spurenGruppen()
{
    return std::clamp<int>(frmA.AnzahlSpuren, 1, 8);
}

// Row 17 of every group by the positions, cumulative over the groups.
void positionenNeu(GruppenDaten &g)
{
    int vorher = 0;
    for (int k = 0; k < GruppenAnzahlTabelle; ++k) {
        if (!g.besteht(k))
            continue;
        // vorher carries the largest value so far, so row 17 never falls from one group to the
        // next. Example with 4 lanes: highest positions 6 and 3 give 6 and 6.
        vorher = std::max({spurenGruppen(), g.höchstePosition(k), vorher});
        g.zelle(ZeilePositionen, k) = int16_t(vorher);
    }
}

// Existing groups stay in their order but close up to 0..n-1.
void lückenSchliessen(GruppenDaten &g)
{
    // ziel is the next free slot; a group moves only when an empty group lay before it, and its
    // whole column (rows 1..17) moves with it.
    int ziel = 0;
    for (int k = 0; k < GruppenAnzahlTabelle; ++k) {
        if (!g.besteht(k))
            continue;
        if (k != ziel)
            for (int z = 1; z <= 17; ++z) {
                g.zelle(z, ziel) = g.zelle(z, k);
                g.zelle(z, k) = 0;
            }
        ++ziel;
    }
    // Only the members of the slots after the last existing group are cleared; rows 16 and 17
    // there stay.
    for (int k = ziel; k < GruppenAnzahlTabelle; ++k)
        for (int z = 1; z <= MaxPositionen; ++z)
            g.zelle(z, k) = 0;
}

int zählen(GruppenDaten &g)
{
    int n = 0, l = 0;
    for (int k = 0; k < GruppenAnzahlTabelle; ++k)
        if (g.besteht(k)) {
            ++n;
            // Only existing groups count, so a size left in an empty group adds nothing to anzL.
            l += g.zelle(ZeileGrösse, k);
        }
    g.anzGruppen = int16_t(n);
    g.anzL = int16_t(l);
    return n;
}

// Regrouping: the participants in list order fill group 0, 1, ... each up
// to its row 16 (AnzahlSpuren where 0).  Rows 16 and 17 of the last group
// become its count raised to AnzahlSpuren; the other groups keep their row
// 17 (a size just typed stays in its box), raised only where it would hide
// a member.  False when more than MaxGruppen groups would be needed.
bool umgruppieren(GruppenDaten &g)
{
    // Only the members are cleared; rows 16 and 17 stay as the capacities the refill follows.
    for (int k = 0; k < GruppenAnzahlTabelle; ++k)
        for (int z = 1; z <= MaxPositionen; ++z)
            g.zelle(z, k) = 0;
    int gruppe = 0, pos = 0, letzte = -1;
    for (int i = 1; i <= MaxTeilnehmer; ++i) {
        const TeilnehmerEintrag &t = TN.Teilnehmer[size_t(i)];
        if (t.ID == 0)
            continue;
        if (g.zelle(ZeileGrösse, gruppe) <= 0)
            g.zelle(ZeileGrösse, gruppe) = int16_t(spurenGruppen());
        // A capacity above 15 is cut to 15. Example: 4 lanes, row 16 of group 0 = 3, 7
        // participants: group 0 takes 3, group 1 gets size 4 and takes 4.
        if (pos >= std::min<int>(g.zelle(ZeileGrösse, gruppe), MaxPositionen)) {
            ++gruppe;
            pos = 0;
            // g may be half filled here; callers pass a copy of GE and drop it on false.
            if (gruppe >= MaxGruppen)
                return false;
            if (g.zelle(ZeileGrösse, gruppe) <= 0)
                g.zelle(ZeileGrösse, gruppe) = int16_t(spurenGruppen());
        }
        g.zelle(++pos, gruppe) = t.ID;
        letzte = gruppe;
    }
    // Earlier groups keep their row 17 unless a member would sit beyond it.
    for (int k = 0; k < letzte; ++k)
        if (g.zelle(ZeilePositionen, k) < g.höchstePosition(k))
            g.zelle(ZeilePositionen, k) = int16_t(g.höchstePosition(k));
    if (letzte >= 0) {
        // In the example above group 1 has 4 members and 4 lanes, so rows 16 and 17 become 4.
        const int16_t n = int16_t(std::max(g.mitglieder(letzte), spurenGruppen()));
        g.zelle(ZeileGrösse, letzte) = n;
        g.zelle(ZeilePositionen, letzte) = n;
    }
    zählen(g);
    return true;
}

void zuVieleGruppen()
{
    modError::melden(tagGruppen + QStringLiteral("Gruppen "), modT::meldung(MeldungZuVieleGruppen), 28);
}
} // namespace

// Counts the positions 1..15 holding a positive id; gaps between them do not matter.
int GruppenDaten::mitglieder(int gruppe) const
{
    int n = 0;
    for (int z = 1; z <= MaxPositionen; ++z)
        if (zelle(z, gruppe) > 0)
            ++n;
    return n;
}

// Scans from position 15 down; 0 for an empty group.
int GruppenDaten::höchstePosition(int gruppe) const
{
    for (int z = MaxPositionen; z >= 1; --z)
        if (zelle(z, gruppe) > 0)
            return z;
    return 0;
}

QChar GruppenBuchstabe(int gruppe)
{
    // Adds the index to the character code: group 0 gives 'A', group 1 'B'.
    return QChar(ushort('A' + gruppe));
}

QString GruppenName(int gruppe)
{
    return modT::text(182) + QLatin1Char(':') + GruppenBuchstabe(gruppe);
}

int AnzahlGruppenErmitteln()
{
    return zählen(GE);
}

void GrössenErstRegel()
{
    // Example with 4 lanes: a group of 2 members gets size 4, one of 6 gets 6.
    for (int k = 0; k < GruppenAnzahlTabelle; ++k)
        if (GE.besteht(k))
            GE.zelle(ZeileGrösse, k) = int16_t(std::max(GE.mitglieder(k), spurenGruppen()));
    positionenNeu(GE);
    zählen(GE);
}

void GrössenEinfacheRegel()
{
    // Unlike GrössenErstRegel, a group may end up with a size below the lane count.
    for (int k = 0; k < GruppenAnzahlTabelle; ++k)
        if (GE.besteht(k))
            GE.zelle(ZeileGrösse, k) = int16_t(GE.mitglieder(k));
    positionenNeu(GE);
    zählen(GE);
}

bool GruppenErstEinteilung()
{
    bool ok = false;
    sicher(tagGruppen + QStringLiteral("GruppenErstEinteilung "), [&] {
        // Built on a fresh table, so GE is replaced only when every participant found a place.
        GruppenDaten g;
        AnzTeilnErmitteln();
        int gruppe = 0, pos = 0;
        for (int i = 1; i <= MaxTeilnehmer; ++i) {
            const TeilnehmerEintrag &t = TN.Teilnehmer[size_t(i)];
            if (t.ID == 0)
                continue;
            // Groups fill to exactly the lane count in list order. Example: 4 lanes and 10
            // participants give 4, 4, 2; GrössenErstRegel then raises the last size to 4, so anzL
            // = 12.
            if (pos == spurenGruppen()) {
                g.zelle(ZeileGrösse, gruppe) = int16_t(spurenGruppen());
                ++gruppe;
                pos = 0;
                if (gruppe >= MaxGruppen) {
                    zuVieleGruppen();
                    return;
                }
            }
            g.zelle(++pos, gruppe) = t.ID;
        }
        // pos is 0 here only when there are no participants; the division then stays empty.
        if (pos > 0)
            g.zelle(ZeileGrösse, gruppe) = int16_t(spurenGruppen());
        GE = g;
        GrössenErstRegel();
        ok = true;
    });
    return ok;
}

int GrösseObergrenze()
{
    AnzTeilnErmitteln();
    // With 0 participants the bound is 1, so the clamp range below is never empty.
    return TN.AnzTeilnehmer < MaxPositionen ? std::max<int>(1, TN.AnzTeilnehmer) : MaxPositionen;
}

bool GruppengrösseSetzen(int gruppe, int wert, int &gespeichert)
{
    bool ok = false;
    // Set before the group check, so gespeichert is filled even when the index is refused.
    gespeichert = std::clamp(wert, 1, GrösseObergrenze());
    sicher(tagGruppen + QStringLiteral("Text1_Change "), [&] {
        if (gruppe < 0 || gruppe >= GruppenAnzahlTabelle)
            return;
        const TeilnehmerFeld vorherListe = TN.Teilnehmer;
        // The participant list into group order first (whole entries).
        TeilnehmerFeld neu;
        std::vector<bool> genommen(MaxTeilnehmer + 1, false);
        int n = 0;
        // Each id in group order takes the first still unused entry with that id. umgruppieren
        // fills in list order, so the list must follow the division for members to keep their
        // places.
        for (int k = 0; k < GruppenAnzahlTabelle; ++k)
            for (int p = 1; p <= MaxPositionen; ++p) {
                const int16_t id = GE.zelle(p, k);
                if (id <= 0)
                    continue;
                for (int i = 1; i <= MaxTeilnehmer; ++i)
                    if (!genommen[size_t(i)] && TN.Teilnehmer[size_t(i)].ID == id) {
                        genommen[size_t(i)] = true;
                        neu[size_t(++n)] = TN.Teilnehmer[size_t(i)];
                        break;
                    }
            }
        // Entries in no group follow at the end in their old order.
        for (int i = 1; i <= MaxTeilnehmer && n < MaxTeilnehmer; ++i)
            if (!genommen[size_t(i)] && TN.Teilnehmer[size_t(i)].ID != 0)
                neu[size_t(++n)] = TN.Teilnehmer[size_t(i)];
        TN.Teilnehmer = neu;
        // Then the new size, and the drivers regrouped; too many groups undo it all.
        GruppenDaten g = GE;
        g.zelle(ZeileGrösse, gruppe) = int16_t(gespeichert);
        g.zelle(ZeilePositionen, gruppe) = int16_t(gespeichert);
        if (!umgruppieren(g)) {
            TN.Teilnehmer = vorherListe;
            zuVieleGruppen();
            return;
        }
        GE = g;
        AnzTeilnErmitteln();
        ok = true;
    });
    return ok;
}

bool PositionenTauschen(int ga, int pa, int gb, int pb)
{
    bool ok = false;
    sicher(tagGruppen + QStringLiteral("txtTeiln_DragDrop "), [&] {
        auto gültig = [](int g, int p) { return g >= 0 && g < GruppenAnzahlTabelle && p >= 1 && p <= MaxPositionen; };
        // The same position is refused; exchanging a member with an empty position moves it.
        if (!gültig(ga, pa) || !gültig(gb, pb) || (ga == gb && pa == pb))
            return;
        std::swap(GE.zelle(pa, ga), GE.zelle(pb, gb));
        // Row 16 of both groups becomes their member count, dropping a size set earlier.
        for (int g : {ga, gb})
            GE.zelle(ZeileGrösse, g) = int16_t(GE.mitglieder(g));
        // Gaps are closed before row 17 is recomputed, because positionenNeu chains the groups in
        // index order.
        lückenSchliessen(GE);
        positionenNeu(GE);
        zählen(GE);
        ok = true;
    });
    return ok;
}

int16_t PositionEntfernen(int gruppe, int pos)
{
    int16_t id = 0;
    sicher(tagGruppen + QStringLiteral("txtEntfernen_DragDrop "), [&] {
        if (gruppe < 0 || gruppe >= GruppenAnzahlTabelle || pos < 1 || pos > MaxPositionen)
            return;
        // id stays 0 for an out-of-range or empty position, and nothing changes then.
        id = GE.zelle(pos, gruppe);
        if (id == 0)
            return;
        GE.zelle(pos, gruppe) = 0;
        GE.zelle(ZeileGrösse, gruppe) = int16_t(GE.mitglieder(gruppe));
        lückenSchliessen(GE);
        positionenNeu(GE);
        zählen(GE);
        TeilnehmerLöschen(id);
        AnzTeilnErmitteln();
    });
    return id;
}

bool TeilnehmerZufallsReihenfolge(uint32_t saat)
{
    bool ok = false;
    sicher(tagGruppen + QStringLiteral("cmdZufallTeilnehmer_Click "), [&] {
        const TeilnehmerFeld vorher = TN.Teilnehmer;
        // Free entries between used ones would otherwise fall out of 1..AnzTeilnehmer.
        const int n = TeilnehmerZusammenschieben();
        std::mt19937 gen(saat);
        std::uniform_real_distribution<double> r(0.0, 1.0);
        std::vector<int> gezogen;
        std::vector<bool> schon(size_t(n) + 1, false);
        for (int i = 1; i <= n; ++i) {
            int z = 0;
            // Draws from 1..n until an unused value comes up, so gezogen ends as a permutation of
            // 1..n. The same saat gives the same order.
            do
                z = std::min(n, int(n * r(gen)) + 1);
            while (schon[size_t(z)]);
            schon[size_t(z)] = true;
            gezogen.push_back(z);
        }
        TeilnehmerSichern();
        // Entry i takes entry gezogen[i-1] of TN.TeilnehmerAlt as it stands after
        // TeilnehmerSichern.
        for (int i = 1; i <= n; ++i)
            TN.Teilnehmer[size_t(i)] = TN.TeilnehmerAlt[size_t(gezogen[size_t(i - 1)])];
        GruppenDaten g = GE;
        // On failure the list is restored; GE is untouched because g is a copy.
        if (!umgruppieren(g)) {
            TN.Teilnehmer = vorher;
            AnzTeilnErmitteln();
            zuVieleGruppen();
            return;
        }
        GE = g;
        ok = true;
    });
    return ok;
}

void DivisionÜbernehmen()
{
    sicher(tagGruppen + QStringLiteral("Form_Unload "), [] {
        TeilnehmerFeld neu;
        std::vector<bool> genommen(MaxTeilnehmer + 1, false);
        int n = 0;
        for (int k = 0; k < GruppenAnzahlTabelle; ++k)
            for (int p = 1; p <= MaxPositionen; ++p) {
                const int16_t id = GE.zelle(p, k);
                if (id <= 0)
                    continue;
                // A second occurrence of an id in the table takes the next matching entry.
                int quelle = 0;
                for (int i = 1; i <= MaxTeilnehmer; ++i)
                    if (!genommen[size_t(i)] && TN.Teilnehmer[size_t(i)].ID == id) {
                        quelle = i;
                        break;
                    }
                // An id with no unused entry, or a full list, is logged with code 9 and skipped;
                // the rest goes on.
                if (quelle == 0 || n >= MaxTeilnehmer) {
                    modError::melden(tagGruppen + QStringLiteral("Form_Unload "),
                                     QStringLiteral("Teilnehmer fehlt in der Liste: ID ") + QString::number(id), 9);
                    continue;
                }
                genommen[size_t(quelle)] = true;
                neu[size_t(++n)] = TN.Teilnehmer[size_t(quelle)];
                neu[size_t(n)].Gruppe = int16_t(k);
            }
        // Entries in no group are not copied, so they leave the list.
        TN.Teilnehmer = neu;
        AnzTeilnErmitteln();
        GrössenEinfacheRegel();
    });
}

bool QualiErgebnisFehlt(int gruppe, int durchgang)
{
    // A round outside 1..MaxDurchgänge counts as nothing missing.
    if (durchgang < 1 || durchgang > MaxDurchgänge)
        return false;
    for (int p = 1; p <= MaxPositionen; ++p) {
        // Empty positions and ids not found give index 0 and are skipped.
        const int i = TeilnIndexVonId(GE.zelle(p, gruppe));
        if (i > 0 && TN.Teilnehmer[size_t(i)].QErgebnis[size_t(durchgang)] < 1)
            return true;
    }
    return false;
}

Gesamtdauer GesamtdauerBerechnen()
{
    zählen(GE);
    Gesamtdauer d;
    if (frmA.parRennVorgabeRunden) {
        // Example: anzL = 12 and 3 laps per heat give 36 with unit text 198.
        d.wert = GE.anzL * frmA.parDauerRundenrennen;
        d.einheitText = 198;
    } else if (frmA.parRennVorgabeSekunden) {
        d.wert = GE.anzL * frmA.parDauerZeitrennenSek;
        d.einheitText = 197;
    } else {
        d.wert = GE.anzL * frmA.parDauerZeitrennenMin;
        d.einheitText = 196;
    }
    return d;
}

int ScrollMaximum(int rahmen)
{
    // 0 when the frame count is below 1 or every group fits.
    if (rahmen < 1 || GE.anzGruppen <= rahmen)
        return 0;
    // Rounds up: 7 groups in 3 frames give 2 + 1 = 3.
    return GE.anzGruppen / rahmen + (GE.anzGruppen % rahmen ? 1 : 0);
}

int ErsteGruppeBeiScroll(int wert)
{
    // Example: scroll value 2 with 5 groups gives 6, clamped to the last group 4.
    return std::clamp(3 * wert, 0, std::max(0, GE.anzGruppen - 1));
}
