/*
 * Resolves numbered race captions. A non-empty catalogue text for a number wins; only then does a
 * built-in German text from a fixed table stand in, and a number found in neither gives an empty
 * string. A variant strips the access-key ampersands for labels. One helper picks the abandon
 * question according to whether a qualifying is active.
 */
#include "race/RennTexte.h"

#include "race/Daten.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modT.h"

#include <QHash>

namespace {
const QHash<int, QString> &ersatz()
{
    // Static table built once and keyed by catalogue number; some numbers share one text (49 and
    // 230, 108 and 246, 226 and 245).
    static const QHash<int, QString> h = {
        {1, QStringLiteral("&Beenden")},
        {13, QStringLiteral("&Abbrechen")},
        {24, QStringLiteral("Serienrennen")},
        {49, QStringLiteral("Pause")},
        {60, QStringLiteral("Strecke")},
        {104, QStringLiteral("Spur")},
        {105, QStringLiteral("Einzellauf")},
        {106, QStringLiteral("Zeittraining")},
        {107, QStringLiteral("Freies Training")},
        {108, QStringLiteral("alle fahren Runden zu Ende")},
        {109, QStringLiteral("Ende mit Zieleinlauf Sieger")},
        {110, QStringLiteral("Zieldurchfahrt abwarten")},
        {111, QStringLiteral("Ende bei Zeitablauf")},
        {115, QStringLiteral("Rnd")},
        {116, QStringLiteral("Zeit")},
        {117, QStringLiteral("Erster")},
        {119, QStringLiteral("Lauf")},
        {121, QStringLiteral("Ø-Geschw.")},
        {122, QStringLiteral("Masstab")},
        {168, QStringLiteral("Meldung")},
        {182, QStringLiteral("Gruppe")},
        {198, QStringLiteral("Runden")},
        {199, QStringLiteral("Gesamtzeit")},
        {225, QStringLiteral("FRÜHSTART")},
        {226, QStringLiteral("Strafzeit")},
        {227, QStringLiteral("Fahrstrom EIN")},
        {228, QStringLiteral("Fahrstrom AUS")},
        {229, QStringLiteral("&Weiter")},
        {230, QStringLiteral("Pause")},
        {231, QStringLiteral("Chaos &beenden")},
        {232, QStringLiteral("&Chaos")},
        {233, QStringLiteral("Chaos EXTERN")},
        {234, QStringLiteral("CHAOS")},
        {235, QStringLiteral("Chaos EXTERN - Strom aus")},
        {236, QStringLiteral("Chaos - Strom aus")},
        {237, QStringLiteral("Nachlaufzeit")},
        {238, QStringLiteral("ZIEL")},
        {240, QStringLiteral("Nächste Fahrer")},
        {241, QStringLiteral("Nächster Lauf")},
        {242, QStringLiteral("Letzter Lauf beendet")},
        {243, QStringLiteral("Reset")},
        {245, QStringLiteral("Strafzeit")},
        {246, QStringLiteral("alle fahren Runden zu Ende")},
        {247, QStringLiteral("Qualifikation")},
        {248, QStringLiteral("Strafzeit vergeben")},
        {283, QStringLiteral("Centerbetrieb")},
        {414, QStringLiteral("mit Neutstart")},
    };
    return h;
}
} // namespace

QString RennTextOhneKuerzel(int nr)
{
    QString t = RennText(nr);
    // A doubled "&&" is a literal ampersand: it is parked as \x01 so the next step removes only
    // single markers, then restored as one "&". Example: "Chaos &beenden" gives "Chaos beenden",
    // and "A&&B" gives "A&B".
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return t;
}

QString RennText(int nr)
{
    const QString t = modT::text(nr);
    if (!t.isEmpty())
        return t;
    // QHash::value returns a default-constructed, empty QString for a number missing from the
    // table.
    return ersatz().value(nr);
}

int AbbrechenFrageMeldung()
{
    // The number returned is a message number for the caller's question, not a text.
    return Daten.QualiAktiv ? zusatzmeldung::mldQualiAbbrechen : 13;
}
