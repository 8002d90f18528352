/*
 * Drives the master-data windows for drivers, cars and tracks through their widgets, found by
 * object name, and checks both what they show and what they write to the test database. Before
 * each test, init builds a fresh database with four drivers, three cars and a second track, and
 * sets the start window to track 1 with four lanes and lane 2 chosen. After each test, cleanup
 * hides every top-level window. The windows come from instanz() and are reused from test to test.
 * Hooks on StammAnbindung are replaced by lambdas that record calls, and are reset to nullptr
 * before the checks.
 */
#include "masterdata/AutoDaten.h"
#include "masterdata/BahnDaten.h"
#include "masterdata/tests/DbTestHilfe.h"
#include "shell/Einstellungen.h"
#include "masterdata/FahrerDaten.h"
#include "shell/testsupport/ZkTest.h"
#include "masterdata/fenster/frmAutoDaten.h"
#include "masterdata/fenster/frmBahnDaten.h"
#include "masterdata/fenster/frmFahrerDaten.h"
#include "shell/modTimer.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

using namespace dbtest;

// Searches all descendants of w for a child of type T with this object name. On a miss it logs the
// name and returns null, so a failing check that follows already has the missing control in the
// log.
template <class T> static T *kind(QWidget *w, const QString &name)
{
    T *k = w->findChild<T *>(name);
    if (!k)
        qWarning("control missing: %s", qPrintable(name));
    return k;
}

// Replaces a line edit's whole content as a user would. Selecting everything first makes insert
// overwrite the old text instead of adding to it. The QVERIFY inside this void helper leaves only
// the helper on failure, not the calling test.
static void tippen(QWidget *fenster, const QString &feld, const QString &text)
{
    auto *e = kind<QLineEdit>(fenster, feld);
    QVERIFY(e);
    e->setFocus();
    e->selectAll();
    e->insert(text); // as typed (keyClicks takes Latin-1 letters only)
    // Focus never leaves the field in the test, so the end of editing is signalled by hand. The
    // window's handlers for this signal (checks and storing) then run before tippen returns.
    emit e->editingFinished();
}

// click() emits the button's signals before returning, so a check on the next line already sees
// what the handler did.
static void klick(QWidget *fenster, const QString &knopf)
{
    auto *b = kind<QPushButton>(fenster, knopf);
    QVERIFY(b);
    b->click();
}

// A number with three decimals as the system shows it.
static QString systemZahl(double d)
{
    // Uses the machine's locale, not QLocale's default. So 2.0 is expected as "2.000" or "2,000",
    // depending on the system's decimal mark.
    return QLocale::system().toString(d, 'f', 3);
}

