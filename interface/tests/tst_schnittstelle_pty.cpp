// The interface against the simulated track interface over a real
// pseudo-terminal.  The test clock drives every timer; the helper `fluss`
// waits until both ends have read what the other wrote.
#include "shell/Einstellungen.h"
#include "shell/Fahrstrom.h"
#include "interface/Schnittstelle.h"
#include "interface/tracksim/TrackSim.h"
#include "shell/testsupport/ZkTest.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <memory>

using Impulse = QList<QPair<int, qint64>>;

namespace {
QStringList befehleAb(const QStringList &alle, int ab)
{
    return alle.mid(ab);
}

QStringList folge(const char *vorn, int von, int bis, const char *hinten)
{
    QStringList l;
    for (int i = von; i <= bis; ++i)
        l << QString::fromLatin1(vorn) + QString::number(i) + QString::fromLatin1(hinten);
    return l;
}

QString fehlerLog()
{
    QFile f(modError::dateiPfad());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The race engine's lap rule in small: a crossing counts as a lap when it
// lies at least the minimum lap time after the last counted one.
struct Runden {
    qint64 mindestMs = 2000;
    std::map<int, qint64> alt;
    std::map<int, int> runden;
    std::map<int, QList<qint64>> zeiten;
    void impuls(int spur, qint64 ms)
    {
        auto it = alt.find(spur);
        if (it == alt.end()) {
            alt[spur] = ms; // first crossing
            return;
        }
        if (ms - it->second >= mindestMs) {
            zeiten[spur] << ms - it->second;
            it->second = ms;
            ++runden[spur];
        }
    }
};
} // namespace

class TstSchnittstellePty : public QObject {
    Q_OBJECT

    std::unique_ptr<TrackSim> sim;
    std::unique_ptr<Schnittstelle> s;
    QString link;
    QList<QPair<int, qint64>> impulse;

    bool ruhig() const
    {
        return (!s->portOffen() || sim->ungelesen() == 0) && s->ausstehend() == 0 && sim->unbearbeitet() == 0;
    }
    // The kernel hands bytes written to one end of the pty to the other a
    // moment later, so both ends must stay quiet for a while.
    void fluss()
    {
        QElapsedTimer t;
        t.start();
        int ruhigInFolge = 0;
        while (ruhigInFolge < 4 && t.elapsed() < 3000) {
            QTest::qWait(4);
            ruhigInFolge = ruhig() ? ruhigInFolge + 1 : 0;
        }
        QVERIFY2(ruhigInFolge >= 4, qPrintable(QStringLiteral("offen %1 ungelesen %2 ausstehend %3 unbearbeitet %4")
                                                  .arg(s->portOffen()).arg(sim->ungelesen()).arg(s->ausstehend()).arg(sim->unbearbeitet())));
    }
    void takt(int ms = 250)
    {
        modTimer::TestUhrVorrücken(ms);
        fluss();
    }
    // Search and the whole switch-on sequence.
    void verbinden()
    {
        s->SucheStarten();
        for (int i = 0; i < 12 && s->sucheLäuft(); ++i)
            takt();
        QVERIFY(s->VerbindungOK);
        QVERIFY(!s->sucheLäuft());
    }

private slots:
    void init()
    {
        modTimer::TestUhrEinschalten(100000);
        EinstellungenZurücksetzen();
        Fahrstrom() = FahrstromSatz{}; // no lane power wanted
        SchnittstellenFehler::zurücksetzen();
        QFile::remove(modError::dateiPfad());
        frmA.AnzahlSpuren = 8;
        static int nr = 0;
        link = QDir(qEnvironmentVariable("TORVEX_HOME")).filePath(QStringLiteral("zk-track-%1-%2").arg(QCoreApplication::applicationPid()).arg(++nr));
        // Port 3 is the track; ports 1, 2 and 4 do not exist.
        for (int i = 1; i <= 10; ++i)
            Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(i),
                                            i == 3 ? link : QStringLiteral("/nonexistent/zk-%1").arg(i));
        sim = std::make_unique<TrackSim>();
        QVERIFY2(sim->öffnen(link), qPrintable(sim->fehler()));
        s = std::make_unique<Schnittstelle>();
        impulse.clear();
        s->impulsEmpfänger = [this](int spur, qint64 ms) { impulse << qMakePair(spur, ms); };
    }
    void cleanup()
    {
        s.reset();
        sim.reset();
        QCoreApplication::processEvents();
    }

