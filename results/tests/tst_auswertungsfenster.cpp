// The evaluation window: race list and navigation, race data, deleting one
// or all races (asked first, each race whole or gone), show, export with
// the file-exists window and a failed write, and the lap-time chart.
//
// With ZK_BILDER set to a folder, the window with its chart is saved there
// as "auswertung.png" (the picture of the documentation).
#include "results/Bericht.h"
#include "results/Export.h"
#include "results/fenster/Rundenzeitdiagramm.h"
#include "results/fenster/frmAuswertung.h"
#include "results/fenster/frmBildschirm.h"
#include "results/fenster/frmDruckerAusgabe.h"
#include "results/tests/AuswertungTestHilfe.h"
#include "shell/fenster/frmMeldung.h"
#include "shell/modTimer.h"
#include "shell/testsupport/ZkTest.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QProcess>
#include <QTableView>

using namespace auswtest;

namespace {
QStringList fragen;
bool antwort = true;
QStringList meldungen;

void dreiRennen()
{
    rennen(1, QStringLiteral("Montag"), QStringLiteral("Freies Training"), -1, QStringLiteral(" "));
    ergebnis(1, QStringLiteral("Anna"), 3, 15.3, 1);
    lauf(1, QStringLiteral("Anna"), 1, 1, 1, {5.0, 5.1, 5.2});
    rennen(2, QStringLiteral("Dienstag"), QStringLiteral("Einzellauf"), 6, QStringLiteral("Runden"),
           QStringLiteral("Rundenrennen"));
    ergebnis(2, QStringLiteral("Anna"), 6, 31.5, 1);
    ergebnis(2, QStringLiteral("Bert"), 6, 32.75, 2);
    lauf(2, QStringLiteral("Anna"), 1, 1, 1, {5.6, 5.2, 5.0, 5.4, 4.9, 5.4}, {4});
    lauf(2, QStringLiteral("Bert"), 1, 1, 2, {5.9, 5.5, 5.3, 5.5, 5.35, 5.2}, {4});
    rennen(3, QStringLiteral("Mittwoch"), QStringLiteral("Einzellauf"), 3, QStringLiteral("Runden"));
    ergebnis(3, QStringLiteral("Cleo"), 3, 15.0, 1);
    lauf(3, QStringLiteral("Cleo"), 1, 1, 3, {5.0, 5.0, 5.0});
}

qint64 zeilenVon(qint64 id)
{
    qint64 n = 0;
    for (const char *t : {"Ergebnis", "FahrerLaufErgTab", "SpurErgebnis", "ZeitTab"})
        n += ergtest::anzahl(QString::fromLatin1(t), QStringLiteral("rennenid = %1").arg(id));
    return n;
}
} // namespace

