#include "shell/Einstellungen.h"
#include "shell/testsupport/ZkTest.h"
#include "shell/fenster/frmB.h"

namespace {
// A measurer with simple rules: every character is `zeichen` twips wide per
// point, a line is 20 twips high per point.  It notes what it measured.
class FakeMesser : public SchriftMesser {
public:
    double zeichen = 10;
    QList<double> grössen;
    QStringList texte;
    QSizeF messen(const QString &text, const QString &, double s, bool) override
    {
        grössen << s;
        texte << text;
        return QSizeF(text.size() * zeichen * s, 20 * s);
    }
};
} // namespace

class TstSchriftgroesse : public QObject {
    Q_OBJECT
    std::shared_ptr<FakeMesser> m;
private slots:
    void init()
    {
        m = std::make_shared<FakeMesser>();
        frmB::messerSetzen(m);
    }
    void cleanupTestCase() { frmB::messerSetzen(nullptr); }

    void kastenWirdVerkleinert()
    {
        frmB::schriftGroesseSetzen(8);
        int h = 500, w = 1000;
        frmB::MaxSchrift(QStringLiteral("12"), h, w, QStringLiteral("Arial"), false, 8);
        QCOMPARE(h, 450);
        QCOMPARE(w, 900);
    }

    void schritteBeimWachsen()
    {
        // Height margin below 100 twips: quarter steps up to 12 points,
        // whole points above.  Box height 322 -> 290 after the margin.
        frmB::schriftGroesseSetzen(10);
        m->zeichen = 1;
        int h = 322, w = 100000;
        const double s = frmB::MaxSchrift(QStringLiteral("8"), h, w, QStringLiteral("Arial"), true, 10);
        const QList<double> erwartet{10, 10.25, 10.5, 10.75, 11, 11.25, 11.5, 11.75, 12, 12.25, 13.25, 14.25, 15.25};
        QCOMPARE(m->grössen, erwartet);
        QCOMPARE(s, 14.25); // the last size that fits (15.25 is 305 high)
        QCOMPARE(frmB::schriftGroesse(), 14.25);
    }

    void schrumpfenBisEins()
    {
        frmB::schriftGroesseSetzen(3);
        int h = 10, w = 10;
        QCOMPARE(frmB::MaxSchrift(QStringLiteral("viel zu lang"), h, w, QStringLiteral("Arial"), false, 3), 1.0);
    }

    void zweiZeilig()
    {
        // Three words of 4, 5 and 7 letters: blanks at 5 and 11, 11 is nearest
        // to the middle (9); "abcd efghi" on half the height fits at 17
        // points, the whole text on one line only at 10.
        frmA.AnzahlSpuren = 2;
        frmB::MusterText[1] = QStringLiteral("kurz");
        frmB::MusterText[2] = QStringLiteral("abcd efghi jklmnop");
        frmB::Feld c;
        c.höhe = 1000;
        c.breite = 2000;
        c.schrift = QStringLiteral("Arial");
        c.grösse = 10;
        QCOMPARE(frmB::MaxSchrift2Zeilig(c), 17.0);
        QVERIFY(m->texte.contains(QStringLiteral("abcd efghi")));
        QVERIFY(!m->texte.contains(QStringLiteral("jklmnop")));
        // Without a blank the text stays on one line: from 10 points (exactly
        // as wide as the box) it shrinks by a quarter.
        frmB::MusterText[2] = QStringLiteral("abcdefghijklmnopqr");
        QCOMPARE(frmB::MaxSchrift2Zeilig(c), 9.75);
    }

    void gross_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("höhe");
        QTest::addColumn<int>("breite");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("erwartet");
        // Fits at 5 with wide margins: steps of 11 (10 + 1); 16 fits, 27 not.
        QTest::newRow("wachsen in großen Schritten") << "1234567890" << 10000 << 2000 << 5.0 << 16.0;
        // Small margins: quarter steps; 19.75 is the last that fits (w < 2000).
        QTest::newRow("wachsen in Vierteln") << "1234567890" << 10000 << 2000 << 19.5 << 19.75;
        // Does not fit and would need less than 7 points.
        QTest::newRow("nie unter 7") << "1234567890" << 100 << 500 << 20.0 << 7.0;
        // Shrinks by whole points while far too wide: 10 fits (w = 1000 < 1010).
        QTest::newRow("schrumpfen") << "1234567890" << 10000 << 1010 << 14.0 << 10.0;
    }
    void gross()
    {
        QFETCH(QString, text);
        QFETCH(int, höhe);
        QFETCH(int, breite);
        QFETCH(double, start);
        QFETCH(double, erwartet);
        QCOMPARE(frmB::MaxSchriftGross(text, höhe, breite, QStringLiteral("Arial"), true, start), erwartet);
        QCOMPARE(frmB::schriftGroesse(), erwartet);
    }

    void echteSchriftMisstEtwas()
    {
        frmB::messerSetzen(nullptr);
        const int b1 = frmB::SchriftBreite(QStringLiteral("WWWW"), QStringLiteral("DejaVu Sans"), 10, false);
        const int b2 = frmB::SchriftBreite(QStringLiteral("WWWW"), QStringLiteral("DejaVu Sans"), 20, false);
        QVERIFY(b1 > 0);
        QVERIFY(b2 > b1);
        QVERIFY(frmB::SchriftHöhe(QStringLiteral("W"), QStringLiteral("DejaVu Sans"), 10, false) > 0);
    }
};

ZK_TEST_MAIN(TstSchriftgroesse)
#include "tst_schriftgroesse.moc"
