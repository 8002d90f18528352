// Heat formation of a series race (the logic behind frmLaufbildung).
//
// `LB.LaufTabelle` is the heat plan: rows 0..18, heats 0..200 (used from
// heat 1).  Row 0 is the start code, rows 1..8 the driver id on lane 1..8,
// row 16 the size of the heat's group, row 17 the group index, row 18 the
// number of the heat within its group in the round (named in `laufzeile`,
// read through LaufbildungDaten::startcode, gruppenGrösse, gruppe and
// laufInGruppe).  A plan that would not
// fit the 200 heats is refused with message 28 and the previous plan stays.
//
// Start codes: 1 first heat, -1 the heat begins with the traffic-light
// start, 0 it continues without a new start, 101..108 it continues and a
// waiting member enters on lane (code - 100).
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

constexpr int MaxLaufTabelle = 200;
constexpr int MaxReihenfolge = 50;

// The rows of the heat plan by name.
namespace laufzeile {
constexpr int Startcode = 0;
// Rows 1..LetztePosition: the participant id at position p; positions
// 1..8 are the lanes (the members waiting beyond the lanes are kept in
// LaufTabelleWartend, so the rows above the lanes stay 0 here).
constexpr int LetztePosition = 15;
constexpr int GruppenGrösse = 16; // members of the heat's group
constexpr int Gruppe = 17;        // group index (0 = "A")
constexpr int LaufInGruppe = 18;  // number of the heat within its group in the round
} // namespace laufzeile

using LaufPlan = std::array<std::array<int16_t, MaxLaufTabelle + 1>, 19>; // [row][heat]

struct LaufbildungDaten {
    LaufPlan LaufTabelle{};
    LaufPlan LaufTabelleWartend{};
    // GruppenReihenfolge(1..50): group index driving p-th, -1 = not chosen.
    std::array<int16_t, MaxReihenfolge + 1> GruppenReihenfolge{};
    int16_t LäufeProDurchgang = 0;
    int16_t MaxLäufe = 0;
    int16_t anzLäufe = 0;
    // A group has more members than lanes (read by the race run).
    bool GruppeGrösserAlsSpuren = false;

    int16_t &zelle(int zeile, int lauf) { return LaufTabelle[size_t(zeile)][size_t(lauf)]; }
    int16_t zelle(int zeile, int lauf) const { return LaufTabelle[size_t(zeile)][size_t(lauf)]; }
    // The named rows of heat `lauf` (1..MaxLaufTabelle).
    int16_t startcode(int lauf) const { return zelle(laufzeile::Startcode, lauf); }
    int16_t gruppenGrösse(int lauf) const { return zelle(laufzeile::GruppenGrösse, lauf); }
    int16_t gruppe(int lauf) const { return zelle(laufzeile::Gruppe, lauf); }
    int16_t laufInGruppe(int lauf) const { return zelle(laufzeile::LaufInGruppe, lauf); }
    // A heat number inside the plan (1..MaxLaufTabelle).
    static bool laufGültig(int lauf) { return lauf >= 1 && lauf <= MaxLaufTabelle; }
};
extern LaufbildungDaten LB;

// The random source of the group order and the participant order.  Tests
// fix the seed; otherwise it comes from the clock.
void ZufallFestlegen(uint32_t saat);
void ZufallVomTakt();
// The seed for a fresh draw (the clock, or the fixed seed).
uint32_t ZufallsSaat();

// Sizes by the first-division rule, groups counted, LäufeProDurchgang and
// MaxLäufe.
void MaxAnzahlLäufeErmitteln();
// Clears rows 1..18 of heats 1..200 and sets the standard order (the last
// group first, "A" last).
void StandardGruppenReihenfolge();
// The reverse of the standard order ("A" first).
void AufsteigendeGruppenReihenfolge();
void GruppenReihenfolgeZufallsgenerator();
void ReihenfolgeAuffüllen();
// Order positions -1 (before a choice by hand).
void ReihenfolgeLeeren();
// Appends group g at the first free position; false when it is there already.
bool ReihenfolgeAnhängen(int gruppe);
// The lines of List1: "1: -- B --", ...
QStringList GruppenEintragen();

// The series plan.  False (message 28 logged) when it would need more than
// 200 heats or the groups are more than the order has positions; the
// previous plan is left as it was.
bool LäufeBilden();
// The all-against-all plan on two lanes: p x (p - 1) heats.  False (message
// 28) for 200 heats or more; the previous plan is left as it was.
bool LäufeBildenJederGegenJeden();

// The driver name of a participant id (from the participant list).
QString TeilnehmerName(int16_t id);
