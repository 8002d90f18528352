// Torvex's command line: what each call yields, and that a run's data
// folder and port mapping take effect without touching the settings.
#include "app/Befehlszeile.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/testsupport/ZkTest.h"

using Art = TorvexAufruf::Art;
Q_DECLARE_METATYPE(TorvexAufruf::Art)

class TstBefehlszeile : public QObject {
    Q_OBJECT
private slots:
    void lesen_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<Art>("art");
        QTest::addColumn<QString>("daten");
        QTest::addColumn<QStringList>("ports");   // "n=path" in port order
        QTest::addColumn<bool>("simulation");
        QTest::addColumn<QString>("imText");

        const QString absolut = QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("rennen/../daten")));
        QTest::newRow("nothing") << QStringList{} << Art::Starten << QString() << QStringList{} << false << QString();
        QTest::newRow("help") << QStringList{"--help"} << Art::Hilfe << QString() << QStringList{} << false
                              << QStringLiteral("--port <N=PATH>");
        QTest::newRow("-h") << QStringList{"-h"} << Art::Hilfe << QString() << QStringList{} << false
                            << QStringLiteral("--simulation");
        QTest::newRow("version") << QStringList{"--version"} << Art::Version << QString() << QStringList{} << false
                                 << QStringLiteral("9.8");
        QTest::newRow("data, relative") << QStringList{"--data", "rennen/../daten"} << Art::Starten << absolut
                                        << QStringList{} << false << QString();
        QTest::newRow("data=") << QStringList{"--data=/srv/bahn/"} << Art::Starten << QStringLiteral("/srv/bahn")
                               << QStringList{} << false << QString();
        QTest::newRow("data empty") << QStringList{"--data", " "} << Art::Fehler << QString() << QStringList{}
                                    << false << QStringLiteral("--data");
        QTest::newRow("data without value") << QStringList{"--data"} << Art::Fehler << QString() << QStringList{}
                                            << false << QStringLiteral("data");
        QTest::newRow("ports") << QStringList{"--port", "3=/tmp/zk-track", "--port", "1=/dev/ttyUSB0"}
                               << Art::Starten << QString()
                               << QStringList{"1=/dev/ttyUSB0", "3=/tmp/zk-track"} << false << QString();
        QTest::newRow("port again") << QStringList{"--port", "1=/a", "--port", "1=/b"} << Art::Starten << QString()
                                    << QStringList{"1=/b"} << false << QString();
        QTest::newRow("port 10") << QStringList{"--port", "10=/dev/ttyS9"} << Art::Starten << QString()
                                 << QStringList{"10=/dev/ttyS9"} << false << QString();
        for (const char *falsch : {"0=/dev/ttyS0", "11=/dev/ttyS0", "x=/dev/ttyS0", "1=", "/dev/ttyUSB0", "=/a"})
            QTest::newRow(qPrintable(QStringLiteral("port %1").arg(QLatin1String(falsch))))
                << QStringList{"--port", QString::fromLatin1(falsch)} << Art::Fehler << QString() << QStringList{}
                << false << QString::fromLatin1(falsch);
        QTest::newRow("simulation") << QStringList{"--simulation"} << Art::Starten << QString() << QStringList{}
                                    << true << QString();
        QTest::newRow("unknown option") << QStringList{"--turbo"} << Art::Fehler << QString() << QStringList{}
                                        << false << QStringLiteral("turbo");
        QTest::newRow("stray argument") << QStringList{"Text.mdb"} << Art::Fehler << QString() << QStringList{}
                                        << false << QStringLiteral("Text.mdb");
    }
    void lesen()
    {
        QFETCH(QStringList, argumente);
        QFETCH(Art, art);
        QFETCH(QString, daten);
        QFETCH(QStringList, ports);
        QFETCH(bool, simulation);
        QFETCH(QString, imText);
        QCoreApplication::setApplicationVersion(QStringLiteral("9.8"));
        const TorvexAufruf a = TorvexBefehlszeileLesen(QStringList{QStringLiteral("torvex")} + argumente);
        QCOMPARE(a.art, art);
        QVERIFY2(a.text.contains(imText), qPrintable(a.text));
        if (art != Art::Starten)
            return;
        QCOMPARE(a.datenOrdner, daten);
        QStringList p;
        for (auto it = a.ports.cbegin(); it != a.ports.cend(); ++it)
            p << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        QCOMPARE(p, ports);
        QCOMPARE(a.simulation, simulation);
    }

    // Only an unknown option may be one of the toolkit's own: every other
    // error is told before the windowing starts.
    void unbekannteOption_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<bool>("unbekannt");
        QTest::newRow("--turbo") << QStringList{"--turbo"} << true;
        QTest::newRow("-platform") << QStringList{"-platform", "offscreen"} << true;
        QTest::newRow("port out of range") << QStringList{"--port", "0=/dev/ttyS0"} << false;
        QTest::newRow("data without value") << QStringList{"--data"} << false;
    }
    void unbekannteOption()
    {
        QFETCH(QStringList, argumente);
        QFETCH(bool, unbekannt);
        const TorvexAufruf a = TorvexBefehlszeileLesen(QStringList{QStringLiteral("torvex")} + argumente);
        QCOMPARE(a.art, Art::Fehler);
        QCOMPARE(a.unbekannteOption, unbekannt);
    }

    // The run's choices come before the settings and are not stored.
    void anwenden()
    {
        QTemporaryDir dir;
        Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Ports"), QStringLiteral("COM1"),
                                        QStringLiteral("/dev/ttyS0"));
        Einstellungsspeicher::schreiben(QStringLiteral("Torvex11"), QStringLiteral("Ports"), QStringLiteral("COM2"),
                                        QStringLiteral("/dev/ttyS1"));
        const TorvexAufruf a = TorvexBefehlszeileLesen(
            {QStringLiteral("torvex"), QStringLiteral("--data"), dir.filePath(QStringLiteral("bahn")),
             QStringLiteral("--port"), QStringLiteral("1=/tmp/zk-track")});
        TorvexAufrufAnwenden(a);
        QCOMPARE(Datenordner::pfad(), dir.filePath(QStringLiteral("bahn")));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("bahn"))).isDir());
        QCOMPARE(PortPfad(1), QStringLiteral("/tmp/zk-track"));
        QCOMPARE(PortPfad(2), QStringLiteral("/dev/ttyS1"));
        QCOMPARE(Einstellungsspeicher::lesen(QStringLiteral("Torvex11"), QStringLiteral("Ports"),
                                             QStringLiteral("COM1"), QString()),
                 QStringLiteral("/dev/ttyS0"));
    }
};

ZK_TEST_MAIN(TstBefehlszeile)
#include "tst_befehlszeile.moc"
