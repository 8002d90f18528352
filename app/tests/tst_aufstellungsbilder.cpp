// The line-up window wired as in the program, with the shipped catalogue:
// its 3-second countdown shows the big digit in the big-number window too,
// the abandon question names a qualifying as such, and the line-up, the
// final standing and the record dialog show every text whole, in German
// and in English.  With ZK_BILDER set to a folder the three windows are
// written there as pictures for the documentation ("aufstellung-de.png",
// "endstand-en.png", "rekorde-de.png", ...); without it nothing is written.
#include "series/tests/TeilnehmerFixture.h"
#include "app/Verdrahtung.h"
#include "masterdata/modDB.h"
#include "race/Daten.h"
#include "race/Rennablauf.h"
#include "race/fenster/frmZahl.h"
#include "race/modSound.h"
#include "results/fenster/frmRekordeEintragen.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/Teilnehmer.h"
#include "series/fenster/frmStartaufstellung.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/modT.h"
#include "shell/modTimer.h"
#include "shell/testsupport/Lesbarkeit.h"
#include "shell/testsupport/ZkTest.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
// moc reads ASCII only.
#ifndef Q_MOC_RUN
#include "series/Startaufstellung.h"
#include "shell/katalog/Zusatztexte.h"
#endif

namespace {
int aufstellungsbilderRennfenster = 0;

// A series of `fahrer` participants on four lanes, one round, by laps.
void aufstellungsbilderSerie(int fahrer)
{
    static const char *namen[] = {"Anna Berger",   "Bruno Castellani", "Carla de Vries", "Dieter Engel",
                                  "Emma Fontaine", "Felix Gruber",     "Greta Hansen",   "Hugo Iglesias"};
    TN = TeilnehmerDaten();
    for (int i = 1; i <= fahrer; ++i) {
        FreieTeilnNrSuchen();
        TeilnEintragen(TN.FreieTeilnNr, int16_t(100 + i), QString::fromUtf8(namen[(i - 1) % 8]));
    }
    AnzTeilnErmitteln();
    QVERIFY(serientest::aufstellen());
}

// The race window ends heat LaufNr and shows the line-up window.
void aufstellungsbilderLaufEnde()
{
    const int lauf = Daten.LaufNr;
    for (int s = 1; s <= 4; ++s) {
        Daten.Runden[s] = 9 + (s * 7 + lauf * 3) % 5;
        Daten.GesamtZeit[s] = 300.0 + s * 1.37 + lauf * 0.61;
        Daten.TeilnFahrer[s] = TeilnehmerName(LB.zelle(s, Daten.LaufNr));
    }
    SetZAblauf(Phase::RennenBereit);
    Aufstellung().IniAufstellung();
    Ablauf.AufstellungZeigen();
}

QString aufstellungsbilderZahl()
{
    return frmZahl().findChild<QLabel *>(QStringLiteral("Label1"))->text();
}

// Writes the window into the folder named by ZK_BILDER, if any.
void aufstellungsbilderBild(QWidget *w, const QString &name)
{
    const QString ordner = qEnvironmentVariable("ZK_BILDER");
    if (ordner.isEmpty())
        return;
    QDir().mkpath(ordner);
    QCoreApplication::processEvents();
    QVERIFY(w->grab().save(QDir(ordner).filePath(name)));
}

// Answers the next modal message box with No and keeps its text.
void aufstellungsbilderNeinSagen(QString *text)
{
    QTimer::singleShot(0, [text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        *text = box->text();
        box->button(QMessageBox::No)->click();
    });
}
} // namespace

