// Race setup logic: start buttons, race-type and end-mode texts, race length,
// the start of trainings and single races, number entry, track choice.
#include "series/tests/SetupFixture.h"
#include "shell/testsupport/ZkTest.h"

#include "shell/modError.h"

using namespace setuptest;

class TstRennSetup : public QObject {
    Q_OBJECT
private slots:
    // The database and catalogue are built once; init() resets the run state before every test.
    void initTestCase() { datenbankUndKatalog(2); }
    void init() { frisch(); }

    // ------------------------------------------------------------ start buttons
    void startButtonIni_data()
    {
        // The first five columns describe the situation, and the rest are the expected StartKnöpfe
        // fields; "text" is the expected startText as a number.
        QTest::addColumn<bool>("serie");
        QTest::addColumn<bool>("quali");
        QTest::addColumn<int>("spuren");
        QTest::addColumn<bool>("übernehmen");
        QTest::addColumn<bool>("srFertig");
        QTest::addColumn<int>("text");
        QTest::addColumn<bool>("halb");
        QTest::addColumn<bool>("weiter");
        QTest::addColumn<bool>("jgj");
        QTest::addColumn<bool>("qualiKnopf");
        // serie quali spuren übern fertig | text halb weiter jgj quali
        QTest::newRow("training or single race") << false << true << 2 << true << true << 48 << false << false << false << false;
        QTest::newRow("series, 2 lanes, qualifying") << true << true << 2 << false << false << 183 << false << false << true << true;
        QTest::newRow("series, 2 lanes") << true << false << 2 << false << false << 183 << false << false << true << false;
        QTest::newRow("series, 4 lanes, qualifying") << true << true << 4 << false << false << 266 << false << false << false << true;
        QTest::newRow("series, 4 lanes") << true << false << 4 << false << false << 266 << false << false << false << false;
        QTest::newRow("series, 1 lane") << true << false << 1 << false << false << 266 << false << false << false << false;
        QTest::newRow("continue offered, 4 lanes") << true << false << 4 << true << true << 287 << true << true << false << false;
        QTest::newRow("continue offered, 2 lanes, qualifying") << true << true << 2 << true << true << 287 << true << true << true << true;
        QTest::newRow("series not finished") << true << false << 4 << true << false << 266 << false << false << false << false;
        QTest::newRow("taking over not set") << true << false << 4 << false << true << 266 << false << false << false << false;
    }
    // StartButtonIni is called as a pure function of the filled StartKnopfLage, and each returned
    // field is checked against its column.
    void startButtonIni()
    {
        QFETCH(bool, serie);
        QFETCH(bool, quali);
        QFETCH(int, spuren);
        QFETCH(bool, übernehmen);
        QFETCH(bool, srFertig);
        StartKnopfLage l;
        l.serienrennen = serie;
        l.mitQuali = quali;
        l.anzahlSpuren = spuren;
        l.datenÜbernehmen = übernehmen;
        l.srFertig = srFertig;
        const StartKnöpfe k = StartButtonIni(l);
        QTEST(k.startText, "text");
        QTEST(k.startHalbeBreite, "halb");
        QTEST(k.weiterführen, "weiter");
        QTEST(k.jederGegenJeden, "jgj");
        QTEST(k.qualifikation, "qualiKnopf");
    }

