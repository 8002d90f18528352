// The live timing board in a real browser: Chromium headless, driven by
// Selenium (tafel_browser.py), against the whole of Torvex and the
// simulated track interface on a pty.  During a 4-lane heat the board shows
// every lap and last lap the track reported within one second of the
// crossing, the caution the track's marshal switch sends, a driver name
// full of markup as plain text, and the finish.  Screenshots of the board
// at phone and TV size go to $ZK_BOARD_BILDER (default: the test's folder).
#include "app/tests/TorvexAufBahn.h"
#include "board/Tafel.h"
#include "race/RennAnzeige.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

using namespace e2e;

class E2eTafelBrowser : public QObject {
    Q_OBJECT
    TorvexAufBahn t;
    QProcess browser;
    qint64 längste = 0; // the slowest check, ms

    // A command to the browser; the program and its clock run on (the test
    // clock follows the real one) until the answer is there.
    QString fragen(const QString &befehl)
    {
        browser.write(befehl.toUtf8() + '\n');
        QElapsedTimer uhr;
        uhr.start();
        qint64 gezählt = 0;
        while (!browser.canReadLine() && uhr.elapsed() < 60000 && browser.state() == QProcess::Running) {
            browser.waitForReadyRead(5);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const qint64 jetzt = uhr.elapsed();
            if (jetzt > gezählt) {
                modTimer::TestUhrVorrücken(jetzt - gezählt);
                gezählt = jetzt;
            }
        }
        return QString::fromUtf8(browser.readLine()).trimmed();
    }

