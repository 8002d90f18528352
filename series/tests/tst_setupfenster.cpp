// The setup window offscreen, driven by its control names.
#include "series/tests/SetupFixture.h"
#include "shell/testsupport/Lesbarkeit.h"
#include "shell/testsupport/ZkTest.h"
#include "series/fenster/frmRennEinstellung.h"
#include "series/fenster/frmTrainingStarten.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace setuptest;

namespace {
template <class T> T *ctl(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromUtf8(name));
    if (!c)
        qWarning("control %s missing", name);
    return c;
}

// Types over the whole text of a number box.
void tippen(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

// The box gets a whole new text at once (as by pasting).
void einfügen(QLineEdit *e, const QString &text)
{
    e->setText(text);
    emit e->textEdited(text);
}
} // namespace

class TstSetupFenster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        modTimer::TestUhrEinschalten();
        datenbankUndKatalog(2);
        sql(QStringLiteral("DELETE FROM tblBahnDaten"));
        sql(QStringLiteral("INSERT INTO tblBahnDaten (id, name, minzeit) VALUES (1, 'Alpha', 1.5)"));
        sql(QStringLiteral("INSERT INTO tblBahnDaten (id, name, minzeit) VALUES (2, 'Beta', 2)"));
        QVERIFY(modDB::RsBahn().öffnen(modDB::verbindungsName(), QStringLiteral("tblBahnDaten")));
    }
    void init()
    {
        frisch();
        frmA.parBahnId = 1;
        TrainingWählen(true);
        FreiesTrainingWählen(true);
        TrainingEinheitWählen(Einheit::Minuten);
        SerienrennenWählen(false);
        RennEinheitWählen(Einheit::Minuten);
        frmA.parDauerZeitrennenMin = 5;
        frmA.parDauerRundenrennen = 20;
        frmA.parWiederholungenSR = 1;
    }

    // A single race of 4 lanes over 10 laps, set up and started by the controls.
    void einzelrennenUeber10Runden()
    {
        FrmTrainingStarten w;
        w.show();
        modTimer::TestUhrVorrücken(250);
        QVERIFY(w.bereit());
        QVERIFY(ctl<QWidget>(&w, "frameTraining")->isVisible());
        QVERIFY(!ctl<QWidget>(&w, "frameRennen")->isVisible());
        QCOMPARE(ctl<QLineEdit>(&w, "txtBahnname")->text(), QStringLiteral("Alpha"));
        QCOMPARE(ctl<QLineEdit>(&w, "txtRennen")->text(), QStringLiteral("Alpha Training"));

        ctl<QAbstractButton>(&w, "optRennen")->click();
        QVERIFY(ctl<QWidget>(&w, "frameRennen")->isVisible());
        QVERIFY(!ctl<QWidget>(&w, "frameTraining")->isVisible());
        ctl<QAbstractButton>(&w, "optEinzellauf")->click();
        ctl<QAbstractButton>(&w, "optReRunden")->click();
        QVERIFY(frmA.parRennVorgabeRunden && !frmA.parRennVorgabeMinuten);
        QCOMPARE(ctl<QLineEdit>(&w, "txtRenndauer")->text(), QStringLiteral("20"));
        QVERIFY(ctl<QComboBox>(&w, "combRennendeRunden")->isVisible());
        QVERIFY(!ctl<QComboBox>(&w, "combRennendeZeit")->isVisible());
        tippen(ctl<QLineEdit>(&w, "txtRenndauer"), QStringLiteral("10"));
        QCOMPARE(frmA.parDauerRundenrennen, int16_t(10));
        QCOMPARE(ctl<QLineEdit>(&w, "txtGesamtdauer")->text(), QStringLiteral("10"));
        QCOMPARE(ctl<QLabel>(&w, "lblVorgabe")->text().trimmed(), QStringLiteral("laps"));
        auto *ende = ctl<QComboBox>(&w, "combRennendeRunden");
        QCOMPARE(ende->count(), 3);
        QCOMPARE(ende->itemText(1), QStringLiteral("wait for finish crossing"));
        ende->setCurrentIndex(1);
        emit ende->activated(1);
        QCOMPARE(frmA.parRennendeRunden, int16_t(1));
        QCOMPARE(ctl<QLineEdit>(&w, "txtRennen")->text(), QStringLiteral("Alpha Race"));
        for (int s = 1; s <= 4; ++s)
            QVERIFY(ctl<QWidget>(&w, qPrintable(QStringLiteral("txtFahrerSpur%1").arg(s)))->isVisible());
        QVERIFY(!ctl<QWidget>(&w, "txtFahrerSpur5")->isVisible());

        auto *start = ctl<QPushButton>(&w, "cmdStartRennen");
        QCOMPARE(start->text(), QStringLiteral("Start"));
        QVERIFY(start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(protokoll().rennfensterGezeigt, 1);
        QCOMPARE(protokoll().zAblaufBeimZeigen, Phase::Startampel);
        QVERIFY(!w.isVisible());
        Merkerbilden();
        QVERIFY(Daten.Einzelrennen && Daten.ErRunden1);
        QCOMPARE(RennDauerErmitteln(), int16_t(10));
        QCOMPARE(Setup.RennBenennung, QStringLiteral("Alpha Race"));
        // Started, not cancelled: the end modes were not written to the store here.
        QCOMPARE(Einstellungsspeicher::lesen(frmA.strqzlini, QStringLiteral("Renneinstellung"),
                                             QStringLiteral("RennendeRunden"), QStringLiteral("fehlt")),
                 QStringLiteral("fehlt"));
    }

    // A wrong number beeps and the box shows the setting again.
    void falscheZahlIn_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "txtRenndauer" << "x";
        QTest::newRow("zero minutes") << "txtRenndauer" << "0";
        QTest::newRow("minutes above 999") << "txtRenndauer" << "1000";
        QTest::newRow("runs above 8") << "txtWiederholungenSR" << "9";
    }
    void falscheZahlIn()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        TrainingWählen(false);
        SerienrennenWählen(true);
        frmA.parWiederholungenSR = 2;
        FrmTrainingStarten w;
        w.show();
        auto *box = w.findChild<QLineEdit *>(feld);
        QVERIFY(box);
        const QString vorher = box->text();
        const QString gespeichert = FeldWert(feld);
        einfügen(box, text);
        QCOMPARE(protokoll().piepser, 1);
        QCOMPARE(FeldWert(feld), gespeichert);
        QCOMPARE(box->text(), vorher);
    }

    // The series paths show their buttons by the decision table, open and
    // without a tool tip.
    void serienwege_data()
    {
        QTest::addColumn<int>("spuren");
        QTest::addColumn<bool>("quali");
        QTest::addColumn<QString>("starttext");
        QTest::addColumn<bool>("jgj");
        QTest::newRow("two lanes with qualifying") << 2 << true << "Group division" << true;
        QTest::newRow("four lanes") << 4 << false << "Start series race" << false;
    }
    void serienwege()
    {
        QFETCH(int, spuren);
        QFETCH(bool, quali);
        frmA.AnzahlSpuren = int16_t(spuren);
        frmA.parSRMitQuali = quali ? 1 : 0;
        TrainingWählen(false);
        SerienrennenWählen(true);
        setupAnbindung.TeilnehmerNamen = [] { return QStringList{QStringLiteral("Anna"), QStringLiteral("Bert")}; };
        FrmTrainingStarten w;
        w.show();
        auto *start = ctl<QPushButton>(&w, "cmdStartRennen");
        QTEST(start->text(), "starttext");
        QVERIFY(start->isEnabled());
        QVERIFY(start->toolTip().isEmpty());
        QCOMPARE(ctl<QWidget>(&w, "cmdJederGegenJeden")->isVisible(), spuren == 2);
        QCOMPARE(ctl<QWidget>(&w, "cmdQualifikationStarten")->isVisible(), quali);
        for (const char *n : {"cmdJederGegenJeden", "cmdQualifikationStarten", "cmdWeiterführen"}) {
            QVERIFY(ctl<QWidget>(&w, n)->isEnabled());
            QVERIFY(ctl<QWidget>(&w, n)->toolTip().isEmpty());
        }
        QVERIFY(ctl<QWidget>(&w, "lstTeilnehmer")->isVisible());
        QVERIFY(!ctl<QWidget>(&w, "txtFahrerSpur1")->isVisible());
        QCOMPARE(ctl<QLineEdit>(&w, "txtTeilnehmerZahl")->text(), QStringLiteral("2"));
        QCOMPARE(ctl<QWidget>(&w, "txtSRSpurQuali")->isVisible(), quali);
    }

    // A lane's driver box opens the driver window for that lane; F4 switches
    // lane power and is swallowed.
    void spurKlickUndTasten()
    {
        int ein = 0;
        setupAnbindung.AlleSpurenEin = [&] { ++ein; };
        FrmTrainingStarten w;
        w.show();
        QTest::mouseClick(ctl<QWidget>(&w, "txtFahrerSpur3"), Qt::LeftButton);
        QTest::mouseClick(ctl<QWidget>(&w, "txtAutoSpur2"), Qt::LeftButton);
        QCOMPARE(protokoll().fahrerFenster, QList<int>{3});
        QCOMPARE(protokoll().autoFenster, QList<int>{2});
        QCOMPARE(frmA.SpurNr, int16_t(2));
        auto *name = ctl<QLineEdit>(&w, "txtRennen");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F4);
        QCOMPARE(ein, 1);
    }

    // ">" moves to the next track and the race name follows it.
    void bahnKnoepfe()
    {
        FrmTrainingStarten w;
        w.show();
        QTest::mouseClick(ctl<QWidget>(&w, "cmdBahnVor"), Qt::LeftButton);
        QCOMPARE(ctl<QLineEdit>(&w, "txtBahnname")->text(), QStringLiteral("Beta"));
        QCOMPARE(frmA.parBahnId, 2);
        QCOMPARE(ctl<QLineEdit>(&w, "txtRennen")->text(), QStringLiteral("Beta Training"));
        QTest::mouseClick(ctl<QWidget>(&w, "cmdBahnVor"), Qt::LeftButton);
        QCOMPARE(ctl<QLineEdit>(&w, "txtBahnname")->text(), QStringLiteral("Alpha"));
    }

    // Cancel stores the end modes; switching to the single race lowers time mode 2.
    void abbruchSpeichert()
    {
        TrainingWählen(false);
        SerienrennenWählen(true);
        frmA.parRennendeZeit = 2;
        FrmTrainingStarten w;
        w.show();
        modTimer::TestUhrVorrücken(250);
        QCOMPARE(ctl<QComboBox>(&w, "combRennendeZeit")->currentIndex(), 2);
        ctl<QAbstractButton>(&w, "optEinzellauf")->click();
        QCOMPARE(ctl<QComboBox>(&w, "combRennendeZeit")->count(), 2);
        QCOMPARE(ctl<QComboBox>(&w, "combRennendeZeit")->currentIndex(), 1);
        QTest::mouseClick(ctl<QWidget>(&w, "cmdAbbruch"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(Einstellungsspeicher::lesen(frmA.strqzlini, QStringLiteral("Renneinstellung"),
                                             QStringLiteral("RennendeZeit"), QString()),
                 QStringLiteral("1"));
    }

    // As the start window's buttons do: "Rennen/Training" opens the setup,
    // centre operation starts through it, the lane boxes open the drivers
    // window.
    void shellVerbindung()
    {
        int fahrerdaten = 0;
        setupAnbindung.FahrerFensterÖffnen = [&](int) { ++fahrerdaten; };
        CenterbetriebÜberSetupStarten();
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
        QCOMPARE(protokoll().rennfensterGezeigt, 1);
        SetupFensterÖffnen(); // back from centre operation: it ends, the window closes
        QCoreApplication::processEvents();
        QVERIFY(!Daten.Centerbetrieb);
        QVERIFY(!SetupFenster()->isVisible());
        SetupFensterÖffnen();
        QVERIFY(SetupFenster()->isVisible());
        QTest::mouseClick(SetupFenster()->findChild<QWidget *>(QStringLiteral("txtFahrerSpur2")), Qt::LeftButton);
        QCOMPARE(fahrerdaten, 1);
        QCOMPARE(frmA.SpurNr, int16_t(2));
        SetupFenster()->close();
    }

    // The window keeps the size and place the user gave it, at every
    // opening and at the next start, so the start button stays where it was.
    void lageBleibt()
    {
        QRect lage;
        QPoint start;
        // Nothing stored yet: the first opening takes the size the content
        // asks for, and keeps it when the content changes.
        Einstellungsspeicher::schreiben(frmA.strqzlini, QStringLiteral("Fenster"), QStringLiteral("frmTrainingStarten"),
                                        QString());
        {
            FrmTrainingStarten w;
            w.show();
            modTimer::TestUhrVorrücken(250);
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            const QRect zuerst = w.geometry();
            w.close();
            TrainingWählen(false);
            w.show();
            modTimer::TestUhrVorrücken(250);
            QCOMPARE(w.geometry(), zuerst);
            // The user makes it larger and puts it elsewhere.
            w.setGeometry(QRect(w.pos() + QPoint(37, 23), w.size() + QSize(60, 40)));
            lage = w.geometry();
            start = ctl<QWidget>(&w, "cmdStartRennen")->mapTo(&w, QPoint(0, 0));
            // Openings with other content: a race, a training with another unit.
            for (bool rennen : {true, false}) {
                QTest::mouseClick(ctl<QWidget>(&w, "cmdAbbruch"), Qt::LeftButton);
                QVERIFY(!w.isVisible());
                TrainingWählen(!rennen);
                TrainingEinheitWählen(Einheit::Runden);
                w.show();
                modTimer::TestUhrVorrücken(250);
                QCOMPARE(w.geometry(), lage);
                QCOMPARE(ctl<QWidget>(&w, "cmdStartRennen")->mapTo(&w, QPoint(0, 0)), start);
            }
            w.close();
        }
        FrmTrainingStarten neu;
        neu.show();
        modTimer::TestUhrVorrücken(250);
        QCOMPARE(neu.geometry(), lage);
    }

    // At its smallest size every frame of the window lies inside it, for a
    // training and for a race.
    void rahmenImFenster_data()
    {
        QTest::addColumn<bool>("rennen");
        QTest::newRow("training") << false;
        QTest::newRow("race") << true;
    }
    void rahmenImFenster()
    {
        QFETCH(bool, rennen);
        TrainingWählen(!rennen);
        FrmTrainingStarten w;
        w.show();
        modTimer::TestUhrVorrücken(250);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(w.minimumSize());
        QCoreApplication::processEvents();
        QVERIFY(w.minimumWidth() >= w.fontMetrics().horizontalAdvance(w.windowTitle()));
        QStringList aussen;
        for (QFrame *f : w.findChildren<QFrame *>()) {
            if (!f->isVisible() || f->frameShape() == QFrame::NoFrame)
                continue;
            if (!w.rect().contains(QRect(f->mapTo(&w, QPoint(0, 0)), f->size())))
                aussen << f->objectName();
        }
        for (QGroupBox *g : w.findChildren<QGroupBox *>())
            if (g->isVisible() && !w.rect().contains(QRect(g->mapTo(&w, QPoint(0, 0)), g->size())))
                aussen << g->objectName();
        QVERIFY2(aussen.isEmpty(), qPrintable(aussen.join(QStringLiteral(", "))));
    }

    // The series settings show every end rule whole, in German and in
    // English ("ends when winner finishes"), for races by laps and by time.
    void renneinstellungGanz_data()
    {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<bool>("runden");
        QTest::newRow("German, laps") << 1 << true;
        QTest::newRow("German, time") << 1 << false;
        QTest::newRow("English, laps") << 2 << true;
        QTest::newRow("English, time") << 2 << false;
    }
    void renneinstellungGanz()
    {
        QFETCH(int, sprache);
        QFETCH(bool, runden);
        datenbankUndKatalog(sprache);
        TrainingWählen(false);
        SerienrennenWählen(true);
        RennEinheitWählen(runden ? Einheit::Runden : Einheit::Minuten);
        FrmRennEinstellung *w = RennEinstellungFenster();
        w->FensterIni();
        w->öffnen(RennEinstellungArt::Serienrennen);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *modus = ctl<QComboBox>(w, "combModus");
        QVERIFY(modus->count() >= 2);
        QVERIFY(modus->findText(modT::text(runden ? 109 : 111)) >= 0);
        const QStringList aus = lesbarkeit::abgeschnitten(w);
        w->close();
        datenbankUndKatalog(2);
        QVERIFY2(aus.isEmpty(), qPrintable(aus.join(QLatin1Char('\n'))));
    }

    // After centre operation the window ends it and closes at once.
    void nachCenterbetriebZu()
    {
        Daten.Centerbetrieb = true;
        FrmTrainingStarten w;
        w.show();
        QCoreApplication::processEvents();
        QVERIFY(!Daten.Centerbetrieb);
        QVERIFY(!w.isVisible());
    }
};

ZK_TEST_MAIN(TstSetupFenster)
#include "tst_setupfenster.moc"
