// Torvex's command line: what each call yields, and that a run's data
// folder and port mapping take effect without touching the settings.
#include "app/Befehlszeile.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/modT.h"
#include "shell/testsupport/ZkTest.h"

#include <QProcess>

using Art = TorvexAufruf::Art;
// Registers Art as a metatype so the data functions can hold it in an Art column and QFETCH can
// read it back out of each row.
Q_DECLARE_METATYPE(TorvexAufruf::Art)

class TstBefehlszeile : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the arguments after the program name, the expected kind, data folder, ports
    // and simulation flag, and a piece of text the result's text must contain. The folder, ports
    // and flag are checked only for rows that expect Starten.
    void lesen_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<Art>("art");
        QTest::addColumn<QString>("daten");
        QTest::addColumn<QStringList>("ports");   // "n=path" in port order
        QTest::addColumn<bool>("simulation");
        QTest::addColumn<QString>("imText");

        // A relative --data is resolved against the current working directory and cleaned, so
        // "rennen/../daten" is expected as "<cwd>/daten".
        const QString absolut = QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("rennen/../daten")));
        // An empty QString is contained in every text, so rows that give no expected text check
        // only the kind.
        QTest::newRow("nothing") << QStringList{} << Art::Starten << QString() << QStringList{} << false << QString();
        // The three help spellings each check a different option in the help text, so together
        // they show --port, --data and --simulation are all listed.
        QTest::newRow("help") << QStringList{"--help"} << Art::Hilfe << QString() << QStringList{} << false
                              << QStringLiteral("--port <N=PATH>");
        QTest::newRow("help-all") << QStringList{"--help-all"} << Art::Hilfe << QString() << QStringList{} << false
                                  << QStringLiteral("--data <DIR>");
        QTest::newRow("-h") << QStringList{"-h"} << Art::Hilfe << QString() << QStringList{} << false
                            << QStringLiteral("--simulation");
        // "9.8" is the version that lesen sets on the application just before parsing.
        QTest::newRow("version") << QStringList{"--version"} << Art::Version << QString() << QStringList{} << false
                                 << QStringLiteral("9.8");
        QTest::newRow("data, relative") << QStringList{"--data", "rennen/../daten"} << Art::Starten << absolut
                                        << QStringList{} << false << QString();
        // The trailing slash is cleaned away: "/srv/bahn/" is expected as "/srv/bahn".
        QTest::newRow("data=") << QStringList{"--data=/srv/bahn/"} << Art::Starten << QStringLiteral("/srv/bahn")
                               << QStringList{} << false << QString();
        // A value of only a space counts as missing, and the error text names the option.
        QTest::newRow("data empty") << QStringList{"--data", " "} << Art::Fehler << QString() << QStringList{}
                                    << false << QStringLiteral("--data");
        // Here the option name without its dashes must appear, as for an unknown option.
        QTest::newRow("data without value") << QStringList{"--data"} << Art::Fehler << QString() << QStringList{}
                                            << false << QStringLiteral("data");
        // Port 3 is given before port 1, yet the expected list starts with 1. The ports come out
        // ordered by number, because lesen walks them in key order.
        QTest::newRow("ports") << QStringList{"--port", "3=/tmp/zk-track", "--port", "1=/dev/ttyUSB0"}
                               << Art::Starten << QString()
                               << QStringList{"1=/dev/ttyUSB0", "3=/tmp/zk-track"} << false << QString();
        // A second --port for the same number replaces the first, leaving one entry, "1=/b".
        QTest::newRow("port again") << QStringList{"--port", "1=/a", "--port", "1=/b"} << Art::Starten << QString()
                                    << QStringList{"1=/b"} << false << QString();
        // Ten is accepted; with 0 and 11 failing below, these rows accept numbers 1 to 10.
        QTest::newRow("port 10") << QStringList{"--port", "10=/dev/ttyS9"} << Art::Starten << QString()
                                 << QStringList{"10=/dev/ttyS9"} << false << QString();
        // Zero, eleven, a non-number, an empty path, a missing '=' and an empty number each fail.
        // The error text must quote the offending value, which also names the row.
        for (const char *falsch : {"0=/dev/ttyS0", "11=/dev/ttyS0", "x=/dev/ttyS0", "1=", "/dev/ttyUSB0", "=/a"})
            QTest::newRow(qPrintable(QStringLiteral("port %1").arg(QLatin1String(falsch))))
                << QStringList{"--port", QString::fromLatin1(falsch)} << Art::Fehler << QString() << QStringList{}
                << false << QString::fromLatin1(falsch);
        QTest::newRow("simulation") << QStringList{"--simulation"} << Art::Starten << QString() << QStringList{}
                                    << true << QString();
        // The error names the option without its dashes, "turbo".
        QTest::newRow("unknown option") << QStringList{"--turbo"} << Art::Fehler << QString() << QStringList{}
                                        << false << QStringLiteral("turbo");
        // A bare argument that is not an option is refused rather than taken as a file.
        QTest::newRow("stray argument") << QStringList{"Text.mdb"} << Art::Fehler << QString() << QStringList{}
                                        << false << QStringLiteral("Text.mdb");
    }
    // "torvex" is put in front of the arguments because the parser reads the first entry as the
    // program name, as in argv.
    void lesen()
    {
        QFETCH(QStringList, argumente);
        QFETCH(Art, art);
        QFETCH(QString, daten);
        QFETCH(QStringList, ports);
        QFETCH(bool, simulation);
        QFETCH(QString, imText);
        // This must come before the parse, or the --version row would not find "9.8" in the text.
        QCoreApplication::setApplicationVersion(QStringLiteral("9.8"));
        const TorvexAufruf a = TorvexBefehlszeileLesen(QStringList{QStringLiteral("torvex")} + argumente);
        QCOMPARE(a.art, art);
        QVERIFY2(a.text.contains(imText), qPrintable(a.text));
        // Help, version and error results carry only their text, so nothing more is compared for
        // them.
        if (art != Art::Starten)
            return;
        QCOMPARE(a.datenOrdner, daten);
        QStringList p;
        // The map is turned back into "n=path" strings in its own key order, so the comparison
        // checks both the contents and the order.
        for (auto it = a.ports.cbegin(); it != a.ports.cend(); ++it)
            p << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        QCOMPARE(p, ports);
        QCOMPARE(a.simulation, simulation);
    }

    // The toolkit's own options are passed over, with their values; every
    // other option is judged before the windowing starts.
    void toolkitOptionen_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<Art>("art");
        QTest::addColumn<bool>("simulation");
        // -platform takes its value with it, so "offscreen" is not a stray argument and
        // --simulation after it is still read.
        QTest::newRow("-platform") << QStringList{"-platform", "offscreen", "--simulation"} << Art::Starten << true;
        // The toolkit option is also recognised with two dashes.
        QTest::newRow("--platform") << QStringList{"--platform", "xcb"} << Art::Starten << false;
        // A value after '=' and the option -reverse, which takes no value, are both passed over.
        QTest::newRow("-style=") << QStringList{"-style=fusion", "-reverse", "--simulation"} << Art::Starten << true;
        QTest::newRow("-stylesheet FILE") << QStringList{"-stylesheet", "a.qss"} << Art::Starten << false;
        // A value-taking toolkit option at the very end, with nothing after it, is not an error.
        QTest::newRow("-platform last") << QStringList{"--simulation", "-platform"} << Art::Starten << true;
        // Skipping the toolkit option's value does not skip what follows: --turbo is still judged
        // and refused.
        QTest::newRow("unknown after -platform") << QStringList{"-platform", "xcb", "--turbo"} << Art::Fehler << false;
        // An unknown single-dash option is refused; only the toolkit's own are passed over.
        QTest::newRow("unknown single dash") << QStringList{"-turbo"} << Art::Fehler << false;
        // After "--", "-reverse" is a plain argument and is refused as stray.
        QTest::newRow("after --") << QStringList{"--", "-reverse"} << Art::Fehler << false;
    }
    void toolkitOptionen()
    {
        QFETCH(QStringList, argumente);
        QFETCH(Art, art);
        QFETCH(bool, simulation);
        const TorvexAufruf a = TorvexBefehlszeileLesen(QStringList{QStringLiteral("torvex")} + argumente);
        QCOMPARE(a.art, art);
        // The flag is compared only for rows that start, because a failed parse carries no flag.
        if (art == Art::Starten)
            QCOMPARE(a.simulation, simulation);
    }

    // The built program without any display (and with the X11 platform
    // asked for, which cannot start without one): help, version and a wrong
    // option are answered on the terminal, and the program ends by itself.
    void programmOhneAnzeige_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("ausgabe"); // on stdout for 0, on stderr otherwise
        // Errors end with exit code 2 and write to stderr, while help ends with 0 and writes to
        // stdout.
        QTest::newRow("--bogus") << QStringList{"--bogus"} << 2 << QStringLiteral("Unknown option 'bogus'");
        QTest::newRow("-bogus") << QStringList{"-bogus"} << 2 << QStringLiteral("Unknown option");
        QTest::newRow("-platform xcb --bogus") << QStringList{"-platform", "xcb", "--bogus"} << 2
                                               << QStringLiteral("Unknown option 'bogus'");
        QTest::newRow("wrong port") << QStringList{"--port", "11=/dev/ttyS0"} << 2 << QStringLiteral("--port wants");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << QStringLiteral("--simulation");
    }
    void programmOhneAnzeige()
    {
        QFETCH(QStringList, argumente);
        QFETCH(int, exitCode);
        QFETCH(QString, ausgabe);
        // The temporary folder becomes TORVEX_HOME, so the final check sees anything the program
        // wrote there; it is removed at the end of the test.
        QTemporaryDir daten;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both display variables are removed, so neither an X11 nor a Wayland display is
        // reachable. With xcb forced, a program that went on to build its windows could not start.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("TORVEX_HOME"), daten.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZK_TORVEX), argumente);
        // A program that hangs instead of answering fails after 30 s.
        QVERIFY2(p.waitForFinished(30000), "the program did not end");
        const QString aus = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QString fehler = QString::fromLocal8Bit(p.readAllStandardError());
        // A crash would not be a normal exit; stderr is shown to explain it.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(fehler));
        QCOMPARE(p.exitCode(), exitCode);
        // The expected text is looked for on stdout when the exit code is 0 and on stderr
        // otherwise, and both are printed on failure.
        QVERIFY2((exitCode == 0 ? aus : fehler).contains(ausgabe), qPrintable(aus + fehler));
        // Nothing was started: the data folder stays empty.
        QCOMPARE(QDir(daten.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // "--version" names the version that the main window and every report
    // show, without a display.
    void versionWieImFenster()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZK_TORVEX), {QStringLiteral("--version")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // The output must be exactly the version text plus one newline, with nothing else printed.
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()), modT::versionText() + QLatin1Char('\n'));
        // The version text ends with a space and the bare program version, so the two cannot drift
        // apart.
        QVERIFY(modT::versionText().endsWith(QLatin1Char(' ') + modT::programmVersion()));
    }

    // The run's choices come before the settings and are not stored.
    void anwenden()
    {
        // A fresh temporary folder, so "bahn" under it cannot exist before TorvexAufrufAnwenden
        // runs.
        QTemporaryDir dir;
        // Stored paths for COM1 and COM2 give the baseline that the command line must override for
        // port 1 only.
        Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Ports"), QStringLiteral("COM1"),
                                        QStringLiteral("/dev/ttyS0"));
        Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Ports"), QStringLiteral("COM2"),
                                        QStringLiteral("/dev/ttyS1"));
        const TorvexAufruf a = TorvexBefehlszeileLesen(
            {QStringLiteral("torvex"), QStringLiteral("--data"), dir.filePath(QStringLiteral("bahn")),
             QStringLiteral("--port"), QStringLiteral("1=/tmp/zk-track")});
        TorvexAufrufAnwenden(a);
        QCOMPARE(Datenordner::pfad(), dir.filePath(QStringLiteral("bahn")));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("bahn"))).isDir());
        // Port 1 comes from the command line, and port 2 falls back to the stored COM2 path.
        QCOMPARE(PortPfad(1), QStringLiteral("/tmp/zk-track"));
        QCOMPARE(PortPfad(2), QStringLiteral("/dev/ttyS1"));
        // The stored COM1 value is unchanged, so the run's port was never written to the settings.
        QCOMPARE(Einstellungsspeicher::lesen(QStringLiteral("Torvex11"), QStringLiteral("Ports"),
                                             QStringLiteral("COM1"), QString()),
                 QStringLiteral("/dev/ttyS0"));
    }
};

ZK_TEST_MAIN(TstBefehlszeile)
#include "tst_befehlszeile.moc"
