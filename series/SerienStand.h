// The state of a series between its heats, as one plain value.
//
// A series runs over many heats, and the program may be closed or fail in
// between.  What is needed to go on where it stopped is gathered here from
// its owners: the race night's record id and kind, the round and heat
// counters of the run control, the participant list with its totals and
// qualifying results, the group division, the heat plan, the qualifying
// list of the standings, the records beaten so far (they wait for the
// record dialog at the final standing), and the race settings a heat is
// run with.  The results keep the packed value in the race database (results/
// SerienStandSpeicher.h) with every stored heat; at the next start the
// value is put back through the same owners.
#pragma once

#include "race/Daten.h"
#include "race/Laufsteuerung.h"
#include "race/Rennabend.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/Teilnehmer.h"
#include "series/Wertung.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>

// Track record and lane bests beaten during the series and not yet offered
// in the record dialog (index 1..8).
struct SerienRekorde {
    bool bahnNeu = false;
    int rekordSpur = 0;
    Laufsteuerung::Rekord bahn;
    ProSpur<bool> spurNeu{};
    ProSpur<Laufsteuerung::Rekord> spur{};
};

struct SerienStand {
    qint64 rennId = 0;
    RennArt art = RennArt::Keine;
    QString rennName;
    Laufsteuerung::SerienZähler zähler;
    bool qualiFertig = false;
    // The round reached its final standing ("Rennen fortsetzen" begins the
    // next round).
    bool srFertig = false;
    int16_t anzTeilnehmer = 0;
    TeilnehmerFeld teilnehmer{};
    GruppenDaten gruppen{};
    LaufbildungDaten laufplan{};
    int16_t qualiTeilnNr = 0;
    std::array<QualiEintrag, MaxQualiListe + 1> qualiListe{};
    // The race settings of the series ("Renneinstellung",
    // "SerRenneinstellung"), in the order of SerienStandEinstellungen().
    std::vector<int> einstellungen;
    SerienRekorde rekorde;
    // The event list (the participants of the races of the event so far,
    // for the result over all races).
    TeilnehmerFeld teilnehmerGesamt{};
};

// The state of the series being run now, from its owners: heats 1..LaufNr
// are stored and counted.  `vorDemLauf`: heat LaufNr is to be driven again
// (its stored rows were deleted and the list holds the values before it):
// the state is that after heat LaufNr - 1, with the round that heat ended.
SerienStand SerienStandErfassen(bool vorDemLauf = false);
// Puts `s` back: the race night goes on under its record and kind, the
// counters, the lists, the race settings and the records waiting for the
// record dialog are those of `s`.  A series in the middle of a round is
// marked for its line-up (Startaufstellung::FortsetzungVormerken).
void SerienStandHerstellen(const SerienStand &s);
// Something of the series is stored to go on from: a heat of it (or a
// round ended), under a race record.  A qualifying, or a series before its
// first stored heat, is not: nothing of it was kept.
bool SerienStandFortsetzbar(const SerienStand &s);
// The series stands in the middle of a round: its next heat follows.
bool SerienStandImDurchgang(const SerienStand &s);
// The round and number of the heat that follows (the round the line-up
// window changes to when that heat begins a new one).
std::pair<int, int> SerienStandNächsterLauf(const SerienStand &s);

// The value as bytes and back; an unknown or damaged value gives nothing.
QByteArray SerienStandPacken(const SerienStand &s);
std::optional<SerienStand> SerienStandEntpacken(const QByteArray &daten);

// Names of the race settings kept with the series (for the log and tests).
QStringList SerienStandEinstellungen();
