// The series state kept in the race database (series/SerienStand.h,
// results/SerienStandSpeicher.h): what is written comes back as it was, it
// goes with each stored series heat in that heat's transaction, and it is
// put back through its owners.
#include "results/SerienStandSpeicher.h"
#include "results/tests/ErgebnisTestHilfe.h"

#include "race/Laufsteuerung.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/RennSetup.h"
#include "series/Teilnehmer.h"
#include "series/Wertung.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/modT.h"
#include "shell/testsupport/ZkTest.h"

#include <QDir>
#include <QFile>
#include <QLocale>

using namespace ergtest;

namespace {
void teilnehmer(int anzahl)
{
    for (int i = 1; i <= anzahl; ++i) {
        FreieTeilnNrSuchen();
        TeilnEintragen(TN.FreieTeilnNr, int16_t(100 + i), QStringLiteral("Fahrer %1 ÄÖÜ").arg(i));
    }
    AnzTeilnErmitteln();
}

// A series somewhere in its run: participants with totals, qualifying and
// round values, two groups, a heat plan, a qualifying list, the counters.
// `quali`: it began with a qualifying; `qualiLäuft`: that is still driven.
void serieMitten(int anzahl, int durchgang, int laufNr, bool quali, bool qualiLäuft = false)
{
    TN = TeilnehmerDaten();
    GE = GruppenDaten();
    LB = LaufbildungDaten();
    SW = WertungDaten();
    teilnehmer(anzahl);
    for (int i = 1; i <= anzahl; ++i) {
        TeilnehmerEintrag &e = TN.Teilnehmer[size_t(i)];
        e.Gruppe = int16_t(i % 2);
        e.SummeRunden = 10.25 * i;
        e.SummeZeit = 61.125 + i;
        e.Gesamtrang = int16_t(anzahl + 1 - i);
        e.Fahrzeit = 12.5f;
        e.QErgebnis[1] = quali ? 4.5 + 0.01 * i : 0;
        e.QRang[1] = int16_t(quali ? i : 0);
        e.RundenDurchgang[size_t(durchgang)] = 3.5 * i;
        e.ZeitDurchgang[size_t(durchgang)] = 30 + i;
        GE.zelle(i % 2 == 0 ? 1 : 2, i % 2) = int16_t(100 + i);
    }
    GE.anzGruppen = 2;
    GE.anzL = 4;
    for (int l = 1; l <= 4; ++l) {
        LB.zelle(1, l) = int16_t(100 + l);
        LB.zelle(laufzeile::Gruppe, l) = int16_t(l % 2);
    }
    LB.LaufTabelleWartend[5][3] = 107;
    LB.GruppenReihenfolge[1] = 1;
    LB.GruppenReihenfolge[2] = 0;
    LB.LäufeProDurchgang = 4;
    LB.anzLäufe = 4;
    LB.MaxLäufe = 4;
    LB.GruppeGrösserAlsSpuren = true;
    // A driver of an earlier race of the event, in the event list.
    TN.TeilnehmerGesamt[7].ID = 999;
    TN.TeilnehmerGesamt[7].Name = QStringLiteral("Gast aus Lauf 1");
    TN.TeilnehmerGesamt[7].SummeRunden = 44.5;
    // Lane 2 and the track record were beaten and wait for the record
    // dialog; the other lanes hold the stored bests.
    Daten.SpurRekordNeu = {};
    Daten.SpurRekordNeu[2] = true;
    Daten.SpurRekordZeit[2] = 2.345;
    Daten.SpurRekordFahrer[2] = QStringLiteral("Fahrer 2 ÄÖÜ");
    Daten.SpurRekordSetup[2][3] = QStringLiteral("Reifen weich");
    Daten.BahnRekordNeu = true;
    Daten.RekordSpur = 2;
    Daten.RekordeNeu = true;
    Daten.BahnRekordZeit = 2.345;
    Daten.BahnRekordSpur = 2;
    Daten.BahnRekordFahrer = QStringLiteral("Fahrer 2 ÄÖÜ");
    SW.QualiTeilnNr = int16_t(quali ? anzahl : 0);
    SW.QualiErgebnisListe[1] = QualiEintrag{QStringLiteral("Fahrer 1 ÄÖÜ"), 4.51};
    Setup.RennBenennung = QStringLiteral("Vereinsmeisterschaft");
    Setup.QualiFertig = quali;
    rennartSetzen(true, true);
    frmA.parDauerRundenrennen = 17;
    frmA.parSRMitQuali = quali ? 1 : 0;
    frmA.parSRDauerQuali = 3;
    frmA.parSRAnzGesamtRunden = 2;
    Laufsteuerung::SerienZähler z;
    z.durchgang = durchgang;
    z.laufNr = laufNr;
    z.laufZähler = laufNr;
    z.rennenGestartet = !qualiLäuft;
    z.qualiAktiv = qualiLäuft;
    Laufsteuerung::SerieWiederaufnehmen(qualiLäuft ? RennArt::Qualifikation : RennArt::Serienrennen, 0, z);
}

// Everything the series state holds, clobbered.
void allesVergessen()
{
    TN = TeilnehmerDaten();
    GE = GruppenDaten();
    LB = LaufbildungDaten();
    SW = WertungDaten();
    Setup = SetupDaten();
    Daten = DatenModul();
    RennAbend().Zurücksetzen();
    RennAbend().Beginnen(RennArt::FreiesTraining);
    frmA.parDauerRundenrennen = 60;
    frmA.parSRMitQuali = 0;
    frmA.parSerienRennen = false;
    frmA.parTrainingAktiviert = true;
}

LaufErgebnis heat(int laufNr, int durchgang)
{
    LaufErgebnis e = lauf(
        {spur(1, QStringLiteral("Fahrer 1 ÄÖÜ"), 10, 5.0), spur(2, QStringLiteral("Fahrer 2 ÄÖÜ"), 9, 5.5)}, true,
        laufNr, durchgang);
    e.anlass = ErgebnisAnlass::Laufende;
    return e;
}

Auswertung::SerienLauf standDerSerie()
{
    Auswertung::SerienLauf s;
    s.anzLäufe = 4;
    for (int i = 1; i <= 2; ++i) {
        Auswertung::SerienTeilnehmer t;
        t.name = QStringLiteral("Fahrer %1 ÄÖÜ").arg(i);
        t.auto_ = QStringLiteral("Auto");
        t.gesRunden = 10 - i;
        t.gesZeit = 50;
        t.platz = i;
        s.teilnehmer.push_back(t);
    }
    return s;
}
} // namespace

