// The race window shows the display model: panels by slot, colours, fonts
// fitted to the fields, the same buttons in every heat, the lost link.
#include "race/tests/RennFixture.h"
#include "race/RennTexte.h"
#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/testsupport/ZkTest.h"
#include <QPushButton>
#include "race/fenster/frmRennFenster.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>

using namespace rennTest;

namespace {
QString txt(QWidget *w, const QString &name)
{
    auto *l = w->findChild<QLabel *>(name);
    return l ? l->text() : QStringLiteral("<fehlt>");
}
// The window shows itself maximized; tests want it at a fixed size.
void festeGröße(FrmRennFenster &f, int breite = 1280, int höhe = 720)
{
    QCoreApplication::processEvents();
    f.showNormal();
    f.setFixedSize(breite, höhe);
    QCoreApplication::processEvents();
}

QPushButton *knopf(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(QLatin1String(name));
}

// Names of the shown buttons, in a fixed order.
QStringList sichtbareKnöpfe(QWidget *w)
{
    QStringList l;
    for (const char *n : {"cmdChaos", "cmdStrafe", "cmdweiter", "cmdabbrechen", "cmdFahrstrom", "cmdAuswertung"})
        if (knopf(w, n)->isVisible())
            l << QLatin1String(n);
    return l;
}

// A heat of `spuren` lanes whose first lap ends it, then the next heat:
// the window is left in heat 2 with lap 1 of every lane driven.
void zweiterLauf(int spuren)
{
    frmA.AnzahlSpuren = int16_t(spuren);
    frmA.parDauerRundenrennen = 1;
    heatStarten();
    modTimer::TestUhrVorrücken(100);
    SpurImpuls(1, IF0);
    SpurImpuls(1, IF0 + 2000);
    modTimer::TestUhrVorrücken(200);
    QCoreApplication::processEvents();
    QCOMPARE(Daten.ZAblauf, Phase::RennenBeendet);
    frmA.parDauerRundenrennen = 50;
    heatStarten();
    modTimer::TestUhrVorrücken(100);
    for (int s = 1; s <= spuren; ++s)
        SpurImpuls(s, IF0 + 10000 + 37 * s);
    for (int s = 1; s <= spuren; ++s)
        SpurImpuls(s, IF0 + 10000 + 37 * s + 2345 + 211 * s);
    modTimer::TestUhrVorrücken(3000);
    QCoreApplication::processEvents();
}

// Long driver and car names on every lane.
void langeNamen()
{
    Stammdaten.SpurBelegungLesen = [](int s) {
        return SpurBelegung{s, QStringLiteral("Maximilian von Mustermann-Lüdenscheid %1").arg(s), s,
                            QStringLiteral("Porsche 917 LH Langheck Martini %1").arg(s)};
    };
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
        heatStarten(Phase::RennenLäuft);
        // A full-HD screen: "driver / car" fits the name field whatever sans
        // font the machine has (the list beside it is sized by its font).
        festeGröße(f, 1920, 1080);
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
        heatStarten(Phase::RennenLäuft);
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
        heatStarten(Phase::RennenLäuft);
        modTimer::TestUhrVorrücken(100);
        SpurImpuls(3, IF0);
        SpurImpuls(3, IF0 + 2000);
        modTimer::TestUhrVorrücken(200);
        QCoreApplication::processEvents();
        QCOMPARE(Daten.ZAblauf, Phase::RennenBeendet);
        QCOMPARE(txt(&f, "lblSpurNr_3"), RennTextOhneKuerzel(238));
        QVERIFY(f.findChild<QPushButton *>("cmdweiter")->isVisible());
        QCOMPARE(txt(&f, "lblMeldung"), RennTextOhneKuerzel(229) + "  ");
    }

    // The end of heat 1 shows the power button in the caution button's
    // place; heat 2 starts with the buttons of heat 1 and an empty message
    // line, and a click on the caution button reaches it.
    void zweiterLaufWieDerErste()
    {
        int chaos = 0;
        Ablauf.AuslösenChaos = [&] { ++chaos; };
        FrmRennFenster f;
        heatStarten();
        festeGröße(f);
        QCoreApplication::processEvents();
        const QStringList ersterLauf = sichtbareKnöpfe(&f);
        QCOMPARE(ersterLauf, QStringList({"cmdChaos", "cmdStrafe", "cmdabbrechen"}));
        zweiterLauf(4);
        QCOMPARE(sichtbareKnöpfe(&f), ersterLauf);
        QCOMPARE(txt(&f, "lblMeldung").trimmed(), QString());
        QPushButton *c = knopf(&f, "cmdChaos");
        const QPoint mitte = c->geometry().center();
        QWidget *ziel = f.childAt(mitte);
        QCOMPARE(ziel, static_cast<QWidget *>(c));
        QTest::mouseClick(ziel, Qt::LeftButton, {}, ziel->mapFrom(&f, mitte));
        QCOMPARE(chaos, 1);
    }