    // ------------------------------------------------------------ texts of the derived run
    void texteDesLaufs_data()
    {
        // For lap modes endeRunden picks the end text, and for time modes endeZeit picks it.
        QTest::addColumn<QString>("art");    // ft, zt, er, sr, center, keine
        QTest::addColumn<QString>("einheit"); // min, s, rnd
        QTest::addColumn<int>("endeRunden");
        QTest::addColumn<int>("endeZeit");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("modus");
        QTest::addColumn<QString>("vorgabe");
        QTest::addColumn<int>("dauer");
        // A single space stands for a text that does not apply to the kind of run.
        const QString leer = QStringLiteral(" ");
        // The duration is -1 for free training and centre operation, and 0 when no kind is set.
        QTest::newRow("free training") << "ft" << "" << 0 << 0 << "Free training" << leer << leer << -1;
        QTest::newRow("timed training, minutes") << "zt" << "min" << 0 << 0 << "Timed training" << leer << "Minutes" << 5;
        QTest::newRow("timed training, seconds") << "zt" << "s" << 0 << 0 << "Timed training" << leer << "Seconds" << 5;
        QTest::newRow("training by laps") << "zt" << "rnd" << 0 << 0 << "Timed training" << leer << "Laps" << 5;
        QTest::newRow("single race, laps, mode 0") << "er" << "rnd" << 0 << 0 << "Single heat" << "ends when winner finishes" << "Laps" << 5;
        QTest::newRow("single race, laps, mode 1") << "er" << "rnd" << 1 << 0 << "Single heat" << "wait for finish crossing" << "Laps" << 5;
        QTest::newRow("single race, laps, mode 2") << "er" << "rnd" << 2 << 0 << "Single heat" << "all finish their laps" << "Laps" << 5;
        QTest::newRow("single race, minutes, mode 0") << "er" << "min" << 0 << 0 << "Single heat" << "ends when time is up" << "Minutes" << 5;
        // Seconds count as a time unit, so endeZeit 1 gives the "wait for finish crossing" text.
        QTest::newRow("single race, seconds, mode 1") << "er" << "s" << 0 << 1 << "Single heat" << "wait for finish crossing" << "Seconds" << 5;
        QTest::newRow("series race, minutes, mode 2") << "sr" << "min" << 0 << 2 << "Series race" << "ends when time is up with restart" << "Minutes" << 5;
        QTest::newRow("series race, laps, mode 1") << "sr" << "rnd" << 1 << 0 << "Series race" << "wait for finish crossing" << "Laps" << 5;
        QTest::newRow("centre operation") << "center" << "" << 0 << 0 << "Centre operation" << leer << leer << -1;
        QTest::newRow("no kind") << "keine" << "" << 0 << 0 << "?" << "?" << "?" << 0;
    }
    void texteDesLaufs()
    {
        QFETCH(QString, art);
        QFETCH(QString, einheit);
        QFETCH(int, endeRunden);
        QFETCH(int, endeZeit);
        // For "keine" nothing is set after frisch(), so no kind of run is chosen.
        if (art == QLatin1String("ft") || art == QLatin1String("zt"))
            trainingEinstellen(einheit, 5);
        else if (art == QLatin1String("er") || art == QLatin1String("sr"))
            rennenEinstellen(art == QLatin1String("sr"), einheit, 5, endeRunden, endeZeit);
        else if (art == QLatin1String("center")) {
            trainingEinstellen(QString(), 5);
            // Centre operation is switched on over a training setup, and it decides the type text.
            Daten.Centerbetrieb = true;
        }
        // Merkerbilden derives the run flags from the settings, and the text functions read those
        // flags, so it has to run first.
        Merkerbilden();
        QTEST(RennTypTextErmitteln(), "typ");
        QTEST(RennModusTextErmitteln(), "modus");
        QTEST(RennVorgabeTextErmitteln(), "vorgabe");
        QTEST(int(RennDauerErmitteln()), "dauer");
    }

    // Without a catalogue the German defaults stand in.
    void texteOhneKatalogDeutsch()
    {
        // With the catalogue cleared, the texts fall back to built-in German strings. The
        // catalogue is loaded again at the end so that later tests get the English texts.
        modT::zurücksetzen();
        rennenEinstellen(true, QStringLiteral("min"), 3, 0, 2);
        Merkerbilden();
        QCOMPARE(RennTypTextErmitteln(), QStringLiteral("Serienrennen"));
        QCOMPARE(RennModusTextErmitteln(), QStringLiteral("Ende bei Zeitablauf mit Neutstart"));
        QCOMPARE(RennendeRundenListe(), (QStringList{QStringLiteral("Ende mit Zieleinlauf Sieger"),
                                                     QStringLiteral("Zieldurchfahrt abwarten"),
                                                     QStringLiteral("alle fahren Runden zu Ende")}));
        datenbankUndKatalog(2);
    }

