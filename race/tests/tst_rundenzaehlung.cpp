// From impulse to booked lap: first crossing, refusals, caution laps, best
// laps and records, running order, false starts.
#include "race/Daten.h"
#include "race/tests/RennFixture.h"
#include "race/Rundenzaehlung.h"
#include "race/Laufsteuerung.h"
#include "shell/testsupport/ZkTest.h"

using rennTest::gespielt;
using rennTest::rundeMs;

namespace {
// Interface clock far beyond the 4.6 hours where a float loses milliseconds.
constexpr qint64 T0 = 49LL * 24 * 3600 * 1000;
} // namespace

class TstRundenzaehlung : public QObject {
    Q_OBJECT
private slots:
    void init() { rennTest::frischesRennen(); }

    void ersteDurchfahrtIstKeineRunde_data()
    {
        QTest::addColumn<float>("mindest");
        QTest::newRow("Mindestzeit 2 s") << 2.0f;
        QTest::newRow("Mindestzeit 0") << 0.0f;
    }

    void ersteDurchfahrtIstKeineRunde()
    {
        QFETCH(float, mindest);
        frmA.MindestRundenZeit = mindest;
        Daten.BahnRekordZeit = 5.0;
        Daten.SpurRekordZeit[1] = 0; // none stored
        SpurImpuls(1, T0);
        QCOMPARE(Daten.Runden[1], 0);
        QVERIFY(Daten.ErsteDurchfahrt[1]);
        QVERIFY(!Daten.RundeGueltig[1]);
        // entry 0 holds the raw stamp of the crossing (reference was 0)
        QCOMPARE(rundeMs(1, 0), T0);
        QCOMPARE(Daten.BestRunde[1], 10000.0);
        QVERIFY(!Daten.RekordeNeu);
        QCOMPARE(Daten.BahnRekordZeit, 5.0);
        QVERIFY(!gespielt().contains("runde.wav"));
        // the next crossing is lap 1
        SpurImpuls(1, T0 + 4321);
        QCOMPARE(Daten.Runden[1], 1);
        QCOMPARE(rundeMs(1, 1), qint64(4321));
        QCOMPARE(Daten.RundenDaten[1][1].Runde, 1);
        QCOMPARE(Anzeige.slot[1].Zeit, QString("4.321"));
        QCOMPARE(Anzeige.slot[1].Bestzeit, QString("4.321/01"));
    }

    // A round change without a new start (the same cars drive on): the
    // first crossing completes lap 1, timed from the go, and never as a lap
    // shorter than the minimum; a crossing right after the go starts lap 1.
    void fliegenderDurchgangswechsel_data()
    {
        QTest::addColumn<qint64>("nachLosMs");
        QTest::addColumn<int>("runden");
        QTest::newRow("gleich nach dem Los") << qint64(300) << 0;
        QTest::newRow("nach 2.7 s") << qint64(2700) << 1;
    }
    void fliegenderDurchgangswechsel()
    {
        QFETCH(qint64, nachLosMs);
        QFETCH(int, runden);
        Daten.Serienrennen = true;
        Daten.Einzelrennen = false;
        Serie.DurchgangswechselOhneAmpel = [] { return true; };
        Serie.LaufMarker = [] { return 1; };
        modTimer::TestUhrVorrücken(nachLosMs);
        SpurImpuls(1, T0);
        QCOMPARE(Daten.Runden[1], int32_t(runden));
        if (runden == 1)
            QCOMPARE(rundeMs(1, 1), nachLosMs);
        // The next crossing is a lap of its own, from this one.
        modTimer::TestUhrVorrücken(3100);
        SpurImpuls(1, T0 + 3100);
        QCOMPARE(Daten.Runden[1], int32_t(runden + 1));
        QCOMPARE(rundeMs(1, runden + 1), qint64(3100));
        for (int k = 1; k <= Daten.Runden[1]; ++k)
            QVERIFY2(rundeMs(1, k) >= 2000, qPrintable(QStringLiteral("lap %1: %2 ms").arg(k).arg(rundeMs(1, k))));
    }

