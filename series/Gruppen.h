// Group division of a series race (the logic behind frmGruppenEinteilung).
//
// The group table `GE.Gruppen` has rows 1..17 and groups 0..63: rows 1..15
// hold the driver id at member position 1..15 (0 = empty), row 16 the
// group size (heats the group drives per round), row 17 the number of
// positions the group shows.  A group exists when one of its positions holds
// an id.  At most `MaxGruppen` groups are made, as many as the group order
// has positions; a division or size change that would need more is refused
// and the table stays as it was.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

constexpr int GruppenAnzahlTabelle = 64; // groups 0..63
constexpr int MaxPositionen = 15;
constexpr int MaxGruppen = 50; // positions of the group order
constexpr int ZeileGrösse = 16;
constexpr int ZeilePositionen = 17;

struct GruppenDaten {
    // [row 0..17][group 0..63]; row 0 unused.
    std::array<std::array<int16_t, GruppenAnzahlTabelle>, 18> Gruppen{};
    int16_t anzGruppen = 0; // existing groups
    int16_t anzL = 0;       // heats per round (sum of row 16)

    int16_t &zelle(int zeile, int gruppe) { return Gruppen[size_t(zeile)][size_t(gruppe)]; }
    int16_t zelle(int zeile, int gruppe) const { return Gruppen[size_t(zeile)][size_t(gruppe)]; }
    int mitglieder(int gruppe) const;
    int höchstePosition(int gruppe) const;
    bool besteht(int gruppe) const { return mitglieder(gruppe) > 0; }
};
extern GruppenDaten GE;

// What a refused division answers: catalogue message 28.
constexpr int MeldungZuVieleGruppen = 28;

// "Gruppe:A" for group 0 (catalogue text 182, ":", the letter).
QString GruppenName(int gruppe);
QChar GruppenBuchstabe(int gruppe);

// Counts the existing groups (anzGruppen) and the heats per round (anzL).
int AnzahlGruppenErmitteln();
// Row 16 = members raised to AnzahlSpuren, row 17 = the largest of
// AnzahlSpuren, the highest position and the value of the groups before.
void GrössenErstRegel();
// Row 16 = members, row 17 as above.
void GrössenEinfacheRegel();

// First division on load.  False (message 28) when the participants would
// need more than MaxGruppen groups; the table then stays as it was.
bool GruppenErstEinteilung();

// Size change of group g from the value dialog.  `wert` is clamped to
// 1..min(15, AnzTeilnehmer); the stored value is returned in `gespeichert`.
// Rows 16 and 17 of group g take it; the participants then refill the
// groups by their row 16, and the last group's rows 16 and 17 become its
// count raised to AnzahlSpuren.  Row 17 is not carried over from the groups
// before, so every box shows the size set for its own group.
// False (message 28) when the regrouping would need too many groups: the
// table and the participant list stay as they were.
bool GruppengrösseSetzen(int gruppe, int wert, int &gespeichert);
// Upper bound of the value dialog.
int GrösseObergrenze();

// Drag and drop: the members of two positions exchange places.  The groups
// are rebuilt (row 16 = members, row 17 by the positions); a group left
// empty is closed up so that the groups stay 0..anzGruppen-1.
bool PositionenTauschen(int gruppeA, int posA, int gruppeB, int posB);
// Drop on the remove field: the position is emptied and the participant
// deleted from the list.  Returns the driver's id (0 when the position was empty).
int16_t PositionEntfernen(int gruppe, int pos);

// Random participant order from `saat`, then regrouping.  False (message
// 28) as for the size change.
bool TeilnehmerZufallsReihenfolge(uint32_t saat);

// Leaving the window: the division goes into the participant list.  Entry
// n gets the whole entry of the driver at the n-th occupied position (group
// by group) with its group; entries after the last are free.  Then row 16 =
// members.
void DivisionÜbernehmen();

// A member of an existing group has no qualifying result of the round
// (below 1) while qualifying data exist.
bool QualiErgebnisFehlt(int gruppe, int durchgang);

// Total duration of a round: anzL x heat length, and the unit text (196
// minutes, 197 seconds, 198 laps).
struct Gesamtdauer {
    int wert = 0;
    int einheitText = 196;
};
Gesamtdauer GesamtdauerBerechnen();

// Scroll bar of the shown groups: the largest scroll value for `rahmen`
// frames (0: no scroll bar), and the first group shown at a scroll value
// (each step moves by 3).
int ScrollMaximum(int rahmen);
int ErsteGruppeBeiScroll(int wert);
