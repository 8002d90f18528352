// Times of the track that are stored from single precision (the minimum
// lap time, the lane records) show without the float's noise: in the race
// window's track line with three decimals, in the text report as typed.
#include "race/RennAnbindung.h"
#include "results/Bestzeiten.h"
#include "results/Text.h"
#include "results/tests/AuswertungTestHilfe.h"
#include "shell/testsupport/ZkTest.h"

using namespace ergtest;

class TstBahnzeiten : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        frisch();
        auswtest::katalogLaden();
    }
    void init()
    {
        frisch();
        frmA.parBahnId = 1;
        Daten.BahnRekordZeit = 0;
    }

    void bahntextOhneRauschen()
    {
        dbtest::sql(QStringLiteral("UPDATE tblBahnDaten SET minzeit = %1 WHERE id = 1").arg(double(1.8f), 0, 'g', 17));
        QVERIFY(modDB::RsBahn().öffnen(cn(), QStringLiteral("tblBahnDaten")));
        Daten.BahnRekordZeit = double(float(3.093));
        Daten.BahnRekordFahrer = QStringLiteral("Anna");
        Daten.BahnRekordSpur = 2;
        Bestzeiten::BahntextErmittlen();
        const QString t = Bestzeiten::BahnText;
        const QString p = QLocale().decimalPoint();
        QVERIFY2(t.contains(QStringLiteral(":1") + p + QStringLiteral("800s")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral(": 3") + p + QStringLiteral("093 s")), qPrintable(t));
        QVERIFY2(!t.contains(QStringLiteral("99999")) && !t.contains(QStringLiteral("00000")), qPrintable(t));
    }

    void berichtOhneRauschen()
    {
        const text::Zeile bahn{{"name", "Clubbahn"}, {"minzeit", double(1.8f)}, {"masstab", double(32.0f)}};
        QCOMPARE(text::BahnZeile1(bahn), QStringLiteral("    Clubbahn                            Min. Rundenzeit: 1")
                                             + QLocale().decimalPoint() + QStringLiteral("8 s"));
        QVERIFY2(text::BahnZeile2(bahn).endsWith(QStringLiteral("1/32")), qPrintable(text::BahnZeile2(bahn)));
    }
};

ZK_TEST_MAIN(TstBahnzeiten)
#include "tst_bahnzeiten.moc"
