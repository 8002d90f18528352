/*
 * Qt Test cases for the race database. init calls frischeDatenbank, so every test starts from a
 * fresh copy of the shipped file. The tests then drive modDB and the shared record sets and check
 * the file directly through ids and wertInDatei. Fixtures are written with raw SQL through sql,
 * or, for an old version-0 file, through a separate fixture connection in alteDatenbank. The log
 * written by modError is read back to check that failures were reported.
 */
#include "masterdata/tests/DbTestHilfe.h"
#include "shell/testsupport/ZkTest.h"
#include "shell/modError.h"

#include <QSqlError>

using namespace dbtest;

// Reads the whole log file. A missing or unreadable file gives an empty string, so any contains()
// check on it then fails.
static QString fehlerLog()
{
    QFile f(modError::dateiPfad());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// An old version-0 database with the given SQL after the old tables.
static void alteDatenbank(const QString &zusatz)
{
    const QString pfad = QDir(Datenordner::pfad()).filePath(QStringLiteral("TorvexDat.mdb"));
    QString fehler;
    QVERIFY(zkdb::öffnen(QStringLiteral("fixture"), pfad, false, true, &fehler));
    // The old tables use capitalised column names such as ID and Name, and the conversion still
    // finds them. Car ids 0, 1, 2 and driver ids 0, 1, 7 give the clash and gap cases the
    // conversion tests count on.
    QString skript = QStringLiteral(
        "CREATE TABLE tblAuto (ID INTEGER, Name TEXT, Setup1 TEXT, Setup2 TEXT, Setup3 TEXT, Setup4 TEXT, Setup5 TEXT);\n"
        "CREATE TABLE tblFahrer (ID INTEGER, Name TEXT, AutoID INTEGER);\n"
        "INSERT INTO tblAuto VALUES (0, '-', '-', '-', '-', '-', '-');\n"
        "INSERT INTO tblAuto VALUES (1, 'Alt Eins', 'R1', 'M1', 'G1', 'x', 'y');\n"
        "INSERT INTO tblAuto VALUES (2, 'Alt Zwei', 'R2', 'M2', 'G2', 'x', 'y');\n"
        "INSERT INTO tblFahrer VALUES (0, '-', 0);\n"
        "INSERT INTO tblFahrer VALUES (1, 'Anna', 2);\n"
        "INSERT INTO tblFahrer VALUES (7, 'Bernd', 1);\n");
    // tblBahnDaten exists only if zusatz creates it, so an empty zusatz leaves the old file
    // without tracks.
    skript += zusatz;
    QVERIFY2(zkdb::skriptAusfuehren(QStringLiteral("fixture"), skript, &fehler), qPrintable(fehler));
    zkdb::schließen(QStringLiteral("fixture"));
}

// An old track table with only a few of the columns listed in bahnFelder, plus Masstab, which that
// list lacks. Its single row (id 3) lets the tests check copied values, a column spelled spur8 in
// lower case, and the dropped scale.
static const char *alteBahn =
    "CREATE TABLE tblBahnDaten (ID INTEGER, Name TEXT, MinZeit REAL, Masstab REAL, BestzeitSpurNr INTEGER, "
    "LängeSpur1 INTEGER, FahrerIDSpur1 INTEGER, AutoIDSpur1 INTEGER, BestZeitSpur1 REAL, BestZeitFahrerSpur1 TEXT, "
    "BestZeitAutoSetup4spur8 TEXT);\n"
    "INSERT INTO tblBahnDaten VALUES (3, 'Kellerbahn', 1.5, 32, 1, 1234, 7, 2, 4.321, 'Bernd', 'S48');\n";

class TstDatenbank : public QObject {
    Q_OBJECT
private slots:
    // Every test function starts from a fresh shipped copy, so rows and files written by earlier
    // tests do not carry over.
    void init() { frischeDatenbank(); }

    void ausgelieferteKopie()
    {
        // Fixes the shipped contents that later tests rely on: drivers 0 and 1, car 0, and track
        // 1.
        QCOMPARE(ids(QStringLiteral("tblFahrer")), (QList<qint64>{0, 1}));
        QCOMPARE(ids(QStringLiteral("tblAuto")), (QList<qint64>{0}));
        QCOMPARE(ids(QStringLiteral("tblBahnDaten")), (QList<qint64>{1}));
        QCOMPARE(wertInDatei(QStringLiteral("tblFahrer"), QStringLiteral("name"), 0), QStringLiteral("-"));
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup5"), 0), QStringLiteral("-"));
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), QStringLiteral("minzeit"), 1), QStringLiteral("2"));
        // Field names match without regard to case, umlauts included.
        Satzliste &rs = modDB::RsBahn();
        rs.ersteZeile();
        QCOMPARE(rs.text(QStringLiteral("BESTZEITAUTOSETUP4SPUR8")), QStringLiteral(" "));
        // The default -1 is not returned, so the field exists under the upper-case name and its
        // value reads as 0.
        QCOMPARE(rs.ganzzahl(QStringLiteral("LÄNGESPUR1"), -1), 0);
        QVERIFY(rs.hatFeld(QStringLiteral("längespur8")));
        // Power-cut safety of the open file.
        QSqlQuery q(QSqlDatabase::database(modDB::verbindungsName()));
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
        QVERIFY(q.exec(QStringLiteral("PRAGMA synchronous")) && q.next());
        QCOMPARE(q.value(0).toInt(), 2); // FULL
    }

    // NeueId cases: in each one, the result is the smallest free id from 1 upward, and id 0 never
    // fills a gap. {1, 2, 4} gives the gap 3, and {0, 5, 9} gives 1.
    void neueId_data()
    {
        QTest::addColumn<QList<qint64>>("vorhanden");
        QTest::addColumn<qint64>("erwartet");
        QTest::newRow("Lücke bei 3") << QList<qint64>{1, 2, 4} << qint64(3);
        QTest::newRow("lückenlos") << QList<qint64>{1, 2, 3} << qint64(4);
        QTest::newRow("leer") << QList<qint64>{} << qint64(1);
        QTest::newRow("nur Strich-Zeile") << QList<qint64>{0} << qint64(1);
        QTest::newRow("Strich und 1, 2") << QList<qint64>{0, 1, 2} << qint64(3);
        QTest::newRow("große Ids") << QList<qint64>{0, 5, 9} << qint64(1);
    }
    void neueId()
    {
        QFETCH(QList<qint64>, vorhanden);
        QFETCH(qint64, erwartet);
        // The table is emptied and filled directly in the file. neuLesen then reloads the record
        // set, so NeueId sees exactly the rows of the case.
        sql(QStringLiteral("DELETE FROM tblAuto"));
        for (qint64 id : vorhanden)
            sql(QStringLiteral("INSERT INTO tblAuto (id, name) VALUES (%1, 'A%1')").arg(id));
        neuLesen();
        QCOMPARE(modDB::RsAuto().NeueId(), erwartet);
    }

    void nameMitSonderzeichen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Apostroph") << QStringLiteral("O'Brien");
        // The SQL-like name must be stored as plain text. The final check that tblFahrer still
        // holds ids 0, 1 and the new id shows that none of it ran as a statement.
        QTest::newRow("Semikolon und SQL") << QStringLiteral("x'; DROP TABLE tblFahrer; --");
        QTest::newRow("Umlaute") << QStringLiteral("Jürgen Größe-Ärger");
        QTest::newRow("alles zusammen") << QStringLiteral("D'Ängelo; \"Öli\" ß");
    }
    void nameMitSonderzeichen()
    {
        QFETCH(QString, name);
        Satzliste &rs = modDB::RsFahrer();
        // The id is taken before the row is added. With the shipped ids {0, 1}, it is 2.
        const qint64 id = rs.NeueId();
        rs.neueZeile();
        rs.setzen(QStringLiteral("id"), id);
        rs.setzen(QStringLiteral("Name"), name);
        rs.setzen(QStringLiteral("autoid"), 0);
        QVERIFY2(rs.aktualisieren(), qPrintable(rs.letzterFehler()));
        // Reading again proves the name came back from the file, not from the record set's memory.
        neuLesen();
        Satzliste &neu = modDB::RsFahrer();
        QVERIFY(neu.istOffen());
        neu.ersteZeile();
        // finden with Gleich must hit the exact name, quotes and umlauts included.
        QVERIFY(neu.finden(QStringLiteral("name"), Satzliste::Vergleich::Gleich, name));
        QCOMPARE(neu.text(QStringLiteral("name")), name);
        QCOMPARE(neu.ganzzahl(QStringLiteral("id")), id);
        QCOMPARE(ids(QStringLiteral("tblFahrer")), (QList<qint64>{0, 1, id}));
    }

    void aktualisierenIstEineTransaktion()
    {
        // A rename, a deletion and a new row whose id clashes: nothing of it
        // reaches the file.  The user is told, the record set is read again
        // (nothing stays pending), and the next save succeeds.
        QStringList gezeigt;
        // The hook replaces the normal error report so the test can count reports. It is set back
        // to nullptr afterwards so later code uses the normal report.
        Satzliste::schreibFehlerAnzeige = [&](const QString &tabelle, const QString &grund) {
            gezeigt << tabelle + QStringLiteral(": ") + grund;
        };
        Satzliste &rs = modDB::RsFahrer();
        QVERIFY(rs.findeAbErster(QStringLiteral("id"), 1));
        rs.setzen(QStringLiteral("name"), QStringLiteral("Umbenannt"));
        QVERIFY(rs.findeAbErster(QStringLiteral("id"), 0));
        rs.löschen();
        rs.neueZeile();
        // Row 1 still exists under its new name, so this new row's id clashes with it and the
        // whole save must fail.
        rs.setzen(QStringLiteral("id"), 1);
        rs.setzen(QStringLiteral("name"), QStringLiteral("Doppelt"));
        QVERIFY(!rs.aktualisieren());
        QVERIFY(!rs.letzterFehler().isEmpty());
        Satzliste::schreibFehlerAnzeige = nullptr;
        QCOMPARE(gezeigt.size(), 1);
        QVERIFY(gezeigt.first().startsWith(QStringLiteral("tblFahrer: ")));
        // The file still holds both shipped rows with the shipped name, so neither the rename nor
        // the deletion of row 0 went through.
        QCOMPARE(ids(QStringLiteral("tblFahrer")), (QList<qint64>{0, 1}));
        QCOMPARE(wertInDatei(QStringLiteral("tblFahrer"), QStringLiteral("name"), 1), QStringLiteral("Fahrer 1"));
        // The record set shows the file again, with nothing pending.
        QVERIFY(!rs.hatAenderungen());
        // Two rows again: the deleted row 0 is back and the clashing new row is gone.
        QCOMPARE(rs.anzahl(), 2);
        QVERIFY(rs.findeAbErster(QStringLiteral("id"), 1));
        QCOMPARE(rs.text(QStringLiteral("name")), QStringLiteral("Fahrer 1"));
        // The next save is not blocked by the failed one.
        rs.setzen(QStringLiteral("name"), QStringLiteral("Umbenannt"));
        QVERIFY2(rs.aktualisieren(), qPrintable(rs.letzterFehler()));
        QCOMPARE(ids(QStringLiteral("tblFahrer")), (QList<qint64>{0, 1}));
        QCOMPARE(wertInDatei(QStringLiteral("tblFahrer"), QStringLiteral("name"), 1), QStringLiteral("Umbenannt"));
        // The failure must also be logged, tagged with the record set's method and the table name.
        QVERIFY(fehlerLog().contains(QStringLiteral("Satzliste.aktualisieren tblFahrer: ")));
    }

    // Only a file with the master tables is a race database; looking does
    // not change the file (an empty file stays empty).
    void istRenndatenbank_data()
    {
        // When skript is empty, inhalt is written as raw bytes; otherwise skript builds a real
        // SQLite file. The TBLAUTO spelling checks that table names match without regard to case.
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("skript");
        QTest::addColumn<bool>("erwartet");
        QTest::newRow("leer") << QByteArray() << QString() << false;
        QTest::newRow("Text") << QByteArray("Name;Zeit\nAnna;3,2\n") << QString() << false;
        QTest::newRow("fremde Datenbank") << QByteArray() << QStringLiteral("CREATE TABLE kunden (id INTEGER);") << false;
        QTest::newRow("Renndatenbank") << QByteArray() << QStringLiteral("CREATE TABLE tblFahrer (id INTEGER);\n"
                                                                          "CREATE TABLE TBLAUTO (id INTEGER);\n"
                                                                          "CREATE TABLE tblBahnDaten (id INTEGER);")
                                       << true;
    }
    void istRenndatenbank()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, skript);
        QFETCH(bool, erwartet);
        const QString pfad = QDir(Datenordner::pfad()).filePath(QStringLiteral("pruefling.mdb"));
        QFile::remove(pfad);
        if (skript.isEmpty()) {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(inhalt);
        } else {
            QString fehler;
            QVERIFY(zkdb::öffnen(QStringLiteral("pruefling"), pfad, false, true, &fehler));
            QVERIFY2(zkdb::skriptAusfuehren(QStringLiteral("pruefling"), skript, &fehler), qPrintable(fehler));
            zkdb::schließen(QStringLiteral("pruefling"));
        }
        // The raw bytes are compared before and after the check, so any write by IstRenndatenbank,
        // even to an empty file, fails the test.
        QFile vorher(pfad);
        QVERIFY(vorher.open(QIODevice::ReadOnly));
        const QByteArray roh = vorher.readAll();
        vorher.close();
        QCOMPARE(modDB::IstRenndatenbank(pfad), erwartet);
        QFile nachher(pfad);
        QVERIFY(nachher.open(QIODevice::ReadOnly));
        QCOMPARE(nachher.readAll(), roh);
        QFile::remove(pfad);
    }

    // A file locked by another program is waited for briefly, not for seconds.
    void kurzeWartezeitBeiSperre()
    {
        // The busy timeout on the open connection must equal zkdb::wartezeitMs, and that value
        // must be at most 1000 ms.
        QSqlQuery q(QSqlDatabase::database(modDB::verbindungsName()));
        QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout")) && q.next());
        QCOMPARE(q.value(0).toInt(), zkdb::wartezeitMs());
        QVERIFY(zkdb::wartezeitMs() <= 1000);
    }

    void suchenUndBewegen()
    {
        // Mixed-case names are added so that sorting and searching without regard to case can be
        // checked against the shipped "-" row.
        sql(QStringLiteral("INSERT INTO tblAuto (id, name) VALUES (3, 'Porsche'), (4, 'audi'), (5, 'Ferrari')"));
        neuLesen();
        Satzliste &rs = modDB::RsAuto();
        // After sorting, "-" comes first and lower-case "audi" comes before "Ferrari" and
        // "Porsche", which shows the order ignores case.
        rs.sortieren(QStringLiteral("Name"));
        rs.ersteZeile();
        QCOMPARE(rs.text(QStringLiteral("name")), QStringLiteral("-"));
        rs.naechsteZeile();
        QCOMPARE(rs.text(QStringLiteral("name")), QStringLiteral("audi"));
        // "Name >= 'FE*'": the first name at or after it, without regard to case.
        rs.ersteZeile();
        QVERIFY(rs.finden(QStringLiteral("name"), Satzliste::Vergleich::GroesserGleich, QStringLiteral("FE*")));
        QCOMPARE(rs.text(QStringLiteral("name")), QStringLiteral("Ferrari"));
        // Ids given as text compare as numbers; a miss ends past the last row.
        QVERIFY(rs.findeAbErster(QStringLiteral("ID"), QStringLiteral("4")));
        QCOMPARE(rs.text(QStringLiteral("name")), QStringLiteral("audi"));
        QVERIFY(!rs.findeAbErster(QStringLiteral("id"), 99));
        QVERIFY(rs.eof());
        rs.letzteZeile();
        QCOMPARE(rs.text(QStringLiteral("name")), QStringLiteral("Porsche"));
        rs.naechsteZeile();
        QVERIFY(rs.eof());
        // Moving back from the first row sets bof(), the counterpart of eof() after the last row.
        rs.ersteZeile();
        rs.vorigeZeile();
        QVERIFY(rs.bof());
        // Deleting the last row leaves the cursor on the new last row.
        rs.letzteZeile();
        rs.löschen();
        QCOMPARE(rs.text(QStringLiteral("name")), QStringLiteral("Ferrari"));
    }

    void konvertierung_data()
    {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QList<qint64>>("autos");
        QTest::addColumn<QString>("autoNull");
        QTest::addColumn<QList<qint64>>("fahrer");
        // Three cases of the row-count rule. The shipped car 0 is kept and the old 0 skipped; with
        // {0, 5, 6} the table is emptied, so the old "-" name returns; a single renamed row 0
        // survives. The shipped drivers {0, 1} are more than one row, so they are always replaced
        // by 0, 1 and 7.
        QTest::newRow("eine Zeile bleibt") << QString() << QList<qint64>{0, 1, 2} << QStringLiteral("-")
                                           << QList<qint64>{0, 1, 7};
        QTest::newRow("mehrere ersetzt")
            << QStringLiteral("INSERT INTO tblAuto (id, name) VALUES (5, 'Neu'), (6, 'Neu2');"
                              "UPDATE tblAuto SET name = 'Neuer Strich' WHERE id = 0")
            << QList<qint64>{0, 1, 2} << QStringLiteral("-") << QList<qint64>{0, 1, 7};
        QTest::newRow("Strich-Zeile der neuen Datei bleibt")
            << QStringLiteral("UPDATE tblAuto SET name = 'mein Strich' WHERE id = 0") << QList<qint64>{0, 1, 2}
            << QStringLiteral("mein Strich") << QList<qint64>{0, 1, 7};
    }
    void konvertierung()
    {
        QFETCH(QString, vorher);
        QFETCH(QList<qint64>, autos);
        QFETCH(QString, autoNull);
        QFETCH(QList<qint64>, fahrer);
        // vorher is split at ';' into single statements, because one QSqlQuery exec on SQLite runs
        // only the first statement.
        for (const QString &s : vorher.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            sql(s);
        neuLesen();
        alteDatenbank(QString::fromUtf8(alteBahn));
        QVERIFY(modDB::AlteDatenbankVorhanden());
        QString fehler;
        QVERIFY2(modDB::DatenbankV0Konvertieren(&fehler), qPrintable(fehler));
        QCOMPARE(ids(QStringLiteral("tblAuto")), autos);
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("name"), 0), autoNull);
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup3"), 2), QStringLiteral("G2"));
        QCOMPARE(ids(QStringLiteral("tblFahrer")), fahrer);
        // Driver 1's AutoID of 2 comes from the old file. The shipped driver 1 is gone because the
        // drivers table was emptied.
        QCOMPARE(wertInDatei(QStringLiteral("tblFahrer"), QStringLiteral("AutoID"), 1), QStringLiteral("2"));
        // Tracks are always replaced; the scale is not taken over.
        QCOMPARE(ids(QStringLiteral("tblBahnDaten")), (QList<qint64>{3}));
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), QStringLiteral("LängeSpur1"), 3), QStringLiteral("1234"));
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), QStringLiteral("BestZeitAutoSetup4spur8"), 3),
                 QStringLiteral("S48"));
        // Masstab is not listed in bahnFelder, so the new column keeps its default, which reads
        // back as 0.
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), QStringLiteral("masstab"), 3), QStringLiteral("0"));
        // The record sets show the new rows.
        QVERIFY(modDB::RsBahn().findeAbErster(QStringLiteral("id"), 3));
        QCOMPARE(modDB::RsBahn().text(QStringLiteral("name")), QStringLiteral("Kellerbahn"));
        // Afterwards the old file exists only as TorvexDatV0.mdb.
        QVERIFY(modDB::AlteDatenbankAblegen());
        QVERIFY(!modDB::AlteDatenbankVorhanden());
        QVERIFY(QFile::exists(QDir(Datenordner::pfad()).filePath(QStringLiteral("TorvexDatV0.mdb"))));
    }

    void konvertierungScheitert_data()
    {
        // Three ways to fail: a 4096-byte file of 'x' that is no database, an old file without
        // tblBahnDaten, and a track value the new table does not accept.
        QTest::addColumn<QString>("art");
        QTest::newRow("keine Datenbank") << QStringLiteral("müll");
        QTest::newRow("Tabelle fehlt") << QStringLiteral("ohneBahn");
        QTest::newRow("Wert passt nicht") << QStringLiteral("zuLang");
    }
    void konvertierungScheitert()
    {
        QFETCH(QString, art);
        // Extra rows make the current tables differ from the shipped copy, so any partial change
        // left by a failed conversion would show in the id lists below.
        sql(QStringLiteral("INSERT INTO tblAuto (id, name) VALUES (5, 'Bleibt'), (6, 'Bleibt auch')"));
        sql(QStringLiteral("INSERT INTO tblFahrer (id, name) VALUES (9, 'Bleiber')"));
        neuLesen();
        if (art == QStringLiteral("müll")) {
            QFile f(QDir(Datenordner::pfad()).filePath(QStringLiteral("TorvexDat.mdb")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        } else if (art == QStringLiteral("ohneBahn")) {
            alteDatenbank(QString());
        } else {
            // The last step (tracks) fails: cars and drivers stay as well.
            alteDatenbank(QString::fromUtf8(alteBahn).replace(QStringLiteral("1234"), QStringLiteral("40000")));
        }
        QString fehler;
        QVERIFY(!modDB::DatenbankV0Konvertieren(&fehler));
        QVERIFY(!fehler.isEmpty());
        QVERIFY(fehlerLog().contains(QStringLiteral("modDB.DatenbankV0Konvertieren ")));
        // Every table keeps exactly its rows from before, and the shared record set still finds
        // car 6.
        QCOMPARE(ids(QStringLiteral("tblAuto")), (QList<qint64>{0, 5, 6}));
        QCOMPARE(ids(QStringLiteral("tblFahrer")), (QList<qint64>{0, 1, 9}));
        QCOMPARE(ids(QStringLiteral("tblBahnDaten")), (QList<qint64>{1}));
        QVERIFY(modDB::RsAuto().findeAbErster(QStringLiteral("id"), 6));
        // The old file is still present, because only AlteDatenbankAblegen moves it.
        QVERIFY(modDB::AlteDatenbankVorhanden());
    }

    void fehlendeDateiWirdKopiert()
    {
        // Closing first releases the file so it can be deleted.
        modDB::DatenbankSchliessen();
        dateiEntfernen(QStringLiteral("TorvexDatV1.mdb"));
        modDB::FehlendeDateienKopieren();
        modDB::DateiTest();
        QVERIFY(modDB::RsFahrer().istOffen());
        // Two rows show that the shipped copy was placed again, with drivers 0 and 1.
        QCOMPARE(modDB::RsFahrer().anzahl(), 2);
        // Without the file every record set stays closed, and nothing crashes.
        modDB::DatenbankSchliessen();
        dateiEntfernen(QStringLiteral("TorvexDatV1.mdb"));
        modDB::DateiTest();
        QVERIFY(!modDB::RsFahrer().istOffen());
        // With no file, the record set is closed, and aktualisieren on it returns false.
        QVERIFY(!modDB::RsFahrer().aktualisieren());
    }
};

ZK_TEST_MAIN(TstDatenbank)
#include "tst_datenbank.moc"
