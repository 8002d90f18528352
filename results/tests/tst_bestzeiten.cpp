// Lane bests, the track record, the record dialog and the best-time editor.
#include "race/RennAnbindung.h"
#include "results/Bestzeiten.h"
#include "results/fenster/frmBestzeitListeBearbeiten.h"
#include "results/fenster/frmRekordeEintragen.h"
#include "results/tests/ErgebnisTestHilfe.h"
#include "shell/modTimer.h"
#include "shell/testsupport/ZkTest.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace ergtest;

using Bests = QMap<int, double>;

namespace {
// Lane bests of track 1: lane -> time (0 = none), with driver "F<lane>" and
// car "A<lane>".
void bestzeiten(const QMap<int, double> &zeiten, int bestSpur = 1)
{
    for (auto it = zeiten.begin(); it != zeiten.end(); ++it)
        dbtest::sql(QStringLiteral("UPDATE tblBahnDaten SET BestZeitSpur%1 = %2, BestZeitFahrerSpur%1 = 'F%1', "
                                   "BestZeitAutoSpur%1 = 'A%1', BestzeitDatumSpur%1 = '01.03.2026' WHERE id = 1")
                        .arg(it.key())
                        .arg(it.value()));
    dbtest::sql(QStringLiteral("UPDATE tblBahnDaten SET BestzeitSpurNr = %1 WHERE id = 1").arg(bestSpur));
    // QVERIFY inside this void helper only leaves the helper on failure; the failure is still
    // recorded, but the calling test carries on. The recordset is reopened after the updates so
    // the code under test reads the changed row.
    QVERIFY(modDB::RsBahn().öffnen(cn(), QStringLiteral("tblBahnDaten")));
}

QString feld(const QString &f)
{
    return dbtest::wertInDatei(QStringLiteral("tblBahnDaten"), f, 1);
}

// Looks a child widget up by object name. qFatal stops the whole run if the name is gone, so a
// renamed control fails with its name instead of a null pointer dereference.
template <class T> T *ctl(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("control %s missing", qPrintable(name));
    return c;
}
} // namespace

// Each slot sets up track 1 through the helpers above, calls the best-time code or opens one of
// the two dialogs, and checks the stored row of tblBahnDaten through feld.
class TstBestzeiten : public QObject {
    Q_OBJECT
private slots:
    // Runs before every slot. Each lane 1 to 8 gets record time 1000, driver R<lane> and car
    // W<lane>, and no lane is flagged new. The dialog tests overwrite only the lanes they need.
    void init()
    {
        frisch();
        frmA.parBahnId = 1;
        DatenModul &d = Daten;
        d.BahnRekordZeit = 0;
        d.RekordeNeu = d.BahnRekordNeu = d.RekordFensterOffen = false;
        for (int s = 1; s <= 8; ++s) {
            d.SpurRekordNeu[s] = false;
            d.SpurRekordZeit[s] = 1000;
            d.SpurRekordFahrer[s] = QStringLiteral("R%1").arg(s);
            d.SpurRekordAuto[s] = QStringLiteral("W%1").arg(s);
        }
    }

    // With no stored best, every list entry shows time "-" and driver " ", entry 0 included. The
    // track text gains "  -  ", the record driver and ": <lane>" only once a track record time is
    // set; with 4.25 by Anna on lane 3 it ends in ": 3".
    void ohneBestzeiten()
    {
        Bestzeiten::Bestzeitdaten2();
        for (int n = 1; n <= 8; ++n) {
            QCOMPARE(Bestzeiten::BestzeitListe[n].Zeit, QStringLiteral("-"));
            QCOMPARE(Bestzeiten::BestzeitListe[n].Fahrer, QStringLiteral(" "));
        }
        QCOMPARE(Bestzeiten::BestzeitListe[0].Zeit, QStringLiteral("-"));
        Bestzeiten::BahntextErmittlen();
        QVERIFY(Bestzeiten::BahnText.contains(QStringLiteral("Bahn 1")));
        QVERIFY(!Bestzeiten::BahnText.contains(QStringLiteral("  -  ")));
        QCOMPARE(Auswertung::BahnNameAktuell, QStringLiteral("Bahn 1"));
        Daten.BahnRekordZeit = 4.25;
        Daten.BahnRekordFahrer = QStringLiteral("Anna");
        Daten.BahnRekordSpur = 3;
        Bestzeiten::BahntextErmittlen();
        QVERIFY(Bestzeiten::BahnText.contains(QStringLiteral("  -  ")));
        QVERIFY(Bestzeiten::BahnText.contains(QStringLiteral("Anna")));
        QVERIFY(Bestzeiten::BahnText.endsWith(QStringLiteral(": 3")));
    }

