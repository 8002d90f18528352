/*
 * Stores how a setup-window control gets its caption as dynamic properties, and builds the caption
 * from them later. benennen records the catalogue number, the German default, the appendix and the
 * prefix. alleBeschriften walks a widget tree and sets the group-box title, button text or label
 * text of each control that has that record. A line edit marked by überschreibend gets overwrite
 * typing, but only while an event filter passes its events to überschreibenFiltern.
 */
#include "series/fenster/Beschriftung.h"

#include "race/RennAnbindung.h" // SpurStromEin/Aus
#include "series/RennSetup.h"
#include "shell/Einstellungen.h"
#include "shell/ShellAnbindung.h" // textOder
#include "shell/modError.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace setupfenster {

// The properties are written only when there is a number, a default or an appendix. beschriften
// skips any control without textNr, so a plain named control keeps its own text.
QWidget *benennen(QWidget *w, const QString &name, int nr, const char *ersatz, const QString &anhang,
                  const QString &vorne)
{
    w->setObjectName(name);
    if (nr > 0 || (ersatz && *ersatz) || !anhang.isEmpty()) {
        w->setProperty("textNr", nr);
        w->setProperty("ersatz", QString::fromUtf8(ersatz));
        w->setProperty("anhang", anhang);
        w->setProperty("vorne", vorne);
    }
    return w;
}

namespace {
void beschriften(QWidget *w)
{
    const QVariant nr = w->property("textNr");
    if (!nr.isValid())
        return;
    const QByteArray ersatz = w->property("ersatz").toString().toUtf8();
    // A number above 0 goes through textOder, with the default as fallback; 0 uses the default
    // alone. Example: vorne "(", nr 0, ersatz "Spur", anhang ")" gives "(Spur)".
    const QString t = w->property("vorne").toString()
                      + (nr.toInt() > 0 ? textOder(nr.toInt(), ersatz.constData()) : QString::fromUtf8(ersatz))
                      + w->property("anhang").toString();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        g->setTitle(t);
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(t);
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(t);
}
} // namespace

void alleBeschriften(QWidget *w)
{
    beschriften(w);
    for (QWidget *k : w->findChildren<QWidget *>())
        beschriften(k);
}

void überschreibend(QWidget *w)
{
    w->setProperty("überschreiben", true);
}

void überschreibenFiltern(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return;
    auto *le = qobject_cast<QLineEdit *>(o);
    auto *k = static_cast<QKeyEvent *>(e);
    // This applies only to printable keys (code 32 and up), with no selection and the cursor
    // before the end of the text. The character under the cursor is selected, so the key the line
    // edit then handles replaces it. At the end of the text the key inserts as usual.
    if (le && le->property("überschreiben").toBool() && !k->text().isEmpty() && k->text().at(0).unicode() >= 32
        && !le->hasSelectedText() && le->cursorPosition() < le->text().size())
        le->setSelection(le->cursorPosition(), 1);
}

bool fahrstromTaste(int taste, const QString &tag)
{
    if (taste != Qt::Key_F4 && taste != Qt::Key_F5 && taste != Qt::Key_F6)
        return false;
    // Runs inside sicher under the window tag. A hook set in setupAnbindung takes precedence over
    // switching lanes 1..AnzahlSpuren one by one.
    sicher(tag + QStringLiteral("Form_KeyDown "), [taste] {
        if (taste == Qt::Key_F4) {
            if (setupAnbindung.AlleSpurenEin)
                setupAnbindung.AlleSpurenEin();
            else
                for (int s = 1; s <= frmA.AnzahlSpuren; ++s)
                    SpurStromEin(s);
        } else if (taste == Qt::Key_F5) {
            if (setupAnbindung.AlleSpurenAus)
                setupAnbindung.AlleSpurenAus();
            else
                for (int s = 1; s <= frmA.AnzahlSpuren; ++s)
                    SpurStromAus(s);
        } else {
            setupAnbindung.SpurStromFenster();
        }
    });
    return true;
}
} // namespace setupfenster
