/*
 * Registers F4, F5 and F6 as shortcuts of one window and runs each action through sicher, labelled
 * with the key handler; the Art decides which keys act.
 */
#include "interface/fenster/FahrstromTasten.h"

#include "interface/Schnittstelle.h"
#include "interface/fenster/frmFahrstrom.h"
#include "shell/modError.h"

#include <QShortcut>
#include <QWidget>

namespace FahrstromTasten {
void anmelden(QWidget *fenster, Schnittstelle &s, Art art, std::function<bool()> f6Erlaubt)
{
    // Each shortcut is parented to the window, so it lives as long as the window, and
    // WindowShortcut lets it fire from anywhere in that window.
    auto taste = [fenster](Qt::Key k, std::function<void()> f) {
        auto *sc = new QShortcut(QKeySequence(k), fenster);
        sc->setContext(Qt::WindowShortcut);
        QObject::connect(sc, &QShortcut::activated, fenster, [f] { sicher(QStringLiteral("Fahrstrom.Taste "), f); });
    };
    Schnittstelle *sp = &s;
    if (art != Art::NurF6) {
        taste(Qt::Key_F4, [sp] { sp->AlleSpurenEin(); });
        taste(Qt::Key_F5, [sp] { sp->AlleSpurenAus(); });
    }
    if (art == Art::OhneF6) {
        // OhneF6 still registers F6, with an empty action, so the window takes the key and nothing
        // happens.
        taste(Qt::Key_F6, [] {});
    } else {
        taste(Qt::Key_F6, [sp, fenster, f6Erlaubt] {
            // An empty f6Erlaubt means no restriction; otherwise the dialog opens only while it
            // returns true.
            if (!f6Erlaubt || f6Erlaubt())
                FrmFahrstrom::öffnen(*sp, fenster);
        });
    }
}
} // namespace FahrstromTasten
