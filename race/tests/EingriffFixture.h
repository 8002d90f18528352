// Shared set-up of the caution, penalty and start-sequence tests: a heat run
// by the real run control and its 100 ms tick, on the test clock, with every
// command to the track interface written down.
#pragma once

#include "race/Chaos.h"
#include "race/Eingriffe.h"
#include "race/tests/RennFixture.h"
#include "race/Rennablauf.h"
#include "race/Rundenzaehlung.h"
#include "race/Simulation.h"
#include "race/StartAblauf.h"
#include "race/Strafzeit.h"

#include <QStringList>

namespace eingriffTest {
// The interface clock, the heat's start and the lap times are the race
// tests' own.
using rennTest::heatStarten;
using rennTest::IF0;
using rennTest::rundeMs;

// Commands to the interface with their PC time in ms: "E3" power on lane 3,
// "A3" power off, "L4+" lamp 4 on, "L4-" lamp 4 off.
struct Befehle {
    QStringList liste;
    QList<qint64> zeit;
    void anschliessen()
    {
        auto merken = [this](const QString &b) {
            liste << b;
            zeit << modTimer::PcZeitMs();
        };
        Bahn.SpurEin = [merken](int s) { merken(QStringLiteral("E%1").arg(s)); };
        Bahn.SpurAus = [merken](int s) { merken(QStringLiteral("A%1").arg(s)); };
        Bahn.AmpelEin = [merken](int l) { merken(QStringLiteral("L%1+").arg(l)); };
        Bahn.AmpelAus = [merken](int l) { merken(QStringLiteral("L%1-").arg(l)); };
    }
    // The commands from ms `ab` on that match one of `welche` (prefixes).
    QStringList ab(qint64 ab, const QStringList &welche = {}) const
    {
        QStringList r;
        for (int i = 0; i < liste.size(); ++i) {
            if (zeit.at(i) < ab)
                continue;
            if (welche.isEmpty()
                || std::any_of(welche.begin(), welche.end(), [&](const QString &w) { return liste.at(i).startsWith(w); }))
                r << liste.at(i);
        }
        return r;
    }
    void leeren()
    {
        liste.clear();
        zeit.clear();
    }
};

// A fresh race of `spuren` lanes (lap race, target far away), hooks filled.
inline void frisch(int spuren = 4)
{
    rennTest::frischesRennen(spuren, 2.0f);
    Steuerung().timer1()->stop();
    Steuerung().timer2()->stop();
    Simulation().allesStoppen();
    Ablauf = RennablaufZugriff();
    ErgebnisAbnehmer = nullptr;
    Signalton = nullptr;
    RennLogZeile = nullptr;
    ChaosMerker = ChaosMerkerDaten();
    StrafzeitMerker = StrafzeitMerkerDaten();
    StartAblaufZuruecksetzen();
    StartAblaufBeobachter = nullptr;
    StartAblaufGeschlossen = nullptr;
    ZahlFensterZeigen = nullptr;
    ZahlFensterSchliessen = nullptr;
    EingriffeAnmelden();
    Stammdaten.SpurBelegungLesen = [spuren](int s) {
        SpurBelegung b;
        if (s <= spuren)
            b = {s, QStringLiteral("Fahrer %1").arg(s), 10 + s, QStringLiteral("Auto %1").arg(s)};
        return b;
    };
    frmA.parDauerRundenrennen = 1000;
    frmA.Soundkarte = true;
    frmA.parSoundStart = QStringLiteral("start.wav");
    frmA.parSoundStart4 = QStringLiteral("start4.wav");
    frmA.parSoundStart3 = QStringLiteral("start3.wav");
    frmA.parSoundStart2 = QStringLiteral("start2.wav");
    frmA.parSoundStart1 = QStringLiteral("start1.wav");
    frmA.parSoundStart0 = QStringLiteral("start0.wav");
}

// Advances the test clock to PC time `ms` (ticks and timers fire on the way).
inline void bis(qint64 ms)
{
    const qint64 jetzt = modTimer::PcZeitMs();
    if (ms > jetzt)
        modTimer::TestUhrVorrücken(ms - jetzt);
}

// A car crosses the line of lane `spur` at PC time `ms`.
inline void impuls(int spur, qint64 ms)
{
    bis(ms);
    SpurImpuls(spur, IF0 + ms);
}
} // namespace eingriffTest
