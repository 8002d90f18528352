// The race night: which race is being run now.
//
// One object owns what ties the heats of a race together and keeps it apart
// from the race before: the id of its race record, its kind, and the number
// it was begun under.  A race begins without a record; the storing creates
// the record with the first heat it stores and hands the id back here
// (RennIdVergeben).  Nothing of the race before is inherited: a training
// stored a minute ago is not the record of the series that starts now, and
// a repeat or a correction works only on the rows of this race's record.
//
// The heat and round counters are read from Daten (LaufNr, Durchgang,
// LaufZaehler); they change only through the operations below and those of
// the run control (race/Laufsteuerung.h).
#pragma once

#include <QString>
#include <QtGlobal>

enum class RennArt {
    Keine,            // nothing begun since the program started
    FreiesTraining,
    Zeittraining,
    Einzelrennen,
    Serienrennen,
    Qualifikation,
    JederGegenJeden,
    Center,
};

QString RennArtName(RennArt art);

class Rennabend {
public:
    // Id of the race record of the race being run; 0 while nothing of it
    // is stored.
    qint64 rennId() const { return m_rennId; }
    RennArt art() const { return m_art; }
    // Number of the race being run, counted from program start (a continued
    // series keeps its number); tests and the log tell races apart by it.
    int rennNr() const { return m_rennNr; }
    bool serie() const { return m_art == RennArt::Serienrennen || m_art == RennArt::JederGegenJeden; }

    // A new race of this kind begins: no record yet, round 1.
    void Beginnen(RennArt art);
    // "Rennen fortsetzen": the last series begun goes on under its own
    // record, even when a training ran in between.  False when no series
    // was begun in this run of the program.
    bool Fortsetzen();
    // A series kept from an earlier run of the program (a stored series
    // state) becomes the race being run and the last series begun, under
    // its record `id` and kind `art` and a number of this run.
    void Wiederaufnehmen(RennArt art, qint64 id);
    // The storing created the record of the race being run.
    void RennIdVergeben(qint64 id);
    // Record `id` was deleted; when it was the race being run, that race has
    // no record any more.
    void RennIdVergessen(qint64 id);
    // Everything back as at program start (tests).
    void Zurücksetzen();

private:
    qint64 m_rennId = 0;
    RennArt m_art = RennArt::Keine;
    int m_rennNr = 0;
    int m_begonnen = 0;
    // The last series begun, for "Rennen fortsetzen".
    qint64 m_serieId = 0;
    RennArt m_serieArt = RennArt::Keine;
    int m_serieNr = 0;
};

// The one race night of the program.
Rennabend &RennAbend();
