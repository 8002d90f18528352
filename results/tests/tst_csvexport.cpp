// CSV export of stored races: the sections, the file name, a failed write,
// and the file read back by a real CSV parser (Python's csv module).
#include "results/Export.h"
#include "results/tests/AuswertungTestHilfe.h"
#include "shell/testsupport/ZkTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

using namespace auswtest;

namespace {
// The file as Python's csv module reads it (delimiter ";").
QList<QStringList> mitPythonLesen(const QString &pfad)
{
    // The utf-8-sig encoding drops the byte order mark. newline='' lets the csv module handle the
    // bare CR line ends and line breaks inside quoted cells itself. The rows are printed as one
    // JSON array of string arrays.
    const QString skript = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
        "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n");
    QProcess p;
    // python3 must be found on PATH; the path is passed as the script's first argument.
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), skript, pfad});
    // A start failure, a timeout after 30 s or a nonzero exit writes stderr as a warning and
    // returns an empty list. The caller's QVERIFY(!z.isEmpty()) then fails.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return {};
    }
    QList<QStringList> r;
    // Output that is not a JSON array gives an empty array and thus an empty result.
    for (const QJsonValue &z : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList zellen;
        for (const QJsonValue &c : z.toArray())
            zellen << c.toString();
        r << zellen;
    }
    return r;
}

// Searches from the end, so the earlier rows with the same name in that column are passed over:
// the short result and the lap-time header. value() gives an empty string for rows too short to
// have the column.
QStringList letzteZeileMit(const QList<QStringList> &zeilen, const QString &wert, int spalte)
{
    for (auto it = zeilen.crbegin(); it != zeilen.crend(); ++it)
        if (it->value(spalte) == wert)
            return *it;
    return {};
}

// Returns the first row whose cell in the given column matches, or an empty list. A QCOMPARE
// against that list then fails and shows it empty.
QStringList zeileMit(const QList<QStringList> &zeilen, const QString &erste, int spalte = 0)
{
    for (const QStringList &z : zeilen)
        if (z.value(spalte) == erste)
            return z;
    return {};
}
} // namespace

class TstCsvExport : public QObject {
    Q_OBJECT
private slots:
    // The catalog is loaded once; init resets the state and the base options before every slot.
    void initTestCase()
    {
        ergtest::frisch();
        katalogLaden();
    }
    void init()
    {
        ergtest::frisch();
        optionenGrund();
    }

