#include "Fensterhilfe.h"

#include "Stammdaten.h"

namespace fensterhilfe {
bool fahrstromTaste(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F4:
        if (Stammdaten::fahrstromAlle)
            Stammdaten::fahrstromAlle(true);
        return true;
    case Qt::Key_F5:
        if (Stammdaten::fahrstromAlle)
            Stammdaten::fahrstromAlle(false);
        return true;
    case Qt::Key_F6:
        if (Stammdaten::fahrstromFensterZeigen)
            Stammdaten::fahrstromFensterZeigen();
        return true;
    default:
        return false;
    }
}
} // namespace fensterhilfe
