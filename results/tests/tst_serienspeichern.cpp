// A series heat on its way to storing (results/SerienSpeichern.h), the short
// result of a stored race (results/Kurzergebnis.h) and the records of the
// current track for the race engine (results/RekordeLaden.h).
#include "results/Kurzergebnis.h"
#include "results/RekordeLaden.h"
#include "results/SerienSpeichern.h"
#include "results/tests/ErgebnisTestHilfe.h"

#include "series/Laufbildung.h"
#include "series/Teilnehmer.h"
#include "series/Wertung.h"
#include "shell/testsupport/ZkTest.h"

#include <QLocale>

using namespace ergtest;

namespace {
void teilnehmer(std::initializer_list<std::pair<int16_t, const char *>> liste)
{
    for (const auto &[id, name] : liste) {
        FreieTeilnNrSuchen();
        TeilnEintragen(TN.FreieTeilnNr, id, QString::fromUtf8(name));
    }
    AnzTeilnErmitteln();
}

std::vector<Auswertung::SerienTeilnehmer> mitQualiErgebnissen(const QList<double> &ergebnisse)
{
    std::vector<Auswertung::SerienTeilnehmer> t;
    for (double e : ergebnisse) {
        Auswertung::SerienTeilnehmer st;
        st.qualiErgebnis = e;
        st.qualiPlatz = 99; // never left as it was
        t.push_back(st);
    }
    return t;
}

// A series heat of the race night's current race as the race engine hands
// it over.
LaufErgebnis übergeben(int laufNr, int durchgang, ErgebnisAnlass anlass = ErgebnisAnlass::Laufende)
{
    LaufErgebnis e = lauf({spur(1, QStringLiteral("Anna"), 10, 5.0), spur(2, QStringLiteral("Bert"), 9, 5.5)}, true,
                          laufNr, durchgang);
    e.anlass = anlass;
    e.rennNr = RennAbend().rennNr();
    return e;
}
} // namespace

