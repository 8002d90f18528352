/*
 * Tests for the driver, car and track master data, run against a fresh race database that init
 * rebuilds before every test. Each test sets rows with direct SQL, calls neuLesen before going
 * through the record lists that modDB hands out, and then checks the record lists, the static
 * fields of FahrerDaten, AutoDaten and frmA, or the values read back from the file with
 * wertInDatei. Hooks in StammAnbindung are replaced with lambdas or local objects around a single
 * call and set back to nullptr right after, so no later test calls into a dead capture.
 * Data-driven tests pair each slot with a _data slot whose rows are run one by one.
 */
#include "masterdata/AutoDaten.h"
#include "masterdata/BahnDaten.h"
#include "masterdata/tests/DbTestHilfe.h"
#include "shell/Einstellungen.h"
#include "masterdata/FahrerDaten.h"
#include "shell/testsupport/ZkTest.h"
#include "shell/modT.h"

using namespace dbtest;

// Drivers 1 "Fahrer 1", 2 "Anna", 3 "O'Neil Jürgen", 4 (no name), 5 "Bernd";
// cars 0 "-", 1 "Porsche", 2 "Ferrari" (setup3 empty), 3 "audi".
static void stammdatenFixture()
{
    // Driver 1 "Fahrer 1" and car 0 "-" are not inserted below, so they come from
    // frischeDatenbank; the tests also rely on a driver row with id 0.
    frischeDatenbank();
    // Driver 4 gets a NULL name, which the lookups must turn into "?"; the doubled quote stores
    // "O'Neil Jürgen" with its apostrophe.
    sql(QStringLiteral("INSERT INTO tblFahrer (id, name, AutoID) VALUES (2, 'Anna', 2), (3, 'O''Neil Jürgen', 1), "
                       "(4, NULL, 0), (5, 'Bernd', 3)"));
    // Ferrari has a NULL setup3 and an empty setup4, which covers both kinds of empty field in the
    // car lookups.
    sql(QStringLiteral("INSERT INTO tblAuto (id, name, setup1, setup2, setup3, setup4, setup5) VALUES "
                       "(1, 'Porsche', 'R1', 'M1', 'G1', 'a', 'b'), (2, 'Ferrari', 'R2', 'M2', NULL, '', 'b'), "
                       "(3, 'audi', 'R3', 'M3', 'G3', 'a', 'b')"));
    neuLesen();
    EinstellungenZurücksetzen();
    // Track 1 is the current track for every test; bahnrekordOhneAktuelleBahn moves it to an id
    // that does not exist.
    frmA.parBahnId = 1;
}

class TstStammdaten : public QObject {
    Q_OBJECT
private slots:
    void init() { stammdatenFixture(); }

