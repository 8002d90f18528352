/*
 * Divides the participants into groups before a series. Up to Rahmen groups are shown at once,
 * each as a frame with a size box and member boxes. The scroll bar chooses the group shown in the
 * first frame (m_erste). A member is moved by dragging its box onto another member box (a swap) or
 * onto the remove field. The drop ends in ablegen, which maps frames to groups through m_erste and
 * redraws with GruppenAnzeigen. The groups live in GE and the participants in TN. Closing commits
 * the division once (guarded by m_übernommen) and clears the setup-open flags.
 */
#include "series/fenster/frmGruppenEinteilung.h"

#include "race/Daten.h"
#include "race/Laufsteuerung.h"
#include "race/RennAnbindung.h"
#include "series/fenster/Beschriftung.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/RennSetup.h"
#include "series/SerienStart.h"
#include "series/Teilnehmer.h"
#include "series/fenster/frmLaufbildung.h"
#include "series/fenster/frmRennEinstellung.h"
#include "series/fenster/frmTrainingStarten.h"
#include "series/fenster/frmWertEingeben.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Prefix of every error-log entry of this window; the handler name follows it.
const QString tag = QStringLiteral("frmGruppenEinteilung.");
// The payload of a drag is the objectName of the source box; only boxes that know this format
// accept the drop.
const QString mimeTyp = QStringLiteral("application/x-zirkotak-box");

// A member box or the remove field: starts drags (member boxes) and takes drops.
class Ablagefeld : public QLineEdit {
public:
    // Read-only, so names cannot be typed over. Member boxes and the remove field both take drops,
    // but only member boxes (ziehbar) start a drag.
    Ablagefeld(QWidget *parent, FrmGruppenEinteilung *fenster, bool ziehbar)
        : QLineEdit(parent)
        , m_fenster(fenster)
        , m_ziehbar(ziehbar)
    {
        setReadOnly(true);
        setAcceptDrops(true);
    }

protected:
    // The base handler runs first, so the click still places the cursor, and an empty box starts
    // no drag. The move itself is done by the target's dropEvent, not here.
    void mousePressEvent(QMouseEvent *e) override
    {
        QLineEdit::mousePressEvent(e);
        if (!m_ziehbar || text().isEmpty())
            return;
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        mime->setData(mimeTyp, objectName().toUtf8());
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        if (e->mimeData()->hasFormat(mimeTyp))
            e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *e) override
    {
        if (e->mimeData()->hasFormat(mimeTyp))
            e->acceptProposedAction();
    }
    // Hands the source and target names to the window. Which groups they mean is decided there
    // from the current scroll position.
    void dropEvent(QDropEvent *e) override
    {
        if (!e->mimeData()->hasFormat(mimeTyp))
            return;
        e->acceptProposedAction();
        m_fenster->ablegen(QString::fromUtf8(e->mimeData()->data(mimeTyp)), objectName());
    }

private:
    FrmGruppenEinteilung *m_fenster;
    bool m_ziehbar;
};

// "txtTeiln7_2" -> position 7, frame 2.
bool mitgliedsFeld(const QString &name, int &pos, int &rahmen)
{
    // Both numbers must lie in range: positions 1..MaxPositionen and frames 0..Rahmen-1. A name
    // with a number outside that range is refused like one that does not match.
    static const QRegularExpression m(QStringLiteral("^txtTeiln(\\d+)_(\\d+)$"));
    const auto t = m.match(name);
    if (!t.hasMatch())
        return false;
    pos = t.captured(1).toInt();
    rahmen = t.captured(2).toInt();
    return pos >= 1 && pos <= MaxPositionen && rahmen >= 0 && rahmen < FrmGruppenEinteilung::Rahmen;
}

QPushButton *knopf(QWidget *p, const QString &name)
{
    auto *b = new QPushButton(p);
    b->setObjectName(name);
    return b;
}
} // namespace

