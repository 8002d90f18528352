// The series run between its heats (series/Startaufstellung.h) on the test
// clock: the pause countdown with its sounds, the 3-second countdown, hold
// and test time, the round counter at round changes and repeats, the repeat
// of a heat, a correction of laps, the qualifying order and typed results.
#include "series/tests/TeilnehmerFixture.h"
#include "series/tests/SetupFixture.h"
#include "shell/testsupport/ZkTest.h"

#include "race/Rennablauf.h"
#include "race/modSound.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/SerienStart.h"
#include "series/Teilnehmer.h"
#include "shell/modTimer.h"

using serientest::teilnehmer;
// moc reads ASCII only; the standings' names are not for it.
#ifndef Q_MOC_RUN
#include "series/SerienStand.h"
#include "series/Startaufstellung.h"
#include "series/Wertung.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modT.h"
#endif

using namespace setuptest;

namespace {
struct Aufzeichnung {
    int rennfenster = 0, setup = 0, gespeichert = 0, korrigiert = 0, lampenEin = 0, lampenAus = 0;
    int rekordDialog = 0;
    // The series state as the race database would keep it: written with
    // every stored or corrected heat, and before a repeated heat.
    QByteArray gehalten;
    QList<QPair<int, int>> gelöscht;
    QStringList hinweise, töne;
    int frage13 = 0;
    bool frageJa = true;
};
Aufzeichnung &auf()
{
    static Aufzeichnung a;
    return a;
}

// Participants, groups and the heat plan as the group division leaves them.
void serie(int fahrer, int durchgänge)
{
    teilnehmer(fahrer);
    frmA.parWiederholungenSR = int16_t(durchgänge);
    QVERIFY(serientest::aufstellen());
}

// The first line-up, then heat 1 is started.
void ersteAufstellungUndStart()
{
    Startaufstellung &a = Aufstellung();
    a.Aktivieren();
    QCOMPARE(Daten.LaufNr, int16_t(0));
    a.cmdStart_Click();
    QCOMPARE(Daten.LaufNr, int16_t(1));
}

// The race window ends heat LaufNr with these laps and times on lanes 1..4
// and shows the line-up window.
void laufEnde(const std::array<int, 5> &runden, const std::array<double, 5> &zeit)
{
    for (int s = 1; s <= 4; ++s) {
        Daten.Runden[s] = runden[size_t(s)];
        Daten.GesamtZeit[s] = zeit[size_t(s)];
        Daten.TeilnFahrer[s] = TeilnehmerName(LB.zelle(s, Daten.LaufNr));
    }
    SetZAblauf(Phase::RennenBereit);
    Aufstellung().IniAufstellung();
    Aufstellung().Aktivieren();
}

void standardLauf()
{
    laufEnde({0, 10, 11, 9, 12}, {0, 60.5, 61.2, 59.9, 62.0});
}

int teilnIndex(int16_t id)
{
    return TeilnIndexVonId(id);
}

// Heat `lauf` ends with laps and times of its own (the same whenever it is
// driven).
void fortsetzungLaufNachPlan(int lauf)
{
    laufEnde({0, 10 + lauf % 3, 11, 9 + lauf % 2, 12 - lauf % 4},
             {0, 60.5 + 0.25 * lauf, 61.2 - 0.5 * (lauf % 3), 59.9 + lauf % 5, 62.0});
}

struct FortsetzungEndstand {
    int16_t id = 0;
    int anzLäufe = 0;
    double runden = 0, zeit = 0;
    bool operator==(const FortsetzungEndstand &) const = default;
};

// Start pressed until the series ended: every heat from LaufNr on, as
// planned; the final standing in list order.
std::vector<FortsetzungEndstand> fortsetzungBisZumEnde()
{
    while (Daten.LaufNr > 0) {
        fortsetzungLaufNachPlan(Daten.LaufNr);
        Aufstellung().cmdStart_Click();
    }
    std::vector<FortsetzungEndstand> r;
    for (int i = 1; i <= TN.AnzTeilnehmer; ++i) {
        const TeilnehmerEintrag &e = TN.Teilnehmer[size_t(i)];
        r.push_back({e.ID, e.anzLäufe, e.SummeRunden, e.SummeZeit});
    }
    return r;
}

// The program ends: everything it held in memory is gone, the lane
// captions come back with the start.
void fortsetzungProgrammEnde()
{
    Aufstellung().Schliessen();
    TN = TeilnehmerDaten();
    GE = GruppenDaten();
    LB = LaufbildungDaten();
    SW = WertungDaten();
    Setup = SetupDaten();
    Daten = DatenModul();
    RennAbend().Zurücksetzen();
    frmA.parWiederholungenSR = 1;
    SpurDaten();
}
} // namespace

