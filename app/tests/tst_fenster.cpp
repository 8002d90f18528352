// The start window and the settings dialog, driven by their control names:
// the start window's start-up display, buttons, keys and its end; the
// settings dialog's pages, guards, storing and the live timing board.
// Both windows live on the top floor and call the subsystems directly, so
// the buttons open the real windows here.
#include "shell/testsupport/FehlerLog.h"
#include "app/Verdrahtung.h"
#include "app/fenster/frmA.h"
#include "app/fenster/frmEinstellung.h"
#include "board/QrCode.h"
#include "board/Tafel.h"
#include "masterdata/modDB.h"
#include "race/modSound.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/Programmende.h"
#include "shell/ShellAnbindung.h"
#include "shell/fenster/frmBoot.h"
#include "shell/modError.h"
#include "shell/modT.h"
#include "shell/testsupport/Lesbarkeit.h"
#include "shell/testsupport/ZkTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTcpServer>
#include <QTimer>

using zktest::fehlerLog;

namespace {
// Reads a value straight from the settings file on disk, with "<fehlt>" when the key is absent.
// This lets the tests tell stored values apart from those held only in frmA.
QString roh(const QString &sektion, const QString &key)
{
    QSettings s(Einstellungsspeicher::dateiPfad(QStringLiteral("Torvex11")), QSettings::IniFormat);
    return s.value(sektion + QLatin1Char('/') + key, QStringLiteral("<fehlt>")).toString();
}

// Looks up a child control by object name. If it is missing, it warns and returns null, so the
// next use fails inside the test that asked.
template <class T = QWidget> T *kind(QWidget *w, const char *name)
{
    T *k = w->findChild<T *>(QString::fromUtf8(name));
    if (!k)
        qWarning("control %s missing", name);
    return k;
}

bool ablegen(QWidget *ziel, const QString &text)
{
    QMimeData m;
    m.setText(text);
    // As a real drag: enter, then drop.
    QDragEnterEvent ein(QPoint(2, 2), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ziel, &ein);
    // The drop is sent to the same point and with the same data as the enter event. Its accepted
    // flag is what ablegen returns.
    QDropEvent e(QPointF(2, 2), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ziel, &e);
    return e.isAccepted();
}

// Opens the settings dialog and lets its 200 ms pass.
FrmEinstellung *dialogBereit()
{
    FrmEinstellung *d = EinstellungenÖffnen();
    modTimer::TestUhrVorrücken(200);
    return d;
}

// A top-level window of that name that is shown.
bool sichtbar(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QString::fromUtf8(name) && w->isVisible())
            return true;
    return false;
}

// A TCP port nobody listens on now.
quint16 freierPort()
{
    QTcpServer s;
    // Port 0 lets the system choose a free port. The server closes when the function returns, so
    // the port is free again, and 0 is returned if listening failed.
    return s.listen(QHostAddress::Any, 0) ? s.serverPort() : 0;
}

} // namespace

class TstFenster : public QObject {
    Q_OBJECT
    QTemporaryDir m_vorlage;
    // Filled by the shell hooks that init sets, so a test can compare the steps and their order.
    QStringList m_schritte; // the closing steps of the program, in order

    // The factory settings file inside the test's own temporary folder.
    QString vorlage() const { return QDir(m_vorlage.path()).filePath(QStringLiteral("Torvex11.ini")); }

private slots:
    void initTestCase()
    {
        // The factory settings, written once and put back before every test.
        AlteEinstellungenÜbernehmen();
        // A copy of the factory settings is kept in the temporary folder; init restores it before
        // every test.
        QVERIFY(QFile::copy(Einstellungsspeicher::dateiPfad(QStringLiteral("Torvex11")), vorlage()));
    }

