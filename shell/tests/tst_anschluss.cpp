// Named connections: an empty one is loud once per name and gives a default;
// an optional one is silent; every connection is in the registry while it
// lives, and assigning a hook struct keeps the names.
#include "shell/testsupport/FehlerLog.h"
#include "shell/Anschluss.h"
#include "shell/modError.h"
#include "shell/testsupport/ZkTest.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

using zktest::fehlerLog;

namespace {

bool imVerzeichnis(const AnschlussBasis *a)
{
    const auto &alle = anschluss::alle();
    return std::find(alle.begin(), alle.end(), a) != alle.end();
}

struct Haken {
    Anschluss<int(int)> Doppelt{"Probe.Doppelt"};
    Anschluss<void()> Still{"Probe.Still", AnschlussBasis::optional};
};
} // namespace

class TstAnschluss : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QFile::remove(modError::dateiPfad());
        anschluss::meldungenZurücksetzen();
    }

    void leerIstLautEinmalProName()
    {
        Anschluss<QString(int)> a{"Probe.Leer"};
        QVERIFY(!a);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Probe\\.Leer")));
        QCOMPARE(a(3), QString());
        QCOMPARE(a.oder(QStringLiteral("?"), 4), QStringLiteral("?"));
        const QString log = fehlerLog();
        QCOMPARE(log.count(QStringLiteral("Anschluss.Probe.Leer ")), 1);
        // A second connection of the same name is not reported again.
        Anschluss<QString(int)> b{"Probe.Leer"};
        b(1);
        QCOMPARE(fehlerLog().count(QStringLiteral("Anschluss.Probe.Leer ")), 1);
    }

    void optionalIstStill()
    {
        Haken h;
        h.Still();
        QVERIFY(!QFile::exists(modError::dateiPfad()));
    }

    void gefuelltRuftDurch()
    {
        Haken h;
        int gesehen = 0;
        h.Doppelt = [&](int x) {
            ++gesehen;
            return 2 * x;
        };
        QVERIFY(h.Doppelt);
        QVERIFY(h.Doppelt.gefüllt());
        QCOMPARE(h.Doppelt(21), 42);
        QCOMPARE(h.Doppelt.oder(-1, 5), 10);
        QCOMPARE(gesehen, 2);
        h.Doppelt = nullptr;
        QVERIFY(!h.Doppelt);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Probe\\.Doppelt")));
        QCOMPARE(h.Doppelt(21), 0);
        QVERIFY(fehlerLog().contains(QStringLiteral("Anschluss.Probe.Doppelt ")));
    }

    // The registry holds each connection while it lives; assigning a whole
    // hook struct (as tests reset them) copies the functions, not the names.
    void verzeichnis()
    {
        const AnschlussBasis *weg = nullptr;
        {
            Haken h;
            weg = &h.Doppelt;
            QVERIFY(imVerzeichnis(&h.Doppelt));
            QVERIFY(imVerzeichnis(&h.Still));
            QCOMPARE(h.Doppelt.name(), QStringLiteral("Probe.Doppelt"));
            QVERIFY(!h.Doppelt.istOptional());
            QVERIFY(h.Still.istOptional());

            Haken andere;
            andere.Doppelt = [](int x) { return x + 1; };
            h = andere;
            QCOMPARE(h.Doppelt(1), 2);
            QCOMPARE(h.Doppelt.name(), QStringLiteral("Probe.Doppelt"));
            h = Haken();
            QVERIFY(!h.Doppelt);
            QVERIFY(imVerzeichnis(&h.Doppelt));
        }
        QVERIFY(!imVerzeichnis(weg));
    }
};

ZK_TEST_MAIN(TstAnschluss)
#include "tst_anschluss.moc"
