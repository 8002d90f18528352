/*
 * A colour-choice dialog. The left side holds 24 read-only palette fields; the right side holds
 * target fields for lane text and background, track data, time display, race window and leader.
 * One event filter handles every field: pointing at or pressing a palette field makes its colour
 * the current `farbe`, clicking a target selects it in bold so that the next palette click paints
 * it, and dragging any field onto a target drops `farbe` there. farbeAblegen writes through
 * Farbwahl::ziel, and FarbenInitialisieren then repaints all targets from frmA's settings.
 * cmdBeenden saves the colours and closes the dialog.
 */
#include "shell/fenster/frmFarbauswahl.h"
#include "shell/fenster/Fensterlage.h"

#include "shell/ShellAnbindung.h"
#include "shell/Einstellungen.h"
#include "shell/Farbwahl.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace {
const QString tag = QStringLiteral("frmFarbauswahl.");
const QString textboxMime = QStringLiteral("application/x-zirkotak-textbox");

// Colours are stored as 0x00BBGGRR: red in the low byte, blue in the third byte, so 0x0000FF is
// red.
QColor alsQColor(int32_t farbe)
{
    return QColor(farbe & 0xFF, (farbe >> 8) & 0xFF, (farbe >> 16) & 0xFF);
}
} // namespace

FrmFarbauswahl::FrmFarbauswahl(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmFarbauswahl"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *g = new QGridLayout(this);
    auto box = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setCursor(Qt::ArrowCursor);
        e->installEventFilter(this);
        return e;
    };
    // Palette: three columns of eight.
    const QColor standard = QLineEdit().palette().color(QPalette::Base);
    for (int i = 0; i < 24; ++i) {
        auto *e = box(QStringLiteral("Text1_%1").arg(i));
        e->setFixedSize(36, 20);
        e->setMouseTracking(true);
        QPalette pal = e->palette();
        // Only the first 20 fields carry palette colours. The last four show a line edit's default
        // base colour, encoded in the same byte order.
        pal.setColor(QPalette::Base, i < 20 ? alsQColor(Farbwahl::palette()[i]) : standard);
        e->setPalette(pal);
        e->setProperty("farbe", i < 20 ? Farbwahl::palette()[i]
                                       : int32_t(standard.red() | standard.green() << 8 | standard.blue() << 16));
        // i % 8 gives the row and i / 8 the column, so field 9 sits in row 1, column 1.
        g->addWidget(e, i % 8, i / 8);
    }
    // Lane targets take columns 3 and 4, one row per lane. A target accepts drops, but its events
    // are handled by this dialog's filter.
    for (int n = 1; n <= 8; ++n) {
        auto *vo = box(QStringLiteral("txtSchriftSpur_%1").arg(n));
        auto *hi = box(QStringLiteral("txtHiGruSpur_%1").arg(n));
        vo->setAcceptDrops(true);
        hi->setAcceptDrops(true);
        g->addWidget(vo, n - 1, 3);
        g->addWidget(hi, n - 1, 4);
    }
    // The other targets fill rows 8 to 13, each spanning both columns; the buttons then go in row
    // 14.
    int zeile = 8;
    for (const char *n : {"txtVoGruBahndaten", "txtHiGruBahndaten", "txtVoGruZeitanzeige", "txtHiGruZeitanzeige",
                          "txtHiGruRennfenster", "txtHiGruErster"}) {
        auto *e = box(QString::fromUtf8(n));
        e->setAcceptDrops(true);
        g->addWidget(e, zeile++, 3, 1, 2);
    }
    auto *hinweis = new QLabel(this);
    hinweis->setObjectName(QStringLiteral("Label4"));
    hinweis->setWordWrap(true);
    g->addWidget(hinweis, 8, 0, 4, 3);
    auto *grund = new QPushButton(this);
    grund->setObjectName(QStringLiteral("cmdGrundeinstellung"));
    auto *beenden = new QPushButton(this);
    beenden->setObjectName(QStringLiteral("cmdBeenden"));
    g->addWidget(grund, zeile, 0, 1, 3);
    g->addWidget(beenden, zeile, 3, 1, 2);
    connect(grund, &QPushButton::clicked, this, [this] { cmdGrundeinstellung_Click(); });
    connect(beenden, &QPushButton::clicked, this, [this] { cmdBeenden_Click(); });
    // Filtering the dialog and its buttons as well lets Esc reach cmdBeenden_Click from any of
    // them.
    installEventFilter(this);
    grund->installEventFilter(this);
    beenden->installEventFilter(this);

    FensterIni();
    FarbenInitialisieren();
}

