// Shared set-up of the race tests: a fresh race state on the test clock.
#pragma once

#include "Anbindung.h"
#include "Daten.h"
#include "Einstellungen.h"
#include "RennAnzeige.h"
#include "modSound.h"
#include "modTimer.h"

#include <QStringList>

namespace rennTest {
// Sound files played (bare file names), collected by the observer below.
inline QStringList &gespielt()
{
    static QStringList l;
    return l;
}

// A running heat (state 7, measuring) of `spuren` lanes at PC time 0.
inline void frischesRennen(int spuren = 4, float mindestRundenZeit = 2.0f)
{
    EinstellungenZurücksetzen();
    Daten = DatenModul();
    RennFenster = RennFensterDaten();
    Anzeige = RennAnzeigeModell();
    Stammdaten = StammdatenZugriff();
    Serie = SerienZugriff();
    Bahn = BahnZugriff();
    modTimer::TestUhrEinschalten(0);
    modSound::geräteÜberschreiben = [] { return 0; };
    gespielt().clear();
    modSound::beobachter = [](const QString &p) { gespielt() << p.section(QLatin1Char('/'), -1); };
    frmA.AnzahlSpuren = int16_t(spuren);
    frmA.MindestRundenZeit = mindestRundenZeit;
    frmA.strTonPfad = QStringLiteral("/nirgends");
    frmA.parSound5 = QStringLiteral("runde.wav");
    frmA.parSoundPersBestzeit = QStringLiteral("bestzeit.wav");
    frmA.parSoundBahnrekord = QStringLiteral("rekord.wav");
    frmA.parRennenAktiviert = true;
    frmA.parEinzelrennen = true;
    frmA.parRennVorgabeRunden = true;
    frmA.parDauerRundenrennen = 10;
    Merkerbilden();
    RennDatenIni();
    LaufIni();
    for (int s = 1; s <= spuren; ++s) {
        Daten.TeilnFahrer[s] = QStringLiteral("Fahrer %1").arg(s);
        Daten.TeilnAuto[s] = QStringLiteral("Auto %1").arg(s);
    }
    SetZAblauf(7);
    Daten.MessenAktiv = true;
}

// Lap k of a lane in ms.
inline qint64 rundeMs(int spur, int k)
{
    return qint64(std::llround(Daten.RundenDaten[spur].at(size_t(k)).Zeit * 1000.0));
}
} // namespace rennTest
