// Lexivo's texts and messages windows, driven through their controls.
#include "catalogue_editor/tests/KatalogFixture.h"
#include "catalogue_editor/logik/LexivoStart.h"
#include "shell/testsupport/ZkTest.h"
#include "catalogue_editor/fenster/frmMld.h"
#include "catalogue_editor/fenster/frmTexte.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace lexivo;

namespace {
// Looks a child up by object name and type; a missing control is reported as a warning and comes
// back as null.
template <class T> T *kind(QWidget *fenster, const QString &name)
{
    T *w = fenster->findChild<T *>(name);
    if (!w)
        qWarning("control %s missing", qPrintable(name));
    return w;
}

// Columns (model positions 0..7) that a grid shows.
QList<int> sichtbar(QTableView *g)
{
    QList<int> c;
    // A column counts as shown when the grid does not hide it; the tests expect each grid to hide
    // all but one model column.
    for (int k = 0; k < g->model()->columnCount(); ++k)
        if (!g->isColumnHidden(k))
            c << k;
    return c;
}

// Catalogue numbers down the number grid.
QStringList nummern(QTableView *g)
{
    QStringList n;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        n << g->model()->index(r, 1).data().toString();
    return n;
}

QString aktuelleNr(QTableView *g)
{
    // Takes the row of the grid's current index and reads that row's number, so the three grids
    // can be compared by record; with no current index the result is empty.
    const QModelIndex i = g->selectionModel()->currentIndex();
    return i.isValid() ? g->model()->index(i.row(), 1).data().toString() : QString();
}
} // namespace

// Drives the real texts window against a fixture file; init puts modTimer on its test clock,
// deletes the error log so a test can check that none was written, and builds a fresh catalogue
// file.
class TstLexivo : public QObject {
    Q_OBJECT

    std::unique_ptr<LexivoStart> m_start;
    // Declared after m_start, so it is destroyed first; the window is built from a reference to
    // the start object and must not outlive it.
    std::unique_ptr<FrmTexte> m_fenster;

    FrmTexte *öffnen()
    {
        m_start = std::make_unique<LexivoStart>();
        m_start->start();
        m_fenster = std::make_unique<FrmTexte>(*m_start);
        m_fenster->show();
        return m_fenster.get();
    }
    void klick(QWidget *f, const QString &name) { QTest::mouseClick(kind<QPushButton>(f, name), Qt::LeftButton); }

private slots:
    void init()
    {
        modTimer::TestUhrEinschalten();
        QFile::remove(modError::dateiPfad());
        fixture::anlegen();
    }
    void cleanup()
    {
        // Window first, then start object, the same order as the member layout gives on
        // destruction.
        m_fenster.reset();
        m_start.reset();
        QFile::remove(fixture::dateiPfad());
    }

    void startDeutschLinksEnglischRechtsNachNummer()
    {
        FrmTexte *f = öffnen();
        auto *g1 = kind<QTableView>(f, QStringLiteral("DataGrid1"));
        auto *g2 = kind<QTableView>(f, QStringLiteral("DataGrid2"));
        auto *g3 = kind<QTableView>(f, QStringLiteral("DataGrid3"));
        QCOMPARE(sichtbar(g1), QList<int>{2}); // d
        QCOMPARE(sichtbar(g2), QList<int>{3}); // gb
        QCOMPARE(sichtbar(g3), QList<int>{1}); // nr
        QCOMPARE(nummern(g3), (QStringList{"001", "002", "003", "006", "007", "017", "132", "159", "210"}));
        // The first row is current on opening.
        QCOMPARE(aktuelleNr(g1), QStringLiteral("001"));
        // Own captions from the catalogue, in German.
        QCOMPARE(f->windowTitle(), QStringLiteral("Sprache"));
        QCOMPARE(kind<QPushButton>(f, QStringLiteral("cmdEnde"))->text(), QStringLiteral("&Beenden"));
        QCOMPARE(kind<QPushButton>(f, QStringLiteral("cmdAktualisieren"))->text(), QStringLiteral("&Aktualisieren"));
        QCOMPARE(kind<QLabel>(f, QStringLiteral("Label1_1"))->text(), QStringLiteral("Schnellsuche"));
        QCOMPARE(kind<QComboBox>(f, QStringLiteral("combSprache"))->currentText(), QStringLiteral("D"));
        for (int k = 1; k <= 6; ++k)
            QVERIFY(f->findChild<QPushButton *>(QStringLiteral("cmd_Tbl1_%1").arg(k)));
        // Opening must not have written anything to the error log.
        QVERIFY(!QFile::exists(modError::dateiPfad()));
    }

