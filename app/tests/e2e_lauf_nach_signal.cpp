// SIGTERM in the middle of a heat, against the simulated track interface:
// the track loses its power first, the laps booked so far are kept, and the
// next start of the program on the same data folder offers them as a heat
// broken off; Yes stores exactly those laps, lap for lap, to the
// millisecond the track reported.
//
// Each run of the program is a child process of this test (its own
// program, test function "kind", on the test clock).  The first drives a
// single race and waits in the middle of it; the test sends it SIGTERM.
// The second starts on the same folder and answers the question Yes.
#include "app/Signalende.h"
#include "app/tests/Kindlauf.h"
#include "app/tests/TorvexAufBahn.h"

#include "masterdata/modDB.h"
#include "results/Verwahrung.h"
#include "shell/Datenordner.h"
#include "shell/Programmende.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <csignal>
#include <cstdio>
#include <sys/types.h>

using namespace e2e;

namespace {
const QByteArray SeKennung = "ZKSE";

int signalKindVorlauf(int, char **)
{
    const QString ordner = qEnvironmentVariable("ZK_SE_ORDNER");
    if (ordner.isEmpty())
        return -1;
    zktest::umgebung();
    kindlauf::ordnerNehmen(ordner);
    return -1;
}

void seMelden(const QString &zeile)
{
    kindlauf::melden(SeKennung, zeile);
}

struct SeBericht {
    QStringList zeilen;
    QString ausgabe;
    bool ok = false;
};

// Runs a child with `auftrag` ("fahren" or "neustart") on `ordner`; a child
// that reports "warte" gets SIGTERM.
SeBericht seKindLaufen(const QString &ordner, const QString &auftrag)
{
    const kindlauf::Bericht k = kindlauf::laufen(
        {QStringLiteral("e2e_lauf_nach_signal"),
         SeKennung,
         {{QStringLiteral("ZK_SE_ORDNER"), ordner}, {QStringLiteral("ZK_SE_AUFTRAG"), auftrag}},
         QStringLiteral("warte"),
         SIGTERM,
         180000});
    return {k.zeilen, k.ausgabe, k.normalBeendet};
}

QStringList seMitAnfang(const QStringList &zeilen, const QString &anfang)
{
    QStringList r;
    for (const QString &z : zeilen)
        if (z.startsWith(anfang))
            r << z.mid(anfang.size());
    return r;
}

// The questions for the heats kept in this data folder, read before the
// program starts.
QStringList seGehalteneFragen()
{
    QStringList fragen;
    const QDir d(Verwahrung::Ordner());
    for (const QString &n : d.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(d.filePath(n));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        if (const std::optional<Auswertung::Speicherauftrag> a = Verwahrung::Entpacken(f.readAll()))
            fragen << Verwahrung::Frage(*a);
    }
    return fragen;
}
} // namespace

class E2eLaufNachSignal : public QObject {
    Q_OBJECT
    TorvexAufBahn t;

    // A single race of 30 laps; SIGTERM comes 12 s into it.
    void fahren()
    {
        t.programmStarten();
        if (QTest::currentTestFailed())
            return;
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::einzelrennenWählen(setup, "optReRunden", 30, 0));
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.fluss();
        const qint64 start = t.ampelstart();
        QVERIFY(start > 0);
        const Plan plan = planen(4, start, 30);
        t.durchfahrtenBis(plan, start + 12000);
        QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
        for (int s = 1; s <= 4; ++s) {
            QVERIFY(Daten.Runden[s] >= 2);
            QStringList ms;
            for (int k = 1; k <= Daten.Runden[s]; ++k)
                ms << QString::number(std::llround(Daten.RundenDaten[s].at(size_t(k)).Zeit * 1000.0));
            QCOMPARE(ms.size(), plan.rundenBis(s, start + 12000));
            for (int k = 1; k <= Daten.Runden[s]; ++k)
                QCOMPARE(ms[k - 1].toLongLong(), plan.runde(s, k));
            seMelden(QStringLiteral("gebucht|%1|%2").arg(s).arg(ms.join(QLatin1Char(','))));
        }