// Item texts in row order, so a whole list, including its sorting, can be compared in one step.
static QStringList einträge(QListWidget *l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// QtTest runs the private slots below in order, calling init before and cleanup after each one. A
// slot with a _data companion runs once per data row.
class TstStammdatenfenster : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. It switches modTimer to its test clock, which the track
    // tests later move on with TestUhrVorrücken.
    void initTestCase() { modTimer::TestUhrEinschalten(); }
    void init()
    {
        frischeDatenbank();
        // Drivers with ids 2, 3, 5 and 6 use cars 2, 1, 3 and 0. The doubled quote in SQL stores
        // "O'Neil Jürgen" with one apostrophe. Id 4 is left free; fahrerNeuUndUmbenennen expects
        // the new driver to get it.
        sql(QStringLiteral("INSERT INTO tblFahrer (id, name, AutoID) VALUES (2, 'Anna', 2), (3, 'O''Neil Jürgen', 1), "
                           "(5, 'Mia', 3), (6, 'max', 0)"));
        // BMW's setup1 and Citroën's setup2 are NULL. The tests use these to see how missing setup
        // values are shown and whether browsing writes them.
        sql(QStringLiteral("INSERT INTO tblAuto (id, name, setup1, setup2) VALUES (1, 'Audi', 'A1', 'A2'), "
                           "(2, 'BMW', NULL, 'B2'), (3, 'Citroën', 'C1', NULL)"));
        // A second track, "Zweite", whose NULL scale and lane length 0 must later show as empty
        // fields.
        sql(QStringLiteral("INSERT INTO tblBahnDaten (id, name, minzeit, masstab, LängeSpur1) VALUES "
                           "(2, 'Zweite', 1.5, NULL, 0)"));
        // Gives track 1 the scale and lane-1 length that bahnenBlaetternUndEingaben expects to
        // see, 32 and 1200.
        sql(QStringLiteral("UPDATE tblBahnDaten SET masstab = 32, LängeSpur1 = 1200 WHERE id = 1"));
        // Follows the direct SQL, as each test does after its own updates, before any window reads
        // the data.
        neuLesen();
        // Settings such as the setup captions are reset, so a value saved by one test is not read
        // by the next.
        EinstellungenZurücksetzen();
        // Start window state: track 1, four lanes (so lane 5's length field stays hidden) and lane
        // 2 as the lane being assigned.
        frmA.parBahnId = 1;
        frmA.AnzahlSpuren = 4;
        frmA.SpurNr = 2;
        // teilnehmerWaehlen switches participant selection on and fills the list. Both are undone
        // here so no other test opens the driver window in that mode.
        FahrerDaten::TeilnehmerWahlAktiv = false;
        StammAnbindung::teilnehmerliste().alleLoeschen();
    }
    void cleanup()
    {
        // The windows are shared instances, so hiding them here makes each test start from a
        // hidden window that its own zeigen() call then shows.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
    }

    // The list is sorted without regard to case: "max" comes before "Mia" because "a" < "i".
    // Driver 0 is not listed.
    void fahrerListeUndTasten()
    {
        FrmFahrerDaten *f = FrmFahrerDaten::instanz();
        f->zeigen();
        auto *liste = kind<QListWidget>(f, QStringLiteral("lstFahrer"));
        QCOMPARE(einträge(liste),
                 (QStringList{QStringLiteral("Anna"), QStringLiteral("Fahrer 1"), QStringLiteral("max"),
                              QStringLiteral("Mia"), QStringLiteral("O'Neil Jürgen")}));
        // Quick search "m" finds "Mia" (not "max": exact as to case).
        QTest::keyClicks(kind<QLineEdit>(f, QStringLiteral("txtEingabe")), QStringLiteral("m"));
        // Mia uses car 3, so Citroën is shown. Its NULL setup2 appears as "?" in this window.
        QCOMPARE(liste->currentItem()->text(), QStringLiteral("Mia"));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtFahrer"))->text(), QStringLiteral("Mia"));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtAuto"))->text(), QStringLiteral("Citroën"));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtSetup2"))->text(), QStringLiteral("?"));
        // Down after the last entry wraps to the first; Up before the first to the last.
        QTest::keyClick(liste, Qt::Key_PageDown);
        // With five entries, PageDown from row 4 ("Mia") stays on the last row, 4.
        QCOMPARE(liste->currentRow(), 4);
        QTest::keyClick(liste, Qt::Key_Down);
        QCOMPARE(liste->currentRow(), 0);
        QTest::keyClick(liste, Qt::Key_Up);
        QCOMPARE(liste->currentRow(), 4);
        // Driver 1 cannot be deleted.
        liste->setCurrentRow(1);
        // Row 1 is "Fahrer 1". The delete click leaves it in the list.
        klick(f, QStringLiteral("cmdLöschen"));
        QVERIFY(einträge(liste).contains(QStringLiteral("Fahrer 1")));
        // "max" can.
        liste->setCurrentRow(2);
        klick(f, QStringLiteral("cmdLöschen"));
        QVERIFY(!einträge(liste).contains(QStringLiteral("max")));
        // Once "max" is removed from row 2, "Mia" moves up into that row and becomes current.
        QCOMPARE(liste->currentItem()->text(), QStringLiteral("Mia"));
        klick(f, QStringLiteral("cmdAktualisieren"));
        // The table check comes after the save click, with driver 6 gone.
        QVERIFY(!ids(QStringLiteral("tblFahrer")).contains(6));
    }

    void fahrerNeuUndUmbenennen()
    {
        FrmFahrerDaten *f = FrmFahrerDaten::instanz();
        f->zeigen();
        klick(f, QStringLiteral("cmdNeu"));
        // Ids 0 to 3 and 5 to 6 are taken after init, and the new driver gets 4.
        QCOMPARE(f->aktID, qint64(4));
        // Apostrophe, semicolon and umlaut/ß together check that the name reaches the table and
        // the list exactly as typed.
        tippen(f, QStringLiteral("txtFahrer"), QStringLiteral("D'Artagnan; Größe"));
        klick(f, QStringLiteral("cmdAktualisieren"));
        QCOMPARE(wertInDatei(QStringLiteral("tblFahrer"), QStringLiteral("name"), 4), QStringLiteral("D'Artagnan; Größe"));
        QVERIFY(
            einträge(kind<QListWidget>(f, QStringLiteral("lstFahrer"))).contains(QStringLiteral("D'Artagnan; Größe")));
    }

    // A double-click puts the chosen driver on the lane.  Closing the
    // window assigns nothing, whichever driver is shown: opened from the
    // start window only to edit drivers, lane 1 (or the last lane chosen) is
    // still set.
    void fahrerAufSpurZuordnen_data()
    {
        // Each row gives the lane, the way the window is left (a button name, or "Doppelklick" for
        // a double-click on the list), and whether the driver must be stored for that lane.
        QTest::addColumn<int>("spur");
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<bool>("zugeordnet");
        QTest::newRow("Beenden, lane 2") << 2 << "cmdBeenden" << false;
        QTest::newRow("Beenden, lane 1 after start-up") << 1 << "cmdBeenden" << false;
        QTest::newRow("Abbrechen") << 2 << "cmdAbbrechen" << false;
        QTest::newRow("double-click") << 2 << "Doppelklick" << true;
    }
    void fahrerAufSpurZuordnen()
    {
        QFETCH(int, spur);
        QFETCH(QString, aktion);
        QFETCH(bool, zugeordnet);
        // The lane's column in tblBahnDaten, e.g. FahrerIDSpur2 for lane 2.
        const QString feld = QStringLiteral("FahrerIDSpur%1").arg(spur);
        // Value before the window opens. The rows that must not assign anything compare against
        // it.
        const QString vorher = wertInDatei(QStringLiteral("tblBahnDaten"), feld, 1);
        QStringList felder;
        // Records the driver texts handed to the race setup. The lambda captures the local list by
        // reference, so the hook is cleared again before the test can return.
        StammAnbindung::fahrerFelderSetzen = [&](const QStringList &n) { felder = n; };
        frmA.SpurNr = spur;
        FrmFahrerDaten *f = FrmFahrerDaten::instanz();
        f->zeigen();
        // The lane's stored driver is 0: driver 1 is shown.
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtFahrer"))->text(), QStringLiteral("Fahrer 1"));
        auto *liste = kind<QListWidget>(f, QStringLiteral("lstFahrer"));
        // "O'Neil Jürgen" has id 3, so a real assignment must store "3" in the lane's column.
        liste->setCurrentRow(einträge(liste).indexOf(QStringLiteral("O'Neil Jürgen")));
        if (aktion == QLatin1String("Doppelklick"))
            emit liste->itemDoubleClicked(liste->currentItem());
        else
            klick(f, aktion);
        StammAnbindung::fahrerFelderSetzen = nullptr;
        QVERIFY(!f->isVisible());
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), feld, 1), zugeordnet ? QStringLiteral("3") : vorher);
        // After the window closes, no edit to the track record may still be waiting to be written.
        QVERIFY(!modDB::RsBahn().hatAenderungen());
        if (aktion == QLatin1String("cmdBeenden")) {
            // The race setup's driver fields show the lanes as they stand.
            QCOMPARE(felder.value(spur), QStringLiteral("Fahrer 1"));
            QCOMPARE(wertInDatei(QStringLiteral("tblFahrer"), QStringLiteral("name"), 0), QStringLiteral("-"));
        }
    }

    void teilnehmerWaehlen()
    {
        // Turns on participant selection, which shows lstTeilnehmer and the add button, as the
        // next check confirms.
        FahrerDaten::TeilnehmerWahlAktiv = true;
        FrmFahrerDaten *f = FrmFahrerDaten::instanz();
        f->zeigen();
        auto *liste = kind<QListWidget>(f, QStringLiteral("lstFahrer"));
        auto *teiln = kind<QListWidget>(f, QStringLiteral("lstTeilnehmer"));
        QVERIFY(teiln->isVisible());
        liste->setCurrentRow(0); // Anna
        // Enter on the list adds the current driver: Anna moves from the driver list to the
        // participants, and the count becomes 1.
        QTest::keyClick(liste, Qt::Key_Return);
        QCOMPARE(einträge(teiln), QStringList{QStringLiteral("Anna")});
        QVERIFY(!einträge(liste).contains(QStringLiteral("Anna")));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtAnzTeilnehmer"))->text(), QStringLiteral("1"));
        // The button adds as Enter does.
        QVERIFY(kind<QPushButton>(f, QStringLiteral("cmdTeilnHinzufügen"))->isVisible());
        liste->setCurrentRow(einträge(liste).indexOf(QStringLiteral("O'Neil Jürgen")));
        klick(f, QStringLiteral("cmdTeilnHinzufügen"));
        QCOMPARE(einträge(teiln), (QStringList{QStringLiteral("Anna"), QStringLiteral("O'Neil Jürgen")}));
        QVERIFY(!einträge(liste).contains(QStringLiteral("O'Neil Jürgen")));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtAnzTeilnehmer"))->text(), QStringLiteral("2"));
        klick(f, QStringLiteral("cmdBeenden"));
        QVERIFY(!FahrerDaten::TeilnehmerWahlAktiv);
        // Beenden ends the mode and leaves the chosen drivers in teilnehmerliste in the order they
        // were added. Anna comes first with id 2.
        const QList<StammAnbindung::Teilnehmer> t = StammAnbindung::teilnehmerliste().einträge();
        QCOMPARE(t.size(), 2);
        QCOMPARE(t[0].id, qint64(2));
        QCOMPARE(t[1].name, QStringLiteral("O'Neil Jürgen"));
        // Opened for a lane assignment, the window empties the list.
        f->zeigen();
        QVERIFY(!kind<QListWidget>(f, QStringLiteral("lstTeilnehmer"))->isVisible());
        QVERIFY(!kind<QPushButton>(f, QStringLiteral("cmdTeilnHinzufügen"))->isVisible());
        QVERIFY(StammAnbindung::teilnehmerliste().einträge().isEmpty());
    }

    void autosBlaetternSchreibtNichts()
    {
        FrmAutoDaten *f = FrmAutoDaten::instanz();
        f->zeigen(); // lane 2 -> driver 1 -> car 0: the first row by name
        // Audi (setup1 "A1") -> BMW (setup1 empty) -> Citroën -> back.
        auto *grid = kind<QListWidget>(f, QStringLiteral("DataGrid1"));
        QCOMPARE(einträge(grid),
                 (QStringList{QStringLiteral("Audi"), QStringLiteral("BMW"), QStringLiteral("Citroën")}));
        // Sets the row and also emits itemClicked, as a mouse click on Audi would.
        grid->setCurrentRow(0);
        emit grid->itemClicked(grid->item(0));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtSetup1"))->text(), QStringLiteral("A1"));
        klick(f, QStringLiteral("cmdAb"));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtAuto"))->text(), QStringLiteral("BMW"));
        // BMW's NULL setup1 shows as an empty field here, not as "?" as in the driver window.
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtSetup1"))->text(), QString());
        klick(f, QStringLiteral("cmdAb"));
        // A second cmdAb reaches Citroën, whose NULL setup2 also shows as empty.
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtSetup2"))->text(), QString());
        klick(f, QStringLiteral("cmdAuf"));
        klick(f, QStringLiteral("cmdAuf"));
        // Back on Audi after two cmdAuf clicks, the save must leave both NULL fields empty. Only
        // showing them must not write "?" or anything else.
        klick(f, QStringLiteral("cmdAktualisieren"));
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup1"), 2), QString());
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup2"), 3), QString());
        // A typed change reaches its own car only.
        klick(f, QStringLiteral("cmdAb"));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtAuto"))->text(), QStringLiteral("BMW"));
        // Only setText, with no editingFinished. The change must still be kept for BMW when cmdAb
        // moves on, and must not spread to Citroën.
        kind<QLineEdit>(f, QStringLiteral("txtSetup1"))->setText(QStringLiteral("Slick"));
        klick(f, QStringLiteral("cmdAb"));
        klick(f, QStringLiteral("cmdAktualisieren"));
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup1"), 2), QStringLiteral("Slick"));
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup1"), 3), QStringLiteral("C1"));
    }

    void autoZuordnenUndSchliessen()
    {
        // Lane 2 now holds Mia (id 5), so the window opens on her car 3, Citroën.
        sql(QStringLiteral("UPDATE tblBahnDaten SET FahrerIDSpur2 = 5 WHERE id = 1"));
        neuLesen();
        FrmAutoDaten *f = FrmAutoDaten::instanz();
        f->zeigen();
        // Mia's car is shown.
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtAuto"))->text(), QStringLiteral("Citroën"));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtFahrer"))->text(), QStringLiteral("Mia"));
        // The quick search "bm" selects BMW, which has id 2.
        QTest::keyClicks(kind<QLineEdit>(f, QStringLiteral("txtEingabe")), QStringLiteral("bm"));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtAuto"))->text(), QStringLiteral("BMW"));
        klick(f, QStringLiteral("cmdBeenden"));
        QVERIFY(!f->isVisible());
        // Closing assigns the shown car to Mia, so her AutoID becomes 2.
        QCOMPARE(wertInDatei(QStringLiteral("tblFahrer"), QStringLiteral("AutoID"), 5), QStringLiteral("2"));
        // Closing fills BMW's empty setup1 with "?".
        QCOMPARE(wertInDatei(QStringLiteral("tblAuto"), QStringLiteral("setup1"), 2), QStringLiteral("?"));
        // The driver window shows the newly assigned car as well.
        QCOMPARE(FrmFahrerDaten::instanz()->txtAuto->text(), QStringLiteral("BMW"));
    }

    void autoStrichNichtLoeschbar()
    {
        FrmAutoDaten *f = FrmAutoDaten::instanz();
        f->zeigen();
        // The new car takes id 4, after car 0 and cars 1 to 3.
        klick(f, QStringLiteral("cmdNeu"));
        QCOMPARE(ids(QStringLiteral("tblAuto")), (QList<qint64>{0, 1, 2, 3, 4}));
        klick(f, QStringLiteral("cmdLöschen"));
        klick(f, QStringLiteral("cmdAktualisieren"));
        // The new car can be deleted and is gone after saving. Car 0 stays.
        QCOMPARE(ids(QStringLiteral("tblAuto")), (QList<qint64>{0, 1, 2, 3}));
        QVERIFY(AutoDaten::AutoNamenAusId(0) == QStringLiteral("-"));
        // Positions the car record set on id 0, so that AutoLoeschen is tried on car "-" and must
        // refuse (return false).
        QVERIFY(modDB::RsAuto().findeAbErster(QStringLiteral("id"), 0));
        QVERIFY(!AutoDaten::AutoLoeschen());
    }

    void setupUeberschriften_data()
    {
        // Each row gives the caption typed into the first setup header, whether the save question
        // is answered Yes, and the caption expected afterwards.
        QTest::addColumn<QString>("neu");
        QTest::addColumn<bool>("ja");
        QTest::addColumn<QString>("danach");
        QTest::newRow("ohne Änderung keine Frage") << "Reifen" << false << "Reifen";
        QTest::newRow("Änderung, Ja") << "Motor" << true << "Motor";
        QTest::newRow("Änderung, Nein") << "Motor" << false << "Reifen";
    }
    void setupUeberschriften()
    {
        QFETCH(QString, neu);
        QFETCH(bool, ja);
        QFETCH(QString, danach);
        // "Reifen" becomes the stored baseline both in memory and in the settings. Typing "Reifen"
        // again is then no change.
        frmA.txzÜSetup(1) = QStringLiteral("Reifen");
        SetupÜberschrifSpeichern();
        FrmAutoDaten::instanz()->zeigen();
        FrmSetupUeberschrift *s = FrmSetupUeberschrift::instanz();
        klick(FrmAutoDaten::instanz(), QStringLiteral("cmdÜberschriften"));
        QVERIFY(s->isVisible());
        kind<QLineEdit>(s, QStringLiteral("txtÜSetup1"))->setText(neu);
        klick(s, QStringLiteral("cmdBeenden"));
        // The question box is looked up as a named child of the caption window. Since klick has
        // already returned, it does not block the test while open.
        auto *frage = s->findChild<QMessageBox *>(QStringLiteral("frageSpeichern"));
        if (neu == QStringLiteral("Reifen")) {
            QVERIFY(!frage);
        } else {
            QVERIFY(frage);
            QVERIFY(s->isVisible());
            // The caption window stays visible until the question is answered.
            frage->button(ja ? QMessageBox::Yes : QMessageBox::No)->click();
        }
        QVERIFY(!s->isVisible());
        QCOMPARE(frmA.txzÜSetup(1), danach);
        QCOMPARE(FrmAutoDaten::instanz()->lblUe[1]->text(), danach);
        // The driver window's caption is checked only on Yes rows. The row without a question has
        // ja false, so it skips this check.
        if (ja)
            QCOMPARE(FrmFahrerDaten::instanz()->lblUe[1]->text(), danach);
        // The default "<fehlt>" can never equal an expected caption, so a missing key fails the
        // comparison.
        QCOMPARE(Einstellungsspeicher::lesen(frmA.strqzlini, QStringLiteral("Setup"), QStringLiteral("ÜSetup1"),
                                             QStringLiteral("<fehlt>")),
                 danach);
    }

    void bahnenBlaetternUndEingaben()
    {
        FrmBahnDaten *f = FrmBahnDaten::instanz();
        f->zeigen();
        // Advances the test clock by 300 before the window is checked, as the other track tests do
        // after zeigen().
        modTimer::TestUhrVorrücken(300);
        QVERIFY(!f->modifiziert);
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtFields_0"))->text(), QStringLiteral("Bahn 1"));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtFields_2"))->text(), QStringLiteral("32"));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtLängeSpur_1"))->text(), QStringLiteral("1200"));
        // Lane 5's field is hidden because init set four lanes.
        QVERIFY(!kind<QLineEdit>(f, QStringLiteral("txtLängeSpur_5"))->isVisible());
        // Browsing to "Zweite" shows its empty scale and lane length as empty
        // and writes nothing.
        klick(f, QStringLiteral("cmdAb"));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtFields_0"))->text(), QStringLiteral("Zweite"));
        // Track 2's NULL scale and its lane-1 length of 0 both show as empty.
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtFields_2"))->text(), QString());
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtLängeSpur_1"))->text(), QString());
        // A track without a best time shows neither time nor driver (no "-1s - by").
        QCOMPARE(kind<QLabel>(f, QStringLiteral("lblBestzeit"))->text(), QString());
        QCOMPARE(kind<QLabel>(f, QStringLiteral("lblBestFahrer"))->text(), QString());
        // cmdAb after the last track wraps around to track 1.
        klick(f, QStringLiteral("cmdAb")); // wraps to the first
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtFields_0"))->text(), QStringLiteral("Bahn 1"));
        QVERIFY(!f->modifiziert);
        // Browsing must neither mark the window as modified nor leave changes pending in the track
        // record set.
        QVERIFY(!modDB::RsBahn().hatAenderungen());
        // Refused entries keep the old value.
        tippen(f, QStringLiteral("txtLängeSpur_2"), QStringLiteral("40000"));
        // 40000 is refused for a lane length, and the field returns to its earlier empty text.
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtLängeSpur_2"))->text(), QString());
        tippen(f, QStringLiteral("txtFields_1"), QStringLiteral("-1"));
        // A minimum time of -1 is refused, and track 1's previous value 2 comes back as "2.000"
        // with the system decimal mark.
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtFields_1"))->text(), systemZahl(2.0));
        QVERIFY(!f->modifiziert);
        // Accepted ones are stored.
        tippen(f, QStringLiteral("txtLängeSpur_2"), QStringLiteral("320"));
        // Typed with a comma, the value is stored as 2.5 in the table, as the check after closing
        // shows.
        tippen(f, QStringLiteral("txtFields_1"), QStringLiteral("2,5"));
        QVERIFY(f->modifiziert);
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtLängeSpur_2"))->text(), QStringLiteral("320"));
        // Closing writes the accepted edits of track 1. Track 2's NULL scale stays NULL.
        klick(f, QStringLiteral("cmdClose"));
        QVERIFY(!f->isVisible());
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), QStringLiteral("LängeSpur2"), 1), QStringLiteral("320"));
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), QStringLiteral("minzeit"), 1), QStringLiteral("2.5"));
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), QStringLiteral("masstab"), 2), QString());
    }

    // Best times are stored from single precision: shown with three
    // decimals, as every lap time, never with the noise of the float.
    void bahnBestzeitenDreiStellen()
    {
        // Each value is a float widened to double and written with 17 significant digits. The
        // table then holds the float's exact value, which differs from 3.093 after about the
        // seventh digit, and the window must round it back.
        sql(QStringLiteral("UPDATE tblBahnDaten SET BestzeitSpurNr = 2, minzeit = %1, "
                           "BestZeitSpur1 = %2, BestZeitFahrerSpur1 = 'Anna', BestZeitAutoSpur1 = 'Audi', "
                           "BestZeitSpur2 = %3, BestZeitFahrerSpur2 = 'Mia', BestZeitAutoSpur2 = 'BMW' WHERE id = 1")
                .arg(double(1.8f), 0, 'g', 17)
                .arg(double(3.093f), 0, 'g', 17)
                .arg(double(2.979f), 0, 'g', 17));
        neuLesen();
        FrmBahnDaten *f = FrmBahnDaten::instanz();
        f->zeigen();
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtBestzeitSpur_1"))->text(), systemZahl(3.093));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtBestzeitSpur_2"))->text(), systemZahl(2.979));
        // Lane 3 has no best time, so its field is empty, not a formatted zero.
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtBestzeitSpur_3"))->text(), QString());
        // The label shows the best time of lane 2, because BestzeitSpurNr is 2, followed by "s -
        // ".
        QVERIFY2(kind<QLabel>(f, QStringLiteral("lblBestzeit"))->text().startsWith(systemZahl(2.979) + QStringLiteral("s - ")),
                 qPrintable(kind<QLabel>(f, QStringLiteral("lblBestzeit"))->text()));
        QCOMPARE(kind<QLineEdit>(f, QStringLiteral("txtFields_1"))->text(), systemZahl(1.8));
        // Showing the rounded time is no edit: closing asks nothing, writes nothing.
        modTimer::TestUhrVorrücken(300);
        klick(f, QStringLiteral("cmdAb"));
        klick(f, QStringLiteral("cmdAuf"));
        // Browsing away and back reloads the rounded values. They must not count as edits.
        QVERIFY(!f->modifiziert);
        QVERIFY(!modDB::RsBahn().hatAenderungen());
    }

    // Times show the decimal mark of the language the program runs in
    // (its locale, as every other time of the program), not the system's.
    void bahnZeitenImGebietsschemaDesProgramms_data()
    {
        QTest::addColumn<QLocale>("sprache");
        QTest::addColumn<QString>("punkt");
        QTest::newRow("deutsch") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral(",");
        QTest::newRow("englisch") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral(".");
    }
    void bahnZeitenImGebietsschemaDesProgramms()
    {
        QFETCH(QLocale, sprache);
        QFETCH(QString, punkt);
        // 13.093 gives the first best time two digits before the decimal mark, so the expected
        // text is "13" + mark + "093".
        sql(QStringLiteral("UPDATE tblBahnDaten SET BestzeitSpurNr = 2, minzeit = %1, "
                           "BestZeitSpur1 = %2, BestZeitFahrerSpur1 = 'Anna', BestZeitAutoSpur1 = 'Audi', "
                           "BestZeitSpur2 = %3, BestZeitFahrerSpur2 = 'Mia', BestZeitAutoSpur2 = 'BMW' WHERE id = 1")
                .arg(double(1.8f), 0, 'g', 17)
                .arg(double(13.093f), 0, 'g', 17)
                .arg(double(2.979f), 0, 'g', 17));
        neuLesen();
        // Holds the current default locale, so it can be put back after the window has been read.
        const QLocale vorher;
        QLocale::setDefault(sprache);
        FrmBahnDaten *f = FrmBahnDaten::instanz();
        f->zeigen();
        const QString best1 = kind<QLineEdit>(f, QStringLiteral("txtBestzeitSpur_1"))->text();
        const QString best2 = kind<QLineEdit>(f, QStringLiteral("txtBestzeitSpur_2"))->text();
        const QString mindest = kind<QLineEdit>(f, QStringLiteral("txtFields_1"))->text();
        const QString label = kind<QLabel>(f, QStringLiteral("lblBestzeit"))->text();
        // The default is restored before any comparison. A failing QCOMPARE returns at once and
        // would otherwise leave the changed locale for the tests that follow.
        QLocale::setDefault(vorher);
        // Three decimals, no float noise.
        QCOMPARE(best1, QStringLiteral("13") + punkt + QStringLiteral("093"));
        QCOMPARE(best2, QStringLiteral("2") + punkt + QStringLiteral("979"));
        // The float 1.8 must show with all three decimals as "1" + mark + "800", not as "1.8".
        QCOMPARE(mindest, QStringLiteral("1") + punkt + QStringLiteral("800"));
        QVERIFY2(label.startsWith(QStringLiteral("2") + punkt + QStringLiteral("979s - ")), qPrintable(label));
    }

    // Names typed by the user reach the labels as text: a best-time driver
    // "<Tom>" and a lane caption with a tag show literally.
    void namenInLabelsWieGetippt()
    {
        // Driver and car names containing angle brackets, markup and an ampersand. If shown as
        // rich text, they would be cut or formatted.
        sql(QStringLiteral("UPDATE tblBahnDaten SET BestzeitSpurNr = 1, BestZeitSpur1 = 3.5, "
                           "BestZeitFahrerSpur1 = '<Tom>', BestZeitAutoSpur1 = '<i>Käfer</i> & Co' WHERE id = 1"));
        neuLesen();
        frmA.txzÜSpur(1) = QStringLiteral("<b>Innen</b>");
        frmA.txzÜSetup(1) = QStringLiteral("<Reifen>");
        FrmBahnDaten *b = FrmBahnDaten::instanz();
        b->zeigen();
        FrmFahrerDaten *f = FrmFahrerDaten::instanz();
        f->zeigen();
        const QList<QPair<QLabel *, QString>> labels = {
            {kind<QLabel>(b, QStringLiteral("lblBestFahrer")), QStringLiteral("<Tom>")},
            {kind<QLabel>(b, QStringLiteral("lblBestAuto")), QStringLiteral("<i>Käfer</i> & Co")},
            {kind<QLabel>(b, QStringLiteral("lblLaengeSpur_1")), QStringLiteral("<b>Innen</b>")},
            {kind<QLabel>(f, QStringLiteral("lblÜ1")), QStringLiteral("<Reifen>")}};
        // Each label must show its text unchanged and use Qt::PlainText.
        for (const auto &[l, text] : labels) {
            QVERIFY(l);
            QCOMPARE(l->text(), text);
            QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->objectName()));
        }
        // Goes through all labels of the three windows. Labels whose top-level window is a
        // different widget, such as a message box, are skipped.
        for (QWidget *w : std::initializer_list<QWidget *>{b, f, FrmAutoDaten::instanz()})
            for (QLabel *l : w->findChildren<QLabel *>())
                if (l->window() == w) // not the labels of a message box
                    QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(w->objectName() + QLatin1Char('.') + l->objectName()));
    }

    void bahnBeendenMachtAktuell()
    {
        FrmBahnDaten *f = FrmBahnDaten::instanz();
        f->zeigen();
        modTimer::TestUhrVorrücken(300);
        // Browses to "Zweite" (id 2) and closes.
        klick(f, QStringLiteral("cmdAb"));
        klick(f, QStringLiteral("cmdClose"));
        // Closing makes the shown track the current one, both in the start window's parBahnId and
        // in the settings key BahnID.
        QCOMPARE(frmA.parBahnId, 2);
        QCOMPARE(Einstellungsspeicher::lesen(frmA.strqzlini, QStringLiteral("QZLDaten"), QStringLiteral("BahnID"),
                                             QStringLiteral("?")),
                 QStringLiteral("2"));
    }

    void fahrstromTasten_data()
    {
        // Each row names the window and the control that gets the keys. An empty control sends the
        // keys to the window itself.
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("control");
        QTest::newRow("Fahrer, Liste") << "frmFahrerDaten" << "lstFahrer";
        QTest::newRow("Fahrzeuge") << "frmAutoDaten" << "";
        QTest::newRow("Bahn") << "frmBahnDaten" << "";
    }
    void fahrstromTasten()
    {
        QFETCH(QString, fenster);
        QFETCH(QString, control);
        QStringList gerufen;
        // Both lambdas capture the local list by reference. They are cleared before the
        // comparison, so no later call can reach the list after the test ends.
        StammAnbindung::fahrstromAlle = [&](bool ein) { gerufen << (ein ? QStringLiteral("ein") : QStringLiteral("aus")); };
        StammAnbindung::fahrstromFensterZeigen = [&] { gerufen << QStringLiteral("fenster"); };
        QWidget *f = nullptr;
        if (fenster == QStringLiteral("frmFahrerDaten")) {
            FrmFahrerDaten::instanz()->zeigen();
            f = FrmFahrerDaten::instanz();
        } else if (fenster == QStringLiteral("frmAutoDaten")) {
            FrmAutoDaten::instanz()->zeigen();
            f = FrmAutoDaten::instanz();
        } else {
            FrmBahnDaten::instanz()->zeigen();
            f = FrmBahnDaten::instanz();
        }
        // In the driver window the keys go to the driver list. In the other windows they go to the
        // window.
        QWidget *ziel = control.isEmpty() ? f : kind<QWidget>(f, control);
        QVERIFY(ziel);
        for (Qt::Key k : {Qt::Key_F4, Qt::Key_F5, Qt::Key_F6})
            QTest::keyClick(ziel, k);
        StammAnbindung::fahrstromAlle = nullptr;
        StammAnbindung::fahrstromFensterZeigen = nullptr;
        // F4 switches all driving current on, F5 switches it off, and F6 opens the current window,
        // in that order.
        QCOMPARE(gerufen, (QStringList{QStringLiteral("ein"), QStringLiteral("aus"), QStringLiteral("fenster")}));
    }

    void bahnAbbrechen_data()
    {
        // Each row says whether the track name is edited before cancelling, and whether the save
        // question is answered Yes.
        QTest::addColumn<bool>("bearbeitet");
        QTest::addColumn<bool>("ja");
        QTest::newRow("ohne Änderung keine Frage") << false << false;
        QTest::newRow("Änderung, Ja speichert") << true << true;
        QTest::newRow("Änderung, Nein verwirft") << true << false;
    }
    void bahnAbbrechen()
    {
        QFETCH(bool, bearbeitet);
        QFETCH(bool, ja);
        FrmBahnDaten *f = FrmBahnDaten::instanz();
        f->zeigen();
        modTimer::TestUhrVorrücken(300);
        if (bearbeitet)
            tippen(f, QStringLiteral("txtFields_0"), QStringLiteral("Keller's Bahn"));
        klick(f, QStringLiteral("cmdAbbruch"));
        auto *frage = f->findChild<QMessageBox *>(QStringLiteral("frageSpeichern"));
        // The save question appears only after an edit. Cancelling an unchanged window closes it
        // without asking.
        QCOMPARE(frage != nullptr, bearbeitet);
        if (frage)
            frage->button(ja ? QMessageBox::Yes : QMessageBox::No)->click();
        QVERIFY(!f->isVisible());
        // Yes writes the edited name. No, and the case without edits, keep "Bahn 1".
        QCOMPARE(wertInDatei(QStringLiteral("tblBahnDaten"), QStringLiteral("name"), 1),
                 bearbeitet && ja ? QStringLiteral("Keller's Bahn") : QStringLiteral("Bahn 1"));
        // "No" leaves nothing pending that a later save could write.
        QVERIFY(!modDB::RsBahn().hatAenderungen());
    }
};

ZK_TEST_MAIN(TstStammdatenfenster)
#include "tst_stammdatenfenster.moc"
