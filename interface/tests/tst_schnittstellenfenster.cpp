// Lane-power window, I/O status window and the lane-power keys.
#include "shell/Einstellungen.h"
#include "shell/Fahrstrom.h"
#include "interface/fenster/FahrstromTasten.h"
#include "interface/Schnittstelle.h"
#include "interface/tracksim/TrackSim.h"
#include "shell/testsupport/ZkTest.h"
#include "interface/fenster/frmComFenster.h"
#include "interface/fenster/frmEAStatus.h"
#include "interface/fenster/frmFahrstrom.h"
#include "shell/fenster/Fensterlage.h"
#include "shell/modT.h"
#include "shell/modTimer.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <memory>

// Each test gets a fresh simulator on a new link path and a Schnittstelle opened on it as port 1;
// cleanup tears them down again.
class TstFenster : public QObject {
    Q_OBJECT

    std::unique_ptr<TrackSim> sim;
    std::unique_ptr<Schnittstelle> s;

    // Advances the test clock and then runs pending events, so timers that are due at the new time
    // fire before the next check.
    void vor(qint64 ms) { modTimer::TestUhrVorrücken(ms); QCoreApplication::processEvents(); }

private slots:
    void init()
    {
        // The test clock starts at 0, so only vor() moves time and every timeout below is reached
        // exactly.
        modTimer::TestUhrEinschalten(0);
        EinstellungenZurücksetzen();
        Fahrstrom() = FahrstromSatz{}; // no lane power wanted
        frmA.AnzahlSpuren = 8;
        static int nr = 0;
        // The static counter gives each test its own link path, so no test opens a link left by an
        // earlier one.
        const QString link = QDir(qEnvironmentVariable("TORVEX_HOME")).filePath(QStringLiteral("zk-fenster-%1").arg(++nr));
        // The link is stored as port COM1, which makes PortTest(1) reach the simulator.
        Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Ports"), QStringLiteral("COM1"), link);
        sim = std::make_unique<TrackSim>();
        QVERIFY(sim->öffnen(link));
        s = std::make_unique<Schnittstelle>();
        QVERIFY(s->PortTest(1));
        // The connection flag and the relay count are set directly; tasten() expects all eight
        // relays to switch.
        s->VerbindungOK = true;
        s->AnzahlBahnrelais = 8;
    }
    void cleanup()
    {
        // Windows opened on *s are deleted before s itself is reset.
        for (QWidget *w : QApplication::topLevelWidgets())
            delete w;
        s.reset();
        sim.reset();
    }

    void spurrelaisFenster()
    {
        // With 4 lanes, buttons 5 to 8 still exist but stay hidden.
        frmA.AnzahlSpuren = 4;
        FrmFahrstrom *f = FrmFahrstrom::öffnen(*s);
        // The guard becomes null if the window deletes itself, so the closing check accepts either
        // a deleted or a hidden window.
        QPointer<FrmFahrstrom> wache(f);
        for (int i = 1; i <= 8; ++i) {
            auto *k = f->findChild<QPushButton *>(QStringLiteral("Command2_%1").arg(i));
            QVERIFY(k);
            QCOMPARE(k->isVisible(), i <= 4);
        }
        auto *k2 = f->findChild<QPushButton *>(QStringLiteral("Command2_2"));
        // "I" is the label while the relay is off; a press switches the relay and shows "0".
        QCOMPARE(k2->text(), QStringLiteral("I"));
        vor(4000);
        k2->click();
        QVERIFY(s->SpurRelais(2));
        QCOMPARE(k2->text(), QStringLiteral("0"));
        vor(4000);
        k2->click();
        QVERIFY(!s->SpurRelais(2));
        QCOMPARE(k2->text(), QStringLiteral("I"));
        // Presses do not restart the 10 seconds.
        vor(1999);
        // This is 4000 + 4000 + 1999 = 9999 ms after opening; the next 2 ms pass the 10 s mark.
        QVERIFY(wache && wache->isVisible());
        vor(2);
        QTRY_VERIFY(!wache || !wache->isVisible());
    }

