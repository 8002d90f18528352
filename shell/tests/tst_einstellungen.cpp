/*
 * Tests the settings store against its INI files. Each case starts from emptied Torvex10 and
 * Torvex11 files and reset in-memory values. It runs the startup sequence of carry-over, read and
 * evaluation, then checks both the raw file through QSettings and the frmA members. The cases
 * cover factory values on a first start, carrying values over from Torvex10, sections and keys
 * spelled in any case, number parsing with range limits and logging, the two flag forms, sound
 * names, and round trips through the group writers.
 */
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/testsupport/ZkTest.h"

#include <QFile>
#include <QSettings>

// Direct look at the INI files, bypassing the program's own store code.
static QString roh(const QString &app, const QString &sektion, const QString &key)
{
    // The marker "<fehlt>" separates a missing key from one stored as an empty string.
    QSettings s(Einstellungsspeicher::dateiPfad(app), QSettings::IniFormat);
    return s.value(sektion + QLatin1Char('/') + key, QStringLiteral("<fehlt>")).toString();
}

static void rohSchreiben(const QString &app, const QString &sektion, const QString &key, const QString &wert)
{
    QSettings s(Einstellungsspeicher::dateiPfad(app), QSettings::IniFormat);
    s.setValue(sektion + QLatin1Char('/') + key, wert);
    // sync puts the value on disk before the code under test opens the same file.
    s.sync();
}

static void speicherLeeren()
{
    // Both names are cleared, since a leftover Torvex10 file would be carried over on the next
    // start.
    for (const char *app : {"Torvex10", "Torvex11"}) {
        QSettings s(Einstellungsspeicher::dateiPfad(QString::fromLatin1(app)), QSettings::IniFormat);
        s.clear();
        s.sync();
    }
    // Resetting the members keeps values from an earlier case from passing a check here.
    EinstellungenZurücksetzen();
}

static void starten()
{
    // Carry-over comes first so that the following read sees the values copied from Torvex10.
    AlteEinstellungenÜbernehmen();
    EinstellungenLesen();
    ParameterAuswerten();
}

class TstEinstellungen : public QObject {
    Q_OBJECT
private slots:
    void init() { speicherLeeren(); }

    void ersterStartSchreibtWerkswerte()
    {
        // Starting with no file writes factory values, yet only for some keys: parTestzeit stays
        // absent.
        starten();
        QCOMPARE(roh("Torvex11", "Basic", "Version"), QStringLiteral("1"));
        QCOMPARE(roh("Torvex11", "Allgemein", "ChaosExtern"), QStringLiteral("1"));
        QCOMPARE(roh("Torvex11", "Start", "MitFruehstartUeberwachung"), QStringLiteral("1"));
        QCOMPARE(roh("Torvex11", "Allgemein", "parTestzeit"), QStringLiteral("<fehlt>"));
        QCOMPARE(frmA.strqzlini, QStringLiteral("Torvex11"));
        QCOMPARE(frmA.parSprache, int16_t(1));
        QCOMPARE(frmA.parSpuren, int16_t(8));
        QCOMPARE(frmA.AnzahlSpuren, int16_t(8));
        QCOMPARE(frmA.parNachlaufZeit, int16_t(3));
        QCOMPARE(frmA.parDauerZeitrennenSek, int16_t(90));
        QCOMPARE(frmA.parRennendeRunden, int16_t(0)); // factory 0 beats missing 1
        QCOMPARE(frmA.parTrainingAktiviert, true);
        QCOMPARE(frmA.parSRReihenfolge1342, true);
        QCOMPARE(frmA.parMitFruehstartueberwachung, int16_t(1));
        QCOMPARE(frmA.parFarbeHiGruSpur4, 33023);
        QCOMPARE(frmA.parFarbeVoGruRennfBahndaten, 0);
        QCOMPARE(frmA.parSoundPersBestzeit, QStringLiteral("tada.wav"));
        QCOMPARE(frmA.parSound5, QStringLiteral("nosound.wav"));
        QCOMPARE(frmA.parSoundStart4, QStringLiteral("0"));
        QCOMPARE(frmA.parBahnId, 1);
        QCOMPARE(frmA.parTypRestlaufanzeige, 1.0);
        QCOMPARE(frmA.parTestzeitDauer_s, int16_t(30));
        QCOMPARE(frmA.parChaosRndZeit, int16_t(2));
        QCOMPARE(frmA.parSRLoggen, false);
        // Unset setup captions read as "?", and lane captions as "Spur n".
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(frmA.txzÜSetup(i), QStringLiteral("?"));
        for (int i = 1; i <= 8; ++i)
            QCOMPARE(frmA.txzÜSpur(i), QStringLiteral("Spur %1").arg(i));
    }

