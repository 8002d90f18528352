// The shipped catalogue: its source parses, every number the program reads
// is there in all six languages, the built-in defaults stand unchanged, and
// the built "text.001" holds exactly the source.
#include "shell/Datenordner.h"
#include "shell/katalog/KatalogQuelle.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/testsupport/ZkTest.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Texts read by the main program: 1-287, 289-292, 299, 308, 320-323, 328,
// 334, 336-339, 341, 353, 360, 374, 382, 391-395, 399-415, and the texts
// above the classic range.
QList<int> gelesenTexte()
{
    // Builds the numbers in several groups out of order (the single numbers come before the
    // 320-323 range) and sorts only at the end. The final exact comparison in
    // quelleEnthaeltJedeGeleseneNummer needs this ascending order, and it fails if a number is
    // added twice, because map keys are unique while this list keeps duplicates.
    QList<int> n;
    // Appends every number from von to bis inclusive. For example, bereich(289, 292) adds 289,
    // 290, 291 and 292, and a range with bis below von adds nothing.
    auto bereich = [&n](int von, int bis) {
        for (int k = von; k <= bis; ++k)
            n.append(k);
    };
    bereich(1, 287);
    bereich(289, 292);
    for (int k : {299, 308, 328, 334, 341, 353, 360, 374, 382})
        n.append(k);
    bereich(320, 323);
    bereich(336, 339);
    bereich(391, 395);
    bereich(399, 415);
    // The ranges above the classic numbers come from the zusatztext constants, so this list
    // follows whatever those constants hold without being edited here.
    bereich(zusatztext::erste, zusatztext::letzte);
    bereich(zusatztext::rennErste, zusatztext::rennLetzte);
    bereich(zusatztext::txtLaeuftSchon, zusatztext::txtGesamt);
    n.append(zusatztext::txtTextkatalogUnlesbar);
    bereich(zusatztext::fensterErste, zusatztext::fensterLetzte);
    bereich(zusatztext::stammErste, zusatztext::stammLetzte);
    bereich(zusatztext::auswertungErste, zusatztext::auswertungLetzte);
    bereich(770, 772); // printed reports (results/Druck.h)
    bereich(790, 792); // driving-time window: all lanes
    bereich(zusatztext::tafelErste, zusatztext::tafelLetzte);
    bereich(zusatztext::aufstellungErste, zusatztext::aufstellungLetzte);
    bereich(zusatztext::einstellungErste, zusatztext::einstellungLetzte);
    // Needed because the groups above are appended out of order.
    std::sort(n.begin(), n.end());
    return n;
}

// Parses one source file from the katalog folder next to the tests. On a parse failure the error
// is only printed as a warning and whatever zeilen holds is returned, so callers treat an empty
// list as a failed parse.
QList<katalog::Zeile> quelle(const QString &name)
{
    // QFINDTESTDATA gives an empty path when the file is not found, and quelleLesen then receives
    // that empty path.
    const QString pfad = QFINDTESTDATA(QStringLiteral("../katalog/") + name);
    QList<katalog::Zeile> zeilen;
    QString fehler;
    if (!katalog::quelleLesen(pfad, zeilen, fehler))
        qWarning("%s", qPrintable(fehler));
    return zeilen;
}

// Indexes the rows by number. QMap keeps keys sorted ascending, which the key-list comparison
// relies on. A repeated number would be replaced by its later row, but quelleLesen rejects
// duplicates, as the "twice" case shows.
QMap<int, katalog::Zeile> nachNummer(const QList<katalog::Zeile> &zeilen)
{
    QMap<int, katalog::Zeile> m;
    for (const katalog::Zeile &z : zeilen)
        m.insert(z.nr, z);
    return m;
}
} // namespace

