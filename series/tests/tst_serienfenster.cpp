// The group division and heat formation windows, driven by their control
// names: drag and drop, a size change through the value dialog, the random
// orders, scrolling, continuing to the plan; the drivers window refusing the
// 201st participant.
#include "series/tests/TeilnehmerFixture.h"
#include "series/tests/SetupFixture.h"
#include "shell/testsupport/Lesbarkeit.h"
#include "shell/testsupport/ZkTest.h"

#include "masterdata/FahrerDaten.h"
#include "shell/modError.h"
#include "masterdata/Stammdaten.h"
#include "masterdata/fenster/frmFahrerDaten.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/SerienStart.h"
#include "series/Teilnehmer.h"
#include "series/fenster/frmGruppenEinteilung.h"
#include "series/fenster/frmLaufbildung.h"
#include "series/fenster/frmTrainingStarten.h"
#include "series/fenster/frmWertEingeben.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

using serientest::teilnehmer;

using namespace setuptest;

namespace {
// Looks up a child widget by object name and type, searching the whole child tree, so any control
// of a window can be reached by the name the tests use.
template <class T> T *kind(QWidget *w, const QString &name)
{
    T *k = w->findChild<T *>(name);
    // A missing control stops the whole run through qFatal at the lookup, so a renamed widget
    // fails with its name rather than as a null dereference further on.
    if (!k)
        qFatal("control missing: %s", qPrintable(name));
    return k;
}

QString box(QWidget *w, const QString &name)
{
    // Member boxes, size fields and value fields are all line edits, so their shown content is
    // read as plain text.
    return kind<QLineEdit>(w, name)->text();
}

void klick(QWidget *w, const QString &name)
{
    QPushButton *b = kind<QPushButton>(w, name);
    // QAbstractButton::click does nothing on a disabled button, so the button is first required to
    // be visible and enabled; on failure the button's name is the message and this helper returns.
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(name));
    b->click();
}

