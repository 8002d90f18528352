// Names in the race window are shown as the user typed them: a driver
// called "<Tom>", a car "<Käfer> & Co", a lane caption and a track name with
// angle brackets are text, never markup that swallows them.
#include "race/tests/RennFixture.h"
#include "shell/testsupport/ZkTest.h"
#include "race/fenster/frmRennFenster.h"

#include <QFontMetrics>
#include <QLabel>

using namespace rennTest;

namespace {
const QString tom = QStringLiteral("<Tom>");
const QString käfer = QStringLiteral("<Käfer> & Co");

QLabel *label(QWidget *w, const QString &name)
{
    auto *l = w->findChild<QLabel *>(name);
    if (!l)
        qWarning("label missing: %s", qPrintable(name));
    return l;
}

// The label shows `text` literally: its text is the text, and the space it
// asks for holds the whole text in its font (markup of an unknown tag would
// show nothing and ask for no width).
void zeigtWörtlich(QLabel *l, const QString &text)
{
    QVERIFY(l);
    QCOMPARE(l->text(), text);
    QCOMPARE(l->textFormat(), Qt::PlainText);
    QVERIFY2(l->sizeHint().width() >= QFontMetrics(l->font()).horizontalAdvance(text),
             qPrintable(QStringLiteral("%1: %2 < %3")
                            .arg(l->objectName())
                            .arg(l->sizeHint().width())
                            .arg(QFontMetrics(l->font()).horizontalAdvance(text))));
}
} // namespace

class TstRennfensterKlartext : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        frischesRennen(2, 1.0f);
        ablaufFrisch();
        Stammdaten.SpurBelegungLesen = [](int s) {
            return s == 1 ? SpurBelegung{s, tom, s, käfer}
                          : SpurBelegung{s, QStringLiteral("Fahrer %1").arg(s), s, QStringLiteral("Auto %1").arg(s)};
        };
        frmA.txzÜSpur(1) = QStringLiteral("<b>Spur</b> 1");
        frmA.txzÜSpur(2) = QStringLiteral("Spur 2");
    }

    void namenWieGetippt_data()
    {
        QTest::addColumn<bool>("spalten");
        QTest::newRow("Zeilen") << false;
        QTest::newRow("Spalten") << true;
    }
    void namenWieGetippt()
    {
        QFETCH(bool, spalten);
        frmA.parSpaltenAnzeige = spalten;
        FrmRennFenster f;
        heatStarten(Phase::RennenLäuft);
        QCoreApplication::processEvents();
        f.showNormal();
        f.setFixedSize(1280, 720);
        QCoreApplication::processEvents();
        if (spalten) {
            zeigtWörtlich(label(&f, QStringLiteral("lblName_1")), tom);
            zeigtWörtlich(label(&f, QStringLiteral("lblAuto_1")), käfer);
        } else {
            // Driver and car in one field, or the driver alone when the pair
            // does not fit.
            QLabel *name = label(&f, QStringLiteral("lblName_1"));
            QVERIFY(name);
            QVERIFY2(name->text() == tom || name->text() == tom + QStringLiteral(" / ") + käfer,
                     qPrintable(name->text()));
            zeigtWörtlich(name, name->text());
        }
        QCOMPARE(label(&f, QStringLiteral("lblSpurNr_1"))->text(), QStringLiteral("<b>Spur</b> 1"));
        // Every label of the window is text: whatever a later change puts
        // into it, a name reaches the screen as typed.
        for (QLabel *l : f.findChildren<QLabel *>())
            QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->objectName()));
    }
};

ZK_TEST_MAIN(TstRennfensterKlartext)
#include "tst_rennfenster_klartext.moc"
