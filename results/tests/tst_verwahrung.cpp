// A result that cannot be stored is kept, never thrown away: faults are
// injected into the real storing path (a full database by max_page_count, a
// read-only file, a database replaced by text).  The result is kept in
// memory and in a side file, the user is told where and may try again, save
// it elsewhere or wait; the next storing and the next start store it.  No
// valid file is renamed or changed on the way.  A heat broken off by the
// program's end is kept the same way and offered at the next start.
#include "results/tests/ErgebnisTestHilfe.h"
#include "race/RennZustand.h"
#include "results/Verwahrung.h"
#include "shell/Datenordner.h"
#include "shell/testsupport/ZkTest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

using namespace ergtest;
using Auswertung::SerienLauf;
using Auswertung::SerienTeilnehmer;

namespace {
enum class Fehlerart { Voll, Schreibgeschuetzt, KeineDatenbank };

QString vwDbPfad()
{
    return Datenordner::datei(modDB::dateiName());
}

QByteArray vwInhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lane laps of 2.1 s + lane/1000 + lap/10000, so every lap time is its own.
LaufErgebnis vwRennen(int runden, const QString &zusatz = QString())
{
    std::vector<SpurErgebnis> spuren;
    for (int s = 1; s <= 4; ++s) {
        SpurErgebnis sp = spur(s, QStringLiteral("Fahrer %1").arg(s) + zusatz, runden - s, 2.1, QString::number(s));
        for (int k = 1; k <= sp.runden; ++k)
            sp.rundenDaten[size_t(k)].Zeit = 2.1 + s / 1000.0 + k / 10000.0;
        spuren.push_back(sp);
    }
    return lauf(std::move(spuren));
}

// The lap times of race `rennId` as "lane/lap=ms" lines.
QStringList vwRundenInDb(qint64 rennId)
{
    QStringList r;
    QSqlQuery q(QSqlDatabase::database(cn()));
    q.prepare(
        QStringLiteral("SELECT SpurNr, Runde, Rundenzeit FROM ZeitTab WHERE rennenid = ? ORDER BY SpurNr, Runde"));
    q.addBindValue(rennId);
    q.exec();
    while (q.next())
        r << QStringLiteral("%1/%2=%3")
                 .arg(q.value(0).toInt())
                 .arg(q.value(1).toInt())
                 .arg(q.value(2).toDouble(), 0, 'f', 4);
    return r;
}

QStringList vwRundenIn(const LaufErgebnis &e)
{
    QStringList r;
    for (const SpurErgebnis &s : e.spuren)
        for (int k = 1; k <= s.runden; ++k)
            r << QStringLiteral("%1/%2=%3").arg(s.spur).arg(k).arg(s.rundenDaten[size_t(k)].Zeit, 0, 'f', 4);
    return r;
}

QStringList vwSeitendateien(const QString &ordner = Verwahrung::Ordner())
{
    return QDir(ordner).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

qint64 vwLetztesRennen()
{
    return wert(QStringLiteral("SELECT max(id) FROM Rennen")).toLongLong();
}
} // namespace
Q_DECLARE_METATYPE(Fehlerart)
Q_DECLARE_METATYPE(Verwahrung::Entscheidung)

class TstVerwahrung : public QObject {
    Q_OBJECT
    QStringList gemeldet, mitgeteilt;
    QList<Verwahrung::Wahl> antworten; // given in turn; then Später