    void einschaltfolge()
    {
        QList<bool> fenster;
        connect(s.get(), &Schnittstelle::fensterSichtbar, this, [&](bool b) { fenster << b; });
        verbinden();
        QCOMPARE(s->ComPortNr, 3);
        QCOMPARE(s->AnzahlBahnrelais, 8);
        QCOMPARE(s->AnzahlSpureingänge, 8);
        QStringList erwartet = {QStringLiteral("RESET;"), QStringLiteral("GI;")};
        erwartet << folge("B", 1, 8, "1;") << folge("B", 1, 8, "0;") << folge("A", 1, 5, "1;") << folge("A", 1, 5, "0;");
        // The search may have said RESET more than once before the answer came.
        QStringList bekommen = sim->befehle;
        while (bekommen.size() > 1 && bekommen.at(1) == QLatin1String("RESET;"))
            bekommen.removeAt(1);
        QCOMPARE(bekommen, erwartet);
        QCOMPARE(fenster, (QList<bool>{true, false}));
        for (int i = 1; i <= 8; ++i)
            QVERIFY(!sim->spurRelais[i] && !s->SpurRelais(i));

        // With the power switched on for good, the relays stay on.
        sim->befehle.clear();
        frmA.parFahrstromDauerndEin = 1;
        verbinden();
        for (int i = 1; i <= 8; ++i)
            QVERIFY(sim->spurRelais[i] && s->SpurRelais(i));
    }

    void empfang_data()
    {
        QTest::addColumn<QList<QByteArray>>("teile");
        QTest::addColumn<Impulse>("erwartet");
        QTest::addColumn<bool>("verworfen"); // an entry in the error log
        using L = QList<QPair<int, qint64>>;
        QTest::newRow("sechs Stellen") << QList<QByteArray>{"S3:0001F4;"} << L{{3, 500}} << false;
        QTest::newRow("vier Stellen") << QList<QByteArray>{"S3:01F4;"} << L{{3, 500}} << false;
        QTest::newRow("Herzschlag und Impuls") << QList<QByteArray>{"H:0000100;S2:000BB8;"} << L{{2, 3000}} << false;
        QTest::newRow("Semikolon im naechsten Stueck") << QList<QByteArray>{"S1:00", "01F4;"} << L{{1, 500}} << false;
        QTest::newRow("Stoerung vor der Meldung") << QList<QByteArray>{QByteArray("\x01\xfe\x00", 3), "S4:0001F4;"} << L{{4, 500}} << false;
        QTest::newRow("Spur 9") << QList<QByteArray>{"S9:0001F4;"} << L{} << true;
        QTest::newRow("Spur 0") << QList<QByteArray>{"S0:0001F4;"} << L{} << true;
        QTest::newRow("S allein") << QList<QByteArray>{"S;"} << L{} << true;
        QTest::newRow("Spur ueber AnzahlSpuren") << QList<QByteArray>{"S7:0001F4;"} << L{} << true;
        QTest::newRow("kleine Hexziffern") << QList<QByteArray>{"S1:01f4;"} << L{} << true;
        QTest::newRow("ohne Ziffern") << QList<QByteArray>{"S1:;"} << L{} << true;
    }
    void empfang()
    {
        QFETCH(QList<QByteArray>, teile);
        QFETCH(Impulse, erwartet);
        QFETCH(bool, verworfen);
        frmA.AnzahlSpuren = 6;
        QVERIFY(s->PortTest(1) || s->PortTest(3));
        s->TimeOut = 3;
        for (int i = 0; i < teile.size(); ++i) {
            QVERIFY(sim->senden(teile.at(i)));
            fluss();
            if (i + 1 < teile.size())
                QVERIFY(impulse.isEmpty()); // waits for its ";"
        }
        QCOMPARE(impulse, erwartet);
        QCOMPARE(fehlerLog().contains(QLatin1String("verworfen")), verworfen);
        // Any heartbeat in the batch resets the supervision, not only a last one.
        if (QByteArray(teile.join()).contains("H:"))
            QCOMPARE(s->TimeOut, 0);
    }

