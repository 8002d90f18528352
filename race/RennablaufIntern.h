// Helpers shared by the parts of the run control (Rennablauf.cpp,
// Rennende.cpp, RennablaufTexte.cpp); not for use outside the run control.
#pragma once

#include "race/Daten.h"
#include "race/RennAnbindung.h"
#include "race/RennAnzeige.h"
#include "shell/Einstellungen.h"
#include "shell/modTimer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace rennablauf {
inline const QString TAG = QStringLiteral("frmRennFenster.");

inline int anzahl()
{
    return std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren);
}

inline bool zustand(std::initializer_list<Phase> werte)
{
    return std::find(werte.begin(), werte.end(), Daten.ZAblauf) != werte.end();
}

inline double tickRunden(double ticks)
{
    return std::round(ticks * 1000.0) / 1000.0;
}

inline void logZeile(const QString &art, const QString &name, int spur = -1)
{
    if (Daten.Serienrennen && frmA.parSRLoggen)
        RennLogZeile(art, spur, name, Fmt(modTimer::PcZeit(), 3), 0.0);
}

// The race log's waiting lines to the file (end of a heat, abort, closing).
void logSchreiben();

inline void knöpfeVerbergen()
{
    Anzeige.cmdabbrechenSichtbar = false;
    Anzeige.cmdChaosSichtbar = false;
    Anzeige.cmdFahrstromSichtbar = false;
    Anzeige.cmdStrafeSichtbar = false;
    Anzeige.cmdweiterSichtbar = false;
}

inline void meldungRot(const QString &text)
{
    RennFenster.MeldungText = text;
    RennFenster.MeldungRot = true;
}


inline bool hatRunden()
{
    for (int s = 1; s <= anzahl(); ++s)
        if (Daten.Runden[s] > 0)
            return true;
    return false;
}

inline bool ohneFahrer(const QString &name)
{
    return name.isEmpty() || name == QLatin1String(" ");
}
} // namespace rennablauf
