// A qualifying of 3 drivers on lane 1 against the simulated track interface,
// driven through the windows: the run order with a pick from the list, one
// repeated run (whose slower result counts), and the series race that
// follows in the order of the best laps.
#include "app/tests/TorvexAufBahn.h"

#include "masterdata/FahrerDaten.h"
#include "series/Gruppen.h"
#include "series/RennSetup.h"
#include "series/Teilnehmer.h"

#include <QListWidget>

using namespace e2e;

class E2eQuali : public QObject {
    Q_OBJECT
    TorvexAufBahn t;

    QWidget *aufstellung() { return TorvexAufBahn::fenster("frmStartaufstellung"); }

    // One run on lane 1 with these lap times (ms); gives the best lap.
    qint64 lauf(const std::vector<qint64> &runden)
    {
        QWidget *auf = aufstellung();
        [&] {
            QVERIFY(auf && auf->isVisible());
            QVERIFY(TorvexAufBahn::klicken(auf, "cmdStart"));
            t.fluss();
            QCOMPARE(Daten.ZAblauf, Phase::LaufOhneAmpel);
        }();
        if (QTest::currentTestFailed())
            return -1;
        Plan p;
        qint64 z = modTimer::PcZeitMs() + 800;
        p.zeit[1].push_back(z);
        for (qint64 r : runden)
            p.zeit[1].push_back(z += r);
        t.fahren(p, z + 30000);
        if (QTest::currentTestFailed())
            return -1;
        [&] {
            QCOMPARE(Daten.Runden[1], int32_t(runden.size()));
            QVERIFY(TorvexAufBahn::klicken(TorvexAufBahn::fenster("frmRennFenster"), "cmdweiter"));
            t.schritt(300);
            QVERIFY(aufstellung()->isVisible());
        }();
        return *std::min_element(runden.begin(), runden.end());
    }

    QStringList warteliste()
    {
        QStringList r;
        auto *l = TorvexAufBahn::kind<QListWidget>(aufstellung(), "lstQuali");
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }

private slots:
    void initTestCase()
    {
        t.einrichten(4);
        if (QTest::currentTestFailed())
            return;
        t.programmStarten();
        for (const char *n : {"Berta", "Carl"}) {
            const qint64 id = FahrerDaten::NeuerFahrer();
            QVERIFY(id > 0);
            FahrerDaten::NameSchreiben(id, QString::fromUtf8(n));
        }
    }

    void qualifikationOrdnetSerie()
    {
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::klicken(setup, "optRennen"));
        TorvexAufBahn::kind<QAbstractButton>(setup, "optSerienrennen")->click();
        QVERIFY(TorvexAufBahn::klicken(setup, "optReRunden"));
        QVERIFY(TorvexAufBahn::eintippen(setup, "txtRenndauer", QStringLiteral("3")));
        frmA.parSRAnzGesamtRunden = 0;
        frmA.parRes3 = 0;
        frmA.parRes2 = 1; // the qualifying length is in laps
        frmA.parSRDauerQuali = 3;
        frmA.parSRSpurQuali = 1;
        auto *mitQuali = TorvexAufBahn::kind<QAbstractButton>(setup, "chkSRMitQuali");
        QVERIFY(mitQuali);
        if (!mitQuali->isChecked())
            mitQuali->click();
        QVERIFY(frmA.parSRMitQuali);
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdTeilnWählen"));
        t.schritt(100);
        QWidget *fahrer = TorvexAufBahn::fenster("frmFahrerDaten");
        auto *liste = TorvexAufBahn::kind<QListWidget>(fahrer, "lstFahrer");
        for (int i = 0; i < 3; ++i) {
            liste->setCurrentRow(0);
            QTest::keyClick(liste, Qt::Key_Return);
        }
        QVERIFY(TorvexAufBahn::klicken(fahrer, "cmdBeenden"));
        t.schritt(300);
        QCOMPARE(TN.AnzTeilnehmer, int16_t(3));
        const QString a = TN.Teilnehmer[1].Name, b = TN.Teilnehmer[2].Name, c = TN.Teilnehmer[3].Name;
        QApplication::setActiveWindow(setup);
        t.schritt(300);

        QVERIFY(TorvexAufBahn::klicken(setup, "cmdQualifikationStarten"));
        t.schritt(300);
        QVERIFY(Daten.QualiAktiv);
        QWidget *auf = aufstellung();
        QVERIFY(auf && auf->isVisible());
        QCOMPARE(warteliste(), (QStringList{a, b, c}));
        QVERIFY(TorvexAufBahn::kind<QWidget>(auf, "cmdZufall")->isVisible());

        // A drives; C is chosen before B.
        const qint64 bestA = lauf({3100, 2950, 3020});
        QVERIFY(bestA > 0);
        QCOMPARE(warteliste(), (QStringList{b, c}));
        QVERIFY(!TorvexAufBahn::kind<QWidget>(auf, "cmdZufall")->isVisible());
        auto *l = TorvexAufBahn::kind<QListWidget>(auf, "lstQuali");
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(1)).center());
        QCOMPARE(TN.Teilnehmer[2].Name, c);
        // C drives fast, then the run is repeated slower: the repeat counts.
        QVERIFY(lauf({2700, 2650, 2800}) > 0);
        QCOMPARE(TorvexAufBahn::kind<QLineEdit>(auf, "txtErgQuali")->text(), c);
        QVERIFY(TorvexAufBahn::klicken(auf, "cmdWiederholen"));
        t.fluss();
        QCOMPARE(Daten.ZAblauf, Phase::LaufOhneAmpel);
        // The repeat runs at once: the race window is running it.
        Plan p;
        qint64 z = modTimer::PcZeitMs() + 800;
        p.zeit[1].push_back(z);
        for (qint64 r : {3050, 3000, 2990})
            p.zeit[1].push_back(z += r);
        t.fahren(p, z + 30000);
        QVERIFY(TorvexAufBahn::klicken(TorvexAufBahn::fenster("frmRennFenster"), "cmdweiter"));
        t.schritt(300);
        QVERIFY(auf->isVisible());
        QCOMPARE(TorvexAufBahn::kind<QLineEdit>(auf, "txtQZeit")->text(), QStringLiteral("2.990"));
        // B last.
        QVERIFY(lauf({2980, 3010, 3300}) > 0);
        QVERIFY(Setup.QualiFertig || !Daten.QualiAktiv);
        // Start: the list takes the qualifying order and the series race
        // begins with its group division.
        QVERIFY(TorvexAufBahn::klicken(auf, "cmdStart"));
        t.schritt(300);
        QVERIFY(!Daten.QualiAktiv);
        QCOMPARE(TeilnehmerNamen(), (QStringList{a, b, c})); // 2.950, 2.980, 2.990
        QWidget *gruppen = TorvexAufBahn::fenster("frmGruppenEinteilung");
        QVERIFY(gruppen && gruppen->isVisible());
        // The group division shows the qualifying result beside the name.
        QCOMPARE(TorvexAufBahn::kind<QLineEdit>(gruppen, "txtTeiln1_0")->text(), a + QStringLiteral(" 2.950s"));
        QCOMPARE(TorvexAufBahn::kind<QLineEdit>(gruppen, "txtTeiln3_0")->text(), c + QStringLiteral(" 2.990s"));
        QVERIFY2(TorvexAufBahn::fehlerLog().isEmpty(), qPrintable(TorvexAufBahn::fehlerLog()));
    }
};

ZK_TEST_MAIN(E2eQuali)
#include "e2e_quali.moc"