    void fuenfundzwanzigMeldungen()
    {
        QVERIFY(s->PortTest(3));
        sim->salve(25);
        fluss();
        QTRY_COMPARE(impulse.size(), 25);
        for (int i = 0; i < 25; ++i)
            QCOMPARE(impulse.at(i).first, 1 + i % 8);
    }

    void prellenUndZweitesAuto()
    {
        // Both reach the program with their own time stamps; the lap rule
        // (minimum lap time) then refuses them.
        Runden runden;
        s->impulsEmpfänger = [&](int spur, qint64 ms) {
            impulse << qMakePair(spur, ms);
            runden.impuls(spur, ms);
        };
        QVERIFY(s->PortTest(3));
        sim->impuls(1);
        takt(4000);
        sim->prellen(1, 3);
        takt(100);
        sim->zweitesAuto(1, 300);
        takt(300);
        fluss();
        const qint64 t0 = impulse.first().second;
        QCOMPARE(impulse, (Impulse{{1, t0}, {1, t0 + 4000}, {1, t0 + 4003}, {1, t0 + 4100}, {1, t0 + 4400}}));
        QCOMPARE(runden.runden[1], 1);
    }

    void relaisNurAenderungen()
    {
        sim->relais = 4;
        verbinden();
        QCOMPARE(s->AnzahlBahnrelais, 4);
        const int ab = sim->befehle.size();
        s->SpurEin(2);
        s->SpurEin(2);           // unchanged: not sent again
        s->AlleSpurenEin();      // relays 1 to 4 only
        s->AmpelEin(3);
        s->AmpelEin(3);
        frmA.BatterieUmschaltung = true;
        s->AlleSpurenAus();      // with the battery changeover: relays 1 to 6
        fluss();
        const QStringList erwartet = {"B21;", "B11;", "B31;", "B41;", "A31;", "B10;", "B20;", "B30;", "B40;", "B50;", "B60;", "B80;"};
        QCOMPARE(befehleAb(sim->befehle, ab), erwartet);
    }

    void ohneVerbindungNichtsVergessen()
    {
        bool lauf = true;
        s->laufAktiv = [&] { return lauf; };
        // Not connected: the commands are dropped but stay wanted.
        s->AlleSpurenEin(); // AnzahlBahnrelais is still 0: nothing wanted
        s->SpurEin(1);
        s->SpurEin(3);
        s->AmpelEin(2);
        QVERIFY(s->SpurRelais(1) && s->SpurRelais(3) && !s->SpurRelais(2));
        fluss();
        QVERIFY(sim->befehle.isEmpty());
        // The connection in mid-heat brings the interface to the wanted state,
        // without the relay and lamp test.
        verbinden();
        QVERIFY(sim->spurRelais[1] && sim->spurRelais[3]);
        QVERIFY(sim->lampen[2]);
        QVERIFY(!sim->befehle.contains(QStringLiteral("B11;")) || sim->befehle.indexOf(QStringLiteral("B11;")) == sim->befehle.lastIndexOf(QStringLiteral("B11;")));
        QVERIFY(!sim->befehle.contains(QStringLiteral("A51;")));
        // Remembered as sent now: the same command is not repeated.
        const int ab = sim->befehle.size();
        s->SpurEin(1);
        s->AmpelEin(2);
        fluss();
        QCOMPARE(befehleAb(sim->befehle, ab), QStringList());
    }

    void ueberwachungNachDerSuche()
    {
        sim->setHerzschlag(1000);
        s->ÜberwachungStarten();
        verbinden();
        // Heartbeats keep the link: no new search for a long time.
        for (int i = 0; i < 12; ++i) {
            takt(1000);
            QVERIFY(!s->sucheLäuft());
        }
        // The interface falls silent: after 5 s the search starts again.
        sim->setHerzschlag(0);
        s->TimeOut = 0;
        for (int i = 0; i < 4; ++i)
            takt(1000);
        QVERIFY(!s->sucheLäuft());
        takt(1000);
        QVERIFY(s->sucheLäuft());
        QVERIFY(!s->VerbindungOK);
    }