    // Entry 0 follows the stored best lane. With lane 3 as best lane, entry 0 takes driver F3,
    // while entry 2 shows its own time with three decimals in the user's locale.
    void bestzeitListe()
    {
        bestzeiten({{2, 5.25}, {3, 4.5}}, 3);
        Bestzeiten::Bestzeitdaten2();
        QCOMPARE(Bestzeiten::BestzeitListe[2].Zeit, QLocale().toString(5.25, 'f', 3));
        QCOMPARE(Bestzeiten::BestzeitListe[2].Fahrer, QStringLiteral("F2"));
        QCOMPARE(Bestzeiten::BestzeitListe[0].Fahrer, QStringLiteral("F3"));
        // Dates show in the user's form, also those stored in an older form.
        QCOMPARE(Bestzeiten::BestzeitListe[2].Datum, Auswertung::DatumAnzeige(QStringLiteral("2026-03-01")));
        QCOMPARE(Auswertung::DatumLesen(Bestzeiten::BestzeitListe[2].Datum), QDate(2026, 3, 1));
        // A best lane beyond the lanes in use shows lane 1.
        bestzeiten({}, 7);
        // The previous bestzeiten call left lanes 2 and 3 in the row; only the best lane number
        // becomes 7. Entry 0 falls back to lane 1, which has no best, so it shows "-".
        Bestzeiten::Bestzeitdaten2();
        QCOMPARE(Bestzeiten::BestzeitListe[0].Zeit, QStringLiteral("-"));
    }

