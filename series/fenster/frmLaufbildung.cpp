/*
 * Builds and runs the heat formation window, which has a group-order picker (letter boxes, the
 * order list List1 and its buttons) and a plan grid; auswahlZeigen shows only one of the two at a
 * time. zeigen is the entry point. For all against all it builds the heats at once and shows the
 * grid; otherwise it loads the standard group order and shows the picker. Clicks on letter boxes
 * reach eventFilter, which appends groups to the order, and übernehmen completes the order, builds
 * the heats and switches to the grid. Every handler runs inside sicher under a label that starts
 * with tag.
 */
#include "series/fenster/frmLaufbildung.h"

#include "race/Daten.h"
#include "race/Laufsteuerung.h"
#include "race/RennAnbindung.h"
#include "series/fenster/Beschriftung.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/RennSetup.h"
#include "series/SerienStart.h"
#include "series/Teilnehmer.h"
#include "series/fenster/frmTrainingStarten.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Prefix of every label passed to sicher, so a label names window and handler, e.g.
// "frmLaufbildung.PlanZeigen ".
const QString tag = QStringLiteral("frmLaufbildung.");
}

FrmLaufbildung::FrmLaufbildung(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmLaufbildung"));
    // FensterIni and every handler find widgets by object name, so aufbauen must create them
    // first; the callback registered with modT::fensterAnmelden reapplies the texts.
    aufbauen();
    FensterIni();
    modT::fensterAnmelden(this, [this] { FensterIni(); });
}

void FrmLaufbildung::aufbauen()
{
    auto *haupt = new QVBoxLayout(this);
    auto *oben = new QHBoxLayout;
    auto *auswahl = new QVBoxLayout;
    // Widgets are created named but without text; FensterIni fills in the captions.
    auto label = [this](const char *n) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromUtf8(n));
        return l;
    };
    auto knopf = [this](const char *n) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromUtf8(n));
        return b;
    };
    auswahl->addWidget(label("lblGruppenReihenfolge"));
    auswahl->addWidget(knopf("cmdGrupSelbst"));
    auswahl->addWidget(knopf("cmdGrupZufall"));
    // "vorhanden" stands before the letters of the groups still to be
    // placed, in their row.
    auto *vorhanden = new QHBoxLayout;
    vorhanden->addWidget(label("lblVorhanden"), 0, Qt::AlignTop);
    auto *buchstaben = new QGridLayout;
    // MaxReihenfolge letter boxes, ten per grid row: box 23 lands in row 2, column 3. They stay
    // hidden until cmdGrupSelbst shows them, and their presses are caught by eventFilter because
    // they are read-only.
    for (int i = 0; i < MaxReihenfolge; ++i) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtGruppe_%1").arg(i));
        t->setReadOnly(true);
        t->setMaximumWidth(30);
        t->setAlignment(Qt::AlignCenter);
        t->setCursor(Qt::PointingHandCursor);
        t->hide();
        t->installEventFilter(this);
        buchstaben->addWidget(t, i / 10, i % 10);
    }
    vorhanden->addLayout(buchstaben);
    vorhanden->addStretch();
    auswahl->addLayout(vorhanden);
    auswahl->addWidget(label("lblIst"));
    auto *list = new QListWidget(this);
    list->setObjectName(QStringLiteral("List1"));
    auswahl->addWidget(list);
    auswahl->addWidget(knopf("cmdGrupÜbernehmen"));
    oben->addLayout(auswahl);
    auto *grid = new QTableWidget(this);
    grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oben->addWidget(grid, 1);
    haupt->addLayout(oben, 1);
    auto *unten = new QHBoxLayout;
    unten->addWidget(knopf("cmdGruppenReihenfWählen"));
    unten->addWidget(knopf("cmdEinstellungen"));
    unten->addStretch();
    unten->addWidget(knopf("cmdRennenStart"));
    unten->addWidget(knopf("cmdAbbrechen"));
    haupt->addLayout(unten);

    // Looks up the button by the name knopf gave it and runs the handler inside sicher under
    // "frmLaufbildung.<name>_Click "; the captured name is a string literal, so the pointer stays
    // valid.
    auto klick = [this](const char *name, auto f) {
        auto *b = findChild<QPushButton *>(QString::fromUtf8(name));
        connect(b, &QPushButton::clicked, this,
                [name, f] { sicher(tag + QString::fromUtf8(name) + QStringLiteral("_Click "), [f] { f(); }); });
    };
    // Starts the order from scratch: the first GE.anzGruppen boxes get their group letters and
    // show, the rest hide, and the order and List1 are emptied.
    klick("cmdGrupSelbst", [this] {
        AnzahlGruppenErmitteln();
        for (int i = 0; i < MaxReihenfolge; ++i) {
            auto *t = findChild<QLineEdit *>(QStringLiteral("txtGruppe_%1").arg(i));
            t->setText(GruppenBuchstabe(i));
            t->setVisible(i < GE.anzGruppen);
        }
        ReihenfolgeLeeren();
        findChild<QListWidget *>(QStringLiteral("List1"))->clear();
        vorhandenZeigen();
    });
    klick("cmdGrupZufall", [this] {
        GruppenReihenfolgeZufallsgenerator();
        reihenfolgeZeigen();
    });
    klick("cmdGrupÜbernehmen", [this] { übernehmen(); });
    klick("cmdGruppenReihenfWählen", [this] { auswahlZeigen(true); });
    klick("cmdEinstellungen", [] { setupAnbindung.EinstellungenÖffnen(); });
    // The window closes before the series run begins.
    klick("cmdRennenStart", [this] {
        close();
        SerienlaufBeginnen();
    });
    // Cancel goes back to the setup window and brings it to the front.
    klick("cmdAbbrechen", [this] {
        close();
        FrmTrainingStarten *s = SetupFenster();
        s->show();
        s->raise();
    });
}

