// Group division and heat formation: the division by lane count, size
// changes, drag and drop, the bounds of the tables, the lane rotation and
// the start codes, the repeats over rounds and all-against-all.
#include "series/tests/TeilnehmerFixture.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/Teilnehmer.h"
#include "shell/testsupport/ZkTest.h"

#include "race/Daten.h"
#include "shell/Einstellungen.h"

#include <set>

using serientest::teilnehmer;

namespace {
// Reads positions 1..MaxPositionen of group g and drops only the trailing zeros, so a gap left by
// a drag stays visible, e.g. {101, 0, 103, 104}.
QList<int> mitglieder(int g)
{
    QList<int> r;
    for (int p = 1; p <= MaxPositionen; ++p)
        r << GE.zelle(p, g);
    while (!r.isEmpty() && r.last() == 0)
        r.removeLast();
    return r;
}

// ids(1, 5) gives {101..105}, matching the ids 100 + i that teilnehmer(n) enters.
QList<int> ids(int von, int bis)
{
    QList<int> r;
    for (int i = von; i <= bis; ++i)
        r << 100 + i;
    return r;
}

// The participant ids on lanes 1..AnzahlSpuren of heat h, with 0 for an empty lane.
QList<int> lauf(int h)
{
    QList<int> r;
    for (int s = 1; s <= frmA.AnzahlSpuren; ++s)
        r << LB.zelle(s, h);
    return r;
}

// Each option pair is set so that exactly one is on: order 1234 or 1342, group change after every
// heat or when the group is done, laps or minutes; seconds are always off.
void einstellen(int spuren, bool r1234, bool nachJedemLauf, bool runden, int endeZeit, int wiederholungen = 1)
{
    frmA.AnzahlSpuren = int16_t(spuren);
    frmA.parSRReihenfolge1234 = r1234;
    frmA.parSRReihenfolge1342 = !r1234;
    frmA.parSRGruppenwNachJedemLauf = nachJedemLauf;
    frmA.parSRGruppenwGruppeFertig = !nachJedemLauf;
    frmA.parRennVorgabeRunden = runden;
    frmA.parRennVorgabeMinuten = !runden;
    frmA.parRennVorgabeSekunden = false;
    frmA.parRennendeZeit = int16_t(endeZeit);
    frmA.parWiederholungenSR = int16_t(wiederholungen);
}
} // namespace

class TstLaufbildung : public QObject {
    Q_OBJECT
private slots:
    // Each test starts from default settings and empty tables: 4 lanes, order 1342, group change
    // when done, a lap race, end rule 0 and one repeat.
    void init()
    {
        EinstellungenZurücksetzen();
        Daten = DatenModul();
        GE = GruppenDaten();
        LB = LaufbildungDaten();
        einstellen(4, false, false, true, 0);
        // A fixed seed makes every random order repeat from run to run.
        ZufallFestlegen(4711);
    }