    void chaosUndBruecke_data()
    {
        QTest::addColumn<bool>("messen");
        QTest::addColumn<bool>("startAblauf");
        QTest::addColumn<QByteArray>("eingang");
        QTest::addColumn<QStringList>("erwartet");
        QTest::newRow("ein und aus beim Messen") << true << false << QByteArray("C1;C0;") << QStringList{"ein", "aus"};
        QTest::newRow("ein und aus ohne Messen") << false << false << QByteArray("C1;C0;")
                                                 << QStringList{"ein", "Chaos EXTERN ist EIN", "aus", "Chaos EXTERN ist AUS"};
        QTest::newRow("im Startablauf nicht") << true << true << QByteArray("C1;C0;") << QStringList{};
        QTest::newRow("aus ohne ein") << false << false << QByteArray("C0;") << QStringList{};
        QTest::newRow("andere Ziffer") << false << false << QByteArray("C7;") << QStringList{};
        QTest::newRow("Bruecke") << true << false << QByteArray("X1;X0;")
                                 << QStringList{"Überbrückung ist EIN", "Überbrückung ist AUS"};
    }
    void chaosUndBruecke()
    {
        QFETCH(bool, messen);
        QFETCH(bool, startAblauf);
        QFETCH(QByteArray, eingang);
        QFETCH(QStringList, erwartet);
        QStringList ereignisse;
        s->messenAktiv = [&] { return messen; };
        s->startAblaufAktiv = [&] { return startAblauf; };
        s->chaosEin = [&] { ereignisse << QStringLiteral("ein"); };
        s->chaosAus = [&] { ereignisse << QStringLiteral("aus"); };
        s->meldungZeigen = [&](const QString &t) { ereignisse << t; };
        // The flags of the race state, written and read through the hooks.
        bool chaosExtern = false, ueberbrueckung = false;
        s->chaosExternSetzen = [&](bool an) { chaosExtern = an; };
        s->chaosExternAktiv = [&] { return chaosExtern; };
        s->ueberbrueckungSetzen = [&](bool an) { ueberbrueckung = an; };
        s->ueberbrueckungAktiv = [&] { return ueberbrueckung; };
        QVERIFY(s->PortTest(3));
        sim->senden(eingang);
        fluss();
        QCOMPARE(ereignisse, erwartet);
        QVERIFY(!chaosExtern);
        QVERIFY(!ueberbrueckung);
    }

    void resetAmLaufende_data()
    {
        QTest::addColumn<bool>("umschaltung");
        QTest::addColumn<bool>("batterie2");
        QTest::addColumn<QStringList>("erwartet");
        QTest::newRow("ohne Umschaltung") << false << false << QStringList{"A40;", "B10;", "B30;", "reset;"};
        QTest::newRow("erste Batterie") << true << false << QStringList{"A40;", "B10;", "B30;", "reset;"};
        QTest::newRow("zweite Batterie") << true << true << QStringList{"A40;", "B10;", "B30;", "reset;", "B81;"};
    }
    void resetAmLaufende()
    {
        QFETCH(bool, umschaltung);
        QFETCH(bool, batterie2);
        QFETCH(QStringList, erwartet);
        verbinden();
        frmA.BatterieUmschaltung = umschaltung;
        frmA.Batterie = batterie2;
        s->SpurEin(1);
        s->SpurEin(3);
        s->AmpelEin(4);
        fluss();
        const int ab = sim->befehle.size() - 3;
        s->comInString = "S1:00";
        s->ResetIE();
        fluss();
        QCOMPARE(befehleAb(sim->befehle, ab + 3), erwartet);
        QCOMPARE(s->comInString, QByteArray());
        QCOMPARE(s->SpurRelais(8), umschaltung && batterie2);
        QCOMPARE(sim->resetAnzahl, 1);
    }

