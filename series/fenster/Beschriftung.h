// Helpers of the setup windows: named controls with catalogue captions and
// number boxes in overwrite mode.
//
// Every control carries its objectName.  A control with a caption keeps its
// catalogue number, its German default and an appendix as properties;
// `beschriften` sets the caption from the catalogue (the German default
// while the catalogue has none).
#pragma once

#include <QString>

class QObject;
class QEvent;
class QWidget;

namespace setupfenster {
// Names w and remembers its caption: text nr (0 = none), the German default
// and what follows the text; `vorne` comes before it.
QWidget *benennen(QWidget *w, const QString &name, int nr = 0, const char *ersatz = "", const QString &anhang = {},
                  const QString &vorne = {});
template <class T> T *benannt(T *w, const QString &name, int nr = 0, const char *ersatz = "",
                              const QString &anhang = {}, const QString &vorne = {})
{
    benennen(w, name, nr, ersatz, anhang, vorne);
    return w;
}
// Sets the captions of w and all its children.
void alleBeschriften(QWidget *w);
// Marks a line edit as a number box in overwrite mode.
void überschreibend(QWidget *w);
// Call from an event filter: a printable key in a number box replaces the
// character under the cursor.
void überschreibenFiltern(QObject *o, QEvent *e);
// F4 (all lanes on), F5 (all lanes off), F6 (lane-power window) of the setup
// windows; true when the key was one of them.  `tag` names the window in
// the error log.
bool fahrstromTaste(int taste, const QString &tag);
} // namespace setupfenster
