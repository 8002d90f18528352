// Standings of a series race: a heat entered into the participant list and
// committed, the rankings by laps and time, fractional laps, the driving-time
// credit, the panels and grids of the line-up window, the result over all
// races and the qualifying ranking.
#include "shell/testsupport/FehlerLog.h"
#include "series/tests/TeilnehmerFixture.h"
#include "series/Wertung.h"
#include "shell/testsupport/ZkTest.h"

#include "masterdata/tests/DbTestHilfe.h"

#include "race/Daten.h"
#include "race/RennAnzeige.h"
#include "series/Laufbildung.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QFile>
#include <QLocale>
#include <initializer_list>
#include <vector>

using zktest::fehlerLog;

using serientest::teilnehmer;

namespace {
// Heat `nr`: the participant id of every lane (0 = empty lane), its group.
void laufPlan(int nr, std::vector<int16_t> ids, int16_t gruppe = 1)
{
    // Lanes are rows 1 upward of column nr. Row 16 gets the number of occupied lanes and row 17
    // the group. For example, {1, 2, 0, 3} stores 3 in row 16. MaxLäufe only ever grows.
    for (size_t s = 0; s < ids.size(); ++s)
        LB.zelle(int(s) + 1, nr) = ids[s];
    int n = 0;
    for (int16_t id : ids)
        n += id > 0;
    LB.zelle(16, nr) = int16_t(n);
    LB.zelle(17, nr) = gruppe;
    LB.MaxLäufe = int16_t(std::max<int>(LB.MaxLäufe, nr));
}

// The race state at the end of heat `nr`.
void gefahren(int nr, std::vector<int32_t> runden, std::vector<double> zeiten)
{
    // Every lane is cleared first, so values from an earlier heat cannot leak into lanes this heat
    // leaves out. Lane s is read from index s - 1 of the vectors.
    Daten.LaufNr = int16_t(nr);
    for (int s = 1; s <= MaxSpuren; ++s) {
        Daten.Runden[size_t(s)] = 0;
        Daten.GesamtZeit[size_t(s)] = 0;
        Daten.Platzierung[size_t(s)].clear();
    }
    for (size_t i = 0; i < runden.size(); ++i) {
        Daten.Runden[i + 1] = runden[i];
        Daten.GesamtZeit[i + 1] = zeiten[i];
    }
}

// What the line-up window does when it takes a heat in and when the next
// heat is started.
void standAufbauen(bool mitAufstellung = true)
{
    // The order matches the line-up window. The heat is read and entered, the grid is filled, the
    // list is saved, the panels are built, and then the grid is committed to the list. The copy
    // saved to TeilnehmerSicherung predates the commit, so korrigieren and a repeated heat add
    // this heat's laps only once.
    LaufWerteAusRennen();
    ErgebnisEintragen();
    TeilnInTeilnGridEintragen();
    SW.TeilnehmerSicherung = TN.Teilnehmer;
    ErgebnisAktuellerLauf(mitAufstellung);
    GesamtErgebnisZeigen();
    TeilnGridToTeilnListe(true, true);
}
void nächsterLauf()
{
    // Clearing FahrzeitGebucht lets the next heat book its driving-time credit. The commit here
    // passes false as its second argument.
    SW.FahrzeitGebucht = false;
    TeilnGridToTeilnListe(true, false);
}
// The correction of the line-up window after SW.Runden / SW.GesamtZeit changed.
void korrigieren()
{
    // Goes back to the list as it was before the commit, so the corrected heat values replace the
    // first entry instead of adding to it.
    TN.Teilnehmer = SW.TeilnehmerSicherung;
    ErgebnisEintragen();
    TeilnInTeilnGridEintragen();
    ErgebnisAktuellerLauf();
    GesamtErgebnisZeigen();
    TeilnGridToTeilnListe(true, true);
}

const TeilnehmerEintrag &eintrag(int16_t id)
{
    // An unknown id returns a static empty entry, so comparisons fail cleanly instead of indexing
    // slot 0 or a negative slot.
    static TeilnehmerEintrag leer;
    const int i = TeilnIndexVonId(id);
    return i > 0 ? TN.Teilnehmer[size_t(i)] : leer;
}

QStringList listenNamen()
{
    QStringList n;
    for (int i = 1; i <= TN.AnzTeilnehmer; ++i)
        n << TN.Teilnehmer[size_t(i)].Name;
    return n;
}

QStringList spalte(const TextTabelle &t, int s)
{
    QStringList n;
    // Starts at row 1 because row 0 of a TextTabelle is skipped here.
    for (size_t i = 1; i < t.Zeilen.size(); ++i)
        n << t.Zeilen[i].value(s);
    return n;
}

QString runden(const char *zahl)
{
    // Builds the form that gap and lap cells use: the number, a space, then modT text 115.
    return QString::fromLatin1(zahl) + QLatin1Char(' ') + modT::text(115);
}

} // namespace

class TstWertung : public QObject {
    Q_OBJECT
private slots:
    // The C locale keeps '.' as the decimal separator in all expected strings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void init()
    {
        EinstellungenZurücksetzen();
        frmA.AnzahlSpuren = 4;
        frmA.parWiederholungenSR = 1;
        frmA.parRennVorgabeRunden = false;
        frmA.parRennVorgabeMinuten = false;
        frmA.parRennVorgabeSekunden = false;
        frmA.parPosNachDurchs = 0;
        TN = TeilnehmerDaten();
        LB = LaufbildungDaten();
        Daten = DatenModul();
        RennFenster = RennFensterDaten();
        SW = WertungDaten();
        // Every test runs as a series race in round 1 unless it changes that.
        Daten.Serienrennen = true;
        Daten.Durchgang = 1;
        QFile::remove(modError::dateiPfad());
    }

