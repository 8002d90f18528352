// A series continued after Torvex was killed, against the simulated track
// interface: 5 drivers, 4 lanes, 2 rounds, lap races of 3 laps.  The series
// runs once without interruption, and once on another data folder killed
// with SIGKILL twice: between the last heat of round 1 and the first of
// round 2, and in the middle of the second heat of round 2.  After each kill
// the program starts again on the same folder; the start names the series
// and its next heat, Yes opens the line-up window at that heat (the heat
// killed while running is driven again), and Start goes on.  The final
// standing is the uninterrupted run's, driver for driver, and the record
// dialog over it offers the same lane bests: the night's, taken over the
// kills, not only those of the heats after the last start.
//
// Each run of the program is a child process of this test (its own program,
// test function "kind", on the test clock); the test reads what the child
// reports on its standard output and kills it where it says it stands.
#include "app/tests/Kindlauf.h"
#include "app/tests/TorvexAufBahn.h"

#include "masterdata/FahrerDaten.h"
#include "masterdata/modDB.h"
#include "race/Rennabend.h"
#include "results/SerienStandSpeicher.h"
#include "series/Laufbildung.h"
#include "series/Teilnehmer.h"
#include "shell/Datenordner.h"

#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/types.h>

using namespace e2e;

namespace {
constexpr int WaSpuren = 4;
constexpr int WaFahrer = 5;
constexpr int WaRunden = 3;
const QByteArray WaKennung = "ZKWA";

// A child started by waKindLaufen works in the data and configuration
// folders of its run, not in fresh ones.
int wiederaufnahmeKindVorlauf(int, char **)
{
    const QString ordner = qEnvironmentVariable("ZK_WA_ORDNER");
    if (ordner.isEmpty())
        return -1;
    // The fresh folders are made once per process; they are not used, and
    // a child that is killed could not remove them.
    zktest::umgebung().remove();
    kindlauf::ordnerNehmen(ordner);
    return -1;
}

// The crossings of heat `lauf`, measured from the race clock's start `los`:
// lap times differ from heat to heat, driver to driver and lap to lap.
Plan waLaufPlanen(int lauf, qint64 los)
{
    Plan p;
    for (int s = 1; s <= WaSpuren; ++s) {
        const int id = LB.zelle(s, lauf);
        if (id <= 0)
            continue;
        qint64 z = los + 700 + 211 * s;
        p.zeit[s].push_back(z);
        for (int k = 1; k <= WaRunden; ++k) {
            z += rundenzeit(s, 1 + k + 3 * lauf + 17 * id) + 37 * ((id * 7 + lauf) % 11);
            p.zeit[s].push_back(z);
        }
    }
    return p;
}

void waMelden(const QString &zeile)
{
    kindlauf::melden(WaKennung, zeile);
}

// The question the start asks for the series kept in this folder's race
// database, read before the program opens it.
QString waGehalteneFrage()
{
    QString frage;
    const QString name = QStringLiteral("wa-vorab");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(Datenordner::pfad()).filePath(QStringLiteral("TorvexDatV1.mdb")));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT Stand FROM SerienStand")) && q.next())
                if (const std::optional<SerienStand> s = SerienStandEntpacken(q.value(0).toByteArray()))
                    frage = SerienStandSpeicher::Frage(*s);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return frage;
}

qint64 waZahl(const QString &sql, const QVariantList &werte = {})
{
    QSqlQuery q(QSqlDatabase::database(modDB::verbindungsName()));
    q.prepare(sql);
    for (const QVariant &w : werte)
        q.addBindValue(w);
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// What a child run reported: its "ZKWA|..." lines, everything it wrote, and
// whether it said it halted.
struct WaBericht {
    QStringList zeilen;
    QString ausgabe;
    bool angehalten = false;
};

// Runs this program as a child on the data folder `ordner` with `auftrag`
// ("neu" or "weiter", then ":ende", ":nach:<heat>" or ":in:<heat>").  A
// child that halts is killed with SIGKILL; any other must end passing.
WaBericht waKindLaufen(const QString &ordner, const QString &auftrag, const QString &erwartet = QString())
{
    const kindlauf::Bericht k = kindlauf::laufen({QStringLiteral("e2e_wiederaufnahme"),
                                                  WaKennung,
                                                  {{QStringLiteral("ZK_WA_ORDNER"), ordner},
                                                   {QStringLiteral("ZK_WA_AUFTRAG"), auftrag},
                                                   {QStringLiteral("ZK_WA_ERWARTET"), erwartet}},
                                                  QStringLiteral("halt"),
                                                  SIGKILL,
                                                  240000});
    WaBericht b{k.zeilen, k.ausgabe, k.signalGesendet};
    if (b.angehalten && !k.abgestürzt)
        b.ausgabe += QStringLiteral("\n(child ended on its own after halting)");
    if (!b.angehalten && !k.normalBeendet)
        b.ausgabe += QStringLiteral("\n(child failed: exit %1)").arg(k.exitCode);
    return b;
}

QStringList waMitAnfang(const QStringList &zeilen, const QString &anfang)
{
    QStringList r;
    for (const QString &z : zeilen)
        if (z.startsWith(anfang))
            r << z;
    return r;
}
} // namespace

