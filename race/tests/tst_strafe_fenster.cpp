// The penalty dialog: its controls, slider and text box in step, the
// confirmation, and its closing at the end of the heat.
#include "race/fenster/EingriffFenster.h"
#include "race/tests/EingriffFixture.h"
#include "shell/testsupport/ZkTest.h"
#include "race/fenster/frmStrafzeit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using namespace eingriffTest;

class TstStrafeFenster : public QObject {
    Q_OBJECT
private slots:
    // Every test starts with four lanes and the penalty dialog registered; the race penalty of 5 s
    // is the value the slider and text box must show on opening, and lane 3 gets its own name so
    // its button label can be checked.
    void init()
    {
        frisch(4);
        EingriffFensterAnmelden();
        frmA.parStrafezeitRennen = 5;
        frmA.txzÜSpur(3) = QStringLiteral("Gelb");
    }

    // Hides the dialog after each test, because the declined row leaves it open and it would
    // otherwise still be visible when the next test starts.
    void cleanup() { frmStrafzeit().hide(); }

    void dialog_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::newRow("bestaetigt") << true;
        QTest::newRow("abgelehnt") << false;
    }

    // The same steps run once with the confirmation answered Ja and once with Nein; only the
    // outcome checks after cmdOk differ between the two rows.
    void dialog()
    {
        QFETCH(bool, ja);
        int gefragt = 0;
        // Replaces the confirmation question so the data row answers it without any message box;
        // gefragt keeps the message number that was asked, for the check after cmdOk.
        Ablauf.Frage = [&](int meldung, Knöpfe) {
            gefragt = meldung;
            return ja ? Antwort::Ja : Antwort::Nein;
        };
        heatStarten(Phase::RennenLäuft);
        bis(1000);
        Steuerung().StrafdialogÖffnen();
        FrmStrafzeit &d = frmStrafzeit();
        QVERIFY(d.isVisible());
        QVERIFY(Daten.StrafzeitFensterOffen);
        auto *slider = d.findChild<QSlider *>("Slider1");
        auto *txt = d.findChild<QLineEdit *>("txtStrafzeit");
        QVERIFY(slider && txt);
        QCOMPARE(slider->minimum(), 1);
        QCOMPARE(slider->maximum(), 15);
        QCOMPARE(slider->value(), 5);
        QCOMPARE(txt->text(), QString("5"));
        // The dialog has eight lane buttons; with four lanes set up, only the buttons for lanes 1
        // to 4 may be visible.
        for (int s = 1; s <= 8; ++s) {
            auto *o = d.findChild<QRadioButton *>(QStringLiteral("optSpurNr_%1").arg(s));
            QVERIFY(o);
            QCOMPARE(o->isVisibleTo(&d), s <= 4);
        }
        QVERIFY(d.findChild<QRadioButton *>("optSpurNr_1")->isChecked());
        QCOMPARE(d.findChild<QRadioButton *>("optSpurNr_3")->text(), QString("Gelb"));
        // typing a number in range moves the slider; other text is replaced
        txt->selectAll();
        // Typing over the selected text with a number inside the slider range (1 to 15) moves the
        // slider to that number.
        QTest::keyClicks(txt, "12");
        QCOMPARE(slider->value(), 12);
        // Text that is not a number is refused, so the box keeps 12.
        QTest::keyClicks(txt, "x");
        QCOMPARE(txt->text(), QString("12"));
        txt->selectAll();
        // The first 9 replaces the selection and gives 9; the second would make 99, which is above
        // the maximum of 15, so the box stays at 9 and the slider follows it.
        QTest::keyClicks(txt, "99");
        QCOMPARE(slider->value(), 9);
        QCOMPARE(txt->text(), QString("9"));
        // The link also works the other way: moving the slider rewrites the text box.
        slider->setValue(7);
        QCOMPARE(txt->text(), QString("7"));
        d.findChild<QRadioButton *>("optSpurNr_3")->click();
        d.findChild<QPushButton *>("cmdOk")->click();
        QCOMPARE(gefragt, 22);
        // Only a confirmed penalty becomes pending for the chosen lane 3; a declined one leaves
        // the dialog open so the choice can be changed.
        QCOMPARE(Daten.StrafeAnstehend[3], ja);
        QCOMPARE(d.isVisible(), !ja);
        if (ja) {
            QCOMPARE(Daten.StrafzeitVorgabe, 7);
            QVERIFY(!Daten.StrafzeitFensterOffen);
            bis(1200);
            QVERIFY(Daten.StrafeAktiv[3]);
            // One tick later the pending penalty is being served; its stored length is ten per
            // second, so the 7 s chosen give 70.
            QCOMPARE(StrafzeitMerker.Länge[3], 70);
        } else {
            // After the declined question, Abbrechen closes the dialog and clears the open flag
            // without giving any penalty.
            d.findChild<QPushButton *>("cmdAbbrechen")->click();
            QVERIFY(!d.isVisible());
            QVERIFY(!Daten.StrafzeitFensterOffen);
        }
    }

    // The end of the heat closes an open dialog as by Abbrechen.
    void heatEndeSchliesstDialog()
    {
        heatStarten(Phase::RennenLäuft);
        bis(1000);
        Steuerung().StrafdialogÖffnen();
        QVERIFY(frmStrafzeit().isVisible());
        // Abbrechen ends the heat; the ticks up to 2 s are needed to reach the RennenBeendet phase
        // that closes the dialog.
        Steuerung().Abbrechen();
        bis(2000);
        QCOMPARE(Daten.ZAblauf, Phase::RennenBeendet);
        QVERIFY(!frmStrafzeit().isVisible());
        QVERIFY(!Daten.StrafzeitFensterOffen);
        // Closing as by Abbrechen leaves no penalty pending for lane 1, the lane that is
        // preselected when the dialog opens.
        QVERIFY(!Daten.StrafeAnstehend[1]);
    }
};

ZK_TEST_MAIN(TstStrafeFenster)
#include "tst_strafe_fenster.moc"
