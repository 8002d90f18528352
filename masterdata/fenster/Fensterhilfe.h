// Small helpers shared by the master-data windows.
#pragma once

#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <type_traits>

namespace fensterhilfe {
// A control with its objectName.
template <class T, class... A> T *neu(QWidget *eltern, const QString &name, A &&...args)
{
    auto *w = new T(std::forward<A>(args)..., eltern);
    w->setObjectName(name);
    // Labels show names and captions the user typed: as typed, never as markup.
    if constexpr (std::is_base_of_v<QLabel, T>)
        w->setTextFormat(Qt::PlainText);
    return w;
}
// Caption / tool tip from the catalogue; an empty catalogue entry keeps the
// designed caption.
inline void text(QWidget *w, const QString &t)
{
    if (t.isEmpty() || !w)
        return;
    if (auto *b = qobject_cast<QPushButton *>(w))
        b->setText(t);
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(t);
    else
        w->setWindowTitle(t);
}
inline void tipp(QWidget *w, const QString &t)
{
    if (w && !t.isEmpty())
        w->setToolTip(t);
}
// A time in seconds as shown everywhere: three decimals ("0.000") with the
// decimal mark of the program's locale (QLocale(), as results/Text.cpp),
// no group separator.  Stored best times come from single precision and
// would otherwise show their noise ("3.092999935").
QString zeitText(double sekunden);
// A Windows colour number 0x00BBGGRR.
inline QColor farbe(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
// F4 / F5 / F6: lane power on, off, lane-power window.  True when handled.
bool fahrstromTaste(QKeyEvent *e);
} // namespace fensterhilfe
