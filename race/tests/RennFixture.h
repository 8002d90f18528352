// Shared set-up of the race tests: a fresh race state on the test clock.
#pragma once

#include "race/RennAnbindung.h"
#include "race/Daten.h"
#include "shell/Einstellungen.h"
#include "race/RennAnzeige.h"
#include "race/RennZustand.h"
#include "race/modSound.h"
#include "shell/modTimer.h"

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
    RennZustandZurücksetzen();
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
    SetZAblauf(Phase::RennenLäuft);
    Daten.MessenAktiv = true;
}

// Lap k of a lane in ms.
inline qint64 rundeMs(int spur, int k)
{
    return qint64(std::llround(Daten.RundenDaten[spur].at(size_t(k)).Zeit * 1000.0));
}

// The start sounds played so far, in order.
inline QStringList startTöne()
{
    QStringList r;
    for (const QString &t : gespielt())
        if (t.startsWith(QLatin1String("start")))
            r << t;
    return r;
}
} // namespace rennTest

#include "race/Rennablauf.h"
#include "race/Rundenzaehlung.h"
#include "race/Simulation.h"

#include <memory>
#include <vector>

namespace rennTest {
// Interface clock offset of the simulated track (49 days of uptime).
constexpr qint64 IF0 = 49LL * 24 * 3600 * 1000;

// Stops the program-wide timers and empties every hook between tests.
inline void ablaufFrisch()
{
    Steuerung().timer1()->stop();
    Steuerung().timer2()->stop();
    Simulation().allesStoppen();
    Ablauf = RennablaufZugriff();
    ErgebnisAbnehmer = nullptr;
    Signalton = nullptr;
    RennLogZeile = nullptr;
    QualiListeLeeren();
}

// Cars on the lanes: each lane crosses the line first at `erstMs` (PC time)
// and then every `lückeMs`; every crossing is an interface impulse.
class Strecke {
public:
    void spur(int s, qint64 erstMs, qint64 lückeMs)
    {
        auto t = std::make_unique<ZkTimer>();
        t->setSingleShot(true);
        ZkTimer *roh = t.get();
        QObject::connect(roh, &ZkTimer::timeout, [s, roh, lückeMs] {
            SpurImpuls(s, IF0 + modTimer::PcZeitMs());
            roh->start(int(lückeMs));
        });
        roh->start(int(erstMs - modTimer::PcZeitMs()));
        m_timer.push_back(std::move(t));
    }
    void stopp()
    {
        for (auto &t : m_timer)
            t->stop();
    }

private:
    std::vector<std::unique_ptr<ZkTimer>> m_timer;
};

// Sets up and shows the race window for a heat in state `zAblauf`.
inline void heatStarten(Phase zAblauf = Phase::RennenLäuft)
{
    Daten.FensterIniAnfordern = true;
    Daten.RennDatenNeu = true;
    SetZAblauf(zAblauf);
    Steuerung().RennFensterZeigen();
}
} // namespace rennTest
