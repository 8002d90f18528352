/*
 * Tests the text catalogue module modT against small catalogue files built fresh for each case.
 * kleinerKatalog writes the file under its own connection and closes it again, so modT opens and
 * reads the file itself. zeileInDatei reopens the file afterwards to see what modT wrote back.
 * init resets the settings, deletes the error log and sends modT's notices into the hinweise list,
 * so a test can count them. The cases cover language choice and fallback to German, default rows
 * written on reading, a catalogue that refuses inserts, a missing or unreadable file, Qt's own
 * translated texts, windows renewed on a change of language, and the three-digit numbers.
 */
#include "shell/testsupport/FehlerLog.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/Satzliste.h"
#include "shell/testsupport/ZkTest.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using zktest::fehlerLog;

static QString katalogPfad()
{
    return QDir(Datenordner::pfad()).filePath(QStringLiteral("Text.mdb"));
}

// A small catalogue: rows are (table, nr, d, gb, nl, i, e, f); "NULL" = null.
static void kleinerKatalog(const QStringList &zeilen, const QString &zusatz = QString())
{
    // modT's state is reset before the file is replaced; katalogFehlt and katalogUnlesbar reset it
    // once more after the fixture is built.
    modT::zurücksetzen();
    // The -wal and -shm companions are removed with the file, so a journal left by an earlier case
    // cannot reach the new catalogue.
    for (const char *s : {"", "-wal", "-shm"})
        QFile::remove(katalogPfad() + QString::fromLatin1(s));
    QString fehler;
    QVERIFY(zkdb::öffnen(QStringLiteral("fixture"), katalogPfad(), false, true, &fehler));
    QString skript;
    // All three tables get the same columns: nr as text in the Nummer3 form, then one column per
    // language, d, gb, nl, i, e, f.
    for (const char *t : {"tblTexte", "tblMeldungen", "tblToolTip"})
        skript += QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, nr TEXT, d TEXT, gb TEXT, "
                                 "nl TEXT, i TEXT, e TEXT, f TEXT);\n")
                      .arg(QString::fromLatin1(t));
    // The extra script runs after the tables exist, so it may refer to them, as the
    // insert-blocking trigger in nichtGeschriebenIstNichtEingetragen does.
    skript += zusatz;
    QVERIFY2(zkdb::skriptAusfuehren(QStringLiteral("fixture"), skript, &fehler), qPrintable(fehler));
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("fixture"));
    db.transaction();
    QSqlQuery q(db);
    for (const QString &z : zeilen) {
        const QStringList f = z.split(QLatin1Char('|'));
        // Field 0 of the row is spliced in as the table name, while the seven values are bound.
        q.prepare(QStringLiteral("INSERT INTO ") + f[0] + QStringLiteral(" (nr, d, gb, nl, i, e, f) VALUES (?,?,?,?,?,?,?)"));
        for (int k = 1; k <= 7; ++k)
            q.addBindValue(f.value(k) == QStringLiteral("NULL") ? QVariant() : QVariant(f.value(k)));
        QVERIFY(q.exec());
    }
    // The query and the database handle are dropped before schließen, so no copy of the connection
    // is still held when it closes.
    q = QSqlQuery();
    db.commit();
    db = QSqlDatabase();
    zkdb::schließen(QStringLiteral("fixture"));
}

// Returns the six language values of every tblTexte row with this number, one after another. A
// size of 6 means exactly one row, 12 means two rows and an empty list means none.
static QStringList zeileInDatei(const QString &nr)
{
    QString fehler;
    zkdb::öffnen(QStringLiteral("pruefen"), katalogPfad(), true, false, &fehler);
    QStringList r;
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("pruefen")));
        q.prepare(QStringLiteral("SELECT d, gb, nl, i, e, f FROM tblTexte WHERE nr = ?"));
        q.addBindValue(nr);
        if (q.exec())
            while (q.next())
                for (int k = 0; k < 6; ++k)
                    r << q.value(k).toString();
    }
    zkdb::schließen(QStringLiteral("pruefen"));
    return r;
}

// Every default row present, so that a reading adds nothing.
static QStringList alleVorgaben()
{
    // Each default gets its number, d and gb, and "x" in the other four columns. Every default row
    // then exists, so reading adds nothing, but a default read in nl, i, e or f yields "x".
    QStringList z;
    for (const modT::Vorgabe &v : modT::vorgaben())
        z << QStringLiteral("tblTexte|%1|%2|%3|x|x|x|x").arg(modT::Nummer3(v.nr), QString::fromUtf8(v.d),
                                                            QString::fromUtf8(v.gb));
    return z;
}

