// The clock check on its own: stamps and PC times in, impulses out.
#include "interface/Uhrabgleich.h"
#include "shell/testsupport/ZkTest.h"

#include <algorithm>
#include <map>

namespace {
using Ergebnis = Uhrabgleich::Ergebnis;

// What left the clock check: lane, continuous time and the estimate flag.
struct Ausgang {
    QList<QPair<int, qint64>> impulse;
    QList<bool> flaggen;     // per impulse: flagged as an estimate
    QList<int> geschätzt;    // lanes whose handed-on lap was flagged
    QList<qint64> verworfen; // raw stamps refused
    QList<Uhrabgleich::Sprung> sprünge;
    void nehmen(const Ergebnis &e)
    {
        for (const auto &f : e.impulse) {
            impulse << qMakePair(f.spur, f.zeitMs);
            flaggen << f.geschätzt;
            if (f.geschätzt)
                geschätzt << f.spur;
        }
        for (const auto &v : e.verworfen)
            verworfen << v.roh;
        if (e.sprung != Uhrabgleich::Sprung::Keiner)
            sprünge << e.sprung;
    }
};
} // namespace

class TstUhrabgleich : public QObject {
    Q_OBJECT
private slots:
    // A jump of the interface clock is believed only when the next stamps
    // agree with it: until then its impulses wait; then they go on in
    // order, the time base continuing with the PC clock, and each lane's
    // first lap across the jump is flagged as an estimate.
    void sprungNachBestaetigung_data()
    {
        QTest::addColumn<qint64>("neu"); // the interface clock after the jump, at the time of the jump
        QTest::addColumn<bool>("herz");  // heartbeats with the clock every second
        QTest::addColumn<int>("art");
        QTest::newRow("Neustart") << qint64(0) << false << int(Uhrabgleich::Sprung::Neustart);
        QTest::newRow("Neustart, Herzschlag") << qint64(0) << true << int(Uhrabgleich::Sprung::Neustart);
        QTest::newRow("Sprung vor") << qint64(5'000'000) << false << int(Uhrabgleich::Sprung::Vorsprung);
        // Ahead by less than a minute: the PC read the stamps before late
        // (a stall); the stamps stay as they are.
        QTest::newRow("20 s voraus") << qint64(600'000 + 10'000 + 20'000) << false << int(Uhrabgleich::Sprung::Spät);
    }
    void sprungNachBestaetigung()
    {
        QFETCH(qint64, neu);
        QFETCH(bool, herz);
        QFETCH(int, art);
        Uhrabgleich u;
        Ausgang aus;
        // Lanes 1..3 cross in turn every 700 ms; the clock jumps at 10 s.
        constexpr qint64 kAlt = 600'000, kSprung = 10'000;
        auto uhr = [&](qint64 t) { return t < kSprung ? kAlt + t : neu + (t - kSprung); };
        int warteten = 0, nachSprung = 0;
        for (qint64 t = 0; t <= 20'000; t += 100) {
            if (herz && t % 1000 == 0)
                aus.nehmen(u.herzschlag(uhr(t), t));
            if (t % 700 != 0)
                continue;
            const int spur = 1 + int(t / 700 % 3);
            const int vorher = int(aus.impulse.size());
            const Ergebnis e = u.impuls(spur, uhr(t), t);
            aus.nehmen(e);
            if (t >= kSprung && nachSprung++ < 2 && !herz) {
                // The jumping stamp and the first to agree wait.
                QVERIFY(e.wartet);
                QCOMPARE(aus.impulse.size(), vorher);
                ++warteten;
            }
        }
        QCOMPARE(warteten, herz ? 0 : 2);
        QCOMPARE(aus.verworfen, QList<qint64>{});
        QCOMPARE(aus.sprünge, QList<Uhrabgleich::Sprung>{Uhrabgleich::Sprung(art)});
        // Every crossing, in order: after a jump bridged on one time base
        // that runs with the PC clock, the first lap of each lane flagged;
        // after stamps read late with their own times.
        const bool spät = art == int(Uhrabgleich::Sprung::Spät);
        QList<QPair<int, qint64>> erwartet;
        for (qint64 t = 0; t <= 20'000; t += 700)
            erwartet << qMakePair(1 + int(t / 700 % 3), spät ? uhr(t) : kAlt + t);
        QCOMPARE(aus.impulse, erwartet);
        if (spät)
            QCOMPARE(aus.geschätzt, QList<int>{});
        else
            QCOMPARE(aus.geschätzt,
                     (QList<int>{1 + int(10'500 / 700 % 3), 1 + int(11'200 / 700 % 3), 1 + int(11'900 / 700 % 3)}));
    }

    // After a reconnection in mid-heat the interface sends what it held
    // during the outage, before or after its first heartbeats: every lap
    // keeps its exact time.
    void rueckstand_data()
    {
        QTest::addColumn<int>("herzVorher"); // heartbeats before the held impulses
        QTest::addColumn<qint64>("ausfall"); // ms the line is down
        QTest::addColumn<bool>("uhrNeu");    // the interface clock begins again when the line is back
        QTest::newRow("zuerst der Rueckstand") << 0 << qint64(3000) << false;
        QTest::newRow("nach einem Herzschlag") << 1 << qint64(3000) << false;
        QTest::newRow("nach drei Herzschlaegen") << 3 << qint64(3000) << false;
        QTest::newRow("nach drei Herzschlaegen, 8 s") << 3 << qint64(8000) << false;
        QTest::newRow("nach zwei Herzschlaegen, Uhr neu") << 2 << qint64(3000) << true;
    }
    void rueckstand()
    {
        QFETCH(int, herzVorher);
        QFETCH(qint64, ausfall);
        QFETCH(bool, uhrNeu);
        Uhrabgleich u;
        Ausgang aus;
        // 8 lanes with laps of 2,400 ms, one after the other; heartbeats
        // every second.  The line is down from 20 s on.
        constexpr qint64 kUhr0 = 0x200000, kWeg = 20'000;
        const qint64 kZurück = kWeg + ausfall;
        auto uhr = [&](qint64 t) { return uhrNeu && t >= kZurück ? t - kZurück : kUhr0 + t; };
        QList<QPair<int, qint64>> gehalten; // lane, stamp
        int herzNachher = 0;
        auto nachholen = [&](qint64 t) {
            if (t < kZurück || herzNachher < herzVorher)
                return;
            for (const auto &g : std::as_const(gehalten))
                aus.nehmen(u.impuls(g.first, g.second, t));
            gehalten.clear();
        };
        for (qint64 t = 0; t <= 40'000; t += 50) {
            const bool unten = t >= kWeg && t < kZurück;
            if (t == kZurück)
                u.neuVerbunden(true);
            nachholen(t);
            if (t % 1000 == 0 && !unten) {
                aus.nehmen(u.herzschlag(uhr(t), t));
                if (t >= kZurück)
                    ++herzNachher;
                nachholen(t);
            }
            for (int spur = 1; spur <= 8; ++spur) {
                if (t < 300 * spur || (t - 300 * spur) % 2400 != 0)
                    continue;
                // Held while the line is down, and behind what is held.
                if (unten || !gehalten.isEmpty())
                    gehalten << qMakePair(spur, uhr(t));
                else
                    aus.nehmen(u.impuls(spur, uhr(t), t));
            }
        }
        QVERIFY(gehalten.isEmpty());
        QCOMPARE(aus.verworfen, QList<qint64>{});
        // Every lap of every lane is 2,400 ms; only a lap across a clock
        // that began again is an estimate, flagged, and never shorter.
        std::map<int, qint64> letzte;
        std::map<int, int> runden;
        for (int k = 0; k < aus.impulse.size(); ++k) {
            const auto &i = aus.impulse.at(k);
            if (letzte.count(i.first)) {
                const qint64 runde = i.second - letzte[i.first];
                if (aus.flaggen.at(k))
                    QVERIFY2(runde >= 2400 && runde <= 2400 + 1000, qPrintable(QString::number(runde)));
                else
                    QCOMPARE(runde, qint64(2400));
                ++runden[i.first];
            }
            letzte[i.first] = i.second;
        }
        for (int spur = 1; spur <= 8; ++spur)
            QVERIFY2(runden[spur] >= 15, qPrintable(QString::number(runden[spur])));
        // Held impulses keep their exact times; with a clock that began
        // again the first lap of each lane on the new clock is bridged.
        if (uhrNeu) {
            QCOMPARE(aus.sprünge, QList<Uhrabgleich::Sprung>{Uhrabgleich::Sprung::Neustart});
            QCOMPARE(aus.geschätzt.size(), 8);
        } else {
            QCOMPARE(aus.sprünge, QList<Uhrabgleich::Sprung>{});
            QCOMPARE(aus.geschätzt, QList<int>{});
        }
    }

    // The end of a heat: the program resets the interface ("reset;"), and
    // its clock begins again once it takes the command.  What it sent just
    // before comes after the reset, read late (the PC was busy storing the
    // heat).  That clock beginning again is no jump and no lap an estimate;
    // the next heat's laps are exact.  A restart later on is a jump again.
    void ruecksetzenNachVerspaetetenStempeln_data()
    {
        QTest::addColumn<bool>("herz");     // heartbeats with the clock every second
        QTest::addColumn<qint64>("belegt"); // how long the PC was busy after the reset
        QTest::newRow("ohne Herzschlag") << false << qint64(1500);
        QTest::newRow("Herzschlag") << true << qint64(1500);
        QTest::newRow("Herzschlag, 4 s belegt") << true << qint64(4000);
    }
    void ruecksetzenNachVerspaetetenStempeln()
    {
        QFETCH(bool, herz);
        QFETCH(qint64, belegt);
        Uhrabgleich u;
        Ausgang aus;
        constexpr qint64 kAlt = 600'000, kReset = 10'000, kGlitch = 40'000;
        const qint64 genommen = kReset + belegt; // the interface takes "reset;"
        // The interface clock: the old one, from zero when it took the
        // reset, and from zero again after a glitch at 40 s.
        auto uhr = [&](qint64 t) { return t < genommen ? kAlt + t : t < kGlitch ? t - genommen : t - kGlitch; };
        // Lanes 1..3 cross every 2,400 ms, 300 ms apart.
        auto kreuzt = [](qint64 t, int spur) { return t >= 300 * spur && (t - 300 * spur) % 2400 == 0; };
        QList<QPair<int, qint64>> verspätet; // sent before the reset was taken, read then
        for (qint64 t = 0; t <= 60'000; t += 100) {
            if (t == kReset) {
                u.zurücksetzen();
                u.rücksetzenGesendet(t);
            }
            const bool wartet = t >= kReset && t < genommen;
            if (t == genommen) {
                for (const auto &v : std::as_const(verspätet))
                    aus.nehmen(v.first ? u.impuls(v.first, v.second, t) : u.herzschlag(v.second, t));
                verspätet.clear();
            }
            if (herz && t % 1000 == 0) {
                if (wartet)
                    verspätet << qMakePair(0, uhr(t));
                else
                    aus.nehmen(u.herzschlag(uhr(t), t));
            }
            for (int spur = 1; spur <= 3; ++spur) {
                if (!kreuzt(t, spur))
                    continue;
                if (wartet)
                    verspätet << qMakePair(spur, uhr(t));
                else
                    aus.nehmen(u.impuls(spur, uhr(t), t));
            }
        }
        QCOMPARE(aus.verworfen, QList<qint64>{});
        // The glitch at 40 s is a jump, reported; the reset's restart is
        // not (nor are stamps read late, which only move the tie to the PC).
        QList<Uhrabgleich::Sprung> gemeldet;
        for (const Uhrabgleich::Sprung sp : std::as_const(aus.sprünge))
            if (sp != Uhrabgleich::Sprung::Spät)
                gemeldet << sp;
        QCOMPARE(gemeldet,
                 (QList<Uhrabgleich::Sprung>{Uhrabgleich::Sprung::Rückgesetzt, Uhrabgleich::Sprung::Neustart}));
        // Only the first lap of each lane across the glitch is an estimate.
        QList<int> geschätzt = aus.geschätzt;
        std::sort(geschätzt.begin(), geschätzt.end());
        QCOMPARE(geschätzt, (QList<int>{1, 2, 3}));
        // Every other lap is exact but the one from before the reset to
        // after it, which belongs to no heat.
        std::map<int, qint64> letzte;
        std::map<int, int> anders;
        for (int k = 0; k < aus.impulse.size(); ++k) {
            const auto &i = aus.impulse.at(k);
            if (letzte.count(i.first) && !aus.flaggen.at(k) && i.second - letzte[i.first] != 2400)
                ++anders[i.first];
            letzte[i.first] = i.second;
        }
        for (int spur = 1; spur <= 3; ++spur)
            QVERIFY2(anders[spur] <= 1, qPrintable(QString::number(anders[spur])));
    }

    // The reset was sent, but the interface clock ran on: a restart of it
    // 20 s later is a jump.
    void ruecksetzenOhneNeustart()
    {
        Uhrabgleich u;
        Ausgang aus;
        constexpr qint64 kAlt = 600'000;
        auto uhr = [&](qint64 t) { return t < 30'000 ? kAlt + t : t - 30'000; };
        for (qint64 t = 0; t <= 45'000; t += 100) {
            if (t == 10'000) {
                u.zurücksetzen();
                u.rücksetzenGesendet(t);
            }
            if (t % 1000 == 0)
                aus.nehmen(u.herzschlag(uhr(t), t));
            for (int spur = 1; spur <= 3; ++spur)
                if (t >= 300 * spur && (t - 300 * spur) % 2400 == 0)
                    aus.nehmen(u.impuls(spur, uhr(t), t));
        }
        QCOMPARE(aus.sprünge, QList<Uhrabgleich::Sprung>{Uhrabgleich::Sprung::Neustart});
        QCOMPARE(aus.geschätzt.size(), 3);
    }

    // Outside a heat nothing carries on over a reconnection: the first
    // impulse on a clock that began again goes on at once.
    void neuVerbundenOhneLauf()
    {
        Uhrabgleich u;
        for (qint64 t = 0; t < 5000; t += 1000)
            QCOMPARE(u.impuls(1, 800'000 + t, t).impulse.size(), 1);
        u.neuVerbunden(false);
        const Ergebnis e = u.impuls(2, 300, 9000);
        QCOMPARE(e.impulse.size(), 1);
        QVERIFY(!e.wartet);
        QCOMPARE(u.impuls(2, 2300, 11'000).impulse.first().zeitMs - e.impulse.first().zeitMs, qint64(2000));
    }

    // The interface clock and the PC clock do not run quite alike, and a
    // loaded PC reads late: as long as the stamps come as the interface
    // counts, none is refused and none is moved.
    void gangDerUhren_data()
    {
        QTest::addColumn<double>("gang"); // interface ms per PC ms
        QTest::addColumn<qint64>("spät"); // the PC reads the line only this often
        QTest::newRow("gleich") << 1.0 << qint64(0);
        QTest::newRow("Schnittstelle 0.1 % schneller") << 1.001 << qint64(0);
        QTest::newRow("Schnittstelle 0.1 % langsamer") << 0.999 << qint64(0);
        QTest::newRow("PC liest alle 2.5 s") << 1.0 << qint64(2500);
        QTest::newRow("PC-Uhr steht") << 0.0 << qint64(0);
    }
    void gangDerUhren()
    {
        QFETCH(double, gang);
        QFETCH(qint64, spät);
        Uhrabgleich u;
        Ausgang aus;
        QList<QPair<int, qint64>> erwartet;
        // Two hours of crossings every 250 ms of the interface clock.
        for (qint64 n = 0; n < 2 * 3600 * 4; ++n) {
            const qint64 roh = 0x10000 + 250 * n;
            qint64 pc = gang > 0 ? qint64(250 * n / gang) : 0;
            if (spät > 0)
                pc = (pc + spät - 1) / spät * spät;
            aus.nehmen(u.impuls(1 + int(n % 8), roh, pc));
            erwartet << qMakePair(1 + int(n % 8), roh);
        }
        QCOMPARE(aus.verworfen.size(), 0);
        QCOMPARE(aus.impulse, erwartet);
    }
};

ZK_TEST_MAIN(TstUhrabgleich)
#include "tst_uhrabgleich.moc"