// Captions are set once here. FensterIni is also handed to modT::fensterAnmelden for later calls.
FrmGruppenEinteilung::FrmGruppenEinteilung(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmGruppenEinteilung"));
    aufbauen();
    FensterIni();
    modT::fensterAnmelden(this, [this] { FensterIni(); });
}

// Builds all Rahmen frames up front, three per grid row, each with MaxPositionen member boxes;
// GruppenAnzeigen only fills or hides them later. The rest of the window finds controls again by
// objectName, so the patterns frameGruppe_i, lblGruppenName_i, Text1_i and txtTeilnk_i must match
// those lookups.
void FrmGruppenEinteilung::aufbauen()
{
    auto *haupt = new QHBoxLayout(this);
    auto *links = new QVBoxLayout;
    auto *gitter = new QGridLayout;
    for (int i = 0; i < Rahmen; ++i) {
        auto *f = new QGroupBox(this);
        f->setObjectName(QStringLiteral("frameGruppe_%1").arg(i));
        auto *fl = new QGridLayout(f);
        auto *name = new QLabel(f);
        name->setObjectName(QStringLiteral("lblGruppenName_%1").arg(i));
        auto *t1 = new QLineEdit(f);
        t1->setObjectName(QStringLiteral("Text1_%1").arg(i));
        t1->setReadOnly(true);
        t1->setMaximumWidth(40);
        t1->setCursor(Qt::PointingHandCursor);
        // The size box cannot be typed into. eventFilter catches a click or a key on it and opens
        // the value entry instead.
        t1->installEventFilter(this);
        fl->addWidget(name, 0, 0);
        fl->addWidget(t1, 0, 1);
        for (int k = 1; k <= MaxPositionen; ++k) {
            auto *box = new Ablagefeld(f, this, true);
            box->setObjectName(QStringLiteral("txtTeiln%1_%2").arg(k).arg(i));
            fl->addWidget(box, k, 0, 1, 2);
        }
        gitter->addWidget(f, i / 3, i % 3);
    }
    auto *scroll = new QScrollBar(Qt::Vertical, this);
    scroll->setObjectName(QStringLiteral("VScroll1"));
    // ErsteGruppeBeiScroll turns the scroll value into the first shown group. zeigen and
    // GruppenAnzeigen change the bar with signals blocked, so their changes do not come back here.
    connect(scroll, &QScrollBar::valueChanged, this, [this](int v) {
        sicher(tag + QStringLiteral("VScroll1_Change "), [this, v] {
            m_erste = ErsteGruppeBeiScroll(v);
            GruppenAnzeigen();
        });
    });
    auto *gz = new QHBoxLayout;
    gz->addLayout(gitter, 1);
    gz->addWidget(scroll);
    links->addLayout(gz, 1);
    // The remove field takes drops but never starts a drag.
    auto *entf = new Ablagefeld(this, this, false);
    entf->setObjectName(QStringLiteral("txtEntfernen"));
    links->addWidget(entf);
    haupt->addLayout(links, 1);

    auto *rechts = new QVBoxLayout;
    rechts->addWidget(knopf(this, QStringLiteral("cmdZufallTeilnehmer")));
    auto *f2 = new QGroupBox(this);
    f2->setObjectName(QStringLiteral("Frame2"));
    auto *f2l = new QVBoxLayout(f2);
    for (const char *n : {"cmdZufall", "cmdStandard", "cmdAufsteigend"})
        f2l->addWidget(knopf(f2, QString::fromUtf8(n)));
    auto *list = new QListWidget(f2);
    list->setObjectName(QStringLiteral("List1"));
    f2l->addWidget(list);
    rechts->addWidget(f2);
    for (const char *n : {"cmdQualiLöschen", "Command1", "cmdLaufbildung", "cmdWeiter", "cmdDrucken", "cmdAbbrechen"})
        rechts->addWidget(knopf(this, QString::fromUtf8(n)));
    auto *dauer = new QHBoxLayout;
    auto *lblG = new QLabel(this);
    lblG->setObjectName(QStringLiteral("lblGesamtdauer"));
    auto *txtG = new QLineEdit(this);
    txtG->setObjectName(QStringLiteral("txtGesamtdauer"));
    txtG->setReadOnly(true);
    auto *lblE = new QLabel(this);
    lblE->setObjectName(QStringLiteral("lblMinSekRnd"));
    dauer->addWidget(lblG);
    dauer->addWidget(txtG);
    dauer->addWidget(lblE);
    rechts->addLayout(dauer);
    rechts->addStretch();
    haupt->addLayout(rechts);

    // Each handler runs inside sicher under "<button>_Click". The button is looked up by name, so
    // it must already exist when klick is called.
    auto klick = [this](const char *name, auto f) {
        auto *b = findChild<QPushButton *>(QString::fromUtf8(name));
        connect(b, &QPushButton::clicked, this, [this, name, f] {
            sicher(tag + QString::fromUtf8(name) + QStringLiteral("_Click "), [this, f] { f(); });
        });
    };
    // When the shuffle fails, message 28 appears, but the groups are redrawn anyway.
    klick("cmdZufallTeilnehmer", [this] {
        if (!TeilnehmerZufallsReihenfolge(ZufallsSaat()))
            meldung(28);
        GruppenAnzeigen();
    });
    klick("cmdStandard", [this] {
        StandardGruppenReihenfolge();
        reihenfolgeZeigen();
    });
    klick("cmdZufall", [this] {
        GruppenReihenfolgeZufallsgenerator();
        reihenfolgeZeigen();
    });
    klick("cmdAufsteigend", [this] {
        AufsteigendeGruppenReihenfolge();
        reihenfolgeZeigen();
    });
    // Only the flag is cleared. The redraw then shows names without times and hides this button.
    klick("cmdQualiLöschen", [this] {
        TN.QualiDatenVorhanden = false;
        GruppenAnzeigen();
    });
    klick("Command1", [] { RennEinstellungFenster()->öffnen(RennEinstellungArt::Bearbeiten); });
    klick("cmdLaufbildung", [this] { schliessenUnd([] { LaufbildungFenster()->zeigen(); }); });
    // m_übernommen is set before LäufeBilden so that the close in schliessenUnd does not commit
    // the division a second time. If the heats cannot be built, it is reset so that a later close
    // commits again. On success the window closes first; then the race settings open (parRes3) or
    // the series run begins.
    klick("cmdWeiter", [this] {
        DivisionÜbernehmen();
        m_übernommen = true;
        if (!LäufeBilden()) {
            meldung(28);
            m_übernommen = false;
            return;
        }
        Laufsteuerung::NeuAufgestellt(true);
        schliessenUnd([] {
            if (frmA.parRes3)
                RennEinstellungFenster()->öffnen(RennEinstellungArt::Serienrennen);
            else
                SerienlaufBeginnen();
        });
    });
    klick("cmdDrucken", [] {
        if (serienAnbindung.GruppenlisteDrucken)
            serienAnbindung.GruppenlisteDrucken();
    });
    klick("cmdAbbrechen", [this] {
        schliessenUnd([] {
            FrmTrainingStarten *s = SetupFenster();
            s->show();
            s->raise();
        });
    });
}

