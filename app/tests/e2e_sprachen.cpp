// Torvex after its real start-up with the shipped catalogue, switched to
// each of the six languages: the start window shows no empty caption, and
// its captions are those of the chosen language.  In English, every window
// that can be opened outside a race shows no empty caption, no German
// catalogue text, no "chaos" for the caution and no text cut off by its
// control; the series windows (race settings, group division, heat plan)
// too.  Lane captions at their factory value and dates follow the language.
#include "shell/Datenordner.h"
#include "app/tests/TorvexAufBahn.h"
#include "interface/fenster/frmEAStatus.h"
#include "interface/fenster/frmFahrstrom.h"
#include "masterdata/fenster/frmAutoDaten.h"
#include "masterdata/fenster/frmBahnDaten.h"
#include "masterdata/fenster/frmFahrerDaten.h"
#include "masterdata/modDB.h"
#include "app/fenster/frmEinstellung.h"
#include "shell/katalog/KatalogQuelle.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/testsupport/Lesbarkeit.h"
#include "results/Auswertung.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/Teilnehmer.h"
#include "series/fenster/frmGruppenEinteilung.h"
#include "series/fenster/frmLaufbildung.h"
#include "series/fenster/frmRennEinstellung.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace {
QString ohneKürzel(QString t)
{
    t.remove(QLatin1Char('&'));
    return t.trimmed();
}

// German catalogue texts whose English differs: one of them on screen in
// English is a German leftover.
QHash<QString, int> deutscheTexte()
{
    QHash<QString, int> d;
    for (const char *datei : {"texte.tsv"}) {
        QList<katalog::Zeile> zeilen;
        QString fehler;
        const QString pfad = QFINDTESTDATA(QStringLiteral("../../shell/katalog/") + QLatin1String(datei));
        if (!katalog::quelleLesen(pfad, zeilen, fehler))
            qWarning("%s", qPrintable(fehler));
        for (const katalog::Zeile &z : zeilen) {
            const QString de = ohneKürzel(z.sprachen[0]);
            if (!de.isEmpty() && de != ohneKürzel(z.sprachen[1]))
                d.insert(de, z.nr);
        }
    }
    return d;
}

// Names the user stored (drivers, cars, tracks) and the lane captions: they
// are shown as they were typed.
QSet<QString> gespeicherteNamen()
{
    QSet<QString> n;
    for (Satzliste *rs : {&modDB::RsFahrer(), &modDB::RsAuto(), &modDB::RsBahn()})
        if (rs->istOffen())
            for (int z = 0; z < rs->anzahl(); ++z)
                n.insert(rs->textIn(z, QStringLiteral("name")).trimmed());
    for (int s = 1; s <= 8; ++s)
        n.insert(frmA.txzÜSpur(s).trimmed());
    return n;
}

struct Befund {
    QStringList leer;
    QStringList deutsch;
    QStringList chaos;
    QStringList abgeschnitten;
};

// The visible captions of a window: its title, buttons, check and option
// boxes, labels, frames and tabs.
void prüfen(QWidget *w, Befund &b, const QHash<QString, int> &deutsch, const QSet<QString> &namen,
            const QStringList &leerErlaubt = {QStringLiteral("frameFrühstart"), QStringLiteral("Frame8"),
                                              QStringLiteral("frameRennvorgabe")}) // frames designed without a title
{
    const QString fenster = w->objectName();
    auto text = [&](const QString &wo, const QString &roh, bool leerPrüfen) {
        const QString t = ohneKürzel(roh);
        if (t.isEmpty()) {
            if (leerPrüfen)
                b.leer << fenster + QLatin1Char('.') + wo;
            return;
        }
        if (deutsch.contains(t) && !namen.contains(t))
            b.deutsch << QStringLiteral("%1.%2: \"%3\" (text %4)").arg(fenster, wo, t).arg(deutsch.value(t));
        // The caution is "caution" in English.
        if (t.contains(QStringLiteral("chaos"), Qt::CaseInsensitive) && !namen.contains(t))
            b.chaos << QStringLiteral("%1.%2: \"%3\"").arg(fenster, wo, t);
    };
    b.abgeschnitten << lesbarkeit::abgeschnitten(w);
    text(QStringLiteral("(title)"), w->windowTitle(), true);
    for (QAbstractButton *k : w->findChildren<QAbstractButton *>())
        if (k->isVisible() && k->icon().isNull() && !qobject_cast<QTabBar *>(k->parentWidget()) // tab scroll arrows
            && !qobject_cast<QAbstractItemView *>(k->parentWidget()))                           // a grid's corner
            text(k->objectName(), k->text(), !leerErlaubt.contains(k->objectName()));
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisible() && l->pixmap().isNull())
            text(l->objectName(), l->text(), false);
    for (QGroupBox *g : w->findChildren<QGroupBox *>())
        if (g->isVisible())
            text(g->objectName(), g->title(), !leerErlaubt.contains(g->objectName()));
    for (QTabBar *t : w->findChildren<QTabBar *>())
        if (t->isVisible())
            for (int i = 0; i < t->count(); ++i)
                text(t->objectName() + QStringLiteral("[%1]").arg(i), t->tabText(i), true);
}
} // namespace