    // Equal laps: less time ranks first in the heat, in the list, in the
    // overall grid and in the line-up; a driver without a lap ranks last.
    void gleicheRundenNachZeit()
    {
        teilnehmer({{1, "Anna"}, {2, "Bert"}, {3, "Carl"}, {4, "Dora"}});
        laufPlan(1, {1, 2, 3, 4});
        laufPlan(2, {4, 3, 2, 1});
        // Bert and Carl both drive 12 laps, and Carl's 58.75 s beats Bert's 60.25 s. Dora's 0 laps
        // rank her last whatever her time.
        gefahren(1, {10, 12, 12, 0}, {61.0, 60.25, 58.75, 3.5});
        standAufbauen();

        QCOMPARE(SW.LaufRangliste.size(), size_t(4));
        QCOMPARE(SW.LaufRangliste[0].Name, QStringLiteral("Carl"));
        QCOMPARE(SW.LaufRangliste[1].Name, QStringLiteral("Bert"));
        QCOMPARE(SW.LaufRangliste[3].Name, QStringLiteral("Dora"));
        QCOMPARE(SW.ErgebnisZeilen[3].Platzierung, QStringLiteral("1."));
        QCOMPARE(SW.ErgebnisZeilen[2].Platzierung, QStringLiteral("2."));
        QCOMPARE(SW.ErgebnisZeilen[4].Platzierung, QStringLiteral("4."));
        QCOMPARE(SW.ErgebnisZeilen[4].Runden, QStringLiteral("0"));
        QCOMPARE(SW.ErgebnisZeilen[4].Zeit, QStringLiteral("3.50"));

        QCOMPARE(listenNamen(), QStringList({"Carl", "Bert", "Anna", "Dora"}));
        QCOMPARE(eintrag(3).RangDurchgang[1], int16_t(1));
        QCOMPARE(eintrag(2).RangDurchgang2[1], int16_t(2));
        QCOMPARE(eintrag(4).RangDurchgang[1], int16_t(4));
        QCOMPARE(eintrag(4).RundenDurchgang[1], 0.0);
        QCOMPARE(eintrag(4).ZeitDurchgang[1], 3.5);
        QCOMPARE(eintrag(1).anzLäufe, int16_t(1));

        const TextTabelle &g = SW.Gesamtergebnis;
        QCOMPARE(SW.GesamtRahmenText, QString());
        QCOMPARE(g.Spalten, 6);
        QCOMPARE(spalte(g, 0), QStringList({"1.", "2.", "3.", "4."}));
        QCOMPARE(spalte(g, 1), QStringList({"Carl", "Bert", "Anna", "Dora"}));
        // Column 4 is the gap to the leader and column 5 the gap to the one ahead. Bert is + 1.50
        // s (60.25 - 58.75). Anna is 2 laps behind both. Dora is 12 behind the leader but only 10
        // behind Anna.
        QCOMPARE(spalte(g, 2), QStringList({"12.00", "12.00", "10.00", "0.00"}));
        QCOMPARE(spalte(g, 4), QStringList({"", "+ 1.50 s", "- " + runden("2.00"), "- " + runden("12.00")}));
        QCOMPARE(spalte(g, 5), QStringList({"", "", "- " + runden("2.00"), "- " + runden("10.00")}));

        // Line-up of heat 2: Dora, Carl, Bert, Anna on lanes 1..4.
        const auto &a = SW.AufstellungZeilen;
        // Heat 2 puts Dora, Carl, Bert and Anna on lanes 1 to 4. Each line-up row shows that
        // driver's standing so far; the leader shows no gap. Anna's 61 s appears as 1:01, while
        // Dora's 3.5 s stays in seconds.
        QCOMPARE(a[2].Fahrer, QStringLiteral("Carl"));
        QCOMPARE(a[2].Platzierung, QStringLiteral("1."));
        QVERIFY(!a[2].RckErsterSichtbar);
        QCOMPARE(a[3].Platzierung, QStringLiteral("2."));
        QCOMPARE(a[3].RckErster, QStringLiteral("+1.50 s"));
        QVERIFY(!a[3].RckNächsterSichtbar);
        QCOMPARE(a[4].RckErster, QStringLiteral("-2.00 ") + modT::text(115));
        QCOMPARE(a[4].RckNächster, QStringLiteral("-2.00 ") + modT::text(115));
        QCOMPARE(a[1].Platzierung, QStringLiteral("4."));
        QCOMPARE(a[1].Zeit, QStringLiteral("3.50"));
        QCOMPARE(a[4].Zeit, QStringLiteral("1:01"));
    }

    // The race window's place replaces the heat rank while the heat's
    // values are as driven; a corrected heat shows the new rank.
    void platzDesRennfensters()
    {
        teilnehmer({{1, "Anna"}, {2, "Bert"}});
        frmA.AnzahlSpuren = 2;
        laufPlan(1, {1, 2});
        gefahren(1, {10, 10}, {50.0, 51.0});
        // The race window reverses the order that laps and time would give: Anna is faster at 50
        // s, but Bert is placed first.
        Daten.Platzierung[1] = QStringLiteral("2");
        Daten.Platzierung[2] = QStringLiteral("1");
        standAufbauen();
        QCOMPARE(SW.ErgebnisZeilen[1].Platzierung, QStringLiteral("2."));
        QCOMPARE(SW.ErgebnisZeilen[2].Platzierung, QStringLiteral("1."));

        // With 11 laps Bert leads anyway, so the window order still shows. With 9 laps the
        // corrected heat no longer matches, and the ranking by laps puts Anna first.
        SW.Runden[2] = 11;
        korrigieren();
        QCOMPARE(SW.ErgebnisZeilen[1].Platzierung, QStringLiteral("2."));
        QCOMPARE(SW.ErgebnisZeilen[2].Platzierung, QStringLiteral("1."));
        SW.Runden[2] = 9;
        korrigieren();
        QCOMPARE(SW.ErgebnisZeilen[1].Platzierung, QStringLiteral("1."));
        QCOMPARE(SW.ErgebnisZeilen[2].Platzierung, QStringLiteral("2."));
    }