class E2eWiederaufnahme : public QObject {
    Q_OBJECT
    TorvexAufBahn t;

    QWidget *aufstellung() { return TorvexAufBahn::fenster("frmStartaufstellung"); }
    QWidget *rennfenster() { return TorvexAufBahn::fenster("frmRennFenster"); }

    // ------------------------------------------------------------ the child

    [[noreturn]] void halten()
    {
        waMelden(QStringLiteral("halt"));
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < 60000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        std::fprintf(stderr, "not killed within a minute\n");
        std::_Exit(3);
    }

    // A new series from the setup window: 5 drivers, 2 rounds, 3 laps.
    void serieAufsetzen()
    {
        for (int i = 2; i <= WaFahrer; ++i) {
            const qint64 id = FahrerDaten::NeuerFahrer();
            QVERIFY(id > 0);
            FahrerDaten::NameSchreiben(id, QStringLiteral("Fahrer %1").arg(i));
        }
        QWidget *setup = t.setupÖffnen();
        QVERIFY(setup);
        QVERIFY(TorvexAufBahn::klicken(setup, "optRennen"));
        TorvexAufBahn::kind<QAbstractButton>(setup, "optSerienrennen")->click();
        QVERIFY(TorvexAufBahn::klicken(setup, "optReRunden"));
        QVERIFY(TorvexAufBahn::eintippen(setup, "txtRenndauer", QString::number(WaRunden)));
        QVERIFY(TorvexAufBahn::wählen(setup, "combRennendeRunden", 2));
        QVERIFY(TorvexAufBahn::eintippen(setup, "txtWiederholungenSR", QStringLiteral("2")));
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdTeilnWählen"));
        t.schritt(100);
        QWidget *fahrer = TorvexAufBahn::fenster("frmFahrerDaten");
        QVERIFY(fahrer && fahrer->isVisible());
        auto *liste = TorvexAufBahn::kind<QListWidget>(fahrer, "lstFahrer");
        for (int i = 0; i < WaFahrer; ++i) {
            QVERIFY(liste->count() >= 1);
            liste->setCurrentRow(0);
            QTest::keyClick(liste, Qt::Key_Return);
        }
        QVERIFY(TorvexAufBahn::klicken(fahrer, "cmdBeenden"));
        t.schritt(300);
        QCOMPARE(int(TN.AnzTeilnehmer), WaFahrer);
        QApplication::setActiveWindow(setup);
        t.schritt(300);
        QVERIFY(TorvexAufBahn::klicken(setup, "cmdStartRennen"));
        t.schritt(100);
        QWidget *gruppen = TorvexAufBahn::fenster("frmGruppenEinteilung");
        QVERIFY(gruppen && gruppen->isVisible());
        QVERIFY(TorvexAufBahn::klicken(gruppen, "cmdWeiter"));
        t.schritt(300);
        QVERIFY(aufstellung() && aufstellung()->isVisible());
        QCOMPARE(int(Daten.LaufNr), 0);
        QCOMPARE(int(LB.MaxLäufe), 2 * int(LB.LäufeProDurchgang));
    }

