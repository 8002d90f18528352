// The receive path without a port: framing, the message tests, robustness
// against arbitrary bytes, the communication log and the data-port texts.
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "interface/Schnittstelle.h"
#include "shell/testsupport/ZkTest.h"
#include "shell/modError.h"
#include "shell/modTimer.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

using Impulse = QList<QPair<int, qint64>>;

namespace {
// Independent reading of a well-formed impulse: the message ends with
// "S", a lane 1..8, one character, 1..15 capital hex digits and ";".
bool wohlgeformt(const QByteArray &m, int anzahlSpuren, QPair<int, qint64> &impuls)
{
    static const QRegularExpression re(QStringLiteral("S([1-8])[^;]([0-9A-F]{1,15});$"));
    const auto t = re.match(QString::fromLatin1(m));
    if (!t.hasMatch() || t.captured(1).toInt() > anzahlSpuren)
        return false;
    impuls = qMakePair(t.captured(1).toInt(), t.captured(2).toLongLong(nullptr, 16));
    return true;
}
} // namespace

class TstEmpfang : public QObject {
    Q_OBJECT

    std::unique_ptr<Schnittstelle> s;
    Impulse impulse;

private slots:
    void init()
    {
        modTimer::TestUhrEinschalten(0);
        EinstellungenZurücksetzen();
        SchnittstellenFehler::zurücksetzen();
        QFile::remove(modError::dateiPfad());
        QFile::remove(Datenordner::datei(QStringLiteral("ComLog.txt")));
        frmA.AnzahlSpuren = 8;
        s = std::make_unique<Schnittstelle>();
        impulse.clear();
        s->impulsEmpfänger = [this](int spur, qint64 ms) { impulse << qMakePair(spur, ms); };
    }
    void cleanup() { s.reset(); }

    void zwanzigJeEreignis()
    {
        QByteArray b;
        for (int i = 0; i < 25; ++i)
            b += "S" + QByteArray::number(1 + i % 8) + ":" + QByteArray::number(1000 + i, 16).toUpper() + ";";
        b += "S1:0"; // incomplete: waits
        s->empfangen(b);
        QCOMPARE(impulse.size(), 20);
        QCOMPARE(impulse.last(), qMakePair(4, qint64(1019)));
        // The remaining five come with the next event, nothing is lost.
        QCoreApplication::processEvents();
        QCOMPARE(impulse.size(), 25);
        QCOMPARE(impulse.last(), qMakePair(1, qint64(1024)));
        QCOMPARE(s->comInString, QByteArray("S1:0"));
        s->empfangen("1F4;");
        QCOMPARE(impulse.last(), qMakePair(1, qint64(500)));
    }

    void ausstattung_data()
    {
        QTest::addColumn<QByteArray>("eingang");
        QTest::addColumn<int>("eingaenge");
        QTest::addColumn<int>("relais");
        QTest::newRow("beide") << QByteArray("IN=6;BR=4;") << 6 << 4;
        QTest::newRow("null") << QByteArray("IN=0;BR=0;") << 0 << 0;
        QTest::newRow("neun") << QByteArray("IN=9;BR=9;") << -1 << -1;
        QTest::newRow("Buchstabe") << QByteArray("IN=A;BR=:;") << -1 << -1;
        QTest::newRow("ohne Ziffer") << QByteArray("IN=;BR=;") << -1 << -1;
    }
    void ausstattung()
    {
        QFETCH(QByteArray, eingang);
        QFETCH(int, eingaenge);
        QFETCH(int, relais);
        s->AnzahlSpureingänge = -1;
        s->AnzahlBahnrelais = -1;
        s->empfangen(eingang);
        QCOMPARE(s->AnzahlSpureingänge, eingaenge);
        QCOMPARE(s->AnzahlBahnrelais, relais);
    }

    void antwortUndAktivitaet()
    {
        QStringList aktivitaet;
        connect(s.get(), &Schnittstelle::aktivitaetGeaendert, this, [&](const QString &t) { aktivitaet << t; });
        s->empfangen("H:0000001;");
        QVERIFY(s->VerbindungOK); // a heartbeat also answers
        s->empfangen("S1:0001F4;");
        for (int i = 0; i < 3; ++i)
            s->empfangen("H:0000002;");
        QCOMPARE(aktivitaet, (QStringList{"0I0", "0I0II0", "0I0II00I0", "0I0II00I00I0", ""}));
    }