    // ------------------------------------------------------------ division
    void erstEinteilung_data()
    {
        QTest::addColumn<int>("spuren");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QList<int>>("grössen");
        QTest::addColumn<QList<int>>("mitglieder");
        // Nine on four lanes gives three groups all sized 4 by the size row, but the last holds
        // only one member: sizes are raised to the lane count.
        QTest::newRow("9 on 4 lanes") << 4 << 9 << QList<int>{4, 4, 4} << QList<int>{4, 4, 1};
        QTest::newRow("8 on 4 lanes") << 4 << 8 << QList<int>{4, 4} << QList<int>{4, 4};
        QTest::newRow("3 on 4 lanes") << 4 << 3 << QList<int>{4} << QList<int>{3};
        QTest::newRow("5 on 2 lanes") << 2 << 5 << QList<int>{2, 2, 2} << QList<int>{2, 2, 1};
        // Fifty single groups, the most that is accepted; zuVieleGruppenAbgelehnt shows 51
        // refused.
        QTest::newRow("50 on 1 lane") << 1 << 50 << QList<int>(50, 1) << QList<int>(50, 1);
    }
    void erstEinteilung()
    {
        QFETCH(int, spuren);
        QFETCH(int, anzahl);
        QFETCH(QList<int>, grössen);
        QFETCH(QList<int>, mitglieder);
        frmA.AnzahlSpuren = int16_t(spuren);
        teilnehmer(anzahl);
        QVERIFY(GruppenErstEinteilung());
        QCOMPARE(int(GE.anzGruppen), int(grössen.size()));
        int summe = 0;
        for (int g = 0; g < grössen.size(); ++g) {
            // The size row holds the planned size, mitglieder the members actually placed; the two
            // differ in a short last group.
            QCOMPARE(int(GE.zelle(ZeileGrösse, g)), grössen[g]);
            QCOMPARE(GE.mitglieder(g), mitglieder[g]);
            summe += grössen[g];
        }
        // No group may exist after the last expected one.
        QVERIFY(!GE.besteht(int(grössen.size())));
        // anzL is the sum of the sizes, not of the members: 9 on 4 lanes gives 12.
        QCOMPARE(int(GE.anzL), summe);
    }

    void groesseAendern()
    {
        teilnehmer(9);
        QVERIFY(GruppenErstEinteilung());
        int gespeichert = 0;
        // Group 0 set to 5 takes 101..105, the remaining four fill group 1, and the third group
        // disappears.
        QVERIFY(GruppengrösseSetzen(0, 5, gespeichert));
        QCOMPARE(gespeichert, 5);
        QCOMPARE(mitglieder(0), ids(1, 5));
        QCOMPARE(mitglieder(1), ids(6, 9));
        QCOMPARE(int(GE.zelle(ZeileGrösse, 1)), 4);
        QVERIFY(!GE.besteht(2));
        QCOMPARE(int(GE.anzGruppen), 2);
        QCOMPARE(int(GE.anzL), 9);

        teilnehmer(12);
        QVERIFY(GruppenErstEinteilung());
        // The upper bound of a size is the participant count, here 12.
        QCOMPARE(GrösseObergrenze(), 12);
        // A size of 20 is stored as 12 and a size of 0 as 1, and both calls still succeed.
        QVERIFY(GruppengrösseSetzen(1, 20, gespeichert));
        QCOMPARE(gespeichert, 12);
        QVERIFY(GruppengrösseSetzen(1, 0, gespeichert));
        QCOMPARE(gespeichert, 1);
    }