    // After Yes at the start: the line-up window shows the standing and the
    // line-up of heat `lauf`, and Start is the way on.
    void fortsetzungPrüfen(const QString &frage, int durchgang, int lauf)
    {
        QVERIFY2(t.meldungen.contains(frage), qPrintable(t.meldungen.join(QLatin1Char('\n'))));
        QVERIFY2(frage.contains(QStringLiteral("Durchgang %1, nächster Lauf %2").arg(durchgang).arg(lauf)),
                 qPrintable(frage));
        QWidget *auf = aufstellung();
        QVERIFY(auf && auf->isVisible());
        QCOMPARE(RennAbend().art(), RennArt::Serienrennen);
        QVERIFY(RennAbend().rennId() > 0);
        QCOMPARE(int(TN.AnzTeilnehmer), WaFahrer);
        QCOMPARE(int(Daten.LaufNr), lauf - 1);
        QCOMPARE(int(Daten.LaufZaehler), lauf - 1);
        for (int s = 1; s <= WaSpuren; ++s) {
            auto *box = TorvexAufBahn::kind<QLineEdit>(auf, qPrintable(QStringLiteral("txtFahrer_%1").arg(s)));
            QVERIFY(box && box->isVisible());
            const int id = LB.zelle(s, lauf);
            QCOMPARE(box->text(), id > 0 ? TeilnehmerName(int16_t(id)) : QStringLiteral(" "));
        }
        auto *start = TorvexAufBahn::kind<QAbstractButton>(auf, "cmdStart");
        QVERIFY(start && start->isVisible());
        QCOMPARE(start->text(), QStringLiteral("&") + modT::text(252));
        // Nothing to repeat, and no pause that would start the heat alone.
        QVERIFY(!TorvexAufBahn::kind<QAbstractButton>(auf, "cmdWiederholen")->isVisible());
        t.schritt(3000);
        QCOMPARE(int(Daten.LaufNr), lauf - 1);
        QVERIFY(auf->isVisible());
    }

    // Heat LaufNr after Start, to the line-up; with `halbHalten` the child
    // halts in its middle, laps booked and the heat running.
    void laufFahren(bool halbHalten)
    {
        const int lauf = Daten.LaufNr;
        const qint64 start = t.ampelstart();
        QVERIFY(start > 0);
        // The lanes' times run from the race clock's start, the first tick
        // after the go: the plan is laid from there, so that every run of
        // the series drives the same times.
        qint64 los = std::llround(RennFenster.LaufdauerTimerRennbeginn * 1000.0);
        for (int i = 0; i < 3 && los < start; ++i) {
            t.schritt(100);
            los = std::llround(RennFenster.LaufdauerTimerRennbeginn * 1000.0);
        }
        QVERIFY(los >= start && los <= start + 300);
        const Plan plan = waLaufPlanen(lauf, los);
        if (halbHalten) {
            t.durchfahrtenBis(plan, los + 5000);
            QCOMPARE(Daten.ZAblauf, Phase::RennenLäuft);
            int runden = 0;
            for (int s = 1; s <= WaSpuren; ++s)
                runden += Daten.Runden[s];
            QVERIFY(runden > 0);
            halten();
        }
        const size_t vorher = t.ergebnisse.size();
        t.fahren(plan, los + 120000);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(t.ergebnisse.size(), vorher + 1);
        QVERIFY(TorvexAufBahn::klicken(rennfenster(), "cmdweiter"));
        for (int i = 0; i < 100 && !(aufstellung() && aufstellung()->isVisible()); ++i)
            t.schritt(100);
        QVERIFY(aufstellung() && aufstellung()->isVisible());
    }