    void prellerWirdVerworfen()
    {
        SpurImpuls(2, T0);
        SpurImpuls(2, T0 + 500); // bounce, below 2 s
        QCOMPARE(Daten.Runden[2], 0);
        QCOMPARE(Daten.ImpulsZeitAlt[2], T0);
        SpurImpuls(2, T0 + 3000);
        QCOMPARE(Daten.Runden[2], 1);
        QCOMPARE(rundeMs(2, 1), qint64(3000));
        // a stamp before the last crossing is a negative lap: refused
        SpurImpuls(2, T0 + 2000);
        QCOMPARE(Daten.Runden[2], 1);
    }

    void abgewieseneImpulse_data()
    {
        QTest::addColumn<QString>("lage");
        QTest::newRow("Spur ueber AnzahlSpuren") << "spur5";
        QTest::newRow("Spur 0") << "spur0";
        QTest::newRow("Messen aus") << "messenaus";
        QTest::newRow("Spur fertig") << "fertig";
        QTest::newRow("Quali andere Spur") << "quali";
        QTest::newRow("Startablauf ohne Ueberwachung") << "startablauf";
    }

    void abgewieseneImpulse()
    {
        QFETCH(QString, lage);
        int spur = 1;
        if (lage == "spur5")
            spur = 5;
        if (lage == "spur0")
            spur = 0;
        if (lage == "messenaus")
            Daten.MessenAktiv = false;
        if (lage == "fertig")
            Daten.SpurFertig[1] = true;
        if (lage == "quali") {
            Daten.QualiAktiv = true;
            frmA.parSRSpurQuali = 2;
        }
        if (lage == "startablauf")
            Daten.StartAblaufAktiv = true;
        SpurImpuls(spur, T0);
        for (int s = 0; s <= MaxSpuren; ++s) {
            QVERIFY(!Daten.SpurImpulsNeu[s]);
            QVERIFY(!Daten.ErsteDurchfahrt[s]);
        }
        // a finished lane counts again during the follow-up time
        if (lage == "fertig") {
            RennFenster.NachlaufZeitAktiv = true;
            SpurImpuls(1, T0);
            SpurImpuls(1, T0 + 3000);
            QCOMPARE(Daten.Runden[1], 1);
        }
    }

    void chaosRunde_data()
    {
        QTest::addColumn<int>("gemessenMs");
        QTest::addColumn<double>("anteilPruefung");
        QTest::addColumn<double>("anteilRunde");
        QTest::addColumn<bool>("chaosFlag");
        QTest::addColumn<int>("runden");
        QTest::addColumn<int>("erwartetMs");
        // caution time is taken off before the minimum test: 2.5 - 1 < 2
        QTest::newRow("Chaosanteil macht zu kurz") << 2500 << 1.0 << 0.0 << false << 0 << 0;
        QTest::newRow("Chaosanteil noch lang genug") << 3500 << 1.0 << 0.0 << false << 1 << 3500;
        // caution lap: measured + 3 s - caution share of the lap
        QTest::newRow("Chaosrunde korrigiert") << 12000 << 8.0 << 8.0 << true << 1 << 7000;
        // the correction would fall below the minimum: measured time stays
        QTest::newRow("Korrektur zu kurz") << 10500 << 8.0 << 12.0 << true << 1 << 10500;
    }