    void datenschnittstelle()
    {
        // The display on port 5.
        TrackSim anzeige;
        const QString pfad = link + QStringLiteral("-anzeige");
        QVERIFY(anzeige.öffnen(pfad));
        Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Ports"), QStringLiteral("COM5"), pfad);
        frmA.parDatenAufCom = 1;
        frmA.parRes1 = 5;
        s->DatenPortsTesten();
        QVERIFY(s->PortVorhanden[3] && s->PortVorhanden[5] && !s->PortVorhanden[1]);
        QVERIFY(!s->datenPortOffen());          // testing leaves nothing open
        s->DatenSchnittstelleSchreiben(QStringLiteral("BRZ:0;"));
        QCOMPARE(s->DatenPortNr, 0);            // not opened yet: nothing sent
        verbinden();                            // the search opens it
        QCOMPARE(s->DatenPortNr, 5);
        s->DatenSchnittstelleSchreiben(Schnittstelle::DatenResetText(1));
        QTRY_COMPARE(anzeige.befehle.size(), 6);
        QCOMPARE(anzeige.befehle.first(), QStringLiteral("BRZ:0;"));
        QCOMPARE(anzeige.befehle.last(), QStringLiteral("F1: ;"));
        // The display goes away and comes back: the next text reopens the port.
        anzeige.trennen();
        QTRY_VERIFY(!s->datenPortOffen());
        QVERIFY(anzeige.öffnen(pfad));
        anzeige.befehle.clear();
        s->DatenSchnittstelleSchreiben(QStringLiteral("BRS:2;"));
        QTRY_COMPARE(anzeige.befehle, QStringList{QStringLiteral("BRS:2;")});
    }

    void trennenImLauf_data()
    {
        QTest::addColumn<bool>("uhrNeu");
        QTest::newRow("Uhr laeuft weiter") << false;
        QTest::newRow("Uhr beginnt neu") << true;
    }
    void trennenImLauf()
    {
        QFETCH(bool, uhrNeu);
        sim->uhrNeustartBeiWiederverbinden = uhrNeu;
        sim->setHerzschlag(1000);
        Runden runden;
        s->impulsEmpfänger = [&](int spur, qint64 ms) { runden.impuls(spur, ms); };
        bool lauf = false;
        s->laufAktiv = [&] { return lauf; };
        s->ÜberwachungStarten();
        verbinden();
        lauf = true;
        s->AlleSpurenEin();
        sim->setRundenzeit(1, 4000);
        sim->setRundenzeit(2, 4500);
        for (int i = 0; i < 20; ++i)
            takt(1000);
        const int vorher1 = runden.runden[1], vorher2 = runden.runden[2];
        QVERIFY(vorher1 >= 3 && vorher2 >= 3);

        // The line goes down in mid-heat and comes back 3 s later.
        const int ab = sim->befehle.size();
        sim->trennen(3000);
        QTRY_VERIFY_WITH_TIMEOUT(!s->portOffen(), 3000);
        QVERIFY(!s->VerbindungOK);
        for (int i = 0; i < 25; ++i)
            takt(1000);
        QVERIFY(s->VerbindungOK);
        QVERIFY(!s->sucheLäuft());
        // The lanes have power again; the relay test did not run.
        for (int i = 1; i <= 8; ++i)
            QVERIFY(sim->spurRelais[i]);
        QVERIFY(!befehleAb(sim->befehle, ab).contains(QStringLiteral("B10;")));
        // Laps count again, with sound lap times.
        QVERIFY2(runden.runden[1] >= vorher1 + 3, qPrintable(QString::number(runden.runden[1])));
        QVERIFY(runden.runden[2] >= vorher2 + 3);
        for (int spur : {1, 2}) {
            const QList<qint64> z = runden.zeiten[spur];
            for (int i = z.size() - 3; i < z.size(); ++i)
                QCOMPARE(z.at(i), qint64(spur == 1 ? 4000 : 4500));
        }
        // One entry in the error log for the broken line, not a flood.
        const QString log = fehlerLog();
        QVERIFY2(log.count(QLatin1String("Verbindung unterbrochen")) == 1, qPrintable(log));
    }

    // The far end closes the line (the simulator ends, an adapter is
    // pulled): the error log says so, not the text of whatever error
    // number an earlier system call left behind ("File exists").
    void trennenNenntDenGrund()
    {
        verbinden();
        errno = EEXIST;
        sim->trennen();
        QTRY_VERIFY_WITH_TIMEOUT(!s->portOffen(), 3000);
        const QString log = fehlerLog();
        QVERIFY2(log.contains(QLatin1String("Verbindung unterbrochen: die Gegenstelle hat die Leitung geschlossen")),
                 qPrintable(log));
        QVERIFY2(!log.contains(QString::fromLocal8Bit(strerror(EEXIST))), qPrintable(log));
    }

