/*
 * Copies the series standing between heats and the last stored result into the board's own row
 * type, returning nothing whenever the source has nothing to offer.
 */
#include "app/TafelQuellen.h"

#include "results/Kurzergebnis.h"
#include "series/SerienAuskunft.h"

namespace TafelQuellen {
namespace {
TafelZeile zeile(const Serienauskunft::StandZeile &z)
{
    // The board's fourth and sixth values have no counterpart in a series row and stay
    // default-constructed.
    return {z.platz, z.spur, z.fahrer, {}, z.runden, {}, z.zeit};
}
} // namespace

std::optional<TafelSerienStand> SerienStand()
{
    const std::optional<Serienauskunft::SerienStand> s = Serienauskunft::StandZwischenDenLäufen();
    if (!s)
        return std::nullopt;
    TafelSerienStand t;
    t.titel = s->titel;
    for (const Serienauskunft::StandZeile &z : s->aufstellung)
        t.aufstellung.push_back(zeile(z));
    for (const Serienauskunft::StandZeile &z : s->stand)
        t.stand.push_back(zeile(z));
    return t;
}

std::optional<TafelErgebnis> LetztesErgebnis()
{
    const std::optional<Kurzergebnis::Ergebnis> e = Kurzergebnis::LetztesErgebnis();
    if (!e)
        return std::nullopt;
    TafelErgebnis t;
    t.titel = e->titel;
    for (const Kurzergebnis::Zeile &z : e->zeilen)
        t.zeilen.push_back({z.platz, 0, z.fahrer, z.auto_, z.runden, {}, z.zeit});
    return t;
}
} // namespace TafelQuellen