    void franzoesischRechtsSortiertUndSuchtFranzoesisch()
    {
        FrmTexte *f = öffnen();
        auto *g2 = kind<QTableView>(f, QStringLiteral("DataGrid2"));
        auto *g3 = kind<QTableView>(f, QStringLiteral("DataGrid3"));
        // The sixth language button of the right grid switches it to model column 7, and cmdSort_2
        // then sorts the whole set by that column.
        klick(f, QStringLiteral("cmd_Tbl2_6"));
        QCOMPARE(sichtbar(g2), QList<int>{7}); // f
        klick(f, QStringLiteral("cmdSort_2"));
        // French order (letter case ignored, "&" before the letters).
        QCOMPARE(nummern(g3), (QStringList{"132", "001", "007", "006", "017", "210", "159", "002", "003"}));
        // "v": in French order the first text not below "v*" is "Voiture";
        // the German column would have given "vor" (007) first.
        QTest::keyClicks(kind<QLineEdit>(f, QStringLiteral("txtEingabe_1")), QStringLiteral("v"));
        // Quick search from the right grid's field looks in the right grid's language and moves
        // the current row of all three grids to the same record.
        QCOMPARE(aktuelleNr(g3), QStringLiteral("003"));
        QCOMPARE(aktuelleNr(g2), QStringLiteral("003"));
        QCOMPARE(aktuelleNr(kind<QTableView>(f, QStringLiteral("DataGrid1"))), QStringLiteral("003"));
    }

    void schnellsucheW_data()
    {
        QTest::addColumn<bool>("nachDeutschSortiert");
        QTest::addColumn<QString>("buchstabe");
        QTest::addColumn<QString>("erwartet");
        // In number order "Zeit" (002) is the first text not below "w*".
        QTest::newRow("w, number order") << false << "w" << "002";
        // Upper and lower case give the same hit.
        QTest::newRow("W, number order") << false << "W" << "002";
        // Sorting by German first changes which record is the first hit, since the search runs
        // through the set in its current order.
        QTest::newRow("w, German order") << true << "w" << "003";
        QTest::newRow("s, German order") << true << "s" << "159";
    }
    void schnellsucheW()
    {
        QFETCH(bool, nachDeutschSortiert);
        QFETCH(QString, buchstabe);
        QFETCH(QString, erwartet);
        FrmTexte *f = öffnen();
        if (nachDeutschSortiert)
            klick(f, QStringLiteral("cmdSort_1"));
        // txtEingabe_0 is the search field of the left, German grid.
        QTest::keyClicks(kind<QLineEdit>(f, QStringLiteral("txtEingabe_0")), buchstabe);
        for (const char *g : {"DataGrid1", "DataGrid2", "DataGrid3"})
            QCOMPARE(aktuelleNr(kind<QTableView>(f, QLatin1String(g))), erwartet);
    }

    void vorUndZurueckLaufenRundherum()
    {
        FrmTexte *f = öffnen();
        auto *g3 = kind<QTableView>(f, QStringLiteral("DataGrid3"));
        QCOMPARE(aktuelleNr(g3), QStringLiteral("001"));
        // Up from the first row wraps to the last (210), and down from the last wraps to the
        // first; one more down is a plain step to 002.
        klick(f, QStringLiteral("cmdAuf"));
        QCOMPARE(aktuelleNr(g3), QStringLiteral("210"));
        QCOMPARE(aktuelleNr(kind<QTableView>(f, QStringLiteral("DataGrid2"))), QStringLiteral("210"));
        klick(f, QStringLiteral("cmdAb"));
        QCOMPARE(aktuelleNr(g3), QStringLiteral("001"));
        klick(f, QStringLiteral("cmdAb"));
        QCOMPARE(aktuelleNr(g3), QStringLiteral("002"));
    }

    void schliessenOhneSchreibenLaesstDateiUnveraendert()
    {
        const QByteArray vorher = fixture::pruefsumme();
        FrmTexte *f = öffnen();
        auto *g1 = kind<QTableView>(f, QStringLiteral("DataGrid1"));
        // The edit goes into the model only; closing with cmdEnde without cmdAktualisieren must
        // leave the file byte for byte the same, which the checksum compares.
        QVERIFY(g1->model()->setData(g1->model()->index(1, 2), QStringLiteral("Uhrzeit")));
        klick(f, QStringLiteral("cmdEnde"));
        QVERIFY(!f->isVisible());
        QCOMPARE(fixture::pruefsumme(), vorher);
        QCOMPARE(fixture::feld(QStringLiteral("tblTexte"), QStringLiteral("002"), QStringLiteral("d")),
                 QStringLiteral("Zeit"));
    }

