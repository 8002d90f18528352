// The receive path without a port: framing, the message tests, robustness
// against arbitrary bytes, the communication log and the data-port texts.
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/Fahrstrom.h"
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
        Fahrstrom() = FahrstromSatz{}; // no lane power wanted
        SchnittstellenFehler::zurücksetzen();
        QFile::remove(modError::dateiPfad());
        ComLog::schreiben();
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
        QTest::addColumn<int>("eingänge");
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
        QFETCH(int, eingänge);
        QFETCH(int, relais);
        s->AnzahlSpureingänge = -1;
        s->AnzahlBahnrelais = -1;
        s->AusstattungErwarten(); // the answer to "GI;"
        s->empfangen(eingang);
        QCOMPARE(s->AnzahlSpureingänge, eingänge);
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
        // messages: no crash; the decoding finds every well-formed impulse
        // and nothing else, and the interface hands on only those, in order
        // (the random stamps that do not fit its clock it holds back or
        // refuses).
        frmA.AnzahlSpuren = 6;
        const QList<QByteArray> teile = {"S", "S1", "S9", "S0", ":", ";", "H:", "0001F4", "C1", "C0", "X1", "X0",
                                         "IN=", "BR=", "8", "OK;", "A", "f", "\xff", QByteArray(1, '\0'), "\r\n"};
        QRandomGenerator zufall(20261213);
        Impulse alleErwartet, alleÜbergeben;
        // Each impulse goes on with its message in DatenString: the lane
        // and the stamp as they stand in it (the time handed on lies on
        // the interface's continuous time base).
        s->impulsEmpfänger = [&](int spur, qint64) {
            QPair<int, qint64> i;
            if (!wohlgeformt(s->DatenString, frmA.AnzahlSpuren, i) || i.first != spur)
                QFAIL(s->DatenString.toPercentEncoding().constData());
            impulse << i;
        };
        QByteArray puffer; // the same stream through the decoding alone
        for (int runde = 0; runde < 3000; ++runde) {
            QByteArray strom;
            const int art = runde % 3;
            const int länge = 1 + int(zufall.bounded(60));
            for (int i = 0; i < länge; ++i) {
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
            Impulse dekodiert;
            // Delivered in random chunks.
            int pos = 0;
            while (pos < strom.size()) {
                const int n = 1 + int(zufall.bounded(qMax(1, int(strom.size()) - pos)));
                s->empfangen(strom.mid(pos, n));
                puffer += strom.mid(pos, n);
                for (QList<Protokoll::Meldung> l; !(l = Protokoll::Zerlegen(puffer, frmA.AnzahlSpuren)).isEmpty();)
                    for (const Protokoll::Meldung &m : std::as_const(l))
                        if (m.impuls)
                            dekodiert << qMakePair(m.spur, m.zeitMs);
                pos += n;
            }
            for (int i = 0; i < 100 && s->comInString.contains(';'); ++i)
                QCoreApplication::processEvents();
            for (const auto &i : impulse)
                QVERIFY(i.first >= 1 && i.first <= frmA.AnzahlSpuren);
            QCOMPARE(dekodiert, erwartet);
            alleErwartet << erwartet;
            alleÜbergeben << impulse;
        }
        // What was handed on is a part of the well-formed impulses, in order.
        QVERIFY(!alleÜbergeben.isEmpty());
        qsizetype j = 0;
        for (const auto &i : std::as_const(alleÜbergeben)) {
            while (j < alleErwartet.size() && alleErwartet.at(j) != i)
                ++j;
            QVERIFY2(j < alleErwartet.size(), qPrintable(QStringLiteral("%1@%2").arg(i.first).arg(i.second)));
            ++j;
        }
        // The log of dropped messages stays small.
        QFile f(modError::dateiPfad());
        QVERIFY(!f.exists() || f.size() < 20000);
    }

    // A message holding "S" is an impulse message, taken or dropped, and
    // never starts or ends a caution, whatever its stamp holds.
    void impulsNieChaos_data()
    {
        QTest::addColumn<bool>("chaosVorher");
        QTest::addColumn<QByteArray>("eingang");
        QTest::addColumn<int>("anzahl");
        QTest::newRow("Spur zu hoch mit C1") << false << QByteArray("S5:00C1A0;") << 0;
        QTest::newRow("verworfen mit C0") << true << QByteArray("S6:0C0A;") << 0;
        QTest::newRow("gueltig mit C0") << true << QByteArray("S1:0C0;") << 1;
        QTest::newRow("gueltig mit C1") << false << QByteArray("S2:C1;") << 1;
        QTest::newRow("Muell mit C0") << true << QByteArray("xS?C0;") << 0;
    }
    void impulsNieChaos()
    {
        QFETCH(bool, chaosVorher);
        QFETCH(QByteArray, eingang);
        QFETCH(int, anzahl);
        frmA.AnzahlSpuren = 4;
        bool chaosExtern = false;
        QStringList ereignisse;
        s->chaosExternSetzen = [&](bool an) { chaosExtern = an; };
        s->chaosExternAktiv = [&] { return chaosExtern; };
        s->chaosEin = [&] { ereignisse << QStringLiteral("ein"); };
        s->chaosAus = [&] { ereignisse << QStringLiteral("aus"); };
        if (chaosVorher)
            s->empfangen("C1;");
        QCOMPARE(chaosExtern, chaosVorher);
        ereignisse.clear();
        s->empfangen(eingang);
        QCOMPARE(ereignisse, QStringList());
        QCOMPARE(chaosExtern, chaosVorher);
        QCOMPARE(s->comChaos, chaosVorher);
        QCOMPARE(impulse.size(), anzahl);
        // A real switch message still works afterwards.
        s->empfangen(chaosVorher ? "C0;" : "C1;");
        QCOMPARE(chaosExtern, !chaosVorher);
    }

    // Every single-character change of valid impulse messages (that keeps
    // the "S" and adds no ";") and random stamps leave the caution and the
    // bypass as they were, on and off.
    void fuzzImpulsChaos()
    {
        frmA.AnzahlSpuren = 4;
        bool chaosExtern = false, brücke = false;
        int aufrufe = 0;
        s->chaosExternSetzen = [&](bool an) { chaosExtern = an; };
        s->chaosExternAktiv = [&] { return chaosExtern; };
        s->ueberbrueckungSetzen = [&](bool an) { brücke = an; };
        s->ueberbrueckungAktiv = [&] { return brücke; };
        s->chaosEin = [&] { ++aufrufe; };
        s->chaosAus = [&] { ++aufrufe; };
        s->meldungZeigen = [&](const QString &) { ++aufrufe; };
        QList<QByteArray> meldungen;
        for (const QByteArray &grund : {QByteArray("S1:00C1A0;"), QByteArray("S6:0C0A;"), QByteArray("S2:X1C0;"),
                                       QByteArray("S4:0001F4;")}) {
            for (int p = 0; p < grund.size() - 1; ++p)
                for (int c = 1; c < 256; ++c) {
                    QByteArray m = grund;
                    m[p] = char(c);
                    if (c != ';' && m.contains('S'))
                        meldungen << m;
                }
        }
        QRandomGenerator zufall(99);
        for (int i = 0; i < 3000; ++i)
            meldungen << "S" + QByteArray::number(1 + zufall.bounded(8)) + ":"
                             + QByteArray::number(zufall.bounded(Q_INT64_C(1) << 44), 16).toUpper() + ";";
        for (const bool an : {false, true}) {
            s->empfangen(an ? "C1;X1;" : "C0;X0;");
            QCOMPARE(chaosExtern, an);
            QCOMPARE(brücke, an);
            aufrufe = 0;
            for (const QByteArray &m : std::as_const(meldungen)) {
                s->comInString.clear();
                s->empfangen(m);
                if (chaosExtern != an || brücke != an || s->comChaos != an || s->comBrücke != an || aufrufe != 0)
                    QFAIL(m.toPercentEncoding().constData());
            }
        }
    }

    // "IN=" and "BR=" count only as the answer to the program's own "GI;".
    void ausstattungNurAufAnfrage()
    {
        frmA.ComLog = true;
        s->AnzahlBahnrelais = 4;
        s->AnzahlSpureingänge = 4;
        s->empfangen("#BR=1q;zIN=2;");
        QCOMPARE(s->AnzahlBahnrelais, 4);
        QCOMPARE(s->AnzahlSpureingänge, 4);
        s->AusstattungErwarten();
        modTimer::TestUhrVorrücken(1000);
        s->empfangen("IN=6;BR=5;");
        QCOMPARE(s->AnzahlSpureingänge, 6);
        QCOMPARE(s->AnzahlBahnrelais, 5);
        modTimer::TestUhrVorrücken(5000);
        s->empfangen("##BR=2;");
        QCOMPARE(s->AnzahlBahnrelais, 5);
        ComLog::schreiben(); // the batch gathered so far
        QFile f(Datenordner::datei(QStringLiteral("ComLog.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(f.readAll()).count(QStringLiteral("ohne Anfrage ignoriert")), 3);
    }

    // The interface clock starts again or wraps in mid-heat: laps keep
    // counting with continuous times; a lap across a restart is flagged.
    void uhrSprungImLauf_data()
    {
        // The track's own time v runs on; the interface reports f(v).
        QTest::addColumn<qint64>("v0");     // time of the first crossing
        QTest::addColumn<qint64>("modul");  // counter wraps here (0: restarts instead, -1: no jump)
        QTest::addColumn<int>("herz");      // heartbeats: 0 none, 1 with the clock, 2 with a running number
        QTest::newRow("Neustart") << qint64(600000) << qint64(0) << 0;
        QTest::newRow("Neustart, Herzschlag mit Uhr") << qint64(600000) << qint64(0) << 1;
        QTest::newRow("Neustart, Herzschlag zaehlt") << qint64(600000) << qint64(0) << 2;
        QTest::newRow("32-Bit-Ueberlauf") << (Q_INT64_C(1) << 32) - 11500 << (Q_INT64_C(1) << 32) << 0;
        QTest::newRow("24-Bit-Ueberlauf, Herzschlag mit Uhr") << (Q_INT64_C(1) << 24) - 11500 << (Q_INT64_C(1) << 24) << 1;
        QTest::newRow("kein Sprung, Herzschlag zaehlt") << qint64(600000) << qint64(-1) << 2;
    }
    void uhrSprungImLauf()
    {
        QFETCH(qint64, v0);
        QFETCH(qint64, modul);
        QFETCH(int, herz);
        s->laufAktiv = [] { return true; };
        frmA.ComLog = true;
        // Crossings every 2 s, lanes 1 and 2 in turn; the jump comes
        // between the 6th and the 7th.
        const qint64 sprung = v0 + 2000 * 6 - 500;
        auto roh = [&](qint64 v) {
            if (modul > 0)
                return v % modul;
            return modul < 0 || v < sprung ? v : v - sprung + 1500;
        };
        for (int i = 0; i < 12; ++i) {
            const qint64 v = v0 + 2000 * i;
            if (herz == 1 && i > 0)
                s->empfangen("H:0" + QByteArray::number(roh(v), 16).toUpper() + ";");
            if (herz == 2)
                s->empfangen("H:0" + QByteArray::number(i + 1, 16).toUpper() + ";");
            s->empfangen("S" + QByteArray::number(1 + i % 2) + ":" + QByteArray::number(roh(v), 16).toUpper() + ";");
            modTimer::TestUhrVorrücken(2000);
        }
        QCOMPARE(impulse.size(), 12);
        for (int i = 2; i < impulse.size(); ++i)
            QCOMPARE(impulse.at(i).second - impulse.at(i - 2).second, qint64(4000));
        const QString fehler = [] {
            QFile f(modError::dateiPfad());
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        }();
        ComLog::schreiben(); // the batch gathered so far
        QFile f(Datenordner::datei(QStringLiteral("ComLog.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString comlog = QString::fromLatin1(f.readAll());
        const QString meldung = modul ? QStringLiteral("berlauf der Schnittstellenuhr") : QStringLiteral("sprang zur");
        const int sprünge = modul < 0 ? 0 : 1;
        QCOMPARE(fehler.count(meldung), sprünge);
        QCOMPARE(comlog.count(meldung), sprünge);
        QVERIFY2(modul >= 0 || !fehler.contains(QStringLiteral("Schnittstellenuhr")), qPrintable(fehler));
        // The first lap of each lane across a restart is flagged, no other;
        // a wrap is bridged exactly.
        QCOMPARE(fehler.count(QStringLiteral("nur geschätzt")), modul == 0 ? 2 : 0);
    }

    // One bad stamp among good ones: a bit error in a lane's stamp, or a
    // message of line noise that reads as an impulse.  It is refused and
    // logged once; every other impulse goes on with its own stamp, so no
    // lane but the sender's is touched and the sender loses only that pass.
    void falscherStempel_data()
    {
        QTest::addColumn<QList<int>>("bits");   // flipped in the stamps of the next crossings
        QTest::addColumn<QByteArray>("zusatz"); // a message of noise among the crossings
        QTest::addColumn<bool>("herz");         // heartbeats with the clock
        for (const bool herz : {false, true}) {
            const char *h = herz ? ", Herzschlag" : "";
            QTest::addRow("Bit 23 (vor)%s", h) << QList<int>{23} << QByteArray() << herz;
            QTest::addRow("Bit 20 (zurueck)%s", h) << QList<int>{20} << QByteArray() << herz;
            QTest::addRow("Bit 13%s", h) << QList<int>{13} << QByteArray() << herz;
            QTest::addRow("Bit 40%s", h) << QList<int>{40} << QByteArray() << herz;
            QTest::addRow("zwei Bitfehler nacheinander%s", h) << QList<int>{23, 18} << QByteArray() << herz;
            QTest::addRow("S3:FFFFFFFFFF%s", h) << QList<int>{} << QByteArray("S3:FFFFFFFFFF;") << herz;
            QTest::addRow("S3:0%s", h) << QList<int>{} << QByteArray("S3:0;") << herz;
        }
    }
    void falscherStempel()
    {
        QFETCH(QList<int>, bits);
        QFETCH(QByteArray, zusatz);
        QFETCH(bool, herz);
        s->laufAktiv = [] { return true; };
        // 40 s of 8 lanes with laps of 2,170 to 3,360 ms; the interface
        // clock stands at 0x123456 when the test clock is 0.
        constexpr qint64 kUhr0 = 0x123456;
        auto stempel = [](qint64 ms) { return QByteArray::number(ms, 16).toUpper(); };
        Impulse erwartet;
        int fehlerAb = -1; // the crossing from which the bits are flipped
        for (qint64 t = 10; t <= 40000; t += 10) {
            modTimer::TestUhrVorrücken(10);
            if (herz && t % 1000 == 0)
                s->empfangen("H:0" + stempel(kUhr0 + t) + ";");
            for (int spur = 1; spur <= 8; ++spur) {
                if (t % (2000 + 170 * spur) != 0)
                    continue;
                qint64 roh = kUhr0 + t;
                if (t >= 20000 && fehlerAb < 0) {
                    fehlerAb = 0;
                    if (!zusatz.isEmpty())
                        s->empfangen(zusatz);
                }
                if (fehlerAb >= 0 && fehlerAb < bits.size())
                    roh ^= qint64(1) << bits.at(fehlerAb++);
                else
                    erwartet << qMakePair(spur, kUhr0 + t);
                s->empfangen("S" + QByteArray::number(spur) + ":" + stempel(roh) + ";");
            }
        }
        QCOMPARE(impulse, erwartet);
        const QString fehler = [] {
            QFile f(modError::dateiPfad());
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        }();
        QCOMPARE(fehler.count(QStringLiteral("Zeitstempel verworfen")), 1);
        // No jump of the clock was believed.
        QVERIFY2(!fehler.contains(QStringLiteral("sprang")) && !fehler.contains(QStringLiteral("berlauf")),
                 qPrintable(fehler));
    }

    void comLog()
    {
        frmA.ComLog = true;
        s->empfangen("H:01;S2:0A;");
        ComLog::schreiben(); // the batch gathered so far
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