void FrmFarbauswahl::FensterIni()
{
    sicher(tag + QStringLiteral("FensterIni "), [this] {
        setWindowTitle(textOder(57, "Farbauswahl"));
        Fensterlage::titelBreite(this);
        const QString vo = textOder(191, "Schrift"), hi = textOder(192, "Hintergrund");
        const QString spur = textOder(104, "Spur");
        for (int n = 1; n <= 8; ++n) {
            auto *s = findChild<QLineEdit *>(QStringLiteral("txtSchriftSpur_%1").arg(n));
            auto *h = findChild<QLineEdit *>(QStringLiteral("txtHiGruSpur_%1").arg(n));
            s->setText(vo + QLatin1Char(' ') + spur + QLatin1Char(' ') + QString::number(n));
            h->setText(hi + QLatin1Char(' ') + spur + QLatin1Char(' ') + QString::number(n));
            // Lanes 1 and 2 are always shown; further lanes are shown only up to
            // frmA.AnzahlSpuren.
            const bool sichtbar = n <= 2 || n <= frmA.AnzahlSpuren;
            s->setVisible(sichtbar);
            h->setVisible(sichtbar);
        }
        const QString bahn = textOder(98, "Bahndaten"), zeit = textOder(116, "Zeit");
        findChild<QLineEdit *>(QStringLiteral("txtVoGruBahndaten"))->setText(vo + QLatin1Char(' ') + bahn);
        findChild<QLineEdit *>(QStringLiteral("txtHiGruBahndaten"))->setText(hi + QLatin1Char(' ') + bahn);
        findChild<QLineEdit *>(QStringLiteral("txtVoGruZeitanzeige"))->setText(vo + QLatin1Char(' ') + zeit);
        findChild<QLineEdit *>(QStringLiteral("txtHiGruZeitanzeige"))->setText(hi + QLatin1Char(' ') + zeit);
        findChild<QLineEdit *>(QStringLiteral("txtHiGruRennfenster"))
            ->setText(hi + QLatin1Char(' ') + textOder(194, "Rennfenster"));
        findChild<QLineEdit *>(QStringLiteral("txtHiGruErster"))
            ->setText(hi + QLatin1Char(' ') + textOder(55, "Führender"));
        findChild<QPushButton *>(QStringLiteral("cmdGrundeinstellung"))->setText(textOder(193, "Grundeinstellung"));
        findChild<QPushButton *>(QStringLiteral("cmdBeenden"))->setText(textOder(1, "&Beenden"));
        const QString m = modT::meldung(10);
        findChild<QLabel *>(QStringLiteral("Label4"))
            ->setText(m.isEmpty() ? QStringLiteral("Feld anklicken, dann Farbe wählen.") : m);
    });
}

void FrmFarbauswahl::malen(QLineEdit *feld, int32_t hintergrund, int32_t schrift)
{
    QPalette pal = feld->palette();
    pal.setColor(QPalette::Base, alsQColor(hintergrund));
    pal.setColor(QPalette::Text, alsQColor(schrift));
    feld->setPalette(pal);
}

void FrmFarbauswahl::FarbenInitialisieren()
{
    sicher(tag + QStringLiteral("FarbenInitialisieren "), [this] {
        for (int n = 1; n <= 8; ++n) {
            // Both fields of a lane are painted alike: lane text colour on lane background, so
            // each shows the pair as it will appear.
            malen(findChild<QLineEdit *>(QStringLiteral("txtSchriftSpur_%1").arg(n)), frmA.parFarbeHiGruSpur(n),
                  frmA.parFarbeVoGruSpur(n));
            malen(findChild<QLineEdit *>(QStringLiteral("txtHiGruSpur_%1").arg(n)), frmA.parFarbeHiGruSpur(n),
                  frmA.parFarbeVoGruSpur(n));
        }
        for (const char *n : {"txtVoGruBahndaten", "txtHiGruBahndaten"})
            malen(findChild<QLineEdit *>(QString::fromUtf8(n)), frmA.parFarbeHiGruRennfBahndaten,
                  frmA.parFarbeVoGruRennfBahndaten);
        for (const char *n : {"txtVoGruZeitanzeige", "txtHiGruZeitanzeige"})
            malen(findChild<QLineEdit *>(QString::fromUtf8(n)), frmA.parFarbeHiGruRennfZeit,
                  frmA.parFarbeVoGruRennfZeit);
        // The race-window field shows its background with text colour 0.
        malen(findChild<QLineEdit *>(QStringLiteral("txtHiGruRennfenster")), frmA.parFarbeHiGruRennfenster, 0);
        // The leader field's text colour is derived from its background by
        // Farbwahl::schriftErster.
        malen(findChild<QLineEdit *>(QStringLiteral("txtHiGruErster")), frmA.parFarbeHiGruErster,
              Farbwahl::schriftErster(frmA.parFarbeHiGruErster));
    });
}

void FrmFarbauswahl::farbeAblegen(const QString &feld)
{
    sicher(tag + feld + QStringLiteral("_DragDrop "), [&] {
        // Palette fields have no target and are ignored. After a write, every target is repainted,
        // so all fields sharing a setting update together.
        if (int32_t *z = Farbwahl::ziel(feld)) {
            *z = farbe;
            FarbenInitialisieren();
        }
    });
}

