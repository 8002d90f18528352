// The line-up window as the race director sees it: column headers, a lap
// correction typed while the pause counts down, a size at which every box
// is readable and that is kept between heats, and Enter and Escape.
#include "series/tests/TeilnehmerFixture.h"
#include "series/tests/SetupFixture.h"
#include "shell/testsupport/ZkTest.h"

#include "race/Rennablauf.h"
#include "race/modSound.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/SerienStart.h"
#include "series/Teilnehmer.h"
#include "series/fenster/frmStartaufstellung.h"
#include "shell/modTimer.h"
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
// moc reads ASCII only; the standings' names are not for it.
#ifndef Q_MOC_RUN
#include "series/SerienStand.h"
#include "series/Startaufstellung.h"
#include "series/Wertung.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modT.h"
#endif

using namespace setuptest;

namespace {
int rennfenster = 0, frage13 = 0;

void serie(int fahrer)
{
    TN = TeilnehmerDaten();
    for (int i = 1; i <= fahrer; ++i) {
        FreieTeilnNrSuchen();
        TeilnEintragen(TN.FreieTeilnNr, int16_t(100 + i), QStringLiteral("Teilnehmerin Nummer %1").arg(i));
    }
    AnzTeilnErmitteln();
    frmA.parWiederholungenSR = 1;
    QVERIFY(serientest::aufstellen());
}

// The race window ends heat LaufNr and shows the window.
void laufEnde()
{
    const std::array<int, 5> runden{0, 10, 11, 9, 12};
    const std::array<double, 5> zeit{0, 1605.5, 1661.25, 1599.9, 1662.0};
    for (int s = 1; s <= 4; ++s) {
        Daten.Runden[s] = runden[size_t(s)];
        Daten.GesamtZeit[s] = zeit[size_t(s)];
        Daten.TeilnFahrer[s] = TeilnehmerName(LB.zelle(s, Daten.LaufNr));
    }
    SetZAblauf(Phase::RennenBereit);
    Aufstellung().IniAufstellung();
    AufstellungFenster()->zeigen();
}

void ersterLauf()
{
    AufstellungFenster()->zeigen();
    Aufstellung().cmdStart_Click();
    QCOMPARE(Daten.LaufNr, int16_t(1));
    laufEnde();
}

template <class T> T *kind(const QString &name)
{
    T *w = AufstellungFenster()->findChild<T *>(name);
    if (!w)
        qWarning("no %s", qPrintable(name));
    return w;
}

// Which of the window's widgets of type T named `name` are visible.
template <class T> bool fensterTeilSichtbar(const QString &name)
{
    T *w = kind<T>(name);
    return w && w->isVisible();
}

// A visible box shows its whole text.
void lesbar(QLineEdit *e)
{
    const int frei = e->contentsRect().width() - e->textMargins().left() - e->textMargins().right() - 4;
    QVERIFY2(e->fontMetrics().horizontalAdvance(e->text()) <= frei,
             qPrintable(QStringLiteral("%1: \"%2\" in %3 px").arg(e->objectName(), e->text()).arg(frei)));
}
} // namespace

