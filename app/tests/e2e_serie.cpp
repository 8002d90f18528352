// A series race set up from the race setup: participants chosen in the
// drivers window, the group division, the heat plan; the series run itself
// is announced as not yet there.
#include "app/tests/TorvexAufBahn.h"

#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/SerienStart.h"
#include "series/Teilnehmer.h"

#include <QListWidget>

using namespace e2e;

class E2eSerie : public QObject {
    Q_OBJECT
    TorvexAufBahn t;

private slots:
    void initTestCase()
    {
        t.einrichten(4);
        if (QTest::currentTestFailed())
            return;
        t.programmStarten();
    }

    void serieEinrichten()
    {
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::klicken(setup, "optRennen"));
        // The option's caption is short: a click on its text, not the middle of its row.
        TorvexAufBahn::kind<QAbstractButton>(setup, "optSerienrennen")->click();
        QVERIFY(frmA.parSerienRennen);
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdTeilnWählen"));
        t.schritt(100);
        QWidget *fahrer = TorvexAufBahn::fenster("frmFahrerDaten");
        QVERIFY(fahrer && fahrer->isVisible());
        auto *liste = TorvexAufBahn::kind<QListWidget>(fahrer, "lstFahrer");
        QVERIFY(liste && liste->count() >= 1);
        const QString name = liste->item(0)->text();
        liste->setCurrentRow(0);
        QTest::keyClick(liste, Qt::Key_Return);
        QVERIFY(TorvexAufBahn::klicken(fahrer, "cmdBeenden"));
        t.schritt(300);
        QCOMPARE(TN.AnzTeilnehmer, int16_t(1));
        QCOMPARE(TeilnehmerNamen(), QStringList{name});

        // The window manager gives the setup window the focus back.
        QApplication::setActiveWindow(setup);
        t.schritt(300);
        QCOMPARE(TorvexAufBahn::kind<QLineEdit>(setup, "txtTeilnehmerZahl")->text(), QStringLiteral("1"));
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.schritt(100);
        QWidget *gruppen = TorvexAufBahn::fenster("frmGruppenEinteilung");
        QVERIFY(gruppen && gruppen->isVisible());
        QCOMPARE(TorvexAufBahn::kind<QLineEdit>(gruppen, "txtTeiln1_0")->text(), name);
        QCOMPARE(int(GE.anzGruppen), 1);

        t.meldungen.clear();
        QVERIFY(TorvexAufBahn::klicken(gruppen, "cmdWeiter"));
        t.schritt(100);
        QVERIFY(!gruppen->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(t.meldungen.size(), 1, 2000); // the watchdog closes the notice
        QCOMPARE(int(LB.anzLäufe), 4 * frmA.parWiederholungenSR);
        QCOMPARE(t.meldungen, QStringList{modT::meldung(serienmeldung::SerienlaufFehlt)});
        QCOMPARE(TorvexAufBahn::fehlerLog(), QString());
    }
};

ZK_TEST_MAIN(E2eSerie)
#include "e2e_serie.moc"