// Checks the catalogue sources against what the program reads, then checks parser errors and
// escapes, and finally checks the built text.001 against the sources.
class TstKatalogVollstaendig : public QObject {
    Q_OBJECT
private slots:
    // One row per source file, each paired with the full sorted list of numbers expected in it and
    // no others.
    void quelleEnthaeltJedeGeleseneNummer_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QList<int>>("nummern");
        // Messages 1 to 43 form the classic block, and the groups that follow are added around it.
        QList<int> meldungen;
        for (int k = 1; k <= 43; ++k)
            meldungen.append(k);
        meldungen << 600 << 601; // series set-up
        // The extra message groups come from zusatzmeldung arrays, so their contents and order are
        // set there.
        for (int k : zusatzmeldung::alle)
            meldungen.append(k);
        meldungen << 730; // series standings
        for (int k : zusatzmeldung::quali)
            meldungen.append(k);
        for (int k : zusatzmeldung::aufstellung)
            meldungen.append(k);
        meldungen << 770 << 771; // printed reports (results/Druck.h)
        meldungen << 820 << 821 << 822; // serial port refused (interface/Portrechte.h)
        // Sorted because the groups above are not appended in ascending order; the final
        // comparison in the test expects sorted numbers.
        std::sort(meldungen.begin(), meldungen.end());
        QTest::newRow("texte") << QStringLiteral("texte.tsv") << gelesenTexte();
        QTest::newRow("meldungen") << QStringLiteral("meldungen.tsv") << meldungen;
    }
    void quelleEnthaeltJedeGeleseneNummer()
    {
        QFETCH(QString, datei);
        QFETCH(QList<int>, nummern);
        const QList<katalog::Zeile> zeilen = quelle(datei);
        // quelle returns an empty list when parsing fails, so an empty result is reported as a
        // parse error before any number is looked up.
        QVERIFY2(!zeilen.isEmpty(), "source does not parse");
        const auto m = nachNummer(zeilen);
        for (int nr : nummern) {
            QVERIFY2(m.contains(nr), qPrintable(QStringLiteral("number %1 missing").arg(nr)));
            // Checks all six language columns. trimmed() makes a cell of blanks count as empty,
            // and the failure text names the column through katalog::sprachSpalten().
            for (int s = 0; s < 6; ++s)
                QVERIFY2(!m[nr].sprachen[s].trimmed().isEmpty(),
                         qPrintable(QStringLiteral("number %1 empty in %2").arg(nr).arg(katalog::sprachSpalten()[s])));
        }
        // Nothing beyond what the program reads.
        QCOMPARE(QList<int>(m.keyBegin(), m.keyEnd()), nummern);
    }

    // The texts the program adds itself when missing must read the same in
    // the shipped catalogue, or a translated catalogue would differ from one
    // that the program completed.
    void eingebauteVorgabenStehenUnveraendert_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("d");
        QTest::addColumn<QString>("gb");
        QTest::newRow("289") << 289 << QStringLiteral("auto. Fenster Renneinstellung anzeigen") << QStringLiteral("auto. show window race setting");
        QTest::newRow("290") << 290 << QStringLiteral("Zurück") << QStringLiteral("Back");
        QTest::newRow("291") << 291 << QStringLiteral("*** = Zurück und neue Gruppeneinteilung vornehmen") << QStringLiteral("*** = Back and regroup");
        QTest::newRow("292") << 292 << QStringLiteral("In dies Feld ziehen um Fahrer zu löschen") << QStringLiteral("Drop into this field to delete driver");
        QTest::newRow("299") << 299 << QStringLiteral("Test") << QStringLiteral("Test");
        QTest::newRow("308") << 308 << QStringLiteral("Sekunden vor Rennende") << QStringLiteral("Seconds before end of heat");
        QTest::newRow("320") << 320 << QStringLiteral("Grenzwert") << QStringLiteral("Limit");
        QTest::newRow("321") << 321 << QStringLiteral("gelb") << QStringLiteral("yellow");
        QTest::newRow("322") << 322 << QStringLiteral("rot") << QStringLiteral("red");
        QTest::newRow("323") << 323 << QStringLiteral("orange") << QStringLiteral("orange");
        QTest::newRow("328") << 328 << QStringLiteral("Hardware") << QStringLiteral("Hardware");
        QTest::newRow("334") << 334 << QStringLiteral("Beenden") << QStringLiteral("End");
        QTest::newRow("336") << 336 << QStringLiteral("Startsignale") << QStringLiteral("Start Sounds");
        QTest::newRow("337") << 337 << QStringLiteral("Rennpause autom. weiter") << QStringLiteral("Race Pause autom. continue");
        QTest::newRow("338") << 338 << QStringLiteral("Zeitrennen Signal Restdauer") << QStringLiteral("Time-Race Sound remaining time");
        QTest::newRow("339") << 339 << QStringLiteral("Anschlüsse") << QStringLiteral("Connections");
        QTest::newRow("341") << 341 << QStringLiteral("Anzeige") << QStringLiteral("Display");
        QTest::newRow("353") << 353 << QStringLiteral("autom. Fenster Renneinstellung") << QStringLiteral("autom Window Race-settings");
        QTest::newRow("360") << 360 << QStringLiteral("Rennleitung") << QStringLiteral("Stewart");
        QTest::newRow("374") << 374 << QStringLiteral("Chaosende Countdown") << QStringLiteral("End of Chaos Countdown");
        QTest::newRow("382") << 382 << QStringLiteral("Laufstart Countdown") << QStringLiteral("Start Heat Countdown");
        QTest::newRow("391") << 391 << QStringLiteral("Pfad (fix)") << QStringLiteral("Path (fix)");
        QTest::newRow("392") << 392 << QStringLiteral("Schnittstellen") << QStringLiteral("Ports");
        QTest::newRow("393") << 393 << QStringLiteral("Achtung") << QStringLiteral("Attention");
        QTest::newRow("394") << 394 << QStringLiteral("Ein") << QStringLiteral("On");
        QTest::newRow("395") << 395 << QStringLiteral("Aus") << QStringLiteral("Off");
        QTest::newRow("399") << 399 << QStringLiteral("Chaos-Countdown in extra Fenster anzeigen") << QStringLiteral("Chaos-Countdown in extra Fenster anzeigen");
        QTest::newRow("400") << 400 << QStringLiteral("einfache Ampeldarstellung") << QStringLiteral("simple traffic light design");
        QTest::newRow("401") << 401 << QStringLiteral("F1-Modus Plazierung nach Durchschnitts-Rundenzeit") << QStringLiteral("F1-Mode rank due to average lap time");
        QTest::newRow("402") << 402 << QStringLiteral("Bester Lauf") << QStringLiteral("Best heat");
        QTest::newRow("403") << 403 << QStringLiteral("Langstreckenrennen mit einer Gruppe") << QStringLiteral("Long distance race with one group");
        QTest::newRow("404") << 404 << QStringLiteral("OHNE Neustart bei Durchgangswechsel") << QStringLiteral("WITHOUT traffic light start next round");
        QTest::newRow("405") << 405 << QStringLiteral("MIT Neustart bei Durchgangswechsel") << QStringLiteral("WITH traffic light start next round");
        QTest::newRow("406") << 406 << QStringLiteral("Pausenzeit bei Durchgangswechsel") << QStringLiteral("autom. continue next round");
        QTest::newRow("407") << 407 << QStringLiteral("mit Laufbestzeit Zeilen") << QStringLiteral("with heat bestlaptime line");
        QTest::newRow("408") << 408 << QStringLiteral("RndZeit - Chaosdauer + Nachlaufzeit") << QStringLiteral("laptime - chaos + follow up time");
        QTest::newRow("409") << 409 << QStringLiteral("RndZeit - Chaosdauer") << QStringLiteral("laptime - chaos");
        QTest::newRow("410") << 410 << QStringLiteral("RndZeit ohne Abzug") << QStringLiteral("laptime due net");
        QTest::newRow("411") << 411 << QStringLiteral("s addieren zu Chaosrundenzeit") << QStringLiteral("s add to chaos laptime");
        QTest::newRow("412") << 412 << QStringLiteral("Positionsberechnung nach Durchschnittsrundenzeit") << QStringLiteral("Ranking calculated by average lap time");
        QTest::newRow("413") << 413 << QStringLiteral("Durchschnitts-Rundenzeit") << QStringLiteral("average lap time");
        QTest::newRow("414") << 414 << QStringLiteral("mit Neutstart") << QStringLiteral("with restart");
        QTest::newRow("415") << 415 << QStringLiteral("Serienrennen loggen") << QStringLiteral("log serial race");
    }
    void eingebauteVorgabenStehenUnveraendert()
    {
        QFETCH(int, nr);
        QFETCH(QString, d);
        QFETCH(QString, gb);
        // Static, so texte.tsv is parsed once and reused for every data row of this test.
        static const auto m = nachNummer(quelle(QStringLiteral("texte.tsv")));
        QVERIFY(m.contains(nr));
        // Index 0 is the d column and index 1 the gb column, following the header order nr, d, gb,
        // nl, i, e, f. The comparison is exact, so blanks count too.
        QCOMPARE(m[nr].sprachen[0], d);
        QCOMPARE(m[nr].sprachen[1], gb);
    }

    void textBlanksBleibenErhalten()
    {
        // Text 12 is followed by "!" in the print window: "Einen Moment Bitte !".
        const auto m = nachNummer(quelle(QStringLiteral("texte.tsv")));
        // Appending the "!" checks that text 12 ends in exactly one blank before the window adds
        // it.
        QCOMPARE(m[12].sprachen[0] + QLatin1Char('!'), QStringLiteral("Einen Moment Bitte !"));
        // Texts that the windows join to a following number or unit keep
        // their trailing blank in every language ("Runden 12", "Pause s").
        for (int nr : {12, 49, 198})
            for (int s = 0; s < 6; ++s)
                QVERIFY2(m[nr].sprachen[s].endsWith(QLatin1Char(' ')), qPrintable(QString::number(nr)));
    }

    // A malformed source must stop the build with the place of the fault.
    void fehlerhafteQuelleWirdAbgelehnt_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("meldung");
        // A valid header: nr followed by the six language columns. Each bad case below is built on
        // it, so the fault lies in its one line.
        const QByteArray kopf = "nr\td\tgb\tnl\ti\te\tf\n";
        QTest::newRow("header") << QByteArray("nr\td\tgb\n1\ta\tb\n") << ":1: header";
        QTest::newRow("columns") << kopf + "1\ta\tb\tc\td\te\n" << ":2: expected 7 columns";
        // A leading zero is rejected, so each number has one written form.
        QTest::newRow("number") << kopf + "01\ta\tb\tc\td\te\tf\n" << ":2: bad number";
        QTest::newRow("twice") << kopf + "1\ta\tb\tc\td\te\tf\n1\ta\tb\tc\td\te\tf\n" << ":3: number 1 appears twice";
        // A cell holding only a blank counts as empty, the same rule as the trimmed check above.
        QTest::newRow("empty language") << kopf + "1\ta\tb\t \td\te\tf\n" << ":2: column nl is empty";
        // A backslash followed by x is not an accepted escape.
        QTest::newRow("escape") << kopf + "1\ta\\x\tb\tc\td\te\tf\n" << ":2: bad escape in column d";
    }
    void fehlerhafteQuelleWirdAbgelehnt()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, meldung);
        // The temporary directory and the file inside it are removed when dir goes out of scope.
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("q.tsv"));
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written as raw bytes, so the parser sees exactly these tabs, backslashes and line ends.
        f.write(inhalt);
        f.close();
        QList<katalog::Zeile> zeilen;
        QString fehler;
        QVERIFY(!katalog::quelleLesen(pfad, zeilen, fehler));
        QVERIFY2(fehler.contains(meldung), qPrintable(fehler));
    }

    void escapesUndRandBlanks()
    {
        QTemporaryDir dir;
        const QString pfad = dir.filePath(QStringLiteral("q.tsv"));
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("nr\td\tgb\tnl\ti\te\tf\n# comment\n\n7\t a\\tb\\nc\\\\ \tb\tc\td\te\tf\r\n3\tx\tx\tx\tx\tx\tx\n");
        f.close();
        QList<katalog::Zeile> zeilen;
        QString fehler;
        QVERIFY2(katalog::quelleLesen(pfad, zeilen, fehler), qPrintable(fehler));
        // Only the two data rows are counted; the comment line and the blank line are skipped.
        QCOMPARE(zeilen.size(), 2);
        QCOMPARE(zeilen[0].nr, 3); // sorted by number
        QCOMPARE(zeilen[1].sprachen[0], QStringLiteral(" a\tb\nc\\ "));
        QCOMPARE(zeilen[1].sprachen[5], QStringLiteral("f")); // CR of a CRLF line dropped
    }

    void gebauteDateiGleichtDerQuelle_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<QString>("datei");
        QTest::newRow("tblTexte") << QStringLiteral("tblTexte") << QStringLiteral("texte.tsv");
        QTest::newRow("tblMeldungen") << QStringLiteral("tblMeldungen") << QStringLiteral("meldungen.tsv");
    }
    void gebauteDateiGleichtDerQuelle()
    {
        QFETCH(QString, tabelle);
        QFETCH(QString, datei);
        // The built catalogue is looked for in the delivery folder that
        // Datenordner::auslieferung() names.
        const QString pfad = QDir(Datenordner::auslieferung()).filePath(QStringLiteral("text.001"));
        QVERIFY2(QFile::exists(pfad), qPrintable(pfad + QStringLiteral(" not built")));
        const auto erwartet = quelle(datei);
        QVERIFY(!erwartet.isEmpty());
        {
            // A named connection keeps the test apart from any default connection. The enclosing
            // block destroys db and q before removeDatabase runs, because Qt warns when a
            // connection that is still in use is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pruefung"));
            db.setDatabaseName(pfad);
            // Opened read-only, so the test cannot change the built file.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            // The table name comes only from the data rows above, since a table name cannot be
            // bound as a query parameter. ORDER BY ID must give the same order as the source rows,
            // which quelleLesen sorts by number.
            QVERIFY(q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(tabelle)));
            const QSqlRecord r = q.record();
            // Eight columns: ID, nr and the six languages, checked by name in this order below.
            QCOMPARE(r.count(), 8);
            const QStringList namen = {QStringLiteral("ID"), QStringLiteral("nr"), QStringLiteral("d"),
                                       QStringLiteral("gb"), QStringLiteral("nl"), QStringLiteral("i"),
                                       QStringLiteral("e"), QStringLiteral("f")};
            for (int k = 0; k < 8; ++k)
                QCOMPARE(r.fieldName(k), namen[k]);
            // k walks the source rows alongside the database rows. Checking k first makes extra
            // database rows fail instead of indexing past the list.
            qsizetype k = 0;
            while (q.next()) {
                QVERIFY(k < erwartet.size());
                // nr is compared as text in the form katalog::nrText gives it.
                QCOMPARE(q.value(1).toString(), katalog::nrText(erwartet[k].nr));
                for (int s = 0; s < 6; ++s)
                    QCOMPARE(q.value(2 + s).toString(), erwartet[k].sprachen[s]);
                ++k;
            }
            // Catches a database that has fewer rows than the source.
            QCOMPARE(k, erwartet.size());
            // tblToolTip must exist with the same eight columns and hold no rows.
            QVERIFY(q.exec(QStringLiteral("SELECT * FROM tblToolTip")));
            QCOMPARE(q.record().count(), 8);
            QVERIFY(!q.next());
        }
        // Runs after the block so that no QSqlDatabase or QSqlQuery still uses the connection.
        QSqlDatabase::removeDatabase(QStringLiteral("pruefung"));
    }
};

ZK_TEST_MAIN(TstKatalogVollstaendig)
#include "tst_katalog_vollstaendig.moc"