// setz skips names it cannot find and chooses the setter by control type; the remove field gets
// caption 292 as its text. Command1 is hidden when parRes3 is set, and cmdWeiter then opens that
// race-settings window itself. Printing is enabled only while the print hook is set.
void FrmGruppenEinteilung::FensterIni()
{
    sicher(tag + QStringLiteral("FensterIni "), [this] {
        setWindowTitle(modT::text(183));
        auto setz = [this](const char *name, const QString &t) {
            if (auto *w = findChild<QWidget *>(QString::fromUtf8(name))) {
                if (auto *b = qobject_cast<QPushButton *>(w))
                    b->setText(t);
                else if (auto *l = qobject_cast<QLabel *>(w))
                    l->setText(t);
                else if (auto *g = qobject_cast<QGroupBox *>(w))
                    g->setTitle(t);
                else if (auto *e = qobject_cast<QLineEdit *>(w))
                    e->setText(t);
            }
        };
        setz("cmdZufallTeilnehmer", modT::text(254) + QLatin1Char(' ') + modT::text(187));
        setz("Frame2", modT::text(205));
        setz("cmdZufall", modT::text(201));
        setz("cmdStandard", modT::text(202));
        setz("cmdAufsteigend", modT::text(203));
        setz("cmdQualiLöschen", modT::text(285));
        setz("Command1", modT::text(174) + QLatin1Char(' ') + modT::text(272) + QLatin1Char(' ') + modT::text(58));
        setz("cmdLaufbildung", modT::text(204));
        setz("cmdWeiter", modT::text(195));
        setz("cmdDrucken", modT::text(163));
        setz("cmdAbbrechen", modT::text(160));
        setz("lblGesamtdauer", modT::text(199));
        setz("txtEntfernen", modT::text(292));
        findChild<QWidget *>(QStringLiteral("Command1"))->setVisible(!frmA.parRes3);
        findChild<QWidget *>(QStringLiteral("cmdDrucken"))->setEnabled(bool(serienAnbindung.GruppenlisteDrucken));
    });
}