    void aktualisierenSchreibtGetippteZelle()
    {
        FrmTexte *f = öffnen();
        // The window has to be active so that the cell editor opened below receives focus and the
        // typed keys.
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        auto *g2 = kind<QTableView>(f, QStringLiteral("DataGrid2"));
        const QModelIndex zelle = g2->model()->index(2, 3); // 003, gb
        g2->setCurrentIndex(zelle);
        g2->setFocus();
        g2->edit(zelle);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && g2->viewport()->isAncestorOf(editor));
        // Ctrl+A selects the cell's old text so that typing replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("Vehicle"));
        // The cell is still open when the button is pressed.
        klick(f, QStringLiteral("cmdAktualisieren"));
        // cmdAktualisieren takes the text from the open editor before writing, so the typed value
        // reaches the file.
        QCOMPARE(fixture::feld(QStringLiteral("tblTexte"), QStringLiteral("003"), QStringLiteral("gb")),
                 QStringLiteral("Vehicle"));
    }

    void meldungsfensterSchreibtBeimSchliessen()
    {
        FrmTexte *f = öffnen();
        klick(f, QStringLiteral("cmdMeldungen"));
        FrmMld *m = f->meldungsFenster();
        QVERIFY(m && m->isVisible());
        QCOMPARE(m->windowTitle(), QStringLiteral("Meldungen"));
        auto *g3 = kind<QTableView>(m, QStringLiteral("DataGrid3"));
        QCOMPARE(nummern(g3), (QStringList{"002", "001"})); // the messages window keeps the stored order
        auto *g1 = kind<QTableView>(m, QStringLiteral("DataGrid1"));
        // Row 1 of the messages grid is number 001, given the stored order above.
        QVERIFY(g1->model()->setData(g1->model()->index(1, 2), QStringLiteral("Einen Moment")));
        const QByteArray texteVorher = fixture::feld(QStringLiteral("tblTexte"), QStringLiteral("002"),
                                                     QStringLiteral("d")).toUtf8();
        // Closing the messages window writes its own table; the texts table stays as it was and
        // the texts window stays open.
        klick(m, QStringLiteral("cmdEnde"));
        QCOMPARE(fixture::feld(QStringLiteral("tblMeldungen"), QStringLiteral("001"), QStringLiteral("d")),
                 QStringLiteral("Einen Moment"));
        QCOMPARE(fixture::feld(QStringLiteral("tblTexte"), QStringLiteral("002"), QStringLiteral("d")).toUtf8(),
                 texteVorher);
        QVERIFY(f->isVisible());
    }

    void sprachlisteLiestTexteErstNachDemStartNeu()
    {
        FrmTexte *f = öffnen();
        auto *liste = kind<QComboBox>(f, QStringLiteral("combSprache"));
        auto *ende = kind<QPushButton>(f, QStringLiteral("cmdEnde"));
        // List index 1 sets parSprache 2 and index 4 sets 5, the index plus one; before the first
        // timer tick the captions stay German.
        liste->setCurrentIndex(1); // GB, before the first timer tick
        QCOMPARE(m_start->parSprache, 2);
        QCOMPARE(ende->text(), QStringLiteral("&Beenden"));
        // After 500 ms on the test clock a language change also reloads the captions, here in
        // French.
        modTimer::TestUhrVorrücken(500);
        liste->setCurrentIndex(4); // F
        QCOMPARE(m_start->parSprache, 5);
        QCOMPARE(ende->text(), QStringLiteral("&Quitter"));
        QCOMPARE(f->windowTitle(), QStringLiteral("Langue"));
    }

    void ohneKatalogdateiLeerUndNichtAngelegt()
    {
        // The fixture file is deleted before opening, so the editor runs with no catalogue at all.
        QFile::remove(fixture::dateiPfad());
        FrmTexte *f = öffnen();
        QCOMPARE(kind<QTableView>(f, QStringLiteral("DataGrid1"))->model()->rowCount(), 0);
        QVERIFY(kind<QPushButton>(f, QStringLiteral("cmdEnde"))->text().isEmpty());
        // Every control is used once with nothing loaded; none of them may create the file or
        // write to the error log.
        klick(f, QStringLiteral("cmdAb"));
        klick(f, QStringLiteral("cmdSort_1"));
        QTest::keyClicks(kind<QLineEdit>(f, QStringLiteral("txtEingabe_0")), QStringLiteral("w"));
        klick(f, QStringLiteral("cmdAktualisieren"));
        klick(f, QStringLiteral("cmdEnde"));
        QVERIFY(!QFile::exists(fixture::dateiPfad()));
        QVERIFY(!QFile::exists(modError::dateiPfad()));
    }

    void schreibfehlerGehtInsFehlerprotokoll()
    {
        FrmTexte *f = öffnen();
        auto *g1 = kind<QTableView>(f, QStringLiteral("DataGrid1"));
        QVERIFY(g1->model()->setData(g1->model()->index(0, 2), QStringLiteral("Ende")));
        // The table vanishes under the editor (another program rebuilt the file).
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stoeren"));
            db.setDatabaseName(fixture::dateiPfad());
            QVERIFY(db.open());
            QSqlQuery q(db);
            // Renaming the table through a separate connection makes the editor's next write fail.
            QVERIFY(q.exec(QStringLiteral("ALTER TABLE tblTexte RENAME TO tblAlt")));
            db.close();
        }
        // The connection is removed only after the block has destroyed its database and query
        // objects.
        QSqlDatabase::removeDatabase(QStringLiteral("stoeren"));
        klick(f, QStringLiteral("cmdAktualisieren"));
        QFile log(modError::dateiPfad());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString inhalt = QString::fromUtf8(log.readAll());
        // The failed write is logged under the tag of the update button's handler; the log's
        // content is printed if the check fails.
        QVERIFY2(inhalt.contains(QStringLiteral("frmTexte.cmdAktualisieren_Click ")), qPrintable(inhalt));
        QVERIFY(f->isVisible()); // the editor goes on
    }
};

ZK_TEST_MAIN(TstLexivo)
#include "tst_lexivo.moc"