class TstAufstellungsbilder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        modSound::geräteÜberschreiben = [] { return 0; };
        QVERIFY(QFile::copy(QDir(Datenordner::auslieferung()).filePath(QStringLiteral("text.001")),
                            Datenordner::datei(QStringLiteral("Text.mdb"))));
        QVERIFY(modDB::FehlendeDateienKopieren());
        modDB::DateiTest();
        EinstellungenZurücksetzen();
        AlteEinstellungenÜbernehmen(); // the factory settings of a first start
        TorvexVerdrahten();
        modTimer::TestUhrEinschalten(1000);
    }

    void init()
    {
        // The factory settings: lane captions and colours as after a first start.
        EinstellungenZurücksetzen();
        EinstellungenLesen();
        ParameterAuswerten();
        frmA.parSprache = 1;
        modT::TexteIni();
        modT::MldIni();
        Aufstellung().Schliessen();
        frmA.AnzahlSpuren = 4;
        frmA.parRennenAktiviert = true;
        frmA.parSerienRennen = true;
        frmA.parEinzelrennen = false;
        frmA.parRennVorgabeRunden = true;
        frmA.parRennVorgabeMinuten = frmA.parRennVorgabeSekunden = false;
        frmA.parDauerRundenrennen = 10;
        frmA.parWiederholungenSR = 1;
        frmA.parSRPausenZeit = 0;
        frmA.parTestzeit = false;
        frmA.parFahrstromDauerndEin = 0;
        frmA.Soundkarte = false;
        frmA.ProgrammBoot = false;
        SpurDaten();
        Daten.QualiAktiv = false;
        aufstellungsbilderRennfenster = 0;
        AufstellungAnbindung &a = aufstellungAnbindung;
        a.RennfensterZeigen = [] { ++aufstellungsbilderRennfenster; };
        a.RennfensterVerbergen = [] {};
        a.SetupÖffnen = [] {};
        a.LaufSpeichern = [] {};
        a.LaufGeändertSpeichern = [] {};
        a.LaufLöschen = [](int, int) {};
        a.AlleSpurenEin = [] {};
        a.AlleSpurenAus = [] {};
    }

    void cleanup()
    {
        Aufstellung().countdownTimer()->stop();
        frmZahl().countdownFolgen(false, QString());
        AufstellungFenster()->hide();
        FrmRekordeEintragen::instanz()->hide();
    }

    // The 3-second countdown before the next heat: with the big-number
    // window chosen it opens modally with "3", follows "2", "1" and "0" and
    // is closed before the next heat starts; without that setting it stays
    // shut.
    void countdownImZahlFenster_data()
    {
        QTest::addColumn<bool>("grossesFenster");
        QTest::newRow("big-number window") << true;
        QTest::newRow("line-up only") << false;
    }
    void countdownImZahlFenster()
    {
        QFETCH(bool, grossesFenster);
        frmA.parChaosCountDownextrafenster = grossesFenster;
        aufstellungsbilderSerie(8);
        Ablauf.AufstellungZeigen();
        Aufstellung().cmdStart_Click();
        aufstellungsbilderLaufEnde();
        modTimer::TestUhrVorrücken(1100); // the window's settle time
        FrmZahl &zahl = frmZahl();
        QVERIFY(!zahl.isVisible());
        Aufstellung().cmdStartTimer_Click();
        QVERIFY(Aufstellung().Ansicht.zahlSichtbar);
        QCOMPARE(zahl.isVisible(), grossesFenster);
        if (grossesFenster) {
            QCOMPARE(zahl.windowModality(), Qt::ApplicationModal);
            QCOMPARE(zahl.AusgZahl, QStringLiteral("3"));
            QCOMPARE(aufstellungsbilderZahl(), QStringLiteral("3"));
        }
        for (const char *ziffer : {"2", "1"}) {
            modTimer::TestUhrVorrücken(1000);
            QCOMPARE(Aufstellung().Ansicht.zahl, QString::fromLatin1(ziffer));
            QCOMPARE(zahl.isVisible(), grossesFenster);
            if (grossesFenster)
                QCOMPARE(aufstellungsbilderZahl(), QString::fromLatin1(ziffer));
        }
        QCOMPARE(aufstellungsbilderRennfenster, 1);
        // The third second shows "0" and starts the next heat: the window
        // is closed before the heat begins.
        modTimer::TestUhrVorrücken(1000);
        QVERIFY(!zahl.isVisible());
        QCOMPARE(zahl.windowModality(), Qt::NonModal);
        if (grossesFenster)
            QCOMPARE(zahl.AusgZahl, QStringLiteral("0"));
        QCOMPARE(aufstellungsbilderRennfenster, 2);
        QCOMPARE(Daten.LaufNr, int16_t(2));
    }

    // The space key closes the big-number window (and operates the caution
    // switch, which the open line-up ignores); the countdown goes on in the
    // line-up window and does not bring it back.
    void zahlFensterMitLeertasteZu()
    {
        frmA.parChaosCountDownextrafenster = true;
        aufstellungsbilderSerie(8);
        Ablauf.AufstellungZeigen();
        Aufstellung().cmdStart_Click();
        aufstellungsbilderLaufEnde();
        modTimer::TestUhrVorrücken(1100);
        Aufstellung().cmdStartTimer_Click();
        FrmZahl &zahl = frmZahl();
        QVERIFY(zahl.isVisible());
        QTest::keyClick(&zahl, Qt::Key_Space);
        QVERIFY(!zahl.isVisible());
        QVERIFY(!RennFenster.ChaosAktiv);
        modTimer::TestUhrVorrücken(1000);
        QCOMPARE(Aufstellung().Ansicht.zahl, QStringLiteral("2"));
        QVERIFY(!zahl.isVisible());
        modTimer::TestUhrVorrücken(2000);
        QCOMPARE(aufstellungsbilderRennfenster, 2);
        // The next countdown opens it again.
        aufstellungsbilderLaufEnde();
        modTimer::TestUhrVorrücken(1100);
        Aufstellung().cmdStartTimer_Click();
        QVERIFY(zahl.isVisible());
    }

    // Abandoning from the line-up asks about the series, or, while a
    // qualifying runs, about the qualifying.
    void abbrechenFrageNenntQualifikation_data()
    {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<bool>("quali");
        QTest::addColumn<int>("meldung");
        QTest::newRow("German, series") << 1 << false << 13;
        QTest::newRow("German, qualifying") << 1 << true << int(zusatzmeldung::mldQualiAbbrechen);
        QTest::newRow("English, qualifying") << 2 << true << int(zusatzmeldung::mldQualiAbbrechen);
    }
    void abbrechenFrageNenntQualifikation()
    {
        QFETCH(int, sprache);
        QFETCH(bool, quali);
        QFETCH(int, meldung);
        frmA.parSprache = int16_t(sprache);
        modT::MldIni();
        Daten.QualiAktiv = quali;
        QString gefragt;
        aufstellungsbilderNeinSagen(&gefragt);
        QVERIFY(!aufstellungAnbindung.Frage(13));
        Daten.QualiAktiv = false;
        QCOMPARE(gefragt, modT::meldung(meldung));
        QVERIFY(!gefragt.isEmpty());
        if (quali)
            QVERIFY(gefragt != modT::MeldungLesen(13, modT::SprachCode()));
    }

    // The line-up after a heat, the final standing and the record dialog
    // show every caption, box and column whole.
    void bilder_data()
    {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<QString>("endung");
        QTest::newRow("German") << 1 << QStringLiteral("de");
        QTest::newRow("English") << 2 << QStringLiteral("en");
    }
    void bilder()
    {
        QFETCH(int, sprache);
        QFETCH(QString, endung);
        frmA.parSprache = int16_t(sprache);
        modT::TexteIni();
        modT::MldIni();
        SpurDaten();
        aufstellungsbilderSerie(8);
        // A line-up window made in this language (its column headers are
        // set when it is made).
        delete AufstellungFenster();
        FrmStartaufstellung *f = AufstellungFenster();
        Ablauf.AufstellungZeigen();
        for (int lauf = 1; lauf <= 3; ++lauf) {
            Aufstellung().cmdStart_Click();
            aufstellungsbilderLaufEnde();
        }
        QVERIFY(f->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QCoreApplication::processEvents();
        QStringList aus = lesbarkeit::abgeschnitten(f);
        QVERIFY2(aus.isEmpty(), qPrintable(aus.join(QLatin1Char('\n'))));
        aufstellungsbilderBild(f, QStringLiteral("aufstellung-%1.png").arg(endung));

        while (Daten.LaufZaehler < LB.MaxLäufe) {
            Aufstellung().cmdStart_Click();
            aufstellungsbilderLaufEnde();
        }
        QVERIFY(Aufstellung().SerienRennenFertig);
        QCoreApplication::processEvents();
        aus = lesbarkeit::abgeschnitten(f);
        QVERIFY2(aus.isEmpty(), qPrintable(aus.join(QLatin1Char('\n'))));
        aufstellungsbilderBild(f, QStringLiteral("endstand-%1.png").arg(endung));
        f->hide();

        // New records of the series: the track record on lane 3 and two lanes.
        DatenModul &d = Daten;
        frmA.parBahnId = 1;
        d.BahnRekordNeu = true;
        d.RekordSpur = 3;
        d.BahnRekordZeit = 4.187;
        d.BahnRekordFahrer = TeilnehmerName(LB.zelle(3, 1));
        d.BahnRekordAuto = QStringLiteral("Porsche 917K");
        for (int s : {1, 3}) {
            d.SpurRekordNeu[s] = true;
            d.SpurRekordZeit[s] = 4.187 + (s - 3) * -0.05;
            d.SpurRekordFahrer[s] = TeilnehmerName(LB.zelle(s, 1));
            d.SpurRekordAuto[s] = s == 3 ? QStringLiteral("Porsche 917K") : QStringLiteral("Ford GT40 Mk II");
        }
        d.RekordeNeu = true;
        FrmRekordeEintragen::öffnen(false);
        FrmRekordeEintragen *r = FrmRekordeEintragen::instanz();
        QVERIFY(QTest::qWaitForWindowExposed(r));
        QVERIFY(r->fraBahnrekord->isVisible());
        QCoreApplication::processEvents();
        aus = lesbarkeit::abgeschnitten(r);
        QVERIFY2(aus.isEmpty(), qPrintable(aus.join(QLatin1Char('\n'))));
        aufstellungsbilderBild(r, QStringLiteral("rekorde-%1.png").arg(endung));
        r->cmdAbbrechen->click();
        for (int s = 1; s <= 8; ++s)
            d.SpurRekordNeu[s] = false;
        d.BahnRekordNeu = false;
    }
};

ZK_TEST_MAIN(TstAufstellungsbilder)
#include "tst_aufstellungsbilder.moc"
