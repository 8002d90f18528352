// What the race engine and the board read of a series race
// (series/SerienAuskunft.h) and the setup's track for the race engine
// (series/BahnImRennen.h): the participant of a lane in a heat, laps and
// times of the rounds so far, the group line from the heat plan's named
// rows, the next heat, the qualifying order, the line-up window's standing,
// the lane drivers and the track values of the current track.
#include "series/tests/TeilnehmerFixture.h"
#include "series/BahnImRennen.h"
#include "series/Laufbildung.h"
#include "series/SerienAuskunft.h"
#include "series/Startaufstellung.h"
#include "series/Teilnehmer.h"
#include "series/Wertung.h"

#include "masterdata/tests/DbTestHilfe.h"
#include "race/Daten.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/testsupport/ZkTest.h"

#include <vector>

using serientest::teilnehmer;

namespace {
// Heat `nr` of the plan: the participant id at each position (0 = empty).
void planLauf(int nr, std::vector<int16_t> ids)
{
    for (size_t p = 0; p < ids.size(); ++p)
        LB.zelle(int(p) + 1, nr) = ids[p];
    LB.MaxLäufe = int16_t(std::max<int>(LB.MaxLäufe, nr));
    LB.anzLäufe = LB.MaxLäufe;
}

QString name(const TeilnehmerEintrag *t)
{
    return t ? t->Name : QStringLiteral("<keiner>");
}
} // namespace