    // After a size change the size box (row 17) of the clicked group shows
    // the value typed, the last group shows its count raised to the lanes,
    // and no group takes the size of the groups before it.  A random
    // participant order regroups by the same sizes.
    void groesseAendernZeigtGetippteGroesse_data()
    {
        QTest::addColumn<int>("spuren");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QList<int>>("eingaben");   // group, value, group, value, ...
        QTest::addColumn<QList<int>>("grössen");    // row 16
        QTest::addColumn<QList<int>>("positionen"); // row 17
        QTest::addColumn<QList<int>>("mitglieder");
        QTest::newRow("A 5 of 9: B keeps 4")
            << 4 << 9 << QList<int>{0, 5} << QList<int>{5, 4} << QList<int>{5, 4} << QList<int>{5, 4};
        // A set to 2 leaves seven: B takes 4 and C takes 3, and C's size is raised to 4.
        QTest::newRow("A 2 of 9: A shows 2")
            << 4 << 9 << QList<int>{0, 2} << QList<int>{2, 4, 4} << QList<int>{2, 4, 4} << QList<int>{2, 4, 3};
        // A set to 5 and B to 3 leave one participant for a third group whose size is raised to 4.
        QTest::newRow("A 5, then B 3") << 4 << 9 << QList<int>{0, 5, 1, 3} << QList<int>{5, 3, 4} << QList<int>{5, 3, 4}
                                       << QList<int>{5, 3, 1};
        QTest::newRow("B 5 of 9 takes the rest")
            << 4 << 9 << QList<int>{1, 5} << QList<int>{4, 5} << QList<int>{4, 5} << QList<int>{4, 5};
        // The reported stored value is the typed 1, while the size row keeps the lane count 4.
        QTest::newRow("last group 1 is raised to the lanes")
            << 4 << 9 << QList<int>{2, 1} << QList<int>{4, 4, 4} << QList<int>{4, 4, 4} << QList<int>{4, 4, 1};
        QTest::newRow("A 3 of 5 on 2 lanes")
            << 2 << 5 << QList<int>{0, 3} << QList<int>{3, 2} << QList<int>{3, 2} << QList<int>{3, 2};
    }
    void groesseAendernZeigtGetippteGroesse()
    {
        QFETCH(int, spuren);
        QFETCH(int, anzahl);
        QFETCH(QList<int>, eingaben);
        QFETCH(QList<int>, grössen);
        QFETCH(QList<int>, positionen);
        QFETCH(QList<int>, mitglieder);
        frmA.AnzahlSpuren = int16_t(spuren);
        teilnehmer(anzahl);
        QVERIFY(GruppenErstEinteilung());
        for (int i = 0; i + 1 < eingaben.size(); i += 2) {
            int gespeichert = 0;
            QVERIFY(GruppengrösseSetzen(eingaben[i], eingaben[i + 1], gespeichert));
            QCOMPARE(gespeichert, eingaben[i + 1]);
        }
        const auto prüfen = [&] {
            QCOMPARE(int(GE.anzGruppen), int(grössen.size()));
            int summe = 0;
            for (int g = 0; g < grössen.size(); ++g) {
                QCOMPARE(int(GE.zelle(ZeileGrösse, g)), grössen[g]);
                QCOMPARE(int(GE.zelle(ZeilePositionen, g)), positionen[g]);
                QCOMPARE(GE.mitglieder(g), mitglieder[g]);
                summe += grössen[g];
            }
            QCOMPARE(int(GE.anzL), summe);
        };
        prüfen();
        // A QCOMPARE inside the lambda returns only from the lambda, so the test is stopped here
        // by checking its failure state.
        if (QTest::currentTestFailed())
            return;
        // A shuffle with seed 7 must keep the same sizes, positions and member counts.
        QVERIFY(TeilnehmerZufallsReihenfolge(7));
        prüfen();
    }

    void ziehenAufLeerePosition()
    {
        teilnehmer(7);
        QVERIFY(GruppenErstEinteilung()); // A = 1..4, B = 5..7
        // The member at A position 2 moves to the free B position 4; A keeps a 0 gap and its size
        // drops to 3, while B's rises to 4.
        QVERIFY(PositionenTauschen(0, 2, 1, 4));
        QCOMPARE(mitglieder(0), (QList<int>{101, 0, 103, 104}));
        QCOMPARE(mitglieder(1), (QList<int>{105, 106, 107, 102}));
        QCOMPARE(int(GE.zelle(ZeileGrösse, 0)), 3);
        QCOMPARE(int(GE.zelle(ZeileGrösse, 1)), 4);
    }

    // A group emptied by drag and drop closes up, so no participant is left
    // behind the group order.
    void leereGruppeSchliesstSich()
    {
        // Participants are entered before the lane count changes; the division reads the lanes
        // when it runs.
        teilnehmer(5);
        frmA.AnzahlSpuren = 2;
        QVERIFY(GruppenErstEinteilung()); // A 1,2  B 3,4  C 5
        // Moving B's two members into A positions 3 and 4 empties B, and C with 105 closes up to
        // become the second group.
        QVERIFY(PositionenTauschen(1, 1, 0, 3));
        QVERIFY(PositionenTauschen(1, 2, 0, 4));
        QCOMPARE(int(GE.anzGruppen), 2);
        QCOMPARE(mitglieder(1), QList<int>{105});
        QVERIFY(LäufeBilden());
        std::set<int> gefahren;
        // Every participant must drive in at least one heat of the plan.
        for (int h = 1; h <= LB.anzLäufe; ++h)
            for (int s = 1; s <= 2; ++s)
                gefahren.insert(LB.zelle(s, h));
        for (int i = 1; i <= 5; ++i)
            QVERIFY(gefahren.count(100 + i));
    }