    void prüfen(const QString &befehl)
    {
        const QString a = fragen(befehl);
        QVERIFY2(a.startsWith(QStringLiteral("ok ")), qPrintable(befehl + QStringLiteral(" -> ") + a));
        längste = std::max(längste, a.mid(3).toLongLong());
    }

private slots:
    void initTestCase()
    {
        const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        const QString treiber = QStandardPaths::findExecutable(QStringLiteral("chromedriver"));
        QVERIFY2(!chromium.isEmpty() && !treiber.isEmpty(),
                 "chromium and chromium-driver are needed (zirkotak.sh installs them)");
        t.einrichten(4);
        if (QTest::currentTestFailed())
            return;
        // The board is switched on in the settings, on a free port.
        quint16 port = 0;
        {
            QTcpServer frei;
            QVERIFY(frei.listen(QHostAddress::LocalHost));
            port = frei.serverPort();
        }
        Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Tafel"), QStringLiteral("Aktiv"),
                                        QStringLiteral("True"));
        Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Tafel"), QStringLiteral("Port"),
                                        QString::number(port));
        t.programmStarten();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(TafelInstanz().läuft());
        QCOMPARE(int(TafelInstanz().port()), int(port));

        const QString skript = QFINDTESTDATA("tafel_browser.py");
        QVERIFY(!skript.isEmpty());
        browser.setProcessChannelMode(QProcess::SeparateChannels);
        browser.setReadChannel(QProcess::StandardOutput);
        browser.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's Python, where python3-selenium lives (not a private one
        // that may come first on the path).
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
        browser.start(python, {skript, QStringLiteral("http://127.0.0.1:%1/").arg(port)});
        QVERIFY2(browser.waitForStarted(10000), qPrintable(browser.errorString()));
        QElapsedTimer uhr;
        uhr.start();
        while (!browser.canReadLine() && uhr.elapsed() < 90000 && browser.state() == QProcess::Running) {
            browser.waitForReadyRead(20);
            QCoreApplication::processEvents();
        }
        const QString bereit = QString::fromUtf8(browser.readLine()).trimmed();
        QCOMPARE(bereit, QStringLiteral("bereit"));
        prüfen(QStringLiteral("attr modus ruhe"));
    }

    void cleanupTestCase()
    {
        if (browser.state() == QProcess::Running) {
            browser.write("ende\n");
            if (!browser.waitForFinished(15000))
                browser.kill();
        }
    }

    void vierSpurenLauf()
    {
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::einzelrennenWählen(setup, "optReRunden", 6, 0));
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.fluss();
        const qint64 start = t.ampelstart();
        QVERIFY(start > 0);
        prüfen(QStringLiteral("attr modus lauf"));

        // A driver whose name is markup: shown as that text.
        const QString name = QStringLiteral("<b>Max</b><script>document.title='x'</script>");
        Daten.FahrerName[4] = name;
        prüfen(QStringLiteral("text 4 ") + name);

        // Each car's next crossing follows its last one by a lap time of
        // 2.1 to 3.8 s; the browser's checks take real time, so the next
        // crossing is planned from the last real one.
        ProSpur<qint64> nächste{};
        ProSpur<int> gefahren{};
        for (int s = 1; s <= 4; ++s)
            nächste[s] = modTimer::PcZeitMs() + 700 + 211 * s;
        ProSpur<qint64> letzterStempel{};
        bool chaosGezeigt = false;
        int durchfahrten = 0;
        while (!Daten.RennFertig) {
            int s = 0;
            for (int l = 1; l <= 4; ++l)
                if (!Daten.SpurFertig[l] && (s == 0 || nächste[l] < nächste[s]))
                    s = l;
            if (s == 0)
                break;
            QVERIFY2(durchfahrten < 60, "the heat does not end");
            t.bis(nächste[s]);
            if (QTest::currentTestFailed())
                return;
            // After the caution the power comes back with the restart.
            for (int i = 0; i < 150 && !t.sim->spurRelais[size_t(s)] && !Daten.SpurFertig[s]; ++i)
                t.schritt(100);
            QVERIFY2(t.sim->spurRelais[size_t(s)] || Daten.SpurFertig[s],
                     qPrintable(QStringLiteral("lane %1 without power").arg(s)));
            if (Daten.SpurFertig[s])
                continue;
            t.durchfahrt(s);
            const qint64 stempel = t.gesendet.last().stempel;
            t.fluss();
            if (QTest::currentTestFailed())
                return;
            const int k = Daten.Runden[s];
            if (k > 0) {
                // The last lap as the track reported it (a lap the caution
                // touched: as booked), to the millisecond.
                const RundenSatz &r = Daten.RundenDaten[s].at(size_t(k));
                const double letzte = r.Chaos ? r.Zeit : double(stempel - letzterStempel[s]) / 1000.0;
                if (!r.Chaos)
                    QVERIFY2(qint64(std::llround(r.Zeit * 1000)) == stempel - letzterStempel[s],
                             qPrintable(QStringLiteral("lane %1 lap %2: booked %3 ms, track %4 ms")
                                            .arg(s).arg(k).arg(r.Zeit * 1000).arg(stempel - letzterStempel[s])));
                prüfen(QStringLiteral("spur %1 %2 %3").arg(s).arg(k).arg(Fmt(letzte, 3)));
                if (QTest::currentTestFailed())
                    return;
            }
            letzterStempel[s] = stempel;
            ++gefahren[s];
            nächste[s] = modTimer::PcZeitMs() + rundenzeit(s, gefahren[s]);
            ++durchfahrten;
            if (durchfahrten == 10) {
                // The marshal's switch on the track: the caution, and back.
                const qint64 chaosAn = modTimer::PcZeitMs();
                t.sim->chaos(true);
                QTRY_VERIFY_WITH_TIMEOUT(Daten.ChaosExternAktiv, 2000);
                prüfen(QStringLiteral("attr chaos 1"));
                chaosGezeigt = true;
                const QString ordner = qEnvironmentVariable("ZK_BOARD_BILDER", QDir::currentPath());
                prüfen(QStringLiteral("bild %1 412 915").arg(QDir(ordner).filePath(QStringLiteral("board-phone-chaos.png"))));
                t.sim->chaos(false);
                QTRY_VERIFY_WITH_TIMEOUT(!Daten.ChaosExternAktiv, 2000);
                prüfen(QStringLiteral("attr chaos 0"));
                // The cars stood still during the caution.
                for (int l = 1; l <= 4; ++l)
                    nächste[l] += modTimer::PcZeitMs() - chaosAn + 300;
            }
            if (durchfahrten == 18) {
                const QString ordner = qEnvironmentVariable("ZK_BOARD_BILDER", QDir::currentPath());
                prüfen(QStringLiteral("bild %1 412 915").arg(QDir(ordner).filePath(QStringLiteral("board-phone.png"))));
                prüfen(QStringLiteral("bild %1 1920 1080").arg(QDir(ordner).filePath(QStringLiteral("board-tv.png"))));
            }
        }
        QVERIFY(chaosGezeigt);
        QTRY_VERIFY_WITH_TIMEOUT(Daten.RennFertig, 5000);
        prüfen(QStringLiteral("attr ziel 1"));
        qInfo("slowest board update seen by the browser: %lld ms", längste);
        QVERIFY(längste <= 1000);
    }
};

ZK_TEST_MAIN(E2eTafelBrowser)
#include "e2e_tafel_browser.moc"