    // The end of a heat resets the interface ("reset;"), whose clock then
    // begins again.  Crossings and a heartbeat it sent just before it took
    // the command are read after it: the clock beginning again is no jump
    // and no lap an estimate, and the next heat's laps are exact.
    void resetNachVerspaetetenStempeln()
    {
        sim->setHerzschlag(1000);
        bool lauf = false;
        s->laufAktiv = [&] { return lauf; };
        auto runden = std::make_unique<Runden>();
        s->impulsEmpfänger = [&](int spur, qint64 ms) { runden->impuls(spur, ms); };
        s->ÜberwachungStarten();
        verbinden();
        lauf = true;
        sim->setRundenzeit(1, 4000);
        sim->setRundenzeit(2, 4500);
        for (int i = 0; i < 20; ++i)
            takt(1000);
        QVERIFY(runden->runden[1] >= 3);
        // The heat ends while the interface's last messages are on the way.
        sim->impuls(1);
        sim->herzschlag();
        sim->impuls(2);
        lauf = false;
        s->ResetIE();
        fluss();
        QCOMPARE(sim->resetAnzahl, 1);
        QCOMPARE(sim->uhrMs(), qint64(0));
        for (int i = 0; i < 10; ++i)
            takt(1000);
        // The next heat.
        runden = std::make_unique<Runden>();
        lauf = true;
        for (int i = 0; i < 30; ++i)
            takt(1000);
        for (int spur : {1, 2}) {
            const QList<qint64> z = runden->zeiten[spur];
            QVERIFY2(z.size() >= 5, qPrintable(QString::number(z.size())));
            for (qint64 r : z)
                QCOMPARE(r, qint64(spur == 1 ? 4000 : 4500));
        }
        const QString log = fehlerLog();
        QVERIFY2(!log.contains(QLatin1String("sprang")) && !log.contains(QLatin1String("geschätzt")), qPrintable(log));
    }

    // A short outage in mid-heat: what the interface sent after it came
    // back, while the program had not reopened the port yet, is read with
    // its own stamps; no lap is lost and none is booked as one long lap.
    void wiederoeffnenImLaufBehaeltWartendes()
    {
        sim->setHerzschlag(1000);
        Runden runden;
        s->impulsEmpfänger = [&](int spur, qint64 ms) { runden.impuls(spur, ms); };
        bool lauf = false;
        s->laufAktiv = [&] { return lauf; };
        s->ÜberwachungStarten();
        verbinden();
        lauf = true;
        s->AlleSpurenEin();
        sim->setRundenzeit(1, 4000);
        for (int i = 0; i < 4 * 18; ++i)
            takt(250);
        const int vorher = runden.runden[1];
        QVERIFY(vorher >= 3);
        // Right after a crossing the line drops for 1 s; the next crossing
        // is 4 s after the last, long before the program reopens the port.
        for (int i = 0; i < 16 && runden.runden[1] == vorher; ++i)
            takt(250);
        QCOMPARE(runden.runden[1], vorher + 1);
        const qint64 getrennt = modTimer::PcZeitMs();
        sim->trennen(1000);
        QTRY_VERIFY_WITH_TIMEOUT(!s->portOffen(), 3000);
        for (int i = 0; i < 4 * 14 && !s->VerbindungOK; ++i)
            takt(250);
        QVERIFY(s->VerbindungOK);
        // The next crossing came while the port was still closed.
        QVERIFY(modTimer::PcZeitMs() > getrennt + 4000);
        for (int i = 0; i < 4 * 6; ++i)
            takt(250);
        QVERIFY2(runden.runden[1] >= vorher + 1 + 2, qPrintable(QString::number(runden.runden[1] - vorher)));
        for (qint64 z : std::as_const(runden.zeiten[1]))
            QCOMPARE(z, qint64(4000));
    }

