// The start window, the splash, the settings dialog and the colour dialog,
// driven by their control names.
#include "shell/ShellAnbindung.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/testsupport/ZkTest.h"
#include "shell/fenster/frmA.h"
#include "shell/fenster/frmBoot.h"
#include "shell/fenster/frmEinstellung.h"
#include "shell/fenster/frmFarbauswahl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>

namespace {
// Reads section/key from the ini at the settings path through its own QSettings; a missing key
// reads as <fehlt>, so a test can tell an absent key from a stored one.
QString roh(const QString &sektion, const QString &key)
{
    QSettings s(Einstellungsspeicher::dateiPfad(QStringLiteral("Torvex11")), QSettings::IniFormat);
    return s.value(sektion + QLatin1Char('/') + key, QStringLiteral("<fehlt>")).toString();
}

// Finds a descendant by object name and type. A missing or differently typed control gives null
// together with a warning that names it.
template <class T = QWidget> T *kind(QWidget *w, const char *name)
{
    T *k = w->findChild<T *>(QString::fromUtf8(name));
    if (!k)
        qWarning("control %s missing", name);
    return k;
}

// The return value tells whether the target accepted the drop; the tests here check the resulting
// settings and text instead.
bool ablegen(QWidget *ziel, const QString &text)
{
    QMimeData m;
    m.setText(text);
    // As a real drag: enter, then drop.
    QDragEnterEvent ein(QPoint(2, 2), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ziel, &ein);
    QDropEvent e(QPointF(2, 2), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ziel, &e);
    return e.isAccepted();
}

// Opens the settings dialog and lets its 200 ms pass.
FrmEinstellung *dialogBereit()
{
    FrmEinstellung *d = EinstellungenÖffnen();
    // The test clock is advanced instead of waiting, so the dialog counts as ready (see
    // fuellenUndWache) before the caller types.
    modTimer::TestUhrVorrücken(200);
    return d;
}
} // namespace

// Every test starts from the factory ini saved in initTestCase, reset defaults, an empty
// ShellAnbindung and the test clock at 0. Settings and colour dialogs still open at the end of a
// test are deleted in cleanup.
class TstFenster : public QObject {
    Q_OBJECT
    QTemporaryDir m_vorlage;

    // Lies inside the temporary directory, which lives as long as the test object.
    QString vorlage() const { return QDir(m_vorlage.path()).filePath(QStringLiteral("Torvex11.ini")); }

private slots:
    void initTestCase()
    {
        // The factory settings, written once and put back before every test.
        AlteEinstellungenÜbernehmen();
        // The template that init copies back before each test.
        QVERIFY(QFile::copy(Einstellungsspeicher::dateiPfad(QStringLiteral("Torvex11")), vorlage()));
    }

    void init()
    {
        modTimer::TestUhrEinschalten(0);
        const QString ini = Einstellungsspeicher::dateiPfad(QStringLiteral("Torvex11"));
        // Removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(ini);
        QVERIFY(QFile::copy(vorlage(), ini));
        // Defaults are reset and the hooks cleared before the restored ini is read and evaluated.
        // In this order, values an earlier test left in frmA or hooks it set do not carry over.
        EinstellungenZurücksetzen();
        anbindung = ShellAnbindung();
        EinstellungenLesen();
        ParameterAuswerten();
        // Sound folder below the data folder; tonfelderNehmenNurTonnamen fills it.
        frmA.strTonPfad = Datenordner::unterordner(QStringLiteral("Sound"));
    }
    void cleanup()
    {
        // Matched by object name, so dialogs opened through the open functions are destroyed
        // before the next test opens its own.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmEinstellung") || w->objectName() == QLatin1String("frmFarbauswahl"))
                delete w;
    }

