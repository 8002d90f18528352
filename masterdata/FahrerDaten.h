// Drivers (tblFahrer): the look-ups every other part uses to turn driver ids
// into names and back, the car of a driver, the lane assignment, and the
// list rules of the drivers window.
#pragma once

#include "masterdata/Stammdaten.h"

#include <QString>
#include <QStringList>

namespace FahrerDaten {
// Results of the look-ups.
extern QString FahrerName;
extern qint64 FahrerId;
extern qint64 AutoID;
extern bool TeilnVorhanden;
// Set by the race setup's participant button; cleared when the drivers
// window closes.
extern bool TeilnehmerWahlAktiv;
// Driver and car per lane of the current track (1..8), from ZuordnungLaden.
extern qint64 FahrerIdSpur[9];
extern qint64 AutoIdSpur[9];

// Every look-up searches RsFahrer from its first row and leaves it on the
// row found; an id that is not found takes the last row.
QString FahrerNamenErmitteln(qint64 id);          // "?" for an empty name
qint64 FahrerIdErmitteln(const QString &eintrag);  // 0 for an empty id
qint64 AutoIdAusFahrerId(qint64 fahrerId);
qint64 HoleAutoIdVonFahrerliste(qint64 fahrerId); // also sets AutoID
// Sets the driver's car and writes; nothing when the driver is not found.
bool AutoIdInFahrerlisteSpeichern(qint64 fahrerId, qint64 autoId);

// Makes sure RsFahrer has a current row (adds the "-" row to an empty table).
void Geändert();
// FahrerIdSpur / AutoIdSpur of lanes 1..8 from the current track; a driver
// id of 0 or less means driver 1.
void ZuordnungLaden();
// The current driver becomes the driver of lane `spur` of the current track.
void ZuordnungSpeichern(int spur);
// "Beenden": the "-" row exists with its name "-", and RsFahrer is written.
bool StrichZeileSichern();

// The driver list: names in name order, without "", "-", " " and without
// the names in `teilnehmer`.
QStringList ListIni(const QStringList &teilnehmer);
// Quick search: index of the first entry beginning with the typed
// character (a..z count as A..Z, control characters as a blank; exact as to
// case); `bisher` when none does.
int Schnellsuche(const QStringList &liste, QChar zeichen, int bisher);
// List keys with wrap-around.
enum class Taste { Runter, Hoch, BildRunter, BildHoch };
int ListenSchritt(int index, int anzahl, Taste taste);

// New driver: id by NeueId, name catalogue text 97 + " " + id, no car.
qint64 NeuerFahrer();
// Deletes the current driver unless its id is 1 or it is the only row.
bool FahrerLoeschen();
// Renames the driver `id` when `name` differs; false when nothing changed.
bool NameSchreiben(qint64 id, const QString &name);

// Participant selection: the name is in `teilnehmer` already.
bool PrüfeTeilnVorhanden(const QString &name, const QStringList &teilnehmer);
// Closing the window: backup, then (participant mode) the chosen names
// become the participant list, the last results come back where wanted,
// and TeilnehmerWahlAktiv is cleared.
void TeilnehmerUebernehmen(const QStringList &teilnehmer);
// All participants removed (every entry id 0).
void AlleTeilnehmerLöschen();
} // namespace FahrerDaten
