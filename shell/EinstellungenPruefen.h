// Entry rules of the settings dialog: numeric boxes, the data-port number,
// sound fields, the traffic-light preview and the saves on closing.
//
// Every numeric box has a range.  "Number" boxes take the typed value only
// when it is a whole number in range, and otherwise beep and show the old
// value; "whole" boxes take a whole number in range, and otherwise beep
// (out of range) and show the setting again.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace Eingaberegeln {
struct Ergebnis {
    double wert = 0;
    bool abgelehnt = false; // beep
};
// The typed value when it is present, numeric ("," or "." as decimal mark),
// within min..max and, unless fractions are allowed, whole; otherwise the
// old value, refused.
Ergebnis PrüfeEingabeZahl(double alt, const QString &neu, double min, double max, bool brücheErlaubt);

enum class Regel { Zahl, Ganz };
struct Feld {
    const char *name; // objectName of the box
    Regel regel;
    int min;
    int max;
    int16_t *ziel;
};
// The numeric boxes of the settings dialog (txtComDataNr apart); nullptr
// when `name` is none of them.
const Feld *zahlenFeld(const QString &name);
QStringList zahlenFeldNamen();

struct Eingabe {
    bool beep = false;
    bool boxNeu = false; // the box shows `box` afterwards
    QString box;
};
// A text typed into numeric box `feld`: the setting takes it by the box's
// rule.  txtSpurenzahl also sets AnzahlSpuren and asks the race window to
// set itself up again; txtAddierenChaosrundenzeit keeps the typed text.
Eingabe ZahlEingeben(const QString &feld, const QString &text);

// txtComDataNr: an empty box gives the track interface's port + 1, a number
// 1..10 itself; the interface's own port is refused with a beep and
// replaced by that port + 1.  The box is not rewritten.
Eingabe DatenPortEingeben(const QString &text, int portzaehler);

// Name a sound field takes from a dropped text: a name of the dialog's own
// list, or a bare name of a file in the sound folder (its spelling there).
// Empty when refused.
QString TonNameAnnehmen(const QString &text, const QStringList &liste, const QString &tonPfad);

// Traffic-light preview boxes Text1..Text6 for combStartAusgabeTyp's index.
enum class Lampe { Neutral, Rot, Gruen };
std::array<Lampe, 6> AmpelVorschau(int starttyp);

// The save option chosen in a group of three: Immer, Nie, NachAbfrage.
enum class Speicherwahl { Keine, Immer, Nie, NachAbfrage };
// Closing the settings dialog with its close button: the group saves in
// their order; each step's error is logged and the next step runs.
void BeendenSpeichern(Speicherwahl training, Speicherwahl rennen, bool streckeFahrzeug, int starttyp);

// With "laps and distance per car" on, setup captions 4 and 5 become laps
// and distance and are stored at once.
void StreckeFahrzeugÜberschriften();
} // namespace Eingaberegeln
