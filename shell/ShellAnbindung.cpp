/*
 * Defines the program's connection set and a catalogue text lookup with fallback.
 */
#include "shell/ShellAnbindung.h"

#include "shell/modT.h"

ShellAnbindung anbindung;

QString textOder(int nr, const char *ersatz)
{
    const QString t = modT::text(nr);
    return t.isEmpty() ? QString::fromUtf8(ersatz) : t;
}