    void uebernahmeAusTorvex10()
    {
        // Torvex10 holds only these six keys; after starting, Torvex11 has Version 11 and copies
        // of all of them except the setup caption.
        rohSchreiben("Torvex10", "Basic", "Version", "1");
        rohSchreiben("Torvex10", "Allgemein", "Spuren", "4");
        rohSchreiben("Torvex10", "Fahrstrom", "Nachlaufzeit", "7");
        rohSchreiben("Torvex10", "Farbe", "HintergrundSpur1", "123");
        rohSchreiben("Torvex10", "Setup", "ÜSetup1", "Reifen");
        rohSchreiben("Torvex10", "Renneinstellung", "DauerRundenrennen", "25");
        starten();
        QCOMPARE(roh("Torvex11", "Basic", "Version"), QStringLiteral("11"));
        QCOMPARE(roh("Torvex11", "Allgemein", "Spuren"), QStringLiteral("4"));
        QCOMPARE(roh("Torvex11", "Fahrstrom", "Nachlaufzeit"), QStringLiteral("7"));
        QCOMPARE(roh("Torvex11", "Farbe", "HintergrundSpur1"), QStringLiteral("123"));
        QCOMPARE(roh("Torvex11", "Renneinstellung", "DauerRundenrennen"), QStringLiteral("25"));
        // Setup captions are not carried over.
        QCOMPARE(roh("Torvex11", "Setup", "ÜSetup1"), QStringLiteral("<fehlt>"));
        QCOMPARE(frmA.AnzahlSpuren, int16_t(4));
        QCOMPARE(frmA.txzÜSetup1, QStringLiteral("?"));
        // Keys missing under the old name get their values-if-missing.
        QCOMPARE(frmA.parTestzeitDauer_s, int16_t(30));
        QCOMPARE(frmA.parChaosRndZeit, int16_t(2));
        // Sprache reads 0 here but 1 on a first start, so its value if missing differs from its
        // factory value.
        QCOMPARE(frmA.parSprache, int16_t(0));
        // The old name is left as it was.
        QCOMPARE(roh("Torvex10", "Basic", "Version"), QStringLiteral("1"));
    }

    // When both names have a store, Torvex11 is read as it is and nothing from Torvex10 is copied.
    void beideNamenVorhandenAltWirdIgnoriert()
    {
        rohSchreiben("Torvex10", "Basic", "Version", "1");
        rohSchreiben("Torvex10", "Allgemein", "Spuren", "4");
        rohSchreiben("Torvex11", "Basic", "Version", "11");
        rohSchreiben("Torvex11", "Allgemein", "Spuren", "6");
        starten();
        QCOMPARE(frmA.AnzahlSpuren, int16_t(6));
        QCOMPARE(roh("Torvex11", "Basic", "Version"), QStringLiteral("11"));
        // Nothing else was written.
        QCOMPARE(roh("Torvex11", "Fahrstrom", "Nachlaufzeit"), QStringLiteral("<fehlt>"));
    }

    void schluesselOhneGrossKlein()
    {
        starten();
        frmA.parMitFruehstartueberwachung = 0;
        // StartSpeichern writes the key in the single spelling MitFruehstartUeberwachung, with no
        // variant in another case.
        StartSpeichern();
        QCOMPARE(roh("Torvex11", "Start", "MitFruehstartUeberwachung"), QStringLiteral("0"));
        QCOMPARE(roh("Torvex11", "Start", "MitFruehstartueberwachung"), QStringLiteral("<fehlt>"));
        // Setting 5 first proves that the read overwrote the member with the stored 0.
        frmA.parMitFruehstartueberwachung = 5;
        EinstellungenLesen();
        QCOMPARE(frmA.parMitFruehstartueberwachung, int16_t(0));

        {
            // A hand-edited file with its own spelling of section and key.
            QSettings s(Einstellungsspeicher::dateiPfad("Torvex11"), QSettings::IniFormat);
            // The canonically spelled Farbe section is removed, so only the hand-spelled section
            // remains; leaving the scope destroys s, which writes the file before the next read.
            s.remove("Farbe");
            s.setValue("farbe/VOGRURENNFBAHNDATEN", "77");
        }
        EinstellungenLesen();
        QCOMPARE(frmA.parFarbeVoGruRennfBahndaten, 77);
        // Umlauts fold too.
        rohSchreiben("Torvex11", "SOUND", "PARTÖNECHAOSCOUNTDOWN", "True");
        EinstellungenLesen();
        QCOMPARE(frmA.parTöneChaosCountdown, true);
        // lesen finds the stored value under a differently cased section and key.
        QCOMPARE(Einstellungsspeicher::lesen("Torvex11", "sound", "partönechaoscountdown", "x"), QStringLiteral("True"));
    }