    void rennendeListen()
    {
        // Lap races offer three end modes. Time races offer two, and a third only when the
        // argument is true, which is the series case.
        QCOMPARE(RennendeRundenListe(), (QStringList{QStringLiteral("ends when winner finishes"),
                                                     QStringLiteral("wait for finish crossing"),
                                                     QStringLiteral("all finish their laps")}));
        QCOMPARE(RennendeZeitListe(false),
                 (QStringList{QStringLiteral("ends when time is up"), QStringLiteral("wait for finish crossing")}));
        QCOMPARE(RennendeZeitListe(true).value(2), QStringLiteral("ends when time is up with restart"));
        QCOMPARE(RennendeZeitListe(true).size(), 3);
    }

    // Switching from series to single race lowers a time end mode 2 to 1.
    void einzelrennenSenktZeitmodus()
    {
        // The test sets up a series race in minutes with time end mode 2. While it stays a series,
        // RennendeKorrigieren keeps the 2.
        rennenEinstellen(true, QStringLiteral("min"), 3, 0, 2);
        QVERIFY(SetupAktivierenBeginn());
        RennendeKorrigieren();
        QCOMPARE(Setup.RennendeZeit, int16_t(2));
        // As a single race, mode 2 is not allowed, so it drops to 1 both in Setup and in frmA.
        SerienrennenWählen(false);
        RennendeKorrigieren();
        QCOMPARE(Setup.RennendeZeit, int16_t(1));
        QCOMPARE(frmA.parRennendeZeit, int16_t(1));
    }

    // ------------------------------------------------------------ duration
    void dauer_data()
    {
        QTest::addColumn<bool>("serie");
        QTest::addColumn<QString>("einheit");
        QTest::addColumn<int>("länge");
        QTest::addColumn<int>("spuren");
        QTest::addColumn<int>("läufe");
        QTest::addColumn<int>("teilnehmer");
        QTest::addColumn<qint64>("gesamt");
        QTest::addColumn<int>("einheitText");
        // For a series the total is length × groups × lanes × runs, where groups =
        // ceil(participants / lanes) and is at least 1. For example, 9 on 4 lanes gives 3 groups,
        // and 3 × 3 × 4 × 2 = 72. With 8 there are 2 groups: 3 × 2 × 4 × 1 = 24. With 0 there is 1
        // group: 20 × 1 × 4 × 1 = 80. A single race returns just its length, 90. The unit text
        // number differs for min, s and rnd.
        QTest::newRow("9 on 4 lanes, 3 min, 2 runs") << true << "min" << 3 << 4 << 2 << 9 << qint64(72) << 196;
        QTest::newRow("8 on 4 lanes: two full groups") << true << "min" << 3 << 4 << 1 << 8 << qint64(24) << 196;
        QTest::newRow("0 participants count one group") << true << "rnd" << 20 << 4 << 1 << 0 << qint64(80) << 198;
        QTest::newRow("single race: the length") << false << "s" << 90 << 4 << 3 << 9 << qint64(90) << 197;
    }
    void dauer()
    {
        QFETCH(bool, serie);
        QFETCH(QString, einheit);
        QFETCH(int, länge);
        QFETCH(int, spuren);
        QFETCH(int, läufe);
        QFETCH(int, teilnehmer);
        rennenEinstellen(serie, einheit, länge, 0, 0);
        frmA.AnzahlSpuren = int16_t(spuren);
        frmA.parWiederholungenSR = int16_t(läufe);
        const DauerAnzeige d = RennDauerAnzeige(teilnehmer);
        // The displayed length always echoes the configured length, whatever the kind of run.
        QCOMPARE(d.länge, länge);
        QTEST(d.gesamt, "gesamt");
        QTEST(d.einheitText, "einheitText");
    }

