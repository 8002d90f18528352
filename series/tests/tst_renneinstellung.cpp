// The race-settings dialog offscreen: its lock after opening, the qualifying
// form, number entry, and the saves and hooks on closing.
#include "series/tests/SetupFixture.h"
#include "shell/testsupport/ZkTest.h"
#include "series/fenster/frmRennEinstellung.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

using namespace setuptest;

namespace {
template <class T> T *steuer(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromUtf8(name));
    if (!c)
        qWarning("control %s missing", name);
    return c;
}
// QLineEdit::setText does not emit textEdited, which Qt sends only for user edits, so the signal
// is emitted by hand. That way any handler wired to textEdited runs as if the text had been typed.
void eintippen(QLineEdit *e, const QString &text)
{
    e->setText(text);
    emit e->textEdited(text);
}
// Reads a value from the settings store under the application key frmA.strqzlini. It returns
// "fehlt" when the key is absent, so a missing save fails the comparison with a clear value
// instead of an empty string.
QString gespeichert(const char *sektion, const char *schlüssel)
{
    return Einstellungsspeicher::lesen(frmA.strqzlini, QString::fromUtf8(sektion), QString::fromUtf8(schlüssel),
                                       QStringLiteral("fehlt"));
}
} // namespace

class TstRennEinstellung : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The test clock must be on for modTimer::TestUhrVorrücken to move time forward in the
        // lock checks below.
        modTimer::TestUhrEinschalten();
        datenbankUndKatalog(2);
    }
    void init()
    {
        // Each test starts from a fresh state set to a series race in minutes, with known numbers:
        // heat length 3, qualifying length 60, qualifying lane 1, pause 30. The assertions below
        // compare against these.
        frisch();
        TrainingWählen(false);
        SerienrennenWählen(true);
        RennEinheitWählen(Einheit::Minuten);
        frmA.parDauerZeitrennenMin = 3;
        frmA.parSRDauerQuali = 60;
        frmA.parSRSpurQuali = 1;
        frmA.parRennPause = 30;
    }

    void qualifikation()
    {
        int quali = 0;
        // The counter shows that closing with cmdWeiter starts qualifying exactly once.
        setupAnbindung.StartQuali = [&] { ++quali; };
        FrmRennEinstellung w;
        w.öffnen(RennEinstellungArt::Qualifikation);
        // In qualifying mode the type box reads "Qualifying", and the unit option, the frames and
        // the run count are hidden while the qualifying lane box is shown.
        QCOMPARE(steuer<QLineEdit>(&w, "txtTyp")->text(), QStringLiteral("Qualifying"));
        QVERIFY(!steuer<QWidget>(&w, "optReMinuten")->isVisible());
        for (const char *n : {"Frame1", "Frame3", "Frame4", "txtAnzLäufe"})
            QVERIFY2(!steuer<QWidget>(&w, n)->isVisible(), n);
        QVERIFY(steuer<QWidget>(&w, "txtSRSpurQuali")->isVisible());
        // The length box shows the qualifying length parSRDauerQuali (60), not the heat length 3.
        QCOMPARE(steuer<QLineEdit>(&w, "txtLaufdauer")->text(), QStringLiteral("60"));

        // Locked for 500 ms after opening.
        steuer<QAbstractButton>(&w, "optReRunden")->click();
        // The click before the lock runs out changes nothing: parRes2 stays 0 and the seconds
        // option stays checked.
        QCOMPARE(frmA.parRes2, int16_t(0));
        QVERIFY(steuer<QAbstractButton>(&w, "optReSekunden")->isChecked());
        // After exactly 500 ms the same click is taken and parRes2 becomes 1.
        modTimer::TestUhrVorrücken(500);
        steuer<QAbstractButton>(&w, "optReRunden")->click();
        QCOMPARE(frmA.parRes2, int16_t(1));

        // 1000 is out of range for the qualifying length, so the setting stays 60 and the box is
        // put back to "60".
        eintippen(steuer<QLineEdit>(&w, "txtLaufdauer"), QStringLiteral("1000"));
        QCOMPARE(frmA.parSRDauerQuali, int16_t(60));
        QCOMPARE(steuer<QLineEdit>(&w, "txtLaufdauer")->text(), QStringLiteral("60"));
        eintippen(steuer<QLineEdit>(&w, "txtLaufdauer"), QStringLiteral("120"));
        QCOMPARE(frmA.parSRDauerQuali, int16_t(120));
        QCOMPARE(frmA.parDauerZeitrennenMin, int16_t(3)); // the heat length is not touched
        // Only the rejected 1000 beeps; the accepted 120 is silent.
        QCOMPARE(protokoll().piepser, 1);

        // Closing hides the dialog, calls StartQuali and stores Res2 and SRDauerQuali, which the
        // reads below check.
        QTest::mouseClick(steuer<QWidget>(&w, "cmdWeiter"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(quali, 1);
        QCOMPARE(gespeichert("Allgemein", "Res2"), QStringLiteral("1"));
        QCOMPARE(gespeichert("Renneinstellung", "SRDauerQuali"), QStringLiteral("120"));
    }

    void serienrennen()
    {
        int weiter = 0, zurück = 0;
        // Separate counters tell the forward hook from the back hook. AnzahlLäufe feeds the run
        // count shown in txtAnzLäufe.
        setupAnbindung.SerienrennenFortfahren = [&] { ++weiter; };
        setupAnbindung.GruppeneinteilungÖffnen = [&] { ++zurück; };
        setupAnbindung.AnzahlLäufe = [] { return 6; };
        // Time end mode 2 exists only for series races, and the combo box starts on it.
        frmA.parRennendeZeit = 2;
        FrmRennEinstellung w;
        w.öffnen(RennEinstellungArt::Serienrennen);
        QCOMPARE(steuer<QLineEdit>(&w, "txtAnzLäufe")->text(), QStringLiteral("6"));
        QVERIFY(!steuer<QWidget>(&w, "txtSRSpurQuali")->isVisible());
        auto *modus = steuer<QComboBox>(&w, "combModus");
        // In series mode the end-mode list has three entries, and the current index follows
        // parRennendeZeit (2).
        QCOMPARE(modus->count(), 3);
        QCOMPARE(modus->currentIndex(), 2);
        modTimer::TestUhrVorrücken(500);
        // Emitting activated stands in for a user pick: it sets parRennendeZeit to 1 and starts a
        // new lock.
        emit modus->activated(1);
        QCOMPARE(frmA.parRennendeZeit, int16_t(1));
        QVERIFY(w.gesperrt()); // locked again after a mode change
        // Typed during the new lock, 45 is not taken, so the pause stays 30.
        eintippen(steuer<QLineEdit>(&w, "txtRennPause"), QStringLiteral("45"));
        QCOMPARE(frmA.parRennPause, int16_t(30));
        modTimer::TestUhrVorrücken(500);
        // The pause box stays hidden until chkSRPausenZeit is ticked.
        QVERIFY(!steuer<QWidget>(&w, "txtRennPause")->isVisible());
        steuer<QAbstractButton>(&w, "chkSRPausenZeit")->click();
        QVERIFY(steuer<QWidget>(&w, "txtRennPause")->isVisible());
        eintippen(steuer<QLineEdit>(&w, "txtRennPause"), QStringLiteral("45"));
        QCOMPARE(frmA.parRennPause, int16_t(45));
        // In a series race with minutes as the unit, the length box writes the heat length
        // parDauerZeitrennenMin.
        eintippen(steuer<QLineEdit>(&w, "txtLaufdauer"), QStringLiteral("4"));
        QCOMPARE(frmA.parDauerZeitrennenMin, int16_t(4));
        // cmdZurück calls GruppeneinteilungÖffnen and not SerienrennenFortfahren, yet it still
        // stores the pause and the end mode.
        QTest::mouseClick(steuer<QWidget>(&w, "cmdZurück"), Qt::LeftButton);
        QCOMPARE(zurück, 1);
        QCOMPARE(weiter, 0);
        QCOMPARE(gespeichert("SerRenneinstellung", "DauerRennpause"), QStringLiteral("45"));
        QCOMPARE(gespeichert("Renneinstellung", "RennendeZeit"), QStringLiteral("1"));
    }
};

ZK_TEST_MAIN(TstRennEinstellung)
#include "tst_renneinstellung.moc"
