// Pictures of the start window and of the settings dialog in English, at a
// fixed size, for the documentation: with ZK_BILDER set to a folder they are
// written there ("startfenster.png", "einstellungen-en.png").  Either way
// the windows are checked: every caption shown, every frame inside its
// window.
#include "app/fenster/frmA.h"
#include "app/fenster/frmEinstellung.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/modT.h"
#include "shell/testsupport/ZkTest.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace {
void bild(QWidget *w, const QString &name)
{
    const QString ordner = qEnvironmentVariable("ZK_BILDER");
    if (ordner.isEmpty())
        return;
    QDir().mkpath(ordner);
    QCoreApplication::processEvents();
    QVERIFY(w->grab().save(QDir(ordner).filePath(name)));
}

// Every visible frame of the window lies inside it.
QStringList rahmenAußerhalb(QWidget *fenster)
{
    QStringList aussen;
    for (QFrame *f : fenster->findChildren<QFrame *>()) {
        if (!f->isVisible() || f->frameShape() == QFrame::NoFrame)
            continue;
        const QRect r(f->mapTo(fenster, QPoint(0, 0)), f->size());
        if (!fenster->rect().contains(r))
            aussen << f->objectName();
    }
    return aussen;
}
} // namespace

class TstBilder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(QFile::copy(QDir(Datenordner::auslieferung()).filePath(QStringLiteral("text.001")),
                            Datenordner::datei(QStringLiteral("Text.mdb"))));
        AlteEinstellungenÜbernehmen();
        EinstellungenLesen();
        ParameterAuswerten();
        frmA.parSprache = 2;
        modT::TexteIni();
        modT::MldIni();
        QCOMPARE(modT::SprachCode(), QStringLiteral("GB"));
        modTimer::TestUhrEinschalten(0);
    }

    void startfenster()
    {
        FrmAFenster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Text2->setText(QStringLiteral("/home/club/.local/share/Zirkotak"));
        // As after the start-up: the search and centre buttons hidden, and
        // the window closes up where they were.
        const int vorher = w.height();
        w.ablauf.anzeige.verbindenVerbergen();
        w.ablauf.anzeige.centerbetriebVerbergen();
        QCoreApplication::processEvents();
        QVERIFY(w.cmdVerbinden->isHidden() && w.cmdCenterbetrieb->isHidden());
        QVERIFY(w.height() < vorher);
        QCOMPARE(w.height(), w.sizeHint().height());
        QCOMPARE(w.cmdTraining->text(), modT::text(5));
        QVERIFY(rahmenAußerhalb(&w).isEmpty());
        bild(&w, QStringLiteral("startfenster.png"));
    }

    void einstellungenEnglisch()
    {
        FrmEinstellung *d = EinstellungenÖffnen();
        modTimer::TestUhrVorrücken(200);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QCOMPARE(d->windowTitle(), modT::text(58));
        QCOMPARE(d->findChild<QTabBar *>(QStringLiteral("tabstripEinstellung"))->tabText(0), modT::text(14));
        // At its smallest size every frame of every page still fits.
        d->resize(d->minimumSize());
        auto *tabs = d->findChild<QTabBar *>(QStringLiteral("tabstripEinstellung"));
        for (int i = 0; i < 8; ++i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            const QStringList aussen = rahmenAußerhalb(d);
            QVERIFY2(aussen.isEmpty(),
                     qPrintable(QStringLiteral("page %1: ").arg(i + 1) + aussen.join(QStringLiteral(", "))));
        }
        tabs->setCurrentIndex(0);
        d->resize(QSize(720, 520).expandedTo(d->minimumSize()));
        QCoreApplication::processEvents();
        bild(d, QStringLiteral("einstellungen-en.png"));
        delete d;
    }
};

ZK_TEST_MAIN(TstBilder)
#include "tst_bilder.moc"