    // Another lane count (or display mode) for the next heat lays the
    // window out anew.
    void neueSpurzahlNeuesLayout_data()
    {
        QTest::addColumn<bool>("spalten");
        QTest::newRow("Zeilen") << false;
        QTest::newRow("Spalten") << true;
    }

    void neueSpurzahlNeuesLayout()
    {
        QFETCH(bool, spalten);
        frmA.parSpaltenAnzeige = spalten;
        FrmRennFenster f;
        heatStarten();
        festeGröße(f);
        QCoreApplication::processEvents();
        const QRect vorher = f.findChild<QLabel *>("lblSpur_1")->geometry();
        Steuerung().Abbrechen();
        frmA.AnzahlSpuren = 8;
        heatStarten();
        QCoreApplication::processEvents();
        const QRect nachher = f.findChild<QLabel *>("lblSpur_1")->geometry();
        QVERIFY(spalten ? nachher.width() < vorher.width() : nachher.height() < vorher.height());
        // all eight panels inside the window, none over another
        for (int s = 1; s <= 8; ++s) {
            auto *p = f.findChild<QLabel *>(QStringLiteral("lblSpur_%1").arg(s));
            QVERIFY(p->isVisible());
            QVERIFY2(f.rect().contains(p->geometry()), qPrintable(QString::number(s)));
            if (s > 1)
                QVERIFY(!p->geometry().intersects(f.findChild<QLabel *>(QStringLiteral("lblSpur_%1").arg(s - 1))->geometry()));
        }
        // back to 4 lanes: the panels of lanes 5..8 go away
        Steuerung().Abbrechen();
        frmA.AnzahlSpuren = 4;
        heatStarten();
        QCoreApplication::processEvents();
        QVERIFY(!f.findChild<QLabel *>("lblSpur_5")->isVisible());
        QCOMPARE(f.findChild<QLabel *>("lblSpur_1")->geometry(), vorher);
    }

    // The link to the interface lost during a heat: a banner in the message
    // line and every lane panel marked for as long as it lasts; its return
    // is told.
    void verbindungWeg()
    {
        bool ok = true;
        Bahn.VerbindungOK = [&] { return ok; };
        FrmRennFenster f;
        heatStarten();
        festeGröße(f);
        modTimer::TestUhrVorrücken(500);
        QCoreApplication::processEvents();
        const QString textZeit = txt(&f, "lblTextZeit_1");
        const QString weg = textOder(zusatztext::txtVerbindungWeg, "Verbindung zur Bahn unterbrochen!");
        const QString keine = textOder(zusatztext::txtKeineVerbindung, "KEINE VERBINDUNG");
        ok = false;
        modTimer::TestUhrVorrücken(100);
        QCoreApplication::processEvents();
        QCOMPARE(txt(&f, "lblMeldung"), weg);
        for (int s = 1; s <= 4; ++s) {
            QCOMPARE(txt(&f, QStringLiteral("lblTextZeit_%1").arg(s)), keine);
            QCOMPARE(f.findChild<QLabel *>(QStringLiteral("lblSpur_%1").arg(s))->palette().color(QPalette::Window),
                     QColor(255, 0, 0));
        }
        // another message does not hide it for longer than a tick
        RennFenster.MeldungText = QStringLiteral("Chaos");
        modTimer::TestUhrVorrücken(5000);
        QCoreApplication::processEvents();
        QCOMPARE(txt(&f, "lblMeldung"), weg);
        ok = true;
        modTimer::TestUhrVorrücken(100);
        QCoreApplication::processEvents();
        QCOMPARE(txt(&f, "lblMeldung"),
                 textOder(zusatztext::txtVerbindungWieder, "Verbindung zur Bahn wieder hergestellt"));
        QCOMPARE(txt(&f, "lblTextZeit_1"), textZeit);
        QVERIFY(f.findChild<QLabel *>("lblSpur_1")->palette().color(QPalette::Window) != QColor(255, 0, 0));
    }

    // No text of a lane panel is wider than its field, with long names, at
    // 4 and 8 lanes; the place digits stay above the "Pos." caption.
    void keineAbgeschnittenenTexte_data()
    {
        QTest::addColumn<int>("spuren");
        QTest::addColumn<bool>("spalten");
        QTest::newRow("4 Zeilen") << 4 << false;
        QTest::newRow("8 Zeilen") << 8 << false;
        QTest::newRow("4 Spalten") << 4 << true;
        QTest::newRow("8 Spalten") << 8 << true;
    }

