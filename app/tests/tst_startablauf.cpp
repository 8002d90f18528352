// The timed start-up, restoring of shipped files, the choice of the current
// track, the conversion offer, the interface time-out and the start keys.
// The start-up runs with steps of the test's own (each records itself);
// Torvex's steps are checked against a real race database at the end.
#include "shell/testsupport/FehlerLog.h"
#include "app/Startablauf.h"
#include "shell/Dateien.h"
#include "shell/Datenordner.h"
#include "shell/Einzelstart.h"
#include "shell/Einstellungen.h"
#include "shell/testsupport/ZkTest.h"
#include "masterdata/modDB.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QSysInfo>

using zktest::fehlerLog;

namespace {
void leeren(const QString &ordner)
{
    QDir d(ordner);
    for (const QFileInfo &fi : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (fi.isDir())
            QDir(fi.filePath()).removeRecursively();
        else
            QFile::remove(fi.filePath());
    }
}

// Parent folders are created first, so nested paths such as "Sound/Blip.wav" or "sound/tada.WAV"
// can be written into an empty folder. If the open fails, QVERIFY records a failure and leaves
// only this helper, not the calling test.
void schreiben(const QString &pfad, const QByteArray &inhalt)
{
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// A missing or unreadable file yields the marker "<fehlt>" rather than an empty array. That way a
// missing file never compares equal to an expected empty content, as in the "leer" rows of
// fremdeRenndatenbank.
QByteArray lesen(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// Builds a path inside the data folder reported by Datenordner::pfad(), which init() empties
// before every test.
QString daten(const QString &name)
{
    return QDir(Datenordner::pfad()).filePath(name);
}

} // namespace

// Each test builds its own Startablauf and replaces its steps and display hooks with lambdas. It
// then calls Form_Load and drives the test clock with TestUhrVorrücken, so the timed start-up runs
// without real waiting. m_share stands in for the folder of shipped copies.
class TstStartablauf : public QObject {
    Q_OBJECT
    QTemporaryDir m_share;
    // One entry per recorded step call, in call order; init() clears it.
    QStringList m_log;

    // Every step records its name, the tick and whether ProgrammBoot is set.
    void alleSchritteProtokollieren(Startablauf &a)
    {
        // merk returns a factory of recorders. Each entry reads "name zStart boot|- ms", e.g.
        // "DateiTest 5 boot 500". The name is a string literal, so the captured pointer stays
        // valid for the lambda's whole life.
        auto merk = [this](const char *name) {
            return [this, name] {
                m_log << QStringLiteral("%1 %2 %3 %4")
                             .arg(QString::fromUtf8(name))
                             .arg(frmA.zStart)
                             .arg(frmA.ProgrammBoot ? QStringLiteral("boot") : QStringLiteral("-"))
                             .arg(modTimer::PcZeitMs());
            };
        };
        a.schritte.DateiTest = merk("DateiTest");
        a.schritte.TexteIni = merk("TexteIni");
        a.schritte.BahnBestzeitenLaden = merk("BahnBestzeiten");
        a.schritte.RennfensterLaden = merk("RennfensterLaden");
        a.schritte.SchnittstelleZeigen = merk("SchnittstelleZeigen");
        a.schritte.SetupFensterLaden = merk("SetupFensterLaden");
        a.schritte.SchnittstellenTimerStarten = merk("SchnittstellenTimer");
        a.schritte.DurchgangZurücksetzen = merk("Durchgang");
        a.schritte.AbfrageDatenLöschen = merk("AbfrageDatenLöschen");
        // The display hooks write into the same log as the steps, so the position of the splash
        // and the start window relative to the steps can be compared in one list.
        a.anzeige.splashZeigen = merk("SplashZeigen");
        a.anzeige.splashVerbergen = merk("SplashVerbergen");
        a.anzeige.startfensterZeigen = merk("StartfensterZeigen");
        a.anzeige.verbindenVerbergen = merk("VerbindenVerbergen");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_share.isValid());
        // The environment variable points the shipped copies at m_share for every test. The tests
        // that need the real shipped files use the compile-time ZK_SHARE_DIR macro instead.
        qputenv("ZK_SHARE_DIR", m_share.path().toUtf8());
    }

    void init()
    {
        // The test clock starts at 0 ms, so the last column of each log entry counts from the
        // start of the test. For example, 500 ms is the first timed step.
        modTimer::TestUhrEinschalten(0);
        leeren(Datenordner::pfad());
        // Empties the folder holding the "Torvex11" settings file, so every test starts as a first
        // start.
        leeren(QFileInfo(Einstellungsspeicher::dateiPfad(QStringLiteral("Torvex11"))).path());
        leeren(m_share.path());
        // Shipped copies: the databases and the sounds.
        schreiben(QDir(m_share.path()).filePath(QStringLiteral("TorvexDatV1.001")), "race database");
        schreiben(QDir(m_share.path()).filePath(QStringLiteral("TEXT.001")), "catalogue");
        // Each shipped sound file contains its own file name. A copied file can then be recognised
        // by its content, e.g. "count_start.wav".
        for (const auto &t : Dateien::tonDateien())
            schreiben(QDir(m_share.path()).filePath(QStringLiteral("Sound/") + t.datei), t.datei.toUtf8());
        EinstellungenZurücksetzen();
        modT::zurücksetzen();
        m_log.clear();
    }

    // The expected log shows the timing. Form_Load itself runs no step. Tick 5 at 500 ms runs four
    // steps at once, and the later steps follow at ticks 13 to 17. At 2400 ms zStart is back to 0
    // and the boot flag is cleared before the splash is hidden. Throughout, zStart equals the
    // elapsed milliseconds divided by 100.
    void startInTicks()
    {
        Startablauf a;
        alleSchritteProtokollieren(a);
        a.Form_Load();
        QCOMPARE(frmA.ProgrammBoot, false);
        // 3000 ms lies past the last expected entry at 2400 ms, so the whole sequence has run
        // before the comparison.
        modTimer::TestUhrVorrücken(3000);
        const QStringList erwartet = {
            "SplashZeigen 5 boot 500",
            "DateiTest 5 boot 500",
            "TexteIni 5 boot 500",
            "VerbindenVerbergen 5 boot 500",
            "BahnBestzeiten 13 boot 1300",
            "RennfensterLaden 14 boot 1400",
            "SchnittstelleZeigen 14 boot 1400",
            "SetupFensterLaden 15 boot 1500",
            "SchnittstellenTimer 15 boot 1500",
            "Durchgang 16 boot 1600",
            "AbfrageDatenLöschen 17 boot 1700",
            "SplashVerbergen 0 - 2400",
            "StartfensterZeigen 0 - 2400",
        };
        QCOMPARE(m_log, erwartet);
        // Once the start-up is done, Timer1 must have stopped and all boot state must be reset.
        QVERIFY(!a.Timer1.isActive());
        QCOMPARE(frmA.zStart, int16_t(0));
        QCOMPARE(frmA.boot, false);
        // The settings were read: a first start writes and reads the factory values.
        QCOMPARE(frmA.AnzahlSpuren, int16_t(8));
        QCOMPARE(frmA.strAktuellerPfad, Datenordner::pfad());
        QCOMPARE(frmA.strTonPfad, daten(QStringLiteral("Sound")));
        QCOMPARE(frmA.SpurNr, int16_t(1));
    }

    void simulationOhnePortsuche()
    {
        Startablauf a;
        alleSchritteProtokollieren(a);
        a.Form_Load();
        // F1 followed by F12 before any tick switches to simulation. The step that shows the
        // interface is then skipped, while the start window still appears.
        QVERIFY(a.taste(Qt::Key_F1));
        QVERIFY(a.taste(Qt::Key_F12));
        modTimer::TestUhrVorrücken(3000);
        QVERIFY(frmA.DemoVersion);
        QVERIFY(!m_log.join(QLatin1Char('|')).contains(QLatin1String("SchnittstelleZeigen")));
        QVERIFY(m_log.join(QLatin1Char('|')).contains(QLatin1String("StartfensterZeigen")));
    }

    // The command line's --simulation: as F1 then F12 once the settings are
    // read, so the interface's counters get the lane count of the settings.
    void simulationVonDerBefehlszeile()
    {
        // The flag only marks the request; DemoVersion stays false until the timed run reads the
        // settings. The counters then receive 8, the factory lane count also checked in
        // startInTicks.
        Startablauf a;
        alleSchritteProtokollieren(a);
        QList<int> zähler;
        a.schritte.SimulationZählerSetzen = [&](int n) { zähler << n; };
        a.schritte.SchnittstelleSchliessen = [] {};
        a.SimulationVerlangt = true;
        a.Form_Load();
        QVERIFY(!frmA.DemoVersion);
        modTimer::TestUhrVorrücken(3000);
        QVERIFY(frmA.DemoVersion);
        QCOMPARE(zähler, QList<int>{8});
        QVERIFY(!m_log.join(QLatin1Char('|')).contains(QLatin1String("SchnittstelleZeigen")));
        QVERIFY(m_log.join(QLatin1Char('|')).contains(QLatin1String("StartfensterZeigen")));
    }

    void fehlendeDateienErgaenzt()
    {
        // A sound file present under another spelling stays as it is.
        schreiben(daten(QStringLiteral("sound/tada.WAV")), "eigener Ton");
        Startablauf a;
        // Every step is there (and only records itself).
        alleSchritteProtokollieren(a);
        a.Form_Load();
        modTimer::TestUhrVorrücken(3000);
        QCOMPARE(lesen(daten(QStringLiteral("TorvexDatV1.mdb"))), QByteArray("race database"));
        QCOMPARE(lesen(daten(QStringLiteral("Text.mdb"))), QByteArray("catalogue"));
        // The race database was copied from the shipped copy, so it counts as new and the current
        // track becomes 1.
        QVERIFY(a.NeueDatenbank);
        QCOMPARE(frmA.parBahnId, 1);
        QCOMPARE(frmA.strTonPfad, daten(QStringLiteral("sound")));
        // Both lists are sorted ignoring case, so only the set of names counts, not how the file
        // system orders them.
        const QStringList töne = QDir(frmA.strTonPfad).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        QStringList erwartet;
        for (const auto &t : Dateien::tonDateien())
            erwartet << (t.datei == QLatin1String("Tada.wav") ? QStringLiteral("tada.WAV") : t.datei);
        erwartet.sort(Qt::CaseInsensitive);
        QCOMPARE(töne, erwartet);
        QCOMPARE(lesen(daten(QStringLiteral("sound/tada.WAV"))), QByteArray("eigener Ton"));
        QCOMPARE(lesen(daten(QStringLiteral("sound/count_start.wav"))), QByteArray("count_start.wav"));
        // A start in which every file could be supplied writes no error log.
        QVERIFY(!QFileInfo::exists(modError::dateiPfad()));

        // A second start leaves existing files alone.
        schreiben(daten(QStringLiteral("TorvexDatV1.mdb")), "with races");
        EinstellungenZurücksetzen();
        Startablauf b;
        b.Form_Load();
        modTimer::TestUhrVorrücken(3000);
        QVERIFY(!b.NeueDatenbank);
        QCOMPARE(lesen(daten(QStringLiteral("TorvexDatV1.mdb"))), QByteArray("with races"));
    }

    // With two shipped copies removed, the start still reaches the start window. Everything else
    // is copied, and the error log names both missing shipped files.
    void fehlendeAuslieferungGemeldet()
    {
        QFile::remove(QDir(m_share.path()).filePath(QStringLiteral("TorvexDatV1.001")));
        QFile::remove(QDir(m_share.path()).filePath(QStringLiteral("Sound/Blip.wav")));
        Startablauf a;
        bool gezeigt = false;
        a.anzeige.startfensterZeigen = [&] { gezeigt = true; };
        a.Form_Load();
        modTimer::TestUhrVorrücken(3000);
        QVERIFY(gezeigt);
        QVERIFY(!QFileInfo::exists(daten(QStringLiteral("TorvexDatV1.mdb"))));
        QVERIFY(QFileInfo::exists(daten(QStringLiteral("Text.mdb"))));
        QVERIFY(!QFileInfo::exists(daten(QStringLiteral("Sound/Blip.wav"))));
        QVERIFY(QFileInfo::exists(daten(QStringLiteral("Sound/Bounce.wav"))));
        const QString log = fehlerLog();
        QVERIFY2(log.contains(QLatin1String("TorvexDatV1.001")), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("Blip.wav")), qPrintable(log));
    }