// Returns true only when the first division succeeds and the window is shown. On failure, message
// 28 appears and the setup window is shown instead. The scroll bar is reset with its signal
// blocked, so its handler does not run; GruppenAnzeigen follows explicitly.
bool FrmGruppenEinteilung::zeigen()
{
    bool ok = false;
    sicher(tag + QStringLiteral("Form_Load "), [this, &ok] {
        FensterIni();
        if (!GruppenErstEinteilung()) {
            meldung(28);
            FrmTrainingStarten *s = SetupFenster();
            s->show();
            return;
        }
        m_erste = 0;
        m_übernommen = false;
        auto *scroll = findChild<QScrollBar *>(QStringLiteral("VScroll1"));
        const QSignalBlocker sperre(scroll);
        scroll->setValue(0);
        GruppenAnzeigen();
        show();
        raise();
        activateWindow();
        ok = true;
    });
    return ok;
}

// Recounts the groups and clamps m_erste to 0..anzGruppen-1 (0 when there are none). Frame i then
// shows group m_erste+i, or is hidden when that group does not exist. With qualifying data, each
// member shows its result of the current round after the name, e.g. " 12.345s". The round is
// Daten.Durchgang clamped to 1..MaxDurchgänge.
void FrmGruppenEinteilung::GruppenAnzeigen()
{
    sicher(tag + QStringLiteral("GruppenAnzeigen "), [this] {
        AnzahlGruppenErmitteln();
        m_erste = std::clamp(m_erste, 0, std::max(0, GE.anzGruppen - 1));
        const bool quali = TN.QualiDatenVorhanden;
        const int durchgang = std::clamp<int>(Daten.Durchgang, 1, MaxDurchgänge);
        for (int i = 0; i < Rahmen; ++i) {
            const int g = m_erste + i;
            auto *f = findChild<QWidget *>(QStringLiteral("frameGruppe_%1").arg(i));
            const bool da = g < GE.anzGruppen;
            f->setVisible(da);
            if (!da)
                continue;
            findChild<QLabel *>(QStringLiteral("lblGruppenName_%1").arg(i))->setText(GruppenName(g));
            // Row ZeilePositionen of GE holds the group's size, and rows 1..MaxPositionen hold
            // participant ids. Boxes beyond the size are hidden.
            const int positionen = GE.zelle(ZeilePositionen, g);
            findChild<QLineEdit *>(QStringLiteral("Text1_%1").arg(i))->setText(QString::number(positionen));
            for (int k = 1; k <= MaxPositionen; ++k) {
                auto *box = findChild<QLineEdit *>(QStringLiteral("txtTeiln%1_%2").arg(k).arg(i));
                const int16_t id = GE.zelle(k, g);
                QString t = TeilnehmerName(id);
                if (quali && id > 0) {
                    const int n = TeilnIndexVonId(id);
                    // An id without a list entry (n <= 0) shows the name alone.
                    if (n > 0)
                        t += QLatin1Char(' ')
                             + QString::number(TN.Teilnehmer[size_t(n)].QErgebnis[size_t(durchgang)], 'f', 3)
                             + QLatin1Char('s');
                }
                box->setText(t);
                box->setVisible(k <= positionen);
            }
            if (quali && QualiErgebnisFehlt(g, durchgang))
                KeineQualidatenMelden(tag + QStringLiteral("GruppenAnzeigen "), Daten.Durchgang);
        }
        // Every member box shows its whole name and qualifying time.
        int breit = 0;
        for (int i = 0; i < Rahmen; ++i)
            for (int k = 1; k <= MaxPositionen; ++k) {
                auto *box = findChild<QLineEdit *>(QStringLiteral("txtTeiln%1_%2").arg(k).arg(i));
                breit = std::max(breit, box->fontMetrics().horizontalAdvance(box->text()));
            }
        for (int i = 0; i < Rahmen; ++i)
            for (int k = 1; k <= MaxPositionen; ++k)
                findChild<QLineEdit *>(QStringLiteral("txtTeiln%1_%2").arg(k).arg(i))->setMinimumWidth(breit + 16);
        findChild<QWidget *>(QStringLiteral("cmdQualiLöschen"))->setVisible(quali);
        auto *scroll = findChild<QScrollBar *>(QStringLiteral("VScroll1"));
        // The maximum is set with signals blocked. Otherwise, if it clamped the current value,
        // valueChanged would start a redraw inside this one.
        const int max = ScrollMaximum(Rahmen);
        {
            const QSignalBlocker sperre(scroll);
            scroll->setMaximum(max);
        }
        scroll->setVisible(max > 0);
        const Gesamtdauer d = GesamtdauerBerechnen();
        findChild<QLineEdit *>(QStringLiteral("txtGesamtdauer"))->setText(QString::number(d.wert));
        findChild<QLabel *>(QStringLiteral("lblMinSekRnd"))->setText(modT::text(d.einheitText));
        // Every redraw resets the group order to the standard order. A random or ascending order
        // chosen earlier is therefore replaced after any edit, resize or scroll.
        StandardGruppenReihenfolge();
        reihenfolgeZeigen();
    });
}