    // The record dialog over the final standing: each lane's best lap of
    // the whole series (no best is stored for the track yet), and the
    // track record.  Reported, then closed.
    void rekordeMelden()
    {
        t.schritt(300);
        QWidget *rek = TorvexAufBahn::fenster("frmRekordeEintragen");
        QVERIFY2(rek && rek->isVisible(), "no record dialog over the final standing");
        QVERIFY(rek->isModal());
        ProSpur<qint64> beste{};
        for (int lauf = 1; lauf <= LB.MaxLäufe; ++lauf) {
            const Plan p = waLaufPlanen(lauf, 0);
            for (int s = 1; s <= WaSpuren; ++s)
                for (int k = 1; k < int(p.zeit[s].size()); ++k)
                    if (beste[s] == 0 || p.runde(s, k) < beste[s])
                        beste[s] = p.runde(s, k);
        }
        qint64 bahn = 0;
        for (int s = 1; s <= WaSpuren; ++s) {
            auto *zeit = TorvexAufBahn::kind<QLineEdit>(rek, qPrintable(QStringLiteral("txtZeit_%1").arg(s)));
            auto *name = TorvexAufBahn::kind<QLineEdit>(rek, qPrintable(QStringLiteral("txtName_%1").arg(s)));
            QVERIFY(zeit && name && zeit->isVisible());
            QCOMPARE(zeit->text(), QLocale().toString(beste[s] / 1000.0, 'f', 3));
            waMelden(QStringLiteral("rekord|%1|%2|%3").arg(s).arg(zeit->text(), name->text()));
            if (bahn == 0 || beste[s] < bahn)
                bahn = beste[s];
        }
        auto *bahnZeit = TorvexAufBahn::kind<QLineEdit>(rek, "txtZeit_0");
        QVERIFY(bahnZeit && bahnZeit->isVisible());
        QCOMPARE(bahnZeit->text(), QLocale().toString(bahn / 1000.0, 'f', 3));
        waMelden(QStringLiteral("bahnrekord|%1|%2")
                     .arg(bahnZeit->text(), TorvexAufBahn::kind<QLineEdit>(rek, "txtName_0")->text()));
        QVERIFY(TorvexAufBahn::klicken(rek, "cmdAbbrechen"));
        t.schritt(100);
        QVERIFY(!rek->isVisible());
    }

    // The final standing as the participant list holds it, and what the
    // race database holds of the series.
    void standMelden()
    {
        for (int i = 1; i <= TN.AnzTeilnehmer; ++i) {
            const TeilnehmerEintrag &e = TN.Teilnehmer[size_t(i)];
            waMelden(QStringLiteral("stand|%1|%2|%3|%4|%5")
                         .arg(i)
                         .arg(e.ID)
                         .arg(e.Name)
                         .arg(e.SummeRunden, 0, 'f', 3)
                         .arg(std::llround(e.SummeZeit * 1000.0)));
        }
        const qint64 id = RennAbend().rennId();
        waMelden(QStringLiteral("db|%1|%2|%3")
                     .arg(waZahl(QStringLiteral("SELECT count(*) FROM Rennen WHERE id > 0")))
                     .arg(waZahl(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT durchgang, LaufNr FROM ZeitTab "
                                                "WHERE rennenid = ?)"),
                                 {id}))
                     .arg(waZahl(QStringLiteral("SELECT count(*) FROM ZeitTab WHERE rennenid = ?"), {id})));
    }