    void chaosRunde()
    {
        QFETCH(int, gemessenMs);
        QFETCH(double, anteilPruefung);
        QFETCH(double, anteilRunde);
        QFETCH(bool, chaosFlag);
        QFETCH(int, runden);
        QFETCH(int, erwartetMs);
        frmA.parChaosRndZeit = 3;
        SpurImpuls(1, T0);
        Daten.ChaosAnteilPruefung[1] = anteilPruefung;
        Daten.ChaosAnteilRunde[1] = anteilRunde;
        RundenSatzVon(1, 1).Chaos = chaosFlag;
        SpurImpuls(1, T0 + gemessenMs);
        QCOMPARE(Daten.Runden[1], runden);
        if (runden) {
            QCOMPARE(rundeMs(1, 1), qint64(erwartetMs));
            QCOMPARE(Daten.ChaosAnteilPruefung[1], 0.0);
            QCOMPARE(Daten.ChaosAnteilRunde[1], 0.0);
        } else {
            // refused: the share stays for the next check
            QCOMPARE(Daten.ChaosAnteilPruefung[1], anteilPruefung);
        }
    }

    void strafzeitVerweigertRunde_data()
    {
        QTest::addColumn<QString>("ausnahme");
        QTest::addColumn<int>("runden");
        QTest::newRow("Strafe aktiv") << "" << 0;
        QTest::newRow("Nachlaufzeit") << "nachlauf" << 1;
        QTest::newRow("Chaos-Neustart") << "chaos" << 1;
    }

    void strafzeitVerweigertRunde()
    {
        QFETCH(QString, ausnahme);
        QFETCH(int, runden);
        SpurImpuls(3, T0);
        Daten.StrafeAktiv[3] = true;
        RennFenster.NachlaufZeitAktiv = ausnahme == "nachlauf";
        RennFenster.ChaosNachlaufAktiv = ausnahme == "chaos";
        SpurImpuls(3, T0 + 5000);
        QCOMPARE(Daten.Runden[3], runden);
    }

    void gleicheBestzeitVerschiebtNummer()
    {
        SpurImpuls(1, T0);
        SpurImpuls(1, T0 + 3000);
        SpurImpuls(1, T0 + 5500);
        SpurImpuls(1, T0 + 8000); // 2.5 s again
        QCOMPARE(Daten.Runden[1], 3);
        QCOMPARE(Daten.BestRunde[1], 2.5);
        QCOMPARE(Daten.BestRundeNr[1], 3);
        QCOMPARE(gespielt().count("bestzeit.wav"), 3);
        QCOMPARE(gespielt().count("runde.wav"), 3);
        QCOMPARE(Anzeige.slot[1].Bestzeit, QString("2.500/03"));
        QCOMPARE(Anzeige.slot[1].Liste, QStringList({"3.000", "2.500", "2.500"}));
    }

    void rekordSchwellen_data()
    {
        QTest::addColumn<double>("rekord");
        QTest::addColumn<int>("rundeMs");
        QTest::addColumn<bool>("neu");
        QTest::newRow("1 ms schneller") << 3.456 << 3455 << true;
        QTest::newRow("gleich schnell") << 3.456 << 3456 << false;
        QTest::newRow("langsamer") << 3.456 << 3500 << false;
        QTest::newRow("kein Rekord, Runde ueber 0.1") << 0.0 << 2101 << true;
        QTest::newRow("Rekord unter 0.1 zaehlt nicht") << 0.05 << 9000 << true;
    }

    void rekordSchwellen()
    {
        QFETCH(double, rekord);
        QFETCH(int, rundeMs);
        QFETCH(bool, neu);
        frmA.MindestRundenZeit = 0;
        Stammdaten.FahrerIdErmitteln = [](const QString &n) { return n == "Fahrer 2" ? 42L : 0L; };
        Stammdaten.AutoIdAusFahrerId = [](long id) { return id == 42 ? 7L : 0L; };
        Stammdaten.SetupAusId = [](long autoId, int nr) { return QStringLiteral("A%1S%2").arg(autoId).arg(nr); };
        Daten.BahnRekordZeit = rekord;
        Daten.SpurRekordZeit[2] = rekord;
        SpurImpuls(2, T0);
        SpurImpuls(2, T0 + rundeMs);
        QCOMPARE(Daten.Runden[2], 1);
        QCOMPARE(Daten.BahnRekordNeu, neu);
        QCOMPARE(Daten.RekordeNeu, neu);
        QCOMPARE(Daten.SpurRekordNeu[2], neu);
        QCOMPARE(gespielt().contains("rekord.wav"), neu);
        if (neu) {
            QCOMPARE(Daten.BahnRekordZeit, rundeMs / 1000.0);
            QCOMPARE(Daten.BahnRekordFahrer, QString("Fahrer 2"));
            QCOMPARE(Daten.BahnRekordAuto, QString("Auto 2"));
            QCOMPARE(Daten.BahnRekordSpur, 2);
            QCOMPARE(Daten.RekordSpur, 2);
            QCOMPARE(Daten.BahnRekordSetup[5], QString("A7S5"));
            QCOMPARE(Daten.SpurRekordZeit[2], rundeMs / 1000.0);
            QCOMPARE(Daten.SpurRekordSetup[2][1], QString("A7S1"));
        }
    }

