// Lexivo's command line: help, version and the catalogue file to edit.
#include "catalogue_editor/logik/LexivoAufruf.h"
#include "catalogue_editor/logik/LexivoStart.h"
#include "shell/modT.h"
#include "shell/testsupport/ZkTest.h"

#include <QProcess>

using lexivo::LexivoAufruf;
using Art = LexivoAufruf::Art;
// Registers the enum with Qt's type system so it can serve as a data column in QTest tables and in
// QFETCH.
Q_DECLARE_METATYPE(LexivoAufruf::Art)

class TstLexivoAufruf : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString datei(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

private slots:
    // Creates an empty Katalog.mdb in the temporary folder and makes that folder current, so
    // relative names in the tables resolve to it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile f(datei("Katalog.mdb"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QDir::setCurrent(m_dir.path());
    }

    void lesen_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<Art>("art");
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("imText");
        QTest::newRow("nothing") << QStringList{} << Art::Starten << QString() << QString();
        QTest::newRow("file, absolute") << QStringList{datei("Katalog.mdb")} << Art::Starten
                                        << datei("Katalog.mdb") << QString();
        // "./Katalog.mdb" comes back as the absolute path in the temporary folder.
        QTest::newRow("file, relative") << QStringList{"./Katalog.mdb"} << Art::Starten << datei("Katalog.mdb")
                                        << QString();
        // Each failing case puts into the text what went wrong: the missing name, the folder's
        // path, "one" for a second file, or the unknown option's name.
        QTest::newRow("missing file") << QStringList{"Fehlt.mdb"} << Art::Fehler << QString()
                                      << QStringLiteral("Fehlt.mdb");
        QTest::newRow("a folder") << QStringList{m_dir.path()} << Art::Fehler << QString() << m_dir.path();
        QTest::newRow("two files") << QStringList{"Katalog.mdb", "Katalog.mdb"} << Art::Fehler << QString()
                                   << QStringLiteral("one");
        QTest::newRow("help") << QStringList{"--help"} << Art::Hilfe << QString() << QStringLiteral("catalogue");
        QTest::newRow("version") << QStringList{"--version"} << Art::Version << QString() << QStringLiteral("7.6");
        QTest::newRow("unknown option") << QStringList{"--sprache=D"} << Art::Fehler << QString()
                                        << QStringLiteral("sprache");
    }
    void lesen()
    {
        QFETCH(QStringList, argumente);
        QFETCH(Art, art);
        QFETCH(QString, datei);
        QFETCH(QString, imText);
        // The version answer is taken from the application version, so the "7.6" row depends on
        // this line.
        QCoreApplication::setApplicationVersion(QStringLiteral("7.6"));
        // The list starts with a program name, as a real argument list does, so only what follows
        // is read as options and file.
        const LexivoAufruf a = lexivo::befehlszeileLesen(QStringList{QStringLiteral("lexivo")} + argumente);
        QCOMPARE(a.art, art);
        QCOMPARE(a.datei, datei);
        QVERIFY2(a.text.contains(imText), qPrintable(a.text));
    }

    // The toolkit's own options are passed over; every other option is
    // judged before the windowing starts.
    void toolkitOptionen_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<Art>("art");
        // "-platform" is passed over together with its value, so "offscreen" is not taken for a
        // file and Katalog.mdb is.
        QTest::newRow("-platform") << QStringList{"-platform", "offscreen", "Katalog.mdb"} << Art::Starten;
        QTest::newRow("-style= -reverse") << QStringList{"-style=fusion", "-reverse"} << Art::Starten;
        // Passing over a toolkit option does not excuse an unknown one after it.
        QTest::newRow("unknown after -platform") << QStringList{"-platform", "xcb", "--bogus"} << Art::Fehler;
    }
    void toolkitOptionen()
    {
        QFETCH(QStringList, argumente);
        QFETCH(Art, art);
        QCOMPARE(lexivo::befehlszeileLesen(QStringList{QStringLiteral("lexivo")} + argumente).art, art);
    }

    // The built program without any display (and with the X11 platform
    // asked for): help and a wrong option are answered on the terminal, and
    // the program ends by itself.
    void programmOhneAnzeige_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("ausgabe"); // on stdout for 0, on stderr otherwise
        // Exit code 2 marks a rejected command line, 0 a help answer.
        QTest::newRow("--bogus") << QStringList{"--bogus"} << 2 << QStringLiteral("Unknown option 'bogus'");
        QTest::newRow("-platform xcb --bogus") << QStringList{"-platform", "xcb", "--bogus"} << 2
                                               << QStringLiteral("Unknown option 'bogus'");
        QTest::newRow("missing file") << QStringList{"Fehlt.mdb"} << 2 << QStringLiteral("Fehlt.mdb");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << QStringLiteral("catalogue");
    }
    void programmOhneAnzeige()
    {
        QFETCH(QStringList, argumente);
        QFETCH(int, exitCode);
        QFETCH(QString, ausgabe);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With no display variables and the X11 platform forced, windowing cannot start, so a
        // correct answer shows the command line was judged first.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess p;
        p.setProcessEnvironment(env);
        // ZK_LEXIVO gives the path of the built program.
        p.start(QStringLiteral(ZK_LEXIVO), argumente);
        // A program hanging on the absent display fails here after thirty seconds.
        QVERIFY2(p.waitForFinished(30000), "the program did not end");
        const QString aus = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QString fehler = QString::fromLocal8Bit(p.readAllStandardError());
        // A crash shows as an abnormal exit, and its stderr is printed then.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(fehler));
        QCOMPARE(p.exitCode(), exitCode);
        // The expected text is looked for on stdout after success and on stderr after an error.
        QVERIFY2((exitCode == 0 ? aus : fehler).contains(ausgabe), qPrintable(aus + fehler));
    }

    // "--version" names the version of Torvex beside it (one release).
    void versionWieTorvex()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZK_LEXIVO), {QStringLiteral("--version")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        // The whole of stdout is exactly one line: the program name and the version.
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()),
                 QStringLiteral("Lexivo ") + modT::programmVersion() + QLatin1Char('\n'));
        // modT's version text carries the same version number.
        QCOMPARE(modT::versionText(), QStringLiteral("Torvex ") + modT::programmVersion());
    }

    // The named file is the one the start object opens.
    void dateiWirdGeoeffnet()
    {
        lexivo::LexivoStart start;
        start.katalogDatei = datei("Katalog.mdb");
        // A set katalogDatei is used as the path unchanged; with it cleared the path ends in the
        // default file name Text.mdb.
        QCOMPARE(start.dateiPfad(), datei("Katalog.mdb"));
        start.katalogDatei.clear();
        QCOMPARE(QFileInfo(start.dateiPfad()).fileName(), QStringLiteral("Text.mdb"));
    }
};

ZK_TEST_MAIN(TstLexivoAufruf)
#include "tst_lexivo_aufruf.moc"