    // Driving-time credit of a heat.
    void fahrzeitGutschrift_data()
    {
        // Columns: time-race mode 0, mode 2, the race window's duration in seconds, lane 1's total
        // time, and the credit expected for Anna.
        QTest::addColumn<bool>("zeit0");
        QTest::addColumn<bool>("zeit2");
        QTest::addColumn<double>("rennDauerSek");
        QTest::addColumn<double>("gesamtZeit");
        QTest::addColumn<double>("gutschrift");
        QTest::newRow("Zeitrennen Modus 0, volle Dauer") << true << false << 120.0 << 117.3 << 120.0;
        QTest::newRow("Modus 2, volle Dauer") << false << true << 120.0 << 117.3 << 120.0;
        QTest::newRow("Modus 0, vorher beendet") << true << false << 118.0 << 117.3 << 118.0;
        QTest::newRow("Modus 0, Nachlauf über die Dauer") << true << false << 125.0 << 121.5 << 121.5;
        QTest::newRow("Modus 0, keine Durchfahrt") << true << false << 120.0 << 0.0 << 120.0;
        QTest::newRow("Rundenrennen") << false << false << 120.0 << 117.3 << 117.3;
    }
    void fahrzeitGutschrift()
    {
        QFETCH(bool, zeit0);
        QFETCH(bool, zeit2);
        QFETCH(double, rennDauerSek);
        QFETCH(double, gesamtZeit);
        QFETCH(double, gutschrift);
        // A 2-minute time race with the rows' data shows the credit rules. A full duration books
        // 120, an early stop books the window's 118, and an overrun books the driven 121.5. A lane
        // with no crossing books the duration, while a lap race books the driven 117.3.
        frmA.parRennVorgabeMinuten = true;
        frmA.parDauerZeitrennenMin = 2;
        Daten.SrZeit0 = zeit0;
        Daten.SrZeit2 = zeit2;
        RennFenster.RennDauer100ms = rennDauerSek * 10;
        teilnehmer({{1, "Anna"}, {2, "Bert"}});
        laufPlan(1, {1, 2});
        gefahren(1, {11, 12}, {gesamtZeit, 119.0});
        standAufbauen();
        QCOMPARE(eintrag(1).Fahrzeit, float(gutschrift));
        // The heat is flagged on the time marker of round 1, not the lap marker.
        QCOMPARE(eintrag(1).ZeitLaufMerker[1], int16_t(-1));
        QCOMPARE(eintrag(1).RundenLaufMerker[1], int16_t(0));
        QVERIFY(SW.FahrzeitGebucht);

        // A correction and a second commit book nothing more.
        SW.GesamtZeit[1] = gesamtZeit + 1;
        korrigieren();
        TeilnGridToTeilnListe(true, false);
        QCOMPARE(eintrag(1).Fahrzeit, float(gutschrift));
        QCOMPARE(eintrag(1).anzLäufe, int16_t(1));
    }

    // Correction 12 -> 12.5: the fraction flows into the round and the
    // totals; 10 laps in the next heat make 22.50.
    void kommarundenKorrektur()
    {
        Daten.SrZeit0 = true;
        frmA.parRennVorgabeMinuten = true;
        frmA.parDauerZeitrennenMin = 2;
        RennFenster.RennDauer100ms = 1200;
        teilnehmer({{1, "Anna"}, {2, "Bert"}});
        frmA.AnzahlSpuren = 2;
        laufPlan(1, {1, 2});
        laufPlan(2, {2, 1});
        // Both drive 12 laps, and Bert's 118.0 s beats Anna's 119.5 s, so Bert leads before the
        // correction.
        gefahren(1, {12, 12}, {119.5, 118.0});
        SW.KommarundenFällig = true;
        SW.KommarundenTeilnehmer = 1;
        standAufbauen();
        QCOMPARE(SW.ErgebnisZeilen[1].Runden, QStringLiteral("12.00"));
        // The lane of KommarundenTeilnehmer (lane 1) shows its laps in red while the fraction is
        // due.
        QVERIFY(SW.ErgebnisZeilen[1].RundenRot);
        QVERIFY(!SW.ErgebnisZeilen[2].RundenRot);
        QCOMPARE(listenNamen(), QStringList({"Bert", "Anna"}));

        // RundenOrg keeps the driven 12, so the panel can show the original next to the corrected
        // value.
        SW.RundenOrg[1] = SW.Runden[1];
        SW.Runden[1] = 12.5;
        korrigieren();
        QCOMPARE(eintrag(1).RundenDurchgang[1], 12.5);
        QCOMPARE(eintrag(1).SummeRunden, 12.5);
        QCOMPARE(eintrag(1).anzLäufe, int16_t(1));
        // A duration of 1200 tenths is 120 s of credit. The correction does not book it again.
        QCOMPARE(eintrag(1).Fahrzeit, 120.0f);
        QCOMPARE(listenNamen(), QStringList({"Anna", "Bert"}));
        QCOMPARE(SW.ErgebnisZeilen[1].Runden, QStringLiteral("12.50"));
        QCOMPARE(SW.ErgebnisZeilen[1].RundenOrg, runden("12"));
        QCOMPARE(SW.Gesamtergebnis.Zeilen[1].value(2), QStringLiteral("12.50"));
        // Bert's 12 laps against Anna's 12.5 make a gap of - 0.50 laps.
        QCOMPARE(SW.Gesamtergebnis.Zeilen[2].value(4), "- " + runden("0.50"));
        QCOMPARE(SW.AufstellungZeilen[2].Runden, QStringLiteral("12.50"));

        SW.KommarundenFällig = false;
        nächsterLauf();
        gefahren(2, {11, 10}, {119.0, 119.9});
        standAufbauen();
        // 12.5 plus 10 keeps the fraction, giving 22.5. Bert's 12 + 11 = 23 leads the overall
        // grid, and the second heat adds another 120 s of credit.
        QCOMPARE(eintrag(1).RundenDurchgang[1], 22.5);
        QCOMPARE(eintrag(1).anzLäufe, int16_t(2));
        QCOMPARE(eintrag(1).Fahrzeit, 240.0f);
        QCOMPARE(SW.Gesamtergebnis.Zeilen[1].value(1), QStringLiteral("Bert"));
        QCOMPARE(SW.Gesamtergebnis.Zeilen[2].value(2), QStringLiteral("22.50"));
        // Whole laps in the heat panel show without decimals.
        QCOMPARE(SW.ErgebnisZeilen[2].Runden, QStringLiteral("10"));
    }

