// Helpers of the race state: race-type flags, duration text, number entry,
// sound without a device.
#include "race/Daten.h"
#include "shell/Einstellungen.h"
#include "race/tests/RennFixture.h"
#include "shell/testsupport/ZkTest.h"
#include "race/modSound.h"

#include <QTemporaryDir>

class TstDaten : public QObject {
    Q_OBJECT
private slots:
    // Each row starts from a fresh race state, so flags and lap data from an earlier row cannot
    // leak in.
    void init() { rennTest::frischesRennen(); }

    void merkerbilden_data()
    {
        QTest::addColumn<QString>("einstellung");
        QTest::addColumn<QStringList>("gesetzt");
        QTest::newRow("freies Training") << "training" << QStringList{"FreiesTraining"};
        QTest::newRow("Zeittraining Zeit") << "training zeittraining" << QStringList{"Zeittraining", "TrainingZeit"};
        QTest::newRow("Zeittraining Runden")
            << "training zeittraining tvrunden" << QStringList{"Zeittraining", "TrainingRunden"};
        QTest::newRow("Serie Runden 0") << "rennen serie runden ende0" << QStringList{"Serienrennen", "SrRunden0"};
        QTest::newRow("Serie Runden 2 und Zeit 2")
            << "rennen serie runden minuten ende2" << QStringList{"Serienrennen", "SrRunden2", "SrZeit2"};
        QTest::newRow("Serie Zeit 1") << "rennen serie sekunden ende1" << QStringList{"Serienrennen", "SrZeit1"};
        QTest::newRow("Einzel Runden 1") << "rennen einzel runden ende1" << QStringList{"Einzelrennen", "ErRunden1"};
        // a single race has no third time mode
        QTest::newRow("Einzel Zeit 2 wird 0") << "rennen einzel minuten ende2" << QStringList{"Einzelrennen", "ErZeit0"};
        QTest::newRow("Einzel Zeit 1") << "rennen einzel sekunden ende1" << QStringList{"Einzelrennen", "ErZeit1"};
        // With centre operation on, no race-type flag is set, even though training and race
        // options are on.
        QTest::newRow("Centerbetrieb") << "center training zeittraining rennen serie runden" << QStringList{};
        // MessenAktiv is set to true before every call and is never expected here, so Merkerbilden
        // clears it in every row.
        QTest::newRow("nichts") << "" << QStringList{};
    }

    void merkerbilden()
    {
        QFETCH(QString, einstellung);
        QFETCH(QStringList, gesetzt);
        // The settings are reset first so options from the previous row do not carry over.
        EinstellungenZurücksetzen();
        const QStringList e = einstellung.split(' ', Qt::SkipEmptyParts);
        frmA.parTrainingAktiviert = e.contains("training");
        frmA.parZeitTraining = e.contains("zeittraining");
        frmA.parTrainingVorgabeRunden = e.contains("tvrunden");
        frmA.parRennenAktiviert = e.contains("rennen");
        frmA.parSerienRennen = e.contains("serie");
        frmA.parEinzelrennen = e.contains("einzel");
        frmA.parRennVorgabeRunden = e.contains("runden");
        frmA.parRennVorgabeMinuten = e.contains("minuten");
        frmA.parRennVorgabeSekunden = e.contains("sekunden");
        // A token "endeN" sets both end modes to the same value N. With no such token they keep
        // the value from the reset.
        for (int m = 0; m <= 2; ++m)
            if (e.contains(QStringLiteral("ende%1").arg(m)))
                frmA.parRennendeRunden = frmA.parRennendeZeit = int16_t(m);
        Daten.Centerbetrieb = e.contains("center");
        Daten.MessenAktiv = true;
        Daten.SrZeit1 = true; // stale flags are cleared
        Merkerbilden();
        // Flags are collected in this fixed order, and QStringList comparison is order-sensitive,
        // so each row must list its expected names in this order. ErZeit2 is absent from the list.
        const QList<QPair<QString, bool>> flaggen = {
            {"Serienrennen", Daten.Serienrennen},     {"Einzelrennen", Daten.Einzelrennen},
            {"Zeittraining", Daten.Zeittraining},     {"TrainingZeit", Daten.TrainingZeit},
            {"TrainingRunden", Daten.TrainingRunden}, {"FreiesTraining", Daten.FreiesTraining},
            {"SrRunden0", Daten.SrRunden0},           {"SrRunden1", Daten.SrRunden1},
            {"SrRunden2", Daten.SrRunden2},           {"SrZeit0", Daten.SrZeit0},
            {"SrZeit1", Daten.SrZeit1},               {"SrZeit2", Daten.SrZeit2},
            {"ErRunden0", Daten.ErRunden0},           {"ErRunden1", Daten.ErRunden1},
            {"ErRunden2", Daten.ErRunden2},           {"ErZeit0", Daten.ErZeit0},
            {"ErZeit1", Daten.ErZeit1},               {"MessenAktiv", Daten.MessenAktiv}};
        QStringList ist;
        for (const auto &f : flaggen)
            if (f.second)
                ist << f.first;
        QCOMPARE(ist, gesetzt);
    }