class TstAufstellungsfenster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        modTimer::TestUhrEinschalten(1000);
        datenbankUndKatalog(1);
    }

    void init()
    {
        frisch();
        Aufstellung().Schliessen();
        frmA.AnzahlSpuren = 4;
        SpurDaten();
        rennenEinstellen(true, QStringLiteral("rnd"), 10, 0, 0);
        frmA.parSRPausenZeit = 1;
        frmA.parRennPause = 30;
        frmA.parStartSrMitCountdown = false;
        frmA.parTestzeit = false;
        frmA.parFahrstromDauerndEin = 0;
        frmA.Soundkarte = false;
        frmA.ProgrammBoot = false;
        frmA.parRes4 = frmA.parRes5 = frmA.parRes6 = frmA.parRes7 = 0;
        SW = WertungDaten();
        rennfenster = frage13 = 0;
        aufstellungAnbindung = AufstellungAnbindung();
        AufstellungAnbindung &a = aufstellungAnbindung;
        a.RennfensterZeigen = [] { ++rennfenster; };
        a.RennfensterVerbergen = [] {};
        a.SetupÖffnen = [] {};
        a.LaufSpeichern = [] {};
        a.LaufGeändertSpeichern = [] {};
        a.LaufLöschen = [](int, int) {};
        a.StandVorDemLaufSichern = [] {};
        a.RekordDialogÖffnen = [] {};
        a.Hinweis = [](const QString &) {};
        a.Frage = [](int nr) {
            if (nr == 13)
                ++frage13;
            return false;
        };
        a.AlleSpurenEin = [] {};
        a.AlleSpurenAus = [] {};
        Serie.TeilnehmerRundeLoeschen = [] { TeilnehmerSerieZurücksetzen(Daten.Durchgang); };
        serie(8);
    }

    void cleanup() { AufstellungFenster()->hide(); }

    // Every column says what it holds, in the catalogue's words; the first
    // line-up has names only.
    void kopfzeilen_data()
    {
        QTest::addColumn<bool>("ersteAufstellung");
        QTest::newRow("first line-up") << true;
        QTest::newRow("after a heat") << false;
    }
    void kopfzeilen()
    {
        QFETCH(bool, ersteAufstellung);
        if (ersteAufstellung)
            AufstellungFenster()->zeigen();
        else
            ersterLauf();
        const std::pair<const char *, int> köpfe[] = {{"lblKopfFahrerL", 114},
                                                      {"lblKopfRundenL", 198},
                                                      {"lblKopfZeitL", 116},
                                                      {"lblKopfPlatzL", 152},
                                                      {"lblKopfGefahren", zusatztext::txtVorKorrektur},
                                                      {"lblKopfFahrer", 114},
                                                      {"lblKopfRunden", 198},
                                                      {"lblKopfZeit", 116},
                                                      {"lblKopfPlatz", 152},
                                                      {"lblKopfErster", 117},
                                                      {"lblKopfNaechster", 118}};
        for (const auto &[name, nummer] : köpfe) {
            auto *l = kind<QLabel>(QString::fromUtf8(name));
            QVERIFY(l);
            QCOMPARE(l->text(), modT::text(nummer));
            const bool aufstellung = !QByteArray(name).endsWith('L') && qstrcmp(name, "lblKopfGefahren") != 0;
            const bool sichtbar = ersteAufstellung ? qstrcmp(name, "lblKopfFahrer") == 0 : true;
            QVERIFY2(l->isVisible() == sichtbar || (!ersteAufstellung && !aufstellung && !sichtbar), name);
        }
    }

    // A series put back after the program ended in the middle of a round:
    // the window shows the overall standing and the next heat's line-up,
    // no heat result, no repeat and no pause; Start drives that heat.
    void fortgesetztOhneLaufergebnis()
    {
        serie(8);
        RennAbend().Beginnen(RennArt::Serienrennen);
        RennAbend().RennIdVergeben(3);
        ersterLauf();
        Aufstellung().cmdStart_Click();
        laufEnde();
        const QByteArray gehalten = SerienStandPacken(SerienStandErfassen());
        Aufstellung().Schliessen();
        AufstellungFenster()->hide();
        TN = TeilnehmerDaten();
        LB = LaufbildungDaten();
        SW = WertungDaten();
        Daten = DatenModul();
        RennAbend().Zurücksetzen();
        SpurDaten();

        const std::optional<SerienStand> st = SerienStandEntpacken(gehalten);
        QVERIFY(st.has_value());
        SerienStandHerstellen(*st);
        SetZAblauf(Phase::RennenBereit);
        Merkerbilden();
        AufstellungFenster()->zeigen();
        QVERIFY(!fensterTeilSichtbar<QGroupBox>(QStringLiteral("frameErgebnis")));
        QVERIFY(fensterTeilSichtbar<QGroupBox>(QStringLiteral("frameGesamt")));
        QVERIFY(fensterTeilSichtbar<QGroupBox>(QStringLiteral("frameAufstellung")));
        QVERIFY(!fensterTeilSichtbar<QAbstractButton>(QStringLiteral("cmdWiederholen")));
        QVERIFY(!fensterTeilSichtbar<QLabel>(QStringLiteral("lblrest")));
        QVERIFY(fensterTeilSichtbar<QAbstractButton>(QStringLiteral("cmdStart")));
        QCOMPARE(kind<QAbstractButton>(QStringLiteral("cmdStart"))->text(), QStringLiteral("&") + modT::text(252));
        for (int s = 1; s <= 4; ++s) {
            auto *fahrer = kind<QLineEdit>(QStringLiteral("txtFahrer_%1").arg(s));
            QVERIFY(fahrer && fahrer->isVisible());
            const int id = LB.zelle(s, 3);
            QCOMPARE(fahrer->text(), id > 0 ? TeilnehmerName(int16_t(id)) : QStringLiteral(" "));
            lesbar(fahrer);
        }
        auto *stand = kind<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        QVERIFY(stand && stand->isVisible());
        QCOMPARE(stand->rowCount(), 1 + 8);
        Aufstellung().cmdStart_Click();
        QCOMPARE(int(Daten.LaufNr), 3);
        QVERIFY(!AufstellungFenster()->isVisible());
    }

    // The pause display refreshes the window ten times a second: the
    // correction box keeps its cursor, so Home and a digit overwrite the
    // first digit.
    void korrekturNachPausentakt()
    {
        ersterLauf();
        QVERIFY(Aufstellung().pauseTimer()->isActive());
        auto *rnd = kind<QLineEdit>(QStringLiteral("txtRndL_2"));
        QCOMPARE(rnd->text(), QStringLiteral("11"));
        rnd->setFocus();
        QTest::keyClick(rnd, Qt::Key_End);
        QTest::keyClick(rnd, Qt::Key_Home);
        modTimer::TestUhrVorrücken(100);
        QTest::keyClick(rnd, Qt::Key_4);
        QCOMPARE(rnd->text(), QStringLiteral("41"));
        QVERIFY(Aufstellung().Ansicht.übernehmenSichtbar);
        modTimer::TestUhrVorrücken(300);
        QCOMPARE(rnd->text(), QStringLiteral("41"));
    }

    // Stored a size too small for its content (the old 630 x 390), the
    // window still shows every box whole; closed for the next heat it
    // stores its size and place in twips, and takes them the next time.
    void groesseLesbarUndGespeichert()
    {
        frmA.parRes4 = 9450;
        frmA.parRes5 = 1500;
        frmA.parRes6 = 5850;
        frmA.parRes7 = 1500;
        ersterLauf();
        FrmStartaufstellung *f = AufstellungFenster();
        QVERIFY(f->width() >= f->minimumSizeHint().width());
        QVERIFY(f->height() >= f->minimumSizeHint().height());
        QVERIFY(f->width() > 630 || f->height() > 390);
        for (QLineEdit *e : f->findChildren<QLineEdit *>())
            if (e->isVisible() && !e->text().trimmed().isEmpty())
                lesbar(e);
        auto *grid = kind<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        int spalten = 0;
        for (int c = 0; c < grid->columnCount(); ++c)
            spalten += grid->columnWidth(c);
        QVERIFY(spalten <= grid->viewport()->width());
        // The result over all rounds is not under the line-up's caption.
        QVERIFY(!kind<QGroupBox>(QStringLiteral("frameAufstellung"))
                     ->isAncestorOf(kind<QListWidget>(QStringLiteral("List1"))));
        // Larger than needed, then closed for heat 2.
        const QSize gross = f->size() + QSize(120, 80);
        f->resize(gross);
        f->move(40, 30);
        const double twips = 1440.0 / f->logicalDpiX();
        Aufstellung().cmdStart_Click();
        QCOMPARE(int(frmA.parRes4), qRound(gross.width() * twips));
        QCOMPARE(int(frmA.parRes6), qRound(gross.height() * twips));
        QCOMPARE(int(frmA.parRes5), qRound(f->y() * twips));
        QCOMPARE(int(frmA.parRes7), qRound(f->x() * twips));
        f->resize(f->minimumSizeHint());
        laufEnde();
        QCOMPARE(f->size(), gross);
    }

    // Enter starts the next heat (or takes a typed correction over first);
    // Escape abandons, after the question.
    void tasten()
    {
        ersterLauf();
        FrmStartaufstellung *f = AufstellungFenster();
        QTest::keyClick(f, Qt::Key_Escape);
        QCOMPARE(frage13, 1);
        QVERIFY(Aufstellung().Offen);
        auto *rnd = kind<QLineEdit>(QStringLiteral("txtRndL_1"));
        rnd->setFocus();
        QTest::keyClick(rnd, Qt::Key_Home);
        QTest::keyClick(rnd, Qt::Key_2);
        QTest::keyClick(rnd, Qt::Key_Return);
        QCOMPARE(SW.Runden[1], 20.0);
        QVERIFY(Aufstellung().Offen);
        QTest::keyClick(f, Qt::Key_Return);
        QCOMPARE(rennfenster, 2);
        QCOMPARE(Daten.LaufNr, int16_t(2));
    }
};

ZK_TEST_MAIN(TstAufstellungsfenster)
#include "tst_aufstellungsfenster.moc"