    // Repeating heat 5: the list goes back to the state before heat 5, the
    // repeated run replaces the first one, the credit of the first run stays.
    void laufWiederholen()
    {
        Daten.SrZeit0 = true;
        frmA.parRennVorgabeSekunden = true;
        frmA.parDauerZeitrennenSek = 60;
        RennFenster.RennDauer100ms = 600;
        frmA.AnzahlSpuren = 2;
        teilnehmer({{1, "Anna"}, {2, "Bert"}});
        // Odd heats put Anna on lane 1 and even heats put Bert there.
        for (int h = 1; h <= 6; ++h)
            laufPlan(h, h % 2 ? std::vector<int16_t>{1, 2} : std::vector<int16_t>{2, 1});
        // Four heats of 5 laps each give Anna 20 laps in round 1.
        for (int h = 1; h <= 4; ++h) {
            gefahren(h, {5, 5}, {59.0, 58.0});
            standAufbauen();
            nächsterLauf();
        }
        const TeilnehmerEintrag vorher = eintrag(1);
        QCOMPARE(vorher.anzLäufe, int16_t(4));
        gefahren(5, {7, 6}, {59.5, 57.0});
        standAufbauen();
        // The first run of heat 5 adds 7 laps, giving 27.
        QCOMPARE(eintrag(1).RundenDurchgang[1], 27.0);

        // Restoring the saved list is the repeat. The rerun then adds 4 laps instead of 7, giving
        // 24, and counts as run 5.
        TN.Teilnehmer = SW.TeilnehmerSicherung; // repeat
        gefahren(5, {4, 6}, {50.0, 57.0});
        standAufbauen();
        QCOMPARE(eintrag(1).RundenDurchgang[1], vorher.RundenDurchgang[1] + 4);
        QCOMPARE(eintrag(1).ZeitDurchgang[1], vorher.ZeitDurchgang[1] + 50.0);
        QCOMPARE(eintrag(1).anzLäufe, int16_t(5));
        QCOMPARE(eintrag(1).Fahrzeit, vorher.Fahrzeit + 60.0f);
        // Bert has 4 × 5 + 6 = 26 laps against Anna's 24.
        QCOMPARE(listenNamen(), QStringList({"Bert", "Anna"}));
    }

    // A group of 3 on 4 lanes: the empty lane has no place and no rank.
    void gruppeVonDreiAufVierSpuren()
    {
        teilnehmer({{1, "Anna"}, {2, "Bert"}, {3, "Carl"}});
        // Lane 3 is empty, so the row count stored in row 16 is 3.
        laufPlan(1, {1, 2, 0, 3});
        laufPlan(2, {3, 0, 1, 2});
        gefahren(1, {8, 9, 0, 7}, {40.0, 41.0, 0.0, 39.0});
        standAufbauen();
        QCOMPARE(SW.LaufRangliste.size(), size_t(3));
        const auto &e = SW.ErgebnisZeilen;
        QCOMPARE(e[2].Platzierung, QStringLiteral("1."));
        QCOMPARE(e[1].Platzierung, QStringLiteral("2."));
        // By laps, Bert (9, lane 2) is first, Anna (8, lane 1) second and Carl (7, lane 4) third.
        QCOMPARE(e[4].Platzierung, QStringLiteral("3."));
        // The empty lane's row stays visible but is unoccupied, not editable and unplaced. Row 5
        // is hidden because only 4 lanes exist.
        QCOMPARE(e[3].Platzierung, QStringLiteral("-"));
        QVERIFY(e[3].sichtbar && !e[3].belegt && !e[3].editierbar);
        QCOMPARE(e[3].Fahrer, QStringLiteral(" "));
        QVERIFY(!e[5].sichtbar);
        const auto &a = SW.AufstellungZeilen;
        QCOMPARE(SW.GruppenRangliste.size(), size_t(3));
        QCOMPARE(a[2].Platzierung, QStringLiteral("-"));
        QCOMPARE(a[2].Fahrer, QStringLiteral(" "));
        // Heat 2 has Carl on lane 1, the gap on lane 2, Anna on lane 3 and Bert on lane 4, so the
        // ranks appear as 3., -, 2., 1.
        QCOMPARE(a[4].Platzierung, QStringLiteral("1."));
        QCOMPARE(a[3].Platzierung, QStringLiteral("2."));
        QCOMPARE(a[1].Platzierung, QStringLiteral("3."));
        // One header row plus three drivers.
        QCOMPARE(SW.Gesamtergebnis.Zeilen.size(), size_t(4));
    }

    // Per-round fields never get an index past round 8.
    void durchgangNieUeberAcht()
    {
        teilnehmer({{1, "Anna"}});
        laufPlan(1, {1});
        // Round 9 is stored in round 8 and writes an error mentioning Durchgang.
        Daten.Durchgang = 9;
        gefahren(1, {5}, {20.0});
        standAufbauen();
        QCOMPARE(eintrag(1).RundenDurchgang[8], 5.0);
        QCOMPARE(eintrag(1).SummeRunden, 5.0);
        QVERIFY(fehlerLog().contains(QStringLiteral("Durchgang")));

        Daten.Durchgang = 7;
        // Raising the round succeeds from 7 to 8 and is refused at 8. WertungsDurchgang maps 0 and
        // negative rounds to 1.
        QVERIFY(DurchgangErhöhen());
        QCOMPARE(Daten.Durchgang, int16_t(8));
        QVERIFY(!DurchgangErhöhen());
        QCOMPARE(Daten.Durchgang, int16_t(8));
        Daten.Durchgang = 0;
        QCOMPARE(WertungsDurchgang(), 1);
        Daten.Durchgang = -3;
        QCOMPARE(WertungsDurchgang(), 1);
    }