class TstTextkatalog : public QObject {
    Q_OBJECT
    QStringList hinweise;
private slots:
    void init()
    {
        EinstellungenZurücksetzen();
        QFile::remove(modError::dateiPfad());
        hinweise.clear();
        // Notices are collected rather than shown; the lambda captures the test object, which
        // lives for the whole run.
        modT::hinweisAnzeige = [this](const QString &t) { hinweise << t; };
    }

    void sprachen_data()
    {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<QString>("erwartet");
        QTest::addColumn<int>("spracheDanach");
        // Language 1 is d, 2 gb, 3 nl, 4 i, 5 f and 6 e, so 5 is French and 6 Spanish, although
        // the table lists e before f. Numbers 7 and 9 fall back to German and set parSprache to 1.
        // Numbers 0 and -3 also show German but keep their value.
        QTest::newRow("1 deutsch") << 1 << "D" << 1;
        QTest::newRow("2 englisch") << 2 << "GB" << 2;
        QTest::newRow("3 niederländisch") << 3 << "NL" << 3;
        QTest::newRow("4 italienisch") << 4 << "I" << 4;
        QTest::newRow("5 französisch") << 5 << "F" << 5;
        QTest::newRow("6 spanisch") << 6 << "E" << 6;
        QTest::newRow("7 wird deutsch und 1") << 7 << "D" << 1;
        QTest::newRow("9 wird deutsch und 1") << 9 << "D" << 1;
        QTest::newRow("0 deutsch, bleibt") << 0 << "D" << 0;
        QTest::newRow("-3 deutsch, bleibt") << -3 << "D" << -3;
    }
    void sprachen()
    {
        QFETCH(int, sprache);
        QFETCH(QString, erwartet);
        QFETCH(int, spracheDanach);
        // Number 5 gets its own text and message; the message carries an m prefix, so both are
        // checked against the same column letter.
        kleinerKatalog(alleVorgaben()
                       + QStringList{QStringLiteral("tblTexte|005|D|GB|NL|I|E|F"),
                                     QStringLiteral("tblMeldungen|005|mD|mGB|mNL|mI|mE|mF")});
        frmA.parSprache = int16_t(sprache);
        modT::TexteIni();
        modT::MldIni();
        QCOMPARE(modT::text(5), erwartet);
        QCOMPARE(modT::meldung(5), QStringLiteral("m") + erwartet);
        QCOMPARE(int(frmA.parSprache), spracheDanach);
        // With every default present, reading neither adds a row nor raises a notice.
        QVERIFY(!modT::NeuerTextEingetragen);
        QVERIFY(hinweise.isEmpty());
    }

    void rueckfallAufDeutsch_data()
    {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QString>("erwartet");
        // An empty field, one blank or a null in the chosen column falls back to d. Two blanks
        // count as text. A null d gives an empty result, as does a number with no row at all.
        QTest::newRow("gb leer") << 2 << "tblTexte|007|Sieben||NL|I|E|F" << "Sieben";
        QTest::newRow("nl ein Blank") << 3 << "tblTexte|007|Sieben|GB| |I|E|F" << "Sieben";
        QTest::newRow("f null") << 5 << "tblTexte|007|Sieben|GB|NL|I|E|NULL" << "Sieben";
        QTest::newRow("zwei Blanks zählen als Text") << 4 << "tblTexte|007|Sieben|GB|NL|  |E|F" << "  ";
        QTest::newRow("auch deutsch leer") << 2 << "tblTexte|007|NULL| |NL|I|E|F" << "";
        QTest::newRow("Zeile fehlt, keine Vorgabe") << 2 << "tblTexte|008|Acht|Eight|NL|I|E|F" << "";
    }
    void rueckfallAufDeutsch()
    {
        QFETCH(int, sprache);
        QFETCH(QString, zeile);
        QFETCH(QString, erwartet);
        kleinerKatalog(alleVorgaben() << zeile);
        frmA.parSprache = int16_t(sprache);
        modT::TexteAusDb();
        QCOMPARE(modT::text(7), erwartet);
        // TextLesen with the current SprachCode must agree with the cached text().
        QCOMPARE(modT::TextLesen(7, modT::SprachCode()), erwartet);
        // Nothing is added for a number without a default.
        QVERIFY(!modT::NeuerTextEingetragen);
        // At most the one fixture row exists, so nothing was written for 7.
        QVERIFY(zeileInDatei(QStringLiteral("007")).size() <= 6);
    }