    // A fault in the real storing path; the valid file's bytes (after the
    // database was closed) for the check that nothing changes them.
    QByteArray fehlerEinbauen(Fehlerart art)
    {
        switch (art) {
        case Fehlerart::Voll: {
            // The file may grow by two pages, then a filler takes them: a
            // storing that needs a new page finds the disk full (rows that
            // fit into a page's free room still go in, as on a full disk).
            const qint64 seiten = wert(QStringLiteral("PRAGMA page_count")).toLongLong();
            dbtest::sql(QStringLiteral("CREATE TABLE IF NOT EXISTS Fueller (x BLOB)"));
            dbtest::sql(QStringLiteral("PRAGMA max_page_count = %1").arg(seiten + 2));
            QSqlQuery q(QSqlDatabase::database(cn()));
            for (int groesse : {4000, 500, 50, 1})
                for (int i = 0;
                     i < 10000 && q.exec(QStringLiteral("INSERT INTO Fueller VALUES (randomblob(%1))").arg(groesse));
                     ++i) { }
            return {};
        }
        case Fehlerart::Schreibgeschuetzt: {
            modDB::DatenbankSchliessen();
            const QByteArray vorher = vwInhalt(vwDbPfad());
            QFile::setPermissions(vwDbPfad(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            // Root writes read-only files: the file is opened read-only, as a
            // read-only data folder has it opened.
            QString fehler;
            if (!zkdb::öffnen(cn(), vwDbPfad(), true, false, &fehler))
                qWarning("%s", qPrintable(fehler));
            return vorher;
        }
        case Fehlerart::KeineDatenbank: {
            modDB::DatenbankSchliessen();
            const QByteArray gültig = vwInhalt(vwDbPfad());
            QFile f(vwDbPfad());
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write("Das ist eine Einkaufsliste, keine Datenbank.\n");
            f.close();
            modDB::DateiTest();
            return gültig;
        }
        }
        return {};
    }

    // The fault is gone (space freed, write access back, the database put
    // back by the user).
    void fehlerBeheben(Fehlerart art, const QByteArray &gültig)
    {
        switch (art) {
        case Fehlerart::Voll:
            dbtest::sql(QStringLiteral("PRAGMA max_page_count = 1073741823"));
            break;
        case Fehlerart::Schreibgeschuetzt:
            zkdb::schließen(cn());
            QVERIFY(vwInhalt(vwDbPfad()) == gültig);
            QFile::setPermissions(vwDbPfad(), QFile::ReadOwner | QFile::WriteOwner);
            modDB::DateiTest();
            break;
        case Fehlerart::KeineDatenbank: {
            QCOMPARE(vwInhalt(vwDbPfad()), QByteArray("Das ist eine Einkaufsliste, keine Datenbank.\n"));
            QFile f(vwDbPfad());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(gültig);
            f.close();
            modDB::DateiTest();
            break;
        }
        }
        QVERIFY(zkdb::istOffen(cn()));
    }

private slots:
    void init()
    {
        RennZustandZurücksetzen();
        frisch();
        rennartSetzen(false, true);
        Setup.RennBenennung = QStringLiteral("Abendlauf");
        Verwahrung::Vergessen();
        QFile::remove(Verwahrung::Ordner());
        QDir(Verwahrung::Ordner()).removeRecursively();
        Einstellungsspeicher::schreiben(frmA.strqzlini, QStringLiteral("Allgemein"),
                                        QStringLiteral("UngespeichertAnderswo"), QString());
        gemeldet.clear();
        mitgeteilt.clear();
        antworten.clear();
        Verwahrung::Melden = [this](const QString &text) {
            gemeldet << text;
            return antworten.isEmpty() ? Verwahrung::Wahl::Behalten : antworten.takeFirst();
        };
        Verwahrung::Mitteilen = [this](const QString &text) { mitgeteilt << text; };
        Verwahrung::OrdnerWählen = nullptr;
    }
    void cleanup() { QFile::setPermissions(vwDbPfad(), QFile::ReadOwner | QFile::WriteOwner); }

    // The race is kept in memory and in a side file, the message says why
    // and where; the database is not touched.  After the fault is gone the
    // next start offers it and Yes stores it with every lap.
    void nichtGespeichertWirdVerwahrtUndBeimStartAngeboten_data()
    {
        QTest::addColumn<Fehlerart>("art");
        QTest::newRow("Datenbank voll") << Fehlerart::Voll;
        QTest::newRow("Datei schreibgeschützt") << Fehlerart::Schreibgeschuetzt;
        QTest::newRow("Datenbank durch Text ersetzt") << Fehlerart::KeineDatenbank;
    }
    void nichtGespeichertWirdVerwahrtUndBeimStartAngeboten()
    {
        QFETCH(Fehlerart, art);
        QVERIFY(Auswertung::DatensatzLaufErSpeichern(vwRennen(6, QStringLiteral(" vorher"))) > 0);
        const qint64 rennenVorher = anzahl(QStringLiteral("Rennen"));
        const QString andereVorher = dbtest::zeilenAusserRennen(0);

        const QByteArray gültig = fehlerEinbauen(art);
        const LaufErgebnis e = vwRennen(400);
        QCOMPARE(Auswertung::DatensatzLaufErSpeichern(e), qint64(0));

        // Kept, in memory and in one side file, and said so.
        QCOMPARE(int(Verwahrung::alle().size()), 1);
        const QStringList dateien = vwSeitendateien();
        QCOMPARE(dateien.size(), 1);
        const QString datei = QDir(Verwahrung::Ordner()).filePath(dateien[0]);
        QCOMPARE(gemeldet.size(), 1);
        QVERIFY2(gemeldet[0].contains(QDir::toNativeSeparators(datei)), qPrintable(gemeldet[0]));
        QVERIFY(gemeldet[0].contains(QStringLiteral("Fahrer 1: 399")));
        QVERIFY(fehlerLog().contains(QStringLiteral("DatensatzLaufErSpeichern")));
        const std::optional<Auswertung::Speicherauftrag> gelesen = Verwahrung::Entpacken(vwInhalt(datei));
        QVERIFY(gelesen.has_value());
        QCOMPARE(vwRundenIn(gelesen->lauf), vwRundenIn(e));

        // A new start after the fault is gone: offered, Yes stores it.
        fehlerBeheben(art, gültig);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(anzahl(QStringLiteral("Rennen")), rennenVorher);
        QCOMPARE(dbtest::zeilenAusserRennen(0), andereVorher);
        Verwahrung::Vergessen();
        QStringList fragen;
        Verwahrung::Anbieten([&](const QString &f) {
            fragen << f;
            return Verwahrung::Entscheidung::Speichern;
        });
        QCOMPARE(fragen.size(), 1);
        QVERIFY2(fragen[0].contains(QStringLiteral("\"Abendlauf\"")), qPrintable(fragen[0]));
        QCOMPARE(anzahl(QStringLiteral("Rennen")), rennenVorher + 1);
        const qint64 id = vwLetztesRennen();
        QCOMPARE(vwRundenInDb(id), vwRundenIn(e));
        QCOMPARE(anzahl(QStringLiteral("Ergebnis"), QStringLiteral("rennenid = %1").arg(id)), qint64(4));
        QCOMPARE(wert(QStringLiteral("SELECT name FROM Rennen WHERE id = %1").arg(id)).toString(),
                 QStringLiteral("Abendlauf"));
        QVERIFY(vwSeitendateien().isEmpty());
        QVERIFY(mitgeteilt.isEmpty());
        // Offered once only.
        fragen.clear();
        Verwahrung::Anbieten([&](const QString &f) {
            fragen << f;
            return Verwahrung::Entscheidung::Speichern;
        });
        QVERIFY(fragen.isEmpty());
    }

    // "Erneut versuchen" after space was freed stores at once; a result
    // left waiting is stored by the next storing, before it and in order.
    void wiederholenUndNaechstesSpeichern()
    {
        const QByteArray gültig = fehlerEinbauen(Fehlerart::Voll);
        // Refused twice: the first is waited for ("Später").
        QCOMPARE(Auswertung::DatensatzLaufErSpeichern(vwRennen(80, QStringLiteral(" a"))), qint64(0));
        // The second: space is freed while the message shows, then "Erneut
        // versuchen" stores both.
        Verwahrung::Melden = [&](const QString &text) {
            gemeldet << text;
            if (gemeldet.size() == 2) {
                fehlerBeheben(Fehlerart::Voll, gültig);
                return Verwahrung::Wahl::Wiederholen;
            }
            return Verwahrung::Wahl::Behalten;
        };
        const qint64 id = Auswertung::DatensatzLaufErSpeichern(vwRennen(90, QStringLiteral(" b")));
        QCOMPARE(gemeldet.size(), 2);
        QVERIFY(id > 0);
        QVERIFY(Verwahrung::alle().empty());
        QVERIFY(vwSeitendateien().isEmpty());
        // In the order driven: the first kept race has the lower id.
        QCOMPARE(wert(QStringLiteral("SELECT rennenid FROM Ergebnis WHERE Fahrer = 'Fahrer 1 a'")).toLongLong(),
                 id - 1);
        QCOMPARE(anzahl(QStringLiteral("ZeitTab"), QStringLiteral("rennenid = %1").arg(id)), qint64(89 + 88 + 87 + 86));

        // Kept again; the next race stored takes it along first.
        fehlerEinbauen(Fehlerart::Voll);
        QCOMPARE(Auswertung::DatensatzLaufErSpeichern(vwRennen(70, QStringLiteral(" c"))), qint64(0));
        QCOMPARE(int(Verwahrung::alle().size()), 1);
        fehlerBeheben(Fehlerart::Voll, {});
        const qint64 danach = Auswertung::DatensatzLaufErSpeichern(vwRennen(10, QStringLiteral(" d")));
        QCOMPARE(danach, id + 2);
        QCOMPARE(wert(QStringLiteral("SELECT rennenid FROM Ergebnis WHERE Fahrer = 'Fahrer 1 c'")).toLongLong(),
                 id + 1);
        QVERIFY(Verwahrung::alle().empty());
        QVERIFY(vwSeitendateien().isEmpty());
    }

    // A series whose first heat cannot be stored: the heat is kept; when
    // the second is stored, the first goes first, begins the record, and
    // both heats are under that one record of the race night.
    void serienlaufBleibtInSeinerSerie()
    {
        rennartSetzen(true, true);
        RennAbend().Beginnen(RennArt::Serienrennen);
        const QByteArray gültig = fehlerEinbauen(Fehlerart::Voll);
        SerienLauf s1;
        for (int i = 1; i <= 2; ++i) {
            SerienTeilnehmer t;
            t.name = QStringLiteral("Fahrer %1").arg(i);
            t.gesRunden = 80 - i;
            t.gesZeit = (80 - i) * 2.1;
            t.platz = i;
            s1.teilnehmer.push_back(t);
        }
        LaufErgebnis h1 = lauf(
            {spur(1, QStringLiteral("Fahrer 1"), 379, 2.1), spur(2, QStringLiteral("Fahrer 2"), 378, 2.1)}, true, 1, 1);
        h1.rennNr = RennAbend().rennNr();
        QVERIFY(!Auswertung::SerienLaufSpeichern(h1, s1));
        QCOMPARE(RennAbend().rennId(), qint64(0));
        QCOMPARE(int(Verwahrung::alle().size()), 1);
        fehlerBeheben(Fehlerart::Voll, gültig);
        LaufErgebnis h2 = lauf(
            {spur(1, QStringLiteral("Fahrer 2"), 5, 2.1), spur(2, QStringLiteral("Fahrer 1"), 5, 2.1)}, true, 2, 1);
        h2.rennNr = RennAbend().rennNr();
        QVERIFY(Auswertung::SerienLaufSpeichern(h2, s1));
        const qint64 id = RennAbend().rennId();
        QVERIFY(id > 0);
        QCOMPARE(anzahl(QStringLiteral("Rennen"), QStringLiteral("id > 0")), qint64(1));
        QCOMPARE(anzahl(QStringLiteral("FahrerLaufErgTab"), QStringLiteral("rennenid = %1 AND LaufNr = 1").arg(id)),
                 qint64(2));
        QCOMPARE(anzahl(QStringLiteral("FahrerLaufErgTab"), QStringLiteral("rennenid = %1 AND LaufNr = 2").arg(id)),
                 qint64(2));
        QCOMPARE(anzahl(QStringLiteral("ZeitTab"), QStringLiteral("rennenid = %1").arg(id)), qint64(379 + 378 + 10));
        QVERIFY(vwSeitendateien().isEmpty());
    }

    // A series heat still kept takes a correction along, and a repeat of it
    // drops it: it is never stored twice, nor with its old values.
    void serienlaufKorrigiertOderWiederholt()
    {
        rennartSetzen(true, true);
        RennAbend().Beginnen(RennArt::Serienrennen);
        const QByteArray gültig = fehlerEinbauen(Fehlerart::Voll);
        SerienLauf sl;
        SerienTeilnehmer t;
        t.name = QStringLiteral("Fahrer 1");
        t.gesRunden = 79;
        t.platz = 1;
        sl.teilnehmer.push_back(t);
        LaufErgebnis h = lauf({spur(1, QStringLiteral("Fahrer 1"), 579, 2.1)}, true, 1, 1);
        h.rennNr = RennAbend().rennNr();
        QVERIFY(!Auswertung::SerienLaufSpeichern(h, sl));
        QCOMPARE(int(Verwahrung::alle().size()), 1);

        h.spuren[0].rundenGewertet = 80.5;
        h.rennNr = 0; // as the standing hands it over
        QVERIFY(Auswertung::SerienLaufGeändertSpeichern(h, sl));
        QCOMPARE(Verwahrung::alle().front().auftrag.lauf.spuren[0].rundenWert(), 80.5);
        const QStringList dateien = vwSeitendateien();
        QCOMPARE(dateien.size(), 1);
        const auto gelesen = Verwahrung::Entpacken(vwInhalt(QDir(Verwahrung::Ordner()).filePath(dateien[0])));
        QVERIFY(gelesen.has_value());
        QCOMPARE(gelesen->lauf.spuren[0].rundenWert(), 80.5);

        QVERIFY(Auswertung::SerienLaufLöschen(1, 1));
        QVERIFY(Verwahrung::alle().empty());
        QVERIFY(vwSeitendateien().isEmpty());
        fehlerBeheben(Fehlerart::Voll, gültig);
        QVERIFY(Verwahrung::Nachholen());
        QCOMPARE(anzahl(QStringLiteral("FahrerLaufErgTab")), qint64(0));
    }

    // The data folder takes no side file either: the message says the
    // result is in memory only; "Anderswo sichern" writes it and a CSV file
    // to the folder chosen, and the next start finds it there.
    void anderswoSichern()
    {
        QDir().mkpath(Datenordner::pfad());
        QFile sperre(Verwahrung::Ordner());
        QVERIFY(sperre.open(QIODevice::WriteOnly)); // a file where the folder would go
        sperre.close();
        QTemporaryDir woanders;
        QVERIFY(woanders.isValid());
        Verwahrung::OrdnerWählen = [&](const QString &) { return woanders.path(); };
        antworten = {Verwahrung::Wahl::Anderswo};
        const QByteArray gültig = fehlerEinbauen(Fehlerart::Voll);
        const LaufErgebnis e = vwRennen(300);
        QCOMPARE(Auswertung::DatensatzLaufErSpeichern(e), qint64(0));
        QCOMPARE(gemeldet.size(), 2); // once more after "Anderswo sichern", then Später
        QVERIFY2(gemeldet[0].contains(QStringLiteral("Anderswo sichern")), qPrintable(gemeldet[0]));
        QCOMPARE(vwSeitendateien(woanders.path()).size(), 1);
        const QStringList csv = QDir(woanders.path()).entryList({QStringLiteral("*.csv")}, QDir::Files);
        QCOMPARE(csv.size(), 1);
        const QString csvText = QString::fromUtf8(vwInhalt(QDir(woanders.path()).filePath(csv[0])));
        QVERIFY(csvText.contains(QStringLiteral("1;Fahrer 1;Auto Fahrer 1;299")));
        QCOMPARE(csvText.count(QStringLiteral("\r\n1;")), 299 + 1);
        QCOMPARE(mitgeteilt.size(), 1);
        QVERIFY(mitgeteilt[0].contains(QDir::toNativeSeparators(woanders.path())));

        fehlerBeheben(Fehlerart::Voll, gültig);
        QFile::remove(Verwahrung::Ordner());
        Verwahrung::Vergessen();
        int gefragt = 0;
        Verwahrung::Anbieten([&](const QString &) {
            ++gefragt;
            return Verwahrung::Entscheidung::Speichern;
        });
        QCOMPARE(gefragt, 1);
        QCOMPARE(vwRundenInDb(vwLetztesRennen()), vwRundenIn(e));
        QCOMPARE(anzahl(QStringLiteral("Rennen"), QStringLiteral("id > 0")), qint64(1));
        QVERIFY(vwSeitendateien(woanders.path()).isEmpty());
        QVERIFY(vwSeitendateien().isEmpty());
    }

    // A result kept in memory only gets its side file when the program
    // ends, if the data folder takes it by then.
    void nurImSpeicherBisZumEnde()
    {
        QFile sperre(Verwahrung::Ordner());
        QVERIFY(sperre.open(QIODevice::WriteOnly));
        sperre.close();
        const QByteArray gültig = fehlerEinbauen(Fehlerart::Voll);
        QCOMPARE(Auswertung::DatensatzLaufErSpeichern(vwRennen(300)), qint64(0));
        QVERIFY(Verwahrung::alle().front().dateien.isEmpty());
        QFile::remove(Verwahrung::Ordner());
        QVERIFY(!Verwahrung::LaufAbbruchSichern());
        QCOMPARE(vwSeitendateien().size(), 1);
        fehlerBeheben(Fehlerart::Voll, gültig);
    }

    // Torvex ends in the middle of a heat: the laps booked so far are
    // kept; the next start asks, Yes stores them as a race of their own, No
    // discards them, Cancel asks again at the following start.
    void abgebrochenerLaufBeimNaechstenStart_data()
    {
        QTest::addColumn<Verwahrung::Entscheidung>("antwort");
        QTest::newRow("speichern") << Verwahrung::Entscheidung::Speichern;
        QTest::newRow("verwerfen") << Verwahrung::Entscheidung::Verwerfen;
        QTest::newRow("später") << Verwahrung::Entscheidung::Offenlassen;
    }
    void abgebrochenerLaufBeimNaechstenStart()
    {
        QFETCH(Verwahrung::Entscheidung, antwort);
        DatenModul &d = Daten;
        d.ZAblauf = Phase::RennenLäuft;
        const LaufErgebnis e = vwRennen(12);
        for (const SpurErgebnis &s : e.spuren) {
            d.TeilnFahrer[s.spur] = s.fahrer;
            d.TeilnAuto[s.spur] = s.auto_;
            d.Runden[s.spur] = s.runden;
            d.GesamtZeit[s.spur] = s.gesamtZeit;
            d.RundenDaten[s.spur].assign(s.rundenDaten.begin(), s.rundenDaten.end());
            d.RundenDaten[s.spur].resize(2001);
        }
        QVERIFY(Verwahrung::LaufAbbruchSichern());
        d.ZAblauf = Phase::Ruhe;
        QCOMPARE(vwSeitendateien().size(), 1);
        QCOMPARE(anzahl(QStringLiteral("Rennen"), QStringLiteral("id > 0")), qint64(0));

        Verwahrung::Vergessen();
        QStringList fragen;
        Verwahrung::Anbieten([&](const QString &f) {
            fragen << f;
            return antwort;
        });
        QCOMPARE(fragen.size(), 1);
        QVERIFY2(fragen[0].contains(QStringLiteral("Fahrer 2: 10")), qPrintable(fragen[0]));
        const qint64 rennen = anzahl(QStringLiteral("Rennen"), QStringLiteral("id > 0"));
        QCOMPARE(rennen, antwort == Verwahrung::Entscheidung::Speichern ? 1 : 0);
        QCOMPARE(vwSeitendateien().size(), antwort == Verwahrung::Entscheidung::Offenlassen ? 1 : 0);
        if (antwort == Verwahrung::Entscheidung::Speichern)
            QCOMPARE(vwRundenInDb(vwLetztesRennen()), vwRundenIn(e));
    }

    // Nothing is kept of what is never stored, nor outside a heat.
    void nichtsZuSichern()
    {
        DatenModul &d = Daten;
        d.ZAblauf = Phase::RennenBereit;
        d.TeilnFahrer[1] = QStringLiteral("Anna");
        d.Runden[1] = 3;
        QVERIFY(!Verwahrung::LaufAbbruchSichern());
        d.ZAblauf = Phase::RennenLäuft;
        d.Zeittraining = true;
        QVERIFY(!Verwahrung::LaufAbbruchSichern());
        d.Zeittraining = false;
        d.Runden[1] = 0;
        QVERIFY(!Verwahrung::LaufAbbruchSichern());
        d.ZAblauf = Phase::Ruhe;
        QVERIFY(vwSeitendateien().isEmpty());
    }

    // A side file that is no such file stays where it is and is not offered.
    void fremdeDateiBleibtLiegen()
    {
        QDir().mkpath(Verwahrung::Ordner());
        const QString pfad = QDir(Verwahrung::Ordner()).filePath(QStringLiteral("Ergebnis kaputt.json"));
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"format\": \"etwas anderes\"}");
        f.close();
        int gefragt = 0;
        Verwahrung::Anbieten([&](const QString &) {
            ++gefragt;
            return Verwahrung::Entscheidung::Verwerfen;
        });
        QCOMPARE(gefragt, 0);
        QVERIFY(QFile::exists(pfad));
        QVERIFY(!Verwahrung::Entpacken(QByteArray("kein json")).has_value());
    }
};

ZK_TEST_MAIN(TstVerwahrung)
#include "tst_verwahrung.moc"