    void init()
    {
        modTimer::TestUhrEinschalten(0);
        const QString ini = Einstellungsspeicher::dateiPfad(QStringLiteral("Torvex11"));
        // The old file is removed first, because QFile::copy does not overwrite an existing file.
        QFile::remove(ini);
        QVERIFY(QFile::copy(vorlage(), ini));
        EinstellungenZurücksetzen();
        // A fresh ShellAnbindung, so hooks set by an earlier test, such as LaufAktiv, do not carry
        // over.
        anbindung = ShellAnbindung();
        Programmende::zurücksetzen();
        m_schritte.clear();
        // Each closing hook records its name, so the tests can check which steps ran and in what
        // order.
        anbindung.BahnAbschalten = [this] { m_schritte << QStringLiteral("Bahn"); };
        anbindung.RennfensterSchliessen = [this] { m_schritte << QStringLiteral("Rennfenster"); };
        anbindung.DatenbankenSchliessen = [this] { m_schritte << QStringLiteral("Datenbanken"); };
        EinstellungenLesen();
        ParameterAuswerten();
        // Sounds are looked for in a subfolder of the data folder.
        frmA.strTonPfad = Datenordner::unterordner(QStringLiteral("Sound"));
    }
    void cleanup()
    {
        // The settings and colour dialogs are deleted so the next test opens new ones, filled from
        // its freshly restored settings.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmEinstellung")
                || w->objectName() == QLatin1String("frmFarbauswahl"))
                delete w;
        // The board is off again.
        frmA.parTafelAktiv = false;
        // Applying the board with parTafelAktiv off again undoes anything a test switched on.
        TafelAnwenden();
    }

    void startfensterNachDemStart()
    {
        FrmAFenster w;
        QCOMPARE(w.objectName(), QStringLiteral("frmA"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Torvex 1.23c"));
        const std::pair<const char *, const char *> knöpfe[] = {{"cmdTraining", "&Rennen / Training"},
                                                                {"cmdFahrerdaten", "&Fahrerdaten"},
                                                                {"cmdAutodaten", "&Autodaten"},
                                                                {"cmdBahndaten", "Bah&ndaten"},
                                                                {"cmdEinstellungen", "&Einstellungen"},
                                                                {"cmdAuswertung", "Renn-&Daten Auswerten"},
                                                                {"cmdVerbinden", "&Schnittstelle Suchen"},
                                                                {"cmdCenterbetrieb", "&Centerbetrieb"},
                                                                {"cmdEnde", "&Beenden"}};
        for (const auto &[name, text] : knöpfe)
            QCOMPARE(kind<QPushButton>(&w, name)->text(), QString::fromUtf8(text));
        QVERIFY(kind<QLineEdit>(&w, "Text2")->isReadOnly());
        QVERIFY(kind<QLabel>(&w, "Label1"));

        // The start-up with steps that do nothing: only what the window shows.
        w.ablauf.schritte = {};
        w.Form_Load();
        // After 500 ms the boot window is shown and the start window is still hidden.
        modTimer::TestUhrVorrücken(500);
        QVERIFY(w.boot->isVisible());
        QCOMPARE(w.boot->windowTitle(), QStringLiteral("QZL Start"));
        QVERIFY(!w.isVisible());
        modTimer::TestUhrVorrücken(1000);
        // One second later the progress bar stands at 40.
        QCOMPARE(w.boot->ProgressBar1->value(), 40);
        modTimer::TestUhrVorrücken(1000);
        // After another second the boot window is gone and the start window is shown.
        QVERIFY(!w.boot->isVisible());
        QVERIFY(w.isVisible());
        QVERIFY(kind(&w, "cmdVerbinden")->isHidden());
        QVERIFY(kind(&w, "cmdCenterbetrieb")->isHidden());
        QVERIFY(!kind(&w, "cmdTraining")->isHidden());
        // The read-only box shows the data folder path, and the label stays empty while no
        // simulation is on.
        QCOMPARE(kind<QLineEdit>(&w, "Text2")->text(), Datenordner::pfad());
        QCOMPARE(kind<QLabel>(&w, "Label1")->text(), QString());
    }

    // Each button opens its window: the setup, drivers, cars, tracks, the
    // settings and the evaluation (the wired program on the shipped race
    // database); a window of another subsystem ends the start phase.  No
    // message box appears and nothing is logged.
    void knoepfeOeffnenFenster()
    {
        // The error log is removed first, so fehlerLog at the end sees only what this test logged.
        QFile::remove(modError::dateiPfad());
        const QString db = Datenordner::datei(QStringLiteral("TorvexDatV1.mdb"));
        QFile::remove(db);
        QVERIFY(QFile::copy(QDir(Datenordner::auslieferung()).filePath(QStringLiteral("TorvexDatV1.001")), db));
        // QFile::copy keeps the source file's permissions, so the copied database is made writable
        // for its owner.
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        modSound::geräteÜberschreiben = [] { return 0; };
        TorvexVerdrahten();
        // The hooks are set again after TorvexVerdrahten, so the closing steps still land in
        // m_schritte.
        anbindung.BahnAbschalten = [this] { m_schritte << QStringLiteral("Bahn"); };
        anbindung.RennfensterSchliessen = [this] { m_schritte << QStringLiteral("Rennfenster"); };
        anbindung.DatenbankenSchliessen = [this] { m_schritte << QStringLiteral("Datenbanken"); };
        // The start-up's file test opens the databases; the driver recordset must be open before
        // the windows are used.
        Startablauf::Schritte::torvex().DateiTest();
        QVERIFY(modDB::RsFahrer().istOffen());
        QStringList boxen;
        QTimer wache;
        // Every 20 ms, any visible message box is recorded and rejected, so a modal box cannot
        // block the test and boxen shows that one appeared.
        connect(&wache, &QTimer::timeout, this, [&] {
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(t); box && box->isVisible()) {
                    boxen << box->text();
                    box->reject();
                }
        });
        wache.start(20);

        FrmAFenster w;
        QStringList log;
        w.ablauf.schritte.PortSucheStarten = [&] { log << "suche"; };
        const std::pair<const char *, const char *> knöpfe[] = {{"cmdTraining", "frmTrainingStarten"},
                                                                {"cmdFahrerdaten", "frmFahrerDaten"},
                                                                {"cmdAutodaten", "frmAutoDaten"},
                                                                {"cmdBahndaten", "frmBahnDaten"},
                                                                {"cmdEinstellungen", "frmEinstellung"}};
        for (const auto &[knopf, fenster] : knöpfe) {
            // ProgrammBoot is set before each click and must be false after it, so every one of
            // these windows ends the start phase on its own.
            frmA.ProgrammBoot = true;
            QVERIFY(!sichtbar(fenster));
            kind<QPushButton>(&w, knopf)->click();
            // 300 ms on the test clock let the window appear.
            modTimer::TestUhrVorrücken(300);
            QVERIFY2(sichtbar(fenster), fenster);
            QCOMPARE(frmA.ProgrammBoot, false);
        }
        QVERIFY(!sichtbar("frmAuswertung"));
        kind<QPushButton>(&w, "cmdAuswertung")->click();
        modTimer::TestUhrVorrücken(300);
        QVERIFY(sichtbar("frmAuswertung"));
        kind<QPushButton>(&w, "cmdVerbinden")->click();
        // The search button only calls the stubbed step, exactly once.
        QCOMPARE(log, QStringList{"suche"});
        QCOMPARE(boxen, QStringList());
        QVERIFY2(fehlerLog().isEmpty(), qPrintable(fehlerLog()));

        QSignalSpy ende(&w, &FrmAFenster::beenden);
        kind<QPushButton>(&w, "cmdEnde")->click();
        // Beenden emits beenden exactly once while no heat runs.
        QCOMPARE(ende.count(), 1);
        // Every window is hidden and the database closed, so later tests start without them.
        for (QWidget *t : QApplication::topLevelWidgets())
            t->hide();
        modDB::DatenbankSchliessen();
    }

    void tastenVorDenKnoepfen()
    {
        FrmAFenster w;
        w.show();
        QStringList log;
        w.ablauf.schritte.AlleSpurenEin = [&] { log << "ein"; };
        w.ablauf.schritte.SchnittstelleSchliessen = [&] { log << "schliessen"; };
        w.ablauf.schritte.SimulationZählerSetzen = [&](int n) { log << QStringLiteral("zähler %1").arg(n); };
        QWidget *knopf = kind(&w, "cmdTraining");
        // F12 alone does nothing; only the full sequence F12, F4, F1, F12 switches on the
        // simulation. The last key is sent to Text2, so the sequence is caught wherever the focus
        // is.
        QTest::keyClick(knopf, Qt::Key_F12);
        QVERIFY(!frmA.DemoVersion);
        QTest::keyClick(knopf, Qt::Key_F4);
        QTest::keyClick(knopf, Qt::Key_F1);
        QTest::keyClick(kind(&w, "Text2"), Qt::Key_F12);
        QVERIFY(frmA.DemoVersion);
        QCOMPARE(kind<QLabel>(&w, "Label1")->text(), QStringLiteral("Simulation"));
        // Switching on ran three steps in order: all lanes on, the interface closed, the
        // simulation counter set to 8.
        QCOMPARE(log, (QStringList{"ein", "schliessen", "zähler 8"}));
        // The keys never click the button they reach first.
        QVERIFY(!sichtbar("frmTrainingStarten"));
    }

    // The start window's close box and "Beenden" during a heat.
    void startfensterFragtWaehrendDesLaufs_data()
    {
        QTest::addColumn<bool>("knopf");
        QTest::addColumn<bool>("ja");
        QTest::newRow("close box, No") << false << false;
        QTest::newRow("close box, Yes") << false << true;
        QTest::newRow("Beenden, No") << true << false;
        QTest::newRow("Beenden, Yes") << true << true;
    }

    void startfensterFragtWaehrendDesLaufs()
    {
        QFETCH(bool, knopf);
        QFETCH(bool, ja);
        anbindung.LaufAktiv = [] { return true; };
        FrmAFenster w;
        int fragen = 0;
        // The question is replaced, so no modal box opens and the row's answer is returned.
        w.jaNeinFragen = [&](const QString &) {
            ++fragen;
            return ja;
        };
        w.show();
        QSignalSpy ende(&w, &FrmAFenster::beenden);
        QSignalSpy zu(&w, &FrmAFenster::geschlossen);
        if (knopf)
            w.findChild<QPushButton *>(QStringLiteral("cmdEnde"))->click();
        else
            w.close();
        QCOMPARE(fragen, 1);
        // Yes ends the window once: the button emits beenden, the close box emits geschlossen. No
        // emits neither.
        QCOMPARE(ende.size() + zu.size(), ja ? 1 : 0);
        if (ja) {
            // Yes runs the closing steps in this order: track, race window, databases.
            QCOMPARE(m_schritte, (QStringList{"Bahn", "Rennfenster", "Datenbanken"}));
        } else {
            QVERIFY(m_schritte.isEmpty());
            QVERIFY(w.isVisible());
        }
    }

    void ohneLaufKeineFrage()
    {
        anbindung.LaufAktiv = [] { return false; };
        FrmAFenster w;
        int fragen = 0;
        // The comma operator counts the call and then answers No; the count must stay at 0.
        w.jaNeinFragen = [&](const QString &) { return ++fragen, false; };
        w.show();
        QSignalSpy zu(&w, &FrmAFenster::geschlossen);
        w.close();
        QCOMPARE(fragen, 0);
        QCOMPARE(zu.size(), 1);
        // Without a heat, closing goes straight to the closing steps, which begin with the track.
        QCOMPARE(m_schritte.first(), QStringLiteral("Bahn"));
    }

    // A signal from the system ends without a question, also during a heat.
    void signalOhneFrage()
    {
        anbindung.LaufAktiv = [] { return true; };
        FrmAFenster w;
        int fragen = 0;
        w.jaNeinFragen = [&](const QString &) { return ++fragen, false; };
        w.show();
        QSignalSpy zu(&w, &FrmAFenster::geschlossen);
        // The stubbed question would answer No, yet beendenOhneFrage closes and runs all three
        // steps.
        w.beendenOhneFrage();
        QCOMPARE(fragen, 0);
        QCOMPARE(zu.size(), 1);
        QCOMPARE(m_schritte, (QStringList{"Bahn", "Rennfenster", "Datenbanken"}));
    }

    void achtSeiten_data()
    {
        QTest::addColumn<QString>("steuerelement");
        QTest::addColumn<int>("seite");
        // Each row names a control that must sit on that page; pages are numbered from 1.
        QTest::newRow("Allgemein") << "txtSpurenzahl" << 1;
        QTest::newRow("Startablauf") << "combStartAusgabeTyp" << 2;
        QTest::newRow("Bahnstrom") << "txtNachlaufZeit" << 3;
        QTest::newRow("Serienrennen") << "optSRReihenfolge1342" << 4;
        QTest::newRow("Weitere Hardware") << "txtComDataNr" << 5;
        QTest::newRow("Darstellung") << "cmdFarbauswahl" << 6;
        QTest::newRow("Töne") << "ListView1" << 7;
        QTest::newRow("Speichern") << "txtAutoLöschenTage" << 8;
    }

    void achtSeiten()
    {
        QFETCH(QString, steuerelement);
        QFETCH(int, seite);
        FrmEinstellung *d = dialogBereit();
        auto *tabs = kind<QTabBar>(d, "tabstripEinstellung");
        QCOMPARE(tabs->count(), 8);
        const QStringList titel = {"Allgemein",        "Startablauf", "Bahnstrom", "Serienrennen",
                                   "Weitere Hardware", "Darstellung", "Töne",      "Speichern"};
        QCOMPARE(tabs->tabText(seite - 1), titel.at(seite - 1));
        QWidget *rahmen = d->findChild<QWidget *>(QStringLiteral("Frame1_%1").arg(seite));
        QVERIFY(rahmen);
        QWidget *s = d->findChild<QWidget *>(steuerelement);
        QVERIFY(s);
        QVERIFY(rahmen->isAncestorOf(s));
        tabs->setCurrentIndex(seite - 1);
        // aktuelleKarte counts pages from 1, while the tab index starts at 0.
        QCOMPARE(d->aktuelleKarte(), seite);
        // Only the frame of the chosen page is shown, and all seven others are hidden.
        for (int i = 1; i <= 8; ++i)
            QCOMPARE(d->findChild<QWidget *>(QStringLiteral("Frame1_%1").arg(i))->isHidden(), i != seite);
    }

    void fuellenUndWache()
    {
        frmA.parSpuren = 4;
        frmA.AnzahlSpuren = 4;
        frmA.parNachlaufZeit = 3;
        frmA.parSprache = 2;
        // It is opened without letting its 200 ms pass, so the dialog is still filling itself.
        FrmEinstellung *d = EinstellungenÖffnen();
        auto *spuren = kind<QLineEdit>(d, "txtSpurenzahl");
        QCOMPARE(spuren->text(), QStringLiteral("4"));
        QCOMPARE(kind<QComboBox>(d, "combSprache")->currentText(), QStringLiteral("GB"));
        QCOMPARE(kind<QLineEdit>(d, "txtNachlaufZeit")->text(), QStringLiteral("3"));
        // While the dialog fills itself, typing changes nothing.
        QVERIFY(!d->bereit());
        spuren->setCursorPosition(0);
        QTest::keyClick(spuren, Qt::Key_6);
        // The 6 typed during the fill does not reach parSpuren.
        QCOMPARE(frmA.parSpuren, int16_t(4));
        modTimer::TestUhrVorrücken(200);
        QVERIFY(d->bereit());
        spuren->setText(QStringLiteral("4"));
        spuren->setCursorPosition(0);
        QTest::keyClick(spuren, Qt::Key_9); // types over the 4
        // A 9 is refused: the text and parSpuren both stay 4.
        QCOMPARE(frmA.parSpuren, int16_t(4));
        QCOMPARE(spuren->text(), QStringLiteral("4"));
        spuren->setCursorPosition(0);
        QTest::keyClick(spuren, Qt::Key_6);
        QCOMPARE(spuren->text(), QStringLiteral("6"));
        // A 6 is taken into parSpuren and AnzahlSpuren alike.
        QCOMPARE(frmA.parSpuren, int16_t(6));
        QCOMPARE(frmA.AnzahlSpuren, int16_t(6));
        auto *nachlauf = kind<QLineEdit>(d, "txtNachlaufZeit");
        nachlauf->selectAll();
        QTest::keyClick(nachlauf, Qt::Key_X);
        // A letter is refused, and the field keeps its 3.
        QCOMPARE(nachlauf->text(), QStringLiteral("3"));
        auto *tage = kind<QLineEdit>(d, "txtAutoLöschenTage");
        tage->selectAll();
        QTest::keyClicks(tage, QStringLiteral("-"));
        // A lone minus is not taken as a number: the days stay at 2, and the field shows 2 again.
        QCOMPARE(frmA.parAutoDatenLöschenTage, int16_t(2));
        QCOMPARE(tage->text(), QStringLiteral("2"));
    }

    // The board's section: off by default; switched on, the board serves at
    // once and the dialog shows its address and QR code; a new port is
    // applied too; closing stores both settings.
    void anzeigetafel()
    {
        const quint16 erster = freierPort();
        const quint16 zweiter = freierPort();
        // Two different free ports, so the later change of port can be seen in the address.
        QVERIFY(erster > 0 && zweiter > 0 && erster != zweiter);
        FrmEinstellung *d = dialogBereit();
        auto *chk = kind<QCheckBox>(d, "chkTafel");
        auto *port = kind<QSpinBox>(d, "txtTafelPort");
        auto *adresse = kind<QLabel>(d, "lblTafelAdresse");
        auto *qr = kind<QLabel>(d, "picTafelQr");
        QVERIFY(chk && port && adresse && qr);
        QVERIFY(!chk->isChecked());
        QCOMPARE(port->value(), 8080);
        QVERIFY(adresse->text().isEmpty());
        QVERIFY(TafelAdresse().isEmpty());
        port->setValue(erster);
        emit port->editingFinished();
        // A port change while the board is off starts nothing, so there is no address yet.
        QVERIFY(TafelAdresse().isEmpty()); // still off
        chk->click();
        QVERIFY(frmA.parTafelAktiv);
        const QString a = TafelAdresse();
        QVERIFY2(a.endsWith(QStringLiteral(":%1/").arg(erster)), qPrintable(a));
        QVERIFY(adresse->text().endsWith(a));
        // The QR picture is (seite + 8) × 4 pixels wide; for seite 25 that is 33 × 4 = 132.
        QCOMPARE(qr->pixmap().width(), (QrCodeAus(a).seite + 8) * 4);
        port->setValue(zweiter);
        emit port->editingFinished();
        // A new port is applied at once while the board is on, and the label follows it.
        QVERIFY2(TafelAdresse().endsWith(QStringLiteral(":%1/").arg(zweiter)), qPrintable(TafelAdresse()));
        QVERIFY(adresse->text().endsWith(QStringLiteral(":%1/").arg(zweiter)));
        kind<QPushButton>(d, "cmdBeenden")->click();
        // The settings are reset and read back, so the checks below see what closing stored.
        EinstellungenZurücksetzen();
        EinstellungenLesen();
        QCOMPARE(frmA.parTafelAktiv, true);
        QCOMPARE(frmA.parTafelPort, int(zweiter));
    }

    // A new language closes the dialog after storing every change and
    // renews every window's captions once, in that language.
    void spracheWechseln()
    {
        QObject fenster;
        int texte = 0;
        // A plain object is registered with a counting callback, to see how often captions are
        // renewed.
        modT::fensterAnmelden(&fenster, [&] { ++texte; });
        QPointer<FrmEinstellung> d = EinstellungenÖffnen();
        auto *sprache = kind<QComboBox>(d, "combSprache");
        // While the dialog is still filling, picking the language is ignored: parSprache is 1, no
        // captions are renewed and the dialog stays open.
        emit sprache->activated(4);
        QCOMPARE(frmA.parSprache, int16_t(1));
        QCOMPARE(texte, 0);
        QVERIFY(d->isVisible());
        modTimer::TestUhrVorrücken(200);
        // A change on another page before the language: both reach the store.
        auto *spuren = kind<QLineEdit>(d, "txtSpurenzahl");
        spuren->setCursorPosition(0);
        QTest::keyClick(spuren, Qt::Key_5);
        QCOMPARE(frmA.AnzahlSpuren, int16_t(5));
        kind<QRadioButton>(d, "optErNieSpeichern")->click();
        // Clicking the radio button changes nothing in the store yet; it still holds language 1.
        QCOMPARE(roh("Allgemein", "Sprache"), QStringLiteral("1"));
        emit sprache->activated(4);
        // Once the dialog is ready, entry 4 gives language 5, whose code is "F".
        QCOMPARE(frmA.parSprache, int16_t(5));
        QCOMPARE(texte, 1);
        QCOMPARE(modT::SprachCode(), QStringLiteral("F"));
        // The QPointer is null if the dialog was deleted on closing, so both outcomes count as
        // closed.
        QVERIFY(!d || !d->isVisible());
        // Stored as by the close button: the next start reads them.
        QCOMPARE(roh("Allgemein", "Sprache"), QStringLiteral("5"));
        QCOMPARE(roh("Allgemein", "Spuren"), QStringLiteral("5"));
        QCOMPARE(roh("Speichern", "ErNieSpeichern"), QStringLiteral("1"));
        // Language 1 and its texts are restored, so later tests see the German captions.
        frmA.parSprache = 1;
        modT::TexteIni();
    }

    void schliessenOhneUndMitSpeichern()
    {
        FrmEinstellung *d = dialogBereit();
        auto *spuren = kind<QLineEdit>(d, "txtSpurenzahl");
        spuren->setCursorPosition(0);
        QTest::keyClick(spuren, Qt::Key_5);
        // Escape closes without storing: the 5 stays in memory, while the file still holds the
        // factory 8.
        QTest::keyClick(spuren, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QCOMPARE(frmA.AnzahlSpuren, int16_t(5));
        QCOMPARE(roh("Allgemein", "Spuren"), QStringLiteral("8"));

        d = dialogBereit();
        // A reopened dialog shows the value held in memory, not the stored one.
        QCOMPARE(kind<QLineEdit>(d, "txtSpurenzahl")->text(), QStringLiteral("5"));
        kind<QRadioButton>(d, "optTrNieSpeichern")->click();
        kind<QPushButton>(d, "cmdBeenden")->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(roh("Allgemein", "Spuren"), QStringLiteral("5"));
        // Choosing "never store" writes its option as 1 and the other option of the group as 0.
        QCOMPARE(roh("Speichern", "TrNieSpeichern"), QStringLiteral("1"));
        QCOMPARE(roh("Speichern", "TrNachAbfrageSpeichern"), QStringLiteral("0"));
        QCOMPARE(frmA.parTrNie, int16_t(1));
    }

    void streckeProFahrzeugSetztUeberschriften()
    {
        frmA.parStrecke_RundenProFahrzeugSpeichern = 1;
        frmA.txzÜSetup4 = QStringLiteral("Reifen");
        // Opening the dialog with the distance per vehicle switched on renames the headings. It
        // writes ÜSetup4 to the store at once, without closing the dialog.
        EinstellungenÖffnen();
        QCOMPARE(frmA.txzÜSetup4, QStringLiteral("Runden"));
        QCOMPARE(frmA.txzÜSetup5, QStringLiteral("Strecke km"));
        QCOMPARE(roh("Setup", "ÜSetup4"), QStringLiteral("Runden"));
    }

    void abhaengigeSichtbarkeit()
    {
        frmA.parAutoDatenLöschen = 0;
        frmA.parMitZufallszeit = false;
        FrmEinstellung *d = dialogBereit();
        // With automatic deletion off and no random start time, their controls start hidden.
        QVERIFY(kind(d, "Frame8")->isHidden());
        QVERIFY(kind(d, "chkLöschenNachAbfrage")->isHidden());
        QVERIFY(kind(d, "txtStartZeitMin")->isHidden());
        kind<QCheckBox>(d, "chkAutoLöschen")->click();
        QCOMPARE(frmA.parAutoDatenLöschen, int16_t(1));
        // Switching the option on shows its dependent frame at once.
        QVERIFY(!kind(d, "Frame8")->isHidden());
        kind<QRadioButton>(d, "optStartZeitZufall")->click();
        QVERIFY(frmA.parMitZufallszeit);
        QVERIFY(!kind(d, "txtStartZeitMin")->isHidden());
        QVERIFY(!kind(d, "lblStartGrenzwerte")->isHidden());
    }

    void tonfelderNehmenNurTonnamen()
    {
        QDir(frmA.strTonPfad).removeRecursively();
        QDir().mkpath(frmA.strTonPfad);
        // An empty Blip.wav is the only file in the sound folder, so the list holds just that
        // name.
        QFile f(QDir(frmA.strTonPfad).filePath(QStringLiteral("Blip.wav")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        frmA.parSoundPause = QStringLiteral("Tada.wav");
        FrmEinstellung *d = dialogBereit();
        auto *liste = kind<QListWidget>(d, "ListView1");
        QCOMPARE(liste->count(), 1);
        QCOMPARE(liste->item(0)->text(), QStringLiteral("Blip.wav"));
        auto *feld = kind<QLineEdit>(d, "txtTonPause");
        // The stored Tada.wav is shown even though no such file is in the folder.
        QCOMPARE(feld->text(), QStringLiteral("Tada.wav"));
        // A relative path to a .txt file is refused: the setting and the field keep Tada.wav.
        ablegen(feld, QStringLiteral("../Fehler.txt"));
        QCOMPARE(frmA.parSoundPause, QStringLiteral("Tada.wav"));
        QCOMPARE(feld->text(), QStringLiteral("Tada.wav"));
        // A listed sound name is taken into both the field and the setting.
        ablegen(feld, QStringLiteral("Blip.wav"));
        QCOMPARE(frmA.parSoundPause, QStringLiteral("Blip.wav"));
        QCOMPARE(feld->text(), QStringLiteral("Blip.wav"));
    }

    // The sound folder's box shows the whole path, also a long one, and the
    // page of the sounds keeps every other text whole beside it.
    void tonverzeichnisGanz()
    {
        // A long subfolder name with spaces tests that the whole path fits in the box.
        frmA.strTonPfad = Datenordner::unterordner(QStringLiteral("Rennbahn im Keller des Vereinsheims/Sound"));
        FrmEinstellung *d = dialogBereit();
        // Index 6 is the seventh page, "Töne".
        kind<QTabBar>(d, "tabstripEinstellung")->setCurrentIndex(6);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QCoreApplication::processEvents();
        auto *pfad = kind<QLineEdit>(d, "txtSoundVerzeichnis");
        QVERIFY(pfad->isVisible());
        QCOMPARE(pfad->text(), frmA.strTonPfad);
        // abgeschnitten lists every text on the dialog that is not shown whole; the list must be
        // empty.
        const QStringList aus = lesbarkeit::abgeschnitten(d);
        QVERIFY2(aus.isEmpty(), qPrintable(aus.join(QLatin1Char('\n'))));
    }

    void ampelvorschau()
    {
        frmA.parStarttyp = 1;
        frmA.parEinfachAmpel = true;
        FrmEinstellung *d = dialogBereit();
        auto farbe = [d](int i) {
            return kind<QLineEdit>(d, QStringLiteral("Text%1").arg(i).toUtf8())->palette().color(QPalette::Base);
        };
        // With start type 1, the first light is red, the fifth green and the sixth hidden.
        QCOMPARE(farbe(1), QColor(255, 0, 0));
        QCOMPARE(farbe(5), QColor(0, 255, 0));
        QVERIFY(kind(d, "Text6")->isHidden());
        QCOMPARE(kind(d, "shpAmpel")->property("schraffiert").toBool(), false);
        auto *typ = kind<QComboBox>(d, "combStartAusgabeTyp");
        // Setting the index does not emit activated, so the signal is sent by hand. Start type 2
        // moves red from the first light to the fourth.
        typ->setCurrentIndex(2);
        emit typ->activated(2);
        QVERIFY(farbe(1) != QColor(255, 0, 0));
        QCOMPARE(farbe(4), QColor(255, 0, 0));
        QCOMPARE(frmA.parStarttyp, int16_t(1)); // taken on closing only
        kind<QCheckBox>(d, "chkEinfachAmpel")->click();
        // Ticking the simple-light option switches the light preview to hatched.
        QCOMPARE(kind(d, "shpAmpel")->property("schraffiert").toBool(), true);
        kind<QPushButton>(d, "cmdBeenden")->click();
        // On closing, index 2 becomes start type 2, both in memory and in the store.
        QCOMPARE(frmA.parStarttyp, int16_t(2));
        QCOMPARE(roh("Start", "Starttyp"), QStringLiteral("2"));
    }
};

ZK_TEST_MAIN(TstFenster)
#include "tst_fenster.moc"