    // Leaving the division moves whole entries; entries after the last
    // participant are free.
    void divisionBewegtGanzeEintraege()
    {
        teilnehmer(6);
        for (int i = 1; i <= 6; ++i) {
            // Values tied to each participant's number show whether whole entries move, not only
            // the ids.
            TN.Teilnehmer[size_t(i)].QErgebnis[1] = 10 + i;
            TN.Teilnehmer[size_t(i)].SummeRunden = 100 + i;
        }
        QVERIFY(GruppenErstEinteilung());                // A 1..4, B 5,6
        QVERIFY(PositionenTauschen(0, 1, 1, 3));         // T1 to B
        // Removing A position 2 returns the removed id 102.
        QCOMPARE(PositionEntfernen(0, 2), int16_t(102)); // T2 removed
        // The list is rewritten in group order: A's remaining 103 and 104, then B with 105, 106
        // and the moved 101.
        DivisionÜbernehmen();
        QCOMPARE(TN.AnzTeilnehmer, int16_t(5));
        const QList<QPair<int, int>> erwartet{{103, 0}, {104, 0}, {105, 1}, {106, 1}, {101, 1}};
        for (int n = 1; n <= 5; ++n) {
            const TeilnehmerEintrag &t = TN.Teilnehmer[size_t(n)];
            const int nr = erwartet[n - 1].first - 100;
            QCOMPARE(int(t.ID), erwartet[n - 1].first);
            QCOMPARE(int(t.Gruppe), erwartet[n - 1].second);
            QCOMPARE(t.Name, QStringLiteral("T%1").arg(nr));
            QCOMPARE(t.QErgebnis[1], 10.0 + nr);
            QCOMPARE(t.SummeRunden, 100.0 + nr);
        }
        // Every entry after the fifth participant is cleared.
        for (int n = 6; n <= MaxTeilnehmer; ++n)
            QCOMPARE(TN.Teilnehmer[size_t(n)].ID, int16_t(0));
        QCOMPARE(TN.Teilnehmer[6].Name, QString());
    }

    void zuVieleGruppenAbgelehnt()
    {
        frmA.AnzahlSpuren = 1;
        teilnehmer(3);
        QVERIFY(GruppenErstEinteilung());
        // A copy to show that a refused division leaves the groups as they were.
        const GruppenDaten vorher = GE;
        teilnehmer(51);
        // 51 participants on one lane would need 51 groups, which is refused.
        QVERIFY(!GruppenErstEinteilung());
        QCOMPARE(GE.Gruppen, vorher.Gruppen);

        // A size change that needs a 51st group leaves groups and list alone.
        frmA.AnzahlSpuren = 2;
        // 100 participants on 2 lanes give 50 groups, the maximum.
        teilnehmer(100);
        QVERIFY(GruppenErstEinteilung());
        QCOMPARE(int(GE.anzGruppen), 50);
        QVERIFY(PositionenTauschen(0, 1, 1, 1)); // list order now differs from the groups
        const GruppenDaten g = GE;
        const TeilnehmerFeld liste = TN.Teilnehmer;
        int gespeichert = 0;
        // Group 0 of size 1 would leave 99 participants for 50 more groups, 51 in all, so the
        // change is refused and neither groups nor list change.
        QVERIFY(!GruppengrösseSetzen(0, 1, gespeichert));
        QCOMPARE(GE.Gruppen, g.Gruppen);
        for (int i = 1; i <= MaxTeilnehmer; ++i)
            QCOMPARE(TN.Teilnehmer[size_t(i)].ID, liste[size_t(i)].ID);
    }

