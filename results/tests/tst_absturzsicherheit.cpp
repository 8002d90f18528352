// A program killed while it stores races leaves a sound file: every race in
// it is complete and the races stored before are untouched.  The test runs
// its own executable as a child (ZK_KIND=speichern) that stores single races
// in a loop through the storing code, and kills it at a random moment.  A
// second child (ZK_KIND=serie) runs series races heat by heat, with a
// repeated heat and a continued second round, each series under the race
// night's record.
#include "results/tests/ErgebnisTestHilfe.h"
#include "shell/testsupport/ZkTest.h"

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>

#include <csignal>
#include <sys/types.h>

using namespace ergtest;

namespace {
constexpr int Spuren = 4;
constexpr int Runden = 150; // laps per lane and race

// The child: stores one race after the other until it is killed.
int speichernBisZumTod(int argc, char *argv[])
{
    QApplication app(argc, argv);
    modDB::DateiTest();
    if (!modDB::RsFahrer().istOffen() || !ErgebnisSchema::TabellenSicherstellen(cn()))
        return 2;
    frmA.AnzahlSpuren = Spuren;
    rennartSetzen(false, true);
    Auswertung::Hinweis = nullptr;
    Auswertung::Frage = nullptr;
    std::fputs("bereit\n", stdout);
    std::fflush(stdout);
    for (int n = 0;; ++n) {
        std::vector<SpurErgebnis> spuren;
        for (int s = 1; s <= Spuren; ++s)
            spuren.push_back(spur(s, QStringLiteral("Fahrer %1").arg(s), Runden, 2.0 + 0.001 * ((n * 7 + s) % 900),
                                  QString::number(s)));
        if (!Auswertung::DatensatzLaufErSpeichern(lauf(std::move(spuren))))
            return 3;
    }
}

constexpr int SerienRunden = 20; // laps per lane and series heat
constexpr int LäufeJeRunde = 3;

// The child: series after series, each with heat 2 repeated and continued
// for a second round, until it is killed.  "fertig <id>" follows each
// completed series.
int serienBisZumTod(int argc, char *argv[])
{
    QApplication app(argc, argv);
    modDB::DateiTest();
    if (!modDB::RsFahrer().istOffen() || !ErgebnisSchema::TabellenSicherstellen(cn()))
        return 2;
    frmA.AnzahlSpuren = Spuren;
    rennartSetzen(true, true);
    Auswertung::Hinweis = nullptr;
    Auswertung::Frage = nullptr;
    std::fputs("bereit\n", stdout);
    std::fflush(stdout);
    auto heat = [](int n, int durchgang, int laufNr) {
        std::vector<SpurErgebnis> spuren;
        for (int s = 1; s <= Spuren; ++s)
            spuren.push_back(spur(s, QStringLiteral("Fahrer %1").arg(s), SerienRunden,
                                  2.0 + 0.001 * ((n * 7 + s + laufNr) % 900)));
        return lauf(std::move(spuren), true, laufNr, durchgang);
    };
    Auswertung::SerienLauf stand;
    for (int s = 1; s <= Spuren; ++s) {
        Auswertung::SerienTeilnehmer t;
        t.name = QStringLiteral("Fahrer %1").arg(s);
        t.gesRunden = SerienRunden;
        t.gesZeit = 50;
        t.platz = s;
        stand.teilnehmer.push_back(t);
    }
    for (int n = 0;; ++n) {
        RennAbend().Beginnen(RennArt::Serienrennen);
        for (int durchgang = 1; durchgang <= 2; ++durchgang) {
            if (durchgang == 2 && !RennAbend().Fortsetzen())
                return 4;
            for (int laufNr = 1; laufNr <= LäufeJeRunde; ++laufNr) {
                if (!Auswertung::SerienLaufSpeichern(heat(n, durchgang, laufNr), stand))
                    return 3;
                if (laufNr == 2 && (!Auswertung::SerienLaufLöschen(laufNr, durchgang)
                                    || !Auswertung::SerienLaufSpeichern(heat(n + 1, durchgang, laufNr), stand)))
                    return 3;
            }
        }
        std::printf("fertig %lld\n", qlonglong(RennAbend().rennId()));
        std::fflush(stdout);
    }
}

// A child started by kindTöten takes its own way, in the environment of the
// test that started it.
int kindVorlauf(int argc, char *argv[])
{
    if (qEnvironmentVariable("ZK_KIND") == QLatin1String("speichern"))
        return speichernBisZumTod(argc, argv);
    if (qEnvironmentVariable("ZK_KIND") == QLatin1String("serie"))
        return serienBisZumTod(argc, argv);
    return -1;
}

// Starts this test's program as child `art`, waits for its "bereit", lets
// it work for `msMax` ms at most (at random) and kills it with SIGKILL.
void kindTöten(QProcess &kind, const QString &art, QRandomGenerator &zufall, int msMax)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZK_KIND"), art);
    kind.setProcessEnvironment(env);
    kind.setProcessChannelMode(QProcess::SeparateChannels);
    kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("tst_absturzsicherheit")});
    QVERIFY2(kind.waitForStarted(5000), qPrintable(kind.errorString()));
    QElapsedTimer uhr;
    uhr.start();
    while (!kind.canReadLine() && kind.state() == QProcess::Running && uhr.elapsed() < 10000)
        kind.waitForReadyRead(100);
    QVERIFY2(kind.canReadLine() && kind.readLine().trimmed() == "bereit",
             qPrintable(QString::fromLocal8Bit(kind.readAllStandardError())));
    QThread::msleep(20 + zufall.bounded(msMax - 19));
    QVERIFY2(kind.state() == QProcess::Running,
             qPrintable(QStringLiteral("child ended on its own: %1").arg(kind.exitCode())));
    ::kill(pid_t(kind.processId()), SIGKILL);
    QVERIFY(kind.waitForFinished(5000));
    QCOMPARE(kind.exitStatus(), QProcess::CrashExit);
}

