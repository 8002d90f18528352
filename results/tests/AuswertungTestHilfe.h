// Helpers for the evaluation tests: the catalogue in memory and stored races
// written row by row.
#pragma once

#include "results/tests/ErgebnisTestHilfe.h"
#include "shell/Abfrage.h"
#include "shell/Datenordner.h"
#include "shell/modT.h"

#include <QDir>
#include <QVariantMap>

namespace auswtest {
// Loads the shipped catalogue (German) into memory.
inline void katalogLaden()
{
    // The catalogue in the data folder is replaced by a fresh copy of the shipped one. The old
    // file is removed first because QFile::copy does not overwrite an existing target, so a
    // leftover Text.mdb would fail the QVERIFY.
    const QString ziel = QDir(Datenordner::pfad()).filePath(QStringLiteral("Text.mdb"));
    QFile::remove(ziel);
    QVERIFY(QFile::copy(QDir(Datenordner::auslieferung()).filePath(QStringLiteral("text.001")), ziel));
    // The copy is given owner read and write rights, whatever permissions it took over from the
    // shipped file.
    QFile::setPermissions(ziel, QFile::ReadOwner | QFile::WriteOwner);
    // The language is set before the three catalogue calls so that they run with it. The calls
    // keep their order: split, then texts, then messages.
    frmA.parSprache = 1;
    modT::KatalogTrennen();
    modT::TexteIni();
    modT::MldIni();
    // Text 114 serves as the check that the German catalogue really was loaded.
    QCOMPARE(modT::text(114), QStringLiteral("Fahrer"));
}

// The evaluation options: short result only, nothing extra; lane captions
// "Spur n", setup captions "Setup n".
inline void optionenGrund()
{
    // Every other result and extra option is cleared, so each test starts from the same options
    // whatever an earlier test left set.
    frmA.parErgKurz = 1;
    frmA.parErg = frmA.parErgZeit = 0;
    frmA.parErgZeitSortZeit = frmA.parMitSetup = frmA.parMitStrecke = frmA.parMitBestzeit = 0;
    frmA.parMitBahndaten = frmA.parMitSpuruebersicht = frmA.parDruckMitQuali = 0;
    frmA.parDruckMitBestDetails = frmA.parAuswMitDurchs = 0;
    // Lane captions cover lanes 1..8 and setup captions 1..5; lane 3, for example, reads "Spur 3".
    for (int k = 1; k <= 8; ++k)
        frmA.txzÜSpur(k) = QStringLiteral("Spur %1").arg(k);
    for (int k = 1; k <= 5; ++k)
        frmA.txzÜSetup(k) = QStringLiteral("Setup %1").arg(k);
}

// Column names are double-quoted, so names like anzLäufe are taken as identifiers. Values are
// bound to ? placeholders in the same order, since one pass over the map fills names and values
// alike. {{"id",1},{"name","X"}} gives INSERT INTO T ("id","name") VALUES (?,?) with 1 and "X".
inline void einfügen(const QString &tabelle, const QVariantMap &felder)
{
    QStringList namen, fragen;
    QVariantList werte;
    for (auto it = felder.constBegin(); it != felder.constEnd(); ++it) {
        namen << QLatin1Char('"') + it.key() + QLatin1Char('"');
        fragen << QStringLiteral("?");
        werte << it.value();
    }
    zkdb::befehl(modDB::verbindungsName(),
                 QStringLiteral("INSERT INTO ") + tabelle + QStringLiteral(" (") + namen.join(QLatin1Char(',')) +
                     QStringLiteral(") VALUES (") + fragen.join(QLatin1Char(',')) + QLatin1Char(')'),
                 werte);
}

// Gives one above the table's largest id, or 1 on an empty table because coalesce turns the null
// max into 0. Ids -1 and 3 give 4.
inline qint64 naechsteId(const QString &tabelle)
{
    return zkdb::einWert(modDB::verbindungsName(), QStringLiteral("SELECT coalesce(max(id), 0) + 1 FROM ") + tabelle)
        .toLongLong();
}

// The time of day is fixed at 19:30:00 and the track at "Bahn 1"; a blank mode stays a single
// space.
inline void rennen(qint64 id, const QString &name, const QString &renntyp, int vorgabedauer, const QString &vorgabe,
                   const QString &modus = QStringLiteral(" "), const QString &datum = QStringLiteral("2026-03-10"))
{
    einfügen(QStringLiteral("Rennen"), {{"id", id},
                                        {"name", name},
                                        {"renntyp", renntyp},
                                        {"rennmodus", modus},
                                        {"vorgabe", vorgabe},
                                        {"vorgabedauer", vorgabedauer},
                                        {"Datum", datum},
                                        {"uhrzeit", QStringLiteral("19:30:00")},
                                        {"BahnName", QStringLiteral("Bahn 1")}});
}

inline void ergebnis(qint64 renn, const QString &fahrer, double runden, double zeit, int platz = 0,
                     double qualizeit = 0)
{
    // Each result row takes the next free id, and its car is "Auto " plus the driver, e.g. "Auto
    // Anna".
    einfügen(QStringLiteral("Ergebnis"), {{"id", naechsteId(QStringLiteral("Ergebnis"))},
                                          {"rennenid", renn},
                                          {"Fahrer", fahrer},
                                          {"Auto", QStringLiteral("Auto ") + fahrer},
                                          {"Endplazierung", platz},
                                          {"Endrunden", runden},
                                          {"Endzeit", zeit},
                                          {"Qualizeit", qualizeit}});
}

// A heat of a driver with its laps (lap k takes zeiten[k-1]; laps in
// `chaos` are caution laps).
inline void lauf(qint64 renn, const QString &fahrer, int durchgang, int laufNr, int spur, const QList<double> &zeiten,
                 const QList<int> &chaos = {}, int anzLäufe = 1)
{
    // Sums every lap and keeps the fastest positive lap with its 1-based number. Caution laps are
    // not excluded, and with no laps best stays 10000 and bestNr 0. {5.6,5.2,5.0,5.4,4.9,5.4}
    // gives sum 31.5 and best 4.9 in lap 5.
    double summe = 0, best = 10000;
    int bestNr = 0;
    for (int k = 0; k < zeiten.size(); ++k) {
        summe += zeiten[k];
        if (zeiten[k] > 0 && zeiten[k] < best) {
            best = zeiten[k];
            bestNr = k + 1;
        }
    }
    // The lap count is stored as a double and the original values equal the worked ones; the setup
    // texts are fixed.
    einfügen(QStringLiteral("FahrerLaufErgTab"), {{"id", naechsteId(QStringLiteral("FahrerLaufErgTab"))},
                                                  {"rennenid", renn},
                                                  {"durchgang", durchgang},
                                                  {"LaufNr", laufNr},
                                                  {"SpurNr", spur},
                                                  {"Fahrer", fahrer},
                                                  {"Auto", QStringLiteral("Auto ") + fahrer},
                                                  {"setup1", QStringLiteral("weich")},
                                                  {"setup2", QStringLiteral("-")},
                                                  {"setup3", QStringLiteral("3 mm")},
                                                  {"anzLäufe", anzLäufe},
                                                  {"LaufErgRnd", double(zeiten.size())},
                                                  {"LaufErgZeit", summe},
                                                  {"LaufErgRndOrg", double(zeiten.size())},
                                                  {"LaufErgZeitOrg", summe},
                                                  {"Bestzeit", best},
                                                  {"BzInRnd", bestNr}});
    // The first free id is read once and counted up per lap. Lap k+1 is marked as a caution when
    // its number is in chaos, so chaos {4} marks the fourth lap.
    qint64 zid = naechsteId(QStringLiteral("ZeitTab"));
    for (int k = 0; k < zeiten.size(); ++k)
        einfügen(QStringLiteral("ZeitTab"), {{"id", zid++},
                                             {"rennenid", renn},
                                             {"durchgang", durchgang},
                                             {"LaufNr", laufNr},
                                             {"SpurNr", spur},
                                             {"Runde", k + 1},
                                             {"Rundenzeit", zeiten[k]},
                                             {"Chaosrunde", chaos.contains(k + 1) ? 1 : 0}});
}

// Each map entry k→v fills column ErgSpurk, e.g. {{1,6},{2,5.5}} sets ErgSpur1 and ErgSpur2.
// LaufNr is always 1 and the unit goes to Rnd_s.
inline void spurErgebnis(qint64 renn, const QString &fahrer, int durchgang, const QMap<int, double> &spuren,
                         const QString &einheit = QStringLiteral("Rnd"))
{
    QVariantMap f{{"id", naechsteId(QStringLiteral("SpurErgebnis"))}, {"rennenid", renn}, {"Fahrer", fahrer},
                  {"durchgang", durchgang}, {"LaufNr", 1}, {"Rnd_s", einheit}};
    for (auto it = spuren.constBegin(); it != spuren.constEnd(); ++it)
        f.insert(QStringLiteral("ErgSpur%1").arg(it.key()), it.value());
    einfügen(QStringLiteral("SpurErgebnis"), f);
}
} // namespace auswtest