void FrmLaufbildung::FensterIni()
{
    sicher(tag + QStringLiteral("FensterIni "), [this] {
        setWindowTitle(modT::text(211));
        // Pairs of object name and text number; qobject_cast picks the matching setText, and a
        // name that is neither button nor label is skipped.
        const QList<QPair<const char *, int>> texte{{"cmdAbbrechen", 160},
                                                    {"cmdRennenStart", 195},
                                                    {"cmdGrupSelbst", 212},
                                                    {"cmdGrupZufall", 201},
                                                    {"cmdGrupÜbernehmen", 213},
                                                    {"cmdEinstellungen", 6},
                                                    {"cmdGruppenReihenfWählen", 214},
                                                    {"lblGruppenReihenfolge", 215},
                                                    {"lblIst", 205},
                                                    {"lblVorhanden", 66}};
        for (const auto &t : texte) {
            QWidget *w = findChild<QWidget *>(QString::fromUtf8(t.first));
            if (auto *b = qobject_cast<QPushButton *>(w))
                b->setText(modT::text(t.second));
            else if (auto *l = qobject_cast<QLabel *>(w))
                l->setText(modT::text(t.second));
        }
    });
}

// ok is set only as the last step, so the result is false when the plan cannot be built or the
// lambda does not reach its end.
bool FrmLaufbildung::zeigen()
{
    bool ok = false;
    sicher(tag + QStringLiteral("Form_Activate "), [this, &ok] {
        FensterIni();
        // All against all has no group order to choose: the heats are built at once, and the
        // reselect button that auswahlZeigen(false) has just shown is hidden again.
        if (Daten.JederGegenJeden) {
            if (!LäufeBildenJederGegenJeden()) {
                meldung(28);
                close();
                SetupFenster()->show();
                return;
            }
            PlanZeigen();
            auswahlZeigen(false);
            findChild<QWidget *>(QStringLiteral("cmdGruppenReihenfWählen"))->hide();
        } else {
            // Otherwise the standard order is preset in List1 and the picker is shown.
            StandardGruppenReihenfolge();
            reihenfolgeZeigen();
            auswahlZeigen(true);
        }
        Laufsteuerung::NeuAufgestellt(true);
        show();
        raise();
        activateWindow();
        ok = true;
    });
    return ok;
}

// The order is completed and shown before the heats are built, so List1 shows the full order even
// when LäufeBilden fails and the picker stays open with message 28.
bool FrmLaufbildung::übernehmen()
{
    bool ok = false;
    sicher(tag + QStringLiteral("cmdGrupÜbernehmen_Click "), [this, &ok] {
        ReihenfolgeAuffüllen();
        reihenfolgeZeigen();
        if (!LäufeBilden()) {
            meldung(28);
            return;
        }
        PlanZeigen();
        auswahlZeigen(false);
        ok = true;
    });
    return ok;
}

// The picker widgets and the grid with its two buttons are mutually exclusive. Leaving the picker
// also hides every letter box, but entering it leaves their visibility as it is.
void FrmLaufbildung::auswahlZeigen(bool auswahl)
{
    for (const char *n :
         {"lblGruppenReihenfolge", "cmdGrupSelbst", "cmdGrupZufall", "lblIst", "List1", "cmdGrupÜbernehmen"})
        findChild<QWidget *>(QString::fromUtf8(n))->setVisible(auswahl);
    if (!auswahl)
        for (int i = 0; i < MaxReihenfolge; ++i)
            findChild<QWidget *>(QStringLiteral("txtGruppe_%1").arg(i))->hide();
    vorhandenZeigen();
    findChild<QWidget *>(QStringLiteral("MSFlexGrid1"))->setVisible(!auswahl);
    findChild<QWidget *>(QStringLiteral("cmdRennenStart"))->setVisible(!auswahl);
    findChild<QWidget *>(QStringLiteral("cmdGruppenReihenfWählen"))->setVisible(!auswahl);
}

