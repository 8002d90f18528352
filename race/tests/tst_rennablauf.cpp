// Run control of a heat on the test clock: end rules, follow-up time,
// qualifying, abort, battery relay, pauses and the start of a heat.
#include "race/Laufsteuerung.h"
#include "race/tests/RennFixture.h"
#include "race/RennTexte.h"
#include "race/RennBeobachter.h"
#include "shell/testsupport/ZkTest.h"

using namespace rennTest;

namespace {
// Drivers on lanes 1..n (the others stay empty).
void fahrerBelegen(int n)
{
    Stammdaten.SpurBelegungLesen = [n](int s) {
        SpurBelegung b;
        if (s <= n)
            b = {s, QStringLiteral("Fahrer %1").arg(s), 10 + s, QStringLiteral("Auto %1").arg(s)};
        return b;
    };
}

struct Beobachtung {
    QList<LaufErgebnis> ergebnisse;
    QList<qint64> ergebnisZeit;
    QStringList gesendet;
    QList<QPair<int, qint64>> stromAus;
    QList<QPair<int, qint64>> stromEin;
    void anschliessen()
    {
        ErgebnisAbnehmer = [this](const LaufErgebnis &e) {
            ergebnisse << e;
            ergebnisZeit << modTimer::PcZeitMs();
        };
        Bahn.Senden = [this](const QString &b) { gesendet << b; };
        Bahn.SpurAus = [this](int s) { stromAus << qMakePair(s, modTimer::PcZeitMs()); };
        Bahn.SpurEin = [this](int s) { stromEin << qMakePair(s, modTimer::PcZeitMs()); };
    }
};

// The texts the race engine announces for the data port.
struct DatenportMitschnitt : RennBeobachter {
    QStringList texte;
    DatenportMitschnitt() { RennBeobachterAnmelden(this); }
    ~DatenportMitschnitt() override { RennBeobachterAbmelden(this); }
    void datenportText(const QString &t) override { texte << t; }
};

QList<int> runden(int n)
{
    QList<int> r;
    for (int s = 1; s <= n; ++s)
        r << Daten.Runden[s];
    return r;
}
} // namespace

