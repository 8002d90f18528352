// The message decoder on bytes alone: input text -> decoded messages.
#include "interface/Protokoll.h"
#include "shell/testsupport/ZkTest.h"

#include <QRandomGenerator>

using Protokoll::Meldung;

namespace {
// A compact picture of a decoded message, for the table below.
QString bild(const Meldung &m)
{
    // Parts are added in a fixed order and joined by commas, so a message with no flags set yields
    // an empty string, as the "C7;" row expects.
    QStringList t;
    if (m.antwort)
        t << QStringLiteral("antwort");
    // Without a stamp the heartbeat shows as plain "herz", as in the "H:0;" row.
    if (m.herzschlag)
        t << (m.herzStempel ? QStringLiteral("herz=%1").arg(*m.herzStempel) : QStringLiteral("herz"));
    // Only the first true flag of impuls, spurZuHoch and impulsMeldung is shown, so the table sees
    // one impulse outcome per message.
    if (m.impuls)
        t << QStringLiteral("impuls %1@%2").arg(m.spur).arg(m.zeitMs);
    else if (m.spurZuHoch)
        t << QStringLiteral("spur zu hoch %1").arg(m.spur);
    else if (m.impulsMeldung)
        t << QStringLiteral("impuls verworfen");
    // A negative chaos or brücke means the message carried no such value.
    if (m.chaos >= 0)
        t << QStringLiteral("chaos=%1").arg(m.chaos);
    if (m.chaosUngültig)
        t << QStringLiteral("chaos ungueltig");
    if (m.brücke >= 0)
        t << QStringLiteral("bruecke=%1").arg(m.brücke);
    if (m.hatEingänge)
        t << QStringLiteral("IN=%1").arg(m.eingänge);
    if (m.hatRelais)
        t << QStringLiteral("BR=%1").arg(m.relais);
    return t.join(QLatin1Char(','));
}
} // namespace

class TstProtokoll : public QObject {
    Q_OBJECT
private slots:
    // Columns: the raw input bytes, the lane count passed to Zerlegen, one picture per decoded
    // message in order, and the bytes expected to stay in the buffer.
    void zerlegen_data()
    {
        QTest::addColumn<QByteArray>("eingang");
        QTest::addColumn<int>("spuren");
        QTest::addColumn<QStringList>("erwartet");
        QTest::addColumn<QByteArray>("rest");
        // The stamp is hex: 0x0001F4 = 500 ms, and fewer digits read the same, as the next row
        // shows.
        QTest::newRow("Impuls") << QByteArray("S3:0001F4;") << 4 << QStringList{"impuls 3@500"} << QByteArray();
        QTest::newRow("kurze Ziffern") << QByteArray("S3:01F4;") << 4 << QStringList{"impuls 3@500"} << QByteArray();
        // Leading bytes that start no message are skipped; the stamp "A" reads as 10.
        QTest::newRow("Rauschen davor") << QByteArray("\xff" "xS2:A;") << 4 << QStringList{"impuls 2@10"} << QByteArray();
        QTest::newRow("ohne Ziffer") << QByteArray("S1:;") << 4 << QStringList{"impuls verworfen"} << QByteArray();
        // Lane 9 with 8 lanes is dropped outright, while lane 5 with 4 lanes is reported as too
        // high.
        QTest::newRow("Spur 9") << QByteArray("S9:10;") << 8 << QStringList{"impuls verworfen"} << QByteArray();
        QTest::newRow("Spur ueber Anzahl") << QByteArray("S5:10;") << 4 << QStringList{"spur zu hoch 5"} << QByteArray();
        // A stamp holding "C1" / "C0" never reads as the caution switch.
        QTest::newRow("C1 im Stempel, Spur zu hoch") << QByteArray("S5:00C1A0;") << 4 << QStringList{"spur zu hoch 5"} << QByteArray();
        QTest::newRow("C0 im Stempel, verworfen") << QByteArray("S6:0C0A;") << 4 << QStringList{"spur zu hoch 6"} << QByteArray();
        // Here the stamp 0x0C1 = 193.
        QTest::newRow("C1 im Stempel, gueltig") << QByteArray("S1:0C1;") << 4 << QStringList{"impuls 1@193"} << QByteArray();
        QTest::newRow("C0 in Muell mit S") << QByteArray("S?C0;") << 4 << QStringList{"impuls verworfen"} << QByteArray();
        QTest::newRow("X1 mit S") << QByteArray("SX1;") << 4 << QStringList{"impuls verworfen"} << QByteArray();
        QTest::newRow("Herzschlag") << QByteArray("H:0000A;") << 4 << QStringList{"antwort,herz=10"} << QByteArray();
        QTest::newRow("Herzschlag mit C") << QByteArray("H:00C1;") << 4 << QStringList{"antwort,herz=193"} << QByteArray();
        QTest::newRow("Herzschlag ohne Ziffer") << QByteArray("H:0;") << 4 << QStringList{"antwort,herz"} << QByteArray();
        QTest::newRow("OK") << QByteArray("OK;") << 4 << QStringList{"antwort"} << QByteArray();
        // "C7;" still counts as a message but sets no field, so its picture is "".
        QTest::newRow("Chaos") << QByteArray("C1;C0;C7;") << 4 << QStringList{"chaos=1", "chaos=0", ""} << QByteArray();
        // A caution switch is only the message as the interface sends it;
        // noise and broken messages holding "C1" or "C0" are marked.
        QTest::newRow("Chaos mit Stoerung davor")
            << QByteArray("\377C1;x#C0;") << 4 << QStringList{"chaos ungueltig", "chaos ungueltig"} << QByteArray();
        QTest::newRow("Chaos mit Anhang")
            << QByteArray("C10;C0x;C1C1;") << 4 << QStringList{"chaos ungueltig", "chaos ungueltig", "chaos ungueltig"}
            << QByteArray();
        QTest::newRow("Chaos im Rauschen")
            << QByteArray("A=C1:9;:C0;") << 4 << QStringList{"chaos ungueltig", "chaos ungueltig"} << QByteArray();
        QTest::newRow("Chaos mit kleinem c") << QByteArray("c1;") << 4 << QStringList{""} << QByteArray();
        QTest::newRow("Bruecke") << QByteArray("X1;X0;") << 4 << QStringList{"bruecke=1", "bruecke=0"} << QByteArray();
        // "BR=9" is read with relais set to -1.
        QTest::newRow("Ausstattung") << QByteArray("IN=6;BR=4;BR=9;") << 4 << QStringList{"IN=6", "BR=4", "BR=-1"} << QByteArray();
        // A trailing message without its ";" is not decoded and stays in the buffer for the next
        // call.
        QTest::newRow("Rest wartet") << QByteArray("H:01;S1:0") << 4 << QStringList{"antwort,herz=1"} << QByteArray("S1:0");
        // With no complete message the result is empty and the buffer is left unchanged.
        QTest::newRow("nichts") << QByteArray("S1:00") << 4 << QStringList{} << QByteArray("S1:00");
    }
    void zerlegen()
    {
        QFETCH(QByteArray, eingang);
        QFETCH(int, spuren);
        QFETCH(QStringList, erwartet);
        QFETCH(QByteArray, rest);
        // Zerlegen takes the buffer by reference and removes what it decoded, so a copy is passed
        // and compared with the expected rest.
        QByteArray puffer = eingang;
        QStringList bilder;
        for (const Meldung &m : Protokoll::Zerlegen(puffer, spuren))
            bilder << bild(m);
        QCOMPARE(bilder, erwartet);
        QCOMPARE(puffer, rest);
    }