class TstAuswertungsfenster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ergtest::frisch();
        katalogLaden();
        FrmAuswertung::Frage = [](const QString &t) {
            fragen << t;
            return antwort;
        };
        FrmAuswertung::Meldung = [](const QString &t) { meldungen << t; };
        FrmAuswertung::Fahrstromtaste = [](int) { return false; };
        FrmBildschirm::Fahrstromtaste = [](int) { return false; };
        FrmMeldungDatei::Überschreibe = [](const QString &p) { FrmAuswertung::instanz()->Überschreibe(p); };
    }
    void init()
    {
        FrmAuswertung::instanz()->close();
        ergtest::frisch();
        optionenGrund();
        fragen.clear();
        meldungen.clear();
        antwort = true;
    }

    // Only the placeholder: the race-data frame hidden, the placeholder's
    // name shown; showing and deleting do nothing.
    void leereDatenbank()
    {
        FrmAuswertung::öffnen();
        FrmAuswertung *f = FrmAuswertung::instanz();
        QCOMPARE(f->anzahlRennen(), 1);
        QCOMPARE(f->aktuelleId(), qint64(-1));
        QVERIFY(!f->fraRennen->isVisible());
        QCOMPARE(f->txtRennen->text(), QStringLiteral("Default"));
        FrmBildschirm::instanz()->hide();
        f->cmdBildschirm->click();
        QVERIFY(!FrmBildschirm::instanz()->isVisible());
        f->cmdLöschen->click();
        f->cmdAllesLöschen->click();
        QVERIFY(fragen.isEmpty());
        QCOMPARE(ergtest::anzahl(QStringLiteral("Rennen")), qint64(1));
    }

    // The last race is current; cmdAb wraps to the first, cmdAuf to the last.
    void navigation()
    {
        dreiRennen();
        FrmAuswertung::öffnen();
        FrmAuswertung *f = FrmAuswertung::instanz();
        QCOMPARE(f->aktuelleId(), qint64(3));
        QVERIFY(f->fraRennen->isVisible());
        QCOMPARE(f->txtRennen->text(), QStringLiteral("Mittwoch"));
        QCOMPARE(f->txtRennTyp->text(), QStringLiteral("Einzellauf"));
        QCOMPARE(f->txtVorgabe->text(), QStringLiteral("3 Runden"));
        f->cmdAb->click();
        QCOMPARE(f->aktuelleId(), qint64(-1));
        QCOMPARE(f->txtRennen->text(), QStringLiteral("Default"));
        f->cmdAb->click();
        QCOMPARE(f->aktuelleId(), qint64(1));
        QCOMPARE(f->txtVorgabe->text(), QStringLiteral("-1  "));
        f->cmdAuf->click();
        f->cmdAuf->click();
        QCOMPARE(f->aktuelleId(), qint64(3));
        f->cmdAuf->click();
        QCOMPARE(f->aktuelleId(), qint64(2));
        QCOMPARE(f->txtRennTyp->text(), QStringLiteral("Einzellauf - Rundenrennen"));
        // A click into the list.
        emit f->datgridRennen->clicked(f->datgridRennen->model()->index(1, 0));
        QCOMPARE(f->aktuelleId(), qint64(1));
        QCOMPARE(f->datgridRennen->model()->index(1, 0).data().toString(), QStringLiteral("Montag"));
    }

    // Name, date and time are edited and saved; an empty name becomes
    // "Rennen" + id.
    void bearbeiten()
    {
        dreiRennen();
        FrmAuswertung::öffnen();
        FrmAuswertung *f = FrmAuswertung::instanz();
        QVERIFY(!f->cmdSpeichern->isVisible());
        f->txtRennen->setFocus();
        f->txtRennen->selectAll();
        QTest::keyClicks(f->txtRennen, QStringLiteral("Finale"));
        QVERIFY(f->cmdSpeichern->isVisible());
        f->txtUhrzeit->setText(QStringLiteral("20:15"));
        f->cmdSpeichern->click();
        QVERIFY(!f->cmdSpeichern->isVisible());
        QCOMPARE(dbtest::wertInDatei(QStringLiteral("Rennen"), QStringLiteral("name"), 3), QStringLiteral("Finale"));
        QCOMPARE(dbtest::wertInDatei(QStringLiteral("Rennen"), QStringLiteral("uhrzeit"), 3), QStringLiteral("20:15"));
        QCOMPARE(f->datgridRennen->model()->index(3, 0).data().toString(), QStringLiteral("Finale"));
        f->txtRennen->clear();
        f->cmdSpeichern->click();
        QCOMPARE(dbtest::wertInDatei(QStringLiteral("Rennen"), QStringLiteral("name"), 3), QStringLiteral("Rennen3"));
    }

    // Deleting one race asks first; No keeps it, Yes removes it with all its
    // rows, the others untouched.
    void einRennenLoeschen()
    {
        dreiRennen();
        FrmAuswertung::öffnen();
        FrmAuswertung *f = FrmAuswertung::instanz();
        f->rennenWaehlen(2);
        const qint64 andere = zeilenVon(1) + zeilenVon(3);
        antwort = false;
        f->cmdLöschen->click();
        QCOMPARE(fragen.size(), 1);
        QVERIFY(fragen[0].contains(QStringLiteral("Dienstag")));
        QCOMPARE(ergtest::anzahl(QStringLiteral("Rennen"), QStringLiteral("id = 2")), qint64(1));
        antwort = true;
        f->cmdLöschen->click();
        QCOMPARE(ergtest::anzahl(QStringLiteral("Rennen"), QStringLiteral("id = 2")), qint64(0));
        QCOMPARE(zeilenVon(2), qint64(0));
        QCOMPARE(zeilenVon(1) + zeilenVon(3), andere);
        QCOMPARE(f->anzahlRennen(), 3);
        QCOMPARE(f->aktuelleId(), qint64(3));
        // The placeholder is never deleted.
        f->rennenWaehlen(-1);
        f->cmdLöschen->click();
        QCOMPARE(fragen.size(), 2);
        QCOMPARE(ergtest::anzahl(QStringLiteral("Rennen"), QStringLiteral("id = -1")), qint64(1));
    }

    // Deleting all asks with the count; a progress bar runs over the races;
    // closing the window half-way leaves every race whole or gone.
    void allesLoeschen()
    {
        dreiRennen();
        FrmAuswertung::öffnen();
        FrmAuswertung *f = FrmAuswertung::instanz();
        antwort = false;
        f->cmdAllesLöschen->click();
        QCOMPARE(fragen.size(), 1);
        QVERIFY(fragen[0].contains(QStringLiteral(" 3 ")));
        QVERIFY(!f->löschtAlle());

        // One race per tick on the test clock; closed after the first.
        const qint64 zeilen1 = zeilenVon(1), zeilen2 = zeilenVon(2);
        antwort = true;
        modTimer::TestUhrEinschalten();
        f->cmdAllesLöschen->click();
        QVERIFY(f->löschtAlle());
        QVERIFY(f->ProgressBar1->isVisible());
        QCOMPARE(f->ProgressBar1->maximum(), 3);
        modTimer::TestUhrVorrücken(1);
        QCOMPARE(f->ProgressBar1->value(), 1);
        QCOMPARE(f->Label1->text(), QStringLiteral("1 von 3 Rennen gelöscht"));
        QCOMPARE(ergtest::anzahl(QStringLiteral("Rennen"), QStringLiteral("id = 3")), qint64(0));
        QCOMPARE(zeilenVon(3), qint64(0));
        f->close();
        modTimer::TestUhrVorrücken(10);
        QCOMPARE(zeilenVon(1), zeilen1);
        QCOMPARE(zeilenVon(2), zeilen2);
        QCOMPARE(ergtest::anzahl(QStringLiteral("Rennen")), qint64(3));

        // Again to the end: only the placeholder is left, no result rows.
        FrmAuswertung::öffnen();
        f->cmdAllesLöschen->click();
        QVERIFY(fragen.last().contains(QStringLiteral(" 2 ")));
        modTimer::TestUhrVorrücken(10);
        QVERIFY(!f->löschtAlle());
        QVERIFY(!f->ProgressBar1->isVisible());
        QCOMPARE(dbtest::ids(QStringLiteral("Rennen")), (QList<qint64>{-1}));
        for (const char *t : {"Ergebnis", "FahrerLaufErgTab", "SpurErgebnis", "ZeitTab"})
            QCOMPARE(ergtest::anzahl(QString::fromLatin1(t)), qint64(0));
        QCOMPARE(f->anzahlRennen(), 1);
        QCOMPARE(f->aktuelleId(), qint64(-1));
        QVERIFY(meldungen.isEmpty());
    }

    // Show: the output window takes the evaluation lines; the options are
    // settings written at once.
    void anzeigenUndOptionen()
    {
        dreiRennen();
        FrmAuswertung::öffnen();
        FrmAuswertung *f = FrmAuswertung::instanz();
        f->rennenWaehlen(2);
        QVERIFY(f->optKurzErgebnis->isChecked());
        QVERIFY(!f->chkSortNachZeit->isVisible());
        f->optErgMitZeiten->click();
        QCOMPARE(frmA.parErgZeit, int16_t(1));
        QCOMPARE(frmA.parErgKurz, int16_t(0));
        QVERIFY(f->chkSortNachZeit->isVisible());
        f->cmdBildschirm->click();
        FrmBildschirm *b = FrmBildschirm::instanz();
        QVERIFY(b->isVisible());
        QCOMPARE(b->txtName->text(), QStringLiteral("Dienstag"));
        QStringList erwartet = Bericht::Auswertung(2);
        for (QString &s : erwartet)
            if (s.isEmpty())
                s = QStringLiteral(" ");
        QCOMPARE(b->zeilen(), erwartet);
        QVERIFY(b->zeilen().contains(QStringLiteral("       5.600/001   5.200/002   5.000/003   5.400c004   4.900/005")));
        b->close();
    }

    // Print from the output window without a printer: a PDF of the lines,
    // the chart shown beside on a page of its own.
    void drucken()
    {
        dreiRennen();
        FrmAuswertung::öffnen();
        FrmAuswertung *f = FrmAuswertung::instanz();
        f->rennenWaehlen(2);
        if (!f->cmdDiagramm->isChecked())
            f->cmdDiagramm->click();
        f->cmdBildschirm->click();
        FrmDruckerAusgabe::druckerVorhanden = [] { return false; };
        FrmDruckerAusgabe::letztePdf.clear();
        if (!modTimer::TestUhrAktiv())
            modTimer::TestUhrEinschalten();
        FrmBildschirm::instanz()->cmdDrucken->click();
        modTimer::TestUhrVorrücken(1000);
        const QString pdf = FrmDruckerAusgabe::letztePdf;
        QVERIFY2(QFile::exists(pdf), qPrintable(FrmDruckerAusgabe::letzterFehler));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            QSKIP("pdftotext is not installed");
        const QStringList seiten = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
        QVERIFY(seiten.value(0).contains(QStringLiteral("Dienstag")));
        QVERIFY(seiten.value(0).simplified().contains(QStringLiteral("1 Anna 6.00 31.50")));
        QVERIFY(seiten.size() >= 2); // the chart's page
        f->cmdDiagramm->click();
        FrmBildschirm::instanz()->close();
    }

    // Export: written, the closing message; the second time the file-exists
    // window with message 2, confirming overwrites; a failed write is told
    // and not reported as exported.
    void exportieren()
    {
        dreiRennen();
        FrmAuswertung::öffnen();
        FrmAuswertung *f = FrmAuswertung::instanz();
        f->rennenWaehlen(2);
        const QString pfad = Export::pfadFuer(2);
        QFile::remove(pfad);
        FrmMeldung::instanz()->hide();
        f->cmdExport->click();
        QVERIFY(QFile::exists(pfad));
        QVERIFY(FrmMeldung::sichtbar());
        QCOMPARE(FrmMeldung::Text, Export::erfolgsText(pfad));
        FrmMeldung::instanz()->hide();
        QFile::resize(pfad, 0);
        f->cmdExport->click();
        FrmMeldungDatei *d = FrmMeldungDatei::instanz();
        QVERIFY(d->isVisible());
        QCOMPARE(d->Label1->text(), modT::meldung(2));
        QCOMPARE(d->Text1->text(), QFileInfo(pfad).fileName());
        d->cmdUeberschreiben->click();
        QVERIFY(!d->isVisible());
        QVERIFY(QFileInfo(pfad).size() > 0);
        QVERIFY(meldungen.isEmpty());

        // A folder where the file would go: the write fails.
        FrmMeldung::instanz()->hide();
        f->rennenWaehlen(3);
        const QString p3 = Export::pfadFuer(3);
        QVERIFY(QDir().mkpath(p3));
        f->Überschreibe(p3);
        QCOMPARE(meldungen.size(), 1);
        QVERIFY(meldungen[0].startsWith(modT::text(742)));
        QVERIFY(!FrmMeldung::sichtbar());
        QDir(p3).removeRecursively();
    }

    // The lap-time chart: a line per driver of the heat, caution laps and
    // best laps marked, hover text with driver, heat, lap and time.
    void rundenzeitdiagramm()
    {
        dreiRennen();
        FrmAuswertung::öffnen();
        FrmAuswertung *f = FrmAuswertung::instanz();
        f->rennenWaehlen(2);
        f->resize(1180, 720);
        f->cmdDiagramm->click();
        Rundenzeitdiagramm *d = f->diagramm;
        QVERIFY(d->isVisible());
        QCOMPARE(d->anzahlLinien(), 2);
        QCOMPARE(d->anzahlChaospunkte(), 2);
        QCOMPARE(d->anzahlBestpunkte(), 2);
        d->punktBeruehrt(QPointF(5.02, 4.93), true);
        QCOMPARE(d->hinweis(), QStringLiteral("Anna, Lauf 1 – Runde 5: 4.900 s"));
        // Best laps are taken outside a caution.
        const auto reihen = Rundenzeiten::Reihen(2);
        QCOMPARE(reihen.size(), size_t(2));
        QCOMPARE(reihen[1].runden[size_t(reihen[1].beste)].nr, 6);
        QVERIFY(reihen[0].runden[3].chaos);
        // Another race follows the list.
        f->rennenWaehlen(3);
        QCOMPARE(d->anzahlLinien(), 1);
        QCOMPARE(d->anzahlChaospunkte(), 0);
        f->rennenWaehlen(2);
        QTest::qWait(50);
        const QString ordner = qEnvironmentVariable("ZK_BILDER");
        if (!ordner.isEmpty()) {
            const QImage bild = f->grab().toImage();
            QVERIFY(bild.save(QDir(ordner).filePath(QStringLiteral("auswertung.png"))));
        }
    }
};

ZK_TEST_MAIN(TstAuswertungsfenster)
#include "tst_auswertungsfenster.moc"