// "vorhanden" only while letters of groups are there to be picked.
void FrmLaufbildung::vorhandenZeigen()
{
    // Stops at the first visible box. isHidden is used instead of isVisible, so the answer does
    // not depend on whether the window itself is shown yet.
    bool buchstaben = false;
    for (int i = 0; i < MaxReihenfolge && !buchstaben; ++i)
        buchstaben = !findChild<QWidget *>(QStringLiteral("txtGruppe_%1").arg(i))->isHidden();
    findChild<QWidget *>(QStringLiteral("lblVorhanden"))->setVisible(buchstaben);
}

void FrmLaufbildung::reihenfolgeZeigen()
{
    auto *l = findChild<QListWidget *>(QStringLiteral("List1"));
    l->clear();
    l->addItems(GruppenEintragen());
}

void FrmLaufbildung::PlanZeigen()
{
    sicher(tag + QStringLiteral("PlanZeigen "), [this] {
        auto *grid = findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
        // Two columns for all against all, otherwise AnzahlSpuren clamped to 1..8: 0 gives 1
        // column and 12 gives 8.
        const int spuren = Daten.JederGegenJeden ? 2 : std::clamp<int>(frmA.AnzahlSpuren, 1, 8);
        grid->clear();
        grid->setColumnCount(spuren);
        grid->setRowCount(LB.anzLäufe);
        QStringList köpfe;
        for (int s = 1; s <= spuren; ++s)
            köpfe << modT::text(104) + QLatin1Char(' ') + QString::number(s);
        grid->setHorizontalHeaderLabels(köpfe);
        // LB.zelle takes 1-based lane and heat, and the grid cell is 0-based: lane 1 of heat 1
        // goes to cell (0, 0).
        for (int h = 1; h <= LB.anzLäufe; ++h)
            for (int s = 1; s <= spuren; ++s)
                grid->setItem(h - 1, s - 1, new QTableWidgetItem(TeilnehmerName(LB.zelle(s, h))));
        // Every lane column as wide as the widest name or lane caption, and
        // the grid wide enough to show all of them side by side.
        grid->resizeColumnsToContents();
        // All lanes get the widest column plus 12 px: widths 80 and 95 make both 107. The minimum
        // width adds frames, row header and scrollbar, so every lane fits without horizontal
        // scrolling.
        int breit = 0;
        for (int s = 0; s < spuren; ++s)
            breit = std::max(breit, grid->columnWidth(s) + 12);
        int gesamt = 2 * grid->frameWidth() + grid->verticalHeader()->sizeHint().width()
                     + grid->verticalScrollBar()->sizeHint().width();
        for (int s = 0; s < spuren; ++s) {
            grid->setColumnWidth(s, breit);
            gesamt += breit;
        }
        grid->setMinimumWidth(gesamt);
    });
}

bool FrmLaufbildung::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        // Static, so it is compiled once; the group index comes from the box name, e.g.
        // txtGruppe_7 gives 7.
        static const QRegularExpression m(QStringLiteral("^txtGruppe_(\\d+)$"));
        const auto t = m.match(o->objectName());
        if (t.hasMatch()) {
            const int g = t.captured(1).toInt();
            sicher(tag + QStringLiteral("txtGruppe_Click "), [this, g, o] {
                // List1 is refreshed only when the group was appended, but the box hides either
                // way, so each letter can be picked once.
                if (ReihenfolgeAnhängen(g))
                    reihenfolgeZeigen();
                static_cast<QWidget *>(o)->hide();
                vorhandenZeigen();
            });
            // Consumes the press so the read-only box does nothing else with it.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void FrmLaufbildung::keyPressEvent(QKeyEvent *e)
{
    const int taste = e->key();
    // Keys that fahrstromTaste handles stop here; all others get the default handling.
    if (setupfenster::fahrstromTaste(taste, tag))
        return;
    QWidget::keyPressEvent(e);
}

void FrmLaufbildung::meldung(int nr)
{
    setupAnbindung.Meldung(modT::meldung(nr));
}

// QPointer turns null when the window is destroyed, so the next call creates a new top-level
// window.
FrmLaufbildung *LaufbildungFenster()
{
    static QPointer<FrmLaufbildung> w;
    if (!w)
        w = new FrmLaufbildung();
    return w;
}