    // 25 impulses are queued; one call decodes at most 20 and the next call the remaining 5.
    void zwanzigJeAufruf()
    {
        QByteArray puffer;
        for (int i = 0; i < 25; ++i)
            puffer += "S1:" + QByteArray::number(i + 1, 16).toUpper() + ";";
        QCOMPARE(Protokoll::Zerlegen(puffer, 8).size(), 20);
        const QList<Meldung> rest = Protokoll::Zerlegen(puffer, 8);
        QCOMPARE(rest.size(), 5);
        // The last stamp 0x19 = 25 proves that order is kept across the two calls.
        QCOMPARE(rest.last().zeitMs, qint64(25));
        QVERIFY(puffer.isEmpty());
    }

    // Every message that holds an "S" is an impulse message: no change of a
    // single character (other than a new ";") and no stamp makes it a
    // caution or bypass message.
    void impulsNieChaos()
    {
        // Fixed patterns with "C1" or "C0" inside the stamp, then 500 random ones; seed 4711 makes
        // every run test the same inputs.
        QList<QByteArray> muster = {"S1:00C1A0;", "S6:0C0A;", "S2:0001F4;", "S4:C1;", "S3:C0;", "S8:1C1C0;"};
        QRandomGenerator zufall(4711);
        for (int i = 0; i < 500; ++i) {
            // "S", a lane digit 1 to 9, one printable byte from 32 to 121, then 1 to 12 uppercase
            // hex digits.
            QByteArray m = "S" + QByteArray::number(1 + zufall.bounded(9)) + char(32 + zufall.bounded(90));
            m += QByteArray::number(zufall.bounded(Q_INT64_C(1) << 40), 16).toUpper().left(1 + int(zufall.bounded(12)));
            // Any ";" among those bytes becomes ":", so each pattern holds exactly one ";", the
            // final one.
            muster << (m.replace(';', ':') + ";");
        }
        int geprüft = 0;
        for (const QByteArray &grund : std::as_const(muster)) {
            // Every byte but the final ";" is replaced by each of the 256 values in turn.
            for (int p = 0; p < grund.size() - 1; ++p) {
                for (int c = 0; c < 256; ++c) {
                    QByteArray m = grund;
                    m[p] = char(c);
                    // A new ";" would split the message, and without an "S" it is no longer an
                    // impulse message, so both cases are skipped.
                    if (c == ';' || !m.contains('S'))
                        continue;
                    for (int spuren : {4, 8}) {
                        // Lesen decodes a single message, and each variant is checked with both 4
                        // and 8 lanes.
                        const Meldung d = Protokoll::Lesen(m, spuren);
                        QVERIFY2(d.impulsMeldung && d.chaos < 0 && d.brücke < 0, m.toPercentEncoding().constData());
                        ++geprüft;
                    }
                }
            }
        }
        // Ensures the loops really ran a large number of cases.
        QVERIFY(geprüft > 100000);
    }
};

ZK_TEST_MAIN(TstProtokoll)
#include "tst_protokoll.moc"