using namespace e2e;

class E2eSprachen : public QObject {
    Q_OBJECT
    TorvexAufBahn t;

private slots:
    void initTestCase()
    {
        t.einrichten(4);
        if (QTest::currentTestFailed())
            return;
        t.programmStarten();
        if (QTest::currentTestFailed())
            return;
        // The start-up restored the catalogue into the data folder.
        QVERIFY(QFileInfo(Datenordner::datei(QStringLiteral("Text.mdb"))).isFile());
        // F1 then F12: the simulation mode, whose notice is a caption too.
        QTest::keyClick(t.startfenster.get(), Qt::Key_F1);
        QTest::keyClick(t.startfenster.get(), Qt::Key_F12);
        QVERIFY(frmA.DemoVersion);
    }

    void startfenster_data()
    {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<QString>("code");
        QTest::newRow("Deutsch") << 1 << QStringLiteral("D");
        QTest::newRow("English") << 2 << QStringLiteral("GB");
        QTest::newRow("Nederlands") << 3 << QStringLiteral("NL");
        QTest::newRow("Italiano") << 4 << QStringLiteral("I");
        QTest::newRow("Francais") << 5 << QStringLiteral("F");
        QTest::newRow("Espanol") << 6 << QStringLiteral("E");
    }
    void startfenster()
    {
        QFETCH(int, sprache);
        QFETCH(QString, code);
        frmA.parSprache = int16_t(sprache);
        modT::TexteIni();
        QCOMPARE(modT::SprachCode(), code);

        QWidget *w = TorvexAufBahn::fenster("frmA");
        QVERIFY(w && w->isVisible());
        QVERIFY(!w->windowTitle().trimmed().isEmpty());
        QStringList leer;
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->isVisible() && QString(b->text()).remove(QLatin1Char('&')).trimmed().isEmpty())
                leer << b->objectName();
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisible() && l->pixmap().isNull() && l->text().trimmed().isEmpty())
                leer << l->objectName();
        QVERIFY2(leer.isEmpty(), qPrintable(QStringLiteral("empty captions: ") + leer.join(QStringLiteral(", "))));

        // The captions were renewed in the chosen language.
        for (const auto &[name, nr] : {std::pair{"cmdEnde", 1}, std::pair{"cmdTraining", 5}, std::pair{"cmdEinstellungen", 6}})
            QCOMPARE(TorvexAufBahn::kind<QPushButton>(w, name)->text(), modT::TextLesen(nr, code));
        QCOMPARE(TorvexAufBahn::kind<QLabel>(w, "Label1")->text(), modT::TextLesen(8, code));
        QVERIFY2(TorvexAufBahn::fehlerLog().isEmpty(), qPrintable(TorvexAufBahn::fehlerLog()));
        QVERIFY2(t.meldungen.isEmpty(), qPrintable(t.meldungen.join(QLatin1Char('\n'))));
    }

    // Every window that opens outside a race, in English.
    void fensterAufEnglisch()
    {
        frmA.parSprache = 2;
        modT::TexteIni();
        const QHash<QString, int> deutsch = deutscheTexte();
        QVERIFY(deutsch.size() > 300);
        const QSet<QString> namen = gespeicherteNamen();
        Befund b;

        // The settings dialog, page by page.
        {
            QPointer<FrmEinstellung> d = EinstellungenÖffnen();
            QVERIFY(d);
            t.schritt(300);
            auto *tabs = d->findChild<QTabBar *>(QStringLiteral("tabstripEinstellung"));
            QVERIFY(tabs);
            QCOMPARE(tabs->count(), 8);
            for (int i = 0; i < 8; ++i) {
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
                prüfen(d, b, deutsch, namen);
            }
            d->close();
            t.schritt(100);
        }
        // Master data.
        for (QWidget *w : std::initializer_list<QWidget *>{FrmFahrerDaten::instanz(), FrmAutoDaten::instanz(),
                                                           FrmBahnDaten::instanz()}) {
            if (auto *f = qobject_cast<FrmFahrerDaten *>(w))
                f->zeigen();
            else if (auto *a = qobject_cast<FrmAutoDaten *>(w))
                a->zeigen();
            else if (auto *bd = qobject_cast<FrmBahnDaten *>(w))
                bd->zeigen();
            t.schritt(300);
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
            prüfen(w, b, deutsch, namen);
            if (auto *best = TorvexAufBahn::kind<QLabel>(w, "lblBestzeit"))
                QVERIFY2(!best->text().startsWith(QLatin1Char('-')), qPrintable(best->text()));
            w->hide();
            t.schritt(100);
        }
        // Relay windows: lane power, the I/O status and the interface window.
        {
            QPointer<FrmFahrstrom> f = FrmFahrstrom::öffnen(frmCom());
            QVERIFY(f);
            t.schritt(100);
            prüfen(f, b, deutsch, namen);
            f->close();
            auto *ea = new FrmEAStatus(frmCom());
            ea->show();
            ea->aktivieren();
            prüfen(ea, b, deutsch, namen);
            ea->close();
            QWidget *com = TorvexAufBahn::fenster("frmCom");
            QVERIFY(com);
            com->show();
            t.schritt(100);
            prüfen(com, b, deutsch, namen);
            com->hide();
            t.schritt(100);
        }
        // The race setup.
        {
            QWidget *setup = t.setupÖffnen();
            QVERIFY(setup);
            prüfen(setup, b, deutsch, namen);
            // A race by laps: the length is labelled in laps.
            QVERIFY(TorvexAufBahn::klicken(setup, "optRennen"));
            QVERIFY(TorvexAufBahn::klicken(setup, "optEinzellauf"));
            QVERIFY(TorvexAufBahn::klicken(setup, "optReRunden"));
            t.schritt(100);
            prüfen(setup, b, deutsch, namen);
            auto *gesamt = TorvexAufBahn::kind<QLabel>(setup, "lblGesamtdauer");
            QVERIFY(gesamt);
            QVERIFY2(gesamt->text() != modT::text(199), qPrintable(gesamt->text()));
            QCOMPARE(TorvexAufBahn::kind<QLabel>(setup, "lblVorgabe")->text(), modT::text(198));
            setup->hide();
            t.schritt(100);
        }
        // The series windows: race settings, group division, heat plan, with
        // participants whose names and qualifying times are long.
        {
            TN = TeilnehmerDaten();
            for (int i = 1; i <= 9; ++i) {
                FreieTeilnNrSuchen();
                TeilnEintragen(TN.FreieTeilnNr, int16_t(100 + i),
                               QStringLiteral("Maximiliane Mustermann-Lüdenscheid %1").arg(i));
                TN.Teilnehmer[size_t(i)].QErgebnis[1] = 9 + i / 7.0;
            }
            AnzTeilnErmitteln();
            TN.QualiDatenVorhanden = true;
            Daten.Durchgang = 1;
            const bool runden = frmA.parRennVorgabeRunden, serie = frmA.parSerienRennen;
            frmA.parSerienRennen = true;
            frmA.parRennVorgabeRunden = true;
            // Frames designed without a title: the view choice, the groups
            // (their names are labels).
            const QStringList ohneTitel{QStringLiteral("Frame1"),        QStringLiteral("frameGruppe_0"),
                                        QStringLiteral("frameGruppe_1"), QStringLiteral("frameGruppe_2"),
                                        QStringLiteral("frameGruppe_3"), QStringLiteral("frameGruppe_4"),
                                        QStringLiteral("frameGruppe_5")};
            FrmRennEinstellung *einst = RennEinstellungFenster();
            einst->öffnen(RennEinstellungArt::Serienrennen);
            t.schritt(600);
            prüfen(einst, b, deutsch, namen, ohneTitel);
            einst->hide();
            FrmGruppenEinteilung *g = GruppeneinteilungFenster();
            QVERIFY(g->zeigen());
            t.schritt(100);
            prüfen(g, b, deutsch, namen, ohneTitel);
            TorvexAufBahn::klicken(g, "cmdLaufbildung");
            FrmLaufbildung *l = LaufbildungFenster();
            t.schritt(100);
            prüfen(l, b, deutsch, namen);
            TorvexAufBahn::klicken(l, "cmdGrupÜbernehmen");
            t.schritt(100);
            prüfen(l, b, deutsch, namen);
            l->hide();
            TN = TeilnehmerDaten();
            frmA.parRennVorgabeRunden = runden;
            frmA.parSerienRennen = serie;
            t.schritt(100);
        }
        b.leer.removeDuplicates();
        b.deutsch.removeDuplicates();
        b.chaos.removeDuplicates();
        b.abgeschnitten.removeDuplicates();
        QVERIFY2(b.leer.isEmpty() && b.deutsch.isEmpty(),
                 qPrintable(QStringLiteral("empty captions: ") + b.leer.join(QStringLiteral(", "))
                            + QStringLiteral("\nGerman in English:\n") + b.deutsch.join(QLatin1Char('\n'))));
        QVERIFY2(b.chaos.isEmpty(),
                 qPrintable(QStringLiteral("chaos in English:\n") + b.chaos.join(QLatin1Char('\n'))));
        QVERIFY2(b.abgeschnitten.isEmpty(),
                 qPrintable(QStringLiteral("cut off:\n") + b.abgeschnitten.join(QLatin1Char('\n'))));
        QVERIFY2(TorvexAufBahn::fehlerLog().isEmpty(), qPrintable(TorvexAufBahn::fehlerLog()));
    }

    // The setup captions window in English: its field labels and its
    // question before saving come from the catalogue.
    void setupUeberschriftenAufEnglisch()
    {
        frmA.parSprache = 2;
        modT::TexteIni();
        FrmSetupUeberschrift *w = FrmSetupUeberschrift::instanz();
        w->zeigen();
        t.schritt(100);
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(w->lblFeld[k]->text(), modT::text(zusatztext::txtFeld) + QStringLiteral(" %1").arg(k));
        QCOMPARE(modT::text(zusatztext::txtFeld), QStringLiteral("Field"));
        w->txtUeSetup[1]->setText(w->txtUeSetup[1]->text() + QStringLiteral("x"));
        QString titel, frage;
        QTimer::singleShot(0, [&] {
            for (QMessageBox *m : w->findChildren<QMessageBox *>())
                if (m->isVisible()) {
                    titel = m->windowTitle();
                    frage = m->text();
                    m->button(QMessageBox::No)->click();
                }
        });
        w->close();
        t.schritt(200);
        QCOMPARE(titel, modT::text(168));
        QCOMPARE(frage, modT::text(zusatztext::txtAenderungenSpeichern));
        QCOMPARE(frage, QStringLiteral("Save changes?"));
        QVERIFY(!w->isVisible());
    }

    // Lane captions still at their factory value follow the language (a
    // typed one stays); dates are written as the chosen language writes
    // them, whatever the system's conventions.
    void spurenUndDatumInSprache()
    {
        frmA.txzÜSpur(1) = QStringLiteral("Spur 1");
        frmA.txzÜSpur(2) = QStringLiteral("Links");
        frmA.parSprache = 2;
        modT::TexteIni();
        QCOMPARE(frmA.txzÜSpur(1), QStringLiteral("Lane 1"));
        QCOMPARE(frmA.txzÜSpur(2), QStringLiteral("Links"));
        FrmBahnDaten::instanz()->zeigen();
        t.schritt(300);
        QCOMPARE(TorvexAufBahn::kind<QLineEdit>(FrmBahnDaten::instanz(), "txtSpur_1")->text(),
                 QStringLiteral("Lane 1"));
        FrmBahnDaten::instanz()->hide();
        t.schritt(100);

        const QLocale vorher;
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        const QString gespeichert = QStringLiteral("2026-03-01");
        const QString englisch = Auswertung::DatumAnzeige(gespeichert);
        frmA.parSprache = 1;
        modT::TexteIni();
        QCOMPARE(frmA.txzÜSpur(1), QStringLiteral("Spur 1"));
        const QString deutsch = Auswertung::DatumAnzeige(gespeichert);
        const QDate zurück = Auswertung::DatumLesen(deutsch);
        QLocale::setDefault(vorher);
        QCOMPARE(englisch, QStringLiteral("01/03/2026"));
        QCOMPARE(deutsch, QStringLiteral("01.03.2026"));
        QCOMPARE(zurück, QDate(2026, 3, 1));
    }
};

ZK_TEST_MAIN(E2eSprachen)
#include "e2e_sprachen.moc"
