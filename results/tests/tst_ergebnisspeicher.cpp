// Storing of races and heats in the result tables.
#include "results/tests/ErgebnisTestHilfe.h"
#include "masterdata/modDB.h"
#include "race/Rennabend.h"
#include "shell/testsupport/ZkTest.h"
#include "series/RennSetup.h"

#include <QDate>
#include <QSqlRecord>

using namespace ergtest;
using Auswertung::SerienLauf;
using Auswertung::SerienTeilnehmer;

namespace {
// A series heat of three drivers; totals as the line-up would rank them.
SerienLauf serie(const QList<std::tuple<QString, double, double, int>> &stand, int anzLäufe = 3, bool jgj = false)
{
    // Builds a SerienLauf standing from tuples of name, total laps, total time and place. Each
    // driver's car is named "Auto " plus the driver name. The heat count defaults to 3, and
    // every-against-every is off unless jgj is passed as true.
    SerienLauf s;
    s.anzLäufe = anzLäufe;
    s.jederGegenJeden = jgj;
    for (const auto &[name, runden, zeit, platz] : stand) {
        SerienTeilnehmer t;
        t.name = name;
        t.auto_ = QStringLiteral("Auto ") + name;
        t.gesRunden = runden;
        t.gesZeit = zeit;
        t.platz = platz;
        s.teilnehmer.push_back(t);
    }
    return s;
}

// Names the five storing paths that vorgangGanzOderGarNicht drives. Each one must fail as a whole
// when the file refuses a write.
enum class Vorgang { Einzelrennen, Serienlauf, Korrektur, LaufLöschen, RennenLoeschen };
} // namespace
// QTest::addColumn<Vorgang> needs the enum registered as a metatype. Without this line the data
// column would not compile.
Q_DECLARE_METATYPE(Vorgang)