    // The lane record to beat over a race night is the night's best: the
    // next heat's start does not read the stored record over a new one that
    // waits for the records window, so a slower lap of a later heat is no
    // record.
    void spurRekordDesAbendsUeberLaeufe()
    {
        frmA.MindestRundenZeit = 0;
        Daten.BahnRekordZeit = 2.5;
        Stammdaten.HoleDatenProSpurVonAdoBahn = [](int s) { Daten.SpurRekordZeit[s] = 3.2; };
        RennDatenIni();
        LaufIni();
        QCOMPARE(Daten.SpurRekordZeit[1], 3.2);
        SpurImpuls(1, T0);
        SpurImpuls(1, T0 + 2879);
        QVERIFY(Daten.SpurRekordNeu[1]);
        QCOMPARE(Daten.SpurRekordZeit[1], 2.879);
        // The next heat.
        RennDatenIni();
        LaufIni();
        QCOMPARE(Daten.SpurRekordZeit[1], 2.879);
        QCOMPARE(Daten.SpurRekordZeit[2], 3.2);
        SpurImpuls(1, T0 + 100000);
        SpurImpuls(1, T0 + 100000 + 3093);
        QCOMPARE(Daten.Runden[1], 1);
        QCOMPARE(Daten.SpurRekordZeit[1], 2.879);
        // Once the records window has taken them, the stored ones count again.
        Laufsteuerung::RekordFensterGeschlossen();
        RennDatenIni();
        QCOMPARE(Daten.SpurRekordZeit[1], 3.2);
    }

    void spurRekordOhneBahnRekord()
    {
        Daten.BahnRekordZeit = 2.0;
        Daten.SpurRekordZeit[1] = 4.0;
        SpurImpuls(1, T0);
        SpurImpuls(1, T0 + 3000);
        QVERIFY(!Daten.BahnRekordNeu);
        QVERIFY(Daten.SpurRekordNeu[1]);
        QCOMPARE(Daten.SpurRekordZeit[1], 3.0);
        QVERIFY(!gespielt().contains("rekord.wav"));
    }

    void keinRekord_data()
    {
        QTest::addColumn<QString>("lage");
        QTest::newRow("ohne Fahrer") << "fahrer";
        QTest::newRow("Fahrer Leerzeichen") << "leer";
        QTest::newRow("Training, nie speichern") << "training";
        QTest::newRow("Einzelrennen, nie speichern") << "einzel";
    }

    void keinRekord()
    {
        QFETCH(QString, lage);
        if (lage == "fahrer")
            Daten.TeilnFahrer[1].clear();
        if (lage == "leer")
            Daten.TeilnFahrer[1] = " ";
        if (lage == "training") {
            Daten.FreiesTraining = true;
            frmA.parTrNie = 1;
        }
        if (lage == "einzel")
            frmA.parErNie = 1;
        SpurImpuls(1, T0);
        SpurImpuls(1, T0 + 3000);
        QCOMPARE(Daten.Runden[1], 1);
        QVERIFY(!Daten.RekordeNeu);
        QVERIFY(!Daten.SpurRekordNeu[1]);
    }