void FrmFarbauswahl::cmdGrundeinstellung_Click()
{
    sicher(tag + QStringLiteral("cmdGrundeinstellung_Click "), [this] {
        Farbwahl::Grundeinstellung();
        FarbenInitialisieren();
    });
}

void FrmFarbauswahl::cmdBeenden_Click()
{
    // Saves before closing; with WA_DeleteOnClose, close() also deletes the dialog.
    sicher(tag + QStringLiteral("cmdBeenden_Click "), [] { FarbenSpeichern(); });
    close();
}

void FrmFarbauswahl::changeEvent(QEvent *e)
{
    // Texts and lane visibility are re-read each time the dialog becomes active, so it follows
    // changes made while it was in the background.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FensterIni();
    QWidget::changeEvent(e);
}

bool FrmFarbauswahl::eventFilter(QObject *o, QEvent *e)
{
    auto *feld = qobject_cast<QLineEdit *>(o);
    const bool palette = feld && feld->objectName().startsWith(QLatin1String("Text1_"));
    switch (e->type()) {
    case QEvent::KeyPress:
        // Esc closes the dialog as its close button does.
        if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
            cmdBeenden_Click();
            return true;
        }
        break;
    case QEvent::Enter:
        // Merely pointing at a palette field makes its colour current, before any click.
        if (palette)
            farbe = feld->property("farbe").toInt();
        break;
    case QEvent::MouseButtonPress:
        if (feld && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            m_gedrückt = feld;
            m_druckPunkt = static_cast<QMouseEvent *>(e)->position().toPoint();
            if (palette)
                farbe = feld->property("farbe").toInt();
            // Consuming the press keeps the line edit from selecting text; whether it was a click
            // is decided on release.
            return true;
        }
        break;
    case QEvent::MouseMove: {
        auto *m = static_cast<QMouseEvent *>(e);
        if (palette && !(m->buttons() & Qt::LeftButton))
            farbe = feld->property("farbe").toInt();
        // A drag starts when the pressed mouse has moved a little; the drop
        // takes the current colour.
        if (feld && feld == m_gedrückt && (m->buttons() & Qt::LeftButton)
            && (m->position().toPoint() - m_druckPunkt).manhattanLength() >= QApplication::startDragDistance()) {
            // Clearing m_gedrückt means the later release is not taken as a click and no second
            // drag starts.
            m_gedrückt = nullptr;
            auto *drag = new QDrag(feld);
            auto *daten = new QMimeData;
            daten->setData(textboxMime, feld->objectName().toUtf8());
            drag->setMimeData(daten);
            // exec runs until the drop or a cancel; the drop itself reaches this filter on the
            // target field.
            drag->exec(Qt::CopyAction);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (feld && feld == m_gedrückt && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            m_gedrückt = nullptr;
            // A click counts only when the button is released inside the field that was pressed.
            if (feld->rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint()))
                angeklickt(feld);
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *d = static_cast<QDragMoveEvent *>(e);
        // Only target fields accept, and only this dialog's MIME type. The payload (the source's
        // name) is never read; the dropped colour comes from farbe.
        if (feld && Farbwahl::ziel(feld->objectName()) && d->mimeData()->hasFormat(textboxMime))
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *d = static_cast<QDropEvent *>(e);
        if (feld && d->mimeData()->hasFormat(textboxMime)) {
            farbeAblegen(feld->objectName());
            d->acceptProposedAction();
        }
        // Drop events are consumed whether or not they were accepted.
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void FrmFarbauswahl::angeklickt(QLineEdit *feld)
{
    sicher(tag + feld->objectName() + QStringLiteral("_Click "), [&] {
        if (feld->objectName().startsWith(QLatin1String("Text1_"))) {
            // A colour for the chosen field.
            farbe = feld->property("farbe").toInt();
            // With a target selected, a palette click paints it at once; with none selected, only
            // farbe changes.
            if (m_gewählt)
                farbeAblegen(m_gewählt->objectName());
            return;
        }
        // A field that is neither a palette field nor a target changes nothing.
        if (!Farbwahl::ziel(feld->objectName()))
            return;
        // The field that the next colour click paints; shown in bold.
        if (m_gewählt) {
            QFont f = m_gewählt->font();
            f.setBold(false);
            m_gewählt->setFont(f);
        }
        m_gewählt = feld;
        QFont f = feld->font();
        f.setBold(true);
        feld->setFont(f);
    });
}

QString FrmFarbauswahl::gewähltesFeld() const
{
    return m_gewählt ? m_gewählt->objectName() : QString();
}

FrmFarbauswahl *FarbauswahlÖffnen()
{
    // QPointer turns null once the closed dialog is deleted, so the next call builds a new one. An
    // existing dialog is refreshed and brought to the front instead.
    static QPointer<FrmFarbauswahl> fenster;
    if (!fenster)
        fenster = new FrmFarbauswahl(nullptr);
    fenster->FensterIni();
    fenster->FarbenInitialisieren();
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
    return fenster;
}