    // parChaosRndZeit accepts 0..30. Leading digits and spaces are read and halves round to even.
    // Anything out of range or unreadable gives the value if missing, 2.
    void ganzzahlen_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("zahl") << "5" << 5;
        QTest::newRow("führende Zahl") << "5abc" << 5;
        QTest::newRow("leerzeichen") << "  7" << 7;
        QTest::newRow("negativ, außerhalb 0..30") << "-3" << 2; // value if missing
        QTest::newRow("halb gerade ab") << "2.5" << 2;
        QTest::newRow("halb gerade auf") << "3.5" << 4;
        QTest::newRow("buchstabe zuerst") << "x5" << 2;  // value if missing
        QTest::newRow("leer") << "" << 2;
        QTest::newRow("obere Grenze") << "30" << 30;
        // 32767 fits an int16 but not 0..30, so the range check alone refuses it.
        QTest::newRow("int16 max, außerhalb 0..30") << "32767" << 2;
        QTest::newRow("über int16") << "32768" << 2;
        QTest::newRow("unter int16") << "-32769" << 2;
        QTest::newRow("riesig") << "1e300" << 2;
    }
    void ganzzahlen()
    {
        QFETCH(QString, gespeichert);
        QFETCH(int, erwartet);
        // Starting first fills the store with factory values; the case then overwrites one key and
        // reads again.
        starten();
        rohSchreiben("Torvex11", "Allgemein", "parChaosRndZeit", gespeichert);
        EinstellungenLesen();
        QCOMPARE(int(frmA.parChaosRndZeit), erwartet);
    }

    // A hand-edited store: a value the boxes would refuse is not used; the
    // value if missing (or the factory value when that is refused too)
    // comes instead, and the error log says so.  So does a non-number.
    void bereicheBeimLesen_data()
    {
        QTest::addColumn<QString>("sektion");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<int>("erwartet");
        QTest::addColumn<bool>("protokolliert");
        // Startdauer accepts up to 999 and otherwise falls back to 0; DauerRundenrennen accepts up
        // to 9999 but not 0, and otherwise falls back to 15.
        QTest::newRow("Startdauer negativ") << "Start" << "Startdauer" << "-5" << 0 << true;
        QTest::newRow("Startdauer 1000") << "Start" << "Startdauer" << "1000" << 0 << true;
        QTest::newRow("Startdauer 999") << "Start" << "Startdauer" << "999" << 999 << false;
        QTest::newRow("Nachlaufzeit negativ") << "Fahrstrom" << "Nachlaufzeit" << "-1" << 0 << true;
        QTest::newRow("Rundenziel riesig") << "Renneinstellung" << "DauerRundenrennen" << "99999999999" << 15 << true;
        QTest::newRow("Rundenziel 0") << "Renneinstellung" << "DauerRundenrennen" << "0" << 15 << true;
        QTest::newRow("Rundenziel 9999") << "Renneinstellung" << "DauerRundenrennen" << "9999" << 9999 << false;
        QTest::newRow("Minuten 1000") << "Renneinstellung" << "DauerZeitrennenMin" << "1000" << 3 << true;
        // A word instead of a number is logged and replaced just like an out-of-range value.
        QTest::newRow("Rennpause keine Zahl") << "SerRenneinstellung" << "DauerRennpause" << "zwei" << 120 << true;
        QTest::newRow("Sprache keine Zahl") << "Allgemein" << "Sprache" << "englisch" << 0 << true;
        QTest::newRow("Testzeit negativ") << "Allgemein" << "parTestzeitDauer_s" << "-4" << 30 << true;
    }
    void bereicheBeimLesen()
    {
        QFETCH(QString, sektion);
        QFETCH(QString, key);
        QFETCH(QString, gespeichert);
        QFETCH(int, erwartet);
        QFETCH(bool, protokolliert);
        starten();
        // The log is removed after starting, so only messages from the following read are looked
        // at.
        QFile::remove(modError::dateiPfad());
        rohSchreiben("Torvex11", sektion, key, gespeichert);
        EinstellungenLesen();
        // A pointer to member picks the field for the key; the final else serves
        // parTestzeitDauer_s.
        const int16_t StartfensterDaten::*m = nullptr;
        if (key == QLatin1String("Startdauer"))
            m = &StartfensterDaten::parStartdauer;
        else if (key == QLatin1String("Nachlaufzeit"))
            m = &StartfensterDaten::parNachlaufZeit;
        else if (key == QLatin1String("DauerRundenrennen"))
            m = &StartfensterDaten::parDauerRundenrennen;
        else if (key == QLatin1String("DauerZeitrennenMin"))
            m = &StartfensterDaten::parDauerZeitrennenMin;
        else if (key == QLatin1String("DauerRennpause"))
            m = &StartfensterDaten::parRennPause;
        else if (key == QLatin1String("Sprache"))
            m = &StartfensterDaten::parSprache;
        else
            m = &StartfensterDaten::parTestzeitDauer_s;
        QCOMPARE(int(frmA.*m), erwartet);
        QFile f(modError::dateiPfad());
        const QString log = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        // A row counts as logged only when the log names EinstellungenLesen and also contains the
        // stored text.
        QCOMPARE(log.contains(QStringLiteral("frmA.EinstellungenLesen ")) && log.contains(gespeichert), protokolliert);
    }

    void farbeInt32()
    {
        starten();
        // A value beyond the int32 range reads as 0, while 16777215 is kept.
        rohSchreiben("Torvex11", "Farbe", "HintergrundSpur2", "99999999999");
        EinstellungenLesen();
        QCOMPARE(frmA.parFarbeHiGruSpur2, 0);
        rohSchreiben("Torvex11", "Farbe", "HintergrundSpur2", "16777215");
        EinstellungenLesen();
        QCOMPARE(frmA.parFarbeHiGruSpur2, 16777215);
    }

    // Flags read True and true alike, FALSE as false, -1 and 1 as true and 0 as false. Any other
    // text leaves the member unchanged, which is why each row sets a prior value.
    void flaggen_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<bool>("vorher");
        QTest::addColumn<bool>("erwartet");
        QTest::newRow("True") << "True" << false << true;
        QTest::newRow("true") << "true" << false << true;
        QTest::newRow("FALSE") << "FALSE" << true << false;
        QTest::newRow("-1") << "-1" << false << true;
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("ungültig behält Wert") << "ja" << true << true;
    }
    void flaggen()
    {
        QFETCH(QString, gespeichert);
        QFETCH(bool, vorher);
        QFETCH(bool, erwartet);
        starten();
        rohSchreiben("Torvex11", "Allgemein", "parTestzeit", gespeichert);
        // This is set after starting, so only the read decides the result.
        frmA.parTestzeit = vorher;
        EinstellungenLesen();
        QCOMPARE(frmA.parTestzeit, erwartet);
    }

    void flaggenFormen()
    {
        starten();
        frmA.parAbbruchFruehstart = true; // form N
        frmA.parEinfachAmpel = true;      // form B
        StartSpeichern();
        // One flag is stored as -1 and the other as True, and both forms read back as true.
        QCOMPARE(roh("Torvex11", "Start", "AbbruchFruehstart"), QStringLiteral("-1"));
        QCOMPARE(roh("Torvex11", "Start", "parEinfachAmpel"), QStringLiteral("True"));
        // Resetting between save and read makes the true values come from the file.
        EinstellungenZurücksetzen();
        EinstellungenLesen();
        QVERIFY(frmA.parAbbruchFruehstart);
        QVERIFY(frmA.parEinfachAmpel);
    }

    void strikteZahl()
    {
        starten();
        // 45 is accepted here, giving the member a value to keep when the next read fails.
        rohSchreiben("Torvex11", "Allgemein", "parTestzeitDauer_s", "45");
        EinstellungenLesen();
        QCOMPARE(frmA.parTestzeitDauer_s, int16_t(45));
        // Strict: "12x" fails, the member keeps its value.
        rohSchreiben("Torvex11", "Allgemein", "parTestzeitDauer_s", "12x");
        EinstellungenLesen();
        QCOMPARE(frmA.parTestzeitDauer_s, int16_t(45));
    }

    // Spuren reads leading digits. 0, negatives, a leading letter and 70000 all give 1, while 12
    // is cut to 8, so an overflow is not treated as merely too large.
    void spurenBegrenzt_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("4") << "4" << 4;
        QTest::newRow("ziffern dann buchstaben") << "6abc" << 6;
        QTest::newRow("buchstabe zuerst") << "abc" << 1;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("negativ") << "-5" << 1;
        QTest::newRow("zu groß") << "12" << 8;
        QTest::newRow("überlauf") << "70000" << 1;
    }
    void spurenBegrenzt()
    {
        QFETCH(QString, gespeichert);
        QFETCH(int, erwartet);
        starten();
        rohSchreiben("Torvex11", "Allgemein", "Spuren", gespeichert);
        EinstellungenLesen();
        ParameterAuswerten();
        // In every row, both parSpuren and AnzahlSpuren must equal the expected count after
        // ParameterAuswerten.
        QCOMPARE(int(frmA.parSpuren), erwartet);
        QCOMPARE(int(frmA.AnzahlSpuren), erwartet);
    }

    // Only a bare file name is accepted. A path, a parent folder or "..wav" gives the key's
    // factory name, which for Start4 is "0", and "0" for Zieldurchfahrt gives nosound.wav.
    void toene_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("bloßer name") << "PersBestzeit" << "fanfare.wav" << "fanfare.wav";
        QTest::newRow("pfad") << "PersBestzeit" << "/etc/passwd" << "tada.wav";
        QTest::newRow("elternordner") << "PersBestzeit" << "..\\..\\x.wav" << "tada.wav";
        QTest::newRow("punkte") << "Bahnrekordrd" << "..wav" << "applaus.wav";
        QTest::newRow("ohne werkswert") << "Start4" << "a/b.wav" << "0";
        QTest::newRow("ziel 0") << "Zieldurchfahrt" << "0" << "nosound.wav";
    }
    void toene()
    {
        QFETCH(QString, key);
        QFETCH(QString, gespeichert);
        QFETCH(QString, erwartet);
        starten();
        rohSchreiben("Torvex11", "Sound", key, gespeichert);
        EinstellungenLesen();
        // Any key not named here is read from parSound5, which serves Zieldurchfahrt.
        const QString ist = key == "PersBestzeit"   ? frmA.parSoundPersBestzeit
                            : key == "Bahnrekordrd" ? frmA.parSoundBahnrekord
                            : key == "Start4"       ? frmA.parSoundStart4
                                                    : frmA.parSound5;
        QCOMPARE(ist, erwartet);
    }

    void gruppenSchreiberRundreise()
    {
        starten();
        frmA.parChaosRndZeit = 5;
        frmA.parSpuren = 4;
        frmA.parTypRestlaufanzeige = 0;
        frmA.parFarbeVoGruRennfBahndaten = 4242;
        frmA.txzÜSpur3 = QStringLiteral("Grün ÄÖ");
        frmA.txzÜSetup2 = QStringLiteral("Übersetzung");
        frmA.parBahnId = 17;
        // Each group writer saves its own members; after a reset, a second start must bring all of
        // them back, umlauts included.
        AllgEinstellungSpeichern();
        DarstellungSpeichern();
        FarbenSpeichern();
        SpurÜberschrifSpeichern();
        SetupÜberschrifSpeichern();
        RenneinstellungSpeichern();
        // The raw check shows the key spelled voGruRennfBahndaten in the file.
        QCOMPARE(roh("Torvex11", "Farbe", "voGruRennfBahndaten"), QStringLiteral("4242"));
        EinstellungenZurücksetzen();
        starten();
        QCOMPARE(frmA.parChaosRndZeit, int16_t(5));
        QCOMPARE(frmA.AnzahlSpuren, int16_t(4));
        QCOMPARE(frmA.parTypRestlaufanzeige, 0.0);
        QCOMPARE(frmA.parFarbeVoGruRennfBahndaten, 4242);
        QCOMPARE(frmA.txzÜSpur3, QStringLiteral("Grün ÄÖ"));
        QCOMPARE(frmA.txzÜSetup2, QStringLiteral("Übersetzung"));
        QCOMPARE(frmA.parBahnId, 17);
    }

    void portPfad()
    {
        // No start runs here, so the store holds only this key, and port 3 still gets a non-empty
        // path without an entry.
        rohSchreiben("Torvex11", "Ports", "COM1", "/tmp/tracksim-pty");
        QCOMPARE(PortPfad(1), QStringLiteral("/tmp/tracksim-pty"));
        QVERIFY(!PortPfad(3).isEmpty());
    }
};

ZK_TEST_MAIN(TstEinstellungen)
#include "tst_einstellungen.moc"
