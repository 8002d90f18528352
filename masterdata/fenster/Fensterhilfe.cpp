/*
 * Time formatting and the F4/F5/F6 lane-power keys for the master-data windows; the keys go out
 * through the StammAnbindung connections.
 */
#include "masterdata/fenster/Fensterhilfe.h"

#include "masterdata/Stammdaten.h"

#include <QLocale>

#include <cmath>

namespace fensterhilfe {
QString zeitText(double sekunden)
{
    // The program's locale, as every other time (results/Text.cpp text::zahl).
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    // NaN or infinity is shown as 0.000.
    return loc.toString(std::isfinite(sekunden) ? sekunden : 0.0, 'f', 3);
}

bool fahrstromTaste(QKeyEvent *e)
{
    // Any other key returns false, so the window passes it on.
    switch (e->key()) {
    case Qt::Key_F4:
        StammAnbindung::fahrstromAlle(true);
        return true;
    case Qt::Key_F5:
        StammAnbindung::fahrstromAlle(false);
        return true;
    case Qt::Key_F6:
        StammAnbindung::fahrstromFensterZeigen();
        return true;
    default:
        return false;
    }
}
} // namespace fensterhilfe
