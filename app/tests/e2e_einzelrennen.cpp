// A single race of 4 lanes over 10 laps, from the start of the program to
// the end of the heat, against the simulated track interface: the race
// director's way through the windows, and every lap the track reports booked
// to the millisecond.
#include "app/tests/TorvexAufBahn.h"
#include "masterdata/modDB.h"
#include "shell/Datenordner.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace e2e;

class E2eEinzelrennen : public QObject {
    Q_OBJECT
    TorvexAufBahn t;

private slots:
    void initTestCase()
    {
        t.einrichten(4);
        if (QTest::currentTestFailed())
            return;
        t.programmStarten();
    }

    void einzelrennenZehnRunden()
    {
        QCOMPARE(frmA.AnzahlSpuren, int16_t(4));
        // The start window opens the race setup: race, single race, 10 laps,
        // the heat ends when the winner finishes.
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::einzelrennenWählen(setup, "optReRunden", 10, 0));
        QCOMPARE(frmA.parDauerRundenrennen, int16_t(10));
        QVERIFY(frmA.parRennenAktiviert && frmA.parEinzelrennen && frmA.parRennVorgabeRunden);
        for (int s = 1; s <= 4; ++s)
            QVERIFY(TorvexAufBahn::kind<QWidget>(setup, qPrintable(QStringLiteral("txtFahrerSpur%1").arg(s)))->isVisible());
        QVERIFY(!TorvexAufBahn::kind<QWidget>(setup, "txtFahrerSpur5")->isVisible());

        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.fluss();
        QVERIFY(!setup->isVisible());
        QWidget *rennen = TorvexAufBahn::fenster("frmRennFenster");
        QVERIFY(rennen && rennen->isVisible());
        QVERIFY(Daten.Einzelrennen);
        // The traffic light, then the go.
        const qint64 start = t.ampelstart();
        QVERIFY(start > 0);

        // The cars: lane 1..4 cross for the first time, then drive their
        // laps.  The winner's tenth crossing ends the heat; no other car
        // crosses within 0.3 s of it, so which laps count is beyond doubt.
        Plan plan = planen(4, start, 14);
        int sieger = 1;
        for (int s = 2; s <= 4; ++s)
            if (plan.zeit[s][10] < plan.zeit[sieger][10])
                sieger = s;
        const qint64 zielW = plan.zeit[sieger][10];
        std::vector<int> andere;
        for (int s = 1; s <= 4; ++s)
            if (s != sieger)
                andere.push_back(s);
        fensterFreihalten(plan, andere, zielW - 300, zielW + 300);
        ProSpur<int> soll{};
        for (int s = 1; s <= 4; ++s)
            soll[s] = plan.rundenBis(s, zielW);
        QCOMPARE(soll[sieger], 10);

        t.fahren(plan, start + 120000);
        if (QTest::currentTestFailed())
            return;

        QVERIFY(Daten.RennFertig);
        QCOMPARE(t.ergebnisse.size(), size_t(1));
        const LaufErgebnis &e = t.ergebnisse.front();
        QVERIFY(e.anlass == ErgebnisAnlass::Laufende);
        QVERIFY(e.einzelrennen);
        t.impulsePrüfen();
        TorvexAufBahn::rundenPrüfen(plan, soll, 4, e);

        // After the heat the track is reset and every lane is without power.
        t.schritt(500);
        t.stromAusPrüfen();
        QVERIFY2(t.meldungen.isEmpty(), qPrintable(t.meldungen.join(QLatin1Char('\n'))));
        QVERIFY2(TorvexAufBahn::fehlerLog().isEmpty(), qPrintable(TorvexAufBahn::fehlerLog()));
        m_plan = plan;
        m_soll = soll;
        m_runden = 0;
        for (int s = 1; s <= 4; ++s)
            m_runden += e.spuren[size_t(s - 1)].runden;
    }

    // Leaving the race window stores the race with every lap ("Immer").
    void einzelrennenGespeichert()
    {
        QVERIFY(m_runden > 0);
        frmA.parErImmer = 1;
        frmA.parErNachAbfrage = frmA.parErNie = 0;
        QWidget *rennen = TorvexAufBahn::fenster("frmRennFenster");
        QVERIFY(rennen);
        QVERIFY(TorvexAufBahn::klicken(rennen, "cmdabbrechen"));
        t.schritt(500);
        QSqlDatabase db = QSqlDatabase::database(modDB::verbindungsName());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM Rennen WHERE id > 0")) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM ZeitTab WHERE rennenid = 1")) && q.next());
        QCOMPARE(q.value(0).toInt(), m_runden);
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM Ergebnis WHERE rennenid = 1 AND Endplazierung = 1")) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QVERIFY2(TorvexAufBahn::fehlerLog().isEmpty(), qPrintable(TorvexAufBahn::fehlerLog()));
    }

    // What is in the file is what the track reported: every stored lap of
    // every lane, read back through a connection of its own, to the
    // millisecond.
    void einzelrennenRundenInDatei()
    {
        QVERIFY(m_runden > 0);
        const QString name = QStringLiteral("e2e-lesen");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QDir(Datenordner::pfad()).filePath(QStringLiteral("TorvexDatV1.mdb")));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            ProSpur<std::vector<std::pair<int, qint64>>> gelesen;
            QSqlQuery q(db);
            QVERIFY2(q.exec(QStringLiteral("SELECT SpurNr, Runde, Rundenzeit, durchgang, LaufNr, Chaosrunde FROM ZeitTab "
                                           "WHERE rennenid = 1 ORDER BY SpurNr, Runde")),
                     qPrintable(q.lastError().text()));
            int zeilen = 0;
            while (q.next()) {
                ++zeilen;
                const int spur = q.value(0).toInt();
                QVERIFY2(spur >= 1 && spur <= 4, qPrintable(QStringLiteral("lane %1").arg(spur)));
                QCOMPARE(q.value(3).toInt(), 1);
                QCOMPARE(q.value(4).toInt(), 1);
                QCOMPARE(q.value(5).toInt(), 0);
                gelesen[spur].emplace_back(q.value(1).toInt(), qint64(std::llround(q.value(2).toDouble() * 1000.0)));
            }
            QCOMPARE(zeilen, m_runden);
            for (int s = 1; s <= 4; ++s) {
                QCOMPARE(int(gelesen[s].size()), m_soll[s]);
                for (int k = 1; k <= m_soll[s]; ++k) {
                    const auto &[runde, ms] = gelesen[s][size_t(k - 1)];
                    QCOMPARE(runde, k);
                    QVERIFY2(ms == m_plan.runde(s, k),
                             qPrintable(QStringLiteral("lane %1 lap %2: track %3 ms, stored %4 ms")
                                            .arg(s).arg(k).arg(m_plan.runde(s, k)).arg(ms)));
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    int m_runden = 0;
    Plan m_plan;
    ProSpur<int> m_soll{};
};

ZK_TEST_MAIN(E2eEinzelrennen)
#include "e2e_einzelrennen.moc"