    void startfensterNachDemStart()
    {
        FrmAFenster w;
        QCOMPARE(w.objectName(), QStringLiteral("frmA"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Torvex 1.23c"));
        // Each caption keeps the & before its mnemonic letter.
        const std::pair<const char *, const char *> knöpfe[] = {
            {"cmdTraining", "&Rennen / Training"}, {"cmdFahrerdaten", "&Fahrerdaten"},
            {"cmdAutodaten", "&Autodaten"},       {"cmdBahndaten", "Bah&ndaten"},
            {"cmdEinstellungen", "&Einstellungen"}, {"cmdAuswertung", "Renn-&Daten Auswerten"},
            {"cmdVerbinden", "&Schnittstelle Suchen"}, {"cmdCenterbetrieb", "&Centerbetrieb"},
            {"cmdEnde", "&Beenden"}};
        for (const auto &[name, text] : knöpfe)
            QCOMPARE(kind<QPushButton>(&w, name)->text(), QString::fromUtf8(text));
        QVERIFY(kind<QLineEdit>(&w, "Text2")->isReadOnly());
        QVERIFY(kind<QLabel>(&w, "Label1"));

        w.FormLoad();
        // The boot runs on the test clock. At 500 ms the splash is shown and the main window
        // hidden. At 1500 ms the progress bar stands at 40. At 2500 ms the splash is gone and the
        // main window is shown.
        modTimer::TestUhrVorrücken(500);
        QVERIFY(w.boot->isVisible());
        QCOMPARE(w.boot->windowTitle(), QStringLiteral("QZL Start"));
        QVERIFY(!w.isVisible());
        modTimer::TestUhrVorrücken(1000);
        QCOMPARE(w.boot->ProgressBar1->value(), 40);
        modTimer::TestUhrVorrücken(1000);
        QVERIFY(!w.boot->isVisible());
        QVERIFY(w.isVisible());
        // With the factory settings the port search and centre buttons stay hidden, and Text2
        // shows the data folder.
        QVERIFY(kind(&w, "cmdVerbinden")->isHidden());
        QVERIFY(kind(&w, "cmdCenterbetrieb")->isHidden());
        QVERIFY(!kind(&w, "cmdTraining")->isHidden());
        QCOMPARE(kind<QLineEdit>(&w, "Text2")->text(), Datenordner::pfad());
        QCOMPARE(kind<QLabel>(&w, "Label1")->text(), QString());
    }

    void knoepfeOeffnenFenster()
    {
        FrmAFenster w;
        QStringList log;
        anbindung.RennenTrainingÖffnen = [&] { log << "training"; };
        anbindung.FahrerdatenÖffnen = [&] { log << "fahrer"; };
        anbindung.AutodatenÖffnen = [&] { log << "auto"; };
        anbindung.BahndatenÖffnen = [&] { log << "bahn"; };
        anbindung.AuswertungÖffnen = [&] { log << "auswertung"; };
        anbindung.PortSucheStarten = [&] { log << "suche"; };
        // ProgrammBoot is set again before each click, so every button is shown to clear it on its
        // own.
        for (const char *n : {"cmdTraining", "cmdFahrerdaten", "cmdAutodaten", "cmdBahndaten"}) {
            frmA.ProgrammBoot = true;
            kind<QPushButton>(&w, n)->click();
            QCOMPARE(frmA.ProgrammBoot, false);
        }
        kind<QPushButton>(&w, "cmdAuswertung")->click();
        kind<QPushButton>(&w, "cmdVerbinden")->click();
        // One log entry per hook, in click order, shows that each button calls only its own hook.
        QCOMPARE(log, (QStringList{"training", "fahrer", "auto", "bahn", "auswertung", "suche"}));

        frmA.ProgrammBoot = true;
        // This button opens the real dialog, which is found among the top-level widgets by its
        // name.
        kind<QPushButton>(&w, "cmdEinstellungen")->click();
        QCOMPARE(frmA.ProgrammBoot, false);
        bool offen = false;
        for (QWidget *t : QApplication::topLevelWidgets())
            offen |= t->objectName() == QLatin1String("frmEinstellung") && t->isVisible();
        QVERIFY(offen);

        // cmdEnde emits beenden exactly once.
        QSignalSpy ende(&w, &FrmAFenster::beenden);
        kind<QPushButton>(&w, "cmdEnde")->click();
        QCOMPARE(ende.count(), 1);
    }

    void tastenVorDenKnoepfen()
    {
        FrmAFenster w;
        w.show();
        QStringList log;
        anbindung.AlleSpurenEin = [&] { log << "ein"; };
        anbindung.RennenTrainingÖffnen = [&] { log << "training"; };
        anbindung.SimulationZählerSetzen = [&](int n) { log << QStringLiteral("zähler %1").arg(n); };
        QWidget *knopf = kind(&w, "cmdTraining");
        // Function keys are handled while a button or Text2 has focus. The first F12 leaves
        // DemoVersion false. After F4 and F1, an F12 on Text2 sets it and Label1 shows Simulation.
        // The log holds only ein and zähler 8, so RennenTrainingÖffnen is never called.
        QTest::keyClick(knopf, Qt::Key_F12);
        QVERIFY(!frmA.DemoVersion);
        QTest::keyClick(knopf, Qt::Key_F4);
        QTest::keyClick(knopf, Qt::Key_F1);
        QTest::keyClick(kind(&w, "Text2"), Qt::Key_F12);
        QVERIFY(frmA.DemoVersion);
        QCOMPARE(kind<QLabel>(&w, "Label1")->text(), QStringLiteral("Simulation"));
        QCOMPARE(log, (QStringList{"ein", "zähler 8"}));
    }

    void achtSeiten_data()
    {
        // Each row pairs a control with its 1-based page: page n is tab index n-1 and frame
        // Frame1_n.
        QTest::addColumn<QString>("steuerelement");
        QTest::addColumn<int>("seite");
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
        const QStringList titel = {"Allgemein", "Startablauf", "Bahnstrom", "Serienrennen",
                                   "Weitere Hardware", "Darstellung", "Töne", "Speichern"};
        QCOMPARE(tabs->tabText(seite - 1), titel.at(seite - 1));
        QWidget *rahmen = d->findChild<QWidget *>(QStringLiteral("Frame1_%1").arg(seite));
        QVERIFY(rahmen);
        QWidget *s = d->findChild<QWidget *>(steuerelement);
        QVERIFY(s);
        QVERIFY(rahmen->isAncestorOf(s));
        // Choosing a tab shows its frame only. For seite 3, Frame1_3 is visible, the other seven
        // frames are hidden, and aktuelleKarte() reports 3.
        tabs->setCurrentIndex(seite - 1);
        QCOMPARE(d->aktuelleKarte(), seite);
        for (int i = 1; i <= 8; ++i)
            QCOMPARE(d->findChild<QWidget *>(QStringLiteral("Frame1_%1").arg(i))->isHidden(), i != seite);
    }

    void fuellenUndWache()
    {
        frmA.parSpuren = 4;
        frmA.AnzahlSpuren = 4;
        frmA.parNachlaufZeit = 3;
        frmA.parSprache = 2;
        FrmEinstellung *d = EinstellungenÖffnen();
        auto *spuren = kind<QLineEdit>(d, "txtSpurenzahl");
        QCOMPARE(spuren->text(), QStringLiteral("4"));
        // parSprache 2 shows GB in the language box.
        QCOMPARE(kind<QComboBox>(d, "combSprache")->currentText(), QStringLiteral("GB"));
        QCOMPARE(kind<QLineEdit>(d, "txtNachlaufZeit")->text(), QStringLiteral("3"));
        // While the dialog fills itself, typing changes nothing.
        QVERIFY(!d->bereit());
        spuren->setCursorPosition(0);
        QTest::keyClick(spuren, Qt::Key_6);
        QCOMPARE(frmA.parSpuren, int16_t(4));
        modTimer::TestUhrVorrücken(200);
        QVERIFY(d->bereit());
        // Set back to 4 because the key typed during filling may have changed the text.
        spuren->setText(QStringLiteral("4"));
        spuren->setCursorPosition(0);
        QTest::keyClick(spuren, Qt::Key_9); // types over the 4
        // The 9 is refused and the text stays 4, while the 6 typed next reaches both parSpuren and
        // AnzahlSpuren.
        QCOMPARE(frmA.parSpuren, int16_t(4));
        QCOMPARE(spuren->text(), QStringLiteral("4"));
        spuren->setCursorPosition(0);
        QTest::keyClick(spuren, Qt::Key_6);
        QCOMPARE(spuren->text(), QStringLiteral("6"));
        QCOMPARE(frmA.parSpuren, int16_t(6));
        QCOMPARE(frmA.AnzahlSpuren, int16_t(6));
        auto *nachlauf = kind<QLineEdit>(d, "txtNachlaufZeit");
        // An X in the overrun field leaves it at 3. A minus in the days field ends with text 2 and
        // parAutoDatenLöschenTage 2.
        nachlauf->selectAll();
        QTest::keyClick(nachlauf, Qt::Key_X);
        QCOMPARE(nachlauf->text(), QStringLiteral("3"));
        auto *tage = kind<QLineEdit>(d, "txtAutoLöschenTage");
        tage->selectAll();
        QTest::keyClicks(tage, QStringLiteral("-"));
        QCOMPARE(frmA.parAutoDatenLöschenTage, int16_t(2));
        QCOMPARE(tage->text(), QStringLiteral("2"));
    }

    // The board's section: off by default; switched on it is applied at
    // once, the address and its QR code are shown; a new port is applied
    // too; closing stores both settings.
    void anzeigetafel()
    {
        QStringList log;
        anbindung.TafelAnwenden = [&] { log << QStringLiteral("an %1 %2").arg(frmA.parTafelAktiv).arg(frmA.parTafelPort); };
        // The address is built from the current port, so the label shows whether a new port was
        // applied before the address was read.
        anbindung.TafelAdresse = [] { return QStringLiteral("http://10.0.0.5:%1/").arg(frmA.parTafelPort); };
        // The pattern is 21 by 21, so the pixmap width shows the scale: (21 + 8) × 4 = 116 pixels.
        anbindung.QrCode = [](const QString &) {
            QrMuster m;
            m.seite = 21;
            m.punkte.assign(21 * 21, true);
            return m;
        };
        FrmEinstellung *d = dialogBereit();
        auto *chk = kind<QCheckBox>(d, "chkTafel");
        auto *port = kind<QSpinBox>(d, "txtTafelPort");
        auto *adresse = kind<QLabel>(d, "lblTafelAdresse");
        auto *qr = kind<QLabel>(d, "picTafelQr");
        QVERIFY(chk && port && adresse && qr);
        QVERIFY(!chk->isChecked());
        QCOMPARE(port->value(), 8080);
        QVERIFY(adresse->text().isEmpty());
        // Ticking the box applies the board at once with active 1 and the factory port 8080,
        // before any close.
        chk->click();
        QCOMPARE(log, QStringList{QStringLiteral("an 1 8080")});
        QVERIFY(adresse->text().endsWith(QStringLiteral("http://10.0.0.5:8080/")));
        QCOMPARE(qr->pixmap().width(), (21 + 8) * 4);
        port->setValue(9001);
        // setValue does not emit editingFinished, so the test emits it to apply the port as
        // leaving the field would.
        emit port->editingFinished();
        QCOMPARE(log.last(), QStringLiteral("an 1 9001"));
        QVERIFY(adresse->text().endsWith(QStringLiteral(":9001/")));
        kind<QPushButton>(d, "cmdBeenden")->click();
        // Defaults are reset and the file read again, so the checked values come from the stored
        // ini and not from frmA.
        EinstellungenZurücksetzen();
        EinstellungenLesen();
        QCOMPARE(frmA.parTafelAktiv, true);
        QCOMPARE(frmA.parTafelPort, 9001);
    }

    void spracheWechseln()
    {
        int texte = 0;
        anbindung.TexteIni = [&] { ++texte; };
        QPointer<FrmEinstellung> d = EinstellungenÖffnen();
        auto *sprache = kind<QComboBox>(d, "combSprache");
        // While the dialog still fills, index 4 gives parSprache 1, TexteIni is not called and the
        // dialog stays open. Once the dialog is ready, the same index gives 5, calls TexteIni once
        // and closes the dialog.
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
        // The radio click already stores Sprache as 1, before the language changes.
        QCOMPARE(roh("Allgemein", "Sprache"), QStringLiteral("1"));
        emit sprache->activated(4);
        QCOMPARE(frmA.parSprache, int16_t(5));
        QCOMPARE(texte, 1);
        QVERIFY(!d || !d->isVisible());
        // Stored as by the close button: the next start reads them.
        QCOMPARE(roh("Allgemein", "Sprache"), QStringLiteral("5"));
        QCOMPARE(roh("Allgemein", "Spuren"), QStringLiteral("5"));
        QCOMPARE(roh("Speichern", "ErNieSpeichern"), QStringLiteral("1"));
    }

    void schliessenOhneUndMitSpeichern()
    {
        FrmEinstellung *d = dialogBereit();
        auto *spuren = kind<QLineEdit>(d, "txtSpurenzahl");
        spuren->setCursorPosition(0);
        QTest::keyClick(spuren, Qt::Key_5);
        // Esc closes the dialog and keeps AnzahlSpuren 5 in memory, while the file keeps the
        // factory 8. The reopened dialog shows 5 from memory.
        QTest::keyClick(spuren, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QCOMPARE(frmA.AnzahlSpuren, int16_t(5));
        QCOMPARE(roh("Allgemein", "Spuren"), QStringLiteral("8"));

        d = dialogBereit();
        QCOMPARE(kind<QLineEdit>(d, "txtSpurenzahl")->text(), QStringLiteral("5"));
        kind<QRadioButton>(d, "optTrNieSpeichern")->click();
        // The close button stores the lanes and the save choice. The other option of the group is
        // written as 0, and parTrNie becomes 1.
        kind<QPushButton>(d, "cmdBeenden")->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(roh("Allgemein", "Spuren"), QStringLiteral("5"));
        QCOMPARE(roh("Speichern", "TrNieSpeichern"), QStringLiteral("1"));
        QCOMPARE(roh("Speichern", "TrNachAbfrageSpeichern"), QStringLiteral("0"));
        QCOMPARE(frmA.parTrNie, int16_t(1));
    }

    void streckeProFahrzeugSetztUeberschriften()
    {
        frmA.parStrecke_RundenProFahrzeugSpeichern = 1;
        frmA.txzÜSetup4 = QStringLiteral("Reifen");
        // Merely opening the dialog with per-vehicle distance on renames headings 4 and 5 and
        // writes ÜSetup4 to the file, without any close.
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
        // These start hidden with auto delete off and no random start. The checkbox sets
        // parAutoDatenLöschen to 1 and shows Frame8. The random option sets parMitZufallszeit and
        // shows the minimum field and the limits label.
        QVERIFY(kind(d, "Frame8")->isHidden());
        QVERIFY(kind(d, "chkLöschenNachAbfrage")->isHidden());
        QVERIFY(kind(d, "txtStartZeitMin")->isHidden());
        kind<QCheckBox>(d, "chkAutoLöschen")->click();
        QCOMPARE(frmA.parAutoDatenLöschen, int16_t(1));
        QVERIFY(!kind(d, "Frame8")->isHidden());
        kind<QRadioButton>(d, "optStartZeitZufall")->click();
        QVERIFY(frmA.parMitZufallszeit);
        QVERIFY(!kind(d, "txtStartZeitMin")->isHidden());
        QVERIFY(!kind(d, "lblStartGrenzwerte")->isHidden());
    }

    void tonfelderNehmenNurTonnamen()
    {
        // The folder is emptied and then holds only Blip.wav, so the list has one entry. Tada.wav
        // in the field comes from the setting, not from the folder.
        QDir(frmA.strTonPfad).removeRecursively();
        QDir().mkpath(frmA.strTonPfad);
        QFile f(QDir(frmA.strTonPfad).filePath(QStringLiteral("Blip.wav")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        frmA.parSoundPause = QStringLiteral("Tada.wav");
        FrmEinstellung *d = dialogBereit();
        auto *liste = kind<QListWidget>(d, "ListView1");
        QCOMPARE(liste->count(), 1);
        QCOMPARE(liste->item(0)->text(), QStringLiteral("Blip.wav"));
        auto *feld = kind<QLineEdit>(d, "txtTonPause");
        QCOMPARE(feld->text(), QStringLiteral("Tada.wav"));
        // A path that is not a sound name in the list changes neither the field nor the setting;
        // Blip.wav from the list is taken into both.
        ablegen(feld, QStringLiteral("../Fehler.txt"));
        QCOMPARE(frmA.parSoundPause, QStringLiteral("Tada.wav"));
        QCOMPARE(feld->text(), QStringLiteral("Tada.wav"));
        ablegen(feld, QStringLiteral("Blip.wav"));
        QCOMPARE(frmA.parSoundPause, QStringLiteral("Blip.wav"));
        QCOMPARE(feld->text(), QStringLiteral("Blip.wav"));
    }

    void ampelvorschau()
    {
        frmA.parStarttyp = 1;
        frmA.parEinfachAmpel = true;
        FrmEinstellung *d = dialogBereit();
        // Base colour of the preview box Text<i>, looked up by its numbered name.
        auto farbe = [d](int i) { return kind<QLineEdit>(d, QStringLiteral("Text%1").arg(i).toUtf8())->palette().color(QPalette::Base); };
        QCOMPARE(farbe(1), QColor(255, 0, 0));
        QCOMPARE(farbe(5), QColor(0, 255, 0));
        QVERIFY(kind(d, "Text6")->isHidden());
        QCOMPARE(kind(d, "shpAmpel")->property("schraffiert").toBool(), false);
        auto *typ = kind<QComboBox>(d, "combStartAusgabeTyp");
        // With start type 1 and a simple light, box 1 is red, box 5 green, box 6 hidden, with no
        // hatching. Choosing index 2 changes only the preview, and red moves to box 4. parStarttyp
        // stays 1 until the close button stores 2.
        typ->setCurrentIndex(2);
        emit typ->activated(2);
        QVERIFY(farbe(1) != QColor(255, 0, 0));
        QCOMPARE(farbe(4), QColor(255, 0, 0));
        QCOMPARE(frmA.parStarttyp, int16_t(1)); // taken on closing only
        // The simple-light checkbox turns on the schraffiert property of shpAmpel.
        kind<QCheckBox>(d, "chkEinfachAmpel")->click();
        QCOMPARE(kind(d, "shpAmpel")->property("schraffiert").toBool(), true);
        kind<QPushButton>(d, "cmdBeenden")->click();
        QCOMPARE(frmA.parStarttyp, int16_t(2));
        QCOMPARE(roh("Start", "Starttyp"), QStringLiteral("2"));
    }

    void farbauswahl()
    {
        frmA.AnzahlSpuren = 4;
        FrmFarbauswahl *f = FarbauswahlÖffnen();
        // With four lanes only the fields for lanes 1 to 4 are shown.
        QVERIFY(!kind(f, "txtHiGruSpur_2")->isHidden());
        QVERIFY(!kind(f, "txtHiGruSpur_4")->isHidden());
        QVERIFY(kind(f, "txtHiGruSpur_5")->isHidden());
        QVERIFY(kind(f, "txtSchriftSpur_8")->isHidden());
        QCOMPARE(kind<QLineEdit>(f, "Text1_9")->palette().color(QPalette::Base), QColor(255, 0, 0));
        auto *erster = kind<QLineEdit>(f, "txtHiGruErster");
        QCOMPARE(erster->palette().color(QPalette::Text), QColor(0, 0, 0));
        f->farbe = 0;
        // Storing farbe 0 in txtHiGruErster sets the parameter to 0 and switches the field's text
        // from black to white.
        f->farbeAblegen(QStringLiteral("txtHiGruErster"));
        QCOMPARE(frmA.parFarbeHiGruErster, 0);
        QCOMPARE(erster->palette().color(QPalette::Text), QColor(255, 255, 255));
        // A dropped text from elsewhere is no colour.
        f->farbe = 255;
        ablegen(kind(f, "txtHiGruSpur_1"), QStringLiteral("Blip.wav"));
        QCOMPARE(frmA.parFarbeHiGruSpur1, 255);
        // The file still holds 65535 until the close button writes 0. The factory button then puts
        // 65535 back in memory only, and the file stays at 0.
        QCOMPARE(roh("Farbe", "HiGruErster"), QStringLiteral("65535"));
        kind<QPushButton>(f, "cmdBeenden")->click();
        QCOMPARE(roh("Farbe", "HiGruErster"), QStringLiteral("0"));
        f = FarbauswahlÖffnen();
        kind<QPushButton>(f, "cmdGrundeinstellung")->click();
        QCOMPARE(frmA.parFarbeHiGruErster, 65535);
        QCOMPARE(roh("Farbe", "HiGruErster"), QStringLiteral("0"));
    }

    // "Click a field, then choose a colour": the click on a field only
    // chooses it, whatever colour the mouse passed over before; each click
    // on a palette box then paints that field.  Dragging still works.
    void farbauswahlPerKlick()
    {
        frmA.AnzahlSpuren = 4;
        frmA.parFarbeHiGruSpur2 = 255;
        FrmFarbauswahl *f = FarbauswahlÖffnen();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // Colours are held as 0xBBGGRR: 0x0000FF shows as QColor(255, 0, 0) and 0x00FF00 as
        // QColor(0, 255, 0).
        auto *rot = kind<QLineEdit>(f, "Text1_9");    // 0x0000FF
        auto *gruen = kind<QLineEdit>(f, "Text1_12"); // 0x00FF00
        auto *blau = kind<QLineEdit>(f, "Text1_14");  // 0xFF0000
        auto *feld = kind<QLineEdit>(f, "txtHiGruSpur_2");
        // The mouse passes over the blue box on its way to the field.
        QTest::mouseMove(blau);
        // Hovering a box sets farbe to its value, yet the click on the field keeps
        // parFarbeHiGruSpur2 at 255; the click only marks the field as chosen and makes it bold.
        QCOMPARE(f->farbe, 0xFF0000);
        QTest::mouseClick(feld, Qt::LeftButton, {}, feld->rect().center());
        QCOMPARE(frmA.parFarbeHiGruSpur2, 255);
        QCOMPARE(f->gewähltesFeld(), QStringLiteral("txtHiGruSpur_2"));
        QVERIFY(feld->font().bold());
        QTest::mouseClick(gruen, Qt::LeftButton, {}, gruen->rect().center());
        QCOMPARE(frmA.parFarbeHiGruSpur2, 0x00FF00);
        QCOMPARE(feld->palette().color(QPalette::Base), QColor(0, 255, 0));
        // Another colour for the same field, passing over other boxes.
        QTest::mouseMove(blau);
        QTest::mouseClick(rot, Qt::LeftButton, {}, rot->rect().center());
        QCOMPARE(frmA.parFarbeHiGruSpur2, 0x0000FF);
        // Choosing another field leaves the first one alone.
        auto *erster = kind<QLineEdit>(f, "txtHiGruErster");
        // The new choice takes the bold from the old field, and the next palette click paints only
        // txtHiGruErster.
        QTest::mouseClick(erster, Qt::LeftButton, {}, erster->rect().center());
        QVERIFY(!feld->font().bold());
        QCOMPARE(frmA.parFarbeHiGruSpur2, 0x0000FF);
        QTest::mouseClick(blau, Qt::LeftButton, {}, blau->rect().center());
        QCOMPARE(frmA.parFarbeHiGruErster, 0xFF0000);
        QCOMPARE(frmA.parFarbeHiGruSpur2, 0x0000FF);
        // A colour clicked before any field is chosen paints nothing.
        delete f;
        const int32_t vorher = frmA.parFarbeHiGruSpur3;
        f = FarbauswahlÖffnen();
        QVERIFY(f->gewähltesFeld().isEmpty());
        QTest::mouseClick(kind<QLineEdit>(f, "Text1_17"), Qt::LeftButton);
        QCOMPARE(frmA.parFarbeHiGruSpur3, vorher);
    }

    // Esc closes the colour dialog as its close button does: the colours
    // are stored.  The settings dialog's Esc stores nothing.
    void farbauswahlEscSpeichert()
    {
        QPointer<FrmFarbauswahl> f = FarbauswahlÖffnen();
        f->farbe = 0x00FF00;
        f->farbeAblegen(QStringLiteral("txtHiGruRennfenster"));
        // Before Esc the file still holds the factory value for HiGruRennfenster.
        QCOMPARE(roh("Farbe", "HiGruRennfenster"), QStringLiteral("12632256"));
        QTest::keyClick(f, Qt::Key_Escape);
        // The QPointer turns null if the dialog was deleted, so a hidden dialog and a deleted one
        // both pass.
        QVERIFY(!f || !f->isVisible());
        QCOMPARE(frmA.parFarbeHiGruRennfenster, 0x00FF00);
        // Afterwards the file holds 65280, which is 0x00FF00 in decimal.
        QCOMPARE(roh("Farbe", "HiGruRennfenster"), QString::number(0x00FF00));
    }
};

ZK_TEST_MAIN(TstFenster)
#include "tst_fenster.moc"