// Drops the box `quelle` on the box `ziel` as a drag from the window would.
void ziehen(QWidget *fenster, const QString &quelle, const QString &ziel)
{
    // The drop goes to the target box itself, at a point inside it, exactly as the window's own
    // drag would deliver it.
    QWidget *z = kind<QWidget>(fenster, ziel);
    QMimeData mime;
    // The payload is the source box's object name in UTF-8 under the window's own MIME type; a
    // target reads it to learn which position the participant comes from.
    mime.setData(QStringLiteral("application/x-zirkotak-box"), quelle.toUtf8());
    QDragEnterEvent enter(QPoint(2, 2), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(z, &enter);
    // The target must accept the enter event for this MIME type, otherwise the drop below would
    // test nothing.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(2, 2), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(z, &drop);
}

QStringList liste(QWidget *w, const QString &name)
{
    QStringList r;
    // Items are read in display order, so the order list compares as "n: -- X --" lines, first
    // shown first.
    auto *l = kind<QListWidget>(w, name);
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// Names of group shown in frame i, positions 1..n.
QStringList rahmen(QWidget *w, int i, int n)
{
    // Box names put the position first and the frame second: rahmen(w, 2, 4) reads txtTeiln1_2 up
    // to txtTeiln4_2, which is the group shown in frame 2.
    QStringList r;
    for (int k = 1; k <= n; ++k)
        r << box(w, QStringLiteral("txtTeiln%1_%2").arg(k).arg(i));
    return r;
}
} // namespace

// The group division, heat formation, value dialog and drivers windows are driven only through
// their object names, as a user would, and their shown state and the series data are checked
// afterwards.
class TstSerienfenster : public QObject {
    Q_OBJECT
private slots:
    // Database and catalogue are set up once for the whole class; each test then starts from the
    // state that init builds.
    void initTestCase() { datenbankUndKatalog(2); }
    void init()
    {
        // Group division, plan and the series start hook are reset so that no earlier test's
        // groups, heats or callback leak into the next one.
        frisch();
        GE = GruppenDaten();
        LB = LaufbildungDaten();
        serienAnbindung = SerienAnbindung();
        frmA.AnzahlSpuren = 4;
        frmA.parRennVorgabeRunden = true;
        frmA.parWiederholungenSR = 1;
        frmA.parRes3 = 0;
        // A fixed seed makes the random orders repeat, so the random tests can compare one shuffle
        // against a second one.
        ZufallFestlegen(1234);
        // Nine participants named T1 to T9 on four lanes give groups A, B and C with 4, 4 and 1
        // members.
        teilnehmer(9);
    }
    // The windows are single shared instances, so each one is hidden again; otherwise a window
    // left open would change the next test's visibility checks.
    void cleanup()
    {
        GruppeneinteilungFenster()->hide();
        LaufbildungFenster()->hide();
        WertEingabeFenster()->hide();
    }

    void einteilungZeigen()
    {
        FrmGruppenEinteilung *w = GruppeneinteilungFenster();
        QVERIFY(w->zeigen());
        QCOMPARE(w->windowTitle(), modT::text(183));
        QCOMPARE(kind<QLabel>(w, QStringLiteral("lblGruppenName_2"))->text(), modT::text(182) + QStringLiteral(":C"));
        QVERIFY(!kind<QWidget>(w, QStringLiteral("frameGruppe_3"))->isVisible());
        // Frame 0 shows group A with all four positions filled; frame 2 shows group C with only T9
        // and three empty boxes.
        QCOMPARE(rahmen(w, 0, 4), (QStringList{"T1", "T2", "T3", "T4"}));
        QCOMPARE(rahmen(w, 2, 4), (QStringList{"T9", "", "", ""}));
        QCOMPARE(box(w, QStringLiteral("Text1_0")), QStringLiteral("4"));
        // The total duration is 12 heats times the round race duration, which matches the 12 heats
        // that continuing to the plan builds later.
        QCOMPARE(box(w, QStringLiteral("txtGesamtdauer")), QString::number(12 * frmA.parDauerRundenrennen));
        QCOMPARE(liste(w, QStringLiteral("List1")).first(), QStringLiteral("1: -- C --"));
        // All three groups fit into the shown frames, so there is no scroll bar; without
        // qualifying data there is nothing for the delete button to discard.
        QVERIFY(!kind<QWidget>(w, QStringLiteral("VScroll1"))->isVisible());
        QVERIFY(!kind<QWidget>(w, QStringLiteral("cmdQualiLöschen"))->isVisible());
    }

    // Qualifying results beside the names; a member without a result is
    // logged with the participant dump; the button discards them.
    void qualidatenZeigenUndLoeschen()
    {
        // The log is removed first, so the count below sees only the lines this test writes.
        QFile::remove(modError::dateiPfad());
        Daten.Durchgang = 1;
        // T1 gets 4 + 1/4 = 4.25, shown as "T1 4.250s"; T9 gets 0.0, and so it is the only member
        // without a result and produces exactly one log line.
        for (int i = 1; i <= 9; ++i)
            TN.Teilnehmer[size_t(i)].QErgebnis[1] = i == 9 ? 0.0 : 4 + i / 4.0;
        TN.QualiDatenVorhanden = true;
        FrmGruppenEinteilung *w = GruppeneinteilungFenster();
        QVERIFY(w->zeigen());
        QCOMPARE(box(w, QStringLiteral("txtTeiln1_0")), QStringLiteral("T1 4.250s"));
        QVERIFY(kind<QWidget>(w, QStringLiteral("cmdQualiLöschen"))->isVisible());
        QFile f(modError::dateiPfad());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(f.readAll());
        QCOMPARE(log.count(QStringLiteral("kein Qualidaten:  RennNr: 1")), 1);
        QVERIFY(log.contains(QStringLiteral("Anzahl Teilnehmer: 9")));
        klick(w, QStringLiteral("cmdQualiLöschen"));
        QVERIFY(!TN.QualiDatenVorhanden);
        QCOMPARE(box(w, QStringLiteral("txtTeiln1_0")), QStringLiteral("T1"));
        QVERIFY(!kind<QWidget>(w, QStringLiteral("cmdQualiLöschen"))->isVisible());
    }

    // A drag onto an empty position moves the driver there; a random group
    // order goes back to the standard order after the drop.
    void ziehenUndAblegen()
    {
        FrmGruppenEinteilung *w = GruppeneinteilungFenster();
        QVERIFY(w->zeigen());
        // Ascending order puts A first, so the check after the drop shows that the drop restores
        // the standard order with C first.
        klick(w, QStringLiteral("cmdAufsteigend"));
        QCOMPARE(liste(w, QStringLiteral("List1")).first(), QStringLiteral("1: -- A --"));
        // T2 moves from position 2 of group A to the empty position 3 of group C, and its old
        // position stays empty rather than closing up.
        ziehen(w, QStringLiteral("txtTeiln2_0"), QStringLiteral("txtTeiln3_2"));
        QCOMPARE(rahmen(w, 0, 4), (QStringList{"T1", "", "T3", "T4"}));
        QCOMPARE(rahmen(w, 2, 4), (QStringList{"T9", "", "T2", ""}));
        QCOMPARE(liste(w, QStringLiteral("List1")).first(), QStringLiteral("1: -- C --"));
        // Anything but a member box is ignored.
        ziehen(w, QStringLiteral("txtEntfernen"), QStringLiteral("txtTeiln1_1"));
        QCOMPARE(rahmen(w, 1, 1), QStringList{"T5"});
        // Onto the remove field: the participant leaves the list.
        ziehen(w, QStringLiteral("txtTeiln1_1"), QStringLiteral("txtEntfernen"));
        // T5 leaves group B and its position stays empty, while the participant count falls from 9
        // to 8.
        QCOMPARE(rahmen(w, 1, 4), (QStringList{"", "T6", "T7", "T8"}));
        QCOMPARE(TN.AnzTeilnehmer, int16_t(8));
        // After the drop the remove field shows its own label text again.
        QCOMPARE(box(w, QStringLiteral("txtEntfernen")), modT::text(292));
        // Leaving writes the division into the list: whole entries, the rest free.
        klick(w, QStringLiteral("cmdAbbrechen"));
        // Cancel writes the groups out in A, B, C order with the gaps dropped: T1, T3, T4, then T6
        // to T8, then T9 and T2.
        QCOMPARE(TeilnehmerNamen(), (QStringList{"T1", "T3", "T4", "T6", "T7", "T8", "T9", "T2"}));
        // Entry 8 (T2) is in group C, stored as 2, so group numbers in the list start at 0.
        QCOMPARE(TN.Teilnehmer[8].Gruppe, int16_t(2));
        // With only 8 participants left, entry 9 is freed and has ID 0.
        QCOMPARE(TN.Teilnehmer[9].ID, int16_t(0));
    }

    void groesseAendern()
    {
        FrmGruppenEinteilung *w = GruppeneinteilungFenster();
        QVERIFY(w->zeigen());
        // Clicking a group's size box opens the shared value dialog instead of allowing a direct
        // edit.
        QTest::mouseClick(kind<QLineEdit>(w, QStringLiteral("Text1_0")), Qt::LeftButton);
        FrmWertEingeben *d = WertEingabeFenster();
        QVERIFY(d->isVisible());
        QCOMPARE(kind<QLabel>(d, QStringLiteral("lblBeschreibung"))->text(), modT::text(200));
        kind<QLineEdit>(d, QStringLiteral("txtWert"))->setText(QStringLiteral("5"));
        klick(d, QStringLiteral("cmdOk"));
        QVERIFY(!d->isVisible());
        // Size 5 for group A refills the groups in order: A takes T1 to T5, B takes T6 to T9, and
        // no third group remains, so its frame is hidden.
        QCOMPARE(rahmen(w, 0, 5), (QStringList{"T1", "T2", "T3", "T4", "T5"}));
        QCOMPARE(rahmen(w, 1, 4), (QStringList{"T6", "T7", "T8", "T9"}));
        QVERIFY(!kind<QWidget>(w, QStringLiteral("frameGruppe_2"))->isVisible());
        // Above the bound: the dialog stores the participant count.
        QTest::mouseClick(kind<QLineEdit>(w, QStringLiteral("Text1_1")), Qt::LeftButton);
        kind<QLineEdit>(d, QStringLiteral("txtWert"))->setText(QStringLiteral("20"));
        klick(d, QStringLiteral("cmdOk"));
        QCOMPARE(box(d, QStringLiteral("txtWert")), QStringLiteral("9"));
        QCOMPARE(GE.zelle(ZeileGrösse, 0), int16_t(5));
        // Group A keeps its size of 5, and B holds the remaining 9 − 5 = 4 members.
        QCOMPARE(GE.mitglieder(1), 4);
    }

    void zufallsReihenfolgen()
    {
        FrmGruppenEinteilung *w = GruppeneinteilungFenster();
        QVERIFY(w->zeigen());
        klick(w, QStringLiteral("cmdZufallTeilnehmer"));
        // The three frames hold 4 + 4 + 1 = 9 names, so every participant is gathered exactly
        // once.
        QStringList alle = rahmen(w, 0, 4) + rahmen(w, 1, 4) + rahmen(w, 2, 1);
        QVERIFY(alle != (QStringList{"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"}));
        const QStringList erst = alle;
        // After sorting the list equals T1 to T9, so the shuffle only reorders: no name is lost or
        // doubled.
        alle.sort();
        QCOMPARE(alle, (QStringList{"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"}));
        // The same seed gives the same order.
        teilnehmer(9);
        QVERIFY(w->zeigen());
        klick(w, QStringLiteral("cmdZufallTeilnehmer"));
        // With the participants reloaded, the shuffle gives the same arrangement again.
        QCOMPARE(rahmen(w, 0, 4) + rahmen(w, 1, 4) + rahmen(w, 2, 1), erst);

        // This button shuffles the order of the groups, not their members.
        klick(w, QStringLiteral("cmdZufall"));
        QStringList ordnung = liste(w, QStringLiteral("List1"));
        QCOMPARE(ordnung.size(), 3);
        // mid(3) cuts the "n: " prefix, which is three characters for the single-digit positions
        // here, so only the group letters are compared.
        for (QString &z : ordnung)
            z = z.mid(3);
        ordnung.sort();
        QCOMPARE(ordnung, (QStringList{"-- A --", "-- B --", "-- C --"}));
    }

    void blaettern()
    {
        frmA.AnzahlSpuren = 2;
        // With two lanes, 29 participants make 14 full groups and one single, A to O, which is
        // more than the shown frames.
        teilnehmer(29); // 15 groups
        FrmGruppenEinteilung *w = GruppeneinteilungFenster();
        QVERIFY(w->zeigen());
        auto *scroll = kind<QScrollBar>(w, QStringLiteral("VScroll1"));
        QVERIFY(scroll->isVisible());
        // Each scroll step moves three groups: at value 1 frame 0 shows D (group index 3), and at
        // the maximum 3 frame 5 shows O (index 3·3 + 5 = 14).
        QCOMPARE(scroll->maximum(), 3);
        scroll->setValue(1);
        QCOMPARE(kind<QLabel>(w, QStringLiteral("lblGruppenName_0"))->text(), modT::text(182) + QStringLiteral(":D"));
        scroll->setValue(3);
        QCOMPARE(kind<QLabel>(w, QStringLiteral("lblGruppenName_5"))->text(), modT::text(182) + QStringLiteral(":O"));
        // Group O holds T29 alone, since 29 = 14·2 + 1.
        QCOMPARE(rahmen(w, 5, 2), (QStringList{"T29", ""}));
        // A drag in a scrolled view acts on the groups shown.
        ziehen(w, QStringLiteral("txtTeiln1_0"), QStringLiteral("txtTeiln2_5"));
        QCOMPARE(GE.zelle(2, 14), int16_t(100 + 19));
    }

    // Continue: the plan is built and the series run begins.
    void weiterBildetPlan()
    {
        // Counts the calls of the series start hook to show that continuing starts the series run.
        int gestartet = 0;
        serienAnbindung.SerienlaufStarten = [&] { ++gestartet; };
        FrmGruppenEinteilung *w = GruppeneinteilungFenster();
        QVERIFY(w->zeigen());
        klick(w, QStringLiteral("cmdWeiter"));
        QVERIFY(!w->isVisible());
        // Nine participants on four lanes give 12 heats: 4 rows for each of the three groups.
        QCOMPARE(int(LB.anzLäufe), 12);
        QVERIFY(Daten.SrNeuAufgestellt);
        QVERIFY(protokoll().meldungen.isEmpty());
        QCOMPARE(gestartet, 1);
        // Continuing a second time builds the plan again and starts again; a shown window is not a
        // one-time action.
        QVERIFY(w->zeigen());
        klick(w, QStringLiteral("cmdWeiter"));
        QCOMPARE(gestartet, 2);
        // The hook captures the local counter by reference, so it is cleared before the counter
        // goes out of scope.
        serienAnbindung.SerienlaufStarten = nullptr;
    }

    // A plan beyond 200 heats is refused; the window stays and the old plan too.
    void zuVieleLaeufe()
    {
        FrmGruppenEinteilung *w = GruppeneinteilungFenster();
        QVERIFY(w->zeigen());
        // A first continue builds the 12-heat plan that must survive the refused one; its messages
        // are then cleared.
        klick(w, QStringLiteral("cmdWeiter"));
        protokoll().meldungen.clear();
        teilnehmer(40);
        frmA.parWiederholungenSR = 8; // 80 heats a round
        QVERIFY(w->zeigen());
        // A copy of the whole plan lets the test prove that the refused build left the heat table
        // untouched.
        const LaufbildungDaten vorher = LB;
        QCOMPARE(int(vorher.anzLäufe), 12);
        klick(w, QStringLiteral("cmdWeiter"));
        QVERIFY(w->isVisible());
        QCOMPARE(protokoll().meldungen, QStringList{modT::meldung(28)});
        QCOMPARE(LB.anzLäufe, vorher.anzLäufe);
        QCOMPARE(LB.LaufTabelle, vorher.LaufTabelle);
    }

    // More groups than the order holds: message 28, back to the setup window.
    void zuVieleGruppen()
    {
        // With one lane each group has a single member, so 51 participants make 51 groups.
        frmA.AnzahlSpuren = 1;
        teilnehmer(51);
        QVERIFY(!GruppeneinteilungFenster()->zeigen());
        QVERIFY(!GruppeneinteilungFenster()->isVisible());
        QCOMPARE(protokoll().meldungen, QStringList{modT::meldung(28)});
    }

    void laufbildungVonHand()
    {
        FrmGruppenEinteilung *g = GruppeneinteilungFenster();
        QVERIFY(g->zeigen());
        klick(g, QStringLiteral("cmdLaufbildung"));
        FrmLaufbildung *w = LaufbildungFenster();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), modT::text(211));
        // The heat grid stays hidden until a group order has been taken over.
        QVERIFY(!kind<QWidget>(w, QStringLiteral("MSFlexGrid1"))->isVisible());
        // Choosing by hand empties the order list, so the letters are picked one at a time.
        klick(w, QStringLiteral("cmdGrupSelbst"));
        QVERIFY(liste(w, QStringLiteral("List1")).isEmpty());
        QVERIFY(!kind<QWidget>(w, QStringLiteral("txtGruppe_3"))->isVisible());
        QTest::mouseClick(kind<QLineEdit>(w, QStringLiteral("txtGruppe_1")), Qt::LeftButton);
        // A picked letter's box is hidden, so the same group cannot be picked twice.
        QVERIFY(!kind<QWidget>(w, QStringLiteral("txtGruppe_1"))->isVisible());
        QCOMPARE(liste(w, QStringLiteral("List1")), QStringList{"1: -- B --"});
        // Taking over completes the order with the groups not yet picked, in letter order: A, then
        // C.
        klick(w, QStringLiteral("cmdGrupÜbernehmen"));
        QCOMPARE(liste(w, QStringLiteral("List1")), (QStringList{"1: -- B --", "2: -- A --", "3: -- C --"}));
        auto *grid = kind<QTableWidget>(w, QStringLiteral("MSFlexGrid1"));
        QVERIFY(grid->isVisible());
        // Three groups of four heats give 12 rows, and the grid has one column for each of the
        // four lanes.
        QCOMPARE(grid->rowCount(), 12);
        QCOMPARE(grid->columnCount(), 4);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), modT::text(104) + QStringLiteral(" 1"));
        // Row 0 holds T5, the first member of B, which is now first; A's heats start at row 4 (T1)
        // and C's at row 8 (T9).
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("T5"));
        QCOMPARE(grid->item(4, 0)->text(), QStringLiteral("T1"));
        QCOMPARE(grid->item(8, 0)->text(), QStringLiteral("T9"));
        QVERIFY(kind<QWidget>(w, QStringLiteral("cmdRennenStart"))->isVisible());
        // Choosing the order again hides the grid until the next take-over.
        klick(w, QStringLiteral("cmdGruppenReihenfWählen"));
        QVERIFY(!grid->isVisible());
        klick(w, QStringLiteral("cmdGrupZufall"));
        QCOMPARE(liste(w, QStringLiteral("List1")).size(), 3);
        klick(w, QStringLiteral("cmdGrupÜbernehmen"));
        int gestartet = 0;
        serienAnbindung.SerienlaufStarten = [&] { ++gestartet; };
        klick(w, QStringLiteral("cmdRennenStart"));
        QVERIFY(!w->isVisible());
        QCOMPARE(gestartet, 1);
        serienAnbindung.SerienlaufStarten = nullptr;
    }

    // "vorhanden" stands in the row of the group letters still to be
    // picked, and only while there are any.
    void vorhandenVorDenBuchstaben()
    {
        QVERIFY(GruppeneinteilungFenster()->zeigen());
        klick(GruppeneinteilungFenster(), QStringLiteral("cmdLaufbildung"));
        FrmLaufbildung *w = LaufbildungFenster();
        QVERIFY(w->isVisible());
        auto *vorhanden = kind<QLabel>(w, QStringLiteral("lblVorhanden"));
        // The label reads text 66 but stays hidden until letters are picked by hand.
        QCOMPARE(vorhanden->text(), modT::text(66));
        QVERIFY(!vorhanden->isVisible());
        klick(w, QStringLiteral("cmdGrupSelbst"));
        QVERIFY(vorhanden->isVisible());
        auto *a = kind<QLineEdit>(w, QStringLiteral("txtGruppe_0"));
        // The label is measured by its size hint (the text's extent) and the letter box by its
        // real size, both in window coordinates.
        const QRect l(vorhanden->mapTo(w, QPoint(0, 0)), vorhanden->sizeHint());
        const QRect b(a->mapTo(w, QPoint(0, 0)), a->size());
        QVERIFY2(l.right() < b.left(), "the label stands before the letters");
        QVERIFY2(l.center().y() >= b.top() && l.center().y() <= b.bottom(), "in the letters' row");
        // After picking A and C, B is still to be picked, so the label stays.
        for (int g : {0, 2})
            QTest::mouseClick(kind<QLineEdit>(w, QStringLiteral("txtGruppe_%1").arg(g)), Qt::LeftButton);
        QVERIFY(vorhanden->isVisible());
        QTest::mouseClick(kind<QLineEdit>(w, QStringLiteral("txtGruppe_1")), Qt::LeftButton);
        QVERIFY(!vorhanden->isVisible());
        // Starting the choice again brings back all the letters, and the label with them.
        klick(w, QStringLiteral("cmdGrupSelbst"));
        QVERIFY(vorhanden->isVisible());
        klick(w, QStringLiteral("cmdGrupÜbernehmen"));
        QVERIFY(!vorhanden->isVisible());
    }

    // Long names (with qualifying times) are shown whole: in the group
    // division's member boxes and in every lane column of the heat plan.
    void langeNamenGanz_data()
    {
        QTest::addColumn<int>("spuren");
        QTest::newRow("4 lanes") << 4;
        QTest::newRow("8 lanes") << 8;
    }
    void langeNamenGanz()
    {
        QFETCH(int, spuren);
        frmA.AnzahlSpuren = int16_t(spuren);
        TN = TeilnehmerDaten();
        // With 2·lanes + 1 participants the last group has one member, so every frame layout is
        // exercised; each gets a qualifying time 10 + i/7, and so a time suffix after its name.
        for (int i = 1; i <= 2 * spuren + 1; ++i) {
            FreieTeilnNrSuchen();
            TeilnEintragen(TN.FreieTeilnNr, int16_t(100 + i),
                           QStringLiteral("Maximiliane Mustermann-Lüdenscheid %1").arg(i));
            TN.Teilnehmer[size_t(i)].QErgebnis[1] = 10 + i / 7.0;
        }
        AnzTeilnErmitteln();
        TN.QualiDatenVorhanden = true;
        Daten.Durchgang = 1;
        FrmGruppenEinteilung *g = GruppeneinteilungFenster();
        QVERIFY(g->zeigen());
        // The window must be exposed so that the widths checked for cut text are real laid-out
        // geometry.
        QVERIFY(QTest::qWaitForWindowExposed(g));
        // The box ends in "s", so the check below covers the name with its time appended.
        QVERIFY(box(g, QStringLiteral("txtTeiln1_0")).endsWith(QStringLiteral("s")));
        QStringList aus = lesbarkeit::abgeschnitten(g);
        QVERIFY2(aus.isEmpty(), qPrintable(aus.join(QLatin1Char('\n'))));
        klick(g, QStringLiteral("cmdLaufbildung"));
        FrmLaufbildung *w = LaufbildungFenster();
        klick(w, QStringLiteral("cmdGrupÜbernehmen"));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Pending events are processed so the grid is filled and resized before its cells are
        // checked.
        QCoreApplication::processEvents();
        auto *grid = kind<QTableWidget>(w, QStringLiteral("MSFlexGrid1"));
        QCOMPARE(grid->columnCount(), spuren);
        aus = lesbarkeit::abgeschnitten(w);
        QVERIFY2(aus.isEmpty(), qPrintable(aus.join(QLatin1Char('\n'))));
    }

    void jederGegenJedenImFenster()
    {
        frmA.AnzahlSpuren = 2;
        Daten.JederGegenJeden = true;
        teilnehmer(4);
        FrmLaufbildung *w = LaufbildungFenster();
        QVERIFY(w->zeigen());
        // The counts in these tests fit two heats for each pair: 4 participants make 6 pairs and
        // 12 rows, 3 make 6 heats, and 9 make 72.
        QCOMPARE(kind<QTableWidget>(w, QStringLiteral("MSFlexGrid1"))->rowCount(), 12);
        // An all-against-all plan has no group order, so choosing it by hand is not offered.
        QVERIFY(!kind<QWidget>(w, QStringLiteral("cmdGrupSelbst"))->isVisible());
        w->hide();
        teilnehmer(15);
        // Fifteen participants are refused with message 28, and the old 12-heat plan remains.
        QVERIFY(!w->zeigen());
        QVERIFY(!w->isVisible());
        QCOMPARE(protokoll().meldungen, QStringList{modT::meldung(28)});
        QCOMPARE(int(LB.anzLäufe), 12);
    }

    // The setup window's series paths: the start opens the group division,
    // all against all builds its plan; the qualifying is offered.
    void serienwegeImSetup()
    {
        // The hooks let the setup window read the participant names and open the group division
        // without knowing those modules.
        setupAnbindung.TeilnehmerNamen = [] { return TeilnehmerNamen(); };
        setupAnbindung.GruppeneinteilungÖffnen = [] { GruppeneinteilungFenster()->zeigen(); };
        frmA.AnzahlSpuren = 2;
        frmA.parSRMitQuali = 1;
        TrainingWählen(false);
        SerienrennenWählen(true);
        FrmTrainingStarten w;
        w.show();
        QCOMPARE(box(&w, QStringLiteral("txtTeilnehmerZahl")), QStringLiteral("9"));
        QVERIFY(kind<QWidget>(&w, QStringLiteral("cmdJederGegenJeden"))->isEnabled());
        QVERIFY(kind<QWidget>(&w, QStringLiteral("cmdQualifikationStarten"))->isEnabled());
        klick(&w, QStringLiteral("cmdJederGegenJeden"));
        // Nine participants all against all on two lanes give 36 pairs and 72 heats, and the setup
        // window closes.
        QCOMPARE(int(LB.anzLäufe), 72);
        QVERIFY(!w.isVisible());
        w.show();
        klick(&w, QStringLiteral("cmdStartRennen"));
        QVERIFY(GruppeneinteilungFenster()->isVisible());
        // Starting the race opens the group division, where 9 participants on 2 lanes form 5
        // groups.
        QCOMPARE(int(GE.anzGruppen), 5);
    }

    // The setup window's all-against-all start builds the plan.
    void jederGegenJedenStart()
    {
        frmA.AnzahlSpuren = 2;
        teilnehmer(3);
        // The text is the participant count as typed in the setup window.
        QVERIFY(JederGegenJedenDrücken(QStringLiteral("3")));
        QVERIFY(Daten.JederGegenJeden);
        QCOMPARE(int(LB.anzLäufe), 6);
        QCOMPARE(int(Daten.ZAblauf), 5);
        // A single participant cannot race against anyone, so "1" is refused with message 24.
        QVERIFY(!JederGegenJedenDrücken(QStringLiteral("1")));
        QCOMPARE(protokoll().meldungen.last(), modT::meldung(24));
    }

    // The 201st participant is refused in the drivers window with one message.
    void einundzwanzigsterTeilnehmer()
    {
        // The drivers window is tied to the series list for this test and set back to nullptr at
        // the end, so other tests see no link.
        StammAnbindung::teilnehmerlisteSetzen(&serienTeilnehmerliste());
        // Two hundred participants fill the list exactly.
        teilnehmer(200);
        FahrerDaten::TeilnehmerWahlAktiv = true;
        FrmFahrerDaten *f = FrmFahrerDaten::instanz();
        f->zeigen();
        auto *fahrer = kind<QListWidget>(f, QStringLiteral("lstFahrer"));
        auto *teiln = kind<QListWidget>(f, QStringLiteral("lstTeilnehmer"));
        QCOMPARE(teiln->count(), 200);
        QVERIFY(fahrer->count() > 0);
        fahrer->setCurrentRow(0);
        // Return on the current driver tries to add that driver; the list stays at 200.
        QTest::keyClick(fahrer, Qt::Key_Return);
        QCOMPARE(teiln->count(), 200);
        // Exactly one full-list box is open, so the refusal is reported once and not repeated.
        const QList<QMessageBox *> boxen = f->findChildren<QMessageBox *>(QStringLiteral("meldungListeVoll"));
        QCOMPARE(boxen.size(), 1);
        QCOMPARE(boxen.first()->text(), modT::meldung(serienmeldung::TeilnehmerlisteVoll));
        boxen.first()->close();
        FahrerDaten::TeilnehmerWahlAktiv = false;
        f->hide();
        // Entry 0 is still empty, so the refused driver was not written anywhere in the list.
        QCOMPARE(TN.Teilnehmer[0].ID, int16_t(0));
        StammAnbindung::teilnehmerlisteSetzen(nullptr);
    }
};

ZK_TEST_MAIN(TstSerienfenster)
#include "tst_serienfenster.moc"