    void fahrerNamen_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("gefunden") << qint64(5) << "Bernd";
        QTest::newRow("Apostroph und Umlaut") << qint64(3) << "O'Neil Jürgen";
        // A NULL name gives "?", and an id not in the table gives the name of the last row, id 5
        // "Bernd" in this fixture.
        QTest::newRow("leerer Name") << qint64(4) << "?";
        QTest::newRow("fehlt: letzte Zeile") << qint64(99) << "Bernd";
    }
    void fahrerNamen()
    {
        QFETCH(qint64, id);
        QFETCH(QString, name);
        QCOMPARE(FahrerDaten::FahrerNamenErmitteln(id), name);
        // FahrerNamenErmitteln leaves its result in the static FahrerName as well as returning it,
        // and later code may read either one.
        QCOMPARE(FahrerDaten::FahrerName, name);
    }

    void fahrerIds_data()
    {
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<qint64>("id");
        QTest::newRow("Name") << "Anna" << qint64(2);
        // Matching ignores case: "anna" finds "Anna".
        QTest::newRow("andere Schreibweise") << "anna" << qint64(2);
        QTest::newRow("Apostroph und Umlaut") << "O'Neil Jürgen" << qint64(3);
        // A list entry starts with a lap time that has a decimal comma; that prefix is cut off, so
        // "12,345s Bernd" finds id 5.
        QTest::newRow("Listeneintrag Zeit mit Komma") << "12,345s Bernd" << qint64(5);
        QTest::newRow("Listeneintrag, Apostroph") << "9,9s O'Neil Jürgen" << qint64(3);
        // With a point instead of a comma nothing is cut, the whole text matches no name, and the
        // result falls back to the last row, 5.
        QTest::newRow("ohne Komma nicht gekürzt: letzte Zeile") << "12.3s Anna" << qint64(5);
        QTest::newRow("unbekannt: letzte Zeile") << "Niemand" << qint64(5);
        // Quotes and OR in the text match no name, so the result is the same fallback as for any
        // unknown name.
        QTest::newRow("SQL im Namen") << "x' OR '1'='1" << qint64(5);
    }
    void fahrerIds()
    {
        QFETCH(QString, eintrag);
        QFETCH(qint64, id);
        QCOMPARE(FahrerDaten::FahrerIdErmitteln(eintrag), id);
    }

    void leererNameNimmtAktuelleZeile()
    {
        // The name lookup also moves the driver cursor onto Anna, and the empty name below takes
        // that current row.
        FahrerDaten::FahrerNamenErmitteln(2);
        QCOMPARE(FahrerDaten::FahrerIdErmitteln(QString()), qint64(2));
    }

    void fahrerLoeschen_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("gelöscht");
        // Driver 1 can never be deleted, while an ordinary driver can.
        QTest::newRow("Fahrer 1 nie") << qint64(1) << false;
        QTest::newRow("Anna") << qint64(2) << true;
    }
    void fahrerLoeschen()
    {
        QFETCH(qint64, id);
        QFETCH(bool, gelöscht);
        QVERIFY(modDB::RsFahrer().findeAbErster(QStringLiteral("id"), id));
        QCOMPARE(FahrerDaten::FahrerLoeschen(), gelöscht);
        // The list is refreshed before the ids are read from the file, so the check sees the
        // delete as stored.
        QVERIFY(modDB::RsFahrer().aktualisieren());
        QCOMPARE(ids(QStringLiteral("tblFahrer")).contains(id), !gelöscht);
    }

    void letzterFahrerBleibt()
    {
        // Only drivers 3 and 5 remain; SQL also removes driver 1 here, which FahrerLoeschen itself
        // would refuse to do.
        sql(QStringLiteral("DELETE FROM tblFahrer WHERE id <> 5 AND id <> 3"));
        neuLesen();
        QVERIFY(modDB::RsFahrer().findeAbErster(QStringLiteral("id"), 3));
        QVERIFY(FahrerDaten::FahrerLoeschen());
        // Deleting 3 leaves 5 alone, and a driver who is the only row left is not deleted.
        QVERIFY(!FahrerDaten::FahrerLoeschen()); // the only row left
        QCOMPARE(modDB::RsFahrer().anzahl(), 1);
    }

    void neuerFahrerNimmtLuecke()
    {
        sql(QStringLiteral("DELETE FROM tblFahrer WHERE id IN (0, 3, 5)"));
        neuLesen(); // ids 1, 2, 4
        // With ids 1, 2 and 4 the new driver takes the gap 3 rather than 5 after the highest id,
        // and not the freed 0.
        QCOMPARE(FahrerDaten::NeuerFahrer(), qint64(3));
        // The default name is text 97 followed by a blank and the new id; the new driver starts
        // without a car (AutoID 0).
        QCOMPARE(modDB::RsFahrer().text(QStringLiteral("name")), modT::text(97) + QStringLiteral(" 3"));
        QCOMPARE(modDB::RsFahrer().ganzzahl(QStringLiteral("AutoID"), -1), qint64(0));
    }

    void fahrerliste()
    {
        // A blank name and an empty name are added next to the NULL name of driver 4, to check
        // that none of them is listed.
        sql(QStringLiteral("INSERT INTO tblFahrer (id, name) VALUES (8, ' '), (9, ''), (10, 'Zoe'), (11, 'mia')"));
        neuLesen();
        // Names passed in are left out (here Bernd), and so are blank, empty and NULL names; the
        // rest sorts by language, so "mia" comes between "Fahrer 1" and "O'Neil Jürgen".
        QCOMPARE(FahrerDaten::ListIni({QStringLiteral("Bernd")}),
                 (QStringList{QStringLiteral("Anna"), QStringLiteral("Fahrer 1"), QStringLiteral("mia"),
                              QStringLiteral("O'Neil Jürgen"), QStringLiteral("Zoe")}));
        // After the sort the last row is the last by name.
        QCOMPARE(FahrerDaten::FahrerNamenErmitteln(99), QStringLiteral("Zoe"));
    }

    // Names sort as the user's language sorts them, not by character code:
    // an umlaut beside its letter, capitals beside small letters.
    void namenNachSprache()
    {
        // The default locale is saved so it can be set back at the end; the German locale decides
        // where umlauts sort.
        const QLocale vorher;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Rows 0 and 1 stay; row 1 is renamed Zoe so that it sorts last.
        sql(QStringLiteral("DELETE FROM tblFahrer WHERE id > 1"));
        sql(QStringLiteral("UPDATE tblFahrer SET name = 'Zoe' WHERE id = 1"));
        sql(QStringLiteral("INSERT INTO tblFahrer (id, name) VALUES (20, 'Älex'), (21, 'bert'), (22, 'Özil'), "
                           "(23, 'otto'), (24, 'Anna'), (25, 'Ute'), (26, 'über')"));
        neuLesen();
        const QStringList erwartet = {QStringLiteral("Älex"), QStringLiteral("Anna"), QStringLiteral("bert"),
                                      QStringLiteral("otto"), QStringLiteral("Özil"), QStringLiteral("über"),
                                      QStringLiteral("Ute"), QStringLiteral("Zoe")};
        QCOMPARE(FahrerDaten::ListIni({}), erwartet);
        Satzliste &rs = modDB::RsFahrer();
        // Sorting the record list by Name has to give the same order as ListIni.
        rs.sortieren(QStringLiteral("Name"));
        QStringList reihe;
        for (int z = 0; z < rs.anzahl(); ++z)
            if (rs.textIn(z, QStringLiteral("name")) != QStringLiteral("-"))
                reihe << rs.textIn(z, QStringLiteral("name"));
        QCOMPARE(reihe, erwartet);
        QLocale::setDefault(vorher);
    }

    void schnellsuche_data()
    {
        QTest::addColumn<QString>("zeichen");
        QTest::addColumn<int>("index");
        // From start index 4 ("bert"), both "m" and "M" land on 2, "Max", even though "mia" at 1
        // also starts with m.
        QTest::newRow("m wie M") << "m" << 2;
        QTest::newRow("M") << "M" << 2;
        // When no entry matches, or the character is not a to z, the index stays at the start, 4.
        QTest::newRow("kein B: bleibt") << "b" << 4;
        QTest::newRow("ä ist kein a-z") << "ä" << 4;
        // A control character is treated like a blank and finds " Blank" at 5.
        QTest::newRow("Steuerzeichen wie Blank") << "\t" << 5;
    }
    void schnellsuche()
    {
        QFETCH(QString, zeichen);
        QFETCH(int, index);
        const QStringList liste{QStringLiteral("Anna"), QStringLiteral("mia"), QStringLiteral("Max"),
                                QStringLiteral("Mia"), QStringLiteral("bert"), QStringLiteral(" Blank")};
        QCOMPARE(FahrerDaten::Schnellsuche(liste, zeichen.at(0), 4), index);
    }

    void listenTasten_data()
    {
        QTest::addColumn<int>("von");
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("nach");
        QTest::newRow("runter") << 1 << int(FahrerDaten::Taste::Runter) << 2;
        // Five entries: down from the last entry wraps to 0, and up from the first wraps to 4.
        QTest::newRow("runter nach dem letzten") << 4 << int(FahrerDaten::Taste::Runter) << 0;
        QTest::newRow("hoch vor dem ersten") << 0 << int(FahrerDaten::Taste::Hoch) << 4;
        // Page down from 1 lands on the last entry, 4, and page up from 3 lands on the first, 0.
        QTest::newRow("Bild runter") << 1 << int(FahrerDaten::Taste::BildRunter) << 4;
        QTest::newRow("Bild hoch") << 3 << int(FahrerDaten::Taste::BildHoch) << 0;
    }
    void listenTasten()
    {
        QFETCH(int, von);
        QFETCH(int, taste);
        QFETCH(int, nach);
        QCOMPARE(FahrerDaten::ListenSchritt(von, 5, FahrerDaten::Taste(taste)), nach);
    }

    void spurzuordnung()
    {
        // Lane 1 holds 0 and lane 2 holds -3; both are loaded as driver 1.
        sql(QStringLiteral("UPDATE tblBahnDaten SET FahrerIDSpur1 = 0, FahrerIDSpur2 = -3, FahrerIDSpur3 = 5"));
        neuLesen();
        FahrerDaten::ZuordnungLaden();
        QCOMPARE(FahrerDaten::FahrerIdSpur[1], qint64(1));
        QCOMPARE(FahrerDaten::FahrerIdSpur[2], qint64(1));
        QCOMPARE(FahrerDaten::FahrerIdSpur[3], qint64(5));
        // Lane 3's driver, Bernd, drives car 3 according to his AutoID.
        QCOMPARE(FahrerDaten::AutoIdSpur[3], qint64(3));
        // Anna goes onto lane 2.
        QStringList gesetzt;
        // The lambda records each lane name that is pushed to the display, as lane number plus
        // name.
        StammAnbindung::fahrerNameSpurSetzen = [&](int spur, const QString &n) { gesetzt << QString::number(spur) + n; };
        QVERIFY(modDB::RsFahrer().findeAbErster(QStringLiteral("id"), 2));
        FahrerDaten::ZuordnungSpeichern(2);
        StammAnbindung::fahrerNameSpurSetzen = nullptr;
        QCOMPARE(gesetzt, QStringList{QStringLiteral("2Anna")});
        // The assignment is stored in the row of track 1, the current track.
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), QStringLiteral("FahrerIDSpur2"), 1), QStringLiteral("2"));
        // Her car: the cars window assigns Porsche to lane 2's driver.
        QVERIFY(modDB::RsAuto().findeAbErster(QStringLiteral("id"), 1));
        // The car window writes the current car, Porsche, into the AutoID of lane 2's driver, Anna
        // (id 2).
        AutoDaten::ZuordnungSpeichern(2);
        QCOMPARE(wertInDatei(QStringLiteral("tblFahrer"), QStringLiteral("AutoID"), 2), QStringLiteral("1"));
        // The placeholder car 0 keeps its name "-" through the assignment.
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("name"), 0), QStringLiteral("-"));
    }

    void strichZeileNachBeenden()
    {
        sql(QStringLiteral("UPDATE tblFahrer SET name = 'verändert' WHERE id = 0"));
        neuLesen();
        // A changed "-" row is written back as "-", and a deleted one is created again as "-".
        QVERIFY(FahrerDaten::StrichZeileSichern());
        QCOMPARE(wertInDatei(QStringLiteral("tblFahrer"), QStringLiteral("name"), 0), QStringLiteral("-"));
        sql(QStringLiteral("DELETE FROM tblFahrer WHERE id = 0"));
        neuLesen();
        QVERIFY(FahrerDaten::StrichZeileSichern());
        QCOMPARE(wertInDatei(QStringLiteral("tblFahrer"), QStringLiteral("name"), 0), QStringLiteral("-"));
        // The restored placeholder still does not show up in the driver list.
        QVERIFY(!FahrerDaten::ListIni({}).contains(QStringLiteral("-")));
    }

    void teilnehmerUebernehmen()
    {
        StammAnbindung::EinfacheTeilnehmerliste liste;
        // The list is a local object, so the pointer is set back to nullptr before the object goes
        // out of scope.
        StammAnbindung::teilnehmerlisteSetzen(&liste);
        liste.eintragen(2, QStringLiteral("Anna"));
        FahrerDaten::TeilnehmerWahlAktiv = true;
        // The chosen names replace the existing entry (Anna); ids are looked up by name and the
        // order of the names is kept.
        FahrerDaten::TeilnehmerUebernehmen({QStringLiteral("O'Neil Jürgen"), QStringLiteral("Bernd")});
        StammAnbindung::teilnehmerlisteSetzen(nullptr);
        QVERIFY(!FahrerDaten::TeilnehmerWahlAktiv);
        // Exactly one backup of the old list is taken before it is replaced.
        QCOMPARE(liste.m_sicherung.size(), 1);
        const QList<StammAnbindung::Teilnehmer> t = liste.einträge();
        QCOMPARE(t.size(), 2);
        QCOMPARE(t[0].id, qint64(3));
        QCOMPARE(t[0].name, QStringLiteral("O'Neil Jürgen"));
        QCOMPARE(t[1].id, qint64(5));
    }

    void autoLookups_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("setup3");
        QTest::addColumn<QString>("setup4");
        QTest::newRow("Porsche") << qint64(1) << "Porsche" << "G1" << "a";
        // NULL and empty setup fields both read as "?".
        QTest::newRow("leere Felder: ?") << qint64(2) << "Ferrari" << "?" << "?";
        // A missing id gives the last row, audi, for the name and for every setup field.
        QTest::newRow("fehlt: letzte Zeile") << qint64(42) << "audi" << "G3" << "a";
        // Car 0 gives "-" for its name and for its setup fields.
        QTest::newRow("Strich") << qint64(0) << "-" << "-" << "-";
    }
    void autoLookups()
    {
        QFETCH(qint64, id);
        QFETCH(QString, name);
        QFETCH(QString, setup3);
        QFETCH(QString, setup4);
        QCOMPARE(AutoDaten::AutoNamenAusId(id), name);
        QCOMPARE(AutoDaten::AutoNamenErmitteln(id), name);
        QCOMPARE(AutoDaten::AutoName, name);
        QCOMPARE(AutoDaten::Setup3AusId(id), setup3);
        QCOMPARE(AutoDaten::Setup4AusId(id), setup4);
        // setup1 is filled for every row, including car 0 and the fallback row.
        QCOMPARE(AutoDaten::Setup1AusId(id).isEmpty(), false);
    }

    void autoLoeschen_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("gelöscht");
        // The placeholder car 0 can never be deleted, while an ordinary car can.
        QTest::newRow("Strich-Auto nie") << qint64(0) << false;
        QTest::newRow("Ferrari") << qint64(2) << true;
    }
    void autoLoeschen()
    {
        QFETCH(qint64, id);
        QFETCH(bool, gelöscht);
        QVERIFY(modDB::RsAuto().findeAbErster(QStringLiteral("id"), id));
        QCOMPARE(AutoDaten::AutoLoeschen(), gelöscht);
    }

    void neuesAutoUndSchnellsuche()
    {
        sql(QStringLiteral("DELETE FROM tblAuto WHERE id = 2"));
        neuLesen();
        // Ids 0, 1 and 3 remain, so the new car takes the gap 2; its setup5 is "-" and its name is
        // text 97 without a number.
        QCOMPARE(AutoDaten::NeuesAuto(), qint64(2));
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup5"), 2), QStringLiteral("-"));
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("name"), 2), modT::text(97));
        // The list is sorted by name before the quick search, which matches "PO" to Porsche
        // regardless of case.
        modDB::RsAuto().sortieren(QStringLiteral("Name"));
        QVERIFY(AutoDaten::Schnellsuche(QStringLiteral("PO")));
        QCOMPARE(modDB::RsAuto().text(QStringLiteral("name")), QStringLiteral("Porsche"));
        // A search with "b" also returns true and leaves the cursor on Porsche.
        QVERIFY(AutoDaten::Schnellsuche(QStringLiteral("b")));
        QCOMPARE(modDB::RsAuto().text(QStringLiteral("name")), QStringLiteral("Porsche"));
    }

    void blaetternSchreibtNichts()
    {
        // Show Porsche, Ferrari (empty setup3), audi without typing: nothing
        // is written, Ferrari's setup3 stays empty.
        Satzliste &rs = modDB::RsAuto();
        // A default display counts as unchanged, so the first call also writes nothing.
        AutoDaten::Anzeige gezeigt;
        for (qint64 id : {1, 2, 3, 1}) {
            // Moving through the rows without typing never writes, so an empty setup3 is not
            // turned into text.
            QVERIFY(!AutoDaten::AenderungSchreiben(gezeigt));
            QVERIFY(rs.findeAbErster(QStringLiteral("id"), id));
            gezeigt = AutoDaten::ZeileLesen();
        }
        QVERIFY(!rs.hatAenderungen());
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup3"), 2), QString());
        // A typed change reaches only its own row.
        QVERIFY(rs.findeAbErster(QStringLiteral("id"), 2));
        gezeigt = AutoDaten::ZeileLesen();
        QCOMPARE(gezeigt.setup[3], QString());
        // The change is made to the display read from row 2, and the cursor then moves on to row 3
        // before it is written.
        gezeigt.setup[3] = QStringLiteral("G2 neu");
        QVERIFY(rs.findeAbErster(QStringLiteral("id"), 3));
        // The change is written to row 2, where the display was read, not to the current row 3,
        // and the cursor stays on 3.
        QVERIFY(AutoDaten::AenderungSchreiben(gezeigt));
        QCOMPARE(rs.ganzzahl(QStringLiteral("id")), qint64(3));
        QVERIFY(rs.aktualisieren());
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup3"), 2), QStringLiteral("G2 neu"));
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup3"), 3), QStringLiteral("G3"));
    }

    void schliessenFuelltFragezeichen()
    {
        QVERIFY(modDB::RsAuto().findeAbErster(QStringLiteral("id"), 2));
        // Closing fills empty fields with "?" both in the display it returns and in the file, here
        // Ferrari's empty setup4.
        const AutoDaten::Anzeige a = AutoDaten::Schliessen();
        QCOMPARE(a.setup[3], QStringLiteral("?"));
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup4"), 2), QStringLiteral("?"));
    }

    // End of a heat: laps and kilometres are added to the car's counters
    // (setup4, setup5) in the file, found by name; other cars and the
    // cursor stay as they were.
    void zaehlerErhoehen_data()
    {
        QTest::addColumn<QString>("setup4");
        QTest::addColumn<QString>("setup5");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("runden");
        QTest::addColumn<double>("km");
        QTest::addColumn<QString>("setup4Neu");
        QTest::addColumn<QString>("setup5Neu");
        // 120 + 17 laps gives 137; 3.250 + 0.3411 gives 3.5911 km, which is stored with three
        // decimals as "3.591".
        QTest::newRow("Zahlen") << "120" << "3.250" << "Porsche" << 17 << 0.3411 << "137" << "3.591";
        // A decimal comma is read as well: 1,5 + 0.25 gives "1.750".
        QTest::newRow("Komma") << "7" << "1,5" << "Porsche" << 3 << 0.25 << "10" << "1.750";
        // A field that is not a number counts as 0, so a gives 0 + 5 = "5" and b gives "0.100".
        QTest::newRow("keine Zahl zählt 0") << "a" << "b" << "Porsche" << 5 << 0.1 << "5" << "0.100";
        // The name matches regardless of case, and empty fields become "0" and "0.000".
        QTest::newRow("leer") << "" << "" << "porsche" << 0 << 0.0 << "0" << "0.000";
    }
    void zaehlerErhoehen()
    {
        QFETCH(QString, setup4);
        QFETCH(QString, setup5);
        QFETCH(QString, name);
        QFETCH(int, runden);
        QFETCH(double, km);
        QFETCH(QString, setup4Neu);
        QFETCH(QString, setup5Neu);
        sql(QStringLiteral("UPDATE tblAuto SET setup4 = '%1', setup5 = '%2' WHERE id = 1").arg(setup4, setup5));
        neuLesen();
        Satzliste &rs = modDB::RsAuto();
        // The cursor is put on car 3 first, to show that the update leaves the cursor where it
        // was.
        QVERIFY(rs.findeAbErster(QStringLiteral("id"), 3));
        QVERIFY(AutoDaten::ZaehlerErhoehen(name, runden, km));
        QCOMPARE(rs.ganzzahl(QStringLiteral("id")), qint64(3));
        // The counters go straight to the file, with nothing left pending in the record list.
        QVERIFY(!rs.hatAenderungen());
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup4"), 1), setup4Neu);
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup5"), 1), setup5Neu);
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup4"), 3), QStringLiteral("a"));
    }

    void zaehlerUnbekanntesAuto()
    {
        // An unknown name returns false and writes nothing: Porsche's setup4 keeps its "a".
        QVERIFY(!AutoDaten::ZaehlerErhoehen(QStringLiteral("Trabant"), 10, 1.0));
        QVERIFY(!modDB::RsAuto().hatAenderungen());
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup4"), 1), QStringLiteral("a"));
    }

    void bahnrekord_data()
    {
        QTest::addColumn<QList<double>>("zeiten");
        QTest::addColumn<int>("spur");
        QTest::addColumn<double>("zeit");
        QTest::newRow("kleinste gewinnt, gleich: untere Spur")
            << QList<double>{0, 12.3, 11.9, 11.9, 0, 0, 0, 0} << 3 << 11.9;
        // When no time is set the record goes to lane 1 with 1000.
        QTest::newRow("alle 0: Spur 1 mit 1000") << QList<double>{0, 0, 0, 0, 0, 0, 0, 0} << 1 << 1000.0;
        // Times under 1 count as 1000, so lane 4's 5 would win among lanes 1 to 4, but lane 8's
        // 4.2 is smaller still.
        QTest::newRow("unter 1 zählt 1000") << QList<double>{0.5, 999, 0.9, 5, 0, 0, 0, 4.2} << 8 << 4.2;
        // Lane 8 is always compared, even with four lanes, and 8.99 beats the 9s.
        QTest::newRow("Spur 8 zählt immer mit") << QList<double>{9, 9, 9, 9, 9, 9, 9, 8.99} << 8 << 8.99;
    }
    void bahnrekord()
    {
        QFETCH(QList<double>, zeiten);
        QFETCH(int, spur);
        QFETCH(double, zeit);
        frmA.AnzahlSpuren = 4;
        for (int n = 1; n <= 8; ++n)
            sql(QStringLiteral("UPDATE tblBahnDaten SET BestZeitSpur%1 = %2, BestZeitFahrerSpur%1 = 'F%1', "
                               "BestZeitAutoSetup2Spur%1 = 'S%1'")
                    .arg(n)
                    .arg(zeiten[n - 1]));
        neuLesen();
        int übergeben = 0;
        // The lambda counts how often the track data is handed on.
        StammAnbindung::rennBahnUebernehmen = [&](const StammAnbindung::RennBahnDaten &) { ++übergeben; };
        BahnDaten::BahnBestzeitenInDatenSpeichern();
        StammAnbindung::rennBahnUebernehmen = nullptr;
        const StammAnbindung::RennBahnDaten &r = StammAnbindung::rennBahn();
        QVERIFY(übergeben > 0);
        QCOMPARE(r.BahnRekordSpur, spur);
        QCOMPARE(r.BahnRekordZeit, zeit);
        QCOMPARE(r.BahnRekordFahrer, QStringLiteral("F%1").arg(spur));
        QCOMPARE(r.BahnRekordSetup[2], QStringLiteral("S%1").arg(spur));
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(r.SpurRekordZeit[n], zeiten[n - 1]); // as stored
        QCOMPARE(r.SpurRekordSetup[4][2], QStringLiteral("S4"));
    }

    void bahnrekordOhneAktuelleBahn()
    {
        BahnDaten::BahnBestzeitenInDatenSpeichern();
        // The driver field is set by hand after the first call, to show that a second call leaves
        // it alone.
        StammAnbindung::rennBahn().BahnRekordFahrer = QStringLiteral("bleibt");
        frmA.parBahnId = 77;
        // Track 77 does not exist: the record time is reset to 10000 while the driver from before
        // is kept.
        BahnDaten::BahnBestzeitenInDatenSpeichern();
        QCOMPARE(StammAnbindung::rennBahn().BahnRekordZeit, 10000.0);
        QCOMPARE(StammAnbindung::rennBahn().BahnRekordFahrer, QStringLiteral("bleibt"));
    }

    void spurlaenge_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("länge"); // -1: refused
        QTest::newRow("320") << "320" << 320;
        // The length must fit a signed 16-bit value and be above 0: 32767 is accepted and 32768 is
        // refused.
        QTest::newRow("größte") << "32767" << 32767;
        QTest::newRow("passt nicht in 16 Bit") << "32768" << -1;
        QTest::newRow("99998") << "99998" << -1;
        QTest::newRow("99999") << "99999" << -1;
        QTest::newRow("0") << "0" << -1;
        QTest::newRow("negativ") << "-5" << -1;
        QTest::newRow("kein Wert") << "abc" << -1;
        QTest::newRow("leer") << "" << -1;
        // A decimal comma is accepted, and the decimal part is dropped: 320,4 gives 320.
        QTest::newRow("Komma") << "320,4" << 320;
    }
    void spurlaenge()
    {
        QFETCH(QString, text);
        QFETCH(int, länge);
        // The 4711 sentinel shows that a refused text leaves the output unchanged.
        int l = 4711;
        QCOMPARE(BahnDaten::LaengePruefen(text, l), länge >= 0);
        QCOMPARE(l, länge >= 0 ? länge : 4711);
    }

    void mindestzeit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("sekunden"); // -1: refused
        QTest::newRow("Komma") << "2,5" << 2.5;
        QTest::newRow("Punkt") << "2.5" << 2.5;
        QTest::newRow("null") << "0" << 0.0;
        QTest::newRow("negativ") << "-1" << -1.0;
        QTest::newRow("Text") << "zwei" << -1.0;
        QTest::newRow("leer") << "" << -1.0;
        // The whole text must be a number; a comma or a point is accepted, 0 is allowed, and a
        // negative number is refused.
        QTest::newRow("Zahl mit Rest") << "2,5s" << -1.0;
    }
    void mindestzeit()
    {
        QFETCH(QString, text);
        QFETCH(double, sekunden);
        double s = 7;
        QCOMPARE(BahnDaten::MindestzeitPruefen(text, s), sekunden >= 0);
        QCOMPARE(s, sekunden >= 0 ? sekunden : 7.0);
    }

    void neueBahn()
    {
        sql(QStringLiteral("INSERT INTO tblBahnDaten (id, name) VALUES (2, 'Zwei')"));
        neuLesen();
        // The array is indexed by lane number, 1 to 8; index 0 is not a lane.
        const int laengen[9] = {0, 1200, 1210, 0, 0, 0, 0, 0, 0};
        // With tracks 1 and 2 present, the new track gets id 3.
        QCOMPARE(BahnDaten::NeueBahn(laengen), qint64(3));
        QVERIFY(modDB::RsBahn().aktualisieren());
        // A new track gets minimum time 2, scale 0, record lane 1 and the lane lengths passed in.
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), QStringLiteral("minzeit"), 3), QStringLiteral("2"));
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), QStringLiteral("masstab"), 3), QStringLiteral("0"));
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), QStringLiteral("BestzeitSpurNr"), 3), QStringLiteral("1"));
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), QStringLiteral("LängeSpur2"), 3), QStringLiteral("1210"));
        // The text fields of a new track are filled with one blank.
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), QStringLiteral("BestZeitAutoSetup4spur8"), 3),
                 QStringLiteral(" "));
        // The last track cannot be deleted.
        sql(QStringLiteral("DELETE FROM tblBahnDaten WHERE id <> 3"));
        neuLesen();
        modDB::RsBahn().ersteZeile();
        // The only remaining track cannot be deleted.
        QVERIFY(!BahnDaten::BahnLoeschen());
    }

    void aktuelleBahnWirdGespeichert()
    {
        // Setting the current track changes frmA.parBahnId and also stores it under
        // QZLDaten/BahnID in the settings file; "?" is the default if that key is missing.
        BahnDaten::AktuelleBahnSetzen(3);
        QCOMPARE(frmA.parBahnId, 3);
        QCOMPARE(Einstellungsspeicher::lesen(frmA.strqzlini, QStringLiteral("QZLDaten"), QStringLiteral("BahnID"),
                                             QStringLiteral("?")),
                 QStringLiteral("3"));
    }
};

// Because the Q_OBJECT class is defined in this .cpp file, the generated moc file has to be
// included after it.
ZK_TEST_MAIN(TstStammdaten)
#include "tst_stammdaten.moc"
