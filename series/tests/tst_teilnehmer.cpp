// Participant list of the series race: entering, deleting, the cumulative
// list, the choosing of participants from the driver window, and the dump.
#include "shell/testsupport/FehlerLog.h"
#include "series/Teilnehmer.h"
#include "shell/testsupport/ZkTest.h"

#include "race/Daten.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"

#include <QFile>

using zktest::fehlerLog;

namespace {
// Looks up the free index into TN.FreieTeilnNr before entering, because TeilnEintragen takes that
// index as an argument. It then recounts TN.AnzTeilnehmer, so tests can compare the count right
// after each call.
void eintragen(int16_t id, const QString &name)
{
    FreieTeilnNrSuchen();
    TeilnEintragen(TN.FreieTeilnNr, id, name);
    AnzTeilnErmitteln();
}

// Fills round-1 series fields and qualifying fields from one number, so a test can tell which
// group an operation keeps. For example, runden 9 gives ZeitDurchgang 90, SummeRunden 9, QErgebnis
// 4.5, QRang 3 and anzLäufe 4.
void rundenDatenSetzen(TeilnehmerEintrag &t, double runden)
{
    t.RundenDurchgang[1] = runden;
    t.ZeitDurchgang[1] = runden * 10;
    t.SummeRunden = runden;
    t.Fahrzeit = float(runden);
    t.QErgebnis[1] = runden / 2;
    t.QRang[1] = 3;
    t.anzLäufe = 4;
}

} // namespace