    void keineAbgeschnittenenTexte()
    {
        QFETCH(int, spuren);
        QFETCH(bool, spalten);
        frmA.parSpaltenAnzeige = spalten;
        for (int s = 1; s <= 8; ++s)
            frmA.txzÜSpur(s) = QStringLiteral("Spur %1").arg(s);
        langeNamen();
        FrmRennFenster f;
        heatStarten();
        festeGröße(f);
        zweiterLauf(spuren);
        for (int pass = 0; pass < 2; ++pass) {
            for (int s = 1; s <= spuren; ++s) {
                const QString n = QStringLiteral("_%1").arg(s);
                for (const char *name : {"lblSpurNr", "lblRunden", "lblZeit", "lblPosition", "lblName", "lblAuto",
                                         "lblBestzeit", "lblTotalZeit"}) {
                    auto *l = f.findChild<QLabel *>(QLatin1String(name) + n);
                    if (!l->isVisible() || l->text().trimmed().isEmpty())
                        continue;
                    const QFontMetrics fm(l->font());
                    const QStringList teile = l->wordWrap() ? l->text().split(QLatin1Char(' ')) : QStringList{l->text()};
                    for (const QString &t : teile)
                        QVERIFY2(fm.horizontalAdvance(t) <= l->contentsRect().width(),
                                 qPrintable(QStringLiteral("%1%2 \"%3\" %4 > %5")
                                                .arg(QLatin1String(name), n, t)
                                                .arg(fm.horizontalAdvance(t))
                                                .arg(l->contentsRect().width())));
                    if (!l->wordWrap())
                        QVERIFY2(fm.height() <= l->height(), qPrintable(QLatin1String(name) + n));
                }
                auto *platz = f.findChild<QLabel *>("lblPosition" + n);
                auto *pos = f.findChild<QLabel *>("lblTextPos" + n);
                if (!spalten)
                    QVERIFY(platz->geometry().bottom() < pos->geometry().top());
            }
            // and again after a resize
            festeGröße(f, 1024, 600);
        }
    }

    // Pictures of the race window in heat 2 (4 and 8 lanes), written to the
    // folder in ZK_BILDER_ORDNER when it is set.
    void bildschirmfotos_data()
    {
        QTest::addColumn<int>("spuren");
        QTest::newRow("4") << 4;
        QTest::newRow("8") << 8;
    }

    void bildschirmfotos()
    {
        QFETCH(int, spuren);
        for (int s = 1; s <= 8; ++s) {
            frmA.txzÜSpur(s) = QStringLiteral("Spur %1").arg(s);
            frmA.parFarbeHiGruSpur(s) = QList<int32_t>{0xFF8080, 0x80FF80, 0x8080FF, 0x80FFFF, 0xFF80FF, 0xFFFF80,
                                                       0xC0C0C0, 0x40A0FF}
                                            .at(s - 1);
        }
        Stammdaten.SpurBelegungLesen = [](int s) {
            const QStringList f{"Anna Berger", "Ben Kowalski", "Clara Nguyen", "David Okafor",
                                "Eva Lindqvist", "Felix Romano", "Greta Schulz", "Hugo Martens"};
            const QStringList a{"Porsche 917", "Ford GT40", "Ferrari 512", "McLaren M8",
                                "Lola T70", "Chaparral 2J", "Audi R8", "BMW M1"};
            return SpurBelegung{s, f.at(s - 1), s, a.at(s - 1)};
        };
        frmA.parFarbeHiGruRennfZeit = 0x202020;
        frmA.parFarbeVoGruRennfZeit = 0x00FFFF;
        frmA.parFarbeHiGruRennfBahndaten = 0x000000;
        frmA.parFarbeVoGruRennfBahndaten = 0xFFFFFF;
        frmA.parMitRestlaufanzeige = 1;
        Stammdaten.BahnText = [] { return QStringLiteral("Clubbahn Nord  -  Rekord 2.345 s"); };
        FrmRennFenster f;
        heatStarten();
        festeGröße(f);
        zweiterLauf(spuren);
        const QImage bild = f.grab().toImage();
        QCOMPARE(bild.size(), QSize(1280, 720));
        const QString ordner = qEnvironmentVariable("ZK_BILDER_ORDNER");
        if (ordner.isEmpty())
            return;
        QDir().mkpath(ordner);
        QVERIFY(bild.save(QDir(ordner).filePath(QStringLiteral("rennfenster-%1.png").arg(spuren))));
    }
};

ZK_TEST_MAIN(TstRennfenster)
#include "tst_rennfenster.moc"
