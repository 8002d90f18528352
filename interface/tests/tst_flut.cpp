// A noisy line: ten minutes of garbage at the line's full rate (9,600 baud,
// 960 bytes a second) over a real pseudo-terminal, on the test clock, with
// the lanes' impulses mixed in.  Every impulse is handed on with its stamp,
// the error log grows by a bounded number of entries, no message window
// is asked for, the event loop keeps turning, and the communication log is
// written in batches and stays within its cap.
#include "interface/Schnittstelle.h"
#include "interface/tracksim/TrackSim.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/Fahrstrom.h"
#include "shell/modError.h"
#include "shell/modTimer.h"
#include "shell/testsupport/ZkTest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <memory>

namespace {
QString lesen(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// Random bytes as line noise: any byte, ";" included, so that broken
// messages of every length reach the decoding.  Noise that happens to read
// as a well-formed impulse, or as a caution or bypass switch ("C", "X"),
// would be a real message on the line; those letters and such segments
// are changed so the test knows every impulse it must see.
QByteArray rauschen(QRandomGenerator &z, int n, QByteArray &rest)
{
    static const QRegularExpression impuls(QStringLiteral("S[1-8][^;][0-9A-F]{1,15}$"));
    // Pieces of real messages among the random bytes.
    static const QList<QByteArray> teile = {"S", "S1", "S9", "S0:", ":", ";", "H:", "0001F4", "IN=", "BR=",
                                            "OK;", "A", "\r\n", "S7:1F4;", "S9:0001F4;", "IN=9;", "BR=1;"};
    QByteArray b;
    while (b.size() < n) {
        if (z.bounded(3) == 0)
            b += teile.at(int(z.bounded(teile.size())));
        else
            b += char(z.bounded(256));
    }
    b.truncate(n);
    for (int i = 0; i < n; ++i) {
        char &c = b[i];
        if (c == 'C' || c == 'X')
            c = char(c + 32);
        if (c == ';' && impuls.match(QString::fromLatin1(rest + b.left(i).split(';').last())).hasMatch())
            c = ',';
    }
    const int p = b.lastIndexOf(';');
    rest = p < 0 ? rest + b : b.mid(p + 1);
    return b;
}
} // namespace

class TstFlut : public QObject {
    Q_OBJECT

    std::unique_ptr<TrackSim> sim;
    std::unique_ptr<Schnittstelle> s;
    QList<QPair<int, qint64>> impulse;
    int fenster = 0; // message windows asked for

    // Until the program has read and decoded everything written so far.
    bool fluss()
    {
        QElapsedTimer t;
        t.start();
        int ruhig = 0;
        while (ruhig < 2 && t.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const bool jetzt = sim->ungelesen() == 0 && !s->comInString.contains(';');
            ruhig = jetzt ? ruhig + 1 : 0;
            if (!jetzt)
                QThread::usleep(100);
        }
        return ruhig >= 2;
    }

private slots:
    void init()
    {
        modTimer::TestUhrEinschalten(100000);
        EinstellungenZurücksetzen();
        Fahrstrom() = FahrstromSatz{};
        SchnittstellenFehler::zurücksetzen();
        ComLog::schreiben();
        QFile::remove(modError::dateiPfad());
        QFile::remove(Datenordner::datei(QStringLiteral("ComLog.txt")));
        QFile::remove(Datenordner::datei(QStringLiteral("ComLog.1.txt")));
        frmA.AnzahlSpuren = 8;
        const QString link = QDir(qEnvironmentVariable("TORVEX_HOME")).filePath(QStringLiteral("zk-flut-%1").arg(QCoreApplication::applicationPid()));
        for (int i = 1; i <= 10; ++i)
            Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(i),
                                            i == 1 ? link : QStringLiteral("/nonexistent/zk-%1").arg(i));
        sim = std::make_unique<TrackSim>();
        QVERIFY2(sim->öffnen(link), qPrintable(sim->fehler()));
        s = std::make_unique<Schnittstelle>();
        impulse.clear();
        fenster = 0;
        s->impulsEmpfänger = [this](int spur, qint64 ms) { impulse << qMakePair(spur, ms); };
        s->meldungZeigen = [this](const QString &) { ++fenster; };
        s->laufAktiv = [] { return true; };
        s->messenAktiv = [] { return true; };
        modError::fensterAnzeige = [this](const QString &) { ++fenster; };
        QVERIFY(s->PortTest(1));
    }
    void cleanup()
    {
        modError::fensterAnzeige = nullptr;
        ComLog::setGrenze(16 * 1024 * 1024);
        s.reset();
        sim.reset();
        QCoreApplication::processEvents();
    }