    // The rows show the rule. A stored id that exists is kept. A stored id that is gone gives the
    // first track. With no tracks the stored id stays (7). A new database always takes track 1, or
    // the first track when 1 is absent (2).
    void aktuelleBahn_data()
    {
        QTest::addColumn<bool>("neueDatenbank");
        QTest::addColumn<int>("gespeichert");
        QTest::addColumn<QList<int>>("bahnen");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("gespeicherte Bahn vorhanden") << false << 3 << QList<int>{1, 2, 3} << 3;
        QTest::newRow("gespeicherte Bahn gelöscht") << false << 7 << QList<int>{4, 5} << 4;
        QTest::newRow("keine Bahn") << false << 7 << QList<int>{} << 7;
        QTest::newRow("neue Datenbank: Bahn 1") << true << 5 << QList<int>{1, 2} << 1;
        QTest::newRow("neue Datenbank ohne Bahn 1") << true << 5 << QList<int>{2, 3} << 2;
    }
    // Calls Formload directly, so no clock is needed. A new database is simulated by leaving the
    // race database file absent; only the other rows write it.
    void aktuelleBahn()
    {
        QFETCH(bool, neueDatenbank);
        QFETCH(int, gespeichert);
        QFETCH(QList<int>, bahnen);
        QFETCH(int, erwartet);
        if (!neueDatenbank)
            schreiben(daten(QStringLiteral("TorvexDatV1.mdb")), "db");
        AlteEinstellungenÜbernehmen();
        // The stored id is written after the old settings are taken over, so Formload reads the
        // row's value under QZLDaten/BahnID.
        QVERIFY(Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("QZLDaten"),
                                                QStringLiteral("BahnID"), QString::number(gespeichert)));
        int aktuell = -1;
        Startablauf a;
        // The stub finds an id only if it is in the row's list, and marks it as current. ErsteBahn
        // returns the first listed id, or nothing for an empty list.
        a.schritte.BahnSuchen = [&](int32_t id) {
            if (!bahnen.contains(id))
                return false;
            aktuell = id;
            return true;
        };
        a.schritte.ErsteBahn = [&]() -> std::optional<int32_t> {
            if (bahnen.isEmpty())
                return std::nullopt;
            aktuell = bahnen.first();
            return bahnen.first();
        };
        a.Formload();
        QCOMPARE(frmA.parBahnId, erwartet);
        // With no tracks, no stub sets aktuell and it stays -1, so it is compared only when tracks
        // exist.
        if (!bahnen.isEmpty())
            QCOMPARE(aktuell, erwartet);
    }

    void datenbankV0_data()
    {
        // Answers are given in order, one per question asked.
        QTest::addColumn<QList<int>>("antworten"); // 0 yes, 1 no, 2 cancel
        QTest::addColumn<bool>("konvertierungGelingt");
        QTest::addColumn<int>("fragen");
        QTest::addColumn<bool>("konvertiert");
        QTest::newRow("ja") << QList<int>{0} << true << 1 << true;
        QTest::newRow("nein, dann ja") << QList<int>{1, 0} << true << 2 << true;
        QTest::newRow("zweimal nein") << QList<int>{1, 1} << true << 2 << false;
        QTest::newRow("abgebrochen") << QList<int>{2, 2} << true << 2 << false;
        QTest::newRow("Umwandlung scheitert") << QList<int>{0} << false << 1 << false;
    }
    // The old "TorvexDat.mdb" must be offered within the first 600 ms. A No or Cancel leads to one
    // second question. Conversion runs once, only after a Yes. When it fails, the old file stays
    // where it is.
    void datenbankV0()
    {
        QFETCH(QList<int>, antworten);
        QFETCH(bool, konvertierungGelingt);
        QFETCH(int, fragen);
        QFETCH(bool, konvertiert);
        schreiben(daten(QStringLiteral("TorvexDat.mdb")), "version 0 data");
        int umgewandelt = 0;
        Startablauf a;
        a.schritte.DatenbankV0Konvertieren = [&] {
            ++umgewandelt;
            return konvertierungGelingt;
        };
        QStringList gefragt;
        a.anzeige.fragen = [&](const QString &f) {
            gefragt << f;
            // The index is the number of the question just asked. Questions beyond the row's list
            // are answered with 2 (Cancel).
            return Startablauf::Antwort(antworten.value(gefragt.size() - 1, 2));
        };
        a.Form_Load();
        modTimer::TestUhrVorrücken(600);
        QCOMPARE(gefragt.size(), fragen);
        QCOMPARE(gefragt.first(), Startablauf::frageV0());
        if (fragen > 1)
            QCOMPARE(gefragt.at(1), Startablauf::frageV0Nochmal());
        // The DbV0Löschen flag is up at 600 ms exactly when conversion succeeded, and is cleared
        // again by the end of the start at 3000 ms.
        QCOMPARE(frmA.DbV0Löschen, konvertiert);
        modTimer::TestUhrVorrücken(2400);
        QCOMPARE(frmA.DbV0Löschen, false);
        const bool abgefragt = antworten.contains(0);
        // In every row a Yes is the last answer given, so a Yes anywhere means exactly one
        // conversion.
        QCOMPARE(umgewandelt, abgefragt ? 1 : 0);
        // A successful conversion moves the old file aside as "TorvexDatV0.mdb" without changing
        // its bytes.
        if (konvertiert) {
            QVERIFY(!QFileInfo::exists(daten(QStringLiteral("TorvexDat.mdb"))));
            QCOMPARE(lesen(daten(QStringLiteral("TorvexDatV0.mdb"))), QByteArray("version 0 data"));
        } else {
            QCOMPARE(lesen(daten(QStringLiteral("TorvexDat.mdb"))), QByteArray("version 0 data"));
            QVERIFY(!QFileInfo::exists(daten(QStringLiteral("TorvexDatV0.mdb"))));
        }
    }

    // A version-0 file that cannot be read is reported once, with its path,
    // and not offered for conversion; a different file there is looked at again.
    void datenbankV0Unlesbar()
    {
        schreiben(daten(QStringLiteral("TorvexDat.mdb")), "not a database");
        int umgewandelt = 0;
        QStringList gefragt, hinweise;
        // Each call is a complete start with reset settings. The second call therefore shows that
        // the earlier notice is remembered despite that reset.
        auto starten = [&] {
            EinstellungenZurücksetzen();
            Startablauf a;
            a.schritte.DatenbankV0Konvertieren = [&] { return ++umgewandelt > 0; };
            // Only the exact content "readable" counts as a readable version-0 file; the stub
            // conversion always succeeds.
            a.schritte.DatenbankV0Lesbar = [](const QString &pfad) { return lesen(pfad) == "readable"; };
            a.anzeige.fragen = [&](const QString &f) {
                gefragt << f;
                return Startablauf::Antwort::Nein;
            };
            a.anzeige.hinweisen = [&](const QString &t) { hinweise << t; };
            a.Form_Load();
            modTimer::TestUhrVorrücken(3000);
        };
        starten();
        QCOMPARE(hinweise.size(), 1);
        QVERIFY(hinweise.first().contains(QDir::toNativeSeparators(daten(QStringLiteral("TorvexDat.mdb")))));
        QVERIFY(gefragt.isEmpty());
        QCOMPARE(umgewandelt, 0);
        QVERIFY(fehlerLog().contains(QStringLiteral("TorvexDat.mdb")));
        // The next start says nothing more, and the file stays where it is.
        starten();
        QCOMPARE(hinweise.size(), 1);
        QVERIFY(gefragt.isEmpty());
        QCOMPARE(lesen(daten(QStringLiteral("TorvexDat.mdb"))), QByteArray("not a database"));
        // Another unreadable file there is reported again; a readable one is offered.
        schreiben(daten(QStringLiteral("TorvexDat.mdb")), "another broken file");
        starten();
        QCOMPARE(hinweise.size(), 2);
        schreiben(daten(QStringLiteral("TorvexDat.mdb")), "readable");
        starten();
        QCOMPARE(hinweise.size(), 2);
        // The readable file is offered. The stub answers No, so the second question follows, as in
        // the "zweimal nein" row of datenbankV0.
        QCOMPARE(gefragt.size(), 2);
        QCOMPARE(gefragt.first(), Startablauf::frageV0());
    }

    // A race database file that is none (empty, foreign) is not opened and
    // not changed; the user may put it aside and start from the shipped copy.
    // The question says what each answer does; No ends the program after
    // naming the file, which stays as it is.
    void fremdeRenndatenbank_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("antwort"); // 0 yes, 1 no
        QTest::newRow("leer, nein") << QByteArray() << 1;
        QTest::newRow("leer, ja") << QByteArray() << 0;
        QTest::newRow("fremd, nein") << QByteArray("spreadsheet") << 1;
        QTest::newRow("fremd, ja") << QByteArray("spreadsheet") << 0;
    }
    // Only the shipped content counts as a race database. On Yes, the file is moved to ".fremd",
    // the shipped copy takes its place, it counts as new, and the start goes on without a notice.
    // On No, nothing is moved, DateiTest never runs, beendenVerlangt is emitted once, and a single
    // notice names the file.
    void fremdeRenndatenbank()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(int, antwort);
        schreiben(daten(QStringLiteral("TorvexDatV1.mdb")), inhalt);
        Startablauf a;
        a.schritte.IstRenndatenbank = [](const QString &pfad) { return lesen(pfad) == "race database"; };
        alleSchritteProtokollieren(a);
        QStringList gefragt, hinweise;
        a.anzeige.fragen = [&](const QString &f) {
            gefragt << f;
            return Startablauf::Antwort(antwort);
        };
        a.anzeige.hinweisen = [&](const QString &h) { hinweise << h; };
        int beendet = 0;
        connect(&a, &Startablauf::beendenVerlangt, this, [&] { ++beendet; });
        a.Form_Load();
        modTimer::TestUhrVorrücken(3000);
        QCOMPARE(gefragt.size(), 1);
        // The question must name both files and spell out what No does.
        QVERIFY2(gefragt.first().contains(QStringLiteral("Nein: Torvex beenden")), qPrintable(gefragt.first()));
        const QString beiseite = daten(QStringLiteral("TorvexDatV1.mdb.fremd"));
        QVERIFY(gefragt.first().contains(QDir::toNativeSeparators(daten(QStringLiteral("TorvexDatV1.mdb")))));
        QVERIFY(gefragt.first().contains(QDir::toNativeSeparators(beiseite)));
        const bool dateiTest = m_log.join(QLatin1Char('|')).contains(QLatin1String("DateiTest"));
        if (antwort == 0) {
            QCOMPARE(lesen(beiseite), inhalt);
            QCOMPARE(lesen(daten(QStringLiteral("TorvexDatV1.mdb"))), QByteArray("race database"));
            QVERIFY(a.NeueDatenbank);
            QVERIFY(dateiTest);
            QCOMPARE(beendet, 0);
            QVERIFY(hinweise.isEmpty());
            QVERIFY(m_log.join(QLatin1Char('|')).contains(QLatin1String("StartfensterZeigen")));
        } else {
            QCOMPARE(lesen(daten(QStringLiteral("TorvexDatV1.mdb"))), inhalt);
            QVERIFY(!QFileInfo::exists(beiseite));
            QVERIFY(!dateiTest);
            QCOMPARE(beendet, 1);
            QCOMPARE(hinweise.size(), 1);
            QVERIFY(hinweise.first().contains(QDir::toNativeSeparators(daten(QStringLiteral("TorvexDatV1.mdb")))));
            QVERIFY(!m_log.join(QLatin1Char('|')).contains(QLatin1String("StartfensterZeigen")));
        }
    }

    // A "Text.mdb" that cannot be read is named to the user once, the entry
    // in "Fehler.txt" names it too, and the start goes on with the built-in
    // texts; the shipped catalogue is read without a word.
    void unlesbarerTextkatalog_data()
    {
        // Empty selects the real shipped catalogue, so "leer" uses a single zero byte to stay
        // non-empty.
        QTest::addColumn<QByteArray>("inhalt"); // empty: the shipped catalogue
        QTest::addColumn<bool>("gemeldet");
        QTest::newRow("Text") << QByteArray("Dies ist kein Textkatalog.\n").repeated(100) << true;
        QTest::newRow("leer") << QByteArray("\0", 1) << true;
        QTest::newRow("ausgeliefert") << QByteArray() << false;
    }
    void unlesbarerTextkatalog()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, gemeldet);
        const QString katalog = daten(QStringLiteral("Text.mdb"));
        if (inhalt.isEmpty()) {
            // The real catalogue comes from the compile-time ZK_SHARE_DIR, not from m_share, whose
            // "TEXT.001" holds only a placeholder. The permissions are set so the copy can be
            // written even if the source is read-only.
            const QString geliefert = QDir(QStringLiteral(ZK_SHARE_DIR)).filePath(QStringLiteral("text.001"));
            QVERIFY2(QFile::copy(geliefert, katalog), qPrintable(geliefert));
            QFile::setPermissions(katalog, QFile::ReadOwner | QFile::WriteOwner);
        } else {
            schreiben(katalog, inhalt);
        }
        Startablauf a;
        alleSchritteProtokollieren(a);
        // Reads the texts for real, so the catalogue file is actually opened while the other steps
        // only record.
        a.schritte.TexteIni = [] {
            modT::TexteIni();
            modT::MldIni();
        };
        QStringList hinweise, gefragt;
        a.anzeige.hinweisen = [&](const QString &t) { hinweise << t; };
        a.anzeige.fragen = [&](const QString &f) {
            gefragt << f;
            return Startablauf::Antwort::Nein;
        };
        a.Form_Load();
        modTimer::TestUhrVorrücken(3000);
        QVERIFY(gefragt.isEmpty());
        QVERIFY(m_log.join(QLatin1Char('|')).contains(QLatin1String("StartfensterZeigen")));
        // A change of language reads the texts again and says nothing more.
        modT::TexteIni();
        if (!gemeldet) {
            QCOMPARE(hinweise, QStringList());
            QVERIFY(!modT::text(1).isEmpty());
            return;
        }
        QCOMPARE(hinweise.size(), 1);
        QVERIFY2(hinweise.first().contains(QDir::toNativeSeparators(katalog)), qPrintable(hinweise.first()));
        QVERIFY(fehlerLog().contains(QStringLiteral("Text.mdb kann nicht gelesen werden: ") + katalog));
        // The built-in texts stand in, and the file is left as it was.
        for (const modT::Vorgabe &v : modT::vorgaben())
            QCOMPARE(modT::text(v.nr), QString::fromUtf8(v.d));
        QCOMPARE(lesen(katalog), inhalt);
    }

    // Nothing can be written: the user is told, names the folder, and the
    // program goes on read-only only when the user says so.
    void nichtBeschreibbar_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::newRow("weiter nur lesend") << 0;
        QTest::newRow("nein beendet") << 1;
        QTest::newRow("abgebrochen beendet") << 2;
    }
    // A folder named "Text.mdb" cannot be opened for writing. Answer 0 continues read-only
    // (NurLesen). No and Cancel both emit beendenVerlangt before DateiTest, so no start window
    // appears.
    void nichtBeschreibbar()
    {
        QFETCH(int, antwort);
        // "Text.mdb" that cannot be opened for writing (here: a folder).
        QVERIFY(QDir(Datenordner::pfad()).mkpath(QStringLiteral("Text.mdb")));
        Startablauf a;
        alleSchritteProtokollieren(a);
        QStringList gefragt;
        a.anzeige.fragen = [&](const QString &f) {
            gefragt << f;
            return Startablauf::Antwort(antwort);
        };
        int beendet = 0;
        connect(&a, &Startablauf::beendenVerlangt, this, [&] { ++beendet; });
        a.Form_Load();
        modTimer::TestUhrVorrücken(3000);
        QCOMPARE(gefragt.size(), 1);
        QVERIFY(gefragt.first().contains(QDir::toNativeSeparators(daten(QStringLiteral("Text.mdb")))));
        const QString log = m_log.join(QLatin1Char('|'));
        if (antwort == 0) {
            QVERIFY(a.NurLesen);
            QCOMPARE(beendet, 0);
            QVERIFY(log.contains(QLatin1String("StartfensterZeigen")));
        } else {
            QCOMPARE(beendet, 1);
            QVERIFY(!log.contains(QLatin1String("DateiTest")));
            QVERIFY(!log.contains(QLatin1String("StartfensterZeigen")));
        }
        // Removes the folder standing in for the catalogue.
        QDir(daten(QStringLiteral("Text.mdb"))).removeRecursively();
    }

    // nichtBeschreibbar returns the native paths that fail, and an empty list when all can be
    // written. Checking an existing file must leave its content unchanged.
    void beschreibbarPruefen()
    {
        const QString ordner = Datenordner::pfad();
        schreiben(daten(QStringLiteral("TorvexDatV1.mdb")), "race database");
        QCOMPARE(Dateien::nichtBeschreibbar(ordner, {QStringLiteral("TorvexDatV1.mdb"), QStringLiteral("Text.mdb")}),
                 QStringList());
        QCOMPARE(lesen(daten(QStringLiteral("TorvexDatV1.mdb"))), QByteArray("race database"));
        // A folder where no file can be made.
        QCOMPARE(Dateien::nichtBeschreibbar(QStringLiteral("/proc/1"), {}), QStringList{QStringLiteral("/proc/1")});
        // A folder that does not exist yields one entry.
        QCOMPARE(Dateien::nichtBeschreibbar(daten(QStringLiteral("fehlt")), {}).size(), 1);
        // A database that cannot be opened for writing.
        QVERIFY(QDir(ordner).mkpath(QStringLiteral("Text.mdb")));
        // Only the blocked name is listed; the writable database beside it is not.
        QCOMPARE(Dateien::nichtBeschreibbar(ordner, {QStringLiteral("TorvexDatV1.mdb"), QStringLiteral("Text.mdb")}),
                 QStringList{QDir::toNativeSeparators(daten(QStringLiteral("Text.mdb")))});
        QDir(daten(QStringLiteral("Text.mdb"))).removeRecursively();
    }

    // One Torvex per data folder; the lock of a program that died is taken over.
    void einzelstart()
    {
        const QString ordner = Datenordner::pfad();
        {
            // The second attempt from the same process is refused and reported as another instance
            // running, and the message names the data folder.
            Einzelstart::Ergebnis erster = Einzelstart::sperren(ordner);
            QVERIFY(erster.sperre);
            QVERIFY(!erster.andererLäuft);
            Einzelstart::Ergebnis zweiter = Einzelstart::sperren(ordner);
            QVERIFY(!zweiter.sperre);
            QVERIFY(zweiter.andererLäuft);
            QVERIFY(Einzelstart::meldungText(ordner).contains(QDir::toNativeSeparators(ordner)));
        }
        // Released at the end: the next start gets it.
        QVERIFY(Einzelstart::sperren(ordner).sperre);
        // A lock left by a program that no longer runs.
        QProcess p;
        // A process that has already finished supplies a pid that no longer runs. 999999 is used
        // only if no pid was obtained.
        p.start(QStringLiteral("/bin/true"));
        QVERIFY(p.waitForFinished());
        const qint64 tot = p.processId() > 0 ? p.processId() : 999999;
        // Writes the lines QLockFile stores, pid, application name and host name. A lock whose
        // process is gone on this host is stale and taken over.
        schreiben(QDir(ordner).filePath(Einzelstart::sperrName()),
                  QByteArray::number(tot) + "\nTorvex\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        Einzelstart::Ergebnis nachAbsturz = Einzelstart::sperren(ordner);
        QVERIFY(nachAbsturz.sperre);
        QVERIFY(!nachAbsturz.andererLäuft);
    }

    // An existing "TorvexDatV0.mdb" is never replaced. The next old database goes to
    // "TorvexDatV0-1.mdb".
    void datenbankV0SicherungNieUeberschrieben()
    {
        schreiben(daten(QStringLiteral("TorvexDat.mdb")), "second old database");
        schreiben(daten(QStringLiteral("TorvexDatV0.mdb")), "first old database");
        QVERIFY(Dateien::DatenbankV0Wegräumen());
        QCOMPARE(lesen(daten(QStringLiteral("TorvexDatV0.mdb"))), QByteArray("first old database"));
        QCOMPARE(lesen(daten(QStringLiteral("TorvexDatV0-1.mdb"))), QByteArray("second old database"));
        QVERIFY(!QFileInfo::exists(daten(QStringLiteral("TorvexDat.mdb"))));
        // A copy never replaces an existing file.
        QVERIFY(!Dateien::kopierenGeprüft(daten(QStringLiteral("TorvexDatV0.mdb")),
                                          daten(QStringLiteral("TorvexDatV0-1.mdb"))));
        QCOMPARE(lesen(daten(QStringLiteral("TorvexDatV0-1.mdb"))), QByteArray("second old database"));
    }

    void timeOutStartetSuche_data()
    {
        QTest::addColumn<bool>("simulation");
        QTest::addColumn<QList<qint64>>("suchen");
        // With an interface, a search starts at 5000 ms. Resetting the counter at 7500 ms, as when
        // the interface answers, puts the next search at 12000 ms. In simulation, no search
        // happens.
        QTest::newRow("Schnittstelle") << false << QList<qint64>{5000, 12000};
        QTest::newRow("Simulation") << true << QList<qint64>{};
    }
    void timeOutStartetSuche()
    {
        QFETCH(bool, simulation);
        QFETCH(QList<qint64>, suchen);
        frmA.DemoVersion = simulation;
        int timeOut = 0;
        QList<qint64> gesucht;
        Startablauf a;
        a.schritte.TimeOutErhöhen = [&] { return ++timeOut; };
        a.schritte.PortSucheStarten = [&] { gesucht << modTimer::PcZeitMs(); };
        // Timer2 is started directly, without Form_Load, so only the time-out logic runs.
        a.Timer2.start();
        modTimer::TestUhrVorrücken(7500);
        timeOut = 0; // the interface was heard
        modTimer::TestUhrVorrücken(4500);
        QCOMPARE(gesucht, suchen);
    }

    void tasten_data()
    {
        QTest::addColumn<QList<int>>("tasten");
        QTest::addColumn<bool>("simulation");
        QTest::addColumn<QStringList>("aufrufe");
        // F12 alone, or F12 before F1, is accepted but does nothing. Only F1 followed later by F12
        // switches to simulation, even with another key in between. The switch closes the
        // interface, turns label1 on and sets the counters to the lane count (6). F4, F5 and F6
        // switch all lanes on, switch them off and open the lane-power window.
        QTest::newRow("F12 allein") << QList<int>{Qt::Key_F12} << false << QStringList{};
        QTest::newRow("F12 vor F1") << QList<int>{Qt::Key_F12, Qt::Key_F1} << false << QStringList{};
        QTest::newRow("F1, F12") << QList<int>{Qt::Key_F1, Qt::Key_F12} << true
                                 << QStringList{"schliessen", "label1 1", "zähler 6"};
        QTest::newRow("F1, anderes, F12") << QList<int>{Qt::Key_F1, Qt::Key_F4, Qt::Key_F12} << true
                                          << QStringList{"ein", "schliessen", "label1 1", "zähler 6"};
        QTest::newRow("Bahnstrom") << QList<int>{Qt::Key_F4, Qt::Key_F5, Qt::Key_F6} << false
                                   << QStringList{"ein", "aus", "fenster"};
    }
    void tasten()
    {
        QFETCH(QList<int>, tasten);
        QFETCH(bool, simulation);
        QFETCH(QStringList, aufrufe);
        frmA.AnzahlSpuren = 6;
        QStringList log;
        Startablauf a;
        a.schritte.AlleSpurenEin = [&] { log << "ein"; };
        a.schritte.AlleSpurenAus = [&] { log << "aus"; };
        a.schritte.SpurStromFenster = [&] { log << "fenster"; };
        a.schritte.SchnittstelleSchliessen = [&] { log << "schliessen"; };
        a.schritte.SimulationZählerSetzen = [&](int n) { log << QStringLiteral("zähler %1").arg(n); };
        a.anzeige.label1Setzen = [&](bool an) { log << QStringLiteral("label1 %1").arg(an); };
        for (int t : tasten)
            QVERIFY(a.taste(t));
        // An unhandled key returns false.
        QVERIFY(!a.taste(Qt::Key_A));
        QCOMPARE(frmA.DemoVersion, simulation);
        QCOMPARE(log, aufrufe);
    }

    // Torvex's steps: every one is there, but the interface time-out (the
    // interface supervises its link itself).
    void torvexSchritte()
    {
        const Startablauf::Schritte s = Startablauf::Schritte::torvex();
        // Every Torvex step is set except TimeOutErhöhen, which stays empty.
        QVERIFY(s.DateiTest && s.IstRenndatenbank && s.DatenbankV0Lesbar && s.DatenbankV0Konvertieren);
        QVERIFY(s.BahnSuchen && s.ErsteBahn && s.TexteIni && s.TafelAnwenden && s.BahnBestzeitenLaden);
        QVERIFY(s.RennfensterLaden && s.SchnittstelleZeigen && s.SetupFensterLaden && s.SchnittstellenTimerStarten);
        QVERIFY(s.DurchgangZurücksetzen && s.AbfrageDatenLöschen && s.PortSucheStarten);
        QVERIFY(s.AlleSpurenEin && s.AlleSpurenAus && s.SpurStromFenster);
        QVERIFY(s.SchnittstelleSchliessen && s.SimulationZählerSetzen);
        QVERIFY(!s.TimeOutErhöhen);
    }

    // Torvex's database steps on the shipped race database: it is a race
    // database, it opens, and the current track is found by id, or the
    // first track when the id is gone.
    void torvexBahnWahl_data()
    {
        QTest::addColumn<int>("gespeichert");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("Bahn 1 vorhanden") << 1 << 1;
        QTest::newRow("Bahn 7 gelöscht") << 7 << 1;
    }
    // Runs against the real shipped race database. IstRenndatenbank rejects the text catalogue,
    // and DateiTest opens the track record set. BahnWählen keeps the stored id 1, or falls back to
    // track 1 for the deleted id 7, and leaves the record set on the chosen track.
    void torvexBahnWahl()
    {
        QFETCH(int, gespeichert);
        QFETCH(int, erwartet);
        const QString db = daten(QStringLiteral("TorvexDatV1.mdb"));
        QVERIFY(QFile::copy(QDir(QStringLiteral(ZK_SHARE_DIR)).filePath(QStringLiteral("TorvexDatV1.001")), db));
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        const Startablauf::Schritte s = Startablauf::Schritte::torvex();
        QVERIFY(s.IstRenndatenbank(db));
        QVERIFY(!s.IstRenndatenbank(QDir(QStringLiteral(ZK_SHARE_DIR)).filePath(QStringLiteral("text.001"))));
        s.DateiTest();
        QVERIFY(modDB::RsBahn().istOffen());
        QCOMPARE(s.BahnSuchen(gespeichert), gespeichert == erwartet);
        QCOMPARE(s.ErsteBahn(), std::optional<int32_t>(1));
        Startablauf a;
        a.schritte.BahnSuchen = s.BahnSuchen;
        a.schritte.ErsteBahn = s.ErsteBahn;
        frmA.parBahnId = gespeichert;
        a.BahnWählen();
        QCOMPARE(frmA.parBahnId, erwartet);
        QCOMPARE(modDB::RsBahn().ganzzahl(QStringLiteral("id")), qint64(erwartet));
        // With the database closed, both track steps report that nothing was found.
        modDB::DatenbankSchliessen();
        // With the record set closed there is no track to choose.
        QVERIFY(!s.BahnSuchen(1));
        QVERIFY(!s.ErsteBahn());
    }
};

ZK_TEST_MAIN(TstStartablauf)
#include "tst_startablauf.moc"
