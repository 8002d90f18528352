// The whole of Torvex for the end-to-end tests: the wired program with its
// real start-up and start window, against the simulated track interface on
// a pseudo-terminal, driven through the windows by their control names.
//
// Time is the test clock.  Every timer of the program and of the simulator
// moves only when the test moves the clock; after each move the test waits
// until the program has read every lane impulse the simulator wrote.  The
// simulator stamps each impulse with its own clock, so every lap time the
// track reports is known to the millisecond.
//
// Message boxes would wait for a user: a watchdog answers every question
// No (Yes for the texts a test put in `jaAuf`, Cancel for those in
// `abbrechenAuf`), closes every notice, and keeps their texts for the test
// to check.
#pragma once

#include "race/Daten.h"
#include "shell/Einstellungen.h"
#include "race/RennAnzeige.h"
#include "race/Rennablauf.h"
#include "interface/Schnittstelle.h"
#include "interface/tracksim/TrackSim.h"
#include "app/Verdrahtung.h"
#include "app/tests/WartendeAnschluesse.h"
#include "shell/testsupport/ZkTest.h"
#include "app/fenster/frmA.h"
#include "shell/modError.h"
#include "race/modSound.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modT.h"
#include "shell/modTimer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QThread>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace e2e {

struct Durchfahrt {
    int spur = 0;
    qint64 stempel = 0; // simulator clock, ms
};

// The crossings of one heat, planned on the test clock: the first crossing
// of each lane and then its laps.
struct Plan {
    ProSpur<std::vector<qint64>> zeit; // [lane][k]: test-clock ms of crossing k (k = 0: first crossing)
    qint64 runde(int spur, int k) const { return zeit[spur].at(size_t(k)) - zeit[spur].at(size_t(k - 1)); }
    // Crossings after the first one (laps) up to and including `bis`.
    int rundenBis(int spur, qint64 bis) const
    {
        int n = 0;
        for (size_t k = 1; k < zeit[spur].size(); ++k)
            if (zeit[spur][k] <= bis)
                ++n;
        return n;
    }
};

// Lap times of 2.1 to 3.8 s that differ from lap to lap and lane to lane.
inline qint64 rundenzeit(int spur, int k)
{
    return 2100 + (qint64(spur) * 7919 + qint64(k) * 104729 + qint64(spur * k) * 331) % 1700;
}

// Lanes 1..spuren cross first 0.7 s after `start` (one after the other) and
// then drive `runden` laps each.
inline Plan planen(int spuren, qint64 start, int runden)
{
    Plan p;
    for (int s = 1; s <= spuren; ++s) {
        qint64 t = start + 700 + 211 * s;
        p.zeit[s].push_back(t);
        for (int k = 1; k <= runden; ++k) {
            t += rundenzeit(s, k);
            p.zeit[s].push_back(t);
        }
    }
    return p;
}

// Moves every crossing of the lanes in `spuren` out of [von, bis] by
// lengthening the lap that would end inside it.
inline void fensterFreihalten(Plan &p, const std::vector<int> &spuren, qint64 von, qint64 bis)
{
    for (int s : spuren) {
        auto &z = p.zeit[s];
        for (size_t k = 1; k < z.size(); ++k) {
            if (z[k] < von || z[k] > bis)
                continue;
            const qint64 um = bis + 1 - z[k];
            for (size_t j = k; j < z.size(); ++j)
                z[j] += um;
        }
    }
}

class TorvexAufBahn {
public:
    std::unique_ptr<TrackSim> sim;
    std::unique_ptr<FrmAFenster> startfenster;
    QList<Durchfahrt> gesendet, empfangen;
    std::vector<LaufErgebnis> ergebnisse;
    QStringList meldungen; // message boxes that appeared
    QStringList jaAuf;     // questions the watchdog answers Yes
    QStringList abbrechenAuf; // questions it answers Cancel
    QString link;

