// The simulator's link to its pseudo-terminal: a restart replaces the link
// an earlier run left, a run ending removes only its own link, and
// anything else at the path is left alone with a clear message.
#include "interface/tracksim/TrackSim.h"
#include "shell/testsupport/ZkTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include <unistd.h>

namespace {
QString ziel(const QString &link)
{
    char t[4096];
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), t, sizeof t - 1);
    return n > 0 ? QFile::decodeName(QByteArray(t, int(n))) : QString();
}

QString neuerPfad()
{
    static int nr = 0;
    const QString p = QDir(qEnvironmentVariable("TORVEX_HOME"))
                          .filePath(
                              QStringLiteral("zk-track-sim-%1-%2").arg(QCoreApplication::applicationPid()).arg(++nr));
    QFile::remove(p);
    return p;
}
} // namespace

class TstTrackSim : public QObject {
    Q_OBJECT
private slots:
    // A run killed without cleaning up left its link to a pseudo-terminal
    // that is gone: the next run takes the path.
    void alterLinkWirdErsetzt()
    {
        const QString link = neuerPfad();
        QVERIFY(QFile::link(QStringLiteral("/dev/pts/987654"), link));
        TrackSim sim;
        QVERIFY2(sim.öffnen(link), qPrintable(sim.fehler()));
        QCOMPARE(ziel(link), sim.gerätePfad());
        QVERIFY(QFileInfo::exists(link));
    }

    // A second run started while the first still runs takes the path over;
    // the first one ending leaves the second's link alone.
    void neustartWaehrendDerAlteLaeuft()
    {
        const QString link = neuerPfad();
        auto alt = std::make_unique<TrackSim>();
        QVERIFY2(alt->öffnen(link), qPrintable(alt->fehler()));
        TrackSim neu;
        QVERIFY2(neu.öffnen(link), qPrintable(neu.fehler()));
        QCOMPARE(ziel(link), neu.gerätePfad());
        QVERIFY(neu.gerätePfad() != alt->gerätePfad());
        alt->trennen();
        QCOMPARE(ziel(link), neu.gerätePfad());
        alt.reset();
        QCOMPARE(ziel(link), neu.gerätePfad());
        // Its own link goes with it.
        neu.trennen();
        QVERIFY(!QFileInfo(link).isSymLink());
    }

    // Anything else at the path is not the simulator's: it stays as it is,
    // and the message says what is there.
    void fremdesBleibt_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("gesagt");
        QTest::newRow("Datei") << QStringLiteral("datei") << QStringLiteral("is a file");
        QTest::newRow("Ordner") << QStringLiteral("ordner") << QStringLiteral("is a folder");
        QTest::newRow("Link auf ein Geraet")
            << QStringLiteral("link") << QStringLiteral("is a symbolic link to /dev/null");
    }
    void fremdesBleibt()
    {
        QFETCH(QString, art);
        QFETCH(QString, gesagt);
        const QString pfad = neuerPfad();
        if (art == QLatin1String("datei")) {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("COM1");
        } else if (art == QLatin1String("ordner")) {
            QVERIFY(QDir().mkdir(pfad));
        } else {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), pfad));
        }
        {
            TrackSim sim;
            QVERIFY(!sim.öffnen(pfad));
            QVERIFY(!sim.offen());
            QVERIFY2(sim.fehler().contains(pfad) && sim.fehler().contains(gesagt)
                         && sim.fehler().contains(QLatin1String("left alone")),
                     qPrintable(sim.fehler()));
        }
        // Untouched, also after the simulator is gone.
        if (art == QLatin1String("datei")) {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("COM1"));
            QFile::remove(pfad);
        } else if (art == QLatin1String("ordner")) {
            QVERIFY(QFileInfo(pfad).isDir());
            QDir().rmdir(pfad);
        } else {
            QCOMPARE(ziel(pfad), QStringLiteral("/dev/null"));
            QFile::remove(pfad);
        }
    }
};

ZK_TEST_MAIN(TstTrackSim)
#include "tst_tracksim.moc"
