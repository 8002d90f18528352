// Size and place of a window, kept for the run and in the settings store
// (section "Fenster", one key per window name), and the minimum width that
// keeps a window's caption readable in its title bar.
#pragma once

#include <QString>

class QWidget;

namespace Fensterlage {
// Gives the window its stored size and place, if any (a place off every
// screen is not taken).  Call before the window is shown first.  True when
// a stored size was taken.
bool laden(QWidget *fenster, const QString &name);
// Stores the window's size and place (call when it is hidden or closed).
void speichern(QWidget *fenster, const QString &name);
// The window's minimum width fits its caption, with room for the title
// bar's icon and buttons.  Call after every change of caption.
void titelBreite(QWidget *fenster);
// The width titelBreite() asks for a caption.
int titelBreiteFür(const QWidget *fenster, const QString &titel);
} // namespace Fensterlage
