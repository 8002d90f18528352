/*
 * Reads a stored race and its result rows through Bericht and turns them into short text rows for
 * display or print. LetztesErgebnis chains LetztesRennen and VomRennen and gives nothing when no
 * race id above 0 exists.
 */
#include "results/Kurzergebnis.h"

#include "results/Bericht.h"

namespace Kurzergebnis {
std::optional<qint64> LetztesRennen()
{
    const QList<text::Zeile> letzte = Bericht::abfrage(
        QStringLiteral("SELECT id FROM Rennen WHERE id > 0 ORDER BY id DESC LIMIT 1"));
    if (letzte.isEmpty())
        return std::nullopt;
    // The id is read as a double and truncated to qint64.
    return qint64(text::wert(letzte.first(), QStringLiteral("id")));
}

Ergebnis VomRennen(qint64 id)
{
    const text::Zeile rennen = Bericht::rennen(id);
    Ergebnis r;
    r.titel = text::textFeld(rennen, QStringLiteral("name"));
    for (const text::Zeile &e : Bericht::ergebnisse(id))
        r.zeilen.push_back({QString::number(qint64(text::wert(e, QStringLiteral("Endplazierung")))),
                            text::textFeld(e, QStringLiteral("Fahrer")), text::textFeld(e, QStringLiteral("Auto")),
                            text::zahl(text::wert(e, QStringLiteral("Endrunden")), 2),
                            text::SecIn_H_M_S(text::wert(e, QStringLiteral("Endzeit")))});
    return r;
}

std::optional<Ergebnis> LetztesErgebnis()
{
    const std::optional<qint64> id = LetztesRennen();
    if (!id)
        return std::nullopt;
    return VomRennen(*id);
}

QStringList StandZeilen(qint64 id)
{
    const text::Zeile rennen = Bericht::rennen(id);
    QStringList zeilen;
    for (const text::Zeile &e : Bericht::ergebnisse(id))
        zeilen << text::ErgebnisZeile1(e, rennen);
    return zeilen;
}
} // namespace Kurzergebnis