    void fuzz()
    {
        // Random bytes, random fragments of real messages and mutated
        // messages: no crash, and an impulse only from a well-formed message.
        frmA.AnzahlSpuren = 6;
        const QList<QByteArray> teile = {"S", "S1", "S9", "S0", ":", ";", "H:", "0001F4", "C1", "C0", "X1", "X0",
                                         "IN=", "BR=", "8", "OK;", "A", "f", "\xff", QByteArray(1, '\0'), "\r\n"};
        QRandomGenerator zufall(20261213);
        for (int runde = 0; runde < 3000; ++runde) {
            QByteArray strom;
            const int art = runde % 3;
            const int laenge = 1 + int(zufall.bounded(60));
            for (int i = 0; i < laenge; ++i) {
                if (art == 0)
                    strom += char(zufall.bounded(256));
                else if (art == 1)
                    strom += teile.at(int(zufall.bounded(teile.size())));
                else {
                    QByteArray m = "S" + QByteArray::number(zufall.bounded(10)) + ":"
                                   + QByteArray::number(zufall.bounded(100000), 16).toUpper() + ";";
                    const int p = int(zufall.bounded(m.size()));
                    if (zufall.bounded(2))
                        m[p] = char(zufall.bounded(256));
                    else
                        m.remove(p, 1);
                    strom += m;
                }
            }
            // Expected: split the whole stream as the receiver does.
            QByteArray rest = s->comInString + strom;
            Impulse erwartet;
            for (int p = rest.indexOf(';'); p >= 0; p = rest.indexOf(';')) {
                const QByteArray m = rest.left(p + 1);
                rest.remove(0, p + 1);
                QPair<int, qint64> i;
                if (wohlgeformt(m, frmA.AnzahlSpuren, i))
                    erwartet << i;
            }
            impulse.clear();
            // Delivered in random chunks.
            int pos = 0;
            while (pos < strom.size()) {
                const int n = 1 + int(zufall.bounded(qMax(1, int(strom.size()) - pos)));
                s->empfangen(strom.mid(pos, n));
                pos += n;
            }
            for (int i = 0; i < 100 && s->comInString.contains(';'); ++i)
                QCoreApplication::processEvents();
            for (const auto &i : impulse)
                QVERIFY(i.first >= 1 && i.first <= frmA.AnzahlSpuren);
            QCOMPARE(impulse, erwartet);
        }
        // The log of dropped messages stays small.
        QFile f(modError::dateiPfad());
        QVERIFY(!f.exists() || f.size() < 20000);
    }

    void comLog()
    {
        frmA.ComLog = true;
        s->empfangen("H:01;S2:0A;");
        QFile f(Datenordner::datei(QStringLiteral("ComLog.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList zeilen = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(zeilen.size(), 4);
        QCOMPARE(zeilen.at(0), QStringLiteral("ComLogfile"));
        const QRegularExpression zeit(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d: "));
        const QStringList texte = {"Com0 Eingang: 'H:01;S2:0A;'", "Com0  Befehl: 'H:01;'", "Com0  Befehl: 'S2:0A;'"};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(zeit.match(zeilen.at(i + 1)).hasMatch());
            QCOMPARE(zeilen.at(i + 1).mid(10), texte.at(i));
        }
    }

    void datenTexte()
    {
        QLocale::setDefault(QLocale::c());
        const QString dp = QLocale::system().decimalPoint();
        auto z = [&](QString t) { return t.replace(QLatin1Char('.'), dp); };
        QCOMPARE(Schnittstelle::DatenResetText(2), z("BRZ:0;BRF: ;BRS:0;AR1:0;RZ1:0.000;F1: ;AR2:0;RZ2:0.000;F2: ;"));
        const QList<Schnittstelle::DatenSpur> spuren = {{QStringLiteral("12"), 4.5678, QStringLiteral("Anna")},
                                                        {QStringLiteral(" "), std::nullopt, QStringLiteral(" ")}};
        QCOMPARE(Schnittstelle::DatenRennText(4.2, 1, QStringLiteral("Anna"), spuren),
                 z("BRZ:4.200;BRF:Anna;BRS:1;AR1:12;RZ1:4.568;F1:Anna;AR2:0;RZ2:0.000;F2: ;"));
        QCOMPARE(Schnittstelle::DatenRennText(10000, 0, QString(), {}), z("BRZ:0.000;BRF: ;BRS: ;"));
        QCOMPARE(Schnittstelle::DatenRennText(12000, 2, QStringLiteral("Bo"), {}), z("BRZ:99.999;BRF:Bo;BRS:2;"));
    }
};

ZK_TEST_MAIN(TstEmpfang)
#include "tst_empfang.moc"
