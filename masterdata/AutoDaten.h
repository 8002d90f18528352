// Cars (tblAuto) with five setup texts: the look-ups by car id used when
// results and records are stored, and the rules of the cars window.
#pragma once

#include <QString>

namespace AutoDaten {
// Result of AutoNamenErmitteln.
extern QString AutoName;

// Look-ups search RsAuto from its first row; a car id that is not found
// takes the last row.  An empty field gives "?".
QString AutoNamenErmitteln(qint64 id); // sets AutoName; makes sure of a current row first
QString AutoNamenAusId(qint64 id);
QString Setup1AusId(qint64 id);
QString Setup2AusId(qint64 id);
QString Setup3AusId(qint64 id);
QString Setup4AusId(qint64 id);
QString Setup5AusId(qint64 id);
QString SetupAusId(int nr, qint64 id);

// Makes sure RsAuto has a current row (adds the "-" car to an empty table).
void Geändert();

// What the cars window shows of one car (an empty field shows empty).
struct Anzeige {
    qint64 id = -1;
    QString name;
    QString setup[6]; // 1..5
    bool operator==(const Anzeige &o) const;
};
// The row at the cursor.
Anzeige ZeileLesen();
// Writes the texts typed for car `a.id` into its row, field by field where
// they differ from the row.  False when nothing differed (or the car is
// gone).  The cursor stays where it was.
bool AenderungSchreiben(const Anzeige &a);

// Quick search: the first car at or after `text` + "*" by name.
bool Schnellsuche(const QString &text);
// New car: id by NeueId, name catalogue text 97, setups "-"; written.
qint64 NeuesAuto();
// Deletes the current car unless it is the "-" car or the only row.
bool AutoLoeschen();
// "Beenden": the current car becomes the car of the driver on lane `spur`
// of the current track; the "-" car exists and is named "-".
void ZuordnungSpeichern(int spur);
// Closing: empty name or setups of the current row become "?" (written when
// anything was filled).  Returns the row as it now is.
Anzeige Schliessen();

// Counters of a car at the end of a heat: the car whose "Name" is `name`
// (without regard to case) gets `runden` laps added to "setup4" and `km`
// kilometres to "setup5" (written "0" and "0.000"; a text that is no number
// counts as 0), both in one transaction.  False when there is no such car.
// Throws ZkFehler when the write fails.  The cursor stays where it was.
bool ZaehlerErhoehen(const QString &name, int runden, double km);
} // namespace AutoDaten