    // A cell with ";", a quote or a line break is wrapped in quotes, and inner quotes are doubled:
    // Anna "Blitz" becomes "Anna ""Blitz""". Other text, including umlauts and the empty string,
    // is left unchanged.
    void zellen_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("zelle");
        QTest::newRow("plain") << "Anna" << "Anna";
        QTest::newRow("umlaut") << "Jörg" << "Jörg";
        QTest::newRow("semicolon") << "A;B" << "\"A;B\"";
        QTest::newRow("quote") << "Anna \"Blitz\"" << "\"Anna \"\"Blitz\"\"\"";
        QTest::newRow("line break") << "Zeile1\nZeile2" << "\"Zeile1\nZeile2\"";
        QTest::newRow("empty") << "" << "";
    }
    void zellen()
    {
        QFETCH(QString, wert);
        QFETCH(QString, zelle);
        QCOMPARE(Export::zelle(wert), zelle);
    }

    // The name pattern stays; what a file system refuses or what could leave
    // the folder is replaced.
    void dateiName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("datei");
        QTest::newRow("plain") << "Clubabend" << "Clubabend 12 2026-03-10.csv";
        QTest::newRow("slash") << "A/B\\C" << "A_B_C 12 2026-03-10.csv";
        QTest::newRow("dots") << ".." << "__ 12 2026-03-10.csv";
        QTest::newRow("up and out") << "../../etc/passwd" << "___.._etc_passwd 12 2026-03-10.csv";
        QTest::newRow("refused") << "Lauf: 1*2? <a|b> \"x\"" << "Lauf_ 1_2_ _a_b_ _x_ 12 2026-03-10.csv";
        QTest::newRow("line break") << "a\nb" << "a_b 12 2026-03-10.csv";
        QTest::newRow("umlaut kept") << "Größe" << "Größe 12 2026-03-10.csv";
    }
    void dateiName()
    {
        QFETCH(QString, name);
        QFETCH(QString, datei);
        const text::Zeile ren{{"id", 12}, {"name", name}, {"Datum", "2026-03-10"}};
        QCOMPARE(Export::dateiName(ren), datei);
        const QString ordner = Export::ordner();
        // Whatever the name, the joined path must resolve to the export folder itself, not to a
        // parent or a subfolder.
        QCOMPARE(QFileInfo(QDir(ordner).filePath(Export::dateiName(ren))).absolutePath(), QDir(ordner).absolutePath());
    }

    // A free training: ";;" instead of the target; the race section's lines.
    void freiesTraining()
    {
        // A target of -1 gives the empty "Vorgabe;;;" line.
        rennen(1, QStringLiteral("Dienstag"), QStringLiteral("Freies Training"), -1, QStringLiteral(" "));
        ergebnis(1, QStringLiteral("Anna"), 12, 75.5, 1);
        ergebnis(1, QStringLiteral("Bert"), 11, 3725.1, 2);
        const QStringList z = Export::Zeilen(1);
        QCOMPARE(z.value(0), QStringLiteral("Ergebnis;"));
        QCOMPARE(z.value(1), QStringLiteral("Renntyp;Freies Training;"));
        QCOMPARE(z.value(2), QStringLiteral("Vorgabe;;;"));
        QCOMPARE(z.value(3), QStringLiteral("Rennmodus; "));
        QCOMPARE(z.value(4), QStringLiteral(";;;;;;;;;;;"));
        QCOMPARE(z.value(5), QStringLiteral("Kurzergebnis;"));
        QCOMPARE(z.value(6), QStringLiteral("Platz;Name;Runden;Zeit;;Auto;"));
        // 75.5 s gives 1:15.50. Row 8: 3725.1 s = 3600 + 120 + 5.1, giving 1:02:05.10. Laps show
        // with two decimals.
        QCOMPARE(z.value(7), QStringLiteral("1;Anna;12.00;1:15.50;;Auto Anna;"));
        QCOMPARE(z.value(8), QStringLiteral("2;Bert;11.00;1:02:05.10;;Auto Bert;"));
        // With these options the file ends after the short result: nine lines.
        QCOMPARE(z.size(), 9);
    }

    // Names with ";", quotes and umlauts come back as the right cells; lap
    // times per heat column; lanes not driven stay empty.
    void mitPythonGelesen()
    {
        const QString semi = QStringLiteral("Jörg; der Schnelle"), zitat = QStringLiteral("Anna \"Blitz\" Groß");
        rennen(7, QStringLiteral("Clubabend; Finale"), QStringLiteral("Serienrennen"), 20, QStringLiteral("Runden"),
               QStringLiteral("Rundenrennen"));
        ergebnis(7, semi, 4, 20.5, 1);
        ergebnis(7, zitat, 3, 16.0, 2);
        lauf(7, semi, 1, 1, 1, {5.0, 5.25, 5.0, 5.25}, {}, 2);
        lauf(7, semi, 1, 2, 3, {5.5, 5.5}, {}, 2);
        lauf(7, zitat, 1, 1, 2, {5.0, 5.5, 5.5}, {}, 2);
        spurErgebnis(7, semi, 1, {{1, 4.0}, {3, 2.0}});
        spurErgebnis(7, zitat, 1, {{2, 0.0}});
        // a fourth lane in the race
        lauf(7, QStringLiteral("Cleo"), 1, 2, 4, {6.0}, {}, 2);
        // With these option values the file carries the heat lines, the lap-time columns and the
        // lane overview checked below.
        frmA.parErgKurz = 0;
        frmA.parErgZeit = 1;
        frmA.parMitSpuruebersicht = 1;
        const QString pfad = Export::pfadFuer(7);
        // ";" is allowed in a file name, so the race name keeps it.
        QCOMPARE(QFileInfo(pfad).fileName(), QStringLiteral("Clubabend; Finale 7 2026-03-10.csv"));
        const Export::Ergebnis e = Export::schreiben(7, pfad);
        QVERIFY2(e.ok, qPrintable(e.fehler));
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray roh = f.readAll();
        // The file starts with the UTF-8 byte order mark.
        QVERIFY(roh.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!roh.contains('\n')); // every line ends with CR alone
        QVERIFY(roh.endsWith('\r'));

        const QList<QStringList> z = mitPythonLesen(pfad);
        QVERIFY(!z.isEmpty());
        QCOMPARE(zeileMit(z, QStringLiteral("1")), (QStringList{"1", semi, "4.00", "0:20.50", "", "Auto " + semi, ""}));
        QCOMPARE(zeileMit(z, QStringLiteral("2")), (QStringList{"2", zitat, "3.00", "0:16.00", "", "Auto " + zitat, ""}));
        // Heat lines of the first driver.
        QCOMPARE(zeileMit(z, QStringLiteral("1"), 2), (QStringList{"", "", "1", "1", "4.00", "0:20.50", "5.000", "1", ""}));
        QCOMPARE(zeileMit(z, QStringLiteral("2"), 2), (QStringList{"", "", "2", "3", "2.00", "0:11.00", "5.500", "1", ""}));
        // Lap times: two heat columns, the shorter one empty below its laps.
        int i = int(z.indexOf(QStringList{"1", semi, ""}));
        QVERIFY(i > 0);
        QCOMPARE(z.value(i + 1), (QStringList{"", "Lauf", "1", "2", ""}));
        QCOMPARE(z.value(i + 2), (QStringList{"", "Spur", "1", "3", ""}));
        QCOMPARE(z.value(i + 4), (QStringList{"", "1", "5.000", "5.500", ""}));
        // Lap 3 exists only in heat 1, so heat 2's cell stays empty.
        QCOMPARE(z.value(i + 6), (QStringList{"", "3", "5.000", "", ""}));
        // Lane overview of a 4-lane race.
        QCOMPARE(letzteZeileMit(z, semi, 1), (QStringList{"", semi, "4.00R", "", "2.00R", "", "", "", "", "", ""}));
        // The lane with 0.0 shows as "'-"; lanes not driven are empty, up to the fourth lane's
        // columns.
        QCOMPARE(letzteZeileMit(z, zitat, 1), (QStringList{"", zitat, " ", "'-", "", "", "", "", "", "", ""}));
    }

    // A file that cannot be written is no export.
    void schreibfehler()
    {
        rennen(1, QStringLiteral("Dienstag"), QStringLiteral("Freies Training"), -1, QStringLiteral(" "));
        const QString pfad = Export::pfadFuer(1);
        // A folder at the file's path makes opening the file for writing fail.
        QVERIFY(QDir().mkpath(pfad)); // a folder stands where the file would go
        const Export::Ergebnis e = Export::schreiben(1, pfad);
        QVERIFY(!e.ok);
        QVERIFY(!e.fehler.isEmpty());
        // The failed export leaves the folder in place; it is removed at the end so later slots
        // can write the file.
        QVERIFY(QFileInfo(pfad).isDir());
        QVERIFY(ergtest::fehlerLog().contains(QStringLiteral("DatenExportieren")));
        QDir(pfad).removeRecursively();
    }

    // Writing again replaces the file.
    void ueberschreiben()
    {
        rennen(1, QStringLiteral("Dienstag"), QStringLiteral("Freies Training"), -1, QStringLiteral(" "));
        const QString pfad = Export::pfadFuer(1);
        QFile alt(pfad);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        // 5000 bytes, longer than the new export, so leftover "x" bytes would show that the file
        // was not truncated.
        alt.write(QByteArray(5000, 'x'));
        alt.close();
        QVERIFY(Export::schreiben(1, pfad).ok);
        QFile neu(pfad);
        QVERIFY(neu.open(QIODevice::ReadOnly));
        QVERIFY(!neu.readAll().contains('x'));
        // The success text is message 3, the folder with a trailing "/", a line break and the file
        // name.
        QVERIFY(Export::erfolgsText(pfad).startsWith(modT::meldung(3) + QLatin1Char('\n')));
        QVERIFY(Export::erfolgsText(pfad).endsWith(QStringLiteral("/\nDienstag 1 2026-03-10.csv")));
    }
};

ZK_TEST_MAIN(TstCsvExport)
#include "tst_csvexport.moc"