    void zufallsReihenfolgeWiederholbar()
    {
        teilnehmer(9);
        QVERIFY(GruppenErstEinteilung());
        // The same seed on the same input must give the same order; the result must hold each id
        // once and differ from the entry order.
        QVERIFY(TeilnehmerZufallsReihenfolge(99));
        const QList<int> a = mitglieder(0) + mitglieder(1) + mitglieder(2);
        teilnehmer(9);
        QVERIFY(GruppenErstEinteilung());
        QVERIFY(TeilnehmerZufallsReihenfolge(99));
        QCOMPARE(mitglieder(0) + mitglieder(1) + mitglieder(2), a);
        QList<int> sortiert = a;
        std::sort(sortiert.begin(), sortiert.end());
        QCOMPARE(sortiert, ids(1, 9));
        QVERIFY(a != ids(1, 9));
    }

    // A free entry between used ones does not lose a participant.
    void zufallsReihenfolgeMitLuecke()
    {
        teilnehmer(6);
        // Deleting entry 2 leaves a free entry between used ones, five participants in all.
        EinTeilnLöschen(2);
        AnzTeilnErmitteln();
        QVERIFY(GruppenErstEinteilung());
        QVERIFY(TeilnehmerZufallsReihenfolge(5));
        // The shuffled groups must still hold five members together.
        QCOMPARE(GE.mitglieder(0) + GE.mitglieder(1), 5);
        QList<int> alle = mitglieder(0) + mitglieder(1);
        alle.removeAll(0);
        std::sort(alle.begin(), alle.end());
        QCOMPARE(alle, (QList<int>{101, 103, 104, 105, 106}));
    }

    // ------------------------------------------------------------ group order
    void gruppenReihenfolgen()
    {
        teilnehmer(12);
        QVERIFY(GruppenErstEinteilung());
        // The standard order runs from the last group to the first: C, B, A.
        StandardGruppenReihenfolge();
        QCOMPARE(GruppenEintragen(), (QStringList{QStringLiteral("1: -- C --"), QStringLiteral("2: -- B --"),
                                                  QStringLiteral("3: -- A --")}));
        AufsteigendeGruppenReihenfolge();
        QCOMPARE(GruppenEintragen().first(), QStringLiteral("1: -- A --"));
        // A random order must hold each group index 0..2 once in positions 1..3.
        GruppenReihenfolgeZufallsgenerator();
        std::set<int> s;
        for (int p = 1; p <= 3; ++p)
            s.insert(LB.GruppenReihenfolge[size_t(p)]);
        QCOMPARE(s, (std::set<int>{0, 1, 2}));
        ReihenfolgeLeeren();
        QVERIFY(ReihenfolgeAnhängen(1));
        // A group already in the order cannot be appended twice.
        QVERIFY(!ReihenfolgeAnhängen(1));
        // Filling appends the groups not yet listed in ascending order, so B is followed by A and
        // C.
        ReihenfolgeAuffüllen();
        QCOMPARE(GruppenEintragen(), (QStringList{QStringLiteral("1: -- B --"), QStringLiteral("2: -- A --"),
                                                  QStringLiteral("3: -- C --")}));
    }