class TstErgebnisspeicher : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this before every test slot, so each test starts from the state set here. A
    // single non-series race is selected, and the race name is "Abendlauf", which
    // einzelrennenZweiFahrerVierSpuren later reads back from Rennen.name.
    void init()
    {
        frisch();
        rennartSetzen(false, true);
        Setup.RennBenennung = QStringLiteral("Abendlauf");
    }

    // --- tables ------------------------------------------------------------

    void ausgelieferteDatenbankHatDieTabellen()
    {
        // Every table listed by ErgebnisSchema::Tabellen must exist in the shipped file. The table
        // name goes into the failure text so a missing table is named.
        for (const QString &t : ErgebnisSchema::Tabellen())
            QVERIFY2(!zkdb::tabellenName(cn(), t).isEmpty(), qPrintable(t));
        // A fresh file holds only the placeholder race with id -1, and its name is "Default".
        QCOMPARE(dbtest::ids(QStringLiteral("Rennen")), (QList<qint64>{-1}));
        QCOMPARE(dbtest::wertInDatei(QStringLiteral("Rennen"), QStringLiteral("name"), -1), QStringLiteral("Default"));
        // The four result tables carry exactly four indexes between them, counted from
        // sqlite_master.
        QCOMPARE(wert(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name IN "
                                     "('Ergebnis','FahrerLaufErgTab','SpurErgebnis','ZeitTab')"))
                     .toInt(),
                 4);
    }

    // A file of an older build: the tables are added in place, equal to the
    // shipped ones; an older Rennen table keeps its rows and gains fields.
    void aeltereDatenbankWirdErgaenzt()
    {
        auto spalten = [](const QString &t) {
            QStringList r;
            QSqlQuery q(QSqlDatabase::database(cn()));
            q.exec(QStringLiteral("PRAGMA table_info(") + t + QLatin1Char(')'));
            while (q.next())
                r << q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
            r.sort();
            return r;
        };
        // Snapshot of the shipped schema, taken before the tables are dropped, so the migrated
        // tables can be compared against it.
        QMap<QString, QStringList> ausgeliefert;
        for (const QString &t : ErgebnisSchema::Tabellen())
            ausgeliefert[t] = spalten(t);
        // Drops all five tables, then recreates Rennen in an older form with three columns and one
        // row, id 4. This gives the migration both missing tables and a table that lacks fields.
        for (const char *t : {"Ergebnis", "FahrerLaufErgTab", "SpurErgebnis", "ZeitTab", "Rennen"})
            dbtest::sql(QStringLiteral("DROP TABLE ") + QString::fromLatin1(t));
        dbtest::sql(QStringLiteral("CREATE TABLE Rennen (id INTEGER PRIMARY KEY, name TEXT, Datum TEXT)"));
        dbtest::sql(QStringLiteral("INSERT INTO Rennen VALUES (4, 'Alt', '01.02.2026')"));
        QString fehler;
        // The migration must succeed, and the error text is shown if it does not.
        QVERIFY2(ErgebnisSchema::TabellenSicherstellen(cn(), &fehler), qPrintable(fehler));
        for (const QString &t : ErgebnisSchema::Tabellen())
            QCOMPARE(spalten(t), ausgeliefert[t]);
        // The old row 4 survives, and the placeholder -1 is added next to it.
        QCOMPARE(dbtest::ids(QStringLiteral("Rennen")), (QList<qint64>{-1, 4}));
        QCOMPARE(dbtest::wertInDatei(QStringLiteral("Rennen"), QStringLiteral("name"), 4), QStringLiteral("Alt"));
        // Twice is harmless.
        QVERIFY(ErgebnisSchema::TabellenSicherstellen(cn()));
    }

    // A migration that fails midway leaves the file as it was.
    void migrationGanzOderGarNicht()
    {
        // With every table dropped, the migration has to create all of them again.
        for (const char *t : {"Ergebnis", "FahrerLaufErgTab", "SpurErgebnis", "ZeitTab", "Rennen"})
            dbtest::sql(QStringLiteral("DROP TABLE ") + QString::fromLatin1(t));
        // Something named like the last table blocks its creation.
        dbtest::sql(QStringLiteral("CREATE VIEW ZeitTab AS SELECT 1 AS x"));
        QString fehler;
        // The call reports failure and fills the error text.
        QVERIFY(!ErgebnisSchema::TabellenSicherstellen(cn(), &fehler));
        QVERIFY(!fehler.isEmpty());
        // Rennen and Ergebnis are absent as well, so no table created before the failure remains.
        QVERIFY(zkdb::tabellenName(cn(), QStringLiteral("Rennen")).isEmpty());
        QVERIFY(zkdb::tabellenName(cn(), QStringLiteral("Ergebnis")).isEmpty());
        // The failure is also written to the error log under "ErgebnisTabellen".
        QVERIFY(fehlerLog().contains(QStringLiteral("ErgebnisTabellen")));
    }

    // --- race ids ----------------------------------------------------------

    void neueRennId_data()
    {
        // vorher holds SQL run before the search, letzte is the id LetzteRennIDSuchen must return,
        // and waisen is the count of rows left whose rennenid has no race above 0.
        QTest::addColumn<QStringList>("vorher");
        QTest::addColumn<qint64>("letzte");
        QTest::addColumn<qint64>("waisen");
        QTest::newRow("nur Platzhalter") << QStringList{} << qint64(0) << qint64(0);
        // Race 5 exists, and rows point to race 7, which has no record. The search must return 5,
        // not 7, and afterwards no row without a race may remain. The ZeitTab row of race 5 is not
        // an orphan.
        QTest::newRow("Waisen über der letzten Id")
            << QStringList{QStringLiteral("INSERT INTO Rennen (id, name) VALUES (5, 'f')"),
                           QStringLiteral("INSERT INTO Ergebnis (id, rennenid) VALUES (1, 7)"),
                           QStringLiteral("INSERT INTO ZeitTab (id, rennenid) VALUES (1, 7)"),
                           QStringLiteral("INSERT INTO ZeitTab (id, rennenid) VALUES (2, 5)")}
            << qint64(5) << qint64(0);
        // Id 0 is below the condition "id > 0", so a row with rennenid 0 counts as an orphan and
        // must be gone after the search.
        QTest::newRow("Zeilen ohne Rennen, Id 0")
            << QStringList{QStringLiteral("INSERT INTO FahrerLaufErgTab (id, rennenid) VALUES (3, 0)")} << qint64(0)
            << qint64(0);
    }
    void neueRennId()
    {
        QFETCH(QStringList, vorher);
        QFETCH(qint64, letzte);
        QFETCH(qint64, waisen);
        for (const QString &s : vorher)
            dbtest::sql(s);
        // Orphans are counted after LetzteRennIDSuchen alone, so removing them is part of the
        // search.
        QCOMPARE(Auswertung::LetzteRennIDSuchen(), letzte);
        QCOMPARE(anzahl(QStringLiteral("Ergebnis"), QStringLiteral("rennenid NOT IN (SELECT id FROM Rennen WHERE id > 0)"))
                     + anzahl(QStringLiteral("ZeitTab"), QStringLiteral("rennenid NOT IN (SELECT id FROM Rennen WHERE id > 0)"))
                     + anzahl(QStringLiteral("FahrerLaufErgTab"),
                              QStringLiteral("rennenid NOT IN (SELECT id FROM Rennen WHERE id > 0)")),
                 waisen);
        // The next race takes the next id.
        QCOMPARE(Auswertung::DatensatzLaufErSpeichern(lauf({spur(1, QStringLiteral("Anna"), 2, 5.0, QStringLiteral("1"))})),
                 letzte + 1);
    }

    // --- single race -------------------------------------------------------

    // Two drivers on a four-lane track.
    void einzelrennenZweiFahrerVierSpuren()
    {
        // Lanes 2 and 4 have the blank driver " " and no laps. Bert's lane gets the extra list
        // {4}, which the Chaosrunde check below counts as exactly one lap row.
        LaufErgebnis e = lauf({spur(1, QStringLiteral("Anna"), 10, 5.0, QStringLiteral("1")),
                               spur(2, QStringLiteral(" "), 0, 0),
                               spur(3, QStringLiteral("Bert"), 9, 5.5, QStringLiteral("2"), {4}),
                               spur(4, QStringLiteral(" "), 0, 0)});
        // The track name at storing time is copied into the race record. It is read back below as
        // BahnName.
        Auswertung::BahnNameAktuell = QStringLiteral("Kellerbahn");
        // The first race after the placeholder gets id 1.
        const qint64 id = Auswertung::DatensatzLaufErSpeichern(e);
        QCOMPARE(id, qint64(1));
        // All four lanes get an Ergebnis row. The two blank lanes are stored with " " and 0 laps,
        // while only the two drivers get FahrerLaufErgTab rows.
        QCOMPARE(anzahl(QStringLiteral("Ergebnis"), QStringLiteral("rennenid = 1")), qint64(4));
        QCOMPARE(anzahl(QStringLiteral("Ergebnis"), QStringLiteral("rennenid = 1 AND Fahrer = ' ' AND Endrunden = 0")),
                 qint64(2));
        QCOMPARE(anzahl(QStringLiteral("FahrerLaufErgTab"), QStringLiteral("rennenid = 1")), qint64(2));
        // One ZeitTab row per lap driven: Anna 10 + Bert 9 = 19.
        QCOMPARE(anzahl(QStringLiteral("ZeitTab"), QStringLiteral("rennenid = 1")), qint64(19));
        QCOMPARE(anzahl(QStringLiteral("ZeitTab"), QStringLiteral("rennenid = 1 AND Chaosrunde <> 0")), qint64(1));
        // Bert's gap to the leader in laps is 10 − 9 = 1. The time gap is Anna's 5.0 − Bert's 5.5
        // = −0.5.
        QCOMPARE(wert(QStringLiteral("SELECT RückRnderster FROM Ergebnis WHERE Fahrer = 'Bert'")).toDouble(), 1.0);
        QCOMPARE(wert(QStringLiteral("SELECT RückZeiterster FROM Ergebnis WHERE Fahrer = 'Bert'")).toDouble(), -0.5);
        // The lane result holds Bert's 9 laps in the column for his lane, 3.
        QCOMPARE(wert(QStringLiteral("SELECT ErgSpur3 FROM SpurErgebnis WHERE Fahrer = 'Bert'")).toDouble(), 9.0);
        QCOMPARE(wert(QStringLiteral("SELECT Rnd_s FROM SpurErgebnis WHERE Fahrer = 'Bert'")).toString(),
                 QStringLiteral("Rnd"));
        // The record carries its own best heat and track name.
        QCOMPARE(wert(QStringLiteral("SELECT name FROM Rennen WHERE id = 1")).toString(), QStringLiteral("Abendlauf"));
        // The best heat is Anna's on lane 1, since she drove the most laps.
        QCOMPARE(wert(QStringLiteral("SELECT BesterLaufSpur FROM Rennen WHERE id = 1")).toInt(), 1);
        QCOMPARE(wert(QStringLiteral("SELECT BesterLaufFahrer FROM Rennen WHERE id = 1")).toString(), QStringLiteral("Anna"));
        QCOMPARE(wert(QStringLiteral("SELECT BahnName FROM Rennen WHERE id = 1")).toString(), QStringLiteral("Kellerbahn"));
        QCOMPARE(wert(QStringLiteral("SELECT AnzTeilnehmer FROM Rennen WHERE id = 1")).toString().size(), 3);
        // The date is stored as yyyy-MM-dd and the time as HH:mm:ss, so they can be parsed back
        // without a locale.
        const QString datum = wert(QStringLiteral("SELECT Datum FROM Rennen WHERE id = 1")).toString();
        QCOMPARE(QDate::fromString(datum, QStringLiteral("yyyy-MM-dd")), QDate::currentDate());
        QVERIFY(QTime::fromString(wert(QStringLiteral("SELECT uhrzeit FROM Rennen WHERE id = 1")).toString(),
                                  QStringLiteral("HH:mm:ss"))
                    .isValid());
    }

    // The end-of-race update of a single race must not touch the record of
    // the race stored before it.
    void renndatenAendernKeinFremdesRennen()
    {
        // Race 1 is stored first. Its best-heat and track fields are joined into one value so any
        // change to them shows.
        QVERIFY(Auswertung::DatensatzLaufErSpeichern(lauf({spur(1, QStringLiteral("Anna"), 10, 5.0, QStringLiteral("1"))})));
        const QVariant vorher = wert(QStringLiteral("SELECT BesterLaufFahrer || BesterLaufzeit || BahnName FROM Rennen WHERE id = 1"));
        LaufErgebnis neu = lauf({spur(2, QStringLiteral("Carl"), 12, 4.0, QStringLiteral("1"))});
        // A result handed over at heat end with another track name must leave race 1's record
        // unchanged.
        neu.anlass = ErgebnisAnlass::Laufende;
        Auswertung::BahnNameAktuell = QStringLiteral("Andere Bahn");
        Auswertung::LaufErgebnisAbnehmen(neu);
        QCOMPARE(wert(QStringLiteral("SELECT BesterLaufFahrer || BesterLaufzeit || BahnName FROM Rennen WHERE id = 1")), vorher);
        // The same result handed over after an abort is stored. It becomes race 2, carrying Carl
        // and the current track name.
        neu.anlass = ErgebnisAnlass::NachAbbruch;
        Auswertung::LaufErgebnisAbnehmen(neu);
        QCOMPARE(wert(QStringLiteral("SELECT BesterLaufFahrer FROM Rennen WHERE id = 2")).toString(), QStringLiteral("Carl"));
        QCOMPARE(wert(QStringLiteral("SELECT BahnName FROM Rennen WHERE id = 2")).toString(), QStringLiteral("Andere Bahn"));
    }

    void ohneRundenNichtsGespeichert()
    {
        // A heat with no laps is not stored. The id returned is 0, Rennen still holds only the
        // placeholder, and Ergebnis stays empty.
        QVERIFY(!Auswertung::DatensatzLaufErSpeichern(lauf({spur(1, QStringLiteral("Anna"), 0, 0)})));
        QCOMPARE(anzahl(QStringLiteral("Rennen")), qint64(1));
        QCOMPARE(anzahl(QStringLiteral("Ergebnis")), qint64(0));
    }

    // A timed training is never stored, whatever the race window hands over.
    void zeittrainingNieGespeichert()
    {
        // The same result object is handed over twice, so only the Daten flags decide storing.
        // With the timed-training flags set nothing is added, and with FreiesTraining the race
        // count goes from 1 to 2.
        Daten.Einzelrennen = false;
        Daten.Zeittraining = Daten.TrainingZeit = true;
        LaufErgebnis e = lauf({spur(1, QStringLiteral("Anna"), 5, 5.0)});
        e.einzelrennen = false;
        e.training = true;
        Auswertung::LaufErgebnisAbnehmen(e);
        QCOMPARE(anzahl(QStringLiteral("Rennen")), qint64(1));
        Daten.Zeittraining = Daten.TrainingZeit = false;
        Daten.FreiesTraining = true;
        Auswertung::LaufErgebnisAbnehmen(e);
        QCOMPARE(anzahl(QStringLiteral("Rennen")), qint64(2));
    }

    // A driver on two lanes (the same name) keeps both results.
    void gleicherNameAufZweiSpuren()
    {
        // Rows are not merged by driver name: Anna keeps one row with 10 laps and one with 8.
        QVERIFY(Auswertung::DatensatzLaufErSpeichern(lauf({spur(1, QStringLiteral("Anna"), 10, 5.0, QStringLiteral("1")),
                                                         spur(2, QStringLiteral("Anna"), 8, 6.0, QStringLiteral("2"))})));
        QCOMPARE(anzahl(QStringLiteral("Ergebnis"), QStringLiteral("Fahrer = 'Anna'")), qint64(2));
        QCOMPARE(anzahl(QStringLiteral("Ergebnis"), QStringLiteral("Fahrer = 'Anna' AND Endrunden = 8")), qint64(1));
    }

    // --- all or nothing ----------------------------------------------------

    void vorgangGanzOderGarNicht_data()
    {
        QTest::addColumn<Vorgang>("vorgang");
        QTest::newRow("Einzelrennen") << Vorgang::Einzelrennen;
        QTest::newRow("Serienlauf") << Vorgang::Serienlauf;
        QTest::newRow("korrigierter Lauf") << Vorgang::Korrektur;
        QTest::newRow("wiederholter Lauf") << Vorgang::LaufLöschen;
        QTest::newRow("Rennen löschen") << Vorgang::RennenLoeschen;
    }
    void vorgangGanzOderGarNicht()
    {
        QFETCH(Vorgang, vorgang);
        int hinweis = 0;
        // Captures the number of the message shown to the user, so the test can tell a reported
        // failure from a kept one.
        Auswertung::Hinweis = [&](int nr) { hinweis = nr; };
        // A stored series race to work on.
        rennartSetzen(true, true);
        // Heat 1 of round 1 of a series race is stored. It gives the correction and deletion cases
        // rows to work on.
        LaufErgebnis e1 = lauf({spur(1, QStringLiteral("Anna"), 5, 5.0), spur(2, QStringLiteral("Bert"), 5, 6.0)}, true, 1, 1);
        e1.anlass = ErgebnisAnlass::Laufende;
        Auswertung::LaufErgebnisAbnehmen(e1);
        QVERIFY(Auswertung::SerienLaufSpeichern(
            e1, serie({{QStringLiteral("Anna"), 5, 25, 1}, {QStringLiteral("Bert"), 5, 30, 2}})));
        // Row counts of the five tables. Comparing them before and after shows that no row was
        // added or removed.
        struct Stand {
            qint64 r, e, f, s, z;
            bool operator==(const Stand &o) const { return r == o.r && e == o.e && f == o.f && s == o.s && z == o.z; }
        };
        auto stand = [] {
            return Stand{anzahl(QStringLiteral("Rennen")), anzahl(QStringLiteral("Ergebnis")),
                         anzahl(QStringLiteral("FahrerLaufErgTab")), anzahl(QStringLiteral("SpurErgebnis")),
                         anzahl(QStringLiteral("ZeitTab"))};
        };
        // Joins stored values from three tables. This shows that updates were also undone, which
        // the counts alone would not reveal.
        const QString summe = QStringLiteral("SELECT (SELECT group_concat(LaufErgZeit) FROM FahrerLaufErgTab) || "
                                             "(SELECT group_concat(ErgSpur1) FROM SpurErgebnis) || "
                                             "(SELECT group_concat(Endplazierung) FROM Ergebnis)");
        const Stand vorher = stand();
        const QVariant inhalt = wert(summe);
        // The file refuses the third lap row, or any deletion of laps.
        dbtest::sql(QStringLiteral("CREATE TRIGGER kaputt BEFORE INSERT ON ZeitTab WHEN NEW.Runde = 3 "
                                   "BEGIN SELECT RAISE(ABORT, 'Platte voll'); END"));
        dbtest::sql(QStringLiteral("CREATE TRIGGER kaputt2 BEFORE DELETE ON ZeitTab "
                                   "BEGIN SELECT RAISE(ABORT, 'Platte voll'); END"));
        dbtest::sql(QStringLiteral("CREATE TRIGGER kaputt3 BEFORE UPDATE ON Ergebnis WHEN NEW.Endplazierung = 7 "
                                   "BEGIN SELECT RAISE(ABORT, 'Platte voll'); END"));
        bool ok = true;
        switch (vorgang) {
        case Vorgang::Einzelrennen:
            rennartSetzen(false, true);
            ok = Auswertung::DatensatzLaufErSpeichern(lauf({spur(1, QStringLiteral("Carl"), 6, 4.0, QStringLiteral("1"))})) > 0;
            break;
        case Vorgang::Serienlauf:
            ok = Auswertung::SerienLaufSpeichern(
                lauf({spur(1, QStringLiteral("Bert"), 5, 4.0), spur(2, QStringLiteral("Anna"), 5, 4.5)}, true, 2, 1),
                serie({{QStringLiteral("Anna"), 10, 47.5, 2}, {QStringLiteral("Bert"), 10, 50, 1}}));
            break;
        case Vorgang::Korrektur:
            // The corrected heat changes its rows, then the standing fails.
            ok = Auswertung::SerienLaufGeändertSpeichern(
                lauf({spur(1, QStringLiteral("Anna"), 6, 5.0), spur(2, QStringLiteral("Bert"), 5, 6.0)}, true, 1, 1),
                serie({{QStringLiteral("Anna"), 6, 30, 1}, {QStringLiteral("Bert"), 5, 30, 7}}));
            break;
        case Vorgang::LaufLöschen:
            ok = Auswertung::SerienLaufLöschen(1, 1);
            break;
        case Vorgang::RennenLoeschen:
            ok = Auswertung::RennDatensatzLöschen(RennAbend().rennId());
            break;
        }
        // Every path must report failure and leave counts, stored values and the error log as
        // checked below.
        QVERIFY(!ok);
        QVERIFY(stand() == vorher);
        QCOMPARE(wert(summe), inhalt);
        QVERIFY(fehlerLog().contains(QStringLiteral("Platte voll")));
        // A new result is kept for a later storing (results/Verwahrung.h,
        // with its own message); a correction or deletion is reported.
        const bool neu = vorgang == Vorgang::Einzelrennen || vorgang == Vorgang::Serienlauf;
        QCOMPARE(int(Verwahrung::alle().size()), neu ? 1 : 0);
        QCOMPARE(hinweis, neu ? 0 : 650);
    }

    // --- series race -------------------------------------------------------

    // A driver drives lanes 1, 2 and 3 in the three heats of round 1 of a
    // lap race: one SpurErgebnis row with the three heat times.
    void serienrundeSpurergebnis()
    {
        rennartSetzen(true, true);
        const QStringList f{QStringLiteral("Anna"), QStringLiteral("Bert"), QStringLiteral("Carl")};
        double summe[3] = {0, 0, 0};
        for (int lauf_ = 1; lauf_ <= 3; ++lauf_) {
            std::vector<SpurErgebnis> sp;
            for (int s = 1; s <= 3; ++s) {
                // Rotates drivers over lanes. Heat 1 puts Anna (index 0) on lane 1, heat 2 on lane
                // 2 (s = 2 gives (2 − 2 + 3) % 3 = 0), and heat 3 on lane 3. Her heat times are 10
                // × 5.1 = 51, 52 and 53.
                const int fi = (s - lauf_ + 3) % 3; // Anna on lane lauf_
                sp.push_back(spur(s, f[fi], 10, 5.0 + 0.1 * s));
                summe[fi] += 10 * (5.0 + 0.1 * s);
            }
            LaufErgebnis e = lauf(sp, true, lauf_, 1);
            e.anlass = ErgebnisAnlass::Laufende;
            Auswertung::LaufErgebnisAbnehmen(e);
            QVERIFY(Auswertung::SerienLaufSpeichern(
                e, serie({{f[0], 10.0 * lauf_, summe[0], 1}, {f[1], 10.0 * lauf_, summe[1], 2},
                          {f[2], 10.0 * lauf_, summe[2], 3}})));
            // Every heat of the series stays in race 1. No new record is begun per heat.
            QCOMPARE(RennAbend().rennId(), qint64(1));
        }
        // Two Rennen rows (placeholder and race 1), one lane row per driver holding all three
        // heats, 3 heats × 3 drivers = 9 heat rows, and 9 × 10 laps = 90 lap rows.
        QCOMPARE(anzahl(QStringLiteral("Rennen")), qint64(2));
        QCOMPARE(anzahl(QStringLiteral("SpurErgebnis"), QStringLiteral("Fahrer = 'Anna'")), qint64(1));
        QCOMPARE(wert(QStringLiteral("SELECT ErgSpur1 FROM SpurErgebnis WHERE Fahrer = 'Anna'")).toDouble(), 51.0);
        QCOMPARE(wert(QStringLiteral("SELECT ErgSpur2 FROM SpurErgebnis WHERE Fahrer = 'Anna'")).toDouble(), 52.0);
        QCOMPARE(wert(QStringLiteral("SELECT ErgSpur3 FROM SpurErgebnis WHERE Fahrer = 'Anna'")).toDouble(), 53.0);
        QCOMPARE(wert(QStringLiteral("SELECT Rnd_s FROM SpurErgebnis WHERE Fahrer = 'Anna'")).toString(), QStringLiteral("s"));
        QCOMPARE(anzahl(QStringLiteral("FahrerLaufErgTab")), qint64(9));
        QCOMPARE(anzahl(QStringLiteral("ZeitTab")), qint64(90));
        QCOMPARE(anzahl(QStringLiteral("Ergebnis")), qint64(3));
        QCOMPARE(wert(QStringLiteral("SELECT Endplazierung FROM Ergebnis WHERE Fahrer = 'Carl'")).toInt(), 3);
        // Carl's total is 3 heats × 10 laps = 30.
        QCOMPARE(wert(QStringLiteral("SELECT Endrunden FROM Ergebnis WHERE Fahrer = 'Carl'")).toDouble(), 30.0);
        QCOMPARE(wert(QStringLiteral("SELECT anzLäufe FROM FahrerLaufErgTab LIMIT 1")).toInt(), 3);
        // Best heat: the lowest time of a heat of a lap race.
        QCOMPARE(wert(QStringLiteral("SELECT BesterLaufzeit FROM Rennen WHERE id = 1")).toDouble(), 51.0);

        // Correction of heat 3: Anna's laps and time change, the measured
        // values stay as they were.
        SerienLauf k = serie({{f[0], 30, 150.0, 1}, {f[1], 30, summe[1], 2}, {f[2], 30, summe[2], 3}});
        k.rundenOrg[3] = 10;
        k.zeitOrg[3] = 53;
        // In heat 3 Anna is on lane 3 with lap time 4.7, so her corrected heat time is 10 × 4.7 =
        // 47.0.
        LaufErgebnis korr = lauf({spur(1, f[1], 10, 5.1), spur(2, f[2], 10, 5.2), spur(3, f[0], 10, 4.7)}, true, 3, 1);
        QVERIFY(Auswertung::SerienLaufGeändertSpeichern(korr, k));
        QCOMPARE(wert(QStringLiteral("SELECT LaufErgZeit || '/' || LaufErgZeitOrg FROM FahrerLaufErgTab WHERE "
                                     "Fahrer = 'Anna' AND LaufNr = 3"))
                     .toString(),
                 QStringLiteral("47.0/53.0"));
        // The lane column is rewritten to the corrected 47, and the lane rows are not duplicated.
        QCOMPARE(wert(QStringLiteral("SELECT ErgSpur3 FROM SpurErgebnis WHERE Fahrer = 'Anna'")).toDouble(), 47.0);
        QCOMPARE(anzahl(QStringLiteral("SpurErgebnis")), qint64(3));
    }

    // Repeating heat 1 of round 2 leaves heat 1 of round 1 alone.
    void wiederholterLaufNurSeineRunde()
    {
        // A series race where heat 1 is driven in round 1 and round 2. The round-2 totals are
        // doubled in the standing.
        rennartSetzen(true, false);
        for (int durchgang = 1; durchgang <= 2; ++durchgang) {
            LaufErgebnis e = lauf({spur(1, QStringLiteral("Anna"), 7, 5.0), spur(2, QStringLiteral("Bert"), 6, 5.0)},
                                  true, 1, durchgang);
            e.anlass = ErgebnisAnlass::Laufende;
            Auswertung::LaufErgebnisAbnehmen(e);
            QVERIFY(Auswertung::SerienLaufSpeichern(
                e, serie({{QStringLiteral("Anna"), 7.0 * durchgang, 35, 1}, {QStringLiteral("Bert"), 6.0 * durchgang, 30, 2}})));
        }
        QCOMPARE(anzahl(QStringLiteral("Rennen")), qint64(2));
        // Deleting heat 1 of round 2 removes only round 2's rows. Round 1 keeps 2 heat rows and 7
        // + 6 = 13 lap rows.
        QVERIFY(Auswertung::SerienLaufLöschen(1, 2));
        QCOMPARE(anzahl(QStringLiteral("FahrerLaufErgTab"), QStringLiteral("durchgang = 1")), qint64(2));
        QCOMPARE(anzahl(QStringLiteral("ZeitTab"), QStringLiteral("durchgang = 1")), qint64(13));
        QCOMPARE(anzahl(QStringLiteral("FahrerLaufErgTab"), QStringLiteral("durchgang = 2")), qint64(0));
        QCOMPARE(anzahl(QStringLiteral("ZeitTab"), QStringLiteral("durchgang = 2")), qint64(0));
        // A time race: the best heat is the one with most laps.
        QCOMPARE(wert(QStringLiteral("SELECT BesterLaufRnd FROM Rennen WHERE id = 1")).toDouble(), 7.0);
        QCOMPARE(wert(QStringLiteral("SELECT Rnd_s FROM SpurErgebnis LIMIT 1")).toString(), QStringLiteral("Rnd"));
    }

    // The repeat of the first heat stays in the race record of that race.
    void ersterLaufWiederholt()
    {
        rennartSetzen(true, true);
        const SerienLauf stand = serie({{QStringLiteral("Anna"), 5, 25, 1}});
        // The first run of heat 1 (lap time 6.0) is stored and then deleted. The repeat (lap time
        // 7.0) is stored afterwards.
        for (int mal = 1; mal <= 2; ++mal) {
            LaufErgebnis e = lauf({spur(1, QStringLiteral("Anna"), 5, 5.0 + mal)}, true, 1, 1);
            e.anlass = ErgebnisAnlass::Laufende;
            Auswertung::LaufErgebnisAbnehmen(e);
            QVERIFY(Auswertung::SerienLaufSpeichern(e, stand));
            if (mal == 1)
                QVERIFY(Auswertung::SerienLaufLöschen(1, 1));
        }
        // The repeat reuses race 1. No second record is made, and only the repeat's 5 lap rows at
        // 7 remain.
        QCOMPARE(dbtest::ids(QStringLiteral("Rennen")), (QList<qint64>{-1, 1}));
        QCOMPARE(anzahl(QStringLiteral("ZeitTab"), QStringLiteral("rennenid = 1 AND Rundenzeit = 7")), qint64(5));
        QCOMPARE(anzahl(QStringLiteral("ZeitTab")), qint64(5));
        // The next series race gets its own record.
        RennAbend().Beginnen(RennArt::Serienrennen);
        QVERIFY(Auswertung::SerienLaufSpeichern(lauf({spur(1, QStringLiteral("Anna"), 5, 5.0)}, true, 1, 1), stand));
        QCOMPARE(RennAbend().rennId(), qint64(2));
    }

    // Every against every: each heat appends rows; a correction rewrites
    // the heat's row instead of appending another.
    void jederGegenJedenKorrekturOhneNeueZeile()
    {
        // Every-against-every with one heat count: each heat appends its own lane row for each
        // driver, so Anna has two.
        rennartSetzen(true, true);
        for (int l = 1; l <= 2; ++l) {
            LaufErgebnis e = lauf({spur(1, QStringLiteral("Anna"), 5, 5.0), spur(2, QStringLiteral("Bert"), 5, 6.0)}, true, l, 1);
            e.anlass = ErgebnisAnlass::Laufende;
            Auswertung::LaufErgebnisAbnehmen(e);
            QVERIFY(Auswertung::SerienLaufSpeichern(
                e, serie({{QStringLiteral("Anna"), 5.0 * l, 25.0 * l, 1}, {QStringLiteral("Bert"), 5.0 * l, 30.0 * l, 2}}, 1, true)));
        }
        QCOMPARE(anzahl(QStringLiteral("SpurErgebnis"), QStringLiteral("Fahrer = 'Anna'")), qint64(2));
        // Heat 2 corrected to Anna's lap time 4.0 gives 5 × 4.0 = 20 in her heat-2 row. Heat 1
        // keeps 5 × 5.0 = 25, and the row count stays at 2.
        QVERIFY(Auswertung::SerienLaufGeändertSpeichern(
            lauf({spur(1, QStringLiteral("Anna"), 5, 4.0), spur(2, QStringLiteral("Bert"), 5, 6.0)}, true, 2, 1),
            serie({{QStringLiteral("Anna"), 10, 45, 1}, {QStringLiteral("Bert"), 10, 60, 2}}, 1, true)));
        QCOMPARE(anzahl(QStringLiteral("SpurErgebnis"), QStringLiteral("Fahrer = 'Anna'")), qint64(2));
        QCOMPARE(wert(QStringLiteral("SELECT ErgSpur1 FROM SpurErgebnis WHERE Fahrer = 'Anna' AND LaufNr = 2")).toDouble(), 20.0);
        QCOMPARE(wert(QStringLiteral("SELECT ErgSpur1 FROM SpurErgebnis WHERE Fahrer = 'Anna' AND LaufNr = 1")).toDouble(), 25.0);
    }

    // A heat of a series whose record was deleted while it ran begins a new
    // record (message 43).
    void serienlaufOhneRennen()
    {
        rennartSetzen(true, true);
        int hinweis = 0;
        Auswertung::Hinweis = [&](int nr) { hinweis = nr; };
        RennAbend().Beginnen(RennArt::Serienrennen);
        // The race night is given id 5, which has no Rennen row. Storing must notice this, show
        // message 43 and begin a new record instead.
        RennAbend().RennIdVergeben(5);
        QVERIFY(Auswertung::SerienLaufSpeichern(lauf({spur(1, QStringLiteral("Anna"), 5, 5.0)}, true, 2, 1),
                                                     serie({{QStringLiteral("Anna"), 5, 25, 1}})));
        QCOMPARE(hinweis, 43);
        // The new record takes the next free id, 1, and the heat's row is stored under it.
        QCOMPARE(RennAbend().rennId(), qint64(1));
        QCOMPARE(anzahl(QStringLiteral("FahrerLaufErgTab"), QStringLiteral("rennenid = 1")), qint64(1));
    }


    // --- one race, its own rows --------------------------------------------

    // A series whose heat 1 was aborted before the first lap and repeated
    // works on a record of its own: the single race stored before keeps all
    // its rows.
    void abgebrochenerErsterLaufMitWiederholung()
    {
        // A single race of 35 laps becomes race 1. The snapshot taken with 0 is later compared
        // with the one that leaves out race 2.
        QVERIFY(Auswertung::DatensatzLaufErSpeichern(lauf({spur(1, QStringLiteral("Anna"), 35, 4.2, QStringLiteral("1"))})));
        const QString vorher = dbtest::zeilenAusserRennen(0);
        QCOMPARE(anzahl(QStringLiteral("ZeitTab"), QStringLiteral("rennenid = 1")), qint64(35));
        rennartSetzen(true, true);
        RennAbend().Beginnen(RennArt::Serienrennen);
        // Heat 1 stores nothing (no lap), then "Lauf Wiederholen".
        QVERIFY(Auswertung::SerienLaufLöschen(1, 1));
        QCOMPARE(dbtest::zeilenAusserRennen(0), vorher);
        const SerienLauf stand = serie({{QStringLiteral("Bert"), 5, 25, 1}, {QStringLiteral("Carl"), 4, 24, 2}});
        // The first stored heat begins record 2, not race 1.
        QVERIFY(Auswertung::SerienLaufSpeichern(
            lauf({spur(1, QStringLiteral("Bert"), 5, 5.0), spur(2, QStringLiteral("Carl"), 4, 6.0)}, true, 1, 1), stand));
        QCOMPARE(RennAbend().rennId(), qint64(2));
        QVERIFY(Auswertung::SerienLaufSpeichern(
            lauf({spur(1, QStringLiteral("Carl"), 5, 5.0), spur(2, QStringLiteral("Bert"), 5, 6.0)}, true, 2, 1), stand));
        // Race 1 is as it was, row for row; the series is race 2 only.
        QCOMPARE(dbtest::zeilenAusserRennen(2), vorher);
        // Race 2 holds both heats: 5 + 4 + 5 + 5 = 19 lap rows, with no error logged.
        QCOMPARE(anzahl(QStringLiteral("ZeitTab"), QStringLiteral("rennenid = 2")), qint64(19));
        QVERIFY(fehlerLog().isEmpty());
    }

    // Heat 2 of a series whose heat 1 stored nothing does not go into the
    // race stored before (nor its track name or best heat).
    void zweiterLaufOhneErstenInEigenesRennen()
    {
        // Race 1 is stored under "Clubbahn" with Anna's 12 laps. The series that follows runs
        // under another track name.
        Auswertung::BahnNameAktuell = QStringLiteral("Clubbahn");
        QVERIFY(Auswertung::DatensatzLaufErSpeichern(lauf({spur(1, QStringLiteral("Anna"), 12, 4.2, QStringLiteral("1"))})));
        const QString vorher = dbtest::zeilenAusserRennen(0);
        rennartSetzen(true, true);
        RennAbend().Beginnen(RennArt::Serienrennen);
        Auswertung::BahnNameAktuell = QStringLiteral("Andere Bahn");
        // Heat 2 comes with no heat 1 stored. It still begins its own record 2 with its own track
        // name and best heat of 20 laps.
        QVERIFY(Auswertung::SerienLaufSpeichern(lauf({spur(1, QStringLiteral("Bert"), 20, 3.0)}, true, 2, 1),
                                                serie({{QStringLiteral("Bert"), 20, 60, 1}})));
        QCOMPARE(RennAbend().rennId(), qint64(2));
        const QString rennen1 = QStringLiteral("SELECT BahnName || '/' || BesterLaufRnd || '/' || BesterLaufFahrer "
                                               "FROM Rennen WHERE id = %1");
        QCOMPARE(wert(rennen1.arg(1)).toString(), QStringLiteral("Clubbahn/12.0/Anna"));
        QCOMPARE(wert(rennen1.arg(2)).toString(), QStringLiteral("Andere Bahn/20.0/Bert"));
        // Everything that is not race 2 is what it was before the series.
        QCOMPARE(dbtest::zeilenAusserRennen(2), vorher);
    }

    // A qualifying after a stored training leaves the training's record
    // alone; a qualifying run is never stored as a series heat.
    void qualifikationNachGespeichertemTraining()
    {
        // A free training is stored as race 1. Beginning a qualifying then resets the race night
        // to id 0.
        rennartSetzen(false, true);
        Daten.Einzelrennen = false;
        Daten.FreiesTraining = true;
        Auswertung::BahnNameAktuell = QStringLiteral("Clubbahn");
        LaufErgebnis training = lauf({spur(1, QStringLiteral("Anna"), 8, 4.4)});
        training.einzelrennen = false;
        training.training = true;
        Auswertung::LaufErgebnisAbnehmen(training);
        QCOMPARE(RennAbend().rennId(), qint64(1));
        const QString vorher = dbtest::zeilenAusserRennen(0);
        RennAbend().Beginnen(RennArt::Qualifikation);
        QCOMPARE(RennAbend().rennId(), qint64(0));
        Auswertung::BahnNameAktuell = QStringLiteral("Andere Bahn");
        // Each qualifying heat is handed over at heat end and again after an abort. The series
        // storing call returns 0 for it every time.
        for (int lauf_ = 1; lauf_ <= 3; ++lauf_) {
            LaufErgebnis q = lauf({spur(1, QStringLiteral("Quali %1").arg(lauf_), 3, 3.0 - 0.1 * lauf_)}, true, lauf_, 1);
            q.quali = true;
            q.anlass = ErgebnisAnlass::Laufende;
            Auswertung::LaufErgebnisAbnehmen(q);
            q.anlass = ErgebnisAnlass::NachAbbruch;
            Auswertung::LaufErgebnisAbnehmen(q);
            QCOMPARE(Auswertung::DatensatzLaufSrSpeichern(0, q, serie({{q.spuren[0].fahrer, 3, 9, 1}})), qint64(0));
        }
        // No row outside race 0 changed, and race 1 still shows its best lane 1 and "Clubbahn".
        QCOMPARE(dbtest::zeilenAusserRennen(0), vorher);
        QCOMPARE(wert(QStringLiteral("SELECT BesterLaufSpur || BahnName FROM Rennen WHERE id = 1")).toString(),
                 QStringLiteral("1Clubbahn"));
    }

    // Laps with a fraction (entered at the end of a time race, or by a
    // correction) are stored as they count: heat row, lane result and race
    // result add up; only the laps driven have lap rows.
    void bruchRundenGespeichert()
    {
        rennartSetzen(true, false);
        RennAbend().Beginnen(RennArt::Serienrennen);
        // 8 laps are driven but 8.75 are counted. The heat row and lane result hold 8.75, and the
        // race result takes the standing's 28.75.
        SpurErgebnis a = spur(1, QStringLiteral("Anna"), 8, 5.0);
        a.rundenGewertet = 8.75;
        QVERIFY(Auswertung::SerienLaufSpeichern(lauf({a}, true, 1, 1), serie({{QStringLiteral("Anna"), 28.75, 120, 1}})));
        QCOMPARE(wert(QStringLiteral("SELECT LaufErgRnd FROM FahrerLaufErgTab WHERE Fahrer = 'Anna'")).toDouble(), 8.75);
        QCOMPARE(wert(QStringLiteral("SELECT ErgSpur1 FROM SpurErgebnis WHERE Fahrer = 'Anna'")).toDouble(), 8.75);
        QCOMPARE(wert(QStringLiteral("SELECT Endrunden FROM Ergebnis WHERE Fahrer = 'Anna'")).toDouble(), 28.75);
        // Lap rows follow the laps driven: 8, not 9.
        QCOMPARE(anzahl(QStringLiteral("ZeitTab")), qint64(8));
        // A correction to 12.333 laps keeps its three decimals.
        a.rundenGewertet = 12.333;
        QVERIFY(Auswertung::SerienLaufGeändertSpeichern(lauf({a}, true, 1, 1), serie({{QStringLiteral("Anna"), 32.333, 120, 1}})));
        QCOMPARE(wert(QStringLiteral("SELECT LaufErgRnd FROM FahrerLaufErgTab WHERE Fahrer = 'Anna'")).toDouble(), 12.333);
        QCOMPARE(wert(QStringLiteral("SELECT LaufErgRndOrg FROM FahrerLaufErgTab WHERE Fahrer = 'Anna'")).toDouble(), 12.333);
    }

    // The qualifying place goes with the driver's first series heat.
    void qualiPlatzGespeichert()
    {
        rennartSetzen(true, true);
        RennAbend().Beginnen(RennArt::Serienrennen);
        // Anna places second in the series but first in qualifying (2.95). Ergebnis must hold the
        // qualifying values as handed over, not the series place.
        SerienLauf s = serie({{QStringLiteral("Anna"), 5, 25, 2}, {QStringLiteral("Bert"), 5, 24, 1}});
        s.teilnehmer[0].qualiErgebnis = 2.95;
        s.teilnehmer[0].qualiPlatz = 1;
        s.teilnehmer[1].qualiErgebnis = 2.99;
        s.teilnehmer[1].qualiPlatz = 2;
        QVERIFY(Auswertung::SerienLaufSpeichern(
            lauf({spur(1, QStringLiteral("Anna"), 5, 5.0), spur(2, QStringLiteral("Bert"), 5, 4.8)}, true, 1, 1), s));
        QCOMPARE(wert(QStringLiteral("SELECT group_concat(Fahrer || ':' || QualiPlazierung || ':' || Qualizeit, ' ') FROM "
                                     "(SELECT * FROM Ergebnis ORDER BY Fahrer)"))
                     .toString(),
                 QStringLiteral("Anna:1:2.95 Bert:2:2.99"));
    }

    // A free training is ranked when stored: the places the race window
    // still shows from the race before do not count.
    void trainingMitEigenenPlaetzen()
    {
        rennartSetzen(false, true);
        Daten.Einzelrennen = false;
        Daten.FreiesTraining = true;
        // The places "1" to "4" handed over are ignored. Ranking by laps gives Bert 10 → 1, Carl 9
        // → 2 and Anna 8 → 3.
        LaufErgebnis t = lauf({spur(1, QStringLiteral("Anna"), 8, 4.4, QStringLiteral("1")),
                               spur(2, QStringLiteral("Bert"), 10, 4.4, QStringLiteral("2")),
                               spur(3, QStringLiteral("Carl"), 9, 4.4, QStringLiteral("3")),
                               spur(4, QStringLiteral(" "), 0, 0, QStringLiteral("4"))});
        t.einzelrennen = false;
        t.training = true;
        const qint64 id = Auswertung::DatensatzLaufErSpeichern(t);
        QVERIFY(id > 0);
        QCOMPARE(wert(QStringLiteral("SELECT group_concat(Fahrer || Endplazierung, ' ') FROM (SELECT * FROM Ergebnis "
                                     "WHERE Fahrer <> ' ' ORDER BY Endplazierung)"))
                     .toString(),
                 QStringLiteral("Bert1 Carl2 Anna3"));
        // No gap to the leader or to the next driver is negative.
        QCOMPARE(anzahl(QStringLiteral("Ergebnis"), QStringLiteral("RückRnderster < 0 OR RückRndNächster < 0")), qint64(0));
        // The lane without a driver comes last, without a gap.
        QCOMPARE(anzahl(QStringLiteral("Ergebnis"), QStringLiteral("Fahrer = ' ' AND (Endplazierung <> 4 OR RückRnderster <> 0)")),
                 qint64(0));
    }

    // A track record without a holder is stored as "?", never as a blank.
    void rekordOhneHalterFragezeichen()
    {
        // The track record on lane 2 has the blank holder " " and an empty car. Both must be
        // stored in the race record as "?".
        dbtest::sql(QStringLiteral("UPDATE tblBahnDaten SET name = 'Clubbahn', BestzeitSpurNr = 2, BestZeitSpur2 = 3.1, "
                                   "BestZeitFahrerSpur2 = ' ', BestZeitAutoSpur2 = '' WHERE id = 1"));
        // The track table must be open, with bahn id 1 selected, so storing can read the record.
        // It is closed at the end so later tests do not see it open.
        QVERIFY(modDB::RsBahn().öffnen(cn(), QStringLiteral("tblBahnDaten")));
        frmA.parBahnId = 1;
        QVERIFY(Auswertung::DatensatzLaufErSpeichern(lauf({spur(1, QStringLiteral("Anna"), 3, 4.0, QStringLiteral("1"))})));
        QCOMPARE(wert(QStringLiteral("SELECT BahnRekordFahrer || '/' || BahnRekordAuto FROM Rennen WHERE id = 1")).toString(),
                 QStringLiteral("?/?"));
        modDB::RsBahn().schließen();
    }

    // --- ranking and deletion ----------------------------------------------

    void endergebnisErzeugen()
    {
        // Race 3 has A and B on 20 laps and C on 19. D belongs to race 2 and must stay unranked.
        dbtest::sql(QStringLiteral("INSERT INTO Rennen (id, name) VALUES (3, 'r')"));
        dbtest::sql(QStringLiteral("INSERT INTO Ergebnis (id, rennenid, Fahrer, Auto, Endrunden, Endzeit) VALUES "
                                   "(1, 3, 'A', 'x', 20, 100.5), (2, 3, 'B', '', 20, 99.8), (3, 3, 'C', 'y', 19, 98), "
                                   "(4, 2, 'D', 'z', 30, 1)"));
        // Three rows are ranked. Equal laps go to the lower time, so B (99.8) is 1, A (100.5) is 2
        // and C (19 laps) is 3.
        QCOMPARE(Auswertung::EndergebnisErzeugen(3), 3);
        QCOMPARE(wert(QStringLiteral("SELECT group_concat(Endplazierung) FROM (SELECT Endplazierung FROM Ergebnis "
                                     "WHERE rennenid = 3 ORDER BY id)"))
                     .toString(),
                 QStringLiteral("2,1,3"));
        // C is 20 − 19 = 1 lap behind both the leader and the driver ahead. A is 100.5 − 99.8 =
        // 0.7 s behind the leader.
        QCOMPARE(wert(QStringLiteral("SELECT RückRnderster FROM Ergebnis WHERE id = 3")).toDouble(), 1.0);
        QCOMPARE(wert(QStringLiteral("SELECT RückRndNächster FROM Ergebnis WHERE id = 3")).toDouble(), 1.0);
        QCOMPARE(wert(QStringLiteral("SELECT round(RückZeiterster, 2) FROM Ergebnis WHERE id = 1")).toDouble(), 0.7);
        // An empty car name is stored as " ".
        QCOMPARE(wert(QStringLiteral("SELECT Auto FROM Ergebnis WHERE id = 2")).toString(), QStringLiteral(" "));
        QCOMPARE(wert(QStringLiteral("SELECT coalesce(Endplazierung, 0) FROM Ergebnis WHERE id = 4")).toInt(), 0);
    }

    void alteRennenLoeschen_data()
    {
        // nachfragen asks before deleting, antwort is the reply the question returns, and bleiben
        // is the list of race ids left afterwards.
        QTest::addColumn<bool>("nachfragen");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QList<qint64>>("bleiben");
        QTest::newRow("ohne Frage") << false << 0 << QList<qint64>{-1, 3, 4, 7};
        QTest::newRow("Ja") << true << int(Antwort::Ja) << QList<qint64>{-1, 3, 4, 7};
        QTest::newRow("Abbrechen") << true << int(Antwort::Abbrechen) << QList<qint64>{-1, 0, 1, 2, 3, 4, 5, 6, 7};
    }
    void alteRennenLoeschen()
    {
        QFETCH(bool, nachfragen);
        QFETCH(int, antwort);
        QFETCH(QList<qint64>, bleiben);
        const QDate heute = QDate::currentDate();
        // Inserts a race with the given date text and one lap row. The lap count after deletion
        // then equals the races left, minus the placeholder.
        auto rennen = [&](int id, const QString &datum) {
            QSqlQuery q(QSqlDatabase::database(cn()));
            q.prepare(QStringLiteral("INSERT INTO Rennen (id, name, Datum) VALUES (?, 'r', ?)"));
            q.addBindValue(id);
            q.addBindValue(datum);
            QVERIFY(q.exec());
            q.prepare(QStringLiteral("INSERT INTO ZeitTab (rennenid, Runde) VALUES (?, 1)"));
            q.addBindValue(id);
            QVERIFY(q.exec());
        };
        // The placeholder is dated long ago but must never be deleted.
        dbtest::sql(QStringLiteral("UPDATE Rennen SET Datum = '01.01.2000' WHERE id = -1"));
        // With a 2-day limit, races 0, 1, 2, 5 and 6 are old (2 days counts as old), whatever
        // their date format. Races 3 and 4 are from yesterday, and 7 cannot be read.
        rennen(0, Auswertung::DatumText(heute.addDays(-30)));
        rennen(1, Auswertung::DatumText(heute.addDays(-3)));
        rennen(2, heute.addDays(-2).toString(QStringLiteral("dd.MM.yy"))); // a short date of an older build
        rennen(3, Auswertung::DatumText(heute.addDays(-1)));
        rennen(4, heute.addDays(-1).toString(QStringLiteral("dd.MM.yy")));
        rennen(5, heute.addDays(-2).toString(QStringLiteral("yyyy-MM-dd"))); // on the boundary
        rennen(6, heute.addDays(-2).toString(QStringLiteral("dd.MM.yyyy")));
        rennen(7, QStringLiteral("Ostern")); // unreadable: never old
        frmA.parAutoDatenLöschen = 1;
        frmA.parAutoDatenLöschenTage = 2;
        frmA.parAutoDatenLöschenNachAbfrage = nachfragen;
        QString gefragt;
        // Records the question text and answers with the test row's reply. Abbrechen keeps every
        // race.
        Auswertung::Frage = [&](const QString &t) {
            gefragt = t;
            return Antwort(antwort);
        };
        Auswertung::AbfrageDatenLöschen();
        QCOMPARE(dbtest::ids(QStringLiteral("Rennen")), bleiben);
        QCOMPARE(!gefragt.isEmpty(), nachfragen);
        // The question starts with the count of races to delete: 5.
        if (nachfragen)
            QVERIFY(gefragt.startsWith(QStringLiteral("5 ")));
        QCOMPARE(anzahl(QStringLiteral("ZeitTab")), qint64(bleiben.size() - 1));
        // The start-up leaves the race night without a race.
        QCOMPARE(RennAbend().rennId(), qint64(0));
        // Automatic deletion is switched off again so it does not carry into other tests.
        frmA.parAutoDatenLöschen = 0;
    }

    void platzhalterNieGeloescht()
    {
        // Deleting the placeholder -1 is refused.
        QVERIFY(!Auswertung::RennDatensatzLöschen(-1));
        QCOMPARE(dbtest::ids(QStringLiteral("Rennen")), (QList<qint64>{-1}));
        dbtest::sql(QStringLiteral("DELETE FROM Rennen"));
        // Once Rennen is emptied, only the placeholder is recreated.
        Auswertung::DefaultRennenSicherstellen();
        QCOMPARE(dbtest::ids(QStringLiteral("Rennen")), (QList<qint64>{-1}));
    }

    void datumLesen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("datum");
        // The stored form, two-digit years (26 → 2026), ISO and the older four-digit form all read
        // as dates. Empty or non-date text gives an invalid QDate.
        QTest::newRow("eigenes") << Auswertung::DatumText(QDate(2026, 3, 10)) << QDate(2026, 3, 10);
        QTest::newRow("zweistellig") << QStringLiteral("08.03.26") << QDate(2026, 3, 8);
        QTest::newRow("iso") << QStringLiteral("2026-03-08") << QDate(2026, 3, 8);
        QTest::newRow("leer") << QString() << QDate();
        QTest::newRow("kein Datum") << QStringLiteral("gestern") << QDate();
        QTest::newRow("vierstellig alt") << QStringLiteral("08.03.2026") << QDate(2026, 3, 8);
    }
    void datumLesen()
    {
        QFETCH(QString, text);
        QFETCH(QDate, datum);
        QCOMPARE(Auswertung::DatumLesen(text), datum);
        // A readable date survives a round trip through the display form. Unreadable text is
        // displayed exactly as stored.
        if (datum.isValid())
            QCOMPARE(Auswertung::DatumLesen(Auswertung::DatumAnzeige(text)), datum);
        else
            QCOMPARE(Auswertung::DatumAnzeige(text), text);
    }

    // Stored dates and times have one sortable form, whatever the locale.
    void datumGespeichertIso()
    {
        // QLocale::setDefault affects the whole process. The default is saved here and restored
        // after the loop so later tests keep their locale.
        const QLocale vorher;
        for (const char *name : {"de_DE", "en_US", "C"}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(name)));
            // The stored date is ISO and the time is zero-padded under German, US and C locales
            // alike.
            QCOMPARE(Auswertung::DatumText(QDate(2026, 3, 8)), QStringLiteral("2026-03-08"));
            QCOMPARE(Auswertung::UhrzeitText(QTime(7, 5, 9)), QStringLiteral("07:05:09"));
        }
        QLocale::setDefault(vorher);
    }
};

ZK_TEST_MAIN(TstErgebnisspeicher)
#include "tst_ergebnisspeicher.moc"
