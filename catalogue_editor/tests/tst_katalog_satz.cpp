// The record set under Lexivo's grids: language codes, the catalogue lookup
// with its German fall-back, sorting and quick search from the fixed column
// list, and writing with bound values.
#include "catalogue_editor/tests/KatalogFixture.h"
#include "catalogue_editor/logik/KatalogSatz.h"
#include "catalogue_editor/logik/LexivoStart.h"
#include "shell/testsupport/ZkTest.h"

using namespace lexivo;

// Each test runs on a fresh catalogue file: init builds it through the fixture, and cleanup drops
// the "satz" connection and deletes the file, so no change carries over to the next test.
class TstKatalogSatz : public QObject {
    Q_OBJECT

    QSqlDatabase oeffneDb()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("satz"));
        db.setDatabaseName(fixture::dateiPfad());
        db.open();
        return db;
    }
    QStringList nummern(const KatalogSatz &s)
    {
        QStringList n;
        // Reads the number column of every row in the set's current order, so one list of numbers
        // shows both which rows are there and how they are sorted.
        for (int k = 0; k < s.anzahl(); ++k)
            n << s.wert(k, PosNr).toString();
        return n;
    }

private slots:
    void init() { fixture::anlegen(); }
    void cleanup()
    {
        QSqlDatabase::removeDatabase(QStringLiteral("satz"));
        QFile::remove(fixture::dateiPfad());
    }

    void sprachCodeUndRueckstellung_data()
    {
        QTest::addColumn<int>("parSprache");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("danach");
        QTest::newRow("1 D") << 1 << "D" << 1;
        QTest::newRow("2 GB") << 2 << "GB" << 2;
        QTest::newRow("3 NL") << 3 << "NL" << 3;
        QTest::newRow("4 I") << 4 << "I" << 4;
        QTest::newRow("5 F") << 5 << "F" << 5;
        QTest::newRow("6 E") << 6 << "E" << 6;
        QTest::newRow("9 -> D, back to 1") << 9 << "D" << 1;
        QTest::newRow("0 -> D, kept") << 0 << "D" << 0;
    }
    void sprachCodeUndRueckstellung()
    {
        QFETCH(int, parSprache);
        QFETCH(QString, code);
        QFETCH(int, danach);
        // sprachCode takes the number by reference and may change it, so a copy is passed and then
        // compared with the expected value: 9 becomes 1, while 0 stays 0 although it also gives
        // "D".
        int p = parSprache;
        QCOMPARE(sprachCode(p), code);
        QCOMPARE(p, danach);
    }

    void nachschlagenFaelltAufDeutschZurueck_data()
    {
        QTest::addColumn<QVariant>("englisch");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("text") << QVariant(QStringLiteral("Time")) << "Time";
        // Empty, single-blank and null English texts all count as missing, so the lookup answers
        // with the German text of the same row.
        QTest::newRow("empty") << QVariant(QString()) << "Zeit";
        QTest::newRow("single blank") << QVariant(QStringLiteral(" ")) << "Zeit";
        QTest::newRow("null") << QVariant() << "Zeit";
    }
    void nachschlagenFaelltAufDeutschZurueck()
    {
        QFETCH(QVariant, englisch);
        QFETCH(QString, erwartet);
        {
            QSqlDatabase db = oeffneDb();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE tblTexte SET gb = ? WHERE nr = '002'"));
            // A null QVariant from the data table is bound as a null of string type, so the column
            // is written as SQL NULL.
            q.addBindValue(englisch.isNull() ? QVariant(QMetaType::fromType<QString>()) : englisch);
            QVERIFY(q.exec());
            KatalogSatz s;
            s.öffnen(db, QStringLiteral("tblTexte"));
            // Number 2 reaches the row whose nr is "002"; 150 has no row and gives an empty
            // string.
            QCOMPARE(s.nachschlagen(2, QStringLiteral("GB")), erwartet);
            QCOMPARE(s.nachschlagen(150, QStringLiteral("GB")), QString()); // no row
        }
    }

    void sortierenUndSuchenNurUeberBekannteSpalten()
    {
        QSqlDatabase db = oeffneDb();
        KatalogSatz s;
        s.öffnen(db, QStringLiteral("tblTexte"));
        const QStringList vorher = nummern(s);
        // A column name carrying SQL text, "ID" (not in the fixed column list) and a search column
        // with quotes are all refused with false, and none of them changes the row order, as the
        // comparison below checks.
        QVERIFY(!s.sortieren(QStringLiteral("d; DROP TABLE tblTexte")));
        QVERIFY(!s.sortieren(QStringLiteral("ID")));
        QVERIFY(!s.schnellsuche(QStringLiteral("d' OR '1'='1"), QStringLiteral("w")));
        QCOMPARE(nummern(s), vorher);
        QVERIFY(s.sortieren(QStringLiteral("nr"))); // letter case ignored
        QCOMPARE(nummern(s), (QStringList{"001", "002", "003", "006", "007", "017", "132", "159", "210"}));
        // A quote in the search text is only a character.
        QVERIFY(s.schnellsuche(QStringLiteral("D"), QStringLiteral("'")));
        QVERIFY(s.schnellsuche(QStringLiteral("D"), QStringLiteral("zz")));
        QCOMPARE(s.aktuell(), -1); // nothing is not below "zz*": the set stands after its end
        s.naechsteZeile();
        QCOMPARE(s.aktuell(), 0);
    }

    void schreibenNurGeaenderteSprachfelder()
    {
        QSqlDatabase db = oeffneDb();
        KatalogSatz s;
        s.öffnen(db, QStringLiteral("tblTexte"));
        s.sortieren(QStringLiteral("Nr"));
        // The number column is refused for edits; PosD + 5 is the column stored as field f, as the
        // checks below read back, and row 1 in number order is catalogue number 002.
        QVERIFY(!s.aendern(0, PosNr, QStringLiteral("999"))); // the number is not editable
        QVERIFY(s.aendern(1, PosD + 5, QStringLiteral("L'heure")));
        QVERIFY(s.hatAenderungen());
        // schreiben clears the pending changes; the checks show that only the edited field
        // changed, that the quote in "L'heure" is stored as text, and that the number of 001 is
        // untouched.
        s.schreiben();
        QVERIFY(!s.hatAenderungen());
        QCOMPARE(fixture::feld(QStringLiteral("tblTexte"), QStringLiteral("002"), QStringLiteral("f")),
                 QStringLiteral("L'heure"));
        QCOMPARE(fixture::feld(QStringLiteral("tblTexte"), QStringLiteral("002"), QStringLiteral("d")),
                 QStringLiteral("Zeit"));
        QCOMPARE(fixture::feld(QStringLiteral("tblTexte"), QStringLiteral("001"), QStringLiteral("nr")),
                 QStringLiteral("001"));
    }
};

ZK_TEST_MAIN(TstKatalogSatz)
#include "tst_katalog_satz.moc"