    void zehnMinutenRauschen_data()
    {
        QTest::addColumn<bool>("comLog");
        QTest::addColumn<bool>("fehlerFenster"); // parFehlerNurFenster
        QTest::newRow("ohne ComLog") << false << false;
        QTest::newRow("mit ComLog") << true << false;
        QTest::newRow("Fehler im Fenster") << false << true;
    }
    void zehnMinutenRauschen()
    {
        QFETCH(bool, comLog);
        QFETCH(bool, fehlerFenster);
        frmA.ComLog = comLog;
        frmA.parFehlerNurFenster = fehlerFenster ? 1 : 0;
        constexpr qint64 kGrenze = 256 * 1024;
        ComLog::setGrenze(kGrenze);
        const int schreibvorgängeVorher = ComLog::schreibvorgänge();

        // A probe on the real clock: how late it fires while the flood is read.
        QElapsedTimer uhr;
        uhr.start();
        qint64 letzte = 0, spätestens = 0;
        QTimer probe;
        probe.setInterval(2);
        connect(&probe, &QTimer::timeout, this, [&] {
            const qint64 jetzt = uhr.elapsed();
            if (letzte > 0)
                spätestens = std::max(spätestens, jetzt - letzte - probe.interval());
            letzte = jetzt;
        });
        probe.start();

        QRandomGenerator z(20261213);
        QByteArray rest;
        QList<QPair<int, qint64>> erwartet;
        constexpr int kSchrittMs = 100;            // one write every 100 ms of the test clock
        constexpr int kBytesJeSchritt = 96;        // 960 bytes a second: the line's full rate
        constexpr int kSchritte = 10 * 60 * 1000 / kSchrittMs;
        qint64 bytes = 0, meldungen = 0;
        for (int i = 0; i < kSchritte; ++i) {
            QByteArray b = rauschen(z, kBytesJeSchritt, rest);
            // Every 2 s each of the 8 lanes crosses once, inside the noise.
            if (i % 20 < 8) {
                const int spur = 1 + i % 20;
                const qint64 stempel = sim->uhrMs();
                const QByteArray m = TrackSim::impulsText(spur, stempel);
                const int wo = int(z.bounded(b.size()));
                b = b.left(wo) + m + b.mid(wo);
                rest.clear();
                const int p = b.lastIndexOf(';');
                rest = b.mid(p + 1);
                erwartet << qMakePair(spur, stempel);
            }
            bytes += b.size();
            meldungen += b.count(';');
            QVERIFY(sim->senden(b));
            modTimer::TestUhrVorrücken(kSchrittMs);
            QVERIFY2(fluss(), "the interface did not read the line");
        }
        probe.stop();
        ComLog::schreiben();
        qInfo("%lld bytes in 600 s of the test clock; probe timer at most %lld ms late", bytes, spätestens);

        // Every impulse, with its stamp, in order.
        QCOMPARE(impulse, erwartet);
        // No message window, not even with errors shown in a window: the
        // entries of the interface are one per kind in 10 s, and none of
        // them is shown.
        const QString fehler = lesen(modError::dateiPfad());
        const int einträge = int(fehler.count(QStringLiteral("\r\n \r\n")));
        QHash<QString, int> jeArt;
        static const QRegularExpression zeile(QStringLiteral("^(frmCom\\.\\S+ ).*?(-?\\d+)\\r?$"), QRegularExpression::MultilineOption);
        for (auto it = zeile.globalMatch(fehler); it.hasNext();) {
            const auto m = it.next();
            ++jeArt[m.captured(1) + m.captured(2).trimmed()];
        }
        // 600 s: at most 61 entries of a kind.
        for (auto it = jeArt.cbegin(); it != jeArt.cend(); ++it)
            QVERIFY2(it.value() <= 61, qPrintable(it.key() + QStringLiteral(": %1").arg(it.value())));
        QVERIFY2(einträge <= 61 * 8, qPrintable(QString::number(einträge)));
        qInfo("error log: %d entries of %d kinds", einträge, int(jeArt.size()));
        // No window of its own; with errors shown in a window (a setting)
        // at most one per entry.
        if (fehlerFenster)
            QVERIFY2(fenster <= einträge, qPrintable(QString::number(fenster)));
        else
            QCOMPARE(fenster, 0);
        // The event loop kept turning (a hang would stop the probe).
        QVERIFY2(spätestens < 1000, qPrintable(QString::number(spätestens)));

        const QString comlog = Datenordner::datei(QStringLiteral("ComLog.txt"));
        const QString vorgänger = Datenordner::datei(QStringLiteral("ComLog.1.txt"));
        if (!comLog) {
            QVERIFY(!QFile::exists(comlog));
            return;
        }
        // Capped with one predecessor, each starting with its header line.
        QVERIFY(QFile::exists(vorgänger));
        QVERIFY2(QFileInfo(comlog).size() <= kGrenze, qPrintable(QString::number(QFileInfo(comlog).size())));
        QVERIFY2(QFileInfo(vorgänger).size() <= kGrenze, qPrintable(QString::number(QFileInfo(vorgänger).size())));
        QVERIFY(lesen(comlog).startsWith(QStringLiteral("ComLogfile\r\n")));
        QVERIFY(lesen(vorgänger).startsWith(QStringLiteral("ComLogfile\r\n")));
        // Written in batches: at most one per half second of the test clock
        // and one per 64 KiB, far fewer than the lines.
        const int vorgänge = ComLog::schreibvorgänge() - schreibvorgängeVorher;
        const int zeilen = int(lesen(comlog).count(QStringLiteral("\r\n")));
        qInfo("ComLog: %d batches, %d lines in the last file", vorgänge, zeilen);
        QVERIFY2(vorgänge <= 1200 + int(4 * bytes / (64 * 1024)) + 2, qPrintable(QString::number(vorgänge)));
        // (one "Eingang" line per chunk read, one "Befehl" line per message)
        QVERIFY2(vorgänge * 4 < meldungen + kSchritte,
                 qPrintable(QStringLiteral("%1 batches, %2 messages").arg(vorgänge).arg(meldungen)));
        // The last impulse is in the log.
        QVERIFY(lesen(comlog).contains(QString::fromLatin1(TrackSim::impulsText(erwartet.last().first, erwartet.last().second))));
    }
};

ZK_TEST_MAIN(TstFlut)
#include "tst_flut.moc"
