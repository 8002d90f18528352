// The result text lines and the evaluation built from stored rows, compared
// line by line, character by character.
#include "results/Bericht.h"
#include "results/Text.h"
#include "results/tests/AuswertungTestHilfe.h"
#include "series/RennSetup.h"
#include "shell/testsupport/ZkTest.h"

using namespace auswtest;
using text::Zeile;

// Each private slot is a Qt Test case, run in declaration order. initTestCase runs once before all
// of them, and init runs before every test function and every data row. Tests set frmA options
// without restoring them, for example parAuswMitDurchs in ueberschrift or parMitStrecke in
// zeitzeileUndBahn, so init is what keeps one test's settings out of the next.
class TstErgebnistext : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ergtest::frisch();
        // The catalog is loaded only here, once for the whole class; init does not load it again.
        katalogLaden();
    }
    void init()
    {
        ergtest::frisch();
        // optionenGrund returns the frmA options to their base values before each row, so a row
        // that switches on the average or speed column cannot leak into the next.
        optionenGrund();
        // ErgebnisZeile2 remembers which round it last labelled: a second call for the same round
        // prints blanks instead of "Rennen2". Resetting here makes the first heat line of each
        // test carry its round label.
        text::RundeZuruecksetzen();
    }

    // --- times: rounded to hundredths once, then split ----------------------
    void zeiten_data()
    {
        // sekunden is the input; anzeige is the expected SecIn_H_M_S text and ausfuhr the expected
        // ExportZeit text.
        QTest::addColumn<double>("sekunden");
        QTest::addColumn<QString>("anzeige");
        QTest::addColumn<QString>("ausfuhr");
        // The display form pads the seconds to two digits with no minute field ("07.25"), while
        // the export form always has a minute field ("0:07.25").
        QTest::newRow("7.25") << 7.25 << "07.25" << "0:07.25";
        QTest::newRow("59.99") << 59.99 << "59.99" << "0:59.99";
        // 59.996 rounds to 60.00 before the split, so the carry reaches the minutes: "01:00.00",
        // never "00:60.00".
        QTest::newRow("59.996 is a minute") << 59.996 << "01:00.00" << "1:00.00";
        QTest::newRow("60") << 60.0 << "01:00.00" << "1:00.00";
        QTest::newRow("75.5") << 75.5 << "01:15.50" << "1:15.50";
        QTest::newRow("83.5") << 83.5 << "01:23.50" << "1:23.50";
        QTest::newRow("3599.5") << 3599.5 << "59:59.50" << "59:59.50";
        // 3599.996 rounds to 3600.00, which adds an hour field. From one hour on, both formats
        // give the same text.
        QTest::newRow("3599.996 is an hour") << 3599.996 << "1:00:00.00" << "1:00:00.00";
        QTest::newRow("3600") << 3600.0 << "1:00:00.00" << "1:00:00.00";
        QTest::newRow("3725.1") << 3725.1 << "1:02:05.10" << "1:02:05.10";
        // Zero is not treated specially: it gives "00.00" and "0:00.00".
        QTest::newRow("0") << 0.0 << "00.00" << "0:00.00";
    }
    void zeiten()
    {
        QFETCH(double, sekunden);
        QFETCH(QString, anzeige);
        QFETCH(QString, ausfuhr);
        QCOMPARE(text::SecIn_H_M_S(sekunden), anzeige);
        QCOMPARE(text::ExportZeit(sekunden), ausfuhr);
    }

    // --- final results -------------------------------------------------------
    void ergebnisZeile1_data()
    {
        // renntyp is passed inside a second Zeile under the key "renntyp"; durchschnitt switches
        // the average column through parAuswMitDurchs.
        QTest::addColumn<QString>("renntyp");
        QTest::addColumn<bool>("durchschnitt");
        QTest::addColumn<Zeile>("erg");
        QTest::addColumn<QString>("zeile");
        const QString einzel = QStringLiteral("Einzellauf"), frei = QStringLiteral("Freies Training");
        // With 0.4 laps the function returns an empty string rather than a row.
        QTest::newRow("0.4 laps: empty") << einzel << false << Zeile{{"Fahrer", "Anna"}, {"Endrunden", 0.4}, {"Endplazierung", 1}}
                                         << QString();
        // The row holds the placement, the name padded to a fixed width, the laps with two
        // decimals and the time. The winner has no gaps, so both gap columns become fifteen blanks
        // in total.
        QTest::newRow("winner: fifteen blanks")
            << einzel << false
            << Zeile{{"Fahrer", "Anna"}, {"Endrunden", 12.0}, {"Endzeit", 75.5}, {"Endplazierung", 1}}
            << "1  Anna                       12.00   01:15.50               ";
        // Zero laps behind the leader, so the leader gap is shown in seconds ("1.25 s"). For
        // second place the next-driver column stays blank, because the next driver is the leader.
        QTest::newRow("second, 1.25 s behind")
            << einzel << false
            << Zeile{{"Fahrer", "Bert"}, {"Endrunden", 12.0}, {"Endzeit", 76.75}, {"Endplazierung", 2},
                     {"RückRnderster", 0.0}, {"RückZeiterster", 1.25}}
            << "2  Bert                       12.00   01:16.75     1.25 s               ";
        // When a gap has whole laps in it, the laps are shown ("1.00 Rnd") and the time part (3.25
        // s, 2.0 s) is left out.
        QTest::newRow("third, one lap behind both")
            << einzel << false
            << Zeile{{"Fahrer", "Cleo"}, {"Endrunden", 11.0}, {"Endzeit", 80.0}, {"Endplazierung", 3},
                     {"RückRnderster", 1.0}, {"RückZeiterster", 3.25}, {"RückRndNächster", 1.0}, {"RückZeitNächster", 2.0}}
            << "3  Cleo                       11.00   01:20.00   1.00 Rnd   1.00 Rnd";
        // With no gap fields at all, third place still prints both columns, as "0.00 s".
        QTest::newRow("missing gaps count as 0")
            << einzel << false
            << Zeile{{"Fahrer", "Dora"}, {"Endrunden", 11.0}, {"Endzeit", 80.0}, {"Endplazierung", 3}}
            << "3  Dora                       11.00   01:20.00     0.00 s     0.00 s";
        // The stored type is free training, so the placement becomes three blanks and the gap
        // columns are dropped, even though Endplazierung and RückZeiterster are present.
        QTest::newRow("stored free training: no placement, no gaps")
            << frei << false
            << Zeile{{"Fahrer", "Bert"}, {"Endrunden", 12.0}, {"Endzeit", 76.75}, {"Endplazierung", 2},
                     {"RückZeiterster", 1.25}}
            << "   Bert                       12.00   01:16.75               ";
        // The average is the time per lap: 75.5 / 12 = 6.2916…, printed with three decimals as
        // "6.292 s" between the time and the gap columns.
        QTest::newRow("average column")
            << einzel << true
            << Zeile{{"Fahrer", "Anna"}, {"Endrunden", 12.0}, {"Endzeit", 75.5}, {"Endplazierung", 1}}
            << "1  Anna                       12.00   01:15.50    6.292 s               ";
    }
    void ergebnisZeile1()
    {
        QFETCH(QString, renntyp);
        QFETCH(bool, durchschnitt);
        QFETCH(Zeile, erg);
        QFETCH(QString, zeile);
        frmA.parAuswMitDurchs = durchschnitt;
        // The race type is taken only from the second Zeile; the next test shows that the Daten
        // and frmA race flags do not change the result.
        QCOMPARE(text::ErgebnisZeile1(erg, Zeile{{"renntyp", renntyp}}), zeile);
    }

    // The line describes the stored race, whatever is set up now: an old
    // single race keeps its gaps while a free training is set up, an old
    // free training keeps its blank placement while a race is set up.
    void ergebnisZeile1NachGespeichertemRennen()
    {
        const Zeile zweiter{{"Fahrer", "Bert"}, {"Endrunden", 12.0}, {"Endzeit", 76.75}, {"Endplazierung", 2},
                            {"RückZeiterster", 1.25}};
        // These four assignments set up a free training, yet the stored single race below still
        // prints its placement and its 1.25 s gap.
        Daten.FreiesTraining = true;
        Daten.Einzelrennen = false;
        frmA.parTrainingAktiviert = true;
        frmA.parRennenAktiviert = false;
        QCOMPARE(text::ErgebnisZeile1(zweiter, Zeile{{"renntyp", "Einzellauf"}}),
                 QStringLiteral("2  Bert                       12.00   01:16.75     1.25 s               "));
        ergtest::rennartSetzen(false, true);
        // The same row under a stored free training loses its placement 2 and its gap, whatever
        // setup is now active.
        QCOMPARE(text::ErgebnisZeile1(zweiter, Zeile{{"renntyp", "Freies Training"}}),
                 QStringLiteral("   Bert                       12.00   01:16.75               "));
    }

    void ueberschrift()
    {
        // By default there is no Ø column. Setting parAuswMitDurchs adds one between Zeit and
        // Erster, which matches the "average column" row of ergebnisZeile1.
        QCOMPARE(text::ErgÜberschrift(), QStringLiteral("   Fahrer                    Runden       Zeit     Erster   Nächster"));
        frmA.parAuswMitDurchs = 1;
        QCOMPARE(text::ErgÜberschrift(),
                 QStringLiteral("   Fahrer                    Runden       Zeit          Ø     Erster   Nächster"));
    }

    // --- heat lines ------------------------------------------------------------
    void ergebnisZeile2()
    {
        // 120 m over 12 laps gives the 10 m per lap used for the speed below. The best lap is
        // printed as time/lap, with the lap number zero-padded to three digits ("5.875/007").
        const Zeile lauf{{"durchgang", 1}, {"LaufNr", 1}, {"SpurNr", 1}, {"LaufErgRnd", 12.0}, {"LaufErgZeit", 75.5},
                         {"LaufErgRndOrg", 12.0}, {"LaufErgZeitOrg", 75.5}, {"Bestzeit", 5.875}, {"BzInRnd", 7.0},
                         {"Strecke", 120.0}};
        QCOMPARE(text::ErgebnisZeile2(lauf, false, false, 0),
                 QStringLiteral("   Lauf1 Spur 1               12.00   01:15.50  Bestzeit 5.875/007"));
        // Distance per lap 10 m, best lap 5.875 s: 6.13 km/h, at scale 1:32 196.09 km/h.
        frmA.parMitStrecke = 1;
        // The speed part is added only while parMitStrecke is set, and the last argument scales it
        // (×32).
        QCOMPARE(text::ErgebnisZeile2(lauf, false, false, 32),
                 QStringLiteral("   Lauf1 Spur 1               12.00   01:15.50  Bestzeit 5.875/007(196.09km/h) "));
        // parMitStrecke is switched off again because the following lines are expected without a
        // speed part.
        frmA.parMitStrecke = 0;
        // A false impulse as best lap: no best-lap part.
        Zeile falsch = lauf;
        falsch[QStringLiteral("Bestzeit")] = 0.8;
        // Without a best-lap part the line ends with a single blank after the time.
        QCOMPARE(text::ErgebnisZeile2(falsch, false, false, 0),
                 QStringLiteral("   Lauf1 Spur 1               12.00   01:15.50 "));
        // A corrected series heat; rounds labelled once per round.
        Zeile korr{{"durchgang", 2}, {"LaufNr", 2}, {"SpurNr", 3}, {"LaufErgRnd", 11.0}, {"LaufErgZeit", 65.0},
                   {"LaufErgRndOrg", 10.0}, {"LaufErgZeitOrg", 65.0}, {"Bestzeit", 0.5}};
        // With the second argument false there is no round label, only the heat and the lane.
        QCOMPARE(text::ErgebnisZeile2(korr, false, true, 0), QStringLiteral("   Lauf2 Spur 3             E/11.00   01:05.00 "));
        // The first call for round 2 prints "Rennen2". The same call repeated on the next line
        // prints blanks of the same width instead, so the columns stay aligned.
        QCOMPARE(text::ErgebnisZeile2(korr, true, true, 0), QStringLiteral("   Rennen2 Lauf2 Spur 3     E/11.00   01:05.00 "));
        QCOMPARE(text::ErgebnisZeile2(korr, true, true, 0), QStringLiteral("           Lauf2 Spur 3     E/11.00   01:05.00 "));
        // Not a series race: the same values carry no mark.
        QCOMPARE(text::ErgebnisZeile2(korr, false, false, 0), QStringLiteral("   Lauf2 Spur 3               11.00   01:05.00 "));
    }

    void distanzUndSetup()
    {
        const Zeile lauf{{"Strecke", 120.0}, {"vdurchschn", 5.72}, {"vMasstab", 183.1}, {"Auto", "Porsche 917"},
                         {"setup1", "weich"}, {"setup2", "-"}, {"setup3", "3 mm"}, {"setup4", ""}, {"setup5", "rot"}};
        // Distance with two decimals, then the average speed, with the scale speed in parentheses.
        QCOMPARE(text::ErgebnisZeile3(lauf),
                 QStringLiteral("    Strecke : 120.00 m    Ø-Geschw. : 5.72 km/h(183.10km/h)"));
        // A distance of zero gives no distance line at all.
        QCOMPARE(text::ErgebnisZeile3(Zeile{{"Strecke", 0.0}}), QString());
        // ErgebnisZeile7 and ErgebnisZeile8 take no row, yet they print setups 3 and 5 of the row
        // given here. They depend on what this call leaves behind, so they must follow it. Setup 2
        // ("-") and setup 4 (empty) appear in none of the three lines.
        QCOMPARE(text::ErgebnisZeile6(lauf), QStringLiteral("    Porsche 917                    Setup 1: weich      "));
        QCOMPARE(text::ErgebnisZeile7(), QStringLiteral("     Setup 3: 3 mm       "));
        QCOMPARE(text::ErgebnisZeile8(), QStringLiteral("     Setup 5: rot        "));
        // A row with an empty car name gives an empty string.
        QCOMPARE(text::ErgebnisZeile6(Zeile{{"Auto", ""}}), QString());
    }

    void zeitzeileUndBahn()
    {
        // After a four-blank indent, each of the five cells is right-aligned in 12 characters; the
        // " " cells come out as 12 blanks each.
        QCOMPARE(text::ZeileZeit("4.512/001", "9.880c002", "- - -/003", " ", " "),
                 QStringLiteral("       4.512/001   9.880c002   - - -/003                        "));
        const Zeile bahn{{"name", "Clubbahn"}, {"minzeit", 2.5}, {"masstab", 32.0}, {"BestZeitSpur2", 5.123},
                         {"LängeSpur2", 1200}, {"BestZeitFahrerSpur2", "Anna"}, {"BestZeitAutoSpur2", "GT40"},
                         {"BestzeitDatumSpur2", "2026-03-10"}};
        // The minimum lap time is printed without fixed decimals ("2.5 s").
        QCOMPARE(text::BahnZeile1(bahn), QStringLiteral("    Clubbahn                            Min. Rundenzeit: 2.5 s"));
        QCOMPARE(text::BahnZeile2(bahn),
                 QStringLiteral("                                                  Masstab1/32"));
        // The lane best line shows the lane, the time with a trailing "s", the driver, the car and
        // the date.
        QCOMPARE(text::BahnBestZeile(bahn, 2), QStringLiteral("    Spur 2 5.123s Anna                 GT40 2026-03-10"));
        frmA.parMitStrecke = 1;
        // The numbers fit a lap length of 1200 read as 12 m: 12 / 5.123 s = 2.342 m/s = 8.433
        // km/h, and ×32 = 269.84 km/h.
        QCOMPARE(text::BahnBestZeile(bahn, 2),
                 QStringLiteral("    Spur 2 5.123s (269.84km/h) Anna                 GT40 2026-03-10"));
        // Lane 3 has no best data in the row, so the line is empty.
        QCOMPARE(text::BahnBestZeile(bahn, 3), QString());
        // An empty row gives an empty string rather than a padded line.
        QCOMPARE(text::BahnZeile1(Zeile{}), QString());
    }

    // A 4-lane track: four lane columns in the heading; a 6-lane row still
    // has six cells, lanes 5 and 6 "-"; on lanes 3..6 a 0 is "-" too.
    void spurUebersicht()
    {
        // The heading has as many lane columns as the track has lanes, here four.
        QCOMPARE(text::SpurÜbersichtÜberschrift_6Spur(4),
                 QStringLiteral(" Fahrer                  Spur 1   Spur 2   Spur 3   Spur 4"));
        const Zeile se{{"ErgSpur1", 61.3}, {"ErgSpur3", 60.1}, {"ErgSpur4", 0.0}, {"Rnd_s", "s"}};
        // Each lane cell is right-aligned in 9 characters, with the unit from Rnd_s appended. Lane
        // 2 is missing and lane 4 is 0, so both show "-"; lanes 5 and 6 always show "-".
        QCOMPARE(text::SpurÜbersicht_6Spur("Anna", true, se),
                 QStringLiteral(" Anna                    61.30s        -   60.10s        -        -        -"));
        // false blanks the name column, giving the follow-up row of the same driver, as in the
        // series overview below.
        QCOMPARE(text::SpurÜbersicht_6Spur("Anna", false, Zeile{{"ErgSpur2", 12.0}, {"Rnd_s", "Rnd"}}),
                 QStringLiteral("                              - 12.00Rnd        -        -        -        -"));
        QCOMPARE(text::SpurÜbersichtÜberschrift_8Spur(8),
                 QStringLiteral("    Spur 1   Spur 2   Spur 3   Spur 4   Spur 5   Spur 6   Spur 7   Spur 8"));
        // In the 8-lane layout the name goes on a line of its own, padded to 21 characters, and
        // the eight lane cells follow on a separate line.
        QCOMPARE(text::SpurÜbersicht1_8Spur("Anna"), QStringLiteral(" Anna                 "));
        QCOMPARE(text::SpurÜbersicht2_8Spur(Zeile{{"ErgSpur8", 3.0}, {"Rnd_s", "Rnd"}}),
                 QStringLiteral("         -        -        -        -        -        -        -  3.00Rnd"));
    }

    // --- the evaluation of stored races -----------------------------------------
    void leereDatenbankZeigtNichts()
    {
        // With no stored race, both id -1 and id 0 give an empty list.
        QVERIFY(Bericht::Auswertung(-1).isEmpty());
        QVERIFY(Bericht::Auswertung(0).isEmpty());
    }

    // A free training: "----" instead of the target, no placements.
    void freiesTrainingKurzergebnis()
    {
        // A free training with target -1 and unit " ": the title shows "----" where the target
        // would be.
        rennen(1, QStringLiteral("Dienstag"), QStringLiteral("Freies Training"), -1, QStringLiteral(" "));
        ergebnis(1, QStringLiteral("Anna"), 12, 75.5);
        ergebnis(1, QStringLiteral("Bert"), 13, 80.0);
        ergebnis(1, QStringLiteral(" "), 0, 0);
        const QStringList z = Bericht::Auswertung(1);
        // The title is filled with '-' to 77 characters, the same width as the separator line, "-
        // Details " and "- Bahn ".
        QCOMPARE(z.value(0), QStringLiteral("- Ergebnis - Freies Training----   -   ") + QString(38, QLatin1Char('-')));
        QCOMPARE(z.value(0).size(), 77);
        QCOMPARE(z.value(1), QString());
        QCOMPARE(z.value(2), text::ErgÜberschrift());
        // Rows are ordered by laps, so Bert with 13 comes before Anna with 12, even though Anna
        // was stored first.
        QCOMPARE(z.value(3), QStringLiteral("   Bert                       13.00   01:20.00               "));
        QCOMPARE(z.value(4), QStringLiteral("   Anna                       12.00   01:15.50               "));
        // The blank driver with 0 laps gives an empty string, just as a row under one lap does in
        // ergebnisZeile1.
        QCOMPARE(z.value(5), QString()); // the empty lane, a blank entry
        QCOMPARE(z.size(), 7);
    }

    // A single race with times: title, heat details with laps (caution laps
    // "c", the missing time "- - -"), best details.
    void einzelrennenMitZeiten()
    {
        rennen(2, QStringLiteral("Clubabend"), QStringLiteral("Einzellauf"), 6, QStringLiteral("Runden"),
               QStringLiteral("Rundenrennen"));
        ergebnis(2, QStringLiteral("Anna"), 6, 30.0);
        ergebnis(2, QStringLiteral("Bert"), 6, 31.0);
        // Lap 4 has a time of 0.0 and lap 6 is a caution lap, which leads to "- - -/004" and
        // "10.000c006" in the details below.
        lauf(2, QStringLiteral("Anna"), 1, 1, 1, {5.0, 5.1, 4.9, 0.0, 5.0, 10.0}, {6});
        lauf(2, QStringLiteral("Bert"), 1, 1, 2, {5.2, 5.2, 5.1, 5.1, 5.2, 5.2});
        frmA.parErgKurz = 0;
        frmA.parErgZeit = 1;
        frmA.parDruckMitBestDetails = 1;
        const QStringList z = Bericht::Auswertung(2);
        QCOMPARE(z.value(0), QStringLiteral("- Ergebnis - Einzellauf - 6 Runden - Rundenrennen ") + QString(27, QLatin1Char('-')));
        // The best lap is 4.9 s on lap 3; the 0.0 of lap 4 does not count as a best time.
        QCOMPARE(z.value(2), QStringLiteral("      Bestzeit: Anna 4.900/3                            Lauf: 1 Spur: 1"));
        QCOMPARE(z.value(3), QStringLiteral("   Bester Lauf: Anna 6.00Rnd 30.00                      Lauf: 1 Spur: 1"));
        QCOMPARE(z.value(5), QString(77, QLatin1Char('-')));
        QCOMPARE(z.value(8), QStringLiteral("1  Anna                        6.00      30.00               "));
        // The details header is found by searching, because its index depends on how many lines
        // the options add above it.
        const int details = int(z.indexOf(QStringLiteral("- Details ") + QString(67, QLatin1Char('-'))));
        QVERIFY(details > 0);
        QCOMPARE(z.value(details + 1), text::ErgÜberschrift());
        // The details repeat the driver's result row unchanged, followed by the heat line.
        QCOMPARE(z.value(details + 2), z.value(8));
        QCOMPARE(z.value(details + 3), QStringLiteral("   Lauf1 Spur 1                6.00      30.00  Bestzeit 4.900/003"));
        QCOMPARE(z.value(details + 4), QString());
        // Lap times are printed five to a line, so lap 6 starts a new line.
        QCOMPARE(z.value(details + 5),
                 QStringLiteral("       5.000/001   5.100/002   4.900/003   - - -/004   5.000/005"));
        QCOMPARE(z.value(details + 6), QStringLiteral("      10.000c006                                                "));
        // Sorted by time: the fastest lap first.
        frmA.parErgZeitSortZeit = 1;
        // Sorting by time puts the missing 0.0 time first, ahead of 4.900.
        QVERIFY(Bericht::Auswertung(2).contains(
            QStringLiteral("       - - -/004   4.900/003   5.000/001   5.000/005   5.100/002")));
        // Short result only: no details, whatever the check boxes say.
        frmA.parErgKurz = 1;
        frmA.parErgZeit = 0;
        frmA.parMitSetup = frmA.parMitStrecke = 1;
        // parErgKurz wins over parErgZeit, parMitSetup and parMitStrecke: no details block
        // appears.
        QVERIFY(!Bericht::Auswertung(2).join(QLatin1Char('\n')).contains(QStringLiteral("- Details")));
    }

    // A series race: the lane overview of a 4-lane race with two rounds.
    void serienrennenSpurUebersicht()
    {
        // A series time race; its lane results below are printed with "Rnd".
        rennen(3, QStringLiteral("Meisterschaft"), QStringLiteral("Serienrennen"), 3, QStringLiteral("Minuten"),
               QStringLiteral("Zeitrennen"));
        ergebnis(3, QStringLiteral("Anna"), 40, 360);
        lauf(3, QStringLiteral("Anna"), 1, 1, 1, {5.0, 5.0}, {}, 4);
        lauf(3, QStringLiteral("Anna"), 1, 2, 4, {5.0, 5.0}, {}, 4);
        // Round 1 has results on lanes 1 and 4, and round 2 on lane 2; each round becomes its own
        // overview row.
        spurErgebnis(3, QStringLiteral("Anna"), 1, {{1, 20.0}, {4, 21.0}});
        spurErgebnis(3, QStringLiteral("Anna"), 2, {{2, 19.5}});
        frmA.parMitSpuruebersicht = 1;
        const QStringList z = Bericht::Auswertung(3);
        const int i = int(z.indexOf(QStringLiteral("Spurübersicht -------------------------------------")));
        QVERIFY(i > 0);
        // Two lines below the overview header comes the 4-lane heading, while the rows still have
        // six cells.
        QCOMPARE(z.value(i + 2), QStringLiteral(" Fahrer                  Spur 1   Spur 2   Spur 3   Spur 4"));
        QCOMPARE(z.value(i + 3),
                 QStringLiteral(" Anna                  20.00Rnd        -        - 21.00Rnd        -        -"));
        // The round 2 row has a blank name column.
        QCOMPARE(z.value(i + 4),
                 QStringLiteral("                              - 19.50Rnd        -        -        -        -"));
        // Not for a single race.
        rennen(4, QStringLiteral("Einzeln"), QStringLiteral("Einzellauf"), 3, QStringLiteral("Minuten"));
        ergebnis(4, QStringLiteral("Anna"), 40, 360);
        spurErgebnis(4, QStringLiteral("Anna"), 1, {{1, 20.0}});
        // parMitSpuruebersicht is still set from above, yet a single race gets no lane overview.
        QVERIFY(!Bericht::Auswertung(4).join(QLatin1Char('\n')).contains(QStringLiteral("Spurübersicht")));
    }

    // Track data of the race's track, with the lane bests.
    void bahndaten()
    {
        // Only lane 2 gets best data, and BestzeitSpurNr points at it.
        dbtest::sql(QStringLiteral("UPDATE tblBahnDaten SET minzeit = 2.5, masstab = 32, BestzeitSpurNr = 2, "
                                   "BestZeitSpur2 = 5.123, BestZeitFahrerSpur2 = 'Anna', BestZeitAutoSpur2 = 'GT40', "
                                   "BestzeitDatumSpur2 = '2026-03-10' WHERE id = 1"));
        rennen(5, QStringLiteral("Mit Bahn"), QStringLiteral("Einzellauf"), 3, QStringLiteral("Minuten"));
        frmA.parMitBahndaten = 1;
        const QStringList z = Bericht::Auswertung(5);
        // With parMitBahndaten set, the track block comes first, ahead of the result title.
        QCOMPARE(z.value(0), QStringLiteral("- Bahn ") + QString(70, QLatin1Char('-')));
        // The name "Bahn 1" is not set by the update above; it is the stored name of track 1.
        QCOMPARE(z.value(1), QStringLiteral("    Bahn 1                              Min. Rundenzeit: 2.5 s"));
        // Under "  Bestzeit" there is one line for each lane with data, here only lane 2, followed
        // by an empty line.
        QCOMPARE(z.value(3), QStringLiteral("  Bestzeit"));
        QCOMPARE(z.value(4), QStringLiteral("    Spur 2 5.123s Anna                 GT40 2026-03-10"));
        QCOMPARE(z.value(5), QString());
    }
};

ZK_TEST_MAIN(TstErgebnistext)
#include "tst_ergebnistext.moc"