    void eaStatus_data()
    {
        QTest::addColumn<bool>("eaTest");
        QTest::addColumn<bool>("mitRelais");
        QTest::addColumn<int>("offenMs"); // how long the window stays after the lamp command
        // Lamp only: the window stays 3000 ms after the lamp command.
        QTest::newRow("Lampe") << true << false << 3000;
        // The relay command at 1000 ms keeps the window until 11000 ms after the lamp command.
        QTest::newRow("Lampe, dann Relais") << true << true << 11000;
        // With eaTest off, neither command shows the window, even after 20 s.
        QTest::newRow("eaTest aus") << false << true << 0;
    }
    void eaStatus()
    {
        QFETCH(bool, eaTest);
        QFETCH(bool, mitRelais);
        QFETCH(int, offenMs);
        frmA.eaTest = eaTest;
        FrmEAStatus::anbinden(*s);
        s->AmpelEin(2);
        if (mitRelais) {
            vor(1000);
            s->SpurEin(3);
        }
        // Open means the window exists, is visible and EAStatusOffen is set.
        auto offen = [] { return FrmEAStatus::fenster() && FrmEAStatus::fenster()->isVisible() && EAStatusOffen; };
        if (offenMs == 0) {
            QVERIFY(!offen());
            vor(20000);
            QVERIFY(!offen());
            return;
        }
        QVERIFY(offen());
        // Lamp 2 is shown on frame ampel_1, and lane 3 on Bahn_2.
        auto *ampel = FrmEAStatus::fenster()->findChild<QFrame *>(QStringLiteral("ampel_1"));
        QVERIFY(ampel->property("gefuellt").toBool());
        QVERIFY(FrmEAStatus::fenster()->windowFlags() & Qt::WindowStaysOnTopHint);
        if (mitRelais)
            QVERIFY(
                FrmEAStatus::fenster()->findChild<QFrame *>(QStringLiteral("Bahn_2"))->property("gefuellt").toBool());
        // The 1000 ms before the relay command have already passed: for example 11000 − 1000 − 1 =
        // 9999 ms, which is 1 ms before closing.
        vor(offenMs - (mitRelais ? 1000 : 0) - 1);
        QVERIFY(offen());
        vor(2);
        QTRY_VERIFY(!offen());
    }

    void suchfenster()
    {
        FrmComFenster f(*s);
        QList<bool> knopf;
        // Collects every emission, so the check at the end also counts them.
        connect(s.get(), &Schnittstelle::verbindenKnopfSichtbar, this, [&](bool b) { knopf << b; });
        s->SucheStarten();
        QVERIFY(f.isVisible());
        QCOMPARE(f.objectName(), QStringLiteral("frmCom"));
        vor(250); // port 1 answers to the simulator
        QCOMPARE(f.findChild<QLabel *>(QStringLiteral("lblStatus_1"))->text(), QStringLiteral("COM1 ") + modT::text(174));
        // A nonzero TimeOut lets the check below show that cancelling resets it to 0.
        s->TimeOut = 3;
        f.findChild<QPushButton *>(QStringLiteral("cmdAbbrechen"))->click();
        QVERIFY(!f.isVisible());
        QVERIFY(!s->sucheLäuft());
        QVERIFY(!s->portOffen());
        QCOMPARE(s->TimeOut, 0);
        // Cancelling emitted the signal exactly once, with true.
        QCOMPARE(knopf, QList<bool>{true});
    }

    // The search window shows its whole caption, and at its smallest size
    // with long status lines every control lies inside it.
    void suchfensterPasst()
    {
        FrmComFenster f(*s);
        s->SucheStarten();
        vor(250);
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(!f.windowTitle().isEmpty());
        QVERIFY(f.minimumWidth() >= Fensterlage::titelBreiteFür(&f, f.windowTitle()));
        // A long status line pushes the layout to its widest before the window is shrunk.
        s->statusZeile[2] = QStringLiteral("Verbunden mit COM 1 (/dev/serial/by-id/usb-Track_Interface)");
        emit s->statusGeaendert();
        QCoreApplication::processEvents();
        f.resize(f.minimumSize());
        QCoreApplication::processEvents();
        QStringList aussen;
        // Collects each visible child whose rectangle, mapped into the window, reaches beyond the
        // window's own rectangle.
        for (QWidget *w : f.findChildren<QWidget *>())
            if (w->isVisible() && !f.rect().contains(QRect(w->mapTo(&f, QPoint(0, 0)), w->size())))
                aussen << w->objectName();
        QVERIFY2(aussen.isEmpty(), qPrintable(aussen.join(QStringLiteral(", "))));
    }

    void tasten_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("f6Fenster");
        QTest::newRow("Alle") << int(FahrstromTasten::Art::Alle) << true;
        // OhneF6 still switches the lanes with F4 and F5, but F6 opens no window.
        QTest::newRow("Aufstellung") << int(FahrstromTasten::Art::OhneF6) << false;
    }
    void tasten()
    {
        QFETCH(int, art);
        QFETCH(bool, f6Fenster);
        QWidget w;
        FahrstromTasten::anmelden(&w, *s, FahrstromTasten::Art(art));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // F4 switches on all 8 relays and F5 switches them all off again.
        QTest::keyClick(&w, Qt::Key_F4);
        for (int i = 1; i <= 8; ++i)
            QVERIFY(s->SpurRelais(i));
        QTest::keyClick(&w, Qt::Key_F5);
        for (int i = 1; i <= 8; ++i)
            QVERIFY(!s->SpurRelais(i));
        QTest::keyClick(&w, Qt::Key_F6);
        // With Alle, F6 opens the lane-power window as a child of w.
        QCOMPARE(w.findChild<FrmFahrstrom *>() != nullptr, f6Fenster);
    }
};

ZK_TEST_MAIN(TstFenster)
#include "tst_schnittstellenfenster.moc"