    // ------------------------------------------------------------ heats
    void beispielZweiGruppen()
    {
        teilnehmer(8);
        QVERIFY(GruppenErstEinteilung());
        StandardGruppenReihenfolge();
        QVERIFY(LäufeBilden());
        // Two groups of four on four lanes drive four heats each, eight per round.
        QCOMPARE(int(LB.LäufeProDurchgang), 8);
        // In the standard order B (105..108) drives first, rotating lanes in order 1342 as set by
        // init; A follows from heat 5.
        QCOMPARE(lauf(1), (QList<int>{105, 106, 107, 108}));
        QCOMPARE(lauf(2), (QList<int>{106, 108, 105, 107}));
        QCOMPARE(lauf(3), (QList<int>{108, 107, 106, 105}));
        QCOMPARE(lauf(4), (QList<int>{107, 105, 108, 106}));
        QCOMPARE(lauf(5), (QList<int>{101, 102, 103, 104}));
        // Row 0 holds the start code: 1 in the first heat and -1 in every later heat of this lap
        // race.
        QCOMPARE(int(LB.zelle(0, 1)), 1);
        for (int h = 2; h <= 8; ++h)
            QCOMPARE(int(LB.zelle(0, h)), -1);
        // Row 17 holds the group index of each heat: B is 1 in heat 1, A is 0 in heat 5.
        QCOMPARE(int(LB.zelle(17, 1)), 1);
        QCOMPARE(int(LB.zelle(17, 5)), 0);
        QCOMPARE(int(LB.zelle(18, 3)), 3);
        QCOMPARE(int(LB.zelle(16, 8)), 4);
    }

    void dreiAufVierSpuren()
    {
        teilnehmer(3);
        QVERIFY(GruppenErstEinteilung());
        StandardGruppenReihenfolge();
        QVERIFY(LäufeBilden());
        // Three participants on four lanes form one group sized 4, so four heats each leave one
        // lane empty, and every participant drives every lane.
        QCOMPARE(int(LB.anzLäufe), 4);
        for (int id = 101; id <= 103; ++id) {
            std::set<int> spuren;
            for (int h = 1; h <= 4; ++h)
                for (int s = 1; s <= 4; ++s)
                    if (LB.zelle(s, h) == id)
                        spuren.insert(s);
            QCOMPARE(spuren, (std::set<int>{1, 2, 3, 4}));
        }
        for (int h = 1; h <= 4; ++h)
            QCOMPARE(lauf(h).count(0), 1);
    }

    void startCodes_data()
    {
        QTest::addColumn<bool>("r1234");
        QTest::addColumn<bool>("runden");
        QTest::addColumn<int>("endeZeit");
        QTest::addColumn<QList<int>>("codes");
        // In a time race with end rule 0 only the codes of heats 2 and 3 depend on the lane order;
        // the later heats get 0.
        QTest::newRow("1234, time race, end 0") << true << false << 0 << QList<int>{1, 101, 101, 0, 0, 0};
        QTest::newRow("1342, time race, end 0") << false << false << 0 << QList<int>{1, 104, 104, 0, 0, 0};
        // With end rule 1, or in a lap race, every heat after the first gets -1.
        QTest::newRow("time race, end 1") << true << false << 1 << QList<int>{1, -1, -1, -1, -1, -1};
        QTest::newRow("lap race") << true << true << 0 << QList<int>{1, -1, -1, -1, -1, -1};
    }
    void startCodes()
    {
        QFETCH(bool, r1234);
        QFETCH(bool, runden);
        QFETCH(int, endeZeit);
        QFETCH(QList<int>, codes);
        einstellen(4, r1234, false, runden, endeZeit);
        teilnehmer(6);
        QVERIFY(GruppenErstEinteilung());
        int g = 0;
        // One group of six on four lanes gives six heats, and two members wait in each heat.
        QVERIFY(GruppengrösseSetzen(0, 6, g));
        StandardGruppenReihenfolge();
        QVERIFY(LäufeBilden());
        QList<int> ist;
        for (int h = 1; h <= LB.anzLäufe; ++h)
            ist << LB.zelle(0, h);
        QCOMPARE(ist, codes);
        QVERIFY(LB.GruppeGrösserAlsSpuren);
        // The waiting members of heat 1 are positions 5 and 6.
        QCOMPARE(int(LB.LaufTabelleWartend[5][1]), 105);
        QCOMPARE(int(LB.LaufTabelleWartend[6][1]), 106);
    }