    // Columns: the stored bests, the lane saved, the record time held in memory for that lane, the
    // typed text, the time expected in the row and the expected best lane. Row 2: lane 1 has no
    // best, so lane 2's 5.2 still beats lane 4's 6.0 and stays best lane. Row 3: the typed "1,0"
    // is a number, but 4.9 from memory is stored.
    void bestzeitSpurNr_data()
    {
        QTest::addColumn<Bests>("vorher");
        QTest::addColumn<int>("spur");
        QTest::addColumn<double>("rekord");
        QTest::addColumn<QString>("zeitText");
        QTest::addColumn<double>("gespeichert");
        QTest::addColumn<int>("bestSpur");
        QTest::newRow("Bahnrekord auf Spur 3") << Bests{{1, 5.0}} << 3 << 4.8 << QStringLiteral("4,800") << 4.8 << 3;
        QTest::newRow("Spur 1 ohne, Spur 2 mit") << Bests{{2, 5.2}} << 4 << 6.0 << QStringLiteral("6.0") << 6.0 << 2;
        QTest::newRow("getippte Zeit zählt nicht") << Bests{{1, 5.0}} << 1 << 4.9 << QStringLiteral("1,0") << 4.9 << 1;
    }
    void bestzeitSpurNr()
    {
        QFETCH(Bests, vorher);
        QFETCH(int, spur);
        QFETCH(double, rekord);
        QFETCH(QString, zeitText);
        QFETCH(double, gespeichert);
        QFETCH(int, bestSpur);
        bestzeiten(vorher, 1);
        // The stored time comes from this record time, not from e.zeitText; row 3 of the data
        // proves it.
        Daten.SpurRekordZeit[spur] = rekord;
        Bestzeiten::RekordEingabe e;
        e.zeitText = zeitText;
        e.fahrer = QStringLiteral("Neu");
        QVERIFY(Bestzeiten::SpeichernSpurBestzeit(spur, e));
        // Both sides are rounded to milliseconds, so a value read back as 4.8000001 still equals
        // 4.8 (4800 == 4800).
        QCOMPARE(qRound(feld(QStringLiteral("BestZeitSpur%1").arg(spur)).toDouble() * 1000), qRound(gespeichert * 1000));
        QCOMPARE(feld(QStringLiteral("BestzeitSpurNr")).toInt(), bestSpur);
        QCOMPARE(feld(QStringLiteral("BestZeitFahrerSpur%1").arg(spur)), QStringLiteral("Neu"));
        // A car left empty in the input is stored as a single space.
        QCOMPARE(feld(QStringLiteral("BestZeitAutoSpur%1").arg(spur)), QStringLiteral(" "));
        QCOMPARE(feld(QStringLiteral("BestzeitDatumSpur%1").arg(spur)),
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    }

    // A typed time that is not a number is refused: nothing is written, the
    // lane's best and its driver stay; the dialog beeps and shows the record.
    void rekordKeineZahl_data()
    {
        QTest::addColumn<QString>("zeitText");
        QTest::newRow("leer") << QString();
        QTest::newRow("Buchstaben") << QStringLiteral("schnell");
        QTest::newRow("Zahl mit Rest") << QStringLiteral("4,0 s");
    }
    void rekordKeineZahl()
    {
        // Lane 2's 5.2 is the best lane and 4.0 is waiting as its record. A refused save must
        // leave the time, the driver and the best lane number exactly as they were.
        QFETCH(QString, zeitText);
        bestzeiten({{2, 5.2}, {3, 6.1}}, 2);
        Daten.SpurRekordZeit[2] = 4.0;
        Bestzeiten::RekordEingabe e;
        e.zeitText = zeitText;
        e.fahrer = QStringLiteral("Neu");
        QVERIFY(!Bestzeiten::SpeichernSpurBestzeit(2, e));
        QCOMPARE(qRound(feld(QStringLiteral("BestZeitSpur2")).toDouble() * 1000), 5200);
        QCOMPARE(feld(QStringLiteral("BestZeitFahrerSpur2")), QStringLiteral("F2"));
        QCOMPARE(feld(QStringLiteral("BestzeitSpurNr")).toInt(), 2);

        int piepser = 0;
        // The lambda captures piepser by reference; Signalton is reset at the end so no later call
        // reaches a dead local.
        Signalton = [&] { ++piepser; };
        // Only a lane flagged new gets an input row in the dialog.
        Daten.SpurRekordNeu[2] = true;
        FrmRekordeEintragen::öffnen(false);
        FrmRekordeEintragen *f = FrmRekordeEintragen::instanz();
        f->txtZeit[2]->setText(zeitText);
        f->txtName[2]->setText(QStringLiteral("Neu"));
        f->cmdSpeichrenSpurBestzeit->click();
        QCOMPARE(piepser, 1);
        // After the refusal the field shows the record time again, formatted with three decimals
        // as elsewhere.
        QCOMPARE(f->txtZeit[2]->text(), QLocale().toString(4.0, 'f', 3));
        QCOMPARE(qRound(feld(QStringLiteral("BestZeitSpur2")).toDouble() * 1000), 5200);
        QCOMPARE(feld(QStringLiteral("BestZeitFahrerSpur2")), QStringLiteral("F2"));
        f->cmdAbbrechen->click();
        Signalton = nullptr;
    }

    // Row 2: 5.0 - 4.9995 = 0.0005, less than 0.001, so the lane frame stays hidden. Row 3: a
    // stored best of 0.5 s does not count as a best, so 4.0 is shown as a new best.
    void rekordFensterSpurRahmen_data()
    {
        QTest::addColumn<double>("gespeichert");
        QTest::addColumn<double>("rekord");
        QTest::addColumn<bool>("sichtbar");
        QTest::newRow("besser") << 5.0 << 4.5 << true;
        QTest::newRow("nicht 0,001 s besser") << 5.0 << 4.9995 << false;
        QTest::newRow("unter 1 s zählt nicht") << 0.5 << 4.0 << true;
    }
    void rekordFensterSpurRahmen()
    {
        QFETCH(double, gespeichert);
        QFETCH(double, rekord);
        QFETCH(bool, sichtbar);
        bestzeiten({{2, gespeichert}}, 2);
        Daten.SpurRekordZeit[2] = rekord;
        Daten.SpurRekordNeu[2] = true;
        Daten.RekordeNeu = true;
        FrmRekordeEintragen::öffnen(false);
        FrmRekordeEintragen *f = FrmRekordeEintragen::instanz();
        // isHidden is used rather than isVisible because isHidden depends only on the widget's own
        // state, not on its parents.
        QCOMPARE(!f->fraSpurBestzeit->isHidden(), sichtbar);
        QVERIFY(f->fraBahnrekord->isHidden());
        // Opening the dialog sets the open flag and clears RekordeNeu; cancelling clears the open
        // flag again.
        QVERIFY(Daten.RekordFensterOffen);
        QVERIFY(!Daten.RekordeNeu);
        f->cmdAbbrechen->click();
        QVERIFY(!Daten.RekordFensterOffen);
    }

    // Only lane bests beaten; "Speichern und Beenden" stores exactly those
    // lanes; lane 4, without a best and not driven, stays without one.
    void rekordFensterNurSpurBestzeiten()
    {
        bestzeiten({{1, 5.0}, {2, 5.0}}, 1);
        Daten.SpurRekordZeit[1] = 5.0;
        Daten.SpurRekordZeit[2] = 4.5;
        // 999 and 0 on lanes 3 and 4 must not be taken for bests beaten, even though both are
        // flagged false anyway.
        Daten.SpurRekordZeit[3] = 999; // as the loading leaves a lane without a best
        Daten.SpurRekordZeit[4] = 0;
        Daten.SpurRekordNeu[2] = true;
        Daten.RekordeNeu = true;
        FrmRekordeEintragen::öffnen(false);
        FrmRekordeEintragen *f = FrmRekordeEintragen::instanz();
        QVERIFY(!f->fraSpurBestzeit->isHidden());
        QVERIFY(f->fraBahnrekord->isHidden());
        // Only lane 2 is flagged new, so only its row shows. Lane 1 equals its stored 5.0 and gets
        // no row. The driver field is prefilled from SpurRekordFahrer.
        QVERIFY(!f->txtZeit[2]->isHidden());
        QVERIFY(f->txtZeit[1]->isHidden());
        QCOMPARE(f->txtName[2]->text(), QStringLiteral("R2"));
        // Fires the dialog's timer once by hand instead of waiting for it.
        emit f->Timer1->timeout();
        f->cmdBeenden->click();
        QVERIFY(f->isHidden());
        QCOMPARE(qRound(feld(QStringLiteral("BestZeitSpur2")).toDouble() * 1000), 4500);
        QCOMPARE(feld(QStringLiteral("BestZeitFahrerSpur2")), QStringLiteral("R2"));
        QCOMPARE(feld(QStringLiteral("BestZeitSpur1")).toDouble(), 5.0);
        QCOMPARE(feld(QStringLiteral("BestZeitSpur3")).toDouble(), 0.0);
        QCOMPARE(feld(QStringLiteral("BestZeitSpur4")).toDouble(), 0.0);
        // After the save lane 2's 4.5 is lower than lane 1's 5.0, so lane 2 becomes the best lane.
        QCOMPARE(feld(QStringLiteral("BestzeitSpurNr")).toInt(), 2);
    }

    // Storing lane 1 leaves the setup texts waiting for lane 2 (from the race
    // and typed in the setup frame) as they are; lane 2 then stores them.
    void rekordSetupAndererSpurBleibt()
    {
        bestzeiten({{1, 5.0}, {2, 5.0}}, 1);
        for (int s : {1, 2}) {
            // s/10.0 gives records 4.1 on lane 1 and 4.2 on lane 2, so both beat the stored 5.0.
            Daten.SpurRekordZeit[s] = 4.0 + s / 10.0;
            Daten.SpurRekordNeu[s] = true;
            for (int i = 1; i <= 5; ++i)
                Daten.SpurRekordSetup[s][i] = QStringLiteral("R%1-%2").arg(s).arg(i);
        }
        // These stubs stand in for the master data lookups so the setup frame has fixed values to
        // offer. They are reset at the end so no later test sees them.
        Stammdaten.AutoIdAusFahrerId = [](long) { return 7L; };
        Stammdaten.SetupAusId = [](long, int i) { return QStringLiteral("Stamm%1").arg(i); };
        FrmRekordeEintragen::öffnen(false);
        FrmRekordeEintragen *f = FrmRekordeEintragen::instanz();
        // This opens lane 2's setup, overwrites field 3 and saves the frame. Lane 2's pending
        // texts are then the race's R2-x with field 3 replaced by "getippt".
        f->cmdSetup[2]->click();
        f->txtSetup[3]->setText(QStringLiteral("getippt"));
        f->cmdSetupSpeichern->click();
        // Saving lane 1 must store lane 1's own texts and must not consume or reset lane 2's
        // pending ones.
        f->SpeichernSpurBestzeit(1);
        QCOMPARE(feld(QStringLiteral("BestZeitAutoSetup1Spur1")), QStringLiteral("R1-1"));
        QCOMPARE(f->SetupText[2][1], QStringLiteral("R2-1"));
        QCOMPARE(f->SetupText[2][3], QStringLiteral("getippt"));
        f->SpeichernSpurBestzeit(2);
        QCOMPARE(feld(QStringLiteral("BestZeitAutoSetup1Spur2")), QStringLiteral("R2-1"));
        QCOMPARE(feld(QStringLiteral("BestZeitAutoSetup3Spur2")), QStringLiteral("getippt"));
        f->cmdAbbrechen->click();
        Stammdaten.AutoIdAusFahrerId = nullptr;
        Stammdaten.SetupAusId = nullptr;
    }

    // Changed input asks message 11; No keeps the dialog open.
    void rekordFensterBeendenFragt()
    {
        bestzeiten({{1, 5.0}}, 1);
        Daten.SpurRekordZeit[1] = 4.0;
        Daten.SpurRekordNeu[1] = true;
        FrmRekordeEintragen::öffnen(false);
        FrmRekordeEintragen *f = FrmRekordeEintragen::instanz();
        int gefragt = 0;
        bool antwort = false;
        // The stub records which message would be asked and answers with antwort, so the same
        // dialog can be tried with No and then Yes.
        FrmRekordeEintragen::frage = [&](int nr) {
            gefragt = nr;
            return antwort;
        };
        // A real key press, unlike setText, goes through the dialog's edit handling and sets
        // EingabeGeändert; the name becomes "R1x".
        QTest::keyClick(f->txtName[1], Qt::Key_X);
        QVERIFY(f->EingabeGeändert);
        // Answer No: the dialog stays open and the row still holds 5.0.
        f->cmdBeenden->click();
        QCOMPARE(gefragt, 11);
        QVERIFY(f->isVisible());
        QCOMPARE(feld(QStringLiteral("BestZeitSpur1")).toDouble(), 5.0);
        antwort = true;
        f->cmdBeenden->click();
        QVERIFY(f->isHidden());
        QCOMPARE(qRound(feld(QStringLiteral("BestZeitSpur1")).toDouble() * 1000), 4000);
        QCOMPARE(feld(QStringLiteral("BestZeitFahrerSpur1")), QStringLiteral("R1x"));
        FrmRekordeEintragen::frage = nullptr;
    }

    // Clearing the lane of the track's best moves it to the next lowest.
    void editorBestzeitLoeschen()
    {
        // Lanes 1, 2 and 3 hold 5.0, 4.0 and 4.5, with lane 2 as best lane.
        bestzeiten({{1, 5.0}, {2, 4.0}, {3, 4.5}}, 2);
        FrmBestzeitListeBearbeiten::öffnen();
        FrmBestzeitListeBearbeiten *f = FrmBestzeitListeBearbeiten::instanz();
        QCOMPARE(f->txtBestFahrer[2]->text(), QStringLiteral("F2"));
        ctl<QPushButton>(f, QStringLiteral("cmdSpur_2"))->click();
        // fromUtf8 because the object name contains "ö".
        ctl<QPushButton>(f, QString::fromUtf8("cmdBestzeitLöschen"))->click();
        QCOMPARE(feld(QStringLiteral("BestZeitSpur2")).toDouble(), 0.0);
        // With lane 2 cleared, the lowest remaining time is lane 3's 4.5, below lane 1's 5.0, so
        // lane 3 becomes best lane.
        QCOMPARE(feld(QStringLiteral("BestzeitSpurNr")).toInt(), 3);
        QCOMPARE(feld(QStringLiteral("BestZeitSpur1")).toDouble(), 5.0);
        for (int s : {3, 1}) {
            ctl<QPushButton>(f, QStringLiteral("cmdSpur_%1").arg(s))->click();
            ctl<QPushButton>(f, QString::fromUtf8("cmdBestzeitLöschen"))->click();
        }
        // Once lanes 3 and 1 are cleared too, no lane has a best left and the best lane number
        // becomes 0.
        QCOMPARE(feld(QStringLiteral("BestzeitSpurNr")).toInt(), 0);
        f->close();
    }

    // With lane 1 selected, lane 3's driver is changed: lane 3's driver is
    // stored, its car stays, and the car frame then shows it.
    void editorFahrerEinerAnderenSpur()
    {
        bestzeiten({{1, 5.0}, {3, 4.5}}, 3);
        FrmBestzeitListeBearbeiten::öffnen();
        FrmBestzeitListeBearbeiten *f = FrmBestzeitListeBearbeiten::instanz();
        // The editor opens with lane 1 selected, so the car field shows A1.
        QCOMPARE(f->txtAuto->text(), QStringLiteral("A1"));
        f->txtBestFahrer[3]->setText(QStringLiteral("Zora"));
        // setText does not emit editingFinished, so the signal is emitted by hand to run the
        // editor's save.
        emit f->txtBestFahrer[3]->editingFinished();
        QCOMPARE(feld(QStringLiteral("BestZeitFahrerSpur3")), QStringLiteral("Zora"));
        QCOMPARE(feld(QStringLiteral("BestZeitAutoSpur3")), QStringLiteral("A3"));
        QCOMPARE(feld(QStringLiteral("BestZeitAutoSpur1")), QStringLiteral("A1"));
        QCOMPARE(f->txtAuto->text(), QStringLiteral("A3"));
        // Editing lane 3's field also moves the selection to lane 3, which is why the car field
        // now shows A3.
        QCOMPARE(f->GewählteSpur, 3);
        // The dates shown in the user's form are the same days: lane 3's is
        // stored as "yyyy-MM-dd", a typed one likewise.
        QCOMPARE(f->txtBestDatum[1]->text(), Auswertung::DatumAnzeige(QStringLiteral("2026-03-01")));
        QCOMPARE(feld(QStringLiteral("BestzeitDatumSpur3")), QStringLiteral("2026-03-01"));
        f->txtBestDatum[1]->setText(QStringLiteral("02.03.2026"));
        emit f->txtBestDatum[1]->editingFinished();
        // The typed date in day.month.year form is stored as yyyy-MM-dd.
        QCOMPARE(feld(QStringLiteral("BestzeitDatumSpur1")), QStringLiteral("2026-03-02"));
        // A time that is not a number is refused with a beep; the field
        // shows the stored best again.
        int piepser = 0;
        Signalton = [&] { ++piepser; };
        f->txtBestZeit[1]->setText(QStringLiteral("schnell"));
        // A value that is not a number is refused: the row keeps 5.0, Signalton fires once, and
        // the field is reset to the stored time.
        emit f->txtBestZeit[1]->editingFinished();
        QCOMPARE(feld(QStringLiteral("BestZeitSpur1")).toDouble(), 5.0);
        QCOMPARE(piepser, 1);
        QCOMPARE(f->txtBestZeit[1]->text(), QLocale().toString(5.0, 'f', 3));
        Signalton = nullptr;
        f->close();
    }
};

ZK_TEST_MAIN(TstBestzeiten)
#include "tst_bestzeiten.moc"
