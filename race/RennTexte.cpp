#include "RennTexte.h"

#include "modT.h"

#include <QHash>

namespace {
const QHash<int, QString> &ersatz()
{
    static const QHash<int, QString> h = {
        {1, QStringLiteral("Schließen")},
        {13, QStringLiteral("Abbrechen")},
        {24, QStringLiteral("Serienrennen")},
        {49, QStringLiteral("Weitere")},
        {60, QStringLiteral("Strecke")},
        {104, QStringLiteral("Spur")},
        {105, QStringLiteral("Einzelrennen")},
        {106, QStringLiteral("Zeittraining")},
        {107, QStringLiteral("Freies Training")},
        {108, QStringLiteral("Alle fahren die volle Distanz")},
        {109, QStringLiteral("Ende mit dem Sieger")},
        {110, QStringLiteral("Runde wird zu Ende gefahren")},
        {111, QStringLiteral("Ende nach Zeit")},
        {115, QStringLiteral("Runden")},
        {116, QStringLiteral("Zeit")},
        {117, QStringLiteral("Ende mit dem Sieger")},
        {119, QStringLiteral("Lauf")},
        {121, QStringLiteral("Durchschnitt")},
        {122, QStringLiteral("Maßstab")},
        {168, QStringLiteral("Hinweis")},
        {182, QStringLiteral("Gruppe")},
        {198, QStringLiteral("Runden")},
        {199, QStringLiteral("Gesamtzeit")},
        {225, QStringLiteral("Frühstart")},
        {226, QStringLiteral("Strafzeit nach Zieldurchfahrt")},
        {227, QStringLiteral("Fahrstrom aus")},
        {228, QStringLiteral("Fahrstrom ein")},
        {229, QStringLiteral("Rennen beendet")},
        {230, QStringLiteral("Pause")},
        {231, QStringLiteral("Chaos aus")},
        {232, QStringLiteral("Chaos")},
        {233, QStringLiteral("Chaos (extern)")},
        {234, QStringLiteral("Chaos")},
        {235, QStringLiteral("Chaos (extern) - Zeitmessung angehalten")},
        {236, QStringLiteral("Chaos - Zeitmessung angehalten")},
        {237, QStringLiteral("Nachlaufzeit")},
        {238, QStringLiteral("Ziel")},
        {240, QStringLiteral("Als Nächste")},
        {241, QStringLiteral("Nächster Lauf")},
        {242, QStringLiteral("Letzter Lauf")},
        {243, QStringLiteral("Reset")},
        {245, QStringLiteral("Strafzeit")},
        {246, QStringLiteral("Alle fahren die volle Distanz")},
        {247, QStringLiteral("Qualifikation")},
        {248, QStringLiteral("Strafzeit")},
        {283, QStringLiteral("Centerbetrieb")},
        {414, QStringLiteral("mit Ausfahren")},
    };
    return h;
}
} // namespace

QString RennText(int nr)
{
    const QString t = modT::text(nr);
    if (!t.isEmpty())
        return t;
    return ersatz().value(nr);
}
