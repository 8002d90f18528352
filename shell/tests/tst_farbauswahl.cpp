// The colour dialog, driven by its control names: the fields shown for the
// lanes, choosing a field and a colour by click or by drag, storing on
// close and on Esc, the factory colours.
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/fenster/frmFarbauswahl.h"
#include "shell/modTimer.h"
#include "shell/testsupport/ZkTest.h"

#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>

namespace {
QString roh(const QString &sektion, const QString &key)
{
    QSettings s(Einstellungsspeicher::dateiPfad(QStringLiteral("Torvex11")), QSettings::IniFormat);
    return s.value(sektion + QLatin1Char('/') + key, QStringLiteral("<fehlt>")).toString();
}

template <class T = QWidget> T *kind(QWidget *w, const char *name)
{
    T *k = w->findChild<T *>(QString::fromUtf8(name));
    if (!k)
        qWarning("control %s missing", name);
    return k;
}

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
} // namespace

class TstFarbauswahl : public QObject {
    Q_OBJECT
    QTemporaryDir m_vorlage;

    QString vorlage() const { return QDir(m_vorlage.path()).filePath(QStringLiteral("Torvex11.ini")); }

private slots:
    void initTestCase()
    {
        // The factory settings, written once and put back before every test.
        AlteEinstellungenÜbernehmen();
        QVERIFY(QFile::copy(Einstellungsspeicher::dateiPfad(QStringLiteral("Torvex11")), vorlage()));
    }

    void init()
    {
        modTimer::TestUhrEinschalten(0);
        const QString ini = Einstellungsspeicher::dateiPfad(QStringLiteral("Torvex11"));
        QFile::remove(ini);
        QVERIFY(QFile::copy(vorlage(), ini));
        EinstellungenZurücksetzen();
        EinstellungenLesen();
        ParameterAuswerten();
        frmA.strTonPfad = Datenordner::unterordner(QStringLiteral("Sound"));
    }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmFarbauswahl"))
                delete w;
    }

    void farbauswahl()
    {
        frmA.AnzahlSpuren = 4;
        FrmFarbauswahl *f = FarbauswahlÖffnen();
        QVERIFY(!kind(f, "txtHiGruSpur_2")->isHidden());
        QVERIFY(!kind(f, "txtHiGruSpur_4")->isHidden());
        QVERIFY(kind(f, "txtHiGruSpur_5")->isHidden());
        QVERIFY(kind(f, "txtSchriftSpur_8")->isHidden());
        QCOMPARE(kind<QLineEdit>(f, "Text1_9")->palette().color(QPalette::Base), QColor(255, 0, 0));
        auto *erster = kind<QLineEdit>(f, "txtHiGruErster");
        QCOMPARE(erster->palette().color(QPalette::Text), QColor(0, 0, 0));
        f->farbe = 0;
        f->farbeAblegen(QStringLiteral("txtHiGruErster"));
        QCOMPARE(frmA.parFarbeHiGruErster, 0);
        QCOMPARE(erster->palette().color(QPalette::Text), QColor(255, 255, 255));
        // A dropped text from elsewhere is no colour.
        f->farbe = 255;
        ablegen(kind(f, "txtHiGruSpur_1"), QStringLiteral("Blip.wav"));
        QCOMPARE(frmA.parFarbeHiGruSpur1, 255);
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
        auto *rot = kind<QLineEdit>(f, "Text1_9");    // 0x0000FF
        auto *gruen = kind<QLineEdit>(f, "Text1_12"); // 0x00FF00
        auto *blau = kind<QLineEdit>(f, "Text1_14");  // 0xFF0000
        auto *feld = kind<QLineEdit>(f, "txtHiGruSpur_2");
        // The mouse passes over the blue box on its way to the field.
        QTest::mouseMove(blau);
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
        QCOMPARE(roh("Farbe", "HiGruRennfenster"), QStringLiteral("12632256"));
        QTest::keyClick(f, Qt::Key_Escape);
        QVERIFY(!f || !f->isVisible());
        QCOMPARE(frmA.parFarbeHiGruRennfenster, 0x00FF00);
        QCOMPARE(roh("Farbe", "HiGruRennfenster"), QString::number(0x00FF00));
    }
};

ZK_TEST_MAIN(TstFarbauswahl)
#include "tst_farbauswahl.moc"
