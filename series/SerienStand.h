// The state of a series between its heats, as one plain value.
//
// A series runs over many heats, and the program may be closed or fail in
// between.  What is needed to go on where it stopped is gathered here from
// its owners: the race night's record id and kind, the round and heat
// counters of the run control, the participant list with its totals and
// qualifying results, the group division, the heat plan, the qualifying
// list of the standings, and the race settings a heat is run with.  The
// results keep the packed value in the race database (results/
// SerienStandSpeicher.h) with every stored heat; at the next start the
// value is put back through the same owners.
#pragma once

#include "race/Laufsteuerung.h"
#include "race/Rennabend.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/Teilnehmer.h"
#include "series/Wertung.h"

#include <QByteArray>
#include <QString>
#include <optional>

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
};

// The state of the series being run now, from its owners.
SerienStand SerienStandErfassen();
// Puts `s` back: the race night goes on under its record and kind, the
// counters, the lists and the race settings are those of `s`.
void SerienStandHerstellen(const SerienStand &s);

// The value as bytes and back; an unknown or damaged value gives nothing.
QByteArray SerienStandPacken(const SerienStand &s);
std::optional<SerienStand> SerienStandEntpacken(const QByteArray &daten);

// Names of the race settings kept with the series (for the log and tests).
QStringList SerienStandEinstellungen();
