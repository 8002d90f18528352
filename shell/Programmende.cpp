/*
 * Guards the end of the program with one flag. BeendenErlaubt asks only while a heat runs and the
 * closing has not yet happened. Abschliessen runs its steps once, each inside sicher, so a failing
 * step does not stop the next one.
 */
#include "shell/Programmende.h"

#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modError.h"

namespace {
bool g_abgeschlossen = false;
const QString tag = QStringLiteral("frmA.Form_Unload ");
} // namespace

namespace Programmende {
Anschluss<void()> LaufSichern{"Programmende.LaufSichern", AnschlussBasis::optional};

bool BeendenErlaubt(const std::function<bool(const QString &frage)> &jaNein)
{
    if (g_abgeschlossen)
        return true;
    bool lauf = false;
    // When LaufAktiv is empty, no heat counts as running, so the program may end without asking.
    sicher(tag, [&] { lauf = anbindung.LaufAktiv && anbindung.LaufAktiv(); });
    if (!lauf)
        return true;
    bool ja = false;
    sicher(tag, [&] {
        if (jaNein)
            ja = jaNein(frageText());
    });
    return ja;
}

QString frageText()
{
    return textOder(zusatztext::txtBeendenWaehrendLauf,
                    "Ein Lauf ist im Gange. Torvex trotzdem beenden? Der Bahnstrom wird abgeschaltet; die bisher "
                    "gefahrenen Runden werden aufbewahrt und beim nächsten Start angeboten.");
}

void Abschliessen()
{
    if (g_abgeschlossen)
        return;
    // Set before the steps run, so a call made while they are running returns at once.
    g_abgeschlossen = true;
    // The track first: nothing after this may leave a lane with power.
    sicher(tag, [] { anbindung.BahnAbschalten(); });
    // What was driven is kept before the race window closes over it.
    sicher(tag, [] { LaufSichern(); });
    sicher(tag, [] { anbindung.RennfensterSchliessen(); });
    sicher(tag, [] { anbindung.DatenbankenSchliessen(); });
}

bool abgeschlossen()
{
    return g_abgeschlossen;
}

void zurücksetzen()
{
    g_abgeschlossen = false;
}

} // namespace Programmende
