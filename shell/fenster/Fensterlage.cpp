#include "shell/fenster/Fensterlage.h"

#include "shell/Einstellungen.h"
#include "shell/modError.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QSpacerItem>
#include <QVariant>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
const QString sektion = QStringLiteral("Fenster");

QString app()
{
    return frmA.strqzlini.isEmpty() ? QStringLiteral("Torvex11") : frmA.strqzlini;
}
} // namespace

namespace Fensterlage {

bool laden(QWidget *fenster, const QString &name)
{
    bool ok = false;
    sicher(QStringLiteral("Fensterlage.laden "), [&] {
        const QString wert = Einstellungsspeicher::lesen(app(), sektion, name, QString());
        if (wert.isEmpty())
            return;
        const QByteArray daten = QByteArray::fromBase64(wert.toLatin1());
        if (daten.isEmpty())
            return;
        // restoreGeometry keeps the window on a screen that exists now.
        ok = fenster->restoreGeometry(daten);
    });
    return ok;
}

void speichern(QWidget *fenster, const QString &name)
{
    sicher(QStringLiteral("Fensterlage.speichern "), [&] {
        const QString wert = QString::fromLatin1(fenster->saveGeometry().toBase64());
        if (Einstellungsspeicher::lesen(app(), sektion, name, QString()) != wert)
            Einstellungsspeicher::schreiben(app(), sektion, name, wert);
    });
}

int titelBreiteFür(const QWidget *fenster, const QString &titel)
{
    // The title bar's font is the window manager's; a bold font of the
    // application's size with a margin is a safe guess.  Icon and three
    // buttons take about five title-bar heights.
    QFont f = fenster->font();
    f.setBold(true);
    const QFontMetrics m(f);
    const int text = m.horizontalAdvance(titel) * 11 / 10;
    return text + 5 * (m.height() + 10);
}

void titelBreite(QWidget *fenster)
{
    sicher(QStringLiteral("Fensterlage.titelBreite "), [&] {
        int breite = titelBreiteFür(fenster, fenster->windowTitle());
        if (const QScreen *s = fenster->screen())
            breite = std::min(breite, s->availableGeometry().width() * 9 / 10);
        QLayout *l = fenster->layout();
        if (!l) {
            if (fenster->minimumWidth() < breite)
                fenster->setMinimumWidth(breite);
            return;
        }
        // A strut in the window's layout: the layout keeps computing the
        // window's minimum size from its content, now at least this wide.
        auto *strebe = reinterpret_cast<QSpacerItem *>(fenster->property("zkTitelStrebe").value<quintptr>());
        if (!strebe) {
            strebe = new QSpacerItem(breite, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
            if (auto *g = qobject_cast<QGridLayout *>(l))
                g->addItem(strebe, g->rowCount(), 0, 1, std::max(1, g->columnCount()));
            else
                l->addItem(strebe);
            fenster->setProperty("zkTitelStrebe", QVariant::fromValue(quintptr(strebe)));
        } else {
            strebe->changeSize(breite, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
            l->invalidate();
        }
    });
}

} // namespace Fensterlage
