/*
 * Keeps a process-wide list of RennBeobachter pointers and fans each RennMeldung announcement out
 * to them. The list does not own its subscribers. Each announcement works on a copy of the list
 * and calls every subscriber inside `sicher`, with the tag "RennMeldung.<name> ".
 */
#include "race/RennBeobachter.h"

#include "shell/modError.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<RennBeobachter *> &beobachter()
{
    // Function-local static built on first use, so an announcement before any subscription finds
    // an empty list.
    static std::vector<RennBeobachter *> liste;
    return liste;
}

// Each subscriber under the error rule: a failing one does not keep the
// others from hearing the announcement.
template <class F> void allen(const char *tag, F &&f)
{
    const std::vector<RennBeobachter *> kopie = beobachter(); // a subscriber may unsubscribe
    for (RennBeobachter *b : kopie)
        sicher(QStringLiteral("RennMeldung.") + QLatin1String(tag) + QLatin1Char(' '), [&] { f(*b); });
}
} // namespace

void RennBeobachterAnmelden(RennBeobachter *b)
{
    auto &l = beobachter();
    if (b && std::find(l.begin(), l.end(), b) == l.end())
        l.push_back(b);
}

void RennBeobachterAbmelden(RennBeobachter *b)
{
    auto &l = beobachter();
    // Erase-remove takes out the pointer wherever it sits; an unknown or null pointer leaves the
    // list unchanged.
    l.erase(std::remove(l.begin(), l.end(), b), l.end());
}

namespace RennMeldung {
void SpurGeändert(int spur, bool ersteRundeImFlug)
{
    // The tag is the ASCII spelling of the method name, used in the error entry when a subscriber
    // fails.
    allen("SpurGeaendert", [&](RennBeobachter &b) { b.spurGeändert(spur, ersteRundeImFlug); });
}
void SpurZurückgesetzt(int spur)
{
    allen("SpurZurueckgesetzt", [&](RennBeobachter &b) { b.spurZurückgesetzt(spur); });
}
void PlatzGeändert(int spur, const QString &text, bool mitPlatz, bool schnittModus)
{
    allen("PlatzGeaendert", [&](RennBeobachter &b) { b.platzGeändert(spur, text, mitPlatz, schnittModus); });
}
void SchnittGeändert(int spur, const QString &text)
{
    allen("SchnittGeaendert", [&](RennBeobachter &b) { b.schnittGeändert(spur, text); });
}
void SpurHervorgehoben(int spur, int32_t farbe)
{
    allen("SpurHervorgehoben", [&](RennBeobachter &b) { b.spurHervorgehoben(spur, farbe); });
}
void DatenportText(const QString &text)
{
    allen("DatenportText", [&](RennBeobachter &b) { b.datenportText(text); });
}
} // namespace RennMeldung