    // Group change after every heat, time race with end 0: the first heat of
    // every group starts with the traffic light.
    void wechselNachJedemLauf()
    {
        einstellen(4, true, true, false, 0);
        teilnehmer(8);
        QVERIFY(GruppenErstEinteilung());
        StandardGruppenReihenfolge();
        QVERIFY(LäufeBilden());
        QList<int> gruppen, codes;
        for (int h = 1; h <= 8; ++h) {
            gruppen << LB.zelle(17, h);
            codes << LB.zelle(0, h);
        }
        // With a change after every heat, groups B (1) and A (0) alternate.
        QCOMPARE(gruppen, (QList<int>{1, 0, 1, 0, 1, 0, 1, 0}));
        // The first heat of each group, heat 1 for B and heat 2 for A, gets a start code other
        // than 0.
        QCOMPARE(codes, (QList<int>{1, -1, 0, 0, 0, 0, 0, 0}));
    }

    void zweiterDurchgangWiederholtErsten()
    {
        // With two repeats, round 2 copies round 1 row for row, including start code 1 in its
        // first heat 9.
        einstellen(4, false, false, true, 0, 2);
        teilnehmer(8);
        QVERIFY(GruppenErstEinteilung());
        StandardGruppenReihenfolge();
        QVERIFY(LäufeBilden());
        QCOMPARE(int(LB.anzLäufe), 16);
        QCOMPARE(int(LB.MaxLäufe), 16);
        for (int h = 1; h <= 8; ++h)
            for (int z = 0; z <= 18; ++z)
                QCOMPARE(LB.zelle(z, h + 8), LB.zelle(z, h));
        QCOMPARE(int(LB.zelle(0, 9)), 1);
    }

    // More heats than the table holds: refused, the previous plan stays.
    void zuVieleLaeufeAbgelehnt()
    {
        einstellen(4, false, false, true, 0, 1);
        teilnehmer(8);
        QVERIFY(GruppenErstEinteilung());
        StandardGruppenReihenfolge();
        QVERIFY(LäufeBilden());
        const LaufbildungDaten vorher = LB;
        // Sixteen groups of four give 64 heats per round: four repeats (256) exceed the table and
        // leave the old plan, three (192) fit.
        teilnehmer(64); // 16 groups of 4 = 64 heats per round
        frmA.parWiederholungenSR = 4;
        QVERIFY(GruppenErstEinteilung());
        QVERIFY(!LäufeBilden());
        QCOMPARE(LB.LaufTabelle, vorher.LaufTabelle);
        QCOMPARE(LB.anzLäufe, vorher.anzLäufe);
        QCOMPARE(LB.LäufeProDurchgang, vorher.LäufeProDurchgang);
        frmA.parWiederholungenSR = 3; // 192 heats fit
        QVERIFY(LäufeBilden());
        QCOMPARE(int(LB.anzLäufe), 192);
    }

    void jederGegenJeden()
    {
        frmA.AnzahlSpuren = 2;
        teilnehmer(3);
        // All-against-all on two lanes drives each ordered pair once, n·(n−1) heats: 3 give 6, 14
        // give 182 and 15 (210) are refused with the old plan kept.
        QVERIFY(LäufeBildenJederGegenJeden());
        QList<QPair<int, int>> paare;
        for (int h = 1; h <= LB.anzLäufe; ++h)
            paare << qMakePair(LB.zelle(1, h) - 100, LB.zelle(2, h) - 100);
        QCOMPARE(paare, (QList<QPair<int, int>>{{1, 2}, {2, 3}, {3, 1}, {1, 3}, {2, 1}, {3, 2}}));

        teilnehmer(14);
        QVERIFY(LäufeBildenJederGegenJeden());
        QCOMPARE(int(LB.anzLäufe), 182);
        QCOMPARE(int(LB.MaxLäufe), 182);
        const LaufbildungDaten vorher = LB;
        teilnehmer(15);
        QVERIFY(!LäufeBildenJederGegenJeden());
        QCOMPARE(LB.LaufTabelle, vorher.LaufTabelle);
        QCOMPARE(int(LB.anzLäufe), 182);
    }