    void gleicherPlatz()
    {
        // lanes 1 and 2: same laps at the same race time share place 1
        for (int s = 1; s <= 3; ++s)
            SpurImpuls(s, T0);
        modTimer::TestUhrVorrücken(3000);
        SpurImpuls(1, T0 + 3000);
        SpurImpuls(2, T0 + 3000);
        modTimer::TestUhrVorrücken(500);
        SpurImpuls(3, T0 + 3500);
        QCOMPARE(Daten.GesamtZeit[1], Daten.GesamtZeit[2]);
        QCOMPARE(Daten.Platzierung[1], QString("1"));
        QCOMPARE(Daten.Platzierung[2], QString("1"));
        QCOMPARE(Daten.Platzierung[3], QString("3"));
        QCOMPARE(Daten.Platzierung[4], QString("0"));
        QCOMPARE(Anzeige.slot[4].Position, QString(" "));
        // more laps beat a better time
        modTimer::TestUhrVorrücken(3000);
        SpurImpuls(3, T0 + 6500);
        QCOMPARE(Daten.Platzierung[3], QString("1"));
        QCOMPARE(Daten.Platzierung[1], QString("2"));
    }

    void platzNachDurchschnitt()
    {
        frmA.parPosNachDurchs = 1;
        Daten.StandAnzahl = 2;
        Daten.Stand[1].Fahrer = "Fahrer 1";
        Daten.Stand[2].Fahrer = "Fahrer 2";
        SpurImpuls(1, T0);
        SpurImpuls(2, T0);
        modTimer::TestUhrVorrücken(4000);
        SpurImpuls(1, T0 + 4000);
        modTimer::TestUhrVorrücken(1000);
        SpurImpuls(2, T0 + 5000);
        // lane 2 needed 5 s for its lap, lane 1 4 s
        QCOMPARE(Daten.Platzierung[1], QString("1"));
        QCOMPARE(Daten.Platzierung[2], QString("2"));
        QCOMPARE(Anzeige.slot[1].TextZeit, QString("Ø4.000"));
    }

    void platzImTrainingLeer()
    {
        frmA.parTrainingAktiviert = true;
        SpurImpuls(1, T0);
        SpurImpuls(1, T0 + 3000);
        QCOMPARE(Anzeige.slot[1].Position, QString());
    }

    // A false start holds only the false starter; the field keeps counting.
    void fruehstartHaeltNurEigeneSpur()
    {
        frmA.parMitFruehstartueberwachung = 1;
        Daten.SpurRelais[1] = true;
        bool stromAus = false;
        Bahn.SpurAus = [&](int s) { stromAus = stromAus || s == 1; };
        SetZAblauf(Phase::Startampel);
        Daten.MessenAktiv = false;
        Daten.StartAblaufAktiv = true;
        SpurImpuls(1, T0);
        QVERIFY(Daten.Fruehstart);
        QVERIFY(Daten.StrafeAnstehend[1]);
        QVERIFY(Daten.StrafAbzugAktiv[1]);
        QVERIFY(stromAus);
        QVERIFY(!Daten.SpurRelais[1]);
        QVERIFY(Daten.ErsteDurchfahrt[1]); // the false start is the first crossing
        // the race runs; lane 1's penalty is not yet served
        Daten.StartAblaufAktiv = false;
        SetZAblauf(Phase::RennenLäuft);
        Daten.MessenAktiv = true;
        for (int s = 2; s <= 4; ++s)
            SpurImpuls(s, T0 + 1000);
        for (int k = 1; k <= 3; ++k)
            for (int s = 2; s <= 4; ++s)
                SpurImpuls(s, T0 + 1000 + k * 3000);
        for (int s = 2; s <= 4; ++s) {
            QCOMPARE(Daten.Runden[s], 3);
            QCOMPARE(rundeMs(s, 3), qint64(3000)); // no double laps
        }
        // lane 1 is held while its false start is pending
        SpurImpuls(1, T0 + 9000);
        QCOMPARE(Daten.Runden[1], 0);
        // penalty served: lane 1 counts from its false start crossing
        Daten.Fruehstart = false;
        Daten.StrafeAnstehend[1] = false;
        Daten.StrafAbzug[1] = 4.0;
        SpurImpuls(1, T0 + 12000);
        QCOMPARE(Daten.Runden[1], 1);
        QCOMPARE(rundeMs(1, 1), qint64(12000));
        QVERIFY(!Daten.StrafAbzugAktiv[1]);
    }