    // Two rounds: the standing uses the sums over the rounds including the
    // heat just driven (columns 24/23); the list is ranked by the totals.
    void zweiDurchgaenge()
    {
        frmA.parWiederholungenSR = 2;
        frmA.AnzahlSpuren = 2;
        teilnehmer({{1, "Anna"}, {2, "Bert"}});
        laufPlan(1, {1, 2});
        laufPlan(2, {2, 1});
        gefahren(1, {10, 8}, {50.0, 51.0});
        standAufbauen();
        nächsterLauf();
        Daten.Durchgang = 2;
        // In heat 2, Bert drives 9 laps in 49 s on lane 1 and Anna 10 laps in 48 s on lane 2. The
        // sums are Anna 20 laps in 98 s and Bert 17 laps in 100 s, shown as 1:40.00.
        gefahren(2, {9, 10}, {49.0, 48.0});
        standAufbauen();
        QCOMPARE(eintrag(1).SummeRunden, 20.0);
        QCOMPARE(eintrag(2).SummeRunden, 17.0);
        QCOMPARE(eintrag(1).SummeZeit, 98.0);
        QCOMPARE(eintrag(1).RangDurchgang[2], int16_t(1));
        QCOMPARE(spalte(SW.Gesamtergebnis, 2), QStringList({"20.00", "17.00"}));
        QCOMPARE(spalte(SW.Gesamtergebnis, 3), QStringList({"1:38.00", "1:40.00"}));
        // With two rounds, the overall grid gets the frame text 263. One round leaves it empty, as
        // in gleicheRundenNachZeit.
        QCOMPARE(SW.GesamtRahmenText, modT::text(263));
    }

    // The list ranking is the exchange sort: equal entries are never
    // swapped with each other, but a swap with a better one behind them can
    // change their order (A and B below).
    void listenRangfolgeAustausch()
    {
        teilnehmer({{1, "A"}, {2, "B"}, {3, "C"}});
        // A and B are equal at 10 laps and 50 s, while C has 11 laps.
        const double r[] = {10, 10, 11}, z[] = {50, 50, 40};
        for (int i = 1; i <= 3; ++i) {
            TN.Teilnehmer[size_t(i)].RundenDurchgang[1] = r[i - 1];
            TN.Teilnehmer[size_t(i)].ZeitDurchgang[1] = z[i - 1];
        }
        TmpTeilnListeSortieren(false);
        // C swaps with A in slot 1, which moves A behind B. B and A are then equal, so they stay
        // in that order: C, B, A.
        QCOMPARE(listenNamen(), QStringList({"C", "B", "A"}));
        QCOMPARE(TN.Teilnehmer[2].RangDurchgang[1], int16_t(2));
        QCOMPARE(TN.Teilnehmer[3].RangDurchgang2[1], int16_t(3));

        // A free entry inside the list is neither ranked nor loses the last one.
        TN.Teilnehmer[2] = TeilnehmerEintrag{};
        TmpTeilnListeSortieren(false);
        QCOMPARE(TN.Teilnehmer[1].Name, QStringLiteral("C"));
        QCOMPARE(TN.Teilnehmer[2].Name, QStringLiteral("A"));
        QCOMPARE(TN.Teilnehmer[2].RangDurchgang[1], int16_t(2));
        QCOMPARE(TN.Teilnehmer[3].ID, int16_t(0));
    }

    // Fractional laps summed over heats tie with the same laps entered at
    // once (5.03 + 5 and 10.03): the time decides, in the list as in the grid.
    void bruchRundenGleichstand()
    {
        teilnehmer({{1, "Anna"}, {2, "Bert"}});
        // 5.03 + 5.0 and 10.03 count as equal laps, so the lower time ranks first: Bert with 99 s
        // in the list.
        TN.Teilnehmer[1].RundenDurchgang[1] = 5.03 + 5.0;
        TN.Teilnehmer[1].ZeitDurchgang[1] = 100;
        TN.Teilnehmer[2].RundenDurchgang[1] = 10.03;
        TN.Teilnehmer[2].ZeitDurchgang[1] = 99;
        TmpTeilnListeSortieren(false);
        QCOMPARE(listenNamen(), QStringList({"Bert", "Anna"}));
        TeilnehmerEintrag &anna = TN.Teilnehmer[size_t(TeilnIndexVonId(1))];
        TeilnehmerEintrag &bert = TN.Teilnehmer[size_t(TeilnIndexVonId(2))];
        anna.SummeRunden = 5.03 + 5.0;
        anna.SummeZeit = 99;
        bert.SummeRunden = 10.03;
        bert.SummeZeit = 100;
        // The overall ranking uses the sums. Anna now has 99 s and ranks first, and each entry
        // gets its Gesamtrang.
        GesamtErgebnisRangfolge();
        QCOMPARE(listenNamen(), QStringList({"Anna", "Bert"}));
        QCOMPARE(TN.Teilnehmer[1].Gesamtrang, int16_t(1));
        QCOMPARE(TN.Teilnehmer[2].Gesamtrang, int16_t(2));
    }