    // Lanes from the settings; port 1 is the simulator, ports 2..10 lead nowhere.
    void einrichten(int spuren)
    {
        modTimer::TestUhrEinschalten(1000000);
        QFile::remove(modError::dateiPfad());
        link = QDir(qEnvironmentVariable("TORVEX_HOME")).filePath(QStringLiteral("zk-bahn-%1").arg(QCoreApplication::applicationPid()));
        // The settings a club would have: the factory settings, the lane count, the port.
        EinstellungenZurücksetzen();
        frmA.strqzlini = QStringLiteral("Torvex11");
        GrundEinstellungSpeichern();
        Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Allgemein"), QStringLiteral("Spuren"),
                                        QString::number(spuren));
        for (int i = 1; i <= 10; ++i)
            Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(i),
                                            i == 1 ? link : QStringLiteral("/nonexistent/zk-com%1").arg(i));
        sim = std::make_unique<TrackSim>();
        QVERIFY2(sim->öffnen(link), qPrintable(sim->fehler()));
        sim->setHerzschlag(1000);

        // No sound device in the test (playing never blocks either way).
        modSound::geräteÜberschreiben = [] { return 0; };
        TorvexVerdrahten();
        // Every impulse the interface hands on, as it goes to the race engine.
        auto weiter = frmCom().impulsEmpfänger;
        QVERIFY(weiter);
        frmCom().impulsEmpfänger = [this, weiter](int spur, qint64 ms) {
            empfangen << Durchfahrt{spur, ms};
            weiter(spur, ms);
        };
        // The end of a heat is observed on its way to the storing.
        auto speichern = ErgebnisAbnehmer;
        ErgebnisAbnehmer = [this, speichern](const LaufErgebnis &e) {
            ergebnisse.push_back(e);
            if (speichern)
                speichern(e);
        };

        auto *wache = new QTimer(qApp);
        wache->setInterval(20);
        QObject::connect(wache, &QTimer::timeout, qApp, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (box && box->isVisible()) {
                    meldungen << box->text();
                    // A question is answered No (or Yes when the test asks
                    // for it); a notice is closed.
                    QAbstractButton *ja = box->button(QMessageBox::Yes);
                    QAbstractButton *abbrechen = box->button(QMessageBox::Cancel);
                    if (abbrechen && abbrechenAuf.contains(box->text()))
                        abbrechen->click();
                    else if (ja && jaAuf.contains(box->text()))
                        ja->click();
                    else if (QAbstractButton *nein = box->button(QMessageBox::No))
                        nein->click();
                    else
                        box->reject();
                }
            }
        });
        wache->start();
    }

    // The program starts as main() starts it, until the start window shows
    // and the interface is connected with its switch-on sequence done.
    void programmStarten()
    {
        startfenster = std::make_unique<FrmAFenster>();
        startfenster->Form_Load();
        for (int i = 0; i < 300 && !(startfenster->isVisible() && frmA.zStart == 0 && frmCom().VerbindungOK
                                     && !frmCom().sucheLäuft());
             ++i) {
            schritt(100);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(startfenster->isVisible());
        QCOMPARE(frmA.zStart, int16_t(0));
        QVERIFY2(frmCom().VerbindungOK, "no link to the simulated interface");
        QCOMPARE(frmCom().ComPortNr, 1);
    }

    // The program and the simulator have read what the other wrote.
    void fluss()
    {
        QElapsedTimer uhr;
        uhr.start();
        while (empfangen.size() < gesendet.size() && uhr.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::usleep(200);
        }
        QCOMPARE(empfangen.size(), gesendet.size());
        // Bytes written to one end of the pty reach the other a moment later.
        int ruhig = 0;
        while (ruhig < 3 && uhr.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::usleep(300);
            // While the program has the port closed, nobody reads the line.
            const bool jetzt = (!frmCom().portOffen() || sim->ungelesen() == 0) && sim->unbearbeitet() == 0
                               && frmCom().ausstehend() == 0;
            ruhig = jetzt ? ruhig + 1 : 0;
        }
    }

    // Lanes 1..soll.size()-1 have power as given (index 0 unused).
    void stromPrüfen(const std::vector<bool> &soll)
    {
        for (size_t s = 1; s < soll.size(); ++s)
            QTRY_VERIFY2_WITH_TIMEOUT(sim->spurRelais[s] == soll[s],
                                      qPrintable(QStringLiteral("lane %1 power %2 expected").arg(s).arg(soll[s])),
                                      2000);
    }

    void schritt(qint64 ms)
    {
        modTimer::TestUhrVorrücken(ms);
        fluss();
    }

    void bis(qint64 zeitMs)
    {
        const qint64 jetzt = modTimer::PcZeitMs();
        if (zeitMs > jetzt)
            schritt(zeitMs - jetzt);
    }

    // A car of the lane crosses the line now.
    void durchfahrt(int spur)
    {
        const qint64 t = sim->uhrMs();
        sim->impulsZu(spur, t);
        gesendet << Durchfahrt{spur, t};
    }

    // ------------------------------------------------------------ windows

    static QWidget *fenster(const char *name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QString::fromUtf8(name))
                return w;
        return nullptr;
    }

    template <class T> static T *kind(QWidget *w, const char *name)
    {
        return w ? w->findChild<T *>(QString::fromUtf8(name)) : nullptr;
    }

    // A click as the race director makes it: the control must be there,
    // visible and enabled.
    // "Lauf Wiederholen" in the line-up window: the question before the
    // stored heat is deleted is answered Yes; false when it was not asked.
    bool wiederholen(QWidget *aufstellung)
    {
        const QString frage = modT::meldung(zusatzmeldung::mldLaufWiederholen).arg(Daten.LaufNr);
        jaAuf << frage;
        const qsizetype vorher = meldungen.count(frage);
        const bool geklickt = klicken(aufstellung, "cmdWiederholen");
        jaAuf.removeAll(frage);
        return geklickt && meldungen.count(frage) > vorher;
    }

    static bool klicken(QWidget *w, const char *name)
    {
        auto *b = kind<QAbstractButton>(w, name);
        if (!b || !b->isVisible() || !b->isEnabled())
            return false;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        return true;
    }

    // Types a number into a box, as over a selected old value.
    static bool eintippen(QWidget *w, const char *name, const QString &text)
    {
        auto *e = kind<QLineEdit>(w, name);
        if (!e || !e->isVisible())
            return false;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        return e->text() == text;
    }

    // Chooses an entry of a list box as a click on it does.
    static bool wählen(QWidget *w, const char *name, int index)
    {
        auto *c = kind<QComboBox>(w, name);
        if (!c || !c->isVisible() || index >= c->count())
            return false;
        c->setCurrentIndex(index);
        emit c->activated(index);
        return true;
    }

    // The race setup window, opened from the start window when it is not
    // open yet.
    QWidget *setupÖffnen()
    {
        QWidget *setup = fenster("frmTrainingStarten");
        if (!setup || !setup->isVisible()) {
            if (!klicken(startfenster.get(), "cmdTraining"))
                return nullptr;
            setup = fenster("frmTrainingStarten");
        }
        schritt(300); // the window takes clicks 200 ms after its activation
        return setup && setup->isVisible() ? setup : nullptr;
    }

    // A single race: the unit's option (optReRunden, optReSekunden,
    // optReMinuten), its length and the end mode from the unit's list.
    static bool einzelrennenWählen(QWidget *setup, const char *einheit, int länge, int modus)
    {
        const bool runden = qstrcmp(einheit, "optReRunden") == 0;
        return klicken(setup, "optRennen") && klicken(setup, "optEinzellauf") && klicken(setup, einheit)
               && eintippen(setup, "txtRenndauer", QString::number(länge))
               && wählen(setup, runden ? "combRennendeRunden" : "combRennendeZeit", modus);
    }

    // With ZK_E2E_BILDER set to a folder, a picture of a window goes there
    // (to look at the race window as the spectators see it).
    static void bild(const char *fenstername, const QString &name)
    {
        const QString ordner = qEnvironmentVariable("ZK_E2E_BILDER");
        QWidget *w = fenster(fenstername);
        if (ordner.isEmpty() || !w || !w->isVisible())
            return;
        QDir().mkpath(ordner);
        QCoreApplication::processEvents();
        w->grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
    }

    // ------------------------------------------------------------ a heat

    // After the start button: the traffic light runs its sequence (the
    // track's lamps follow it) and the heat starts on the go.  Gives the
    // test-clock time of the go, or -1.
    qint64 ampelstart()
    {
        [&] {
            QCOMPARE(Daten.ZAblauf, Phase::Startampel);
            QWidget *ampel = fenster("frmStartAblauf");
            QVERIFY(ampel && ampel->isVisible());
        }();
        if (QTest::currentTestFailed())
            return -1;
        int meisteLampen = 0;
        for (int i = 0; i < 300 && Daten.ZAblauf == Phase::Startampel; ++i) {
            schritt(100);
            if (QTest::currentTestFailed())
                return -1;
            const int an = int(std::count(sim->lampen.begin() + 1, sim->lampen.end(), true));
            if (an == 3 && meisteLampen < 3)
                bild("frmStartAblauf", QStringLiteral("ampel"));
            meisteLampen = std::max(meisteLampen, an);
        }
        const qint64 los = modTimer::PcZeitMs();
        [&] {
            QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
            QVERIFY(!Daten.StartAblaufAktiv);
            // All five lamps were lit before the go.
            QCOMPARE(meisteLampen, 5);
        }();
        return QTest::currentTestFailed() ? -1 : los;
    }

    // Drives the crossings of `plan` until the heat has been handed over
    // (or `grenze` on the test clock).  A car crosses only while its lane
    // has power, which must stay on until the lane has finished; the race
    // window must show every booked lap at once.
    void fahren(const Plan &plan, qint64 grenze)
    {
        std::vector<std::pair<qint64, int>> folge;
        for (int s = 1; s <= MaxSpuren; ++s)
            for (qint64 t : plan.zeit[s])
                folge.emplace_back(t, s);
        std::sort(folge.begin(), folge.end());
        size_t i = 0;
        const size_t vorher = ergebnisse.size();
        QWidget *rennen = fenster("frmRennFenster");
        QVERIFY(rennen && rennen->isVisible());
        while (ergebnisse.size() == vorher && modTimer::PcZeitMs() < grenze) {
            const qint64 jetzt = modTimer::PcZeitMs();
            qint64 ziel = jetzt + 100;
            if (i < folge.size() && !Daten.RennFertig)
                ziel = std::min(ziel, folge[i].first);
            bis(ziel);
            if (QTest::currentTestFailed())
                return;
            while (i < folge.size() && folge[i].first <= modTimer::PcZeitMs()) {
                const int s = folge[i].second;
                // A lane's power stays on until the lane has finished; a car
                // without power stands still and crosses no more.
                // The relay command may still be on its way through the pty.
                QElapsedTimer warte;
                warte.start();
                while (!sim->spurRelais[size_t(s)] && !Daten.SpurFertig[s] && !Daten.RennFertig && warte.elapsed() < 2000) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
                    QThread::usleep(500);
                }
                if (!sim->spurRelais[size_t(s)])
                    QVERIFY2(Daten.SpurFertig[s] || Daten.RennFertig,
                             qPrintable(QStringLiteral("lane %1 without power in the heat").arg(s)));
                else if (!Daten.RennFertig) {
                    durchfahrt(s);
                    fluss();
                    if (QTest::currentTestFailed())
                        return;
                    if (Daten.Runden[s] == 5 && s == 1)
                        bild("frmRennFenster", QStringLiteral("rennen-mitte"));
                    if (Daten.Runden[s] > 0) {
                        auto *l = kind<QLabel>(rennen, qPrintable(QStringLiteral("lblRunden_%1").arg(FensterNrBerechnen(s))));
                        QVERIFY(l && l->isVisible());
                        QCOMPARE(l->text(), QString::number(Daten.Runden[s]));
                    }
                }
                ++i;
            }
        }
        QVERIFY2(ergebnisse.size() > vorher, "the heat did not end");
        bild("frmRennFenster", QStringLiteral("rennen-ende"));
    }

    // The crossings of `plan` up to `bis`, each lane only while it has power
    // (the heat goes on).
    void durchfahrtenBis(const Plan &plan, qint64 bis)
    {
        std::vector<std::pair<qint64, int>> folge;
        for (int s = 1; s <= MaxSpuren; ++s)
            for (qint64 z : plan.zeit[s])
                folge.emplace_back(z, s);
        std::sort(folge.begin(), folge.end());
        for (const auto &[z, s] : folge) {
            if (z > bis)
                break;
            this->bis(z);
            QTRY_VERIFY_WITH_TIMEOUT(sim->spurRelais[size_t(s)], 2000);
            durchfahrt(s);
            fluss();
        }
        this->bis(bis);
    }

    // Every booked lap of each lane is the lap the track reported, to the
    // millisecond, and the lane has booked exactly `runden[s]` laps; the
    // handed-over result holds the same laps.
    static void rundenPrüfen(const Plan &plan, const ProSpur<int> &runden, int spuren, const LaufErgebnis &e)
    {
        QCOMPARE(int(e.spuren.size()), spuren);
        for (int s = 1; s <= spuren; ++s) {
            const QString spur = QStringLiteral("lane %1").arg(s);
            QVERIFY2(Daten.Runden[s] == runden[s],
                     qPrintable(spur + QStringLiteral(": %1 laps booked, %2 expected").arg(Daten.Runden[s]).arg(runden[s])));
            const SpurErgebnis &r = e.spuren[size_t(s - 1)];
            QCOMPARE(r.spur, s);
            QCOMPARE(r.runden, runden[s]);
            QCOMPARE(int(r.rundenDaten.size()), runden[s] + 1);
            for (int k = 1; k <= runden[s]; ++k) {
                const qint64 soll = plan.runde(s, k);
                const qint64 gebucht = qint64(std::llround(Daten.RundenDaten[s].at(size_t(k)).Zeit * 1000.0));
                const qint64 übergeben = qint64(std::llround(r.rundenDaten.at(size_t(k)).Zeit * 1000.0));
                QVERIFY2(gebucht == soll && übergeben == soll,
                         qPrintable(spur + QStringLiteral(" lap %1: track %2 ms, booked %3 ms, handed over %4 ms")
                                               .arg(k).arg(soll).arg(gebucht).arg(übergeben)));
                QCOMPARE(r.rundenDaten.at(size_t(k)).Runde, k);
            }
            qint64 schnellste = 0;
            for (int k = 1; k <= runden[s]; ++k)
                schnellste = k == 1 ? plan.runde(s, k) : std::min(schnellste, plan.runde(s, k));
            if (runden[s] > 0)
                QCOMPARE(qint64(std::llround(r.bestRunde * 1000.0)), schnellste);
        }
    }

    // After a heat the track has been reset and no lane has power.
    void stromAusPrüfen()
    {
        QTRY_VERIFY_WITH_TIMEOUT(sim->resetAnzahl >= 1, 5000);
        for (int s = 1; s <= 8; ++s)
            QTRY_VERIFY2_WITH_TIMEOUT(!sim->spurRelais[size_t(s)],
                                      qPrintable(QStringLiteral("lane %1 still powered").arg(s)), 5000);
    }

    // The impulses reached the race engine exactly as the simulator sent them.
    void impulsePrüfen() const
    {
        QCOMPARE(empfangen.size(), gesendet.size());
        for (int i = 0; i < gesendet.size(); ++i) {
            QCOMPARE(empfangen.at(i).spur, gesendet.at(i).spur);
            QCOMPARE(empfangen.at(i).stempel, gesendet.at(i).stempel);
        }
    }

    // The error log, without the entries of connections that wait for a
    // feature still to come (WartendeAnschluesse.h).
    static QString fehlerLog()
    {
        QFile f(modError::dateiPfad());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return wartend::ohneWartende(QString::fromUtf8(f.readAll()));
    }
};

} // namespace e2e
