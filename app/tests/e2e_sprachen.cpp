// Torvex after its real start-up with the shipped catalogue, switched to
// each of the six languages: the start window shows no empty caption, and
// its captions are those of the chosen language.
#include "shell/Datenordner.h"
#include "app/tests/TorvexAufBahn.h"

#include <QPushButton>

using namespace e2e;

class E2eSprachen : public QObject {
    Q_OBJECT
    TorvexAufBahn t;

private slots:
    void initTestCase()
    {
        t.einrichten(4);
        if (QTest::currentTestFailed())
            return;
        t.programmStarten();
        if (QTest::currentTestFailed())
            return;
        // The start-up restored the catalogue into the data folder.
        QVERIFY(QFileInfo(Datenordner::datei(QStringLiteral("Text.mdb"))).isFile());
        // F1 then F12: the simulation mode, whose notice is a caption too.
        QTest::keyClick(t.startfenster.get(), Qt::Key_F1);
        QTest::keyClick(t.startfenster.get(), Qt::Key_F12);
        QVERIFY(frmA.DemoVersion);
    }

    void startfenster_data()
    {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<QString>("code");
        QTest::newRow("Deutsch") << 1 << QStringLiteral("D");
        QTest::newRow("English") << 2 << QStringLiteral("GB");
        QTest::newRow("Nederlands") << 3 << QStringLiteral("NL");
        QTest::newRow("Italiano") << 4 << QStringLiteral("I");
        QTest::newRow("Francais") << 5 << QStringLiteral("F");
        QTest::newRow("Espanol") << 6 << QStringLiteral("E");
    }
    void startfenster()
    {
        QFETCH(int, sprache);
        QFETCH(QString, code);
        frmA.parSprache = int16_t(sprache);
        modT::TexteIni();
        QCOMPARE(modT::SprachCode(), code);

        QWidget *w = TorvexAufBahn::fenster("frmA");
        QVERIFY(w && w->isVisible());
        QVERIFY(!w->windowTitle().trimmed().isEmpty());
        QStringList leer;
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->isVisible() && QString(b->text()).remove(QLatin1Char('&')).trimmed().isEmpty())
                leer << b->objectName();
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisible() && l->pixmap().isNull() && l->text().trimmed().isEmpty())
                leer << l->objectName();
        QVERIFY2(leer.isEmpty(), qPrintable(QStringLiteral("empty captions: ") + leer.join(QStringLiteral(", "))));

        // The captions were renewed in the chosen language.
        for (const auto &[name, nr] : {std::pair{"cmdEnde", 1}, std::pair{"cmdTraining", 5}, std::pair{"cmdEinstellungen", 6}})
            QCOMPARE(TorvexAufBahn::kind<QPushButton>(w, name)->text(), modT::TextLesen(nr, code));
        QCOMPARE(TorvexAufBahn::kind<QLabel>(w, "Label1")->text(), modT::TextLesen(8, code));
        QVERIFY2(TorvexAufBahn::fehlerLog().isEmpty(), qPrintable(TorvexAufBahn::fehlerLog()));
        QVERIFY2(t.meldungen.isEmpty(), qPrintable(t.meldungen.join(QLatin1Char('\n'))));
    }
};

ZK_TEST_MAIN(E2eSprachen)
#include "e2e_sprachen.moc"
