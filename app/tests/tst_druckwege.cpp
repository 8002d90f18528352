// The print buttons of other subsystems reach the printed reports: the
// group division window's print and the track window's print dialog.
#include "app/Verdrahtung.h"
#include "masterdata/fenster/frmBahnDaten.h"
#include "masterdata/tests/DbTestHilfe.h"
#include "race/Daten.h"
#include "race/modSound.h"
#include "results/fenster/frmDruckerAusgabe.h"
#include "series/Gruppen.h"
#include "series/SerienStart.h"
#include "series/Teilnehmer.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/modT.h"
#include "shell/modTimer.h"
#include "shell/testsupport/ZkTest.h"

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

// Each test presses a print path that goes through the wired subsystems and checks that a PDF was
// produced.
class TstDruckwege : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        EinstellungenZurücksetzen();
        // Reporting zero sound devices keeps the run from opening any audio device.
        modSound::geräteÜberschreiben = [] { return 0; };
        dbtest::frischeDatenbank();
        // The shipped text table is copied into the data folder, where TexteIni and MldIni read
        // it.
        QVERIFY(QFile::copy(QDir(Datenordner::auslieferung()).filePath(QStringLiteral("text.001")),
                            Datenordner::datei(QStringLiteral("Text.mdb"))));
        modT::TexteIni();
        modT::MldIni();
        // The wiring fills serienAnbindung; gruppenlisteDrucken checks that its print hook is set
        // before calling it.
        TorvexVerdrahten();
        modTimer::TestUhrEinschalten();
        // With no printer present, the output goes to a PDF whose path letztePdf holds.
        FrmDruckerAusgabe::druckerVorhanden = [] { return false; };
    }

    // The group list with qualifying results of the current round.
    void gruppenlisteDrucken()
    {
        AlleTeilnehmerLöschen();
        // Three riders with IDs 21 to 23 are placed in column 0 of the group table. Their round-2
        // results are 9 and 10, and 0 for the third.
        GE = GruppenDaten();
        for (int i = 1; i <= 3; ++i) {
            TN.Teilnehmer[size_t(i)].ID = int16_t(20 + i);
            TN.Teilnehmer[size_t(i)].Name = QStringLiteral("Renner%1").arg(i);
            TN.Teilnehmer[size_t(i)].QErgebnis[2] = i == 3 ? 0 : 8 + i;
            GE.zelle(i, 0) = int16_t(20 + i);
        }
        TN.QualiDatenVorhanden = true;
        // Round 2 matches the index of QErgebnis filled above, so those results are the ones
        // printed.
        Daten.Durchgang = 2;
        QVERIFY(bool(serienAnbindung.GruppenlisteDrucken));
        serienAnbindung.GruppenlisteDrucken();
        // Printing runs on the test clock, so 500 ms must pass before the PDF exists.
        modTimer::TestUhrVorrücken(500);
        const QString pdf = FrmDruckerAusgabe::letztePdf;
        QVERIFY(QFile::exists(pdf));
        QProcess p;
        // pdftotext with -layout writes the PDF's text to stdout, keeping rank, time and name on
        // one line.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // Rider 1's 9 is printed with three decimals and the locale's decimal point, while rider
        // 3's 0 is printed as "-".
        QVERIFY2(text.contains(QStringLiteral("1. 9") + QLocale().decimalPoint() + QStringLiteral("000 Renner1")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("3. - Renner3")));
        QVERIFY(text.contains(GruppenName(0)));
        FrmDruckerAusgabe::instanz()->meldung->close();
    }

    // The track window's print button opens the track print dialog.
    void bahnDruckDialog()
    {
        FrmBahnDaten *f = FrmBahnDaten::instanz();
        f->zeigen();
        f->cmdDrucken->click();
        QVERIFY(FrmDruckBahn::instanz()->isVisible());
        FrmDruckBahn::instanz()->cmdDrucken->click();
        modTimer::TestUhrVorrücken(500);
        QVERIFY(QFile::exists(FrmDruckerAusgabe::letztePdf));
        // The track print dialog stays open after printing.
        QVERIFY(FrmDruckBahn::instanz()->isVisible());
    }
};

ZK_TEST_MAIN(TstDruckwege)
#include "tst_druckwege.moc"