class TstStartaufstellung : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        modTimer::TestUhrEinschalten(1000);
        datenbankUndKatalog(1);
    }

    void init()
    {
        frisch();
        Aufstellung().Schliessen();
        frmA.AnzahlSpuren = 4;
        SpurDaten();
        rennenEinstellen(true, QStringLiteral("rnd"), 10, 0, 0);
        frmA.parSRPausenZeit = 1;
        frmA.parRennPause = 30;
        frmA.parStartSrMitCountdown = false;
        frmA.parTöneSrCountdown = false;
        frmA.parTestzeit = false;
        frmA.parLrMitNeustart = false;
        frmA.parFahrstromDauerndEin = 0;
        frmA.Soundkarte = true;
        frmA.parSoundPause = QStringLiteral("pause.wav");
        frmA.parSoundStart3 = QStringLiteral("s3.wav");
        frmA.parSoundStart2 = QStringLiteral("s2.wav");
        frmA.parSoundStart1 = QStringLiteral("s1.wav");
        frmA.parSoundStart0 = QStringLiteral("s0.wav");
        frmA.ProgrammBoot = false;
        SW = WertungDaten();
        auf() = Aufzeichnung();
        modSound::geräteÜberschreiben = [] { return 0; };
        modSound::beobachter = [](const QString &pfad) { auf().töne << QFileInfo(pfad).fileName(); };
        aufstellungAnbindung = AufstellungAnbindung();
        AufstellungAnbindung &a = aufstellungAnbindung;
        a.RennfensterZeigen = [] { ++auf().rennfenster; };
        a.RennfensterVerbergen = [] {};
        a.SetupÖffnen = [] { ++auf().setup; };
        a.LaufSpeichern = [] {
            ++auf().gespeichert;
            auf().gehalten = SerienStandPacken(SerienStandErfassen());
        };
        a.LaufGeändertSpeichern = [] {
            ++auf().korrigiert;
            auf().gehalten = SerienStandPacken(SerienStandErfassen());
        };
        a.LaufLöschen = [](int l, int d) { auf().gelöscht << qMakePair(l, d); };
        a.StandVorDemLaufSichern = [] { auf().gehalten = SerienStandPacken(SerienStandErfassen(true)); };
        a.RekordDialogÖffnen = [] { ++auf().rekordDialog; };
        a.Hinweis = [](const QString &t) { auf().hinweise << t; };
        a.Frage = [](int nr) {
            if (nr == 13)
                ++auf().frage13;
            return auf().frageJa;
        };
        a.AlleSpurenEin = [] { ++auf().lampenEin; };
        a.AlleSpurenAus = [] { ++auf().lampenAus; };
        Serie.TeilnehmerRundeLoeschen = [] { TeilnehmerSerieZurücksetzen(Daten.Durchgang); };
        Aufstellung().frage = nullptr;
        Aufstellung().getippteKorrektur = nullptr;
        Aufstellung().fensterGeometrie = nullptr;
    }

    // A pause of 12 s: the display counts down in tenths, the pause sound
    // sounds at 10, 5, 4, 3, 2 and 1 s left, and at 0 the next heat starts;
    // through the 3-second countdown (with its sounds) when that is chosen
    // and the heat has no traffic-light start.
    void pause12s_data()
    {
        QTest::addColumn<bool>("countdown");
        QTest::newRow("Start at 0") << false;
        QTest::newRow("3-second countdown at 0") << true;
    }
    void pause12s()
    {
        QFETCH(bool, countdown);
        serie(8, 1);
        frmA.parRennPause = 12;
        frmA.parStartSrMitCountdown = countdown;
        frmA.parTöneSrCountdown = true;
        if (countdown) {
            // Time race, end mode 0: heat 2 continues without traffic light.
            rennenEinstellen(true, QStringLiteral("s"), 60, 0, 0);
            Merkerbilden();
            LB.zelle(0, 2) = 0;
        }
        ersteAufstellungUndStart();
        standardLauf();
        Startaufstellung &a = Aufstellung();
        QVERIFY(a.pauseTimer()->isActive());
        QCOMPARE(a.AmpelStart, !countdown);
        const int vorher = auf().rennfenster;
        modTimer::TestUhrVorrücken(100);
        QCOMPARE(a.Ansicht.rest, MsToHMinSek(119, true));
        modTimer::TestUhrVorrücken(1800);
        QVERIFY(auf().töne.isEmpty());
        modTimer::TestUhrVorrücken(100); // 10 s left
        QCOMPARE(auf().töne, QStringList{"pause.wav"});
        modTimer::TestUhrVorrücken(9900); // 5, 4, 3, 2, 1 s left; 0.1 s left now
        QCOMPARE(auf().töne.count(QStringLiteral("pause.wav")), 6);
        QCOMPARE(a.Ansicht.rest, MsToHMinSek(1, true));
        QCOMPARE(Daten.LaufNr, int16_t(1));
        modTimer::TestUhrVorrücken(100);
        QCOMPARE(auf().töne.count(QStringLiteral("pause.wav")), 6);
        if (!countdown) {
            QCOMPARE(Daten.LaufNr, int16_t(2));
            QCOMPARE(auf().rennfenster, vorher + 1);
            return;
        }
        QCOMPARE(Daten.LaufNr, int16_t(1));
        QVERIFY(a.Ansicht.zahlSichtbar);
        QCOMPARE(a.Ansicht.zahl, QStringLiteral("3"));
        modTimer::TestUhrVorrücken(1000);
        QCOMPARE(a.Ansicht.zahl, QStringLiteral("2"));
        modTimer::TestUhrVorrücken(2000);
        QCOMPARE(Daten.LaufNr, int16_t(2));
        QCOMPARE(auf().rennfenster, vorher + 1);
        QCOMPARE(auf().töne.mid(6), (QStringList{"s3.wav", "s2.wav", "s1.wav", "s0.wav"}));
    }

    // Holding the time stops the countdown; a test time holds it and lets it
    // go at its end, with lane power on during the test.
    void anhaltenUndTestzeit()
    {
        serie(8, 1);
        frmA.parRennPause = 12;
        frmA.parTestzeit = true;
        frmA.parTestzeitDauer_s = 5;
        ersteAufstellungUndStart();
        standardLauf();
        Startaufstellung &a = Aufstellung();
        a.cmdZeitanhalten_Click();
        modTimer::TestUhrVorrücken(60000);
        QCOMPARE(a.PauseTicks, qint64(0));
        QCOMPARE(Daten.LaufNr, int16_t(1));
        a.cmdZeitanhalten_Click();
        modTimer::TestUhrVorrücken(2000);
        QCOMPARE(a.PauseTicks, qint64(20));
        a.cmdTest_Click();
        QCOMPARE(auf().lampenEin, 1);
        QVERIFY(a.ZeitAngehalten);
        modTimer::TestUhrVorrücken(5000);
        QCOMPARE(auf().lampenAus, 1);
        QVERIFY(!a.ZeitAngehalten);
        QCOMPARE(a.PauseTicks, qint64(20));
        modTimer::TestUhrVorrücken(10000);
        QCOMPARE(Daten.LaufNr, int16_t(2));
    }

    // The pause ticks count in a wide type: after more than 32764 ticks the
    // countdown does not start again (the display shows "- - -").
    void pauseZaehlerOhneUeberlauf()
    {
        serie(8, 1);
        frmA.parRennPause = 12;
        ersteAufstellungUndStart();
        standardLauf();
        Startaufstellung &a = Aufstellung();
        a.cmdZeitanhalten_Click();
        a.PauseTicks = 32764;
        a.cmdZeitanhalten_Click();
        modTimer::TestUhrVorrücken(300);
        QCOMPARE(a.PauseTicks, qint64(32767));
        QCOMPARE(a.Ansicht.rest, QStringLiteral("- - -"));
        QCOMPARE(Daten.LaufNr, int16_t(1));
        QVERIFY(auf().töne.isEmpty());
    }

    // Two rounds of 8 heats: Durchgang becomes 2 when the window closes to
    // start heat 9; the first line-up and heat 1 keep 1; repeating heat 9
    // (the first of round 2) leaves it at 2.
    void durchgangBeiWiederholung()
    {
        serie(8, 2);
        QCOMPARE(int(LB.LäufeProDurchgang), 8);
        QCOMPARE(int(LB.MaxLäufe), 16);
        ersteAufstellungUndStart();
        QCOMPARE(Daten.Durchgang, int16_t(1));
        for (int lauf = 1; lauf <= 8; ++lauf) {
            standardLauf();
            Aufstellung().cmdStart_Click();
        }
        QCOMPARE(Daten.LaufNr, int16_t(9));
        QCOMPARE(Daten.Durchgang, int16_t(2));
        standardLauf();
        Aufstellung().cmdWiederholen_Click();
        QCOMPARE(Daten.LaufNr, int16_t(9));
        QCOMPARE(Daten.Durchgang, int16_t(2));
        standardLauf();
        Aufstellung().cmdWiederholen_Click();
        QCOMPARE(Daten.Durchgang, int16_t(2));
        QVERIFY(auf().hinweise.isEmpty());
    }

    // Round 2 without restart: the round changes without a traffic light
    // only when the next heat has the same drivers on the same lanes; new
    // drivers on the track always start with the lights.
    void durchgangswechselNurMitGleichenFahrern_data()
    {
        QTest::addColumn<bool>("gleich");
        QTest::newRow("andere Fahrer") << false;
        QTest::newRow("dieselben Fahrer auf denselben Spuren") << true;
    }
    void durchgangswechselNurMitGleichenFahrern()
    {
        QFETCH(bool, gleich);
        serie(8, 2);
        const int lpd = LB.LäufeProDurchgang;
        if (gleich)
            for (int s = 1; s <= 4; ++s)
                LB.zelle(s, lpd + 1) = LB.zelle(s, lpd);
        else
            QVERIFY(LB.zelle(1, lpd + 1) != LB.zelle(1, lpd) || LB.zelle(2, lpd + 1) != LB.zelle(2, lpd));
        ersteAufstellungUndStart();
        for (int lauf = 1; lauf < lpd; ++lauf) {
            standardLauf();
            Aufstellung().cmdStart_Click();
        }
        QCOMPARE(int(Daten.LaufNr), lpd);
        standardLauf();
        Startaufstellung &a = Aufstellung();
        QCOMPARE(a.AmpelStart, !gleich);
        QCOMPARE(a.DurchgangswechselOhneAmpel, gleich);
    }

    // Round 8 is the last one the participant list keeps: a new round
    // beyond it is refused with a message and Durchgang stays 8.
    void durchgangHoechstens8()
    {
        serie(8, 2);
        ersteAufstellungUndStart();
        Daten.Durchgang = 8;
        for (int lauf = 1; lauf <= 8; ++lauf) {
            standardLauf();
            Aufstellung().cmdStart_Click();
        }
        QCOMPARE(Daten.LaufNr, int16_t(9));
        QCOMPARE(Daten.Durchgang, int16_t(8));
        QCOMPARE(auf().hinweise, QStringList{modT::meldung(wertungmeldung::DurchgangGrenze)});
    }

    // "Rennen fortsetzen" raises the round, and never beyond 8: at 8 the
    // race director is told (message 28) and a new race begins at round 1.
    void fortsetzenHoechstens8_data()
    {
        QTest::addColumn<int>("vorher");
        QTest::addColumn<int>("nachher");
        QTest::addColumn<bool>("meldung");
        QTest::newRow("round 3 -> 4") << 3 << 4 << false;
        QTest::newRow("round 7 -> 8") << 7 << 8 << false;
        QTest::newRow("round 8: new race") << 8 << 1 << true;
    }
    void fortsetzenHoechstens8()
    {
        QFETCH(int, vorher);
        QFETCH(int, nachher);
        QFETCH(bool, meldung);
        teilnehmer(4);
        TN.Teilnehmer[1].RundenDurchgang[1] = 17;
        setupAnbindung.EingangZurücksetzen = [] {};
        setupAnbindung.RennfensterSchliessen = [] {};
        setupAnbindung.GruppeneinteilungÖffnen = [] {};
        Setup.SrFertig = true;
        Daten.Durchgang = int16_t(vorher);
        QVERIFY(WeiterführenDrücken(QStringLiteral("4")));
        QCOMPARE(int(Daten.Durchgang), nachher);
        QCOMPARE(protokoll().meldungen, meldung ? QStringList{modT::meldung(28)} : QStringList{});
        QCOMPARE(Setup.NeuerRennDatensatz, meldung);
        QCOMPARE(TN.Teilnehmer[1].RundenDurchgang[1], meldung ? 0.0 : 17.0);
    }

    // Repeating heat 5: its stored rows are deleted, the participant data
    // return to the state before heat 5, LaufNr and LaufZaehler stay 5.
    void wiederholungLauf5()
    {
        serie(8, 1);
        ersteAufstellungUndStart();
        for (int lauf = 1; lauf <= 4; ++lauf) {
            standardLauf();
            Aufstellung().cmdStart_Click();
        }
        QCOMPARE(Daten.LaufNr, int16_t(5));
        const TeilnehmerFeld vorher = TN.Teilnehmer;
        const int rennfenster = auf().rennfenster;
        standardLauf();
        QCOMPARE(auf().gespeichert, 5);
        Aufstellung().cmdWiederholen_Click();
        QCOMPARE(auf().gelöscht, (QList<QPair<int, int>>{{5, 1}}));
        QCOMPARE(Daten.LaufNr, int16_t(5));
        QCOMPARE(Daten.LaufZaehler, int16_t(5));
        QCOMPARE(Daten.ZAblauf, Phase::Startampel);
        QCOMPARE(auf().rennfenster, rennfenster + 1);
        for (int i = 1; i <= 8; ++i) {
            QCOMPARE(TN.Teilnehmer[size_t(i)].ID, vorher[size_t(i)].ID);
            QCOMPARE(TN.Teilnehmer[size_t(i)].anzLäufe, vorher[size_t(i)].anzLäufe);
            QCOMPARE(TN.Teilnehmer[size_t(i)].RundenDurchgang[1], vorher[size_t(i)].RundenDurchgang[1]);
        }
    }

    // A correction of lane 2's laps from 12 to 12.5: the participant's round
    // laps rise by 0.5, the corrected heat is stored, the measured 12 stays
    // as the value before correction.
    void korrektur12auf12komma5()
    {
        serie(8, 1);
        ersteAufstellungUndStart();
        const int16_t id = LB.zelle(2, 1);
        laufEnde({0, 10, 12, 9, 11}, {0, 60.5, 61.234, 59.9, 62.0});
        const double vorher = TN.Teilnehmer[size_t(teilnIndex(id))].RundenDurchgang[1];
        QCOMPARE(vorher, 12.0);
        const int anzLäufe = TN.Teilnehmer[size_t(teilnIndex(id))].anzLäufe;
        Aufstellung().KorrekturGeändert();
        // The time boxes still show what they were shown with (hundredths).
        QStringList zeiten{QString()};
        for (int sp = 1; sp <= 4; ++sp)
            zeiten << Aufstellung().Ansicht.ergebnis[size_t(sp)].Zeit;
        QCOMPARE(zeiten.at(2), QStringLiteral("61.23"));
        Aufstellung().cmdÜbernehmen_Click({QString(), QStringLiteral("10"), QStringLiteral("12,5"), QStringLiteral("9"),
                                           QStringLiteral("11")},
                                          zeiten);
        QCOMPARE(SW.Runden[2], 12.5);
        QCOMPARE(SW.RundenOrg[2], 12.0);
        // A correction of laps leaves the measured times exact.
        QCOMPARE(SW.GesamtZeit[2], 61.234);
        QCOMPARE(SW.ZeitOrg[2], 61.234);
        QCOMPARE(auf().korrigiert, 1);
        const TeilnehmerEintrag &t = TN.Teilnehmer[size_t(teilnIndex(id))];
        QCOMPARE(t.RundenDurchgang[1], 12.5);
        QCOMPARE(t.SummeRunden, 12.5);
        QCOMPARE(t.anzLäufe, anzLäufe);
        // A box that holds no number keeps the value; a negative one is refused.
        Aufstellung().cmdÜbernehmen_Click({QString(), QStringLiteral("x"), QStringLiteral("-3")}, {});
        QCOMPARE(SW.Runden[1], 10.0);
        QCOMPARE(SW.Runden[2], 12.5);
    }

    // A group of 3 on 4 lanes: the empty lane has no place, the three get
    // places 1 to 3.
    void gruppeVon3Auf4Spuren()
    {
        serie(3, 1);
        ersteAufstellungUndStart();
        int leer = 0;
        for (int s = 1; s <= 4; ++s)
            if (LB.zelle(s, 1) == 0)
                leer = s;
        QVERIFY(leer > 0);
        std::array<int, 5> runden{0, 10, 11, 12, 13};
        runden[size_t(leer)] = 0;
        laufEnde(runden, {0, 60, 60, 60, 60});
        QStringList plätze;
        for (int s = 1; s <= 4; ++s) {
            const LaufErgebnisZeile &z = Aufstellung().Ansicht.ergebnis[size_t(s)];
            if (s == leer)
                QVERIFY(!z.belegt);
            else
                plätze << z.Platzierung.trimmed();
        }
        plätze.sort();
        QCOMPARE(plätze, (QStringList{"1.", "2.", "3."}));
    }

    // The final standing: Start ends the series, counters back to 0, the
    // setup window opens with SrFertig set.
    void endstand()
    {
        serie(4, 1);
        ersteAufstellungUndStart();
        const int n = LB.MaxLäufe;
        for (int lauf = 1; lauf < n; ++lauf) {
            standardLauf();
            QVERIFY(!Aufstellung().SerienRennenFertig);
            Aufstellung().cmdStart_Click();
        }
        standardLauf();
        QVERIFY(Aufstellung().SerienRennenFertig);
        QVERIFY(Setup.SrFertig);
        QVERIFY(Aufstellung().Ansicht.auswertungSichtbar);
        QVERIFY(Aufstellung().Ansicht.druckenSichtbar);
        Aufstellung().cmdStart_Click();
        QCOMPARE(Daten.LaufNr, int16_t(0));
        QCOMPARE(Daten.LaufZaehler, int16_t(0));
        QCOMPARE(Daten.ZAblauf, Phase::SerieBeendet);
        QCOMPARE(auf().setup, 1);
        QVERIFY(!TN.TeilnehmerGesamt[1].frei());
    }

    // Abandon asks message 13; Yes resets the series and opens the setup.
    void abbrechen()
    {
        serie(8, 1);
        ersteAufstellungUndStart();
        standardLauf();
        auf().frageJa = false;
        Aufstellung().cmdAbbrechen_Click();
        QCOMPARE(auf().setup, 0);
        auf().frageJa = true;
        Aufstellung().cmdAbbrechen_Click();
        QCOMPARE(auf().frage13, 2);
        QCOMPARE(auf().setup, 1);
        QVERIFY(Daten.SrAbgebrochen && Daten.SrNeuAufgestellt && Daten.SrBeendet);
        QCOMPARE(Daten.LaufNr, int16_t(0));
        QVERIFY(!Daten.AufstellungOffen);
    }

    // Qualifying of A, B, C: choosing C before B's run makes the order
    // A, C, B; a typed result that is no number is refused with the beep
    // and the old value stays; a typed 0 is taken.
    void qualiReihenfolgeUndEingabe()
    {
        teilnehmer(3);
        frmA.parSRSpurQuali = 1;
        Daten.QualiAktiv = true;
        SW.QualiTeilnNr = 0;
        Startaufstellung &a = Aufstellung();
        SetZAblauf(Phase::QualiBereit);
        a.Aktivieren();
        QVERIFY(a.Ansicht.zufallSichtbar);
        QCOMPARE(a.Ansicht.lstQuali, (QStringList{"T1", "T2", "T3"}));
        a.cmdStart_Click();
        QCOMPARE(SW.QualiTeilnNr, int16_t(1));
        QCOMPARE(Daten.ZAblauf, Phase::LaufOhneAmpel);
        Daten.BestRunde[1] = 8.512;
        a.Aktivieren();
        QVERIFY(!a.Ansicht.zufallSichtbar);
        QCOMPARE(a.Ansicht.lstQuali, (QStringList{"T2", "T3"}));
        a.lstQuali_Click(QStringLiteral("T3"));
        QCOMPARE(TN.Teilnehmer[2].Name, QStringLiteral("T3"));
        QCOMPARE(TN.Teilnehmer[3].Name, QStringLiteral("T2"));
        // typed results
        const int piepser = protokoll().piepser;
        a.txtQZeit_Click();
        a.cmdÜbQuali_Click(QStringLiteral("schnell"));
        QCOMPARE(protokoll().piepser, piepser + 1);
        QCOMPARE(TN.Teilnehmer[1].QErgTmp[1], 8.512);
        a.cmdÜbQuali_Click(QStringLiteral("0"));
        QCOMPARE(TN.Teilnehmer[1].QErgTmp[1], 0.0);
        QCOMPARE(protokoll().piepser, piepser + 1);
    }

    // A qualifying abandoned after two runs leaves nothing behind: no
    // results in any round, no qualifying data, no list.
    void abgebrochenerQualiOhneReste()
    {
        teilnehmer(3);
        frmA.parSRSpurQuali = 1;
        Ablauf.QualiAbbrechen = [] { QualiAbbrechen(); };
        Daten.QualiAktiv = true;
        SW.QualiTeilnNr = 0;
        Startaufstellung &a = Aufstellung();
        SetZAblauf(Phase::QualiBereit);
        a.Aktivieren();
        a.cmdStart_Click();
        Daten.BestRunde[1] = 8.512;
        a.Aktivieren();
        a.cmdStart_Click();
        Daten.BestRunde[1] = 8.7;
        a.Aktivieren();
        QVERIFY(TN.QualiDatenVorhanden);
        QCOMPARE(TN.Teilnehmer[1].QErgebnis[1], 8.512);
        a.cmdAbbrechen_Click();
        QVERIFY(!Daten.QualiAktiv);
        QVERIFY(!TN.QualiDatenVorhanden);
        for (int i = 1; i <= 3; ++i)
            for (int d = 1; d <= MaxDurchgänge; ++d) {
                QCOMPARE(TN.Teilnehmer[size_t(i)].QErgebnis[size_t(d)], 0.0);
                QCOMPARE(TN.Teilnehmer[size_t(i)].QErgTmp[size_t(d)], 0.0);
            }
        QVERIFY(SW.QualiErgebnisListe[1].Name.isEmpty());
        QCOMPARE(SW.QualiTeilnNr, int16_t(0));
        Ablauf.QualiAbbrechen = nullptr;
    }

    // The first line-up of a session shows the lane captions and colours
    // of the settings, although the race window has not read them yet.
    void ersteAufstellungMitSpurnamen()
    {
        serie(8, 1);
        for (int sp = 1; sp <= MaxSpuren; ++sp) {
            frmA.txzÜSpur(sp) = QStringLiteral("Bahn %1").arg(sp);
            frmA.parFarbeHiGruSpur(sp) = 0x0000FF + sp;
            frmA.parFarbeVoGruSpur(sp) = 0xFFFF00 + sp;
            Daten.SpurBezeichnung[sp].clear();
            Daten.SpurFarbeHintergrund[sp] = 0;
            Daten.SpurFarbeVordergrund[sp] = 0;
        }
        Aufstellung().Aktivieren();
        for (int sp = 1; sp <= 4; ++sp) {
            const AufstellungZeile &z = Aufstellung().Ansicht.aufstellung[size_t(sp)];
            QCOMPARE(z.Spur, QStringLiteral("Bahn %1").arg(sp));
            QCOMPARE(z.FarbeHintergrund, 0x0000FF + sp);
            QCOMPARE(z.FarbeVordergrund, 0xFFFF00 + sp);
        }
    }

    // The heat result shows the heat's own ranking (laps, then time), even
    // when the race window's running order says otherwise; the line-up
    // shows the rank its gaps are measured in: the leader has no gap, every
    // other rank has one.
    void platzPasstZuLaufUndAbstand_data()
    {
        QTest::addColumn<int>("fahrer");
        QTest::newRow("one group (same drivers next)") << 4;
        QTest::newRow("two groups") << 8;
    }
    void platzPasstZuLaufUndAbstand()
    {
        QFETCH(int, fahrer);
        serie(fahrer, 1);
        ersteAufstellungUndStart();
        // laps 10, 11, 9, 12: lane 4 wins, then 2, 1, 3; the race window
        // ranked the other way round.
        const std::array<const char *, 5> renn{"", "2", "3", "1", "4"};
        for (int sp = 1; sp <= 4; ++sp)
            Daten.Platzierung[size_t(sp)] = QString::fromLatin1(renn[size_t(sp)]);
        standardLauf();
        const AufstellungAnsicht &v = Aufstellung().Ansicht;
        const std::array<const char *, 5> lauf{"", "3.", "2.", "4.", "1."};
        for (int sp = 1; sp <= 4; ++sp)
            QCOMPARE(v.ergebnis[size_t(sp)].Platzierung, QString::fromLatin1(lauf[size_t(sp)]));
        QStringList plätze;
        for (int sp = 1; sp <= 4; ++sp) {
            const AufstellungZeile &z = v.aufstellung[size_t(sp)];
            if (!z.belegt)
                continue;
            plätze << z.Platzierung;
            const int r = z.Platzierung.chopped(1).toInt();
            QVERIFY2(r >= 1, qPrintable(z.Platzierung));
            QCOMPARE(z.RckErsterSichtbar, r >= 2);
        }
        plätze.sort();
        QCOMPARE(plätze, (QStringList{"1.", "2.", "3.", "4."}));
    }

    // A correction typed but not taken over when Start is pressed: Yes takes
    // it over and starts, No drops it and starts, Cancel stays.
    void korrekturOffenBeimStart_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<double>("runden");
        QTest::addColumn<bool>("gestartet");
        QTest::newRow("Yes") << int(AufstellungAntwort::Ja) << 11.5 << true;
        QTest::newRow("No") << int(AufstellungAntwort::Nein) << 11.0 << true;
        QTest::newRow("Cancel") << int(AufstellungAntwort::Abbrechen) << 11.0 << false;
    }
    void korrekturOffenBeimStart()
    {
        QFETCH(int, antwort);
        QFETCH(double, runden);
        QFETCH(bool, gestartet);
        serie(8, 1);
        ersteAufstellungUndStart();
        standardLauf();
        Startaufstellung &a = Aufstellung();
        QStringList fragen;
        a.frage = [&](const QString &text, bool mitAbbrechen) {
            fragen << text + (mitAbbrechen ? QString() : QStringLiteral(" (no Cancel)"));
            return AufstellungAntwort(antwort);
        };
        a.getippteKorrektur = [] {
            return std::make_pair(QStringList{QString(), "10", "11,5", "9", "12"}, QStringList{});
        };
        // Without a typed correction Start asks nothing.
        QVERIFY(!a.Ansicht.übernehmenSichtbar);
        a.KorrekturGeändert();
        QVERIFY(a.Ansicht.übernehmenSichtbar);
        const int fenster = auf().rennfenster;
        a.cmdStart_Click();
        QCOMPARE(fragen, QStringList{modT::meldung(zusatzmeldung::mldKorrekturOffen)});
        QCOMPARE(SW.Runden[2], runden);
        QCOMPARE(auf().korrigiert, runden == 11.5 ? 1 : 0);
        QCOMPARE(Daten.LaufNr, int16_t(gestartet ? 2 : 1));
        QCOMPARE(auf().rennfenster, fenster + (gestartet ? 1 : 0));
        QCOMPARE(a.Offen, !gestartet);
        if (!gestartet) {
            // Still there to be taken over or dropped.
            QVERIFY(a.Ansicht.übernehmenSichtbar);
            a.frage = nullptr;
            a.getippteKorrektur = nullptr;
        }
    }

    // Repeating a heat deletes its stored rows: only after a Yes to the
    // question that names the heat.
    void wiederholenFragt_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void wiederholenFragt()
    {
        QFETCH(bool, ja);
        serie(8, 1);
        ersteAufstellungUndStart();
        standardLauf();
        Aufstellung().cmdStart_Click();
        QCOMPARE(Daten.LaufNr, int16_t(2));
        standardLauf();
        Startaufstellung &a = Aufstellung();
        QStringList fragen;
        a.frage = [&](const QString &text, bool mitAbbrechen) {
            fragen << text + (mitAbbrechen ? QStringLiteral(" (with Cancel)") : QString());
            return ja ? AufstellungAntwort::Ja : AufstellungAntwort::Nein;
        };
        const int fenster = auf().rennfenster;
        const TeilnehmerFeld vorher = TN.Teilnehmer;
        a.cmdWiederholen_Click();
        QCOMPARE(fragen, QStringList{modT::meldung(zusatzmeldung::mldLaufWiederholen).arg(2)});
        QVERIFY(fragen.at(0).contains(QLatin1String("2")));
        QCOMPARE(auf().gelöscht.size(), ja ? 1 : 0);
        QCOMPARE(auf().rennfenster, fenster + (ja ? 1 : 0));
        QCOMPARE(a.Offen, !ja);
        if (!ja) {
            for (int i = 1; i <= 8; ++i)
                QCOMPARE(TN.Teilnehmer[size_t(i)].anzLäufe, vorher[size_t(i)].anzLäufe);
        }
        a.frage = nullptr;
    }

    // The program ends after heat `nach` was stored (or while heat `nach`
    // is driven again after a repeat) and the series is put back from its
    // kept state: the window opens at the next heat to drive with the
    // standing of the heats stored, without a heat to take in, repeat or
    // count down, and Start goes on.  The final standing is that of the
    // series run without the end, heat for heat the same results.
    void fortsetzenWieOhneEnde_data()
    {
        QTest::addColumn<int>("nach");
        QTest::addColumn<bool>("wiederholt");
        QTest::addColumn<int>("nächster");
        QTest::addColumn<int>("durchgang");
        QTest::newRow("after heat 1") << 1 << false << 2 << 1;
        QTest::newRow("in the middle of round 1") << 5 << false << 6 << 1;
        QTest::newRow("after the last heat of round 1") << 8 << false << 9 << 2;
        QTest::newRow("heat 6 repeated") << 6 << true << 6 << 1;
        QTest::newRow("first heat of round 2 repeated") << 9 << true << 9 << 2;
        QTest::newRow("before the last heat") << 15 << false << 16 << 2;
    }
    void fortsetzenWieOhneEnde()
    {
        QFETCH(int, nach);
        QFETCH(bool, wiederholt);
        QFETCH(int, nächster);
        QFETCH(int, durchgang);
        auto beginnen = [] {
            serie(8, 2);
            RennAbend().Beginnen(RennArt::Serienrennen);
            RennAbend().RennIdVergeben(17);
            ersteAufstellungUndStart();
        };
        beginnen();
        const std::vector<FortsetzungEndstand> soll = fortsetzungBisZumEnde();
        QCOMPARE(int(soll.size()), 8);

        fortsetzungProgrammEnde();
        beginnen();
        while (Daten.LaufNr < nach) {
            fortsetzungLaufNachPlan(Daten.LaufNr);
            Aufstellung().cmdStart_Click();
        }
        fortsetzungLaufNachPlan(nach);
        if (wiederholt)
            Aufstellung().cmdWiederholen_Click();
        const QByteArray gehalten = auf().gehalten;

        fortsetzungProgrammEnde();
        const std::optional<SerienStand> s = SerienStandEntpacken(gehalten);
        QVERIFY(s.has_value());
        QCOMPARE(SerienStandNächsterLauf(*s), std::make_pair(durchgang, nächster));
        SerienStandHerstellen(*s);
        Startaufstellung &a = Aufstellung();
        QVERIFY(a.FortsetzungVorgemerkt());
        QCOMPARE(int(Daten.LaufNr), nächster - 1);
        QCOMPARE(int(frmA.parWiederholungenSR), 2);
        const int fenster = auf().rennfenster, gespeichert = auf().gespeichert;
        // The race window opens first and takes the race's flags.
        SetZAblauf(Phase::RennenBereit);
        Merkerbilden();
        a.Aktivieren();
        QVERIFY(!a.FortsetzungVorgemerkt());
        const AufstellungAnsicht &v = a.Ansicht;
        QVERIFY(!v.erstAufstellung && !v.ergebnisRahmen && v.gesamtRahmen && v.aufstellungRahmen);
        QVERIFY(!v.wiederholenSichtbar && !v.übernehmenSichtbar);
        QCOMPARE(v.startText, QStringLiteral("&") + modT::text(252));
        for (int sp = 1; sp <= 4; ++sp) {
            const int id = LB.zelle(sp, nächster);
            QCOMPARE(v.aufstellung[size_t(sp)].belegt, id > 0);
            if (id > 0)
                QCOMPARE(v.aufstellung[size_t(sp)].Fahrer, TeilnehmerName(int16_t(id)));
        }
        QCOMPARE(int(v.gesamt.size()), 1 + 8);
        // No pause that would start the heat by itself.
        QVERIFY(!a.pauseTimer()->isActive());
        modTimer::TestUhrVorrücken(40000);
        QCOMPARE(int(Daten.LaufNr), nächster - 1);
        QCOMPARE(auf().gespeichert, gespeichert);

        a.cmdStart_Click();
        QCOMPARE(int(Daten.LaufNr), nächster);
        QCOMPARE(int(Daten.Durchgang), durchgang);
        QCOMPARE(auf().rennfenster, fenster + 1);
        QVERIFY(fortsetzungBisZumEnde() == soll);
    }

    // Over the final standing the record dialog is offered once when
    // records were beaten in the series, and not otherwise.
    void rekordeAmEndstand_data()
    {
        QTest::addColumn<bool>("neu");
        QTest::newRow("records beaten") << true;
        QTest::newRow("none beaten") << false;
    }
    void rekordeAmEndstand()
    {
        QFETCH(bool, neu);
        serie(4, 1);
        ersteAufstellungUndStart();
        for (int lauf = 1; lauf < LB.MaxLäufe; ++lauf) {
            Daten.RekordeNeu = neu;
            standardLauf();
            Aufstellung().cmdStart_Click();
        }
        QCOMPARE(auf().rekordDialog, 0);
        Daten.RekordeNeu = neu;
        standardLauf();
        QVERIFY(Aufstellung().EndeRennen);
        QCOMPARE(auf().rekordDialog, neu ? 1 : 0);
        // The dialog clears RekordeNeu when it fills itself; another
        // activation of the final standing does not offer it again.
        Daten.RekordeNeu = false;
        Aufstellung().Aktivieren();
        QCOMPARE(auf().rekordDialog, neu ? 1 : 0);
    }
};

ZK_TEST_MAIN(TstStartaufstellung)
#include "tst_startaufstellung.moc"