private slots:
    // One run of the program, as the parent's test asks for it.
    void kind()
    {
        const QString auftrag = qEnvironmentVariable("ZK_WA_AUFTRAG");
        if (auftrag.isEmpty())
            QSKIP("runs only as a child of fortsetzenNachKill");
        const QStringList teile = auftrag.split(QLatin1Char(':'));
        const bool neu = teile.value(0) == QLatin1String("neu");
        const QString halt = teile.value(1);
        const int haltLauf = teile.value(2).toInt();
        t.einrichten(WaSpuren);
        if (QTest::currentTestFailed())
            return;
        QString frage;
        if (!neu) {
            frage = waGehalteneFrage();
            QVERIFY2(!frage.isEmpty(), "no series kept in the race database");
            t.jaAuf << frage;
        }
        t.programmStarten();
        if (QTest::currentTestFailed())
            return;
        // Settings of the club, kept in its settings store (the test's
        // store starts from the factory settings in every run).
        frmA.parLrMitNeustart = true;
        frmA.parSRMitQuali = 0;
        frmA.parSRAnzGesamtRunden = 0;
        int ersterDurchgang = 1;
        if (neu) {
            serieAufsetzen();
        } else {
            const QStringList erwartet = qEnvironmentVariable("ZK_WA_ERWARTET").split(QLatin1Char(' '));
            ersterDurchgang = erwartet.value(0).toInt();
            fortsetzungPrüfen(frage, ersterDurchgang, erwartet.value(1).toInt());
        }
        if (QTest::currentTestFailed())
            return;
        waMelden(QStringLiteral("plan|%1|%2").arg(LB.LäufeProDurchgang).arg(LB.MaxLäufe));
        QWidget *auf = aufstellung();
        bool erster = true;
        while (true) {
            QVERIFY(TorvexAufBahn::klicken(auf, "cmdStart"));
            t.fluss();
            if (Daten.LaufNr == 0)
                break; // Start at the final standing ended the series
            const int lauf = Daten.LaufNr;
            if (erster)
                QCOMPARE(int(Daten.Durchgang), ersterDurchgang);
            erster = false;
            QCOMPARE(int(Daten.Durchgang), lauf > LB.LäufeProDurchgang ? 2 : 1);
            laufFahren(halt == QLatin1String("in") && lauf == haltLauf);
            if (QTest::currentTestFailed())
                return;
            if (halt == QLatin1String("nach") && lauf == haltLauf)
                halten();
            if (Daten.LaufZaehler == LB.MaxLäufe)
                rekordeMelden();
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(Daten.ZAblauf, Phase::SerieBeendet);
        standMelden();
        QVERIFY2(TorvexAufBahn::fehlerLog().isEmpty(), qPrintable(TorvexAufBahn::fehlerLog()));
    }

    // The series once without interruption, once killed between two heats
    // and once in a heat: the same final standing and the same records.
    void fortsetzenNachKill()
    {
        if (!qEnvironmentVariableIsEmpty("ZK_WA_AUFTRAG"))
            QSKIP("the child runs only its own part");
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        const QString ganz = ordner.filePath(QStringLiteral("ganz"));
        const QString unterbrochen = ordner.filePath(QStringLiteral("unterbrochen"));

        const WaBericht soll = waKindLaufen(ganz, QStringLiteral("neu:ende"));
        const QStringList plan = waMitAnfang(soll.zeilen, QStringLiteral("plan|"));
        QVERIFY2(plan.size() == 1 && !waMitAnfang(soll.zeilen, QStringLiteral("db|")).isEmpty(),
                 qPrintable(soll.ausgabe));
        const int proDurchgang = plan[0].section(QLatin1Char('|'), 1, 1).toInt();
        const int läufe = plan[0].section(QLatin1Char('|'), 2, 2).toInt();
        QVERIFY2(proDurchgang >= 3 && läufe == 2 * proDurchgang, qPrintable(plan[0]));

        // Killed after the last heat of round 1 was stored.
        const WaBericht eins = waKindLaufen(unterbrochen, QStringLiteral("neu:nach:%1").arg(proDurchgang));
        QVERIFY2(eins.angehalten, qPrintable(eins.ausgabe));
        // Started again: round 2 begins with its first heat; killed in the
        // middle of its second.
        const WaBericht zwei = waKindLaufen(unterbrochen, QStringLiteral("weiter:in:%1").arg(proDurchgang + 2),
                                            QStringLiteral("2 %1").arg(proDurchgang + 1));
        QVERIFY2(zwei.angehalten, qPrintable(zwei.ausgabe));
        // Started again: that heat is driven again, then the rest.
        const WaBericht drei = waKindLaufen(unterbrochen, QStringLiteral("weiter:ende"),
                                            QStringLiteral("2 %1").arg(proDurchgang + 2));
        QVERIFY2(!drei.angehalten && !waMitAnfang(drei.zeilen, QStringLiteral("db|")).isEmpty(),
                 qPrintable(drei.ausgabe));

        qInfo("%s", qPrintable(drei.zeilen.join(QLatin1Char('\n'))));
        const QStringList standSoll = waMitAnfang(soll.zeilen, QStringLiteral("stand|"));
        QCOMPARE(standSoll.size(), WaFahrer);
        QCOMPARE(waMitAnfang(drei.zeilen, QStringLiteral("stand|")), standSoll);
        const QStringList rekordeSoll = waMitAnfang(soll.zeilen, QStringLiteral("rekord|"))
                                        + waMitAnfang(soll.zeilen, QStringLiteral("bahnrekord|"));
        QCOMPARE(rekordeSoll.size(), WaSpuren + 1);
        QCOMPARE(waMitAnfang(drei.zeilen, QStringLiteral("rekord|"))
                     + waMitAnfang(drei.zeilen, QStringLiteral("bahnrekord|")),
                 rekordeSoll);
        // One race record with every heat once, as without the kills.
        const QStringList db = waMitAnfang(soll.zeilen, QStringLiteral("db|"));
        QCOMPARE(db[0].section(QLatin1Char('|'), 1, 2), QStringLiteral("1|%1").arg(läufe));
        QCOMPARE(waMitAnfang(drei.zeilen, QStringLiteral("db|")), db);
    }
};

ZK_TEST_MAIN_MIT_VORLAUF(E2eWiederaufnahme, wiederaufnahmeKindVorlauf)
#include "e2e_wiederaufnahme.moc"
