// Fixture of the race-setup tests: the shipped race database and catalogue in
// the test's data folder, settings and race state reset, recording hooks.
#pragma once

#include "race/RennAnbindung.h"
#include "race/Daten.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "series/RennSetup.h"
#include "series/Teilnehmer.h"
#include "masterdata/modDB.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace setuptest {

// Holds what the hooks installed by frisch saw: call counts, messages, the lanes passed to the
// drivers and cars windows, and the phase and FensterIniAnfordern at the moment the race window
// was shown. verbindung is the value the VerbindungBereit hook returns.
struct Protokoll {
    QStringList meldungen;
    int rennfensterGezeigt = 0;
    Phase zAblaufBeimZeigen = Phase::SerieVerlassen;
    bool fensterIniBeimZeigen = false;
    int bestzeitenGeladen = 0;
    int piepser = 0;
    QList<int> fahrerFenster, autoFenster;
    bool verbindung = true;
};

inline Protokoll &protokoll()
{
    // One record per process; frisch replaces it with a fresh one before each test.
    static Protokoll p;
    return p;
}

// Opens the shipped race database and catalogue once; `sprache` 2 = English.
inline void datenbankUndKatalog(int sprache = 2)
{
    // The database is copied and opened only once per process, but the language and the catalogue
    // texts are applied on every call.
    static bool offen = false;
    if (!offen) {
        offen = true;
        // On failure QVERIFY returns only from this helper, so the calling test continues unless
        // it checks the test's failure state.
        QVERIFY(modDB::FehlendeDateienKopieren());
        modDB::DateiTest();
        QVERIFY(modDB::RsBahn().istOffen());
    }
    // The language has to be set before the texts are read from the database.
    frmA.parSprache = int16_t(sprache);
    modT::TexteAusDb();
    modT::MldIni();
}

inline void sql(const QString &befehl)
{
    // Runs on modDB's named connection, so statements reach the same database the code under test
    // reads.
    QSqlQuery q(QSqlDatabase::database(modDB::verbindungsName()));
    // A failed statement reports the statement itself together with the driver's error text.
    QVERIFY2(q.exec(befehl), qPrintable(befehl + QStringLiteral(": ") + q.lastError().text()));
}

// Fresh settings, race state and hooks; every hook records into protokoll().
inline void frisch()
{
    EinstellungenZurücksetzen();
    // Set after the settings reset, so every test starts with four lanes whatever the default is.
    frmA.AnzahlSpuren = 4;
    Daten = DatenModul();
    RennFenster = RennFensterDaten();
    Setup = SetupDaten();
    setupAnbindung = SetupAnbindung();
    // The record is cleared before the hooks are installed, so it holds only calls made during the
    // test.
    protokoll() = Protokoll();
    Signalton = [] { ++protokoll().piepser; };
    setupAnbindung.VerbindungBereit = [] { return protokoll().verbindung; };
    setupAnbindung.Meldung = [](const QString &t) { protokoll().meldungen << t; };
    setupAnbindung.RennfensterZeigen = [] {
        Protokoll &p = protokoll();
        ++p.rennfensterGezeigt;
        // Stores the phase as it was when the race window was asked to show, not as it is after
        // the start.
        p.zAblaufBeimZeigen = Daten.ZAblauf;
        p.fensterIniBeimZeigen = Daten.FensterIniAnfordern;
    };
    setupAnbindung.BahnBestzeitenLaden = [] { ++protokoll().bestzeitenGeladen; };
    setupAnbindung.FahrerFensterÖffnen = [](int s) { protokoll().fahrerFenster << s; };
    setupAnbindung.AutoFensterÖffnen = [](int s) { protokoll().autoFenster << s; };
    // Error dumps list the participants of the current round, taken from Daten.Durchgang at dump
    // time.
    modError::dumpZeilen = [] { return TeilnehmerDumpZeilen(Daten.Durchgang); }; // as the wiring does
}

// Training settings: free (einheit empty) or timed by "min", "s" or "rnd".
inline void trainingEinstellen(const QString &einheit, int länge)
{
    TrainingWählen(true);
    FreiesTrainingWählen(einheit.isEmpty());
    if (einheit == QLatin1String("s"))
        TrainingEinheitWählen(Einheit::Sekunden);
    else if (einheit == QLatin1String("rnd"))
        TrainingEinheitWählen(Einheit::Runden);
    else
        TrainingEinheitWählen(Einheit::Minuten);
    // Free training also sets a length, which is stored under the minutes unit.
    TrainingLänge(TrainingEinheit()) = int16_t(länge);
}

inline void rennenEinstellen(bool serie, const QString &einheit, int länge, int endeRunden, int endeZeit)
{
    TrainingWählen(false);
    SerienrennenWählen(serie);
    // Any unit text other than "rnd" or "s" means minutes.
    RennEinheitWählen(einheit == QLatin1String("rnd") ? Einheit::Runden
                      : einheit == QLatin1String("s") ? Einheit::Sekunden
                                                      : Einheit::Minuten);
    RennLänge(RennEinheit()) = int16_t(länge);
    // The two race-end rule values go straight into frmA, next to the unit and length.
    frmA.parRennendeRunden = int16_t(endeRunden);
    frmA.parRennendeZeit = int16_t(endeZeit);
}

} // namespace setuptest