void FrmGruppenEinteilung::reihenfolgeZeigen()
{
    auto *l = findChild<QListWidget *>(QStringLiteral("List1"));
    l->clear();
    l->addItems(GruppenEintragen());
}

// quelle and ziel are objectNames, and their frames map to groups through m_erste. On the remove
// field, that field's text is set to the member's name, the position is removed, and caption 292
// is put back after the redraw. On a member box, the two positions are swapped, with a redraw only
// when PositionenTauschen returns true.
void FrmGruppenEinteilung::ablegen(const QString &quelle, const QString &ziel)
{
    sicher(tag + QStringLiteral("txtTeiln_DragDrop "), [&] {
        int qPos = 0, qRahmen = 0;
        if (!mitgliedsFeld(quelle, qPos, qRahmen))
            return; // only member boxes are dragged
        const int qGruppe = m_erste + qRahmen;
        if (ziel == QLatin1String("txtEntfernen")) {
            auto *entf = findChild<QLineEdit *>(QStringLiteral("txtEntfernen"));
            entf->setText(TeilnehmerName(GE.zelle(qPos, qGruppe)));
            PositionEntfernen(qGruppe, qPos);
            GruppenAnzeigen();
            entf->setText(modT::text(292));
            return;
        }
        int zPos = 0, zRahmen = 0;
        if (!mitgliedsFeld(ziel, zPos, zRahmen))
            return;
        if (PositionenTauschen(qGruppe, qPos, m_erste + zRahmen, zPos))
            GruppenAnzeigen();
    });
}