    // Laps corrected by hand with three decimals are ranked by one rule, in
    // thousandths, in the list, the heat result, the overall grid and the
    // line-up; the gaps never carry a second sign and a lap count shows its
    // fraction.  The next heat's laps are added to the round without
    // cutting the thousandths.
    void dreiNachkommastellenEineRegel_data()
    {
        // Each row sets the corrected laps and heat times of Anna (lane 1) and Bert (lane 2), and
        // the results expected everywhere.
        QTest::addColumn<double>("rundenA");
        QTest::addColumn<double>("zeitA");
        QTest::addColumn<double>("rundenB");
        QTest::addColumn<double>("zeitB");
        QTest::addColumn<QString>("erster");
        QTest::addColumn<QString>("rundenTextA");    // heat result, lane 1 (Anna)
        QTest::addColumn<QString>("rundenTextB");    // heat result, lane 2 (Bert)
        QTest::addColumn<QStringList>("gridRunden"); // overall grid, rank order
        QTest::addColumn<QString>("abstand");        // gap of rank 2, overall grid
        QTest::addColumn<QString>("rckErster");      // gap of rank 2, line-up
        const QString rnd = QLatin1Char(' ') + modT::text(115);
        // Laps compared in thousandths: 12.333 beats 12.33 even though Anna took 0.5 s longer, and
        // the gap is 0.003 laps.
        QTest::newRow("12.333 vor 12.33 trotz mehr Zeit")
            << 12.333 << 60.5 << 12.33 << 60.0 << "Anna"
            << "12.333"
            << "12.33" << QStringList{"12.333", "12.33"} << "- 0.003" + rnd << "-0.003" + rnd;
        QTest::newRow("12.333 vor 12.33, umgekehrte Spuren")
            << 12.33 << 59.0 << 12.333 << 61.0 << "Bert"
            << "12.33"
            << "12.333" << QStringList{"12.333", "12.33"} << "- 0.003" + rnd << "-0.003" + rnd;
        // A whole 12 shows without decimals in the heat panel but as 12.00 in the overall grid.
        QTest::newRow("12.004 vor 12") << 12.004 << 61.0 << 12.0 << 59.0 << "Anna"
                                       << "12.004"
                                       << "12" << QStringList{"12.004", "12.00"} << "- 0.004" + rnd << "-0.004" + rnd;
        QTest::newRow("12.334 vor 12.326")
            << 12.334 << 61.0 << 12.326 << 60.0 << "Anna"
            << "12.334"
            << "12.326" << QStringList{"12.334", "12.326"} << "- 0.008" + rnd << "-0.008" + rnd;
        // 12.33 and 12.330 are the same to the thousandth, so Bert's lower time decides, and the
        // gap is given in seconds.
        QTest::newRow("gleiche Tausendstel, die Zeit entscheidet")
            << 12.33 << 60.5 << 12.330 << 60.0 << "Bert"
            << "12.33"
            << "12.33" << QStringList{"12.33", "12.33"} << "+ 0.50 s"
            << "+0.50 s";
        // A fraction with at most two digits shows two decimals: 12.50.
        QTest::newRow("12.5 vor 12") << 12.5 << 61.0 << 12.0 << 59.0 << "Anna"
                                     << "12.50"
                                     << "12" << QStringList{"12.50", "12.00"} << "- 0.50" + rnd << "-0.50" + rnd;
    }
    void dreiNachkommastellenEineRegel()
    {
        QFETCH(double, rundenA);
        QFETCH(double, zeitA);
        QFETCH(double, rundenB);
        QFETCH(double, zeitB);
        QFETCH(QString, erster);
        QFETCH(QString, rundenTextA);
        QFETCH(QString, rundenTextB);
        QFETCH(QStringList, gridRunden);
        QFETCH(QString, abstand);
        QFETCH(QString, rckErster);
        const QString zweiter = erster == QLatin1String("Anna") ? QStringLiteral("Bert") : QStringLiteral("Anna");
        frmA.AnzahlSpuren = 2;
        teilnehmer({{1, "Anna"}, {2, "Bert"}});
        laufPlan(1, {1, 2});
        laufPlan(2, {2, 1});
        // Both first drive 12 laps. The correction then sets the row's laps and recomputes every
        // view from the saved list.
        gefahren(1, {12, 12}, {zeitA, zeitB});
        standAufbauen();
        SW.Runden[1] = rundenA;
        SW.Runden[2] = rundenB;
        korrigieren();

        // One order everywhere.
        QCOMPARE(listenNamen(), QStringList({erster, zweiter}));
        QCOMPARE(SW.LaufRangliste.size(), size_t(2));
        QCOMPARE(SW.LaufRangliste[0].Name, erster);
        const int ersteSpur = erster == QLatin1String("Anna") ? 1 : 2;
        QCOMPARE(SW.ErgebnisZeilen[size_t(ersteSpur)].Platzierung, QStringLiteral("1."));
        QCOMPARE(SW.ErgebnisZeilen[size_t(3 - ersteSpur)].Platzierung, QStringLiteral("2."));
        QCOMPARE(spalte(SW.Gesamtergebnis, 1), QStringList({erster, zweiter}));
        QCOMPARE(SW.GruppenRangliste.size(), size_t(2));
        QCOMPARE(SW.GruppenRangliste[0].Spalte[tg::Name], erster);

        // Lap counts and gaps.
        QCOMPARE(SW.ErgebnisZeilen[1].Runden, rundenTextA);
        QCOMPARE(SW.ErgebnisZeilen[2].Runden, rundenTextB);
        QCOMPARE(spalte(SW.Gesamtergebnis, 2), gridRunden);
        QCOMPARE(SW.Gesamtergebnis.Zeilen[2].value(4), abstand);
        const auto &a = SW.AufstellungZeilen;
        // The trailing driver's line-up row is found by name, because heat 2 puts Bert on lane 1
        // and Anna on lane 2.
        const AufstellungZeile &hinten = a[1].Fahrer == zweiter ? a[1] : a[2];
        QCOMPARE(hinten.Fahrer, zweiter);
        QCOMPARE(hinten.Platzierung, QStringLiteral("2."));
        QCOMPARE(hinten.RckErster, rckErster);
        const AufstellungZeile &vorn = a[1].Fahrer == erster ? a[1] : a[2];
        QCOMPARE(vorn.Runden, erster == QLatin1String("Anna") ? rundenTextA : rundenTextB);

        // The next heat adds to the round as it stands, to the thousandth.
        nächsterLauf();
        gefahren(2, {10, 10}, {50.0, 50.0});
        standAufbauen();
        // Compared as rounded thousandths, so floating-point sums such as 12.333 + 10 still match.
        QCOMPARE(std::llround(eintrag(1).RundenDurchgang[1] * 1000), std::llround((rundenA + 10) * 1000));
        QCOMPARE(std::llround(eintrag(2).RundenDurchgang[1] * 1000), std::llround((rundenB + 10) * 1000));
        QCOMPARE(listenNamen(), QStringList({erster, zweiter}));
        QCOMPARE(spalte(SW.Gesamtergebnis, 1), QStringList({erster, zweiter}));
    }

