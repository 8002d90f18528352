/*
 * Tests the message window FrmMeldung and the file dialog FrmMeldungDatei. An error written with
 * FehlerEintragen adds a four-line log and, when frmA.parFehlerNurFenster is set, shows the
 * message window for one second. Other notices hide after 2 s, 1 s or 0.5 s, depending on the
 * static flags, or stay until OK is clicked. Time is advanced with modTimer::TestUhrVorrücken, and
 * init deletes the log, clears the flags and hides the window, so each test starts from the same
 * state. Export names are reduced to a plain file name inside the Export folder.
 */
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/testsupport/ZkTest.h"
#include "shell/fenster/frmMeldung.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Returns the error log split at CRLF, or an empty list when there is no log file. The empty piece
// after the final CRLF is dropped: "a\r\nb\r\n" gives a and b.
static QStringList logZeilen()
{
    QFile f(modError::dateiPfad());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList z = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

class TstMeldefenster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The test clock is switched on before the window is set up, so the hide times in the
        // tests below are driven by TestUhrVorrücken.
        modTimer::TestUhrEinschalten();
        MeldungsfensterEinrichten();
    }
    void init()
    {
        // Deleting the log means logZeilen sees only the entry from the current test, which the
        // size check of 4 depends on.
        QFile::remove(modError::dateiPfad());
        frmA.parFehlerNurFenster = 0;
        FrmMeldung::timer2s = FrmMeldung::timer1s = FrmMeldung::timer0s5 = false;
        FrmMeldung::instanz()->hide();
    }

    void fehlerfenster_data()
    {
        QTest::addColumn<int>("schalter");
        QTest::addColumn<bool>("gezeigt");
        QTest::newRow("parFehlerNurFenster 0") << 0 << false;
        QTest::newRow("parFehlerNurFenster 1") << 1 << true;
    }
    void fehlerfenster()
    {
        QFETCH(int, schalter);
        QFETCH(bool, gezeigt);
        frmA.parFehlerNurFenster = int16_t(schalter);
        // Even a notice with timer2s shown before must not stretch the
        // error window's one second.
        FrmMeldung::timer2s = true;
        FehlerText = QStringLiteral("frmRennFenster.Timer1_Timer Überlauf 6");
        FehlerEintragen();
        const QStringList z = logZeilen();
        // The four lines are the heading, a single-blank line, line z[2] and the error text. z[2]
        // is not compared alone; it must reappear in the window text below.
        QCOMPARE(z.size(), 4);
        QCOMPARE(z[0], QStringLiteral("Fehleraufzeichnung"));
        QCOMPARE(z[1], QStringLiteral(" "));
        QCOMPARE(z[3], QStringLiteral("frmRennFenster.Timer1_Timer Überlauf 6"));
        FrmMeldung *f = FrmMeldung::instanz();
        QCOMPARE(f->isVisible(), gezeigt);
        if (!gezeigt)
            return;
        // Shown without a modal loop: this code runs on at once.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // The stored Text joins the two lines with CR, while the text box shows them joined with
        // LF.
        QCOMPARE(FrmMeldung::Text, z[2] + QLatin1Char('\r') + z[3]);
        QCOMPARE(f->Text1->toPlainText(), z[2] + QLatin1Char('\n') + z[3]);
        // Visible after 999 ms and hidden after one more: exactly 1000 ms, even with timer2s set.
        modTimer::TestUhrVorrücken(999);
        QVERIFY(f->isVisible());
        modTimer::TestUhrVorrücken(1);
        QVERIFY(!f->isVisible());
    }

    void zeitschalter_data()
    {
        QTest::addColumn<bool>("t2");
        QTest::addColumn<bool>("t1");
        QTest::addColumn<bool>("t05");
        QTest::addColumn<int>("ms");
        // When several flags are set the shortest time wins, as the rows show: 2 s with 1 s gives
        // 1 s, and all three give 0.5 s. With no flag the window waits for OK.
        QTest::newRow("keiner: bleibt bis OK") << false << false << false << 0;
        QTest::newRow("2 s") << true << false << false << 2000;
        QTest::newRow("2 s und 1 s: 1 s") << true << true << false << 1000;
        QTest::newRow("alle: 0,5 s") << true << true << true << 500;
    }
    void zeitschalter()
    {
        QFETCH(bool, t2);
        QFETCH(bool, t1);
        QFETCH(bool, t05);
        QFETCH(int, ms);
        FrmMeldung::timer2s = t2;
        FrmMeldung::timer1s = t1;
        FrmMeldung::timer0s5 = t05;
        FrmMeldung::zeigen(QStringLiteral("Spur 3 aus"));
        FrmMeldung *f = FrmMeldung::instanz();
        QCOMPARE(f->Text1->toPlainText(), QStringLiteral("Spur 3 aus"));
        QVERIFY(f->isVisible());
        if (ms == 0) {
            // A whole minute passes without hiding the window, so only cmdOk closes it.
            modTimer::TestUhrVorrücken(60000);
            QVERIFY(f->isVisible());
            f->cmdOk->click();
            QVERIFY(!f->isVisible());
        } else {
            // Checks the boundary: still visible at ms - 1, hidden at exactly ms.
            modTimer::TestUhrVorrücken(ms - 1);
            QVERIFY(f->isVisible());
            modTimer::TestUhrVorrücken(1);
            QVERIFY(!f->isVisible());
        }
        // The flags survive the window.
        QCOMPARE(FrmMeldung::timer2s, t2);
    }

    void exportPfad_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("name");
        // exportPfad keeps only the last name part, with a slash or a backslash as separator, and
        // places it in the Export folder. Input that leaves no name, such as "/tmp/", "..", or
        // blanks, gives an empty string.
        QTest::newRow("Name") << "Rennen 12.csv" << "Rennen 12.csv";
        QTest::newRow("Pfad im Export") << "/irgendwo/Export/a.csv" << "a.csv";
        QTest::newRow("hinauf") << "../../etc/passwd" << "passwd";
        QTest::newRow("Windows-Pfad") << "C:\\Daten\\Lauf.csv" << "Lauf.csv";
        QTest::newRow("Ordner allein") << "/tmp/" << "";
        QTest::newRow("Punkte") << ".." << "";
        QTest::newRow("leer") << "  " << "";
    }
    void exportPfad()
    {
        QFETCH(QString, eingabe);
        QFETCH(QString, name);
        const QString p = FrmMeldungDatei::exportPfad(eingabe);
        if (name.isEmpty()) {
            QVERIFY(p.isEmpty());
            return;
        }
        const QString export_ = Datenordner::unterordner(QStringLiteral("Export"));
        QCOMPARE(p, QDir(export_).filePath(name));
        // The result lies directly in the Export folder, so a leading "../../" cannot lead outside
        // it.
        QCOMPARE(QFileInfo(p).absolutePath(), QFileInfo(export_).absoluteFilePath());
    }

    void ueberschreibenFragen()
    {
        QStringList gewaehlt;
        // The callback records the chosen path in place of any writing, so the test sees what
        // would be overwritten.
        FrmMeldungDatei::Überschreibe = [&](const QString &p) { gewaehlt << p; };
        FrmMeldungDatei::Text = QStringLiteral("Datei existiert");
        FrmMeldungDatei::Pfad =
            QDir(Datenordner::unterordner(QStringLiteral("Export"))).filePath(QStringLiteral("x.csv"));
        FrmMeldungDatei::zeigen();
        FrmMeldungDatei *f = FrmMeldungDatei::instanz();
        QVERIFY(f->isVisible());
        QCOMPARE(f->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), FrmMeldungDatei::Pfad);
        auto *über = f->findChild<QPushButton *>(QStringLiteral("cmdÜberschreiben"));
        QVERIFY(über);
        // A name that leaves no file keeps the window open.
        f->Text1->setText(QStringLiteral("../"));
        über->click();
        QVERIFY(f->isVisible());
        QVERIFY(gewaehlt.isEmpty());
        // Reduced to geheim.csv inside the Export folder, which is what the callback receives.
        f->Text1->setText(QStringLiteral("../../geheim.csv"));
        über->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(gewaehlt, QStringList{QDir(Datenordner::unterordner(QStringLiteral("Export")))
                                           .filePath(QStringLiteral("geheim.csv"))});
        // Cancel closes and chooses nothing.
        FrmMeldungDatei::zeigen();
        f->findChild<QPushButton *>(QStringLiteral("cmdAbbrechen"))->click();
        QVERIFY(!f->isVisible());
        // Still one entry: cancelling added no path.
        QCOMPARE(gewaehlt.size(), 1);
    }
};

ZK_TEST_MAIN(TstMeldefenster)
#include "tst_meldefenster.moc"