    // One tick is 0.1 s. For example, 1234 ticks is 123.4 s, read as 2:03 and 2:03.40, and 40000
    // ticks is 4000 s, read as 1:06:40.
    void msToHMinSek_data()
    {
        QTest::addColumn<double>("ticks");
        QTest::addColumn<QString>("ohne");
        QTest::addColumn<QString>("mit");
        QTest::newRow("null") << 0.0 << "0:00" << "0:00.00";
        QTest::newRow("1234") << 1234.0 << "2:03" << "2:03.40";
        QTest::newRow("75.3 s") << 753.0 << "1:15" << "1:15.30";
        QTest::newRow("40000") << 40000.0 << "1:06:40" << "1:06:40.00";
        // hundredths never read .100: 59.996 s is 1:00.00
        QTest::newRow("Rundung ueber die Minute") << 599.96 << "1:00" << "1:00.00";
        // 1.2349 s is 1.235 s to the millisecond, and that reads 1.24
        QTest::newRow("Rundung auf .99") << 12.349 << "0:01" << "0:01.24";
        // Exactly one hour (36000 ticks, 3600 s) still reads as minutes, 60:00. An hour field
        // appears only above that, as with 36010 reading 1:00:01.
        QTest::newRow("eine Stunde") << 36000.0 << "60:00" << "60:00.00";
        QTest::newRow("ueber eine Stunde") << 36010.0 << "1:00:01" << "1:00:01.00";
        QTest::newRow("zwei Minuten") << 1200.0 << "2:00" << "2:00.00";
    }

    void msToHMinSek()
    {
        QFETCH(double, ticks);
        QFETCH(QString, ohne);
        QFETCH(QString, mit);
        QCOMPARE(MsToHMinSek(ticks, false), ohne);
        // The call without hundredths also leaves its text in Daten.HMinSekText, so the check
        // follows that call and not the one with hundredths.
        QCOMPARE(Daten.HMinSekText, ohne);
        QCOMPARE(MsToHMinSek(ticks, true), mit);
    }

    void pruefeEingabeZahl_data()
    {
        QTest::addColumn<QString>("neu");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<bool>("bruch");
        QTest::addColumn<QString>("ergebnis");
        QTest::addColumn<bool>("piept");
        // Both limits are inclusive. An accepted entry comes back exactly as typed, comma
        // included, and a rejected one returns the old value "alt" and beeps.
        QTest::newRow("ganz im Bereich") << "5" << 1.0 << 10.0 << false << "5" << false;
        QTest::newRow("untere Grenze") << "1" << 1.0 << 10.0 << false << "1" << false;
        QTest::newRow("obere Grenze") << "10" << 1.0 << 10.0 << false << "10" << false;
        QTest::newRow("zu klein") << "0" << 1.0 << 10.0 << false << "alt" << true;
        QTest::newRow("zu gross") << "11" << 1.0 << 10.0 << false << "alt" << true;
        QTest::newRow("Bruch verboten") << "2.5" << 1.0 << 10.0 << false << "alt" << true;
        QTest::newRow("Bruch erlaubt") << "2.5" << 1.0 << 10.0 << true << "2.5" << false;
        QTest::newRow("Komma erlaubt") << "2,5" << 1.0 << 10.0 << true << "2,5" << false;
        // With a minimum of 1.2, "1,5" is only accepted if the comma is read as a decimal point,
        // giving 1.5. Reading it as 1 would fall below the minimum.
        QTest::newRow("Komma im Bereich gelesen") << "1,5" << 1.2 << 10.0 << true << "1,5" << false;
        QTest::newRow("kein Wert") << "" << 1.0 << 10.0 << true << "alt" << true;
        QTest::newRow("keine Zahl") << "abc" << 1.0 << 10.0 << true << "alt" << true;
        QTest::newRow("Zahl mit Rest") << "5x" << 1.0 << 10.0 << true << "alt" << true;
    }

    void pruefeEingabeZahl()
    {
        QFETCH(QString, neu);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(bool, bruch);
        QFETCH(QString, ergebnis);
        QFETCH(bool, piept);
        bool gepiept = false;
        // The beep hook is swapped for a lambda that records the call, and it is cleared again
        // after the check.
        Signalton = [&] { gepiept = true; };
        QCOMPARE(PrüfeEingabeZahl("alt", neu, min, max, bruch), ergebnis);
        QCOMPARE(gepiept, piept);
        Signalton = nullptr;
    }

    void kommaInPunkt_data()
    {
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("ergebnis");
        // A null string gives an empty result, while an empty string gives "0". Trailing text
        // after the number is dropped.
        QTest::newRow("fehlt") << "C" << QString() << "";
        QTest::newRow("leer") << "C" << "" << "0";
        QTest::newRow("Punkt") << "C" << "2.5" << "2.5";
        QTest::newRow("Punkt mit Rest") << "C" << "2.5s" << "2.5";
        QTest::newRow("Komma") << "C" << "2,5" << "2.5";
        // The output uses the decimal separator of the default locale: a point under C and a comma
        // under de_DE, whichever separator came in.
        QTest::newRow("Punkt deutsch") << "de_DE" << "2.5" << "2,5";
        QTest::newRow("Komma deutsch") << "de_DE" << "2,5" << "2,5";
    }