    // One bad stamp in mid-heat, from the simulated interface: a bit error
    // in a lane's stamp, or a message of line noise that reads as an
    // impulse of lane 3.  No lane but the sender's is touched, and the
    // sender loses at most that one pass: every lap handed on is exact.
    void falscherStempel_data()
    {
        QTest::addColumn<int>("bit");           // flipped in lane 3's next stamp (-1: none)
        QTest::addColumn<QByteArray>("zusatz"); // noise among the crossings
        QTest::addColumn<int>("herz");          // heartbeat interval, 0: none
        QTest::newRow("Bitfehler, Bit 23") << 23 << QByteArray() << 1000;
        QTest::newRow("Bitfehler, Bit 23, ohne Herzschlag") << 23 << QByteArray() << 0;
        QTest::newRow("Bitfehler, Bit 16") << 16 << QByteArray() << 1000;
        QTest::newRow("S3:FFFFFFFFFF") << -1 << QByteArray("S3:FFFFFFFFFF;") << 1000;
        QTest::newRow("S3:FFFFFFFFFF, ohne Herzschlag") << -1 << QByteArray("S3:FFFFFFFFFF;") << 0;
    }
    void falscherStempel()
    {
        QFETCH(int, bit);
        QFETCH(QByteArray, zusatz);
        QFETCH(int, herz);
        sim->setHerzschlag(herz);
        QMap<int, QList<qint64>> stempel;
        s->impulsEmpfänger = [&](int spur, qint64 ms) { stempel[spur] << ms; };
        bool lauf = false;
        s->laufAktiv = [&] { return lauf; };
        verbinden();
        lauf = true;
        // Lanes 1..8 with laps of 2,150 to 3,200 ms.
        auto rundenzeit = [](int spur) { return qint64(2000 + 150 * spur); };
        for (int spur = 1; spur <= 8; ++spur)
            sim->setRundenzeit(spur, int(rundenzeit(spur)));
        for (int i = 0; i < 40; ++i)
            takt(250);
        if (bit >= 0)
            sim->bitfehler(3, bit);
        if (!zusatz.isEmpty())
            QVERIFY(sim->senden(zusatz));
        for (int i = 0; i < 60; ++i)
            takt(250);
        for (int spur = 1; spur <= 8; ++spur) {
            const QList<qint64> z = stempel.value(spur);
            QVERIFY2(z.size() >= 7, qPrintable(QStringLiteral("Spur %1: %2").arg(spur).arg(z.size())));
            int lücken = 0;
            for (int i = 1; i < z.size(); ++i) {
                const qint64 runde = z.at(i) - z.at(i - 1);
                if (runde == 2 * rundenzeit(spur) && spur == 3 && bit >= 0)
                    ++lücken; // the pass whose stamp was broken
                else
                    QVERIFY2(runde == rundenzeit(spur),
                             qPrintable(QStringLiteral("Spur %1, Runde %2: %3 ms").arg(spur).arg(i).arg(runde)));
            }
            QCOMPARE(lücken, spur == 3 && bit >= 0 ? 1 : 0);
        }
        // Logged once, not per stamp.
        const QString log = fehlerLog();
        QVERIFY2(log.count(QLatin1String("Zeitstempel verworfen")) == 1, qPrintable(log));
    }

    // The line drops in mid-heat; when it is back, the interface first
    // sends heartbeats and then the impulses it held meanwhile.  Every lap
    // across each outage keeps its exact time.
    void rueckstandNachHerzschlag_data()
    {
        QTest::addColumn<int>("herzVorher"); // heartbeats before the held impulses
        QTest::newRow("Rueckstand sofort") << 0;
        QTest::newRow("nach dem ersten Herzschlag") << 1;
        QTest::newRow("nach drei Herzschlaegen") << 3;
    }
    void rueckstandNachHerzschlag()
    {
        QFETCH(int, herzVorher);
        sim->setHerzschlag(1000);
        sim->rückstandNachHerzschlägen = herzVorher;
        Runden runden;
        QMap<int, int> übergeben;
        s->impulsEmpfänger = [&](int spur, qint64 ms) {
            runden.impuls(spur, ms);
            ++übergeben[spur];
        };
        bool lauf = false;
        s->laufAktiv = [&] { return lauf; };
        s->ÜberwachungStarten();
        verbinden();
        lauf = true;
        QMap<int, qint64> beginn;
        for (int spur = 1; spur <= 8; ++spur) {
            sim->setRundenzeit(spur, 2400);
            beginn[spur] = modTimer::PcZeitMs();
            takt(300);
        }
        for (int i = 0; i < 12; ++i)
            takt(1000);
        for (int ausfall = 0; ausfall < 3; ++ausfall) {
            sim->trennen(3000);
            QTRY_VERIFY_WITH_TIMEOUT(!s->portOffen(), 3000);
            for (int i = 0; i < 30 && !s->VerbindungOK; ++i)
                takt(500);
            QVERIFY(s->VerbindungOK);
            for (int i = 0; i < 12; ++i)
                takt(1000);
        }
        // Every pass came, none was lost ...
        for (int spur = 1; spur <= 8; ++spur)
            QCOMPARE(übergeben[spur], int((modTimer::PcZeitMs() - beginn[spur]) / 2400));
        // ... and every lap is exact.
        for (int spur = 1; spur <= 8; ++spur) {
            const QList<qint64> z = runden.zeiten[spur];
            QVERIFY2(z.size() >= 25, qPrintable(QString::number(z.size())));
            for (int i = 0; i < z.size(); ++i)
                QVERIFY2(z.at(i) == 2400,
                         qPrintable(QStringLiteral("Spur %1, Runde %2: %3 ms").arg(spur).arg(i + 1).arg(z.at(i))));
        }
        QVERIFY(!fehlerLog().contains(QLatin1String("geschätzt")));
    }