class TstSerienauskunft : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        dbtest::frischeDatenbank();
        // Anna drives car 21, Bert none; track 1 has a minimum lap time, a
        // scale, a length of lane 2 and Bert on lane 3.
        dbtest::sql(QStringLiteral("INSERT INTO tblAuto (id, name) VALUES (21, 'Flitzer')"));
        dbtest::sql(
            QStringLiteral("INSERT INTO tblFahrer (id, name, AutoID) VALUES (11, 'Anna', 21), (12, 'Bert', 0)"));
        dbtest::sql(QStringLiteral("UPDATE tblBahnDaten SET minzeit = 3.5, masstab = 24, \"LängeSpur2\" = 1234, "
                                   "FahrerIDSpur3 = 12 WHERE id = 1"));
        dbtest::neuLesen();
    }

    void init()
    {
        EinstellungenZurücksetzen();
        frmA.AnzahlSpuren = 4;
        frmA.parBahnId = 1;
        TN = TeilnehmerDaten();
        LB = LaufbildungDaten();
        Daten = DatenModul();
        SW = WertungDaten();
        Aufstellung().Offen = false;
        Aufstellung().KeineAmpel = false;
        Daten.Serienrennen = true;
        Daten.Durchgang = 1;
        teilnehmer({{11, "Anna"}, {12, "Bert"}, {13, "Carl"}, {14, "Dora"}, {15, "Emil"}});
    }

    // A lane's participant: only an id of the list, on a lane 1..8, in a
    // heat of the plan.
    void teilnehmerDerSpur_data()
    {
        QTest::addColumn<int>("spur");
        QTest::addColumn<int>("lauf");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("lane 1") << 1 << 2 << "Carl";
        QTest::newRow("lane 4") << 4 << 2 << "Bert";
        QTest::newRow("empty lane") << 2 << 2 << "<keiner>";
        QTest::newRow("id not in the list") << 3 << 2 << "<keiner>";
        QTest::newRow("lane 0") << 0 << 2 << "<keiner>";
        QTest::newRow("lane 9") << 9 << 2 << "<keiner>";
        QTest::newRow("heat 0") << 1 << 0 << "<keiner>";
        QTest::newRow("heat 201") << 1 << 201 << "<keiner>";
    }
    void teilnehmerDerSpur()
    {
        QFETCH(int, spur);
        QFETCH(int, lauf);
        QFETCH(QString, erwartet);
        planLauf(2, {13, 0, 99, 12});
        // Row 9 holds an id in heat 2, lanes beyond 8 are no lanes.
        LB.zelle(9, 2) = 11;
        QCOMPARE(name(Serienauskunft::TeilnehmerDerSpur(spur, lauf)), erwartet);
    }

    // The lane's driver and car in the current heat.
    void fahrerDerSpurImLauf()
    {
        planLauf(1, {11, 12});
        Daten.LaufNr = 1;
        const FahrerUndAuto a = Serienauskunft::FahrerDerSpurImLauf(1);
        QCOMPARE(a.fahrer, QStringLiteral("Anna"));
        QCOMPARE(a.auto_, QStringLiteral("Flitzer"));
        QCOMPARE(Serienauskunft::FahrerDerSpurImLauf(2).fahrer, QStringLiteral("Bert"));
        QCOMPARE(Serienauskunft::FahrerDerSpurImLauf(3).fahrer, QString());
        QCOMPARE(Serienauskunft::FahrerDerSpurImLauf(3).auto_, QString());
    }

    // Laps of all rounds so far and of this round, and the time of all
    // rounds so far, as the race engine's running order by average takes
    // them; rounds beyond 8 count nothing more.
    void rundenUndZeitBisher_data()
    {
        QTest::addColumn<int>("durchgang");
        QTest::addColumn<int>("gesamt");
        QTest::addColumn<int>("dieseRunde");
        QTest::addColumn<double>("zeit");
        QTest::newRow("round 1") << 1 << 10 << 10 << 100.5;
        QTest::newRow("round 2") << 2 << 22 << 12 << 210.75;
        QTest::newRow("round 3") << 3 << 33 << 11 << 315.75;
        QTest::newRow("round 8") << 8 << 33 << 0 << 315.75;
        QTest::newRow("round 9") << 9 << 33 << 0 << 315.75;
    }
    void rundenUndZeitBisher()
    {
        QFETCH(int, durchgang);
        QFETCH(int, gesamt);
        QFETCH(int, dieseRunde);
        QFETCH(double, zeit);
        TeilnehmerEintrag &anna = TN.Teilnehmer[size_t(TeilnIndexVonId(11))];
        const double runden[] = {10, 12, 11.6};
        const double zeiten[] = {100.5, 110.25, 105};
        for (int d = 1; d <= 3; ++d) {
            anna.RundenDurchgang[size_t(d)] = runden[d - 1];
            anna.ZeitDurchgang[size_t(d)] = zeiten[d - 1];
        }
        planLauf(1, {0, 11});
        Daten.LaufNr = 1;
        Daten.Durchgang = int16_t(durchgang);
        QCOMPARE(Serienauskunft::RundenGesamtDesTeilnehmers(2), gesamt);
        QCOMPARE(Serienauskunft::RundenDurchgangDesTeilnehmers(2), dieseRunde);
        QCOMPARE(Serienauskunft::RundenGesamtDesTeilnehmers(1), 0);
        const std::vector<StandVorgabe> v = Serienauskunft::StandDesLaufs();
        QCOMPARE(int(v.size()), 1);
        QCOMPARE(v[0].fahrer, QStringLiteral("Anna"));
        QCOMPARE(v[0].rundenVorher, gesamt);
        QCOMPARE(v[0].zeitVorher, zeit);
    }

    // The group line reads the plan's named rows as the heat formation
    // wrote them: every heat of an all-against-all plan is group A, heat h
    // of the plan's heats, two members; the start code is the heat's marker.
    void gruppenZeileAusDemPlan()
    {
        TN = TeilnehmerDaten();
        teilnehmer({{11, "Anna"}, {12, "Bert"}, {13, "Carl"}});
        QVERIFY(LäufeBildenJederGegenJeden());
        QCOMPARE(int(LB.MaxLäufe), 6);
        for (int h = 1; h <= 6; ++h) {
            Daten.LaufNr = int16_t(h);
            QCOMPARE(LB.gruppenGrösse(h), int16_t(2));
            QCOMPARE(LB.laufInGruppe(h), int16_t(h));
            QCOMPARE(Serienauskunft::GruppenZeile(), QStringLiteral("A - %1/2").arg(h));
            QCOMPARE(Serienauskunft::LaufMarker(), h == 1 ? 1 : -1);
        }
        QCOMPARE(Serienauskunft::LaufAnzahl(), 6);
    }

    void gruppenZeile_data()
    {
        QTest::addColumn<int>("lauf");
        QTest::addColumn<int>("gruppe");
        QTest::addColumn<int>("imGruppe");
        QTest::addColumn<int>("grösse");
        QTest::addColumn<QString>("erwartet");
        QTest::addColumn<int>("marker");
        QTest::newRow("B, heat 2 of 3") << 5 << 1 << 2 << 3 << "B - 2/3" << -1;
        QTest::newRow("A, heat 1 of 4") << 1 << 0 << 1 << 4 << "A - 1/4" << 1;
        QTest::newRow("entering on lane 3") << 7 << 2 << 3 << 5 << "C - 3/5" << 103;
        QTest::newRow("before the plan") << 0 << 1 << 2 << 3 << "" << 1;
        QTest::newRow("after the plan") << 201 << 1 << 2 << 3 << "" << 1;
    }
    void gruppenZeile()
    {
        QFETCH(int, lauf);
        QFETCH(int, gruppe);
        QFETCH(int, imGruppe);
        QFETCH(int, grösse);
        QFETCH(QString, erwartet);
        QFETCH(int, marker);
        if (LaufbildungDaten::laufGültig(lauf)) {
            LB.zelle(laufzeile::Gruppe, lauf) = int16_t(gruppe);
            LB.zelle(laufzeile::LaufInGruppe, lauf) = int16_t(imGruppe);
            LB.zelle(laufzeile::GruppenGrösse, lauf) = int16_t(grösse);
            LB.zelle(laufzeile::Startcode, lauf) = int16_t(marker);
        }
        Daten.LaufNr = int16_t(lauf);
        QCOMPARE(Serienauskunft::GruppenZeile(), erwartet);
        QCOMPARE(Serienauskunft::LaufMarker(), marker);
    }

    // The next heat: its drivers in lane order (lanes of the settings), the
    // ids named at the positions beyond them; nothing after the last heat.
    void naechsterLauf()
    {
        frmA.AnzahlSpuren = 2;
        planLauf(1, {11, 12});
        planLauf(2, {14, 0, 15, 99, 0, 0, 0, 0, 13});
        Daten.LaufNr = 1;
        QStringList fahrer, weitere;
        QVERIFY(Serienauskunft::NächsterLauf(fahrer, weitere));
        QCOMPARE(fahrer, QStringList{"Dora"});
        QCOMPARE(weitere, (QStringList{"Emil", "Carl"}));
        Daten.LaufNr = 2;
        fahrer.clear();
        weitere.clear();
        QVERIFY(!Serienauskunft::NächsterLauf(fahrer, weitere));
        QVERIFY(fahrer.isEmpty() && weitere.isEmpty());
    }

    // The qualifying: whose turn it is and who follows.
    void qualifikation_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("fahrer");
        QTest::addColumn<QStringList>("danach");
        QTest::newRow("before the first") << 0 << "" << QStringList{"Anna", "Bert", "Carl", "Dora", "Emil"};
        QTest::newRow("the first") << 1 << "Anna" << QStringList{"Bert", "Carl", "Dora", "Emil"};
        QTest::newRow("the last") << 5 << "Emil" << QStringList{};
        QTest::newRow("beyond the list") << 201 << "" << QStringList{};
    }
    void qualifikation()
    {
        QFETCH(int, nr);
        QFETCH(QString, fahrer);
        QFETCH(QStringList, danach);
        SW.QualiTeilnNr = int16_t(nr);
        QCOMPARE(Serienauskunft::QualiTeilnehmer().fahrer, fahrer);
        if (nr == 1)
            QCOMPARE(Serienauskunft::QualiTeilnehmer().auto_, QStringLiteral("Flitzer"));
        if (fahrer.isEmpty())
            QCOMPARE(Serienauskunft::QualiTeilnehmer().auto_, QString());
        QCOMPARE(Serienauskunft::NaechsteQualiTeilnehmer(), danach);
        QCOMPARE(Serienauskunft::QualiTeilnehmerNr(), nr);
        QCOMPARE(Serienauskunft::QualiTeilnehmerAnzahl(), 5);
    }

    // "No traffic light" is taken once.
    void keineAmpelNurEinmal()
    {
        Aufstellung().KeineAmpel = true;
        QVERIFY(Serienauskunft::KeineAmpelNehmen());
        QVERIFY(!Serienauskunft::KeineAmpelNehmen());
        Aufstellung().DurchgangswechselOhneAmpel = true;
        QVERIFY(Serienauskunft::DurchgangswechselOhneAmpel());
        Aufstellung().DurchgangswechselOhneAmpel = false;
    }

    // Between the heats: the visible lanes with a participant and the rows
    // of the standing with a name, trimmed; nothing while the window is closed.
    void standZwischenDenLaeufen()
    {
        Daten.LaufNr = 3;
        auto zeile = [](bool sichtbar, bool belegt, const char *fahrer) {
            AufstellungZeile z;
            z.sichtbar = sichtbar;
            z.belegt = belegt;
            z.Fahrer = QString::fromUtf8(fahrer);
            z.Platzierung = QStringLiteral(" 2 ");
            z.Runden = QStringLiteral(" 31 ");
            z.Zeit = QStringLiteral(" 12.34 ");
            return z;
        };
        SW.AufstellungZeilen[1] = zeile(true, true, " Anna ");
        SW.AufstellungZeilen[2] = zeile(true, false, " ");
        SW.AufstellungZeilen[3] = zeile(false, true, "Bert");
        SW.AufstellungZeilen[4] = zeile(true, true, "Carl");
        SW.Gesamtergebnis.Zeilen = {{"Pl", "Name", "Rd", "Zeit"},
                                    {"1", "Carl", "62", "1:02.00", "x"},
                                    {"2", " ", "60", "1:00.00"},
                                    {"3", "Dora", "59"}};
        QVERIFY(!Serienauskunft::StandZwischenDenLäufen());
        Aufstellung().Offen = true;
        const std::optional<Serienauskunft::SerienStand> s = Serienauskunft::StandZwischenDenLäufen();
        Aufstellung().Offen = false;
        QVERIFY(s);
        QCOMPARE(s->titel, QStringLiteral("4"));
        QCOMPARE(int(s->aufstellung.size()), 2);
        QCOMPARE(s->aufstellung[0].spur, 1);
        QCOMPARE(s->aufstellung[0].fahrer, QStringLiteral("Anna"));
        QCOMPARE(s->aufstellung[0].platz, QStringLiteral("2"));
        QCOMPARE(s->aufstellung[0].runden, QStringLiteral("31"));
        QCOMPARE(s->aufstellung[0].zeit, QStringLiteral("12.34"));
        QCOMPARE(s->aufstellung[1].spur, 4);
        QCOMPARE(int(s->stand.size()), 1);
        QCOMPARE(s->stand[0].platz, QStringLiteral("1"));
        QCOMPARE(s->stand[0].fahrer, QStringLiteral("Carl"));
        QCOMPARE(s->stand[0].runden, QStringLiteral("62"));
        QCOMPARE(s->stand[0].zeit, QStringLiteral("1:02.00"));
        QCOMPARE(s->stand[0].spur, 0);
    }

    // The current track's values and lane drivers for the race engine; a
    // track that is not in the table gives no minimum lap time.
    void bahnImRennen()
    {
        double minzeit = 0;
        QVERIFY(BahnImRennen::MindestRundenZeit(minzeit));
        QCOMPARE(minzeit, 3.5);
        QCOMPARE(BahnImRennen::SpurLaenge(2), 1234.0);
        QCOMPARE(BahnImRennen::SpurLaenge(1), 0.0);
        QCOMPARE(BahnImRennen::Masstab(), 24.0);
        const SpurBelegung b = BahnImRennen::SpurBelegungLesen(3);
        QCOMPARE(b.fahrerId, 12L);
        QCOMPARE(b.fahrerName, QStringLiteral("Bert"));
        QCOMPARE(b.autoId, 0L);
        QCOMPARE(b.autoName, QString());
        // A lane without a driver has driver 1.
        QCOMPARE(BahnImRennen::SpurBelegungLesen(1).fahrerId, 1L);
        QCOMPARE(BahnImRennen::SpurBelegungLesen(0).fahrerId, 0L);
        QCOMPARE(BahnImRennen::SpurBelegungLesen(9).fahrerName, QString());
        frmA.parBahnId = 7;
        minzeit = -1;
        QVERIFY(!BahnImRennen::MindestRundenZeit(minzeit));
        QCOMPARE(minzeit, -1.0);
    }
};

ZK_TEST_MAIN(TstSerienauskunft)
#include "tst_serienauskunft.moc"