    void kommaInPunkt()
    {
        QFETCH(QString, sprache);
        QFETCH(QString, wert);
        QFETCH(QString, ergebnis);
        QLocale::setDefault(QLocale(sprache));
        const QString ist = KommaInPunkt(wert);
        // The default locale is restored before comparing, so a failing row does not leave de_DE
        // in force for later tests.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(ist, ergebnis);
    }

    void winFarbe()
    {
        // 0x00BBGGRR: pure red is 0x0000FF
        QCOMPARE(WinFarbeZuRgb(0x0000FF), 0xFFFF0000u);
        // Blue sits in the top byte of the input and moves to the lowest byte. Every result
        // carries alpha 0xFF.
        QCOMPARE(WinFarbeZuRgb(0xFF0000), 0xFF0000FFu);
        // The bytes 0x12 (blue), 0x34 (green) and 0x56 (red) come out in ARGB order as 0xFF563412.
        QCOMPARE(WinFarbeZuRgb(0x123456), 0xFF563412u);
    }

    // Without an audio device or without the file nothing plays and nothing waits.
    void tonOhneGeraetOderDatei()
    {
        QTemporaryDir ordner;
        QFile f(ordner.filePath("da.wav"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
        f.close();
        // With zero devices, nothing plays even though the file exists.
        modSound::geräteÜberschreiben = [] { return 0; };
        QVERIFY(!WavSpielen(f.fileName()));
        // With one device, a missing file and an empty name each still fail.
        modSound::geräteÜberschreiben = [] { return 1; };
        QVERIFY(!WavSpielen(ordner.filePath("fehlt.wav")));
        QVERIFY(!WavSpielen(QString()));
        frmA.strTonPfad = ordner.path();
        // A file that exists in strTonPfad resolves to its full path. The name "0" yields an empty
        // path.
        QCOMPARE(modSound::tonPfad("da.wav"), f.fileName());
        QVERIFY(modSound::tonPfad("0").isEmpty());
        // the shell learns the device count from here
        modSound::anmelden();
        // After anmelden the counting hook is set and reports the overridden count of 1.
        QVERIFY(SoundGeräteZählen);
        QCOMPARE(SoundGeräteZählen(), 1);
    }

    void rennDatenIniUndResetSpur()
    {
        // Lane 1 has a full entry and lane 2 has no car name. Every other lane gets a
        // default-built entry.
        Stammdaten.SpurBelegungLesen = [](int s) {
            SpurBelegung b;
            if (s == 1)
                b = {7, "Anna", 3, "Blitz"};
            if (s == 2)
                b = {8, "Bert", 0, ""};
            return b;
        };
        Daten.Runden[1] = 5;
        // Writing lap 2500 of lane 1 grows its lap array. RennDatenIni must bring it back to 2001
        // entries and clear them.
        RundenSatzVon(2500, 1).Zeit = 1; // grown beyond 2000
        Daten.BestRunde[2] = 3;
        Daten.EndZeit[2] = 9;
        Daten.LetzteDurchfahrt[2] = 4;
        RennDatenIni();
        QCOMPARE(Daten.Runden[1], 0);
        QCOMPARE(Daten.RundenDaten[1].size(), size_t(2001));
        QCOMPARE(Daten.RundenDaten[1][5].Zeit, 0.0);
        QCOMPARE(Daten.FahrerName[1], QString("Anna"));
        QCOMPARE(Daten.AutoName[1], QString("Blitz"));
        // An empty car name shows as "?". Lane 3 gets no entry here, so its driver shows as "?".
        QCOMPARE(Daten.AutoName[2], QString("?"));
        QCOMPARE(Daten.FahrerName[3], QString("?"));
        // RennDatenIni clears the last crossing, unlike ResetSpur below.
        QCOMPARE(Daten.LetzteDurchfahrt[2], 0.0);
        // ResetSpur also clears EndZeit but keeps LetzteDurchfahrt
        Daten.Runden[2] = 4;
        Daten.EndZeit[2] = 9;
        Daten.LetzteDurchfahrt[2] = 4;
        Daten.BestRunde[2] = 3;
        ResetSpur(2);
        QCOMPARE(Daten.Runden[2], 0);
        QCOMPARE(Daten.EndZeit[2], 0.0);
        // After the reset the best lap is 10000, the value the lap-display test in tst_rennablauf
        // treats as having no best time.
        QCOMPARE(Daten.BestRunde[2], 10000.0);
        QCOMPARE(Daten.LetzteDurchfahrt[2], 4.0);
        // ResetSpur also rewrites the lap count shown in lane 2's display slot.
        QCOMPARE(Anzeige.slot[2].Runden, QString("0"));
    }
};

ZK_TEST_MAIN(TstDaten)
#include "tst_daten.moc"
