// The race window shows the display model: panels by slot, colours, fonts
// fitted to the fields.
#include "race/tests/RennFixture.h"
#include "race/fenster/Schriftmass.h"
#include "race/RennTexte.h"
#include "shell/testsupport/ZkTest.h"
#include <QPushButton>
#include "race/fenster/frmRennFenster.h"

#include <QLabel>
#include <QListWidget>

using namespace rennTest;

namespace {
// Every character is 0.6 x the point size wide, a line 1.2 x high.
class FesteMessung : public TextMessung {
public:
    QSizeF größe(const QFont &f, const QString &t) const override
    {
        return QSizeF(0.6 * f.pointSizeF() * t.size(), 1.2 * f.pointSizeF());
    }
};

QString txt(QWidget *w, const QString &name)
{
    auto *l = w->findChild<QLabel *>(name);
    return l ? l->text() : QStringLiteral("<fehlt>");
}
} // namespace

class TstRennfenster : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        frischesRennen(4, 1.0f);
        ablaufFrisch();
        Stammdaten.SpurBelegungLesen = [](int s) {
            return SpurBelegung{s, QStringLiteral("Fahrer %1").arg(s), s, QStringLiteral("Auto %1").arg(s)};
        };
        for (int s = 1; s <= 4; ++s)
            frmA.txzÜSpur(s) = QStringLiteral("Spur %1").arg(s);
    }

    void maxSchrift_data()
    {
        QTest::addColumn<QString>("muster");
        QTest::addColumn<QSizeF>("feld");
        QTest::addColumn<double>("pt");
        QTest::newRow("Breite begrenzt") << "0000" << QSizeF(100, 500) << 41.0;
        QTest::newRow("Hoehe begrenzt") << "0" << QSizeF(500, 24) << 20.0;
        QTest::newRow("passt nie") << "0000000000" << QSizeF(5, 5) << 4.0;
    }

    void maxSchrift()
    {
        QFETCH(QString, muster);
        QFETCH(QSizeF, feld);
        QFETCH(double, pt);
        QCOMPARE(MaxSchrift(FesteMessung(), QFont(), muster, feld), pt);
    }

    void maxSchrift2Zeilig()
    {
        // "-Spur Eins-" is 11 characters: one line fits 100 px at 15 pt; as
        // two lines of 5 characters it fits at 33 pt (height 2 x 1.2 x 33 <= 80)
        QCOMPARE(MaxSchrift2Zeilig(FesteMessung(), QFont(), {"-Spur Eins-"}, QSizeF(100, 80)), 33.0);
        // without a blank only one line is possible
        QCOMPARE(MaxSchrift2Zeilig(FesteMessung(), QFont(), {"-SpurEins-"}, QSizeF(100, 80)), 16.0);
        // the longest sample decides
        QCOMPARE(MaxSchrift2Zeilig(FesteMessung(), QFont(), {"-A-", "-SpurEins-"}, QSizeF(100, 80)), 16.0);
        QCOMPARE(SchriftBreite(FesteMessung(), QFont("x", 10), "abc"), 18.0);
    }

    void fensterZeigtRennen_data()
    {
        QTest::addColumn<bool>("getauscht");
        QTest::addColumn<bool>("spalten");
        QTest::newRow("Zeilen") << false << false;
        QTest::newRow("Zeilen getauscht") << true << false;
        QTest::newRow("Spalten") << false << true;
    }

    void fensterZeigtRennen()
    {
        QFETCH(bool, getauscht);
        QFETCH(bool, spalten);
        frmA.parReihenfolgeTauschen = getauscht;
        frmA.parSpaltenAnzeige = spalten;
        frmA.parFarbeHiGruSpur(1) = 0x0000FF; // red
        frmA.parFarbeVoGruSpur(1) = 0xFFFFFF;
        FrmRennFenster f;
        f.resize(1280, 720);
        heatStarten(7);
        QCoreApplication::processEvents();
        QVERIFY(f.isVisible());
        const int slot = getauscht ? 4 : 1;
        const QString n = QStringLiteral("_%1").arg(slot);
        QCOMPARE(txt(&f, "lblSpurNr" + n), QString("Spur 1"));
        auto *spur = f.findChild<QLabel *>("lblSpur" + n);
        QVERIFY(spur && spur->isVisible());
        QCOMPARE(spur->palette().color(QPalette::Window), QColor(255, 0, 0));
        QVERIFY(!f.findChild<QLabel *>("lblSpur_5")->isVisible());
        modTimer::TestUhrVorrücken(100);
        SpurImpuls(1, IF0);
        SpurImpuls(1, IF0 + 3210);
        QCoreApplication::processEvents();
        QCOMPARE(txt(&f, "lblRunden" + n), QString("1"));
        QCOMPARE(txt(&f, "lblZeit" + n), QString("3.210"));
        QCOMPARE(txt(&f, "lblBestzeit" + n), QString("3.210/01"));
        QCOMPARE(txt(&f, "lblPosition" + n), QString("1"));
        QCOMPARE(f.findChild<QListWidget *>("List" + n)->count(), 1);
        QCOMPARE(f.findChild<QLabel *>("lblAuto" + n)->isVisible(), spalten);
        QCOMPARE(txt(&f, "lblName" + n), spalten ? QString("Fahrer 1") : QString("Fahrer 1 / Auto 1"));
        // fonts are fitted: the laps field is larger than the default font
        QVERIFY(f.findChild<QLabel *>("lblRunden" + n)->font().pointSizeF() > 12);
        // the race time runs
        modTimer::TestUhrVorrücken(5000);
        QCoreApplication::processEvents();
        QCOMPARE(txt(&f, "lblrest"), QString("0:05"));
    }

    void klickAufRundenfeldImSimulationsmodus()
    {
        frmA.DemoVersion = true;
        FrmRennFenster f;
        heatStarten(7);
        modTimer::TestUhrVorrücken(100);
        QCoreApplication::processEvents();
        auto *feld = f.findChild<QLabel *>("lblRunden_2");
        QTest::mouseClick(feld, Qt::LeftButton);
        modTimer::TestUhrVorrücken(2000);
        QTest::mouseClick(feld, Qt::LeftButton);
        QCOMPARE(Daten.Runden[2], 1);
        // keys go to the run control
        modTimer::TestUhrVorrücken(2000);
        QTest::keyClick(&f, Qt::Key_2);
        QCOMPARE(Daten.Runden[2], 2);
    }

    void zielTextNachRennende()
    {
        frmA.parDauerRundenrennen = 1;
        FrmRennFenster f;
        heatStarten(7);
        modTimer::TestUhrVorrücken(100);
        SpurImpuls(3, IF0);
        SpurImpuls(3, IF0 + 2000);
        modTimer::TestUhrVorrücken(200);
        QCoreApplication::processEvents();
        QCOMPARE(Daten.ZAblauf, 8);
        QCOMPARE(txt(&f, "lblSpurNr_3"), RennTextOhneKuerzel(238));
        QVERIFY(f.findChild<QPushButton *>("cmdweiter")->isVisible());
        QCOMPARE(txt(&f, "lblMeldung"), RennTextOhneKuerzel(229) + "  ");
    }
};

ZK_TEST_MAIN(TstRennfenster)
#include "tst_rennfenster.moc"