    // The catalogue holds only row 150, all null. Reading in Dutch writes every default: d, gb,
    // and then andere (or gb when andere is missing) into nl, i, e and f.
    void vorgabenWerdenEingetragen()
    {
        kleinerKatalog({QStringLiteral("tblTexte|150|NULL|NULL|NULL|NULL|NULL|NULL")});
        frmA.parSprache = 3;
        modT::TexteAusDb();
        QVERIFY(modT::NeuerTextEingetragen);
        QCOMPARE(hinweise, QStringList{modT::neuerTextHinweisText()});
        // The notice breaks its line with a carriage return and an indent of four blanks.
        QVERIFY(hinweise.first().contains(QStringLiteral("[Lexivo.exe],\r    A new text is added.")));
        for (const modT::Vorgabe &v : modT::vorgaben()) {
            const QString gb = QString::fromUtf8(v.gb);
            const QString andere = v.andere ? QString::fromUtf8(v.andere) : gb;
            QCOMPARE(zeileInDatei(modT::Nummer3(v.nr)),
                     (QStringList{QString::fromUtf8(v.d), gb, andere, andere, andere, andere}));
            QCOMPARE(modT::text(v.nr), andere); // shown at once, in Dutch
        }
        // A default's gb text may differ from its other-language text: for 291, gb carries a "***
        // = " prefix that nl lacks.
        QCOMPARE(zeileInDatei(QStringLiteral("291")).value(1), QStringLiteral("*** = Back and regroup"));
        QCOMPARE(zeileInDatei(QStringLiteral("291")).value(2), QStringLiteral("Back and regroup"));
        // Row 150 exists but is all null, so it reads as empty, and no default is written over it.
        QCOMPARE(modT::text(150), QString());
        // A second reading (change of language) adds nothing more, but the
        // notice comes again: the flag stays for the whole run.
        frmA.parSprache = 1;
        modT::TexteIni();
        // After the second reading, 289 still has exactly one row, now read in German.
        QCOMPARE(zeileInDatei(QStringLiteral("289")).size(), 6);
        QCOMPARE(modT::text(289), QStringLiteral("auto. Fenster Renneinstellung anzeigen"));
        QCOMPARE(hinweise.size(), 2);
    }

    void nichtGeschriebenIstNichtEingetragen()
    {
        // A catalogue that refuses every new row.
        kleinerKatalog({}, QStringLiteral("CREATE TRIGGER sperre BEFORE INSERT ON tblTexte BEGIN SELECT RAISE(ABORT, "
                                          "'gesperrt'); END;\n"));
        frmA.parSprache = 2;
        modT::TexteAusDb();
        QVERIFY(!modT::NeuerTextEingetragen);
        QVERIFY(hinweise.isEmpty());
        QVERIFY(zeileInDatei(QStringLiteral("290")).isEmpty());
        // Even when writing fails, text() still returns the default for the chosen language, here
        // English.
        QCOMPARE(modT::text(290), QStringLiteral("Back")); // the default is still shown
        QVERIFY(fehlerLog().contains(QStringLiteral("modT.TextEintragen ")));
        // A direct TextEintragen into the locked table also reports failure.
        QVERIFY(!modT::TextEintragen(299, QStringLiteral("Test"), QStringLiteral("Test")));
    }

    void katalogFehlt()
    {
        // A valid fixture is built first and then deleted after the reset, so modT finds no file
        // at all.
        kleinerKatalog({});
        modT::zurücksetzen();
        QFile::remove(katalogPfad());
        frmA.parSprache = 1;
        modT::TexteAusDb();
        modT::MldIni();
        QVERIFY(fehlerLog().contains(QStringLiteral("modT.TexteAusDb ")));
        QVERIFY(!modT::NeuerTextEingetragen);
        QVERIFY(hinweise.isEmpty());
        // With no catalogue, messages read as empty strings.
        QCOMPARE(modT::meldung(5), QString());
        QVERIFY(!QFile::exists(katalogPfad())); // reading never creates the file
    }

    // Rows above the classic range (interface notices, relay windows, ...)
    // are read like every other row.
    void zeilenUeberDemAltenBereich()
    {
        kleinerKatalog(alleVorgaben()
                       + QStringList{QStringLiteral("tblTexte|508|Batt1|Batt1 GB|NL|I|E|F"),
                                     QStringLiteral("tblTexte|589|Neu|New|NL|I|E|F"),
                                     QStringLiteral("tblMeldungen|044|m44|m44 GB|NL|I|E|F")});
        frmA.parSprache = 2;
        modT::TexteAusDb();
        modT::MldIni();
        QCOMPARE(modT::text(508), QStringLiteral("Batt1 GB"));
        QCOMPARE(modT::text(589), QStringLiteral("New"));
        QCOMPARE(modT::meldung(44), QStringLiteral("m44 GB"));
    }