    void fruehstartMitAbbruch()
    {
        frmA.parMitFruehstartueberwachung = 1;
        frmA.parAbbruchFruehstart = true;
        Daten.MessenAktiv = false;
        Daten.StartAblaufAktiv = true;
        SpurImpuls(3, T0);
        QVERIFY(Daten.Fruehstart);
        QCOMPARE(Daten.FruehstartSpur, 3);
        QVERIFY(!Daten.StrafeAnstehend[3]);
    }

    // Series time race, heat entered on the fly: the first crossing counts
    // as lap 1 at once (lap time 0), without best lap or record.
    void laufEinstiegSerienZeitrennen()
    {
        frmA.parRennenAktiviert = true;
        frmA.parEinzelrennen = false;
        frmA.parSerienRennen = true;
        frmA.parRennVorgabeRunden = false;
        frmA.parRennVorgabeMinuten = true;
        frmA.parRennendeZeit = 0;
        frmA.MindestRundenZeit = 0;
        Merkerbilden();
        Daten.MessenAktiv = true;
        Serie.LaufMarker = [] { return 102; }; // lane 2 enters normally
        SpurImpuls(1, T0);
        QCOMPARE(Daten.Runden[1], 1);
        QCOMPARE(Daten.RundenDaten[1][1].Zeit, 0.0);
        QCOMPARE(Daten.BestRunde[1], 10000.0);
        QVERIFY(!Daten.RekordeNeu);
        QCOMPARE(Anzeige.slot[1].Zeit, QString());
        SpurImpuls(2, T0);
        QCOMPARE(Daten.Runden[2], 0);
        SpurImpuls(1, T0 + 3000);
        QCOMPARE(Daten.Runden[1], 2);
        QCOMPARE(rundeMs(1, 2), qint64(3000));
    }

    // Series race with logging: every classified impulse leaves its line.
    void rennLogZeilen()
    {
        frmA.parEinzelrennen = false;
        frmA.parSerienRennen = true;
        frmA.parSRLoggen = true;
        Merkerbilden();
        Daten.MessenAktiv = true;
        QStringList arten;
        RennLogZeile = [&](const QString &art, int spur, const QString &, const QString &, double) {
            arten << art + QString::number(spur);
        };
        SpurImpuls(1, T0);          // first crossing
        SpurImpuls(1, T0 + 500);    // too short
        SpurImpuls(1, T0 + 3000);   // lap
        Daten.StrafeAktiv[1] = true;
        SpurImpuls(1, T0 + 6000);   // serving a penalty
        RennLogZeile = nullptr;
        QCOMPARE(arten, (QStringList{"Imp_11", "ImpNiO1", "'-1", "'-1", "ImpiO1", "ImpStrafzeit1"}));
    }

    void ueber2000Runden()
    {
        frmA.AnzahlSpuren = 1;
        SpurImpuls(1, T0);
        for (int k = 1; k <= 2003; ++k)
            SpurImpuls(1, T0 + k * 2000);
        QCOMPARE(Daten.Runden[1], 2003);
        QCOMPARE(Daten.RundenDaten[1][2003].Runde, 2003);
        QCOMPARE(rundeMs(1, 2003), qint64(2000));
        QCOMPARE(Anzeige.slot[1].Runden, QString("2003"));
        QCOMPARE(Anzeige.slot[1].Liste.size(), 2003);
    }
};

ZK_TEST_MAIN(TstRundenzaehlung)
#include "tst_rundenzaehlung.moc"
