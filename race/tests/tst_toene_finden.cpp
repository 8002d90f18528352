// Finding a sound file from its settings name: the factory names are lower
// case, the shipped files capitalised, and a case-sensitive file system must
// still find every one of them.
#include "race/modSound.h"
#include "shell/Dateien.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/testsupport/ZkTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using S = StartfensterDaten;

// All tests read the program's own settings object frmA and its folders, so initTestCase has to
// run first and fill frmA with the factory values.
class TstToeneFinden : public QObject {
    Q_OBJECT

    static void leereDatei(const QString &pfad, const QByteArray &inhalt)
    {
        // Writes the given bytes as the file's content; if the file cannot be opened, the test
        // fails, but QVERIFY returns only from this helper.
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }

private slots:
    // Runs once before all rows: the settings are read and evaluated so that every sound member of
    // frmA holds its factory name.
    void initTestCase()
    {
        // A fresh store: the first start writes and reads the factory values.
        AlteEinstellungenÜbernehmen();
        EinstellungenLesen();
        ParameterAuswerten();
    }

    void werksnamenFindenAusgelieferteDatei_data()
    {
        // Each row holds a pointer to a QString member of StartfensterDaten, so one test body can
        // read any sound setting through frmA.*mitglied.
        QTest::addColumn<QString S::*>("mitglied");
        QTest::newRow("parSoundPersBestzeit") << &S::parSoundPersBestzeit;
        QTest::newRow("parSoundBahnrekord") << &S::parSoundBahnrekord;
        QTest::newRow("parSoundStart") << &S::parSoundStart;
        QTest::newRow("parSoundStart4") << &S::parSoundStart4;
        QTest::newRow("parSoundStart3") << &S::parSoundStart3;
        QTest::newRow("parSoundStart2") << &S::parSoundStart2;
        QTest::newRow("parSoundStart1") << &S::parSoundStart1;
        QTest::newRow("parSoundStart0") << &S::parSoundStart0;
        QTest::newRow("parSoundPause") << &S::parSoundPause;
        QTest::newRow("parSoundRennende") << &S::parSoundRennende;
        QTest::newRow("parSound5") << &S::parSound5;
        QTest::newRow("parSoundRest1") << &S::parSoundRest1;
        QTest::newRow("parSoundRest2") << &S::parSoundRest2;
        QTest::newRow("parSoundRes2") << &S::parSoundRes2;
        QTest::newRow("parSoundRes3") << &S::parSoundRes3;
        QTest::newRow("parSoundRes4") << &S::parSoundRes4;
        QTest::newRow("parSoundRes5") << &S::parSoundRes5;
        QTest::newRow("parSoundRes6") << &S::parSoundRes6;
        QTest::newRow("parSoundRes7") << &S::parSoundRes7;
        QTest::newRow("parSoundRes8") << &S::parSoundRes8;
        QTest::newRow("parSoundRes9") << &S::parSoundRes9;
    }

    // Every factory sound setting names a sound that is shipped, both in the
    // shipped-copy folder and in the data folder after the start-up restore.
    void werksnamenFindenAusgelieferteDatei()
    {
        QFETCH(QString S::*, mitglied);
        const QString name = frmA.*mitglied;
        // A setting of "0" means no sound; it is skipped, not looked up as a file name.
        if (name == QLatin1String("0"))
            return; // no sound by factory
        QVERIFY2(!name.trimmed().isEmpty(), "factory sound name is empty");

        const QString geliefert = QDir(Datenordner::auslieferung()).filePath(Dateien::tonOrdnerName());
        QVERIFY2(QFileInfo(geliefert).isDir(), qPrintable(geliefert));
        // tonPfad looks names up in frmA.strTonPfad, so the folder has to be set before each
        // lookup: first the shipped copy, then the data folder.
        frmA.strTonPfad = geliefert;
        const QString p = modSound::tonPfad(name);
        QVERIFY2(QFileInfo(p).isFile(), qPrintable(name + QStringLiteral(" -> ") + p));
        // The file found may differ from the setting only in case, for example a lower-case
        // factory name that matches a capitalised shipped file.
        QVERIFY(QFileInfo(p).fileName().compare(name, Qt::CaseInsensitive) == 0);

        // As at start-up: the sound folder of the data folder, restored.
        Dateien::TonDateienErgänzen();
        frmA.strTonPfad = Datenordner::unterordner(Dateien::tonOrdnerName());
        const QString d = modSound::tonPfad(name);
        QVERIFY2(QFileInfo(d).isFile(), qPrintable(name + QStringLiteral(" -> ") + d));
        // The file found must lie directly in the data folder's sound folder, not in the shipped
        // copy that was searched before.
        QCOMPARE(QFileInfo(d).absolutePath(), QFileInfo(frmA.strTonPfad).absoluteFilePath());
    }

    void grossKleinschreibung_data()
    {
        QTest::addColumn<QStringList>("dateien");
        QTest::addColumn<QString>("einstellung");
        QTest::addColumn<QString>("erwartet"); // empty: none found

        QTest::newRow("klein findet gross") << QStringList{"Tada.wav"} << "tada.wav" << "Tada.wav";
        QTest::newRow("gross findet klein") << QStringList{"tada.wav"} << "TADA.WAV" << "tada.wav";
        // When several case variants exist, the one spelled exactly like the setting wins over any
        // other spelling.
        QTest::newRow("genau geht vor") << QStringList{"Tada.wav", "tada.wav", "TADA.wav"} << "tada.wav"
                                        << "tada.wav";
        QTest::newRow("genau geht vor, gross") << QStringList{"tada.wav", "Tada.wav"} << "Tada.wav"
                                               << "Tada.wav";
        QTest::newRow("anderer Name") << QStringList{"Tada.wav"} << "tadaa.wav" << "";
        // A directory with the matching name is not a file, so it is not a match and nothing is
        // found.
        QTest::newRow("Ordner statt Datei") << QStringList{"tada.wav/"} << "Tada.wav" << "";
    }

    void grossKleinschreibung()
    {
        QFETCH(QStringList, dateien);
        QFETCH(QString, einstellung);
        QFETCH(QString, erwartet);
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        for (const QString &f : dateien) {
            // A name ending in a slash makes a directory instead of a file; every other file gets
            // its own name as its content.
            if (f.endsWith(QLatin1Char('/')))
                QVERIFY(QDir(ordner.path()).mkdir(f.chopped(1)));
            else
                leereDatei(QDir(ordner.path()).filePath(f), f.toUtf8());
        }
        frmA.strTonPfad = ordner.path();

        QStringList gespielt;
        // beobachter collects every path that tonSpielen hands on, and geräteÜberschreiben
        // replaces its device query; both hooks are cleared right after the call so later tests
        // run without them.
        modSound::beobachter = [&](const QString &p) { gespielt << p; };
        modSound::geräteÜberschreiben = [] { return 0; };
        modSound::tonSpielen(einstellung);
        modSound::beobachter = nullptr;
        modSound::geräteÜberschreiben = nullptr;

        const QString p = modSound::tonPfad(einstellung);
        // tonSpielen must hand on exactly one path, the same one that tonPfad returns for the
        // setting.
        QCOMPARE(gespielt, QStringList{p});
        if (erwartet.isEmpty()) {
            // When nothing matches, tonPfad still returns a path, but that path is not an existing
            // file.
            QVERIFY(!QFileInfo(p).isFile());
        } else {
            QVERIFY(QFileInfo(p).isFile());
            QCOMPARE(QFileInfo(p).fileName(), erwartet);
        }
    }
};

ZK_TEST_MAIN(TstToeneFinden)
#include "tst_toene_finden.moc"