    // Within a group's block every participant drives each lane exactly once
    // and waits in the other heats; no heat holds a participant twice.
    void rotationsInvariante_data()
    {
        QTest::addColumn<int>("spuren");
        QTest::addColumn<int>("grösse");
        QTest::addColumn<bool>("r1234");
        QTest::addColumn<bool>("nachJedemLauf");
        for (int l = 1; l <= 8; ++l)
            for (int s = 1; s <= 15; ++s)
                for (bool r : {true, false})
                    for (bool w : {false, true})
                        QTest::addRow("%d lanes, %d members, %s, %s", l, s, r ? "1234" : "1342",
                                      w ? "change each heat" : "change when done")
                            << l << s << r << w;
    }
    void rotationsInvariante()
    {
        QFETCH(int, spuren);
        QFETCH(int, grösse);
        QFETCH(bool, r1234);
        QFETCH(bool, nachJedemLauf);
        einstellen(spuren, r1234, nachJedemLauf, false, 0);
        // The groups are filled by hand, bypassing the division, so a group may be larger than the
        // lane count.
        teilnehmer(2 * grösse);
        GE = GruppenDaten();
        for (int g = 0; g < 2; ++g) {
            for (int p = 1; p <= grösse; ++p)
                GE.zelle(p, g) = int16_t(100 + g * grösse + p);
            GE.zelle(ZeileGrösse, g) = int16_t(grösse);
        }
        StandardGruppenReihenfolge();
        QVERIFY(LäufeBilden());
        // A group drives max(size, lanes) heats: 5 members on 3 lanes drive 5 heats, 2 members on
        // 4 lanes drive 4.
        const int s = std::max(grösse, spuren);
        QCOMPARE(int(LB.anzLäufe), 2 * s);
        for (int g = 0; g < 2; ++g) {
            QMap<int, QList<int>> spurenVon; // id -> lanes driven
            QMap<int, int> wartend;
            int läufe = 0;
            for (int h = 1; h <= LB.anzLäufe; ++h) {
                if (LB.zelle(17, h) != g)
                    continue;
                ++läufe;
                std::set<int> imLauf;
                for (int sp = 1; sp <= spuren; ++sp) {
                    const int id = LB.zelle(sp, h);
                    if (id == 0)
                        continue;
                    QVERIFY2(imLauf.insert(id).second, "participant twice in a heat");
                    spurenVon[id] << sp;
                }
                // Waiting participants sit in positions lanes+1..15.
                for (int p = spuren + 1; p <= 15; ++p)
                    if (const int id = LB.LaufTabelleWartend[size_t(p)][size_t(h)]) {
                        QVERIFY2(imLauf.insert(id).second, "participant drives and waits");
                        ++wartend[id];
                    }
                // Every member either drives or waits in each heat of its group's block.
                QCOMPARE(int(imLauf.size()), grösse);
                // The first heat of the plan must carry a start code other than 0.
                QVERIFY(LB.zelle(0, h) != 0 || h > 1);
            }
            QCOMPARE(läufe, s);
            for (int p = 1; p <= grösse; ++p) {
                const int id = 100 + g * grösse + p;
                QList<int> l = spurenVon.value(id);
                std::sort(l.begin(), l.end());
                QList<int> alle;
                // Since the heat count is at least the lane count, each member must drive every
                // lane exactly once.
                for (int sp = 1; sp <= std::min(spuren, s); ++sp)
                    alle << sp;
                QCOMPARE(l, alle);
                // A member waits in the heats beyond the lane count: 6 members on 4 lanes drive 4
                // of 6 heats and wait in 2.
                QCOMPARE(wartend.value(id), s - spuren > 0 ? s - spuren : 0);
            }
        }
    }
};

ZK_TEST_MAIN(TstLaufbildung)
#include "tst_laufbildung.moc"