    // Grid sorts are stable: rows with equal values keep their order.
    void gridSortierungStabil_data()
    {
        // The sort code is passed to TeilnGridSortieren. Code 3 orders by laps and then time, and
        // code 4 by time only.
        QTest::addColumn<int>("sortierung");
        QTest::addColumn<QStringList>("namen");
        QTest::newRow("3 Runden, dann Zeit") << 3 << QStringList({"B", "D", "A", "C", "E"});
        QTest::newRow("4 Zeit") << 4 << QStringList({"A", "C", "E", "D", "B"});
    }
    void gridSortierungStabil()
    {
        QFETCH(int, sortierung);
        QFETCH(QStringList, namen);
        // A, C and E are identical at 10 laps and 30 s, so any order among them reveals whether
        // the sort is stable.
        const std::vector<std::tuple<const char *, double, double>> z = {
            {"A", 10, 30}, {"B", 12, 40}, {"C", 10, 30}, {"D", 11, 35}, {"E", 10, 30}};
        int16_t id = 0;
        for (const auto &[n, r, t] : z) {
            teilnehmer({{++id, n}});
            TN.Teilnehmer[size_t(id)].RundenDurchgangNeu[1] = r;
            TN.Teilnehmer[size_t(id)].ZeitDurchgangNeu[1] = t;
        }
        TeilnInTeilnGridEintragen();
        TeilnGridSortieren(int16_t(sortierung));
        QStringList ist;
        for (const TeilnGridZeile &g : SW.TeilnGrid)
            ist << g.Spalte[tg::Name];
        QCOMPARE(ist, namen);
        // The lap column text of the grid is 9 characters wide.
        QCOMPARE(SW.TeilnGrid[0].Spalte[tg::RundenDurchgangNeu].size(), 9);
    }

    // Qualifying: best laps 8.512, 8.498, none; a hand-typed 0 ranks first.
    void qualiRangliste()
    {
        // Qualifying on lane 2: each participant's best lap is read from Daten.BestRunde[2] when
        // ErgebnisEintragen runs for SW.QualiTeilnNr.
        Daten.QualiAktiv = true;
        Daten.Serienrennen = false;
        frmA.parSRSpurQuali = 2;
        teilnehmer({{1, "Anna"}, {2, "Bert"}, {3, "Carl"}, {4, "Dora"}});
        const double beste[] = {8.512, 8.498, 10000};
        for (int i = 1; i <= 3; ++i) {
            SW.QualiTeilnNr = int16_t(i);
            Daten.BestRunde[2] = beste[i - 1];
            ErgebnisEintragen();
        }
        // QName names the last entered participant (Carl), and his row, row 3, is the marked one.
        QCOMPARE(SW.QName, QStringLiteral("Carl"));
        QCOMPARE(eintrag(3).QErgTmp[1], 10000.0);
        TeilnInTeilnGridEintragen();
        QualiGesamtErgebnisZeigen();
        const TextTabelle &t = SW.QualiRangliste;
        QCOMPARE(spalte(t, 1), QStringList({"Bert", "Anna", "Carl"}));
        QCOMPARE(spalte(t, 2), QStringList({"8.498", "8.512", "10000.000"}));
        QCOMPARE(t.markierteZeile, 3);
        QCOMPARE(SW.QualiErgebnisListe[1].Name, QStringLiteral("Bert"));
        QCOMPARE(SW.QualiErgebnisListe[4].Name, QString());
        // QualiListe has MaxQualiListe + 1 slots, and the second best time sits at index 2.
        QCOMPARE(QualiListe.size(), size_t(MaxQualiListe + 1));
        QCOMPARE(QualiListe[2].Zeit, 8.512);

        // Dora drives no lap above 1 s (999); a typed 0 of Anna ranks first.
        SW.QualiTeilnNr = 4;
        // A best lap of 0.5 s is stored as 999, and QName is emptied.
        Daten.BestRunde[2] = 0.5;
        ErgebnisEintragen();
        QCOMPARE(eintrag(4).QErgTmp[1], 999.0);
        QCOMPARE(SW.QName, QString());
        TN.Teilnehmer[1].QErgTmp[1] = 0;
        TeilnInTeilnGridEintragen();
        QualiGesamtErgebnisZeigen();
        // A result of 0 sorts before every real time. Dora's 999 sorts before Carl's 10000, and no
        // row is marked.
        QCOMPARE(spalte(SW.QualiRangliste, 1), QStringList({"Anna", "Bert", "Dora", "Carl"}));
        QCOMPARE(SW.QualiRangliste.markierteZeile, -1);
        // Qualifying never writes the series laps.
        QCOMPARE(eintrag(1).RundenDurchgang[1], 0.0);
    }

    // Result over all races of the event: the event list plus the lanes of
    // the heat just corrected, ranked, in fixed-width lines.
    void ergebnisAlleRennen()
    {
        Daten.Durchgang = 2;
        teilnehmer({{1, "Anna"}, {2, "Bert"}});
        // The list sums for Anna and Bert exclude the heat just corrected (SW.Runden and
        // SW.GesamtZeit). Emil comes only from the event list.
        TN.Teilnehmer[1].SummeRunden = 30;
        TN.Teilnehmer[1].SummeZeit = 150;
        TN.Teilnehmer[2].SummeRunden = 31;
        TN.Teilnehmer[2].SummeZeit = 20;
        TN.TeilnehmerGesamt[5].ID = 9;
        TN.TeilnehmerGesamt[5].Name = QStringLiteral("Emil");
        TN.TeilnehmerGesamt[5].SummeRunden = 5;
        TN.TeilnehmerGesamt[5].SummeZeit = 3725.1;
        Daten.TeilnFahrer[1] = QStringLiteral("Anna");
        Daten.TeilnFahrer[2] = QStringLiteral("Bert");
        SW.Runden[1] = 12.5;
        SW.GesamtZeit[1] = 60;
        SW.Runden[2] = 10;
        SW.GesamtZeit[2] = 30;
        EndErgebnisAlleRennen();
        QCOMPARE(SW.List1.size(), 6);
        QCOMPARE(SW.List1[0], modT::text(261));
        QCOMPARE(SW.List1[1], QStringLiteral(" "));
        // Anna has 30 + 12.5 = 42.5 laps in 150 + 60 = 210 s, shown as 03:30.00. Bert has 31 + 10
        // = 41 laps in 50 s. Each line is a 4-character rank, a 25-character name, laps
        // right-justified in 10 characters, then the time.
        QCOMPARE(SW.List1[2], QStringLiteral("1   ") + QStringLiteral("Anna").leftJustified(25)
                                  + runden("42.50").rightJustified(10) + QStringLiteral("  03:30.00"));
        QCOMPARE(SW.List1[3], QStringLiteral("2   ") + QStringLiteral("Bert").leftJustified(25)
                                  + runden("41.00").rightJustified(10) + QStringLiteral("   50.00 s"));
        // Offset 29 is the width of the rank plus the name. Emil's 3725.1 s shows with hours:
        // 1:02:05.10.
        QCOMPARE(SW.List1[4].mid(29, 10), runden("5.00").rightJustified(10));
        QCOMPARE(SW.List1[4].mid(39), QStringLiteral("1:02:05.10"));
        QCOMPARE(SW.List1[5], QStringLiteral(" "));
        // The ranking is also stored in TeilnehmerAlt for round 2.
        QCOMPARE(TN.TeilnehmerAlt[1].RangDurchgang[2], int16_t(1));
    }