// Opens the value entry at the frame's top-left corner with the current size and the range
// 1..GrösseObergrenze. The answer arrives later through the callback, so the group number g is
// captured rather than read again. The QPointer covers a window that no longer exists. The box
// shows the size GruppengrösseSetzen reports in gespeichert, even when it refuses (message 28).
void FrmGruppenEinteilung::grösseWählen(int rahmen)
{
    sicher(tag + QStringLiteral("Text1_Click "), [this, rahmen] {
        const int g = m_erste + rahmen;
        if (rahmen < 0 || rahmen >= Rahmen || g >= GE.anzGruppen)
            return;
        auto *f = findChild<QWidget *>(QStringLiteral("frameGruppe_%1").arg(rahmen));
        const int wert = findChild<QLineEdit *>(QStringLiteral("Text1_%1").arg(rahmen))->text().toInt();
        QPointer<FrmGruppenEinteilung> selbst(this);
        WertEingabeFenster()->fragen(modT::text(200), wert, 1, GrösseObergrenze(), f->mapToGlobal(QPoint(0, 0)),
                                     [selbst, g, rahmen](int v) {
                                         if (!selbst)
                                             return;
                                         int gespeichert = v;
                                         if (!GruppengrösseSetzen(g, v, gespeichert))
                                             selbst->meldung(28);
                                         selbst->findChild<QLineEdit *>(QStringLiteral("Text1_%1").arg(rahmen))
                                             ->setText(QString::number(gespeichert));
                                         selbst->GruppenAnzeigen();
                                     });
    });
}

// Only the Text1_ boxes are handled here. A press or key on one is consumed (true) and opens the
// size entry; all other events go on to QWidget.
bool FrmGruppenEinteilung::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) {
        static const QRegularExpression m(QStringLiteral("^Text1_(\\d+)$"));
        const auto t = m.match(o->objectName());
        if (t.hasMatch()) {
            grösseWählen(t.captured(1).toInt());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// fahrstromTaste handles F4–F6; all other keys go to QWidget.
void FrmGruppenEinteilung::keyPressEvent(QKeyEvent *e)
{
    const int taste = e->key();
    if (setupfenster::fahrstromTaste(taste, tag))
        return;
    QWidget::keyPressEvent(e);
}

// close() runs closeEvent at once, so the division is committed and the setup-open flags are
// cleared before the next window opens.
void FrmGruppenEinteilung::schliessenUnd(const std::function<void()> &danach)
{
    close();
    if (danach)
        danach();
}

// Both the buttons and the window's own close pass through here. The division is committed unless
// cmdWeiter or an earlier close already did, and the run control is told the setup window is
// closed.
void FrmGruppenEinteilung::closeEvent(QCloseEvent *e)
{
    sicher(tag + QStringLiteral("Form_Unload "), [this] {
        if (!m_übernommen) {
            DivisionÜbernehmen();
            m_übernommen = true;
        }
        Setup.SetupFensterOffen = false;
        Laufsteuerung::SetupFensterOffen(false);
    });
    QWidget::closeEvent(e);
}

// Shows the catalogue message nr through setupAnbindung.Meldung.
void FrmGruppenEinteilung::meldung(int nr)
{
    setupAnbindung.Meldung(modT::meldung(nr));
}

// One window at a time: it is created on first use, and created again once the QPointer has become
// null.
FrmGruppenEinteilung *GruppeneinteilungFenster()
{
    static QPointer<FrmGruppenEinteilung> w;
    if (!w)
        w = new FrmGruppenEinteilung();
    return w;
}