    // ------------------------------------------------------------ start of a run
    void start_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("einheit");
        // A training goes straight to RennenLäuft, while a single race first goes to Startampel.
        QTest::addColumn<Phase>("zAblauf");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<bool>("trainingRunden");
        QTest::addColumn<bool>("trainingZeit");
        QTest::newRow("free training") << "ft" << "" << Phase::RennenLäuft << "Free training" << false << false;
        QTest::newRow("timed training") << "zt" << "min" << Phase::RennenLäuft << "Timed training" << false << true;
        QTest::newRow("training by laps") << "zt" << "rnd" << Phase::RennenLäuft << "Timed training" << true << false;
        QTest::newRow("single race") << "er" << "rnd" << Phase::Startampel << "Single heat" << false << false;
    }
    void start()
    {
        QFETCH(QString, art);
        QFETCH(QString, einheit);
        if (art == QLatin1String("er"))
            rennenEinstellen(false, einheit, 10, 0, 0);
        else
            trainingEinstellen(einheit, 10);
        // Left-overs of a previous run that every start clears.
        Daten.QualiAktiv = true;
        Daten.JederGegenJeden = true;
        Daten.SrBeendet = true;
        Daten.Durchgang = 4;
        frmA.ProgrammBoot = true;
        RennFenster.BestzeitDummy = 3.2;
        // The race window derives the run when it is shown.
        QString typBeimZeigen;
        bool rundenBeimZeigen = false, zeitBeimZeigen = false;
        // The hook records the state at the moment the window is shown. This proves that the start
        // sets the phase and FensterIniAnfordern before it shows the window, and that the window's
        // own Merkerbilden gives the expected run flags.
        setupAnbindung.RennfensterZeigen = [&] {
            ++protokoll().rennfensterGezeigt;
            protokoll().zAblaufBeimZeigen = Daten.ZAblauf;
            protokoll().fensterIniBeimZeigen = Daten.FensterIniAnfordern;
            Merkerbilden();
            typBeimZeigen = RennTypTextErmitteln();
            rundenBeimZeigen = Daten.TrainingRunden;
            zeitBeimZeigen = Daten.TrainingZeit;
        };
        int gruppen = 0;
        setupAnbindung.GruppeneinteilungÖffnen = [&] { ++gruppen; };

        // Outside a series the participant text "0" does not block the start; only series starts
        // check the count.
        QVERIFY(StartRennenDrücken(QStringLiteral("0")));

        const Protokoll &p = protokoll();
        QCOMPARE(p.rennfensterGezeigt, 1);
        QTEST(p.zAblaufBeimZeigen, "zAblauf");
        QVERIFY(p.fensterIniBeimZeigen);
        QTEST(Daten.ZAblauf, "zAblauf");
        QTEST(typBeimZeigen, "typ");
        QTEST(rundenBeimZeigen, "trainingRunden");
        QTEST(zeitBeimZeigen, "trainingZeit");
        QCOMPARE(gruppen, 0);
        QVERIFY(Daten.RennDatenNeu);
        QVERIFY(!Daten.QualiAktiv);
        QVERIFY(!Daten.JederGegenJeden);
        QVERIFY(!Daten.SrBeendet);
        QVERIFY(!frmA.ProgrammBoot);
        QCOMPARE(Daten.Durchgang, int16_t(1));
        // Besides the flags, the start resets the best-time placeholder to 10000.0 and the run
        // counter to 1.
        QCOMPARE(RennFenster.BestzeitDummy, 10000.0);
        // Every start marks a new race record with a date and a time.
        QVERIFY(Setup.NeuerRennDatensatz);
        QVERIFY(!Setup.RennDatum.isEmpty());
        QVERIFY(!Setup.RennUhrzeit.isEmpty());
        QVERIFY(p.meldungen.isEmpty());
    }

    // Centre operation starts like a training, whatever the settings choose.
    void startCenterbetrieb()
    {
        // The settings choose a single race by laps, but centre operation still ends in
        // RennenLäuft rather than Startampel.
        rennenEinstellen(false, QStringLiteral("rnd"), 10, 0, 0);
        Daten.Centerbetrieb = true;
        QVERIFY(StartRennenDrücken(QString()));
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
        QCOMPARE(protokoll().rennfensterGezeigt, 1);
    }

    // A single race after a single race clears the race log; after a training it does not.
    void rennLogNachRennen()
    {
        int gelöscht = 0;
        setupAnbindung.RennLogLöschen = [&] { ++gelöscht; };
        rennenEinstellen(false, QStringLiteral("rnd"), 10, 0, 0);
        // This marks the previous run as a free training, so the first start does not clear the
        // log.
        Daten.FreiesTraining = true; // previous run
        QVERIFY(StartRennenDrücken(QString()));
        QCOMPARE(gelöscht, 0);
        // Here Merkerbilden stands in for the race window, so the flags now describe a single race
        // and the second start clears the log once.
        Merkerbilden(); // the race window derived the single race
        QVERIFY(StartRennenDrücken(QString()));
        QCOMPARE(gelöscht, 1);
    }

    void startVerweigert_data()
    {
        // Each case code switches on one reason for refusal in the body below.
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("no link, no simulation") << "link" << "No link to the interface!";
        QTest::newRow("external caution on") << "chaos" << "External caution";
        QTest::newRow("series with no participants") << "serie0" << "No participants chosen!";
        QTest::newRow("series with an empty count") << "serieLeer" << "No participants chosen!";
    }
    void startVerweigert()
    {
        QFETCH(QString, fall);
        QFETCH(QString, meldung);
        rennenEinstellen(false, QStringLiteral("rnd"), 10, 0, 0);
        QString teilnehmer = QStringLiteral("5");
        if (fall == QLatin1String("link"))
            protokoll().verbindung = false;
        if (fall == QLatin1String("chaos"))
            Daten.ChaosExternAktiv = true;
        // Series cases use either the text "0" or an empty string for the participant count; both
        // are refused.
        if (fall.startsWith(QLatin1String("serie"))) {
            rennenEinstellen(true, QStringLiteral("rnd"), 10, 0, 0);
            teilnehmer = fall == QLatin1String("serie0") ? QStringLiteral("0") : QString();
        }
        int gruppen = 0;
        setupAnbindung.GruppeneinteilungÖffnen = [&] { ++gruppen; };
        // The phase is set to Ruhe so that an unchanged phase afterwards shows that the refused
        // start left it alone.
        Daten.ZAblauf = Phase::Ruhe;
        QVERIFY(!StartRennenDrücken(teilnehmer));
        QCOMPARE(protokoll().rennfensterGezeigt, 0);
        QCOMPARE(gruppen, 0);
        QCOMPARE(Daten.ZAblauf, Phase::Ruhe);
        // Only the first message is checked; value(0) gives an empty string if none was shown, so
        // the comparison then fails.
        QCOMPARE(protokoll().meldungen.value(0), meldung);
        QVERIFY(!Daten.RennDatenNeu);
    }

    // Unwired, the link counts as up only in the simulation mode.
    void ohneVerbindungNurSimulation()
    {
        // With the link hook removed, the start is refused until DemoVersion turns on simulation.
        setupAnbindung.VerbindungBereit = nullptr;
        trainingEinstellen(QString(), 0);
        QVERIFY(!StartRennenDrücken(QString()));
        frmA.DemoVersion = true;
        QVERIFY(StartRennenDrücken(QString()));
    }

    // The participant count is compared as text: "10" passes.
    void serienstartTeilnehmerText()
    {
        rennenEinstellen(true, QStringLiteral("rnd"), 10, 0, 0);
        int gruppen = 0;
        setupAnbindung.GruppeneinteilungÖffnen = [&] { ++gruppen; };
        // A series start with participants opens the group division instead of the race window. It
        // leaves the phase at RennenBereit with RennenGestartet set.
        QVERIFY(StartRennenDrücken(QStringLiteral("10")));
        QCOMPARE(gruppen, 1);
        QCOMPARE(Daten.ZAblauf, Phase::RennenBereit);
        QVERIFY(Daten.RennenGestartet);
        QCOMPARE(protokoll().rennfensterGezeigt, 0);
    }

    // ------------------------------------------------------------ number entry
    void eingabe_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("einheit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("angenommen");
        QTest::addColumn<int>("wert");
        QTest::addColumn<QString>("box");
        // the setting starts at 7 (pause and repetitions as well)
        QTest::newRow("laps") << "txtRenndauer" << "rnd" << "25" << true << 25 << "25";
        QTest::newRow("laps, upper bound") << "txtRenndauer" << "rnd" << "9999" << true << 9999 << "9999";
        QTest::newRow("laps above range") << "txtRenndauer" << "rnd" << "10000" << false << 7 << "7";
        QTest::newRow("zero laps") << "txtRenndauer" << "rnd" << "0" << false << 7 << "7";
        QTest::newRow("negative") << "txtRenndauer" << "rnd" << "-5" << false << 7 << "7";
        QTest::newRow("fraction of a lap") << "txtRenndauer" << "rnd" << "2,5" << false << 7 << "7";
        QTest::newRow("not a number") << "txtRenndauer" << "rnd" << "1a" << false << 7 << "7";
        QTest::newRow("empty box") << "txtRenndauer" << "rnd" << "" << false << 7 << "7";
        QTest::newRow("minutes above 999") << "txtRenndauer" << "min" << "1000" << false << 7 << "7";
        QTest::newRow("seconds 1000") << "txtRenndauer" << "s" << "1000" << true << 1000 << "1000";
        QTest::newRow("training minutes") << "txtTrainingsdauer" << "min" << "12" << true << 12 << "12";
        QTest::newRow("pause with comma, rounded") << "txtTrainingsPausendauer" << "" << "12,6" << true << 13 << "12,6";
        QTest::newRow("pause with point") << "txtTrainingsPausendauer" << "" << "3.2" << true << 3 << "3.2";
        QTest::newRow("pause negative") << "txtTrainingsPausendauer" << "" << "-1" << false << 7 << "7";
        QTest::newRow("runs 8") << "txtWiederholungenSR" << "" << "8" << true << 8 << "8";
        QTest::newRow("runs 9") << "txtWiederholungenSR" << "" << "9" << false << 7 << "7";
        QTest::newRow("qualifying lane beyond the lanes") << "txtSRSpurQuali" << "" << "5" << false << 7 << "7";
        QTest::newRow("qualifying length") << "txtSRDauerQuali" << "" << "120" << true << 120 << "120";
    }
    void eingabe()
    {
        QFETCH(QString, feld);
        QFETCH(QString, einheit);
        QFETCH(QString, text);
        QFETCH(bool, angenommen);
        QFETCH(int, wert);
        // Four lanes make the qualifying lane 5 invalid.
        frmA.AnzahlSpuren = 4;
        // Training and race settings both start at 7 in the same unit, so whichever field is
        // entered reads back 7 when the entry is rejected.
        trainingEinstellen(einheit, 7);
        rennenEinstellen(false, einheit, 7, 0, 0);
        frmA.parTrainingPause = 7;
        frmA.parWiederholungenSR = 7;
        frmA.parSRSpurQuali = 7;
        frmA.parSRDauerQuali = 7;
        const ZahlEingabe z = FeldEingeben(feld, text);
        QCOMPARE(z.angenommen, angenommen);
        QTEST(z.box, "box");
        // FeldWert reads back the setting behind the field, not the box text.
        QCOMPARE(FeldWert(feld).toInt(), wert);
        QCOMPARE(protokoll().piepser, angenommen ? 0 : 1);
    }

    // The length box writes the setting of the chosen unit only.
    void laengeDerGewaehltenEinheit()
    {
        // With seconds as the unit, only parDauerZeitrennenSek changes; the minutes and laps
        // settings stay 2 and 15.
        rennenEinstellen(false, QStringLiteral("s"), 30, 0, 0);
        frmA.parDauerZeitrennenMin = 2;
        frmA.parDauerRundenrennen = 15;
        QVERIFY(FeldEingeben(QStringLiteral("txtRenndauer"), QStringLiteral("45")).angenommen);
        QCOMPARE(frmA.parDauerZeitrennenSek, int16_t(45));
        QCOMPARE(frmA.parDauerZeitrennenMin, int16_t(2));
        QCOMPARE(frmA.parDauerRundenrennen, int16_t(15));
    }

    // ------------------------------------------------------------ track
    void bahnWahl()
    {
        // Three tracks with ids 3, 7 and 9 are inserted. Only Alpha has best-time data: lane 2,
        // and the lane-2 time and driver.
        sql(QStringLiteral("DELETE FROM tblBahnDaten"));
        sql(QStringLiteral("INSERT INTO tblBahnDaten (id, name, minzeit, BestzeitSpurNr, BestZeitSpur2, "
                           "BestZeitFahrerSpur2) VALUES (3, 'Alpha', 2.5, 2, 4.321, 'Anna')"));
        sql(QStringLiteral("INSERT INTO tblBahnDaten (id, name) VALUES (7, 'Beta')"));
        sql(QStringLiteral("INSERT INTO tblBahnDaten (id, name) VALUES (9, 'Gamma')"));
        // The records are sorted by id, so the order is Alpha, Beta, Gamma, which the stepping and
        // wrapping below rely on.
        QVERIFY(modDB::RsBahn().öffnen(modDB::verbindungsName(), QStringLiteral("tblBahnDaten")));
        modDB::RsBahn().sortieren(QStringLiteral("id"));

        // An unknown id falls back to the first track and writes that track's id, 3, back into
        // parBahnId.
        frmA.parBahnId = 42; // no such track: the first one
        BahnAnzeige b = BahndatenErmitteln();
        QVERIFY(b.gefunden);
        QCOMPARE(b.name, QStringLiteral("Alpha"));
        QCOMPARE(b.bestzeitName, QStringLiteral("Anna"));
        // The best time is formatted in the current locale with three decimals.
        QCOMPARE(b.bestzeit, QLocale().toString(4.321, 'f', 3));
        QCOMPARE(frmA.parBahnId, 3);

        frmA.parBahnId = 9;
        QCOMPARE(BahndatenErmitteln().name, QStringLiteral("Gamma"));
        // Each step writes the new track's id into parBahnId.
        QCOMPARE(BahnWechseln(true).name, QStringLiteral("Alpha")); // ">" on the last wraps
        QCOMPARE(frmA.parBahnId, 3);
        QCOMPARE(BahnWechseln(false).name, QStringLiteral("Gamma")); // "<" on the first wraps
        QCOMPARE(frmA.parBahnId, 9);
        QCOMPARE(BahnWechseln(false).name, QStringLiteral("Beta"));
        QCOMPARE(frmA.parBahnId, 7);
        QCOMPARE(protokoll().bestzeitenGeladen, 3);
    }

    void fahrerUndAutosDerBahn()
    {
        sql(QStringLiteral("DELETE FROM tblBahnDaten"));
        // INSERT OR REPLACE keeps these rows from colliding with any earlier rows that have the
        // same ids. Driver 11 has car 5, and driver 12 has car id 0, for which no car row exists.
        sql(QStringLiteral("INSERT OR REPLACE INTO tblAuto (id, name) VALUES (5, 'Ferrari')"));
        sql(QStringLiteral("INSERT OR REPLACE INTO tblFahrer (id, name, AutoID) VALUES (11, 'Berta', 5)"));
        sql(QStringLiteral("INSERT OR REPLACE INTO tblFahrer (id, name, AutoID) VALUES (12, 'Carl', 0)"));
        // Lane 3 names driver 99, who does not exist, and lane 4 names no driver.
        sql(QStringLiteral("INSERT INTO tblBahnDaten (id, name, FahrerIDSpur1, FahrerIDSpur2, FahrerIDSpur3) "
                           "VALUES (1, 'Alpha', 11, 12, 99)"));
        // All three tables are reopened so that the lookups see the inserted rows.
        for (const char *t : {"tblBahnDaten", "tblFahrer", "tblAuto"})
            QVERIFY(modDB::satzliste(QString::fromLatin1(t)).öffnen(modDB::verbindungsName(), QString::fromLatin1(t)));
        frmA.parBahnId = 1;
        BahndatenErmitteln();
        AutoUndFahrerTexte();
        // The name arrays are indexed by lane number, starting at 1. Unknown or unset drivers and
        // cars show "?".
        QCOMPARE(Daten.FahrerName[1], QStringLiteral("Berta"));
        QCOMPARE(Daten.AutoName[1], QStringLiteral("Ferrari"));
        QCOMPARE(Daten.FahrerName[2], QStringLiteral("Carl"));
        QCOMPARE(Daten.AutoName[2], QStringLiteral("?"));
        QCOMPARE(Daten.FahrerName[3], QStringLiteral("?")); // unknown driver id
        QCOMPARE(Daten.FahrerName[4], QStringLiteral("?"));
    }

    // ------------------------------------------------------------ load, activation, close
    void ladenSetztQualiSpurZurueck()
    {
        // A qualifying lane of 6 is beyond the 4 lanes, so loading resets it to 1. The valid lane
        // 4 is kept further down.
        frmA.AnzahlSpuren = 4;
        frmA.parSRSpurQuali = 6;
        SetupLaden();
        QCOMPARE(frmA.parSRSpurQuali, int16_t(1));
        QVERIFY(!Daten.SpurRelais[1]);
        // With lane power always on, loading the window powers every lane in use.
        frmA.parFahrstromDauerndEin = 1;
        SetupLaden();
        QVERIFY(Daten.SpurRelais[1] && Daten.SpurRelais[4] && !Daten.SpurRelais[5]);
        frmA.parSRSpurQuali = 4;
        SetupLaden();
        QCOMPARE(frmA.parSRSpurQuali, int16_t(4));
    }

    // Activation after centre operation ends it and asks the window to close.
    void aktivierungNachCenterbetrieb()
    {
        // Activation after centre operation first returns false, clears the mode and zeroes the
        // remaining driving times; the next activation proceeds.
        Daten.Centerbetrieb = true;
        Daten.FahrzeitRest[3] = 500;
        QVERIFY(!SetupAktivierenBeginn());
        QVERIFY(!Daten.Centerbetrieb);
        QCOMPARE(Daten.FahrzeitRest[3], 0);
        QVERIFY(SetupAktivierenBeginn());
    }

    // Closing writes the end modes into the settings and stores them.
    void schliessenSpeichert()
    {
        // The settings start at time end mode 0. The test picks time mode 1 and lap mode 2, and
        // track 7, which closing must all store.
        frmA.parRennendeZeit = 0;
        QVERIFY(SetupAktivierenBeginn());
        RennendeWählen(false, 1);
        RennendeWählen(true, 2);
        frmA.parBahnId = 7;
        SetupSchliessen();
        const QString app = frmA.strqzlini;
        QCOMPARE(Einstellungsspeicher::lesen(app, QStringLiteral("Renneinstellung"), QStringLiteral("RennendeZeit"), QString()),
                 QStringLiteral("1"));
        QCOMPARE(Einstellungsspeicher::lesen(app, QStringLiteral("Renneinstellung"), QStringLiteral("RennendeRunden"), QString()),
                 QStringLiteral("2"));
        QCOMPARE(Einstellungsspeicher::lesen(app, QStringLiteral("QZLDaten"), QStringLiteral("BahnID"), QString()),
                 QStringLiteral("7"));
    }
};

ZK_TEST_MAIN(TstRennSetup)
#include "tst_rennsetup.moc"