class TstSerienSpeichern : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void init()
    {
        frisch();
        TN = TeilnehmerDaten();
        LB = LaufbildungDaten();
        SW = WertungDaten();
        Daten = DatenModul();
        Daten.Serienrennen = true;
        Daten.LaufNr = 3;
        Daten.Durchgang = 2;
        // Nothing kept from the test before.
        Auswertung::SerienLaufMerken(übergeben(0, 0));
    }

    // The qualifying place is the rank among the participants with a
    // result: equal results share a place, no result has none.
    void qualiPlaetze_data()
    {
        QTest::addColumn<QList<double>>("ergebnisse");
        QTest::addColumn<QList<int>>("plätze");
        QTest::newRow("none") << QList<double>{} << QList<int>{};
        QTest::newRow("one") << QList<double>{4.2} << QList<int>{1};
        QTest::newRow("in order") << QList<double>{4.1, 4.2, 4.3} << QList<int>{1, 2, 3};
        QTest::newRow("reversed") << QList<double>{4.3, 4.2, 4.1} << QList<int>{3, 2, 1};
        QTest::newRow("tie") << QList<double>{4.2, 4.1, 4.2, 4.5} << QList<int>{2, 1, 2, 4};
        QTest::newRow("without a result") << QList<double>{0, 4.2, -1, 3.9} << QList<int>{0, 2, 0, 1};
        QTest::newRow("nobody drove") << QList<double>{0, 0} << QList<int>{0, 0};
    }
    void qualiPlaetze()
    {
        QFETCH(QList<double>, ergebnisse);
        QFETCH(QList<int>, plätze);
        std::vector<Auswertung::SerienTeilnehmer> t = mitQualiErgebnissen(ergebnisse);
        Auswertung::QualiPlätzeVergeben(t);
        QList<int> ist;
        for (const Auswertung::SerienTeilnehmer &st : t)
            ist << st.qualiPlatz;
        QCOMPARE(ist, plätze);
    }

    // Only a series heat handed over at its end is kept; it is stored with
    // the laps and time the standings have now (after a correction too).
    void serienLaufAusStand_data()
    {
        QTest::addColumn<int>("laufNr");
        QTest::addColumn<int>("durchgang");
        QTest::addColumn<int>("anlass");
        QTest::addColumn<bool>("serie");
        QTest::addColumn<bool>("behalten");
        QTest::newRow("this heat") << 3 << 2 << int(ErgebnisAnlass::Laufende) << true << true;
        QTest::newRow("another heat") << 2 << 2 << int(ErgebnisAnlass::Laufende) << true << false;
        QTest::newRow("another round") << 3 << 1 << int(ErgebnisAnlass::Laufende) << true << false;
        QTest::newRow("aborted, not the heat's end") << 3 << 2 << int(ErgebnisAnlass::NachAbbruch) << true << false;
        QTest::newRow("no series heat") << 3 << 2 << int(ErgebnisAnlass::Laufende) << false << false;
    }
    void serienLaufAusStand()
    {
        QFETCH(int, laufNr);
        QFETCH(int, durchgang);
        QFETCH(int, anlass);
        QFETCH(bool, serie);
        QFETCH(bool, behalten);
        LaufErgebnis e = übergeben(laufNr, durchgang, ErgebnisAnlass(anlass));
        e.serienrennen = serie;
        Auswertung::SerienLaufMerken(e);
        // The line-up window corrected lane 2 to 9.25 laps.
        SW.Runden[1] = 10;
        SW.GesamtZeit[1] = 50;
        SW.Runden[2] = 9.25;
        SW.GesamtZeit[2] = 51.5;
        const LaufErgebnis s = Auswertung::SerienLaufAusStand();
        QVERIFY(s.serienrennen);
        QCOMPARE(s.laufNr, 3);
        QCOMPARE(s.durchgang, 2);
        QCOMPARE(s.rennNr, RennAbend().rennNr());
        if (!behalten) {
            QVERIFY(s.spuren.empty());
            return;
        }
        QCOMPARE(int(s.spuren.size()), 2);
        QCOMPARE(s.spuren[0].fahrer, QStringLiteral("Anna"));
        QCOMPARE(s.spuren[0].rundenGewertet, 10.0);
        QCOMPARE(s.spuren[1].runden, 9);
        QCOMPARE(s.spuren[1].rundenGewertet, 9.25);
        QCOMPARE(s.spuren[1].rundenWert(), 9.25);
        QCOMPARE(s.spuren[1].gesamtZeit, 51.5);
    }

    // The series as the participant list has it: entries in list order
    // (free ones left out), places counted, the qualifying of the current
    // round, the heats per round at least 1, the lanes as driven.
    void serieAusStand()
    {
        teilnehmer({{11, "Anna"}, {12, "Bert"}, {13, "Carl"}});
        EinTeilnLöschen(TeilnIndexVonId(12));
        TeilnehmerEintrag &carl = TN.Teilnehmer[size_t(TeilnIndexVonId(13))];
        TN.AnzTeilnehmer = 3; // the entries up to the last one used
        carl.SummeRunden = 41.5;
        carl.SummeZeit = 200.25;
        carl.QErgebnis[1] = 3.3;
        carl.QErgebnis[2] = 4.4;
        TN.Teilnehmer[size_t(TeilnIndexVonId(11))].QErgebnis[2] = 4.5;
        LB.LäufeProDurchgang = 0;
        Daten.JederGegenJeden = true;
        SW.RundenOrg[2] = 12;
        SW.ZeitOrg[2] = 61.25;
        const Auswertung::SerienLauf s = Auswertung::SerieAusStand();
        QCOMPARE(int(s.teilnehmer.size()), 2);
        QCOMPARE(s.teilnehmer[0].name, QStringLiteral("Anna"));
        QCOMPARE(s.teilnehmer[0].platz, 1);
        QCOMPARE(s.teilnehmer[0].qualiPlatz, 2);
        QCOMPARE(s.teilnehmer[1].name, QStringLiteral("Carl"));
        QCOMPARE(s.teilnehmer[1].platz, 2);
        QCOMPARE(s.teilnehmer[1].gesRunden, 41.5);
        QCOMPARE(s.teilnehmer[1].gesZeit, 200.25);
        QCOMPARE(s.teilnehmer[1].qualiErgebnis, 4.4);
        QCOMPARE(s.teilnehmer[1].qualiPlatz, 1);
        QCOMPARE(s.anzLäufe, 1);
        QVERIFY(s.jederGegenJeden);
        QCOMPARE(s.rundenOrg[2], 12.0);
        QCOMPARE(s.zeitOrg[2], 61.25);
        // A round outside 1..8 takes the nearest.
        Daten.Durchgang = 0;
        QCOMPARE(Auswertung::SerieAusStand().teilnehmer[1].qualiErgebnis, 3.3);
    }

    // The qualifying list for the print: the named entries in order.
    void qualiListe()
    {
        SW.QualiErgebnisListe[1] = {QStringLiteral("Carl"), 4.1};
        SW.QualiErgebnisListe[2] = {QStringLiteral("Anna"), 4.3};
        SW.QualiErgebnisListe[4] = {QStringLiteral("Dora"), 0};
        const QList<Druck::QualiPlatz> l = Auswertung::QualiListe();
        QCOMPARE(l.size(), 3);
        QCOMPARE(l[0].name, QStringLiteral("Carl"));
        QCOMPARE(l[0].ergebnis, 4.1);
        QCOMPARE(l[2].name, QStringLiteral("Dora"));
    }

    // The race stored last and its short result, in placement order; the
    // placeholder race is none.
    void kurzergebnis()
    {
        QVERIFY(!Kurzergebnis::LetztesRennen());
        QVERIFY(!Kurzergebnis::LetztesErgebnis());
        dbtest::sql(QStringLiteral("INSERT INTO Rennen (id, name) VALUES (3, 'Abendlauf'), (5, 'Nachtlauf')"));
        dbtest::sql(
            QStringLiteral("INSERT INTO Ergebnis (id, rennenid, Fahrer, Auto, Endplazierung, Endrunden, Endzeit) "
                           "VALUES (1, 5, 'Bert', 'Blitz', 2, 12, 61.004), (2, 5, 'Anna', 'Flitzer', 1, 12.5, 75.3), "
                           "(3, 3, 'Carl', 'Rakete', 1, 20, 100)"));
        QCOMPARE(Kurzergebnis::LetztesRennen(), std::optional<qint64>(5));
        const std::optional<Kurzergebnis::Ergebnis> e = Kurzergebnis::LetztesErgebnis();
        QVERIFY(e);
        QCOMPARE(e->titel, QStringLiteral("Nachtlauf"));
        QCOMPARE(int(e->zeilen.size()), 2);
        const Kurzergebnis::Zeile &a = e->zeilen[0];
        QCOMPARE(a.platz, QStringLiteral("1"));
        QCOMPARE(a.fahrer, QStringLiteral("Anna"));
        QCOMPARE(a.auto_, QStringLiteral("Flitzer"));
        QCOMPARE(a.runden, QStringLiteral("12.50"));
        QCOMPARE(a.zeit, QStringLiteral("01:15.30"));
        QCOMPARE(e->zeilen[1].fahrer, QStringLiteral("Bert"));
        QCOMPARE(e->zeilen[1].runden, QStringLiteral("12.00"));
        QCOMPARE(e->zeilen[1].zeit, QStringLiteral("01:01.00"));
        QCOMPARE(Kurzergebnis::VomRennen(3).zeilen.at(0).fahrer, QStringLiteral("Carl"));
        const QStringList stand = Kurzergebnis::StandZeilen(5);
        QCOMPARE(stand.size(), 2);
        QVERIFY(stand[0].contains(QStringLiteral("Anna")));
        QVERIFY(stand[1].contains(QStringLiteral("Bert")));
        QCOMPARE(Kurzergebnis::StandZeilen(4), QStringList());
    }

    // The loaded track's records become the race engine's records, with
    // their five setup texts; a lane length is taken only when known.
    void rennBahnUebernehmen()
    {
        StammAnbindung::RennBahnDaten b;
        b.BahnRekordZeit = 3.912;
        b.BahnRekordSpur = 2;
        b.BahnRekordFahrer = QStringLiteral("Anna");
        b.BahnRekordAuto = QStringLiteral("Flitzer");
        b.BahnRekordDatum = QStringLiteral("2024-05-01");
        for (int i = 1; i <= 5; ++i)
            b.BahnRekordSetup[i] = QStringLiteral("B%1").arg(i);
        for (int s = 1; s <= 8; ++s) {
            b.SpurRekordZeit[s] = 4 + s / 10.0;
            b.SpurRekordFahrer[s] = QStringLiteral("F%1").arg(s);
            b.SpurRekordAuto[s] = QStringLiteral("A%1").arg(s);
            b.SpurRekordDatum[s] = QStringLiteral("D%1").arg(s);
            for (int i = 1; i <= 5; ++i)
                b.SpurRekordSetup[s][i] = QStringLiteral("S%1.%2").arg(s).arg(i);
            b.SpurLaenge[s] = s == 3 ? 0 : 1000 + s;
        }
        const Laufsteuerung::Rekord r = RekordeLaden::SpurRekord(4, b);
        QCOMPARE(r.spur, 4);
        QCOMPARE(r.zeit, 4.4);
        QCOMPARE(r.fahrer, QStringLiteral("F4"));
        QCOMPARE(r.setup[5], QStringLiteral("S4.5"));
        QCOMPARE(r.setup[0], QString());
        QCOMPARE(RekordeLaden::BahnRekord(b).spur, 2);

        Laufsteuerung::SpurLängeÜbernehmen(3, 777);
        RekordeLaden::RennBahnÜbernehmen(b);
        QCOMPARE(Daten.BahnRekordZeit, 3.912);
        QCOMPARE(Daten.BahnRekordSpur, 2);
        QCOMPARE(Daten.BahnRekordAuto, QStringLiteral("Flitzer"));
        QCOMPARE(Daten.BahnRekordSetup[3], QStringLiteral("B3"));
        for (int s = 1; s <= 8; ++s) {
            QCOMPARE(Daten.SpurRekordZeit[s], 4 + s / 10.0);
            QCOMPARE(Daten.SpurRekordDatum[s], QStringLiteral("D%1").arg(s));
            QCOMPARE(Daten.SpurRekordSetup[s][1], QStringLiteral("S%1.1").arg(s));
            QCOMPARE(Daten.SpurLaenge[s], s == 3 ? 777.0 : 1000.0 + s);
        }
    }

    // A lane's record from the current track's row; nothing from a track
    // that is not in the table.
    void spurRekordLaden()
    {
        dbtest::sql(QStringLiteral("UPDATE tblBahnDaten SET BestZeitSpur2 = 4.321, BestZeitFahrerSpur2 = 'Anna', "
                                   "BestZeitAutoSpur2 = 'Flitzer', BestzeitDatumSpur2 = '2024-05-01' WHERE id = 1"));
        dbtest::neuLesen();
        frmA.parBahnId = 1;
        RekordeLaden::SpurRekordLaden(2);
        QCOMPARE(Daten.SpurRekordZeit[2], 4.321);
        QCOMPARE(Daten.SpurRekordFahrer[2], QStringLiteral("Anna"));
        QCOMPARE(Daten.SpurRekordAuto[2], QStringLiteral("Flitzer"));
        QCOMPARE(Daten.SpurRekordDatum[2], QStringLiteral("2024-05-01"));
        Laufsteuerung::SpurRekordÜbernehmen(2, Laufsteuerung::Rekord{7.5, 2, QStringLiteral("Bert"), {}, {}, {}});
        frmA.parBahnId = 9;
        RekordeLaden::SpurRekordLaden(2);
        QCOMPARE(Daten.SpurRekordZeit[2], 7.5);
        QCOMPARE(Daten.SpurRekordFahrer[2], QStringLiteral("Bert"));
    }
};

ZK_TEST_MAIN(TstSerienSpeichern)
#include "tst_serienspeichern.moc"