class TstRennablauf : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        frischesRennen(4, 1.0f);
        ablaufFrisch();
        fahrerBelegen(3);
    }

    // Lap race, target 5; lane 1 every 2.0 s, lane 2 every 2.3 s, lane 3
    // every 2.7 s, lane 4 not driven.  Lane 1 completes lap 5 at 10.55 s,
    // lane 2 at 11.95 s, lane 3 at 14.02 s.
    void rundenrennenEndmodus_data()
    {
        QTest::addColumn<int>("modus");
        QTest::addColumn<QList<int>>("endRunden");
        QTest::addColumn<qint64>("endeMs");
        // 0: the winner ends the race at once
        QTest::newRow("Modus 0") << 0 << QList<int>{5, 4, 3, 0} << qint64(10600);
        // 1: the others finish their lap (lane 3 at 11.34, lane 2 at 11.95)
        QTest::newRow("Modus 1") << 1 << QList<int>{5, 5, 4, 0} << qint64(12000);
        // 2: everybody with a driver and laps drives the full distance
        QTest::newRow("Modus 2") << 2 << QList<int>{5, 5, 5, 0} << qint64(14100);
    }

    void rundenrennenEndmodus()
    {
        QFETCH(int, modus);
        QFETCH(QList<int>, endRunden);
        QFETCH(qint64, endeMs);
        frmA.parRennendeRunden = int16_t(modus);
        frmA.parDauerRundenrennen = 5;
        Beobachtung b;
        b.anschliessen();
        heatStarten(Phase::RennenLäuft);
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
        QVERIFY(Daten.ErRunden0 == (modus == 0));
        Strecke strecke;
        strecke.spur(1, 550, 2000);
        strecke.spur(2, 450, 2300);
        strecke.spur(3, 520, 2700);
        modTimer::TestUhrVorrücken(20000);
        strecke.stopp();
        QCOMPARE(runden(4), endRunden);
        QCOMPARE(Daten.ZAblauf, Phase::RennenBeendet);
        QVERIFY(Daten.RennFertig);
        QCOMPARE(b.ergebnisse.size(), 1);
        QCOMPARE(b.ergebnisZeit.first(), endeMs);
        QCOMPARE(b.ergebnisse.first().spuren.at(0).runden, 5);
        QCOMPARE(b.ergebnisse.first().spuren.at(0).fahrer, QString("Fahrer 1"));
        QCOMPARE(int(b.ergebnisse.first().spuren.at(0).rundenDaten.size()), 6);
        QCOMPARE(Anzeige.slot[1].SpurNr, RennTextOhneKuerzel(238));
        QVERIFY(RennFenster.EndeVerarbeitet);
        QVERIFY(Anzeige.cmdweiterSichtbar);
    }

    // A 2-minute race with 3 s follow-up time: power off at 120.0 s of race
    // time, crossings until 123.0 s count, lanes whose last crossing came
    // before 120 s are credited 120 s.
    void zeitrennenMitNachlauf_data()
    {
        QTest::addColumn<int>("modus");
        QTest::addColumn<QList<int>>("endRunden");
        QTest::addColumn<qint64>("endeMs");
        QTest::addColumn<qint64>("erstesAusMs");
        QTest::addColumn<QList<double>>("gesamt");
        QTest::newRow("Modus 0") << 0 << QList<int>{17, 20, 13, 0} << qint64(123000) << qint64(120000)
                                 << QList<double>{120.0, 122.65, 120.0};
        QTest::newRow("Modus 2") << 2 << QList<int>{17, 20, 13, 0} << qint64(123000) << qint64(120000)
                                 << QList<double>{120.0, 122.65, 120.0};
        // 1: every car finishes at its next crossing after the time
        QTest::newRow("Modus 1") << 1 << QList<int>{18, 20, 14, 0} << qint64(126800) << qint64(122700)
                                 << QList<double>{126.55, 122.65, 126.75};
    }

    void zeitrennenMitNachlauf()
    {
        QFETCH(int, modus);
        QFETCH(QList<int>, endRunden);
        QFETCH(qint64, endeMs);
        QFETCH(qint64, erstesAusMs);
        QFETCH(QList<double>, gesamt);
        frmA.parRennVorgabeRunden = false;
        frmA.parRennVorgabeMinuten = true;
        frmA.parDauerZeitrennenMin = 2;
        frmA.parRennendeZeit = int16_t(modus);
        frmA.parNachlaufZeit = 3;
        Beobachtung b;
        b.anschliessen();
        heatStarten(Phase::RennenLäuft);
        Strecke strecke;
        strecke.spur(1, 550, 7000);
        strecke.spur(2, 650, 6100);
        strecke.spur(3, 750, 9000);
        modTimer::TestUhrVorrücken(60000);
        QCOMPARE(Anzeige.ZeitDauer, QString("1:00"));
        QCOMPARE(Anzeige.rest, QString("1:00"));
        modTimer::TestUhrVorrücken(61000);
        // the remaining time stops at 0:00
        QCOMPARE(Anzeige.ZeitDauer, QString("0:00"));
        modTimer::TestUhrVorrücken(19000);
        strecke.stopp();
        QCOMPARE(runden(4), endRunden);
        QCOMPARE(Daten.ZAblauf, Phase::RennenBeendet);
        QCOMPARE(b.ergebnisse.size(), 1);
        QCOMPARE(b.ergebnisZeit.first(), endeMs);
        QVERIFY(!b.stromAus.isEmpty());
        qint64 erstesAus = 1LL << 60;
        for (const auto &a : b.stromAus)
            if (a.first <= 3)
                erstesAus = std::min(erstesAus, a.second);
        QCOMPARE(erstesAus, erstesAusMs);
        for (int s = 1; s <= 3; ++s) {
            QCOMPARE(qint64(std::llround(Daten.GesamtZeit[s] * 1000)), qint64(std::llround(gesamt[s - 1] * 1000)));
            QCOMPARE(b.ergebnisse.first().spuren.at(s - 1).gesamtZeit, Daten.GesamtZeit[s]);
        }
        // the time at the last crossing is kept apart
        QCOMPARE(qint64(std::llround(Daten.EndZeit[1] * 1000)), modus == 1 ? qint64(126550) : qint64(119550));
    }

    void qualifikationEnde_data()
    {
        QTest::addColumn<bool>("nachRunden");
        QTest::addColumn<qint64>("endeMs");
        QTest::addColumn<int>("runden");
        // 30 s by time; 3 laps by laps (lane 2 every 4 s from 0.55 s)
        QTest::newRow("nach Zeit") << false << qint64(30000) << 7;
        QTest::newRow("nach Runden") << true << qint64(12600) << 3;
    }

    void qualifikationEnde()
    {
        QFETCH(bool, nachRunden);
        QFETCH(qint64, endeMs);
        QFETCH(int, runden);
        frmA.parRennenAktiviert = true;
        frmA.parSerienRennen = true;
        frmA.parEinzelrennen = false;
        frmA.parSRSpurQuali = 2;
        frmA.parSRDauerQuali = int16_t(nachRunden ? 3 : 30);
        frmA.parRes2 = nachRunden ? 1 : 0;
        Daten.QualiAktiv = true;
        Serie.QualiTeilnehmer = [] { return FahrerUndAuto{"Quali", "Wagen"}; };
        Beobachtung b;
        b.anschliessen();
        heatStarten(Phase::LaufOhneAmpel);
        QCOMPARE(Daten.TeilnFahrer[2], QString("Quali"));
        QCOMPARE(Daten.TeilnFahrer[1], QString(" "));
        QVERIFY(Anzeige.slot[2].sichtbar);
        QVERIFY(!Anzeige.slot[1].sichtbar);
        Strecke strecke;
        strecke.spur(2, 550, 4000);
        strecke.spur(1, 600, 3000); // not the qualifying lane: ignored
        modTimer::TestUhrVorrücken(40000);
        strecke.stopp();
        QCOMPARE(b.ergebnisse.size(), 1);
        QCOMPARE(b.ergebnisse.first().zAblauf, int(Phase::QualiFertig));
        QVERIFY(b.ergebnisse.first().quali);
        QCOMPARE(Daten.Runden[2], runden);
        QCOMPARE(Daten.Runden[1], 0);
        QCOMPARE(b.ergebnisZeit.value(0), endeMs);
        for (int s = 1; s <= 8; ++s)
            QVERIFY(Daten.SpurFertig[s]);
        QCOMPARE(Anzeige.lstQuali, QStringList{"01.  4.000s Quali"});
    }

    // The qualifying list shows a participant's best lap, not the first; a
    // race begun after the qualifying shows no list.
    void qualiListeBesteRundeUndNeuesRennen()
    {
        frmA.parRennenAktiviert = true;
        frmA.parSerienRennen = true;
        frmA.parEinzelrennen = false;
        frmA.parSRSpurQuali = 2;
        frmA.parSRDauerQuali = 10;
        frmA.parRes2 = 1;
        frmA.MindestRundenZeit = 1;
        Daten.QualiAktiv = true;
        Serie.QualiTeilnehmer = [] { return FahrerUndAuto{"Quali", "Wagen"}; };
        Serie.QualiTeilnehmerNr = [] { return 1; };
        Beobachtung b;
        b.anschliessen();
        heatStarten(Phase::LaufOhneAmpel);
        qint64 z = IF0 + 500;
        modTimer::TestUhrVorrücken(500);
        SpurImpuls(2, z);
        for (qint64 runde : {3100, 2900, 3000}) {
            modTimer::TestUhrVorrücken(runde);
            SpurImpuls(2, z += runde);
        }
        QCOMPARE(Daten.Runden[2], 3);
        QCOMPARE(Anzeige.lstQuali, QStringList{"01.  2.900s Quali"});
        Laufsteuerung::JederGegenJedenBeginnen();
        QVERIFY(Anzeige.lstQuali.isEmpty());
        QVERIFY(!Anzeige.lstQualiSichtbar);
    }

    // All against all by time without an end of time: the end becomes "each
    // car completes its lap" and the operator is told.  By laps there is no
    // end of time to mend: no notice, the setting stays.
    void jederGegenJedenHinweisNurImZeitrennen_data()
    {
        QTest::addColumn<bool>("zeitrennen");
        QTest::addColumn<int>("ende");
        QTest::addColumn<int>("endeDanach");
        QTest::addColumn<int>("hinweise");
        QTest::newRow("time, end at time") << true << 0 << 1 << 1;
        QTest::newRow("time, wait for crossing") << true << 1 << 1 << 0;
        QTest::newRow("laps") << false << 0 << 0 << 0;
    }
    void jederGegenJedenHinweisNurImZeitrennen()
    {
        QFETCH(bool, zeitrennen);
        QFETCH(int, ende);
        QFETCH(int, endeDanach);
        QFETCH(int, hinweise);
        frmA.parRennVorgabeRunden = !zeitrennen;
        frmA.parRennVorgabeMinuten = zeitrennen;
        frmA.parRennendeZeit = int16_t(ende);
        Daten.JederGegenJeden = true;
        QList<QPair<int, int>> gezeigt;
        Ablauf.Hinweis = [&](int meldung, int titel) { gezeigt << qMakePair(meldung, titel); };
        heatStarten(Phase::LaufOhneAmpel);
        QCOMPARE(gezeigt.size(), hinweise);
        if (hinweise)
            QCOMPARE(gezeigt.first(), qMakePair(14, 168));
        QCOMPARE(int(frmA.parRennendeZeit), endeDanach);
        Daten.JederGegenJeden = false;
    }

    // Every listener hears each handed-over heat in the order it was added,
    // before the storing; one that fails costs the others nothing.
    void ergebnisZuhoererInReihe()
    {
        Beobachtung b;
        b.anschliessen();
        QStringList gehört;
        ErgebnisZuhörerAnmelden(QStringLiteral("erster"), [&](const LaufErgebnis &) { gehört << QStringLiteral("erster"); });
        ErgebnisZuhörerAnmelden(QStringLiteral("kaputt"), [&](const LaufErgebnis &) {
            gehört << QStringLiteral("kaputt");
            throw std::runtime_error("Zuhörer kaputt");
        });
        ErgebnisZuhörerAnmelden(QStringLiteral("dritter"), [&](const LaufErgebnis &) {
            gehört << QStringLiteral("dritter");
            QVERIFY(b.ergebnisse.isEmpty());
        });
        // Registering a name again replaces it and keeps the order of the rest.
        ErgebnisZuhörerAnmelden(QStringLiteral("erster"), [&](const LaufErgebnis &) { gehört << QStringLiteral("erster neu"); });
        LaufErgebnisÜbergeben(ErgebnisAnlass::NachAbbruch);
        QCOMPARE(gehört, (QStringList{"kaputt", "dritter", "erster neu"}));
        QCOMPARE(b.ergebnisse.size(), 1);
        for (const char *n : {"erster", "kaputt", "dritter"})
            ErgebnisZuhörerAbmelden(QString::fromLatin1(n));
        LaufErgebnisÜbergeben(ErgebnisAnlass::NachAbbruch);
        QCOMPARE(gehört.size(), 3);
        QCOMPARE(b.ergebnisse.size(), 2);
    }

    // The qualifying list keeps each participant's best lap, fastest first.
    void qualiRangliste()
    {
        frmA.parSRSpurQuali = 1;
        Daten.FahrerName[1] = "Anna";
        QualiTmpEintragen(5.2, 1);
        QualiTmpEintragen(4.9, 1);
        QualiTmpEintragen(5.5, 1); // slower: kept 4.9
        Daten.FahrerName[1] = "Bert";
        QualiTmpEintragen(4.5, 2);
        Daten.FahrerName[1] = "Carl";
        QualiTmpEintragen(6.0, 3);
        QualiRanglisteSortieren(3);
        QualiRanglisteAusgeben(3);
        QCOMPARE(Anzeige.lstQuali, (QStringList{"01.  4.500s Bert", "02.  4.900s Anna", "03.  6.000s Carl"}));
        QCOMPARE(Anzeige.lstQualiAuswahl, 2);

        // Bert's run is repeated slower: the discarded 4.500 is gone.
        QualiEintragVerwerfen(QStringLiteral("Bert"));
        QCOMPARE(Anzeige.lstQuali, (QStringList{"01.  4.900s Anna", "02.  6.000s Carl"}));
        Daten.FahrerName[1] = "Bert";
        QualiTmpEintragen(5.3, 3);
        QualiTmpEintragen(5.1, 3);
        QualiRanglisteSortieren(3);
        QualiRanglisteAusgeben(3);
        QCOMPARE(Anzeige.lstQuali, (QStringList{"01.  4.900s Anna", "02.  5.100s Bert", "03.  6.000s Carl"}));
    }

    // An aborted heat reaches the end handling like a normal end; a second
    // Abbrechen closes the window.
    void abbruchErreichtEnde()
    {
        Beobachtung b;
        b.anschliessen();
        QList<int> gefragt;
        Ablauf.Frage = [&](int nr, Knöpfe) {
            gefragt << nr;
            return Antwort::Ja;
        };
        int setup = 0;
        Ablauf.SetupFensterZeigen = [&] { ++setup; };
        heatStarten(Phase::RennenLäuft);
        Strecke strecke;
        strecke.spur(1, 550, 2000);
        modTimer::TestUhrVorrücken(5000);
        Steuerung().Taste(Qt::Key_Escape, false);
        QCOMPARE(gefragt, QList<int>{15});
        modTimer::TestUhrVorrücken(200);
        strecke.stopp();
        QCOMPARE(Daten.ZAblauf, Phase::RennenBeendet);
        QCOMPARE(b.ergebnisse.size(), 1);
        QCOMPARE(b.ergebnisse.first().anlass, ErgebnisAnlass::Laufende);
        QCOMPARE(b.ergebnisse.first().spuren.at(0).runden, 2);
        QCOMPARE(Anzeige.cmdabbrechenText, RennText(1));
        // a finished single race asks whether to store (parErNachAbfrage)
        frmA.parErNachAbfrage = 1;
        Steuerung().AbbrechenMitRückfrage();
        QCOMPARE(Daten.ZAblauf, Phase::Ruhe);
        QVERIFY(!Anzeige.fensterSichtbar);
        QCOMPARE(setup, 1);
        QCOMPARE(gefragt, (QList<int>{15, 12}));
        QCOMPARE(b.ergebnisse.size(), 2);
        QCOMPARE(b.ergebnisse.last().anlass, ErgebnisAnlass::NachAbbruch);
        QVERIFY(!Steuerung().timer1()->isActive());
    }

    // The store question after the end: Cancel keeps the window open with
    // the results (asked again on the next Abbrechen); No closes it without
    // storing.
    void speicherfrageAbbrechenBleibtOffen()
    {
        Beobachtung b;
        b.anschliessen();
        QList<int> gefragt;
        Antwort antwort12 = Antwort::Abbrechen;
        Ablauf.Frage = [&](int nr, Knöpfe) {
            gefragt << nr;
            return nr == 12 ? antwort12 : Antwort::Ja;
        };
        int setup = 0;
        Ablauf.SetupFensterZeigen = [&] { ++setup; };
        heatStarten(Phase::RennenLäuft);
        Strecke strecke;
        strecke.spur(1, 550, 2000);
        modTimer::TestUhrVorrücken(5000);
        Steuerung().AbbrechenMitRückfrage();
        modTimer::TestUhrVorrücken(200);
        strecke.stopp();
        QCOMPARE(Daten.ZAblauf, Phase::RennenBeendet);
        frmA.parErNachAbfrage = 1;
        Steuerung().AbbrechenMitRückfrage();
        QCOMPARE(gefragt, (QList<int>{15, 12}));
        QVERIFY(Anzeige.fensterSichtbar);
        QCOMPARE(setup, 0);
        QCOMPARE(Daten.ZAblauf, Phase::RennenBeendet);
        QCOMPARE(b.ergebnisse.size(), 1);
        QCOMPARE(Daten.Runden[1], 2);
        antwort12 = Antwort::Nein;
        Steuerung().AbbrechenMitRückfrage();
        QCOMPARE(gefragt, (QList<int>{15, 12, 12}));
        QVERIFY(!Anzeige.fensterSichtbar);
        QCOMPARE(setup, 1);
        QCOMPARE(Daten.ZAblauf, Phase::Ruhe);
        QCOMPARE(b.ergebnisse.size(), 1);
    }

    void batterieRelaisWechselt()
    {
        frmA.BatterieUmschaltung = true;
        frmA.Batterie = false;
        Beobachtung b;
        b.anschliessen();
        for (int lauf = 1; lauf <= 3; ++lauf) {
            heatStarten(Phase::RennenLäuft);
            QCOMPARE(RennFenster.MeldungText, QString(frmA.Batterie ? "Batt2" : "Batt1"));
            modTimer::TestUhrVorrücken(1000);
            Steuerung().Abbrechen();
            modTimer::TestUhrVorrücken(300);
            QCOMPARE(Daten.ZAblauf, Phase::RennenBeendet);
            Steuerung().Abbrechen(); // close
        }
        QCOMPARE(b.gesendet, (QStringList{"B81;", "B80;", "B81;"}));
        QVERIFY(frmA.Batterie);
        QVERIFY(Daten.SpurRelais[8]);
    }

    // The series pause moves on to the line-up when its time is up, also
    // with a result display time of 0.
    void serienPauseGehtWeiter_data()
    {
        QTest::addColumn<int>("ergebMeld");
        QTest::addColumn<qint64>("aufstellungMs");
        // lap 3 at 6.55 s ends the heat in the tick at 6.6 s
        QTest::newRow("0 s") << 0 << qint64(6600);
        QTest::newRow("2 s") << 2 << qint64(8500);
    }

    void serienPauseGehtWeiter()
    {
        QFETCH(int, ergebMeld);
        QFETCH(qint64, aufstellungMs);
        frmA.parEinzelrennen = false;
        frmA.parSerienRennen = true;
        frmA.parDauerRundenrennen = 3;
        frmA.parAllgDauerErgebMeld = int16_t(ergebMeld);
        Daten.RennenGestartet = true;
        Serie.FahrerDerSpurImLauf = [](int s) {
            return s <= 2 ? FahrerUndAuto{QStringLiteral("S%1").arg(s), "A"} : FahrerUndAuto{};
        };
        qint64 aufstellung = -1;
        int ini = 0;
        Ablauf.AufstellungZeigen = [&] {
            if (aufstellung < 0)
                aufstellung = modTimer::PcZeitMs();
        };
        Ablauf.IniAufstellung = [&] { ++ini; };
        heatStarten(Phase::RennenLäuft);
        QVERIFY(Daten.Serienrennen);
        Strecke strecke;
        strecke.spur(1, 550, 2000); // lap 3 at 6.55 s
        modTimer::TestUhrVorrücken(15000);
        strecke.stopp();
        QCOMPARE(ini, 1);
        QCOMPARE(aufstellung, aufstellungMs);
        QCOMPARE(Daten.ZAblauf, Phase::RennenBereit);
        QVERIFY(Daten.AufstellungGezeigt);
    }

    void weiterImSerienrennenUeberspringtPause()
    {
        frmA.parEinzelrennen = false;
        frmA.parSerienRennen = true;
        frmA.parDauerRundenrennen = 1;
        frmA.parAllgDauerErgebMeld = 30;
        int aufstellung = 0;
        Ablauf.AufstellungZeigen = [&] { ++aufstellung; };
        heatStarten(Phase::RennenLäuft);
        Strecke strecke;
        strecke.spur(1, 550, 2000);
        modTimer::TestUhrVorrücken(3000);
        strecke.stopp();
        QCOMPARE(Daten.ZAblauf, Phase::RennenBeendet);
        QCOMPARE(aufstellung, 0);
        Steuerung().Weiter();
        QCOMPARE(aufstellung, 1);
        QCOMPARE(Daten.ZAblauf, Phase::RennenBereit);
    }

    void zeittrainingStartetNachPauseNeu()
    {
        frmA.parRennenAktiviert = false;
        frmA.parEinzelrennen = false;
        frmA.parTrainingAktiviert = true;
        frmA.parZeitTraining = true;
        frmA.parTrainingVorgabeSekunden = true;
        frmA.parDauerZeittrainingSek = 20;
        frmA.parTrainingPause = 5;
        Beobachtung b;
        b.anschliessen();
        heatStarten(Phase::RennenLäuft);
        QVERIFY(Daten.TrainingZeit);
        QVERIFY(!Daten.MitAmpel);
        Strecke strecke;
        strecke.spur(1, 550, 3000);
        modTimer::TestUhrVorrücken(21000);
        QCOMPARE(Daten.ZAblauf, Phase::RennenBeendet);
        QCOMPARE(b.ergebnisse.size(), 1);
        QVERIFY(RennFenster.MeldungText.startsWith(RennTextOhneKuerzel(230)));
        modTimer::TestUhrVorrücken(5000);
        // the next run has started by itself
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
        QVERIFY(!Daten.RennFertig);
        modTimer::TestUhrVorrücken(7000);
        strecke.stopp();
        QVERIFY(Daten.Runden[1] >= 1);
    }

    void rundentrainingEnde()
    {
        frmA.parRennenAktiviert = false;
        frmA.parEinzelrennen = false;
        frmA.parTrainingAktiviert = true;
        frmA.parZeitTraining = true;
        frmA.parTrainingVorgabeRunden = true;
        frmA.parDauerRundentraining = 3;
        heatStarten(Phase::RennenLäuft);
        Strecke strecke;
        strecke.spur(1, 550, 2000); // lap 3 at 6.55
        strecke.spur(2, 650, 5000); // lap 1 at 5.65
        modTimer::TestUhrVorrücken(6500);
        QCOMPARE(Anzeige.ZeitDauerSichtbar, false);
        QCOMPARE(Anzeige.BarMax, 3);
        QCOMPARE(Anzeige.BarWert, 2);
        modTimer::TestUhrVorrücken(6500);
        strecke.stopp();
        // lane 1 reached the target, lanes without laps are finished, lane 2
        // drives on until it reaches the target itself
        QVERIFY(Daten.SpurFertig[1]);
        QVERIFY(Daten.SpurFertig[3]);
        QVERIFY(Daten.Runden[2] >= 2);
    }

    void fensterNr_data()
    {
        QTest::addColumn<int>("spuren");
        QTest::addColumn<bool>("getauscht");
        QTest::addColumn<int>("spur");
        QTest::addColumn<int>("slot");
        QTest::newRow("normal") << 4 << false << 1 << 1;
        QTest::newRow("getauscht Spur 1") << 4 << true << 1 << 4;
        QTest::newRow("getauscht Spur 4") << 4 << true << 4 << 1;
        QTest::newRow("getauscht 8 Spuren") << 8 << true << 3 << 6;
    }

    void fensterNr()
    {
        QFETCH(int, spuren);
        QFETCH(bool, getauscht);
        QFETCH(int, spur);
        QFETCH(int, slot);
        frmA.AnzahlSpuren = int16_t(spuren);
        frmA.parReihenfolgeTauschen = getauscht;
        frmA.txzÜSpur(spur) = QStringLiteral("Rot");
        frmA.parFarbeHiGruSpur(spur) = 0x0000FF;
        QCOMPARE(FensterNrBerechnen(spur), slot);
        QCOMPARE(int(RennFenster.Fensternr), slot);
        QCOMPARE(SpurAusSlot(slot), spur);
        heatStarten(Phase::RennenLäuft);
        QCOMPARE(Anzeige.slot[slot].SpurNr, QString("Rot"));
        QCOMPARE(Anzeige.slot[slot].Hintergrund, 0x0000FF);
        // an impulse of the lane lands in its slot
        modTimer::TestUhrVorrücken(100);
        SpurImpuls(spur, IF0);
        SpurImpuls(spur, IF0 + 3000);
        QCOMPARE(Anzeige.slot[slot].Runden, QString("1"));
    }

    void anzeigeTexte_data()
    {
        QTest::addColumn<double>("best");
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("bestText");
        QTest::addColumn<double>("gesamt");
        QTest::addColumn<QString>("gesamtText");
        QTest::newRow("keine Bestzeit") << 10000.0 << 0 << " " << 0.0 << "0.00";
        QTest::newRow("ueber 1000 s") << 1000.5 << 3 << " " << 59.994 << "59.99";
        QTest::newRow("erste Runde") << 3.456 << 1 << "3.456/01" << 75.3 << "1:15";
        QTest::newRow("Runde 12") << 12.0 << 12 << "12.000/12" << 3599.9 << "59:59";
    }

    void anzeigeTexte()
    {
        QFETCH(double, best);
        QFETCH(int, nr);
        QFETCH(QString, bestText);
        QFETCH(double, gesamt);
        QFETCH(QString, gesamtText);
        QCOMPARE(BestzeitText(best, nr), bestText);
        QCOMPARE(GesamtZeitText(gesamt), gesamtText);
    }

    // Activation: partial set-up keeps the heat, the full one starts it
    // fresh; RennDatenNeu goes 250 ms after each activation.
    void aktivierung()
    {
        heatStarten(Phase::RennenLäuft);
        QVERIFY(!Daten.FensterIniAnfordern);
        QVERIFY(Daten.RennDatenNeu);
        modTimer::TestUhrVorrücken(250);
        QVERIFY(!Daten.RennDatenNeu);
        SpurImpuls(1, IF0 + 300);
        SpurImpuls(1, IF0 + 3300);
        QCOMPARE(Daten.Runden[1], 1);
        // a dialog closes: partial set-up, the heat goes on
        Daten.RennDatenNeu = true;
        Steuerung().Aktivieren();
        QCOMPARE(Daten.Runden[1], 1);
        modTimer::TestUhrVorrücken(300);
        QVERIFY(!Daten.RennDatenNeu);
        // full set-up without fresh data keeps the laps, with fresh data clears them
        Daten.FensterIniAnfordern = true;
        Steuerung().Aktivieren();
        QCOMPARE(Daten.Runden[1], 1);
        Daten.FensterIniAnfordern = true;
        Daten.RennDatenNeu = true;
        Steuerung().Aktivieren();
        QCOMPARE(Daten.Runden[1], 0);
    }

    // A false start in the start sequence: at the go the false starter stays
    // without power and keeps its pending penalty; the others race.
    void fruehstartUeberlebtNeueRenndaten()
    {
        frmA.parMitFruehstartueberwachung = 1;
        frmA.parStarttyp = 1;
        Beobachtung b;
        b.anschliessen();
        bool startGezeigt = false;
        Ablauf.StartAblaufZeigen = [&] {
            startGezeigt = true;
            Daten.StartAblaufAktiv = true;
        };
        heatStarten(Phase::Startampel);
        QVERIFY(startGezeigt);
        QCOMPARE(Daten.ZAblauf, Phase::Startampel);
        for (int s = 1; s <= 4; ++s)
            QVERIFY(Daten.SpurRelais[s]); // powered to detect a false start
        modTimer::TestUhrVorrücken(2000);
        SpurImpuls(1, IF0 + 2000);
        QVERIFY(Daten.Fruehstart);
        QVERIFY(!Daten.SpurRelais[1]);
        modTimer::TestUhrVorrücken(3000);
        Steuerung().StartAblaufEntladen(); // the go
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
        QVERIFY(Daten.StrafeAnstehend[1]);
        QVERIFY(!Daten.SpurRelais[1]);
        for (int s = 2; s <= 4; ++s)
            QVERIFY(Daten.SpurRelais[s]);
        QVERIFY(Daten.ErsteDurchfahrt[1]);
        Strecke strecke;
        strecke.spur(2, 5550, 2000);
        strecke.spur(3, 5650, 2500);
        modTimer::TestUhrVorrücken(10000);
        strecke.stopp();
        QVERIFY(Daten.Runden[2] >= 4);
        QVERIFY(Daten.Runden[3] >= 3);
        QCOMPARE(rundeMs(2, 4), qint64(2000));
        QCOMPARE(Daten.Runden[1], 0);
    }

    void simulationTasten()
    {
        frmA.DemoVersion = true;
        heatStarten(Phase::RennenLäuft);
        modTimer::TestUhrVorrücken(500);
        QVERIFY(Steuerung().Taste(Qt::Key_2, false));
        modTimer::TestUhrVorrücken(2500);
        Steuerung().Taste(Qt::Key_2, false);
        QCOMPARE(Daten.Runden[2], 1);
        QCOMPARE(rundeMs(2, 1), qint64(2500));
        Steuerung().Taste(Qt::Key_F12, false);
        QVERIFY(frmA.AutoZeiten);
        Steuerung().Taste(Qt::Key_F12, false);
        QVERIFY(!frmA.AutoZeiten);
        // F1..F8 reset a lane only in trainings
        Steuerung().Taste(Qt::Key_F2, false);
        QCOMPARE(Daten.Runden[2], 1);
        Daten.FreiesTraining = true;
        Steuerung().Taste(Qt::Key_F2, false);
        QCOMPARE(Daten.Runden[2], 0);
    }

    void datenportNachJederSpur()
    {
        frmA.parDatenAufCom = 1;
        DatenportMitschnitt port;
        frmA.AnzahlSpuren = 2;
        heatStarten(Phase::RennenLäuft);
        QCOMPARE(port.texte.value(0), QString("BRZ:0;BRF: ;BRS:0;AR1:0;RZ1:0.000;F1: ;AR2:0;RZ2:0.000;F2: ;"));
        modTimer::TestUhrVorrücken(100);
        SpurImpuls(2, IF0);
        SpurImpuls(2, IF0 + 3456);
        QCOMPARE(port.texte.last(),
                 QString("BRZ:3.456;BRF:Fahrer 2;BRS:2;AR1: ;RZ1:0.000;F1:Fahrer 1;AR2:1;RZ2:3.456;F2:Fahrer 2;")
                     .replace("AR1: ;", "AR1:0;"));
        // The next heat starts without the best lap of this one: its first
        // text names the lane that drove the first lap of the new heat.
        Steuerung().Abbrechen();
        heatStarten(Phase::RennenLäuft);
        modTimer::TestUhrVorrücken(100);
        SpurImpuls(1, IF0 + 10000);
        SpurImpuls(1, IF0 + 14000);
        QVERIFY2(port.texte.last().startsWith("BRZ:4.000;BRF:Fahrer 1;BRS:1;"), qPrintable(port.texte.last()));
    }

    // Once the heat has ended, no crossing books a lap or a record, even
    // before the next tick switches measuring off.
    void keineRundeNachDemEnde()
    {
        frmA.parRennendeRunden = 0;
        frmA.parDauerRundenrennen = 5;
        Daten.BahnRekordZeit = 2.0;
        Beobachtung b;
        b.anschliessen();
        heatStarten(Phase::RennenLäuft);
        Daten.BahnRekordZeit = 2.0;
        Strecke strecke;
        strecke.spur(1, 550, 2000); // lap 5 at 10.55 s
        strecke.spur(2, 450, 2300); // lap 4 at 9.65 s
        modTimer::TestUhrVorrücken(10600);
        strecke.stopp();
        QVERIFY(Daten.RennFertig);
        QCOMPARE(b.ergebnisse.size(), 1);
        modTimer::TestUhrVorrücken(50);
        SpurImpuls(2, IF0 + 9650 + 1500); // a 1.5 s lap, faster than the record
        QCOMPARE(Daten.Runden[2], 4);
        QCOMPARE(b.ergebnisse.first().spuren.at(1).runden, 4);
        QVERIFY(!Daten.BahnRekordNeu);
        QCOMPARE(Daten.BahnRekordZeit, 2.0);
        QCOMPARE(Anzeige.slot[2].Runden, QString("4"));
        modTimer::TestUhrVorrücken(1000);
        SpurImpuls(2, IF0 + 9650 + 3000);
        QCOMPARE(Daten.Runden[2], 4);
    }
};

ZK_TEST_MAIN(TstRennablauf)
#include "tst_rennablauf.moc"