// What identifies a stored race: its row counts and the sum of its laps.
struct Abdruck {
    qint64 zeiten = 0, ergebnisse = 0, laufErg = 0, spurErg = 0;
    double summe = 0;
    bool operator==(const Abdruck &) const = default;
};
} // namespace

class TstAbsturzsicherheit : public QObject {
    Q_OBJECT
    QMap<qint64, Abdruck> m_bisher;

    QString datei() const { return QDir(Datenordner::pfad()).filePath(QStringLiteral("TorvexDatV1.mdb")); }

    // Checks the file after a kill; fills m_bisher with the races found.
    void prüfen(int runde)
    {
        const QString name = QStringLiteral("pruefen");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(datei());
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
            for (const char *t : {"ZeitTab", "Ergebnis", "FahrerLaufErgTab", "SpurErgebnis"}) {
                QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM %1 WHERE rennenid NOT IN (SELECT id FROM Rennen)")
                                   .arg(QString::fromLatin1(t)))
                        && q.next());
                QVERIFY2(q.value(0).toLongLong() == 0,
                         qPrintable(QStringLiteral("round %1: %2 rows of %3 without race")
                                        .arg(runde).arg(q.value(0).toLongLong()).arg(QString::fromLatin1(t))));
            }
            QMap<qint64, Abdruck> jetzt;
            QVERIFY(q.exec(QStringLiteral(
                "SELECT r.id, (SELECT count(*) FROM ZeitTab z WHERE z.rennenid = r.id), "
                "(SELECT total(Rundenzeit) FROM ZeitTab z WHERE z.rennenid = r.id), "
                "(SELECT count(*) FROM Ergebnis e WHERE e.rennenid = r.id), "
                "(SELECT count(*) FROM FahrerLaufErgTab f WHERE f.rennenid = r.id), "
                "(SELECT count(*) FROM SpurErgebnis s WHERE s.rennenid = r.id) FROM Rennen r WHERE r.id > 0")));
            while (q.next()) {
                Abdruck a;
                a.zeiten = q.value(1).toLongLong();
                a.summe = q.value(2).toDouble();
                a.ergebnisse = q.value(3).toLongLong();
                a.laufErg = q.value(4).toLongLong();
                a.spurErg = q.value(5).toLongLong();
                jetzt.insert(q.value(0).toLongLong(), a);
            }
            for (auto it = jetzt.cbegin(); it != jetzt.cend(); ++it) {
                const Abdruck &a = it.value();
                QVERIFY2(a.zeiten == Spuren * Runden && a.ergebnisse == Spuren && a.laufErg == Spuren
                             && a.spurErg == Spuren,
                         qPrintable(QStringLiteral("round %1, race %2 incomplete: %3 laps, %4/%5/%6 result rows")
                                        .arg(runde).arg(it.key()).arg(a.zeiten).arg(a.ergebnisse).arg(a.laufErg)
                                        .arg(a.spurErg)));
            }
            for (auto it = m_bisher.cbegin(); it != m_bisher.cend(); ++it) {
                QVERIFY2(jetzt.contains(it.key()), qPrintable(QStringLiteral("round %1: race %2 lost").arg(runde).arg(it.key())));
                QVERIFY2(jetzt.value(it.key()) == it.value(),
                         qPrintable(QStringLiteral("round %1: race %2 changed").arg(runde).arg(it.key())));
            }
            QVERIFY(jetzt.size() >= m_bisher.size());
            m_bisher = jetzt;
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private slots:
    void initTestCase()
    {
        frisch();
        modDB::DatenbankSchliessen();
    }

    void speichernUeberlebtKill()
    {
        QRandomGenerator zufall(20261213);
        const int runden = 25;
        int mitRennen = 0;
        for (int runde = 1; runde <= runden; ++runde) {
            QProcess kind;
            kindTöten(kind, QStringLiteral("speichern"), zufall, 200);
            if (QTest::currentTestFailed())
                return;
            const qsizetype vorher = m_bisher.size();
            prüfen(runde);
            if (QTest::currentTestFailed())
                return;
            if (m_bisher.size() > vorher)
                ++mitRennen;
        }
        // The kills did come while races were being stored.
        QVERIFY2(mitRennen >= runden / 2, qPrintable(QStringLiteral("%1 rounds stored races").arg(mitRennen)));
        qInfo("%lld races stored in %d rounds", qlonglong(m_bisher.size()), runden);
    }

    // Series heats, repeats and a continued round: after a kill every heat
    // is whole or absent, and every completed series is as it was.
    void serieUeberlebtKill()
    {
        frisch();
        modDB::DatenbankSchliessen();
        QRandomGenerator zufall(20261214);
        QMap<qint64, QString> fertig; // completed series -> their rows
        auto abdruck = [&](QSqlQuery &q, qint64 id) {
            QString t;
            q.prepare(QStringLiteral("SELECT durchgang, LaufNr, SpurNr, Runde, Rundenzeit FROM ZeitTab WHERE rennenid = ? "
                                     "ORDER BY durchgang, LaufNr, SpurNr, Runde"));
            q.addBindValue(id);
            if (q.exec())
                while (q.next())
                    t += q.value(0).toString() + QLatin1Char('/') + q.value(1).toString() + QLatin1Char('/')
                         + q.value(2).toString() + QLatin1Char('/') + q.value(3).toString() + QLatin1Char('=')
                         + q.value(4).toString() + QLatin1Char(';');
            return t;
        };
        int gestorben = 0;
        for (int runde = 1; runde <= 15; ++runde) {
            QProcess kind;
            kindTöten(kind, QStringLiteral("serie"), zufall, 300);
            if (QTest::currentTestFailed())
                return;
            ++gestorben;
            QList<qint64> neuFertig;
            for (const QByteArray &zeile : kind.readAllStandardOutput().split('\n'))
                if (zeile.startsWith("fertig "))
                    neuFertig << zeile.mid(7).toLongLong();
            const QString name = QStringLiteral("pruefen-serie");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(datei());
                QVERIFY2(db.open(), qPrintable(db.lastError().text()));
                QSqlQuery q(db);
                QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
                QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
                // Every stored heat is whole: all lanes, all laps, one heat row each.
                QVERIFY(q.exec(QStringLiteral(
                    "SELECT rennenid, durchgang, LaufNr, count(*), count(DISTINCT SpurNr) FROM ZeitTab "
                    "GROUP BY rennenid, durchgang, LaufNr")));
                while (q.next())
                    QVERIFY2(q.value(3).toInt() == Spuren * SerienRunden && q.value(4).toInt() == Spuren,
                             qPrintable(QStringLiteral("round %1: race %2 round %3 heat %4 has %5 laps")
                                            .arg(runde).arg(q.value(0).toLongLong()).arg(q.value(1).toInt())
                                            .arg(q.value(2).toInt()).arg(q.value(3).toInt())));
                QVERIFY(q.exec(QStringLiteral(
                    "SELECT count(*) FROM (SELECT rennenid, durchgang, LaufNr FROM FahrerLaufErgTab "
                    "GROUP BY rennenid, durchgang, LaufNr HAVING count(*) <> %1)").arg(Spuren)) && q.next());
                QCOMPARE(q.value(0).toInt(), 0);
                for (const char *t : {"ZeitTab", "Ergebnis", "FahrerLaufErgTab", "SpurErgebnis"}) {
                    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM %1 WHERE rennenid NOT IN (SELECT id FROM Rennen)")
                                       .arg(QString::fromLatin1(t)))
                            && q.next());
                    QCOMPARE(q.value(0).toLongLong(), qint64(0));
                }
                // Completed series stay as they were; a new one has both rounds.
                for (auto it = fertig.cbegin(); it != fertig.cend(); ++it)
                    QVERIFY2(abdruck(q, it.key()) == it.value(),
                             qPrintable(QStringLiteral("round %1: series %2 changed").arg(runde).arg(it.key())));
                for (qint64 id : std::as_const(neuFertig)) {
                    QVERIFY(!fertig.contains(id));
                    const QString a = abdruck(q, id);
                    QCOMPARE(qint64(a.count(QLatin1Char(';'))), qint64(2 * LäufeJeRunde * Spuren * SerienRunden));
                    fertig.insert(id, a);
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("%lld series completed in %d kills", qlonglong(fertig.size()), gestorben);
    }
};

ZK_TEST_MAIN_MIT_VORLAUF(TstAbsturzsicherheit, kindVorlauf)
#include "tst_absturzsicherheit.moc"
