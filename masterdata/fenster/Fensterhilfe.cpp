#include "masterdata/fenster/Fensterhilfe.h"

#include "masterdata/Stammdaten.h"

#include <QLocale>

namespace fensterhilfe {
QString zeitText(double sekunden)
{
    QLocale loc = QLocale::system();
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(sekunden, 'f', 3);
}

bool fahrstromTaste(QKeyEvent *e)
{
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