    // A "Text.mdb" that is no database is not reported as missing.
    void katalogUnlesbar()
    {
        kleinerKatalog({});
        modT::zurücksetzen();
        for (const char *s : {"", "-wal", "-shm"})
            QFile::remove(katalogPfad() + QString::fromLatin1(s));
        {
            QFile f(katalogPfad());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 200 copies of a 44-byte line give 8800 bytes of plain text. The inner scope closes
            // the file before modT reads it.
            f.write(QByteArray("Dies ist keine Datenbank, sondern nur Text.\n").repeated(200));
        }
        frmA.parSprache = 1;
        modT::TexteAusDb();
        const QString log = fehlerLog();
        QVERIFY2(log.contains(QStringLiteral("modT.TexteAusDb Text.mdb kann nicht gelesen werden")), qPrintable(log));
        // An unreadable file must be logged as unreadable, never with the word used for a missing
        // file.
        QVERIFY(!log.contains(QStringLiteral("fehlt")));
        QFile::remove(katalogPfad());
    }

    // Message boxes say "Ja"/"Nein" in German: Qt's own texts follow the
    // chosen language, and switch with it.
    void qtTexteInDerSprache_data()
    {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<QString>("ja");
        // Each row checks Qt's translated Yes button text after TexteIni. The last row returns to
        // German, so a switch must replace the earlier translation and not stack on it.
        QTest::newRow("deutsch") << 1 << "&Ja";
        QTest::newRow("englisch") << 2 << "&Yes";
        QTest::newRow("niederländisch") << 3 << "&Ja";
        QTest::newRow("französisch") << 5 << "&Oui";
        QTest::newRow("wieder deutsch") << 1 << "&Ja";
    }
    void qtTexteInDerSprache()
    {
        QFETCH(int, sprache);
        QFETCH(QString, ja);
        kleinerKatalog(alleVorgaben());
        frmA.parSprache = int16_t(sprache);
        modT::TexteIni();
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), ja);
        // Loading Qt's translations must write nothing to the error log.
        QCOMPARE(fehlerLog(), QString());
    }

    void sprachwechselErneuertFenster()
    {
        kleinerKatalog(alleVorgaben()
                       + QStringList{QStringLiteral("tblTexte|001|&Beenden|&Exit|NL|I|E|F"),
                                     QStringLiteral("tblMeldungen|009|schon da|already there|NL|I|E|F")});
        frmA.parSprache = 1;
        modT::TexteIni();
        modT::MldIni();
        QObject rennfenster, einstellung;
        QString rennTitel;
        bool rennZu = false, einstellungZu = false;
        // The first callback runs on a change of language; here it re-reads text 1.
        modT::fensterAnmelden(&rennfenster, [&] { rennTitel = modT::text(1); });
        // The second callback of the einstellung registration must also run when the language
        // changes.
        modT::fensterAnmelden(&einstellung, [] {}, [&] { einstellungZu = true; });
        {
            QObject weg;
            // The object is destroyed when the block ends, so its callback must not run on the
            // later change.
            modT::fensterAnmelden(&weg, [&] { rennZu = true; }); // destroyed: never called
        }
        frmA.parSprache = 2;
        // TexteIni reloads the texts but not the messages, so message 9 stays German.
        modT::TexteIni();
        QCOMPARE(rennTitel, QStringLiteral("&Exit"));
        QVERIFY(einstellungZu);
        QVERIFY(!rennZu);
        // Messages keep the language of the start.
        QCOMPARE(modT::meldung(9), QStringLiteral("schon da"));
    }

    void nummern_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("text");
        // Numbers are padded with zeros to three digits: 7 becomes 007, and 120 stays as it is.
        QTest::newRow("7") << 7 << "007";
        QTest::newRow("42") << 42 << "042";
        QTest::newRow("120") << 120 << "120";
    }
    void nummern()
    {
        QFETCH(int, nr);
        QFETCH(QString, text);
        QCOMPARE(modT::Nummer3(nr), text);
    }
};

ZK_TEST_MAIN(TstTextkatalog)
#include "tst_textkatalog.moc"