class TstTeilnehmer : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Every test starts from empty global participant and race data, because all functions
        // under test work on these shared globals.
        TN = TeilnehmerDaten();
        Daten = DatenModul();
        EinstellungenZurücksetzen();
        // Removes the error file so that fehlerLog() sees only what this test writes.
        QFile::remove(modError::dateiPfad());
        // Makes the error report append the participant dump for the current round.
        // dumpInFehlerTxt depends on this.
        modError::dumpZeilen = [] { return TeilnehmerDumpZeilen(Daten.Durchgang); }; // as the wiring does
    }

    void freierEintragZwischenBelegten()
    {
        // Indexes 1 and 3 are occupied and 2 is empty, so the free search must pick the gap rather
        // than the end.
        TN.Teilnehmer[1].ID = 11;
        TN.Teilnehmer[3].ID = 33;
        eintragen(22, QStringLiteral("Neu"));
        QCOMPARE(TN.Teilnehmer[2].ID, int16_t(22));
        QCOMPARE(TN.Teilnehmer[2].Name, QStringLiteral("Neu"));
        QCOMPARE(TN.AnzTeilnehmer, int16_t(3));
    }

    void loeschenNurErsterTreffer()
    {
        // Two entries share id 5. Deleting removes only the first match, at index 1; the second
        // delete removes the remaining one.
        eintragen(5, QStringLiteral("a"));
        eintragen(5, QStringLiteral("b"));
        TeilnehmerLöschen(5);
        QCOMPARE(TN.Teilnehmer[1].ID, int16_t(0));
        QCOMPARE(TN.Teilnehmer[2].Name, QStringLiteral("b"));
        QVERIFY(PrüfeEintragVorhanden(5));
        TeilnehmerLöschen(5);
        QVERIFY(!PrüfeEintragVorhanden(5));
    }

    void gesamtZweimalUnveraendert()
    {
        eintragen(1, QStringLiteral("a"));
        eintragen(2, QStringLiteral("b"));
        rundenDatenSetzen(TN.Teilnehmer[2], 7);
        // Running the cumulative entry a second time must leave every slot as after the first run.
        // Bert's 7 laps are copied once, not added again, and slot 3 stays empty.
        TeilnGesamtEintragen();
        const TeilnehmerFeld erst = TN.TeilnehmerGesamt;
        TeilnGesamtEintragen();
        for (int i = 1; i <= MaxTeilnehmer; ++i) {
            QCOMPARE(TN.TeilnehmerGesamt[size_t(i)].ID, erst[size_t(i)].ID);
            QCOMPARE(TN.TeilnehmerGesamt[size_t(i)].SummeRunden, erst[size_t(i)].SummeRunden);
        }
        QCOMPARE(TN.TeilnehmerGesamt[2].SummeRunden, 7.0);
        QCOMPARE(TN.TeilnehmerGesamt[3].ID, int16_t(0));
    }

    // The qualifying fields survive entering at the same index; the series
    // fields are cleared.
    void eintragenBehaeltQualidaten()
    {
        rundenDatenSetzen(TN.Teilnehmer[1], 9);
        // ID 0 marks index 1 as free while its data stays. The free search picks it, and only the
        // series fields are then cleared.
        TN.Teilnehmer[1].ID = 0;
        eintragen(4, QStringLiteral("x"));
        QCOMPARE(TN.Teilnehmer[1].QErgebnis[1], 4.5);
        QCOMPARE(TN.Teilnehmer[1].QRang[1], int16_t(3));
        QCOMPARE(TN.Teilnehmer[1].RundenDurchgang[1], 0.0);
        QCOMPARE(TN.Teilnehmer[1].SummeRunden, 0.0);
        QCOMPARE(TN.Teilnehmer[1].anzLäufe, int16_t(0));
    }

    // With all 200 used the next participant is refused and entry 0 stays empty.
    void volleListe()
    {
        // Fills all MaxTeilnehmer slots, ids 1 to 200.
        for (int i = 1; i <= MaxTeilnehmer; ++i)
            eintragen(int16_t(i), QStringLiteral("F%1").arg(i));
        // A full list makes the free search return 0. Entering at index 0 is refused through both
        // the free function and the interface, and index 0 is never written.
        QCOMPARE(FreieTeilnNrSuchen(), int16_t(0));
        QVERIFY(!TeilnEintragen(TN.FreieTeilnNr, 999, QStringLiteral("zuviel")));
        serienTeilnehmerliste().eintragen(998, QStringLiteral("auch zuviel"));
        QCOMPARE(TN.Teilnehmer[0].ID, int16_t(0));
        QVERIFY(TN.Teilnehmer[0].Name.isEmpty());
        QCOMPARE(TN.AnzTeilnehmer, int16_t(200));
        QVERIFY(!PrüfeEintragVorhanden(999));
        QVERIFY(!PrüfeEintragVorhanden(998));
        QCOMPARE(serienTeilnehmerliste().einträge().size(), 200);
    }

    // The driver window's choosing: with parSRFrgDatenLetztesRennenÜbernehmen
    // those who stay keep their data, newcomers start empty.
    void waehlenMitDatenUebernahme_data()
    {
        // Columns: the take-over setting, the current round, and whether Bert keeps his driven
        // data.
        QTest::addColumn<int>("übernehmen");
        QTest::addColumn<int>("durchgang");
        QTest::addColumn<bool>("behalten");
        QTest::newRow("taking over, round 1") << 1 << 1 << true;
        QTest::newRow("not taking over") << 0 << 1 << false;
        QTest::newRow("no round yet") << 1 << 0 << false;
    }
    void waehlenMitDatenUebernahme()
    {
        QFETCH(int, übernehmen);
        QFETCH(int, durchgang);
        QFETCH(bool, behalten);
        frmA.parSRFrgDatenLetztesRennenÜbernehmen = int16_t(übernehmen);
        Daten.Durchgang = int16_t(durchgang);
        // Anna at index 1 is replaced by Cleo, while Bert stays at index 2. Cleo ends with
        // QErgebnis 0 in every row, although Anna had 6. So alleLoeschen clears the qualifying
        // fields too, and restoring goes by participant, not by index.
        eintragen(1, QStringLiteral("Anna"));
        eintragen(2, QStringLiteral("Bert"));
        rundenDatenSetzen(TN.Teilnehmer[1], 12);
        rundenDatenSetzen(TN.Teilnehmer[2], 15);

        // What FahrerDaten::TeilnehmerUebernehmen does through the interface.
        StammAnbindung::Teilnehmerliste &l = serienTeilnehmerliste();
        // The backup has to be taken before alleLoeschen, because restoring afterwards reads from
        // it.
        l.sichern();
        l.alleLoeschen();
        l.eintragen(3, QStringLiteral("Cleo"));
        l.eintragen(2, QStringLiteral("Bert"));
        // With round 0 (the third data row) no round has been driven, so nothing is restored even
        // though taking over is enabled.
        if (l.rundeGelaufen() && frmA.parSRFrgDatenLetztesRennenÜbernehmen != 0)
            l.sicherungZurueckholen();

        QCOMPARE(TN.AnzTeilnehmer, int16_t(2));
        QCOMPARE(TN.Teilnehmer[1].Name, QStringLiteral("Cleo"));
        QCOMPARE(TN.Teilnehmer[1].SummeRunden, 0.0);
        QCOMPARE(TN.Teilnehmer[1].QErgebnis[1], 0.0);
        QCOMPARE(TN.Teilnehmer[2].Name, QStringLiteral("Bert"));
        QCOMPARE(TN.Teilnehmer[2].SummeRunden, behalten ? 15.0 : 0.0);
        QCOMPARE(TN.Teilnehmer[2].QErgebnis[1], behalten ? 7.5 : 0.0);
        QCOMPARE(TN.Teilnehmer[2].anzLäufe, int16_t(behalten ? 4 : 0));
    }

    void feldgruppen()
    {
        eintragen(1, QStringLiteral("a"));
        TeilnehmerEintrag &t = TN.Teilnehmer[1];
        rundenDatenSetzen(t, 5);
        t.RundenDurchgang[2] = 3;
        t.Gruppe = 2;
        // A new race clears the laps of every round and the sums, but keeps the qualifying result
        // and the group.
        TeilnehmerNeuesRennen();
        QCOMPARE(t.RundenDurchgang[1], 0.0);
        QCOMPARE(t.RundenDurchgang[2], 0.0);
        QCOMPARE(t.SummeRunden, 0.0);
        QCOMPARE(t.QErgebnis[1], 2.5); // qualifying stays
        QCOMPARE(t.Gruppe, int16_t(2));
        TeilnehmerQualiLöschen();
        QCOMPARE(t.QErgebnis[1], 0.0);

        rundenDatenSetzen(t, 5);
        t.RundenDurchgang[2] = 3;
        TN.QualiDatenVorhanden = true;
        // Resetting round 1 clears only that round's laps and anzLäufe; round 2 keeps its 3. The
        // qualifying result survives only while QualiDatenVorhanden is set, as the second call
        // shows.
        TeilnehmerSerieZurücksetzen(1);
        QCOMPARE(t.RundenDurchgang[1], 0.0);
        QCOMPARE(t.RundenDurchgang[2], 3.0);
        QCOMPARE(t.QErgebnis[1], 2.5);
        QCOMPARE(t.anzLäufe, int16_t(0));
        TN.QualiDatenVorhanden = false;
        TeilnehmerSerieZurücksetzen(1);
        QCOMPARE(t.QErgebnis[1], 0.0);
    }

    void dumpInFehlerTxt()
    {
        eintragen(7, QStringLiteral("Anna"));
        eintragen(12, QStringLiteral("Bert"));
        TN.Teilnehmer[2].Gruppe = 1;
        TN.Teilnehmer[2].anzLäufe = 3;
        // A QGefahren of -1 appears as "Wahr" in the dump.
        TN.Teilnehmer[2].QGefahren[1] = -1;
        TN.Teilnehmer[2].QErgebnis[1] = 5.25;
        TN.Teilnehmer[2].QRang[1] = 2;
        modError::traceText = QStringLiteral("Spur der letzten Aktion");
        KeineQualidatenMelden(QStringLiteral("frmGruppenEinteilung.Anzeigen "), 2);
        const QString f = fehlerLog();
        QVERIFY(f.contains(QStringLiteral("frmGruppenEinteilung.Anzeigen kein Qualidaten:  RennNr: 2\r\n"
                                          "Spur der letzten Aktion\r\nAnzahl Teilnehmer: 2\r\n")));
        // The dump uses fixed widths: two-digit id, padded name, two-digit group and three-digit
        // run count.
        QVERIFY(f.contains(QStringLiteral("ID: 07 ,Name: Anna                 \r\n")));
        QVERIFY(f.contains(QStringLiteral("Gruppe: 01 ,anzLäufe: 003\r\n")));
        QVERIFY(f.contains(QStringLiteral("Durchgang: 01 ,Q-Gefahren: Wahr       ,Q-Ergebnis: 5.250 ,Q-ErgTmp: 0.000 "
                                          ",Q-Rang: 02 ,Q-RangTemp: 00\r\n")));
        // 16 lines is 8 rounds for each of the 2 participants.
        QCOMPARE(f.count(QStringLiteral("Durchgang: ")), 16);
        // After the report, the trace text is emptied and no further dump is pending.
        QVERIFY(modError::traceText.isEmpty());
        QVERIFY(!modError::dumpAngefordert);
    }
};

ZK_TEST_MAIN(TstTeilnehmer)
#include "tst_teilnehmer.moc"