    // Names come from the driver master data; an id the master data does
    // not know keeps the participant's name (never another driver's).
    void namenAusStammdaten()
    {
        dbtest::frischeDatenbank();
        dbtest::sql(
            QStringLiteral("INSERT INTO tblFahrer (id, name, AutoID) VALUES (2, 'Anna Neu', 0), (5, 'Zeno', 0)"));
        dbtest::neuLesen();
        teilnehmer({{1, "alt 1"}, {2, "Anna"}, {7, "Gast"}});
        frmA.AnzahlSpuren = 3;
        laufPlan(1, {1, 2, 7});
        gefahren(1, {3, 2, 1}, {9.0, 9.0, 9.0});
        standAufbauen();
        // Id 2 takes its master name, and id 7 keeps its entered name "Gast".
        QCOMPARE(listenNamen(), QStringList({"Fahrer 1", "Anna Neu", "Gast"}));
        QCOMPARE(SW.ErgebnisZeilen[3].Fahrer, QStringLiteral("Gast"));
        QCOMPARE(SW.LaufRangliste[1].Name, QStringLiteral("Anna Neu"));
        modDB::DatenbankSchliessen();
    }

    // With the average order the places, the gaps of equal laps and the
    // average come from the race window's standing by average lap time.
    void platzNachDurchschnitt()
    {
        // With the average order set, places come from Daten.Stand, not from the window place "3"
        // given to lane 1.
        frmA.parPosNachDurchs = 1;
        teilnehmer({{1, "Anna"}, {2, "Bert"}, {3, "Carl"}});
        laufPlan(1, {1, 2, 3});
        laufPlan(2, {3, 1, 2});
        gefahren(1, {10, 10, 9}, {50.0, 49.0, 48.0});
        Daten.Platzierung[1] = QStringLiteral("3");
        const char *namen[] = {"Bert", "Anna", "Carl"};
        // Average lap times: Bert 4.9, Anna 5.0, Carl 5.3.
        const double schnitt[] = {4.9, 5.0, 5.3};
        for (int i = 1; i <= 3; ++i) {
            Daten.Stand[size_t(i)].Platz = int16_t(i);
            Daten.Stand[size_t(i)].Fahrer = QString::fromLatin1(namen[i - 1]);
            Daten.Stand[size_t(i)].Schnitt = schnitt[i - 1];
        }
        Daten.StandAnzahl = 3;
        standAufbauen();
        QCOMPARE(SW.ErgebnisZeilen[1].Platzierung, QStringLiteral("2."));
        QCOMPARE(SW.ErgebnisZeilen[2].Platzierung, QStringLiteral("1."));
        const auto &a = SW.AufstellungZeilen;
        QVERIFY(SW.DurchschnittKopfSichtbar);
        QCOMPARE(a[2].Fahrer, QStringLiteral("Anna"));
        QCOMPARE(a[2].Platzierung, QStringLiteral("2."));
        // Anna and Bert both drove 10 laps, so Anna's gap is the difference of averages, 5.0 - 4.9
        // = 0.10 s. Carl, on lane 1 in heat 2, is 1 lap behind.
        QCOMPARE(a[2].RckErster, QStringLiteral("+0.10 s"));
        QCOMPARE(a[2].Durchschnitt, QStringLiteral("5.000"));
        QVERIFY(a[2].DurchschnittSichtbar);
        QCOMPARE(a[1].RckErster, QStringLiteral("-1.00 ") + modT::text(115));
        QVERIFY(a[1].RckNächsterSichtbar);

        // A group larger than the lanes hides the gap to the one ahead.
        LB.zelle(16, 1) = 5;
        ErgebnisAktuellerLauf();
        QVERIFY(!SW.AufstellungZeilen[1].RckNächsterSichtbar);
        QVERIFY(SW.AufstellungZeilen[1].RckErsterSichtbar);
    }

    void formate_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("sekunden");
        QTest::addColumn<QString>("rundenText");
        // Below one minute the seconds are shown with two digits. From 60 s the form is
        // minutes:seconds, and from an hour it is h:mm:ss.
        QTest::newRow("7.25") << 7.25 << "07.25"
                              << "7.25";
        QTest::newRow("83.5") << 83.5 << "01:23.50"
                              << "83.50";
        QTest::newRow("3725.1") << 3725.1 << "1:02:05.10"
                                << "3725.10";
        // 59.999 is rounded to hundredths before it is split, so it becomes 01:00.00.
        QTest::newRow("59.999") << 59.999 << "01:00.00"
                                << "59.999";
        // RundenText shows whole laps without decimals, a fraction with two decimals, and three
        // decimals only when needed. With true it always shows two: 12.00.
        QTest::newRow("12") << 12.0 << "12.00"
                            << "12";
    }
    void formate()
    {
        QFETCH(double, wert);
        QFETCH(QString, sekunden);
        QFETCH(QString, rundenText);
        QCOMPARE(SekundenText(wert), sekunden);
        QCOMPARE(RundenText(wert, false), rundenText);
        QCOMPARE(RundenText(12, true), QStringLiteral("12.00"));
    }
};

ZK_TEST_MAIN(TstWertung)
#include "tst_wertung.moc"