    // Dense line noise, full of "C1" and "C0" in broken messages: no
    // caution and no change of lane power without a well-formed caution
    // message.  The race's answer to a caution is modelled: power off on
    // "ein", on again on "aus".
    void chaosNurWohlgeformt()
    {
        sim->setHerzschlag(1000);
        QStringList ereignisse;
        bool chaosExtern = false;
        bool lauf = false;
        s->laufAktiv = [&] { return lauf; };
        s->messenAktiv = [&] { return lauf; };
        s->chaosEin = [&] {
            ereignisse << QStringLiteral("ein");
            s->AlleSpurenAus();
        };
        s->chaosAus = [&] {
            ereignisse << QStringLiteral("aus");
            s->AlleSpurenEin();
        };
        s->chaosExternSetzen = [&](bool an) { chaosExtern = an; };
        s->chaosExternAktiv = [&] { return chaosExtern; };
        s->meldungZeigen = [&](const QString &t) { ereignisse << t; };
        verbinden();
        lauf = true;
        s->AlleSpurenEin();
        fluss();
        QVERIFY(sim->spurRelais[1] && sim->spurRelais[8]);
        const int ab = sim->befehle.size();
        // 30 s at the line's full rate.
        QByteArray gesendet;
        for (int i = 0; i < 300; ++i) {
            gesendet += sim->rauschen(96);
            takt(100);
        }
        // The noise held the pieces of a caution message, but none whole.
        QVERIFY(gesendet.count("C1") > 100 && gesendet.count("C0") > 100);
        QVERIFY(!gesendet.contains(";C1;") && !gesendet.contains(";C0;"));
        QCOMPARE(ereignisse, QStringList());
        QVERIFY(!s->comChaos && !chaosExtern);
        QCOMPARE(befehleAb(sim->befehle, ab), QStringList());
        for (int i = 1; i <= 8; ++i)
            QVERIFY(sim->spurRelais[i]);
        QVERIFY(fehlerLog().contains(QLatin1String("Chaos-Meldung nicht wohlgeformt")));
        // The real switch still works, once the noise's last message is closed.
        QVERIFY(sim->senden(";"));
        sim->chaos(true);
        fluss();
        QCOMPARE(ereignisse, QStringList{QStringLiteral("ein")});
        QVERIFY(s->comChaos && chaosExtern);
        QVERIFY(!sim->spurRelais[1] && !sim->spurRelais[8]);
        sim->chaos(false);
        fluss();
        QCOMPARE(ereignisse, (QStringList{QStringLiteral("ein"), QStringLiteral("aus")}));
        QVERIFY(!s->comChaos && !chaosExtern);
        QVERIFY(sim->spurRelais[1] && sim->spurRelais[8]);
    }

    // Outside a heat a reopened port starts empty.
    void wiederoeffnenOhneLaufLeert()
    {
        QVERIFY(s->PortTest(3));
        s->portSchließen();
        sim->senden("S1:0001F4;");
        fluss();
        QVERIFY(s->PortTest(3));
        fluss();
        QVERIFY(impulse.isEmpty());
    }
};

ZK_TEST_MAIN(TstSchnittstellePty)
#include "tst_schnittstelle_pty.moc"