        // The system ends Torvex as main() has it set up.
        bool zu = false;
        QObject::connect(t.startfenster.get(), &FrmAFenster::geschlossen, t.startfenster.get(), [&] { zu = true; });
        QVERIFY(SignalendeEinrichten([this](int) { t.startfenster->beendenOhneFrage(); }));
        seMelden(QStringLiteral("warte"));
        QElapsedTimer uhr;
        uhr.start();
        while (!zu && uhr.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(2);
        }
        QVERIFY2(zu, "no SIGTERM came");
        QVERIFY(Programmende::abgeschlossen());
        for (int s = 1; s <= 8; ++s)
            QTRY_VERIFY2_WITH_TIMEOUT(!t.sim->spurRelais[size_t(s)],
                                      qPrintable(QStringLiteral("lane %1 still powered").arg(s)), 5000);
        QCOMPARE(seGehalteneFragen().size(), 1);
        QVERIFY(t.meldungen.isEmpty());
        seMelden(QStringLiteral("beendet"));
    }

    // The next start: the heat is offered, Yes stores it.
    void neustart()
    {
        const QStringList fragen = seGehalteneFragen();
        QCOMPARE(fragen.size(), 1);
        t.jaAuf << fragen;
        t.programmStarten();
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(t.meldungen.contains(fragen[0]), qPrintable(t.meldungen.join(QLatin1Char('\n'))));
        QVERIFY(seGehalteneFragen().isEmpty());
        QSqlQuery q(QSqlDatabase::database(modDB::verbindungsName()));
        QVERIFY(q.exec(QStringLiteral("SELECT count(*), max(id) FROM Rennen WHERE id > 0")) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        const qint64 id = q.value(1).toLongLong();
        for (int s = 1; s <= 4; ++s) {
            q.prepare(QStringLiteral(
                "SELECT Runde, Rundenzeit FROM ZeitTab WHERE rennenid = ? AND SpurNr = ? ORDER BY Runde"));
            q.addBindValue(id);
            q.addBindValue(s);
            QVERIFY(q.exec());
            QStringList ms;
            while (q.next()) {
                QCOMPARE(q.value(0).toInt(), int(ms.size()) + 1);
                ms << QString::number(std::llround(q.value(1).toDouble() * 1000.0));
            }
            seMelden(QStringLiteral("gespeichert|%1|%2").arg(s).arg(ms.join(QLatin1Char(','))));
        }
        QVERIFY2(TorvexAufBahn::fehlerLog().isEmpty(), qPrintable(TorvexAufBahn::fehlerLog()));
    }

private slots:
    void kind()
    {
        const QString auftrag = qEnvironmentVariable("ZK_SE_AUFTRAG");
        if (auftrag.isEmpty())
            QSKIP("runs only as a child of laufNachSigterm");
        t.einrichten(4);
        if (QTest::currentTestFailed())
            return;
        if (auftrag == QLatin1String("fahren"))
            fahren();
        else
            neustart();
    }

    void laufNachSigterm()
    {
        if (!qEnvironmentVariableIsEmpty("ZK_SE_AUFTRAG"))
            QSKIP("the child runs only its own part");
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        const SeBericht eins = seKindLaufen(ordner.path(), QStringLiteral("fahren"));
        QVERIFY2(eins.ok && eins.zeilen.contains(QStringLiteral("beendet")), qPrintable(eins.ausgabe));
        const QStringList gebucht = seMitAnfang(eins.zeilen, QStringLiteral("gebucht|"));
        QCOMPARE(gebucht.size(), 4);
        const SeBericht zwei = seKindLaufen(ordner.path(), QStringLiteral("neustart"));
        QVERIFY2(zwei.ok, qPrintable(zwei.ausgabe));
        QCOMPARE(seMitAnfang(zwei.zeilen, QStringLiteral("gespeichert|")), gebucht);
    }
};

ZK_TEST_MAIN_MIT_VORLAUF(E2eLaufNachSignal, signalKindVorlauf)
#include "e2e_lauf_nach_signal.moc"