class TstSerienStand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init()
    {
        frisch();
        Daten = DatenModul();
    }

    // The question that offers a kept series at start speaks the chosen
    // language: its words and the kind of race come from the catalogue.
    void frageInDerSprache_data()
    {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<QStringList>("mit");
        QTest::addColumn<QStringList>("ohne");
        QTest::newRow("German") << 1 << QStringList{"Serie fortsetzen?", "Serienrennen", "Durchgang 2"}
                                << QStringList{};
        QTest::newRow("English") << 2 << QStringList{"Continue the series?", "Series race", "round 2"}
                                 << QStringList{"fortsetzen", "Serienrennen", "Durchgang", "nächster Lauf"};
    }
    void frageInDerSprache()
    {
        QFETCH(int, sprache);
        QFETCH(QStringList, mit);
        QFETCH(QStringList, ohne);
        const QString katalog = Datenordner::datei(QStringLiteral("Text.mdb"));
        QFile::remove(katalog);
        QVERIFY(QFile::copy(QDir(Datenordner::auslieferung()).filePath(QStringLiteral("text.001")), katalog));
        frmA.parSprache = int16_t(sprache);
        modT::TexteIni();
        modT::MldIni();
        serieMitten(6, 2, 3, false);
        const QString frage = SerienStandSpeicher::Frage(SerienStandErfassen());
        frmA.parSprache = 1;
        modT::TexteIni();
        modT::MldIni();
        for (const QString &w : mit)
            QVERIFY2(frage.contains(w), qPrintable(frage));
        for (const QString &w : ohne)
            QVERIFY2(!frage.contains(w), qPrintable(frage));
    }

    // Written, read back and put back: the owners hold what they held,
    // whatever ran in between.
    void zurueckWieGeschrieben_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<int>("durchgang");
        QTest::addColumn<int>("laufNr");
        QTest::addColumn<bool>("quali");
        QTest::newRow("round 1, heat 1, after a qualifying") << 6 << 1 << 1 << true;
        QTest::newRow("round 1, heat 3") << 8 << 1 << 3 << false;
        QTest::newRow("round 8, last heat, full list") << MaxTeilnehmer << 8 << 4 << false;
    }
    void zurueckWieGeschrieben()
    {
        QFETCH(int, anzahl);
        QFETCH(int, durchgang);
        QFETCH(int, laufNr);
        QFETCH(bool, quali);
        serieMitten(anzahl, durchgang, laufNr, quali);
        RennAbend().RennIdVergeben(42);
        const QByteArray vorher = SerienStandPacken(SerienStandErfassen());
        const TeilnehmerFeld tn = TN.Teilnehmer;
        QVERIFY(SerienStandSpeicher::Schreiben());

        allesVergessen();
        const std::optional<SerienStand> s = SerienStandSpeicher::Lesen();
        QVERIFY(s.has_value());
        QCOMPARE(s->rennId, qint64(42));
        QVERIFY(SerienStandSpeicher::Beschreibung(*s).contains(QStringLiteral("Vereinsmeisterschaft")));
        SerienStandHerstellen(*s);

        QCOMPARE(RennAbend().rennId(), qint64(42));
        QCOMPARE(RennAbend().art(), RennArt::Serienrennen);
        QCOMPARE(int(Daten.Durchgang), durchgang);
        QCOMPARE(int(Daten.LaufNr), laufNr);
        QVERIFY(!Daten.QualiAktiv);
        QCOMPARE(int(TN.AnzTeilnehmer), anzahl);
        for (int i = 1; i <= anzahl; ++i) {
            QCOMPARE(TN.Teilnehmer[size_t(i)].Name, tn[size_t(i)].Name);
            QCOMPARE(TN.Teilnehmer[size_t(i)].SummeRunden, tn[size_t(i)].SummeRunden);
            QCOMPARE(TN.Teilnehmer[size_t(i)].QErgebnis[1], tn[size_t(i)].QErgebnis[1]);
            QCOMPARE(TN.Teilnehmer[size_t(i)].ZeitDurchgang[size_t(durchgang)],
                     tn[size_t(i)].ZeitDurchgang[size_t(durchgang)]);
        }
        QCOMPARE(int(LB.LaufTabelleWartend[5][3]), 107);
        QCOMPARE(LB.GruppeGrösserAlsSpuren, true);
        QCOMPARE(int(GE.anzGruppen), 2);
        QCOMPARE(SW.QualiErgebnisListe[1].Name, QStringLiteral("Fahrer 1 ÄÖÜ"));
        QCOMPARE(Setup.RennBenennung, QStringLiteral("Vereinsmeisterschaft"));
        QCOMPARE(TN.TeilnehmerGesamt[7].Name, QStringLiteral("Gast aus Lauf 1"));
        QCOMPARE(TN.TeilnehmerGesamt[7].SummeRunden, 44.5);
        // The records beaten so far wait for the record dialog again.
        QVERIFY(Daten.RekordeNeu && Daten.BahnRekordNeu);
        QVERIFY(Daten.SpurRekordNeu[2] && !Daten.SpurRekordNeu[1]);
        QCOMPARE(Daten.SpurRekordZeit[2], 2.345);
        QCOMPARE(Daten.SpurRekordSetup[2][3], QStringLiteral("Reifen weich"));
        QCOMPARE(Daten.BahnRekordFahrer, QStringLiteral("Fahrer 2 ÄÖÜ"));
        QCOMPARE(Daten.RekordSpur, 2);
        // The race settings: a qualifying stays a qualifying of 3 minutes,
        // a series keeps its 17 laps (not the training that ran since).
        QCOMPARE(int(frmA.parDauerRundenrennen), 17);
        QCOMPARE(int(frmA.parSRMitQuali), quali ? 1 : 0);
        QVERIFY(frmA.parSerienRennen);
        QVERIFY(!frmA.parTrainingAktiviert);
        // And everything else, byte for byte.
        QCOMPARE(SerienStandPacken(SerienStandErfassen()), vorher);
        // "Rennen fortsetzen" finds the series.
        RennAbend().Beginnen(RennArt::FreiesTraining);
        QVERIFY(RennAbend().Fortsetzen());
        QCOMPARE(RennAbend().rennId(), qint64(42));
    }

    // A state kept by the program before the records and the event list
    // went with it is still read; they are then empty.
    void ohneRekordeLesbar()
    {
        serieMitten(3, 1, 2, false);
        RennAbend().RennIdVergeben(8);
        SerienStand s = SerienStandErfassen();
        s.rekorde = SerienRekorde();
        s.teilnehmerGesamt = {};
        QByteArray alt = SerienStandPacken(s);
        // The form now ends with the records (nothing beaten: 445 bytes)
        // and the count of the empty event list (4 bytes); form 1 ended
        // before them.  The form is the big-endian number in bytes 4..7.
        alt.chop(445 + 4);
        alt[7] = 1;
        const std::optional<SerienStand> gelesen = SerienStandEntpacken(alt);
        QVERIFY(gelesen.has_value());
        QCOMPARE(gelesen->zähler.laufNr, 2);
        QCOMPARE(SerienStandPacken(*gelesen), SerienStandPacken(s));
    }

    // A damaged or foreign value is not taken for a series.
    void unlesbarIstKeinStand_data()
    {
        QTest::addColumn<QByteArray>("daten");
        const QByteArray gut = [] {
            serieMitten(3, 1, 1, false);
            return SerienStandPacken(SerienStandErfassen());
        }();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << gut.left(gut.size() / 2);
        QTest::newRow("one byte more") << gut + QByteArray(1, '\0');
        QTest::newRow("foreign") << QByteArray("SQLite format 3");
    }
    void unlesbarIstKeinStand()
    {
        QFETCH(QByteArray, daten);
        QVERIFY(!SerienStandEntpacken(daten).has_value());
        dbtest::sql(QStringLiteral("INSERT INTO SerienStand (id, Stand) VALUES (1, ?)"), {daten});
        QVERIFY(!SerienStandSpeicher::Lesen().has_value());
    }

    // Nothing is kept of a qualifying, of a series before its first stored
    // heat, or of one whose heat 1 is to be driven again: a state written
    // then replaces the kept one by none, and such a state found at start
    // (from an older program) is dropped without a question.
    void nichtsZumFortsetzen_data()
    {
        QTest::addColumn<bool>("qualiLäuft");
        QTest::addColumn<int>("laufNr");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("vorDemLauf");
        QTest::newRow("qualifying") << true << 0 << qint64(42) << false;
        QTest::newRow("series before its first heat") << false << 0 << qint64(0) << false;
        QTest::newRow("heat 1 driven again") << false << 1 << qint64(42) << true;
    }
    void nichtsZumFortsetzen()
    {
        QFETCH(bool, qualiLäuft);
        QFETCH(int, laufNr);
        QFETCH(qint64, id);
        QFETCH(bool, vorDemLauf);
        serieMitten(4, 1, 3, false);
        RennAbend().RennIdVergeben(5);
        QVERIFY(SerienStandSpeicher::Schreiben());
        QVERIFY(SerienStandSpeicher::Lesen().has_value());

        serieMitten(6, 1, laufNr, true, qualiLäuft);
        RennAbend().RennIdVergeben(id);
        QVERIFY(SerienStandSpeicher::Schreiben(vorDemLauf));
        QVERIFY(!SerienStandSpeicher::Lesen().has_value());

        SerienStand s = SerienStandErfassen(vorDemLauf);
        s.rennId = id;
        QVERIFY(!SerienStandFortsetzbar(s));
        dbtest::sql(QStringLiteral("INSERT INTO SerienStand (id, Stand) VALUES (1, ?)"), {SerienStandPacken(s)});
        QVERIFY(SerienStandSpeicher::Lesen().has_value());
        QStringList gefragt;
        QVERIFY(!SerienStandSpeicher::FortsetzenAnbieten([&](const QString &f) {
            gefragt << f;
            return SerienStandSpeicher::Entscheidung::Fortsetzen;
        }));
        QVERIFY(gefragt.isEmpty());
        QVERIFY(!SerienStandSpeicher::Lesen().has_value());
    }

    // Each stored series heat keeps the state with it; a heat whose storing
    // fails leaves the state of the heat before, a finished series none.
    void mitJedemLauf()
    {
        Auswertung::Hinweis = [](int) {};
        serieMitten(2, 1, 1, false);
        RennAbend().Beginnen(RennArt::Serienrennen);
        QVERIFY(Auswertung::SerienLaufSpeichern(heat(1, 1), standDerSerie()));
        std::optional<SerienStand> s = SerienStandSpeicher::Lesen();
        QVERIFY(s.has_value());
        QVERIFY(s->rennId > 0);
        QCOMPARE(s->rennId, RennAbend().rennId());
        QCOMPARE(s->zähler.laufNr, 1);

        Laufsteuerung::NächsterLauf();
        TN.Teilnehmer[1].SummeRunden = 99;
        QVERIFY(Auswertung::SerienLaufSpeichern(heat(2, 1), standDerSerie()));
        s = SerienStandSpeicher::Lesen();
        QCOMPARE(s->zähler.laufNr, 2);
        QCOMPARE(s->teilnehmer[1].SummeRunden, 99.0);

        // The third heat fails in its last table: its rows and its state
        // are not there, the state after heat 2 is.
        Laufsteuerung::NächsterLauf();
        TN.Teilnehmer[1].SummeRunden = 123;
        dbtest::sql(QStringLiteral("CREATE TRIGGER kaputt BEFORE INSERT ON SerienStand "
                                   "WHEN (SELECT count(*) FROM FahrerLaufErgTab WHERE LaufNr = 3) > 0 "
                                   "BEGIN SELECT RAISE(ABORT, 'Platte voll'); END"));
        QVERIFY(!Auswertung::SerienLaufSpeichern(heat(3, 1), standDerSerie()));
        QCOMPARE(anzahl(QStringLiteral("FahrerLaufErgTab"), QStringLiteral("LaufNr = 3")), 0);
        s = SerienStandSpeicher::Lesen();
        QVERIFY(s.has_value());
        QCOMPARE(s->zähler.laufNr, 2);
        QCOMPARE(s->teilnehmer[1].SummeRunden, 99.0);

        // Abandoned from the line-up window: nothing is offered any more.
        Laufsteuerung::SerieVerworfen = [] { SerienStandSpeicher::Löschen(); };
        Laufsteuerung::SerieAbgebrochen();
        Laufsteuerung::SerieVerworfen = nullptr;
        QVERIFY(!SerienStandSpeicher::Lesen().has_value());
        QCOMPARE(anzahl(QStringLiteral("FahrerLaufErgTab"), QStringLiteral("LaufNr = 2")), 2);
    }

    // At start: Yes puts the series back, No drops the offer and keeps the
    // stored heats, no answer keeps the offer; without a kept series
    // nothing is asked.
    void angebotBeimStart_data()
    {
        QTest::addColumn<int>("entscheidung");
        QTest::addColumn<bool>("zurück");
        QTest::addColumn<bool>("bleibt");
        using E = SerienStandSpeicher::Entscheidung;
        QTest::newRow("yes") << int(E::Fortsetzen) << true << true;
        QTest::newRow("no") << int(E::Verwerfen) << false << false;
        QTest::newRow("no answer") << int(E::Offenlassen) << false << true;
    }
    void angebotBeimStart()
    {
        QFETCH(int, entscheidung);
        QFETCH(bool, zurück);
        QFETCH(bool, bleibt);
        using E = SerienStandSpeicher::Entscheidung;
        QStringList gefragt;
        auto fragen = [&](const QString &f) {
            gefragt << f;
            return E(entscheidung);
        };
        QVERIFY(!SerienStandSpeicher::FortsetzenAnbieten(fragen));
        QVERIFY(gefragt.isEmpty());

        serieMitten(4, 2, 3, false);
        Setup.SrFertig = false;
        RennAbend().RennIdVergeben(7);
        QVERIFY(SerienStandSpeicher::Schreiben());
        allesVergessen();
        QCOMPARE(SerienStandSpeicher::FortsetzenAnbieten(fragen), zurück);
        QCOMPARE(gefragt.size(), 1);
        QVERIFY2(gefragt[0].contains(QStringLiteral("Vereinsmeisterschaft")), qPrintable(gefragt[0]));
        QVERIFY2(gefragt[0].contains(QStringLiteral("Durchgang 2, nächster Lauf 4")), qPrintable(gefragt[0]));
        QCOMPARE(SerienStandSpeicher::Lesen().has_value(), bleibt);
        QCOMPARE(int(TN.AnzTeilnehmer), zurück ? 4 : 0);
        QCOMPARE(RennAbend().art(), zurück ? RennArt::Serienrennen : RennArt::FreiesTraining);
        QCOMPARE(RennAbend().rennId(), zurück ? qint64(7) : qint64(0));
    }

    // A round that reached its final standing comes back with the setup's
    // "Rennen fortsetzen", which goes on with the next round under the
    // same record.
    void rundeFertigGehtWeiter()
    {
        serieMitten(4, 1, 4, false);
        Setup.SrFertig = true;
        frmA.parSRFrgDatenLetztesRennenÜbernehmen = 1;
        RennAbend().RennIdVergeben(9);
        QVERIFY(SerienStandSpeicher::Schreiben());
        allesVergessen();
        QVERIFY(!StartButtonIni(AktuelleStartKnopfLage()).weiterführen);
        QVERIFY(SerienStandSpeicher::FortsetzenAnbieten(
            [](const QString &) { return SerienStandSpeicher::Entscheidung::Fortsetzen; }));
        QVERIFY(StartButtonIni(AktuelleStartKnopfLage()).weiterführen);
        Laufsteuerung::SerieFortsetzen(Daten.Durchgang + 1, false);
        QCOMPARE(RennAbend().rennId(), qint64(9));
        QCOMPARE(int(Daten.Durchgang), 2);
    }
};

ZK_TEST_MAIN(TstSerienStand)
#include "tst_serienstand.moc"
