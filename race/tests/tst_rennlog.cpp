// The race log "RennenLog.csv": which races write it, the line layout, the
// 30-line buffer, the write-outs at the end of a heat and at an abort, its
// deletion, and a folder that cannot be written for a while: no line is
// lost and none comes out of order.
#include "race/RennLog.h"
#include "race/tests/EingriffFixture.h"
#include "shell/Datenordner.h"
#include "shell/modError.h"
#include "shell/testsupport/ZkTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <unistd.h>

using namespace eingriffTest;
using rennTest::Strecke;

namespace {
QStringList dateiZeilen()
{
    QFile f(RennLog::dateiPfad());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList z = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

// A line without its time of day.
QString ohneZeit(const QString &zeile)
{
    return zeile.section(QLatin1Char(';'), 1);
}

// Fields of a line: each is followed by ";".
int felder(const QString &zeile)
{
    return int(zeile.count(QLatin1Char(';')));
}

QString fehlerLog()
{
    QFile f(modError::dateiPfad());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The data folder cannot be written (and the log file in it neither).
// Root is not stopped by file modes: there a directory takes the file's
// place, which nobody can open for writing.
class Schreibschutz {
public:
    Schreibschutz()
    {
        m_ordner = Datenordner::pfad();
        m_datei = RennLog::dateiPfad();
        m_weg = QDir(m_ordner).absoluteFilePath(QStringLiteral("../RennenLog.beiseite"));
        // "Fehler.txt" lies in the same folder: it exists before the folder
        // locks, as it would in a club's data folder.
        if (!QFile::exists(modError::dateiPfad()))
            modError::melden(QStringLiteral("tst_rennlog "), QStringLiteral("Schreibschutz"), 0);
        if (geteuid() == 0) {
            if (QFile::exists(m_datei))
                QVERIFY(QFile::rename(m_datei, m_weg));
            QVERIFY(QDir().mkdir(m_datei));
        } else {
            if (QFile::exists(m_datei))
                QFile::setPermissions(m_datei, QFile::ReadOwner | QFile::ReadGroup);
            QFile::setPermissions(m_ordner, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    ~Schreibschutz() { aufheben(); }
    void aufheben()
    {
        if (m_aufgehoben)
            return;
        m_aufgehoben = true;
        if (geteuid() == 0) {
            QDir().rmdir(m_datei);
            if (QFile::exists(m_weg))
                QFile::rename(m_weg, m_datei);
        } else {
            QFile::setPermissions(m_ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            if (QFile::exists(m_datei))
                QFile::setPermissions(m_datei, QFile::ReadOwner | QFile::WriteOwner);
        }
    }

private:
    QString m_ordner, m_datei, m_weg;
    bool m_aufgehoben = false;
};
} // namespace

class TstRennLog : public QObject {
    Q_OBJECT
    QStringList erwartet; // every line handed to the log, without its time

    // A series heat with the log wired as in the program.
    void serienlauf(bool serie, bool loggen, int runden = 3)
    {
        frisch(4);
        frmA.parEinzelrennen = !serie;
        frmA.parSerienRennen = serie;
        frmA.parSRLoggen = loggen;
        frmA.parDauerRundenrennen = int16_t(runden);
        Merkerbilden();
        Daten.LaufNr = 4;
        erwartet.clear();
        RennLogZeile = [this](const QString &art, int spur, const QString &name, const QString &zeit, double wert) {
            erwartet << ohneZeit(RennLog::ZeileBilden(art, spur, name, zeit, wert));
            RennLog::RennenLoggen(art, spur, name, zeit, wert);
        };
        Ablauf.RennLogSchreiben = [] { RennLog::RennLogSchreiben(); };
        Ablauf.AufstellungZeigen = [] {};
        Ablauf.IniAufstellung = [] {};
        heatStarten(Phase::RennenLäuft);
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale::c());
        RennLog::RennLogLöschen();
        QFile::remove(modError::dateiPfad());
    }

    void cleanup()
    {
        Steuerung().timer1()->stop();
        QLocale::setDefault(QLocale::c());
    }

    // Only a series race with the setting on writes the file.
    void welcheRennen_data()
    {
        QTest::addColumn<bool>("serie");
        QTest::addColumn<bool>("loggen");
        QTest::newRow("Serie mit parSRLoggen") << true << true;
        QTest::newRow("Serie ohne parSRLoggen") << true << false;
        QTest::newRow("Einzelrennen mit parSRLoggen") << false << true;
    }

    void welcheRennen()
    {
        QFETCH(bool, serie);
        QFETCH(bool, loggen);
        serienlauf(serie, loggen);
        Strecke strecke;
        strecke.spur(1, 550, 2000);
        strecke.spur(2, 650, 2500);
        bis(12000);
        strecke.stopp();
        QVERIFY(Daten.RennFertig);
        QCOMPARE(QFile::exists(RennLog::dateiPfad()), serie && loggen);
        QCOMPARE(RennLog::wartend(), QStringList());
    }

    // The end of the heat writes every line, "LaufEnde" the last; lap
    // lines carry six fields, race events five.
    void laufendeSchreibtAlles()
    {
        serienlauf(true, true);
        Strecke strecke;
        strecke.spur(1, 550, 2000);
        strecke.spur(2, 650, 2500);
        bis(12000);
        strecke.stopp();
        QVERIFY(Daten.RennFertig);
        const QStringList z = dateiZeilen();
        QVERIFY(z.size() > 5);
        QCOMPARE(z.first(), QStringLiteral("Logfile"));
        QCOMPARE(z.size() - 1, erwartet.size());
        for (int i = 1; i < z.size(); ++i)
            QCOMPARE(ohneZeit(z.at(i)), erwartet.at(i - 1));
        QVERIFY(z.at(1).contains(QStringLiteral(";LaufStart;LNr4;-1;")));
        QVERIFY(z.last().contains(QStringLiteral(";LaufEnde;LNr:4;-1;")));
        QCOMPARE(felder(z.last()), 5);
        QCOMPARE(felder(z.at(1)), 5);
        int runden = 0;
        for (const QString &zeile : z)
            if (zeile.contains(QStringLiteral(";ImpiO;"))) {
                QCOMPARE(felder(zeile), 6);
                ++runden;
            }
        QVERIFY(runden >= 4);
        // the time of day leads every line
        QVERIFY(QTime::fromString(z.at(1).section(QLatin1Char(';'), 0, 0), QStringLiteral("HH:mm:ss")).isValid());
    }

    void felderEinerZeile_data()
    {
        QTest::addColumn<double>("ieTmr");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QString>("ende");
        QTest::newRow("Runde") << 7.5 << 6 << ";ImpiO;Anna;3;12.345;7.500;";
        QTest::newRow("ohne Schnittstellenzeit") << 0.0 << 5 << ";ImpiO;Anna;3;12.345;";
        QTest::newRow("negative Schnittstellenzeit") << -1.0 << 5 << ";ImpiO;Anna;3;12.345;";
    }

    void felderEinerZeile()
    {
        QFETCH(double, ieTmr);
        QFETCH(int, anzahl);
        QFETCH(QString, ende);
        const QString z = RennLog::ZeileBilden(QStringLiteral("ImpiO"), 3, QStringLiteral("Anna"), QStringLiteral("12.345"), ieTmr);
        QCOMPARE(felder(z), anzahl);
        QVERIFY(z.endsWith(ende));
    }

    // One decimal mark in the whole file, the system's: impulse lines, race
    // events and detail lines alike, however the caller formatted them.  A
    // driver's name stays as it is.
    void einDezimalzeichen_data()
    {
        QTest::addColumn<QString>("sprache");
        QTest::newRow("C") << QStringLiteral("C");
        QTest::newRow("de_DE") << QStringLiteral("de_DE");
        QTest::newRow("fr_FR") << QStringLiteral("fr_FR");
    }
    void einDezimalzeichen()
    {
        QFETCH(QString, sprache);
        QLocale::setDefault(QLocale(sprache));
        const QString dp = QLocale().decimalPoint();
        const QRegularExpression fremd(QStringLiteral("\\d[%1]\\d").arg(dp == QLatin1String(".") ? QStringLiteral(",")
                                                                                                : QStringLiteral(".")));
        const QRegularExpression eigen(QStringLiteral("\\d[%1]\\d").arg(QRegularExpression::escape(dp)));
        // The lines as the callers hand them over.
        const QString imp = RennLog::ZeileBilden(QStringLiteral("ImpiO"), 3, QStringLiteral("Anna 2.0"),
                                                 QStringLiteral("12.345"), 7.5);
        QVERIFY2(imp.endsWith(QStringLiteral(";ImpiO;Anna 2.0;3;12") + dp + QStringLiteral("345;7") + dp
                              + QStringLiteral("500;")),
                 qPrintable(imp));
        const QString chaos = RennLog::ZeileBilden(QStringLiteral("ChaosAus"), -1, QStringLiteral("ChDa:3.50"),
                                                   QLocale().toString(81.25, 'f', 3), 0);
        QVERIFY2(chaos.endsWith(QStringLiteral(";ChaosAus;ChDa:3") + dp + QStringLiteral("50;-1;81") + dp
                                + QStringLiteral("250;")),
                 qPrintable(chaos));

        // A series heat written to the file.
        serienlauf(true, true, 100);
        Strecke strecke;
        strecke.spur(1, 550, 2000);
        strecke.spur(2, 650, 2500);
        bis(9000);
        strecke.stopp();
        Steuerung().Abbrechen();
        const QStringList z = dateiZeilen();
        QVERIFY(z.size() > 5);
        int zahlen = 0;
        for (int i = 1; i < z.size(); ++i) {
            const QStringList f = z.at(i).split(QLatin1Char(';'));
            QVERIFY(f.size() >= 6);
            const bool fahrer = f.at(3).toInt() >= 1 && f.at(1) != QLatin1String("'-");
            for (int k = fahrer ? 4 : 2; k < f.size(); ++k) {
                if (k == 3)
                    continue;
                QVERIFY2(!f.at(k).contains(fremd), qPrintable(z.at(i)));
                zahlen += f.at(k).contains(eigen) ? 1 : 0;
            }
        }
        QVERIFY(zahlen > 10);
    }

    // A lap below the minimum: "ImpNiO" and its two detail lines, each
    // detail in its field: the current and the previous interface time, then
    // the caution share and the lap time under test (name, lane, PC clock).
    void impNiODetails()
    {
        serienlauf(true, true, 100);
        impuls(1, 1500);
        impuls(1, 4000);
        impuls(1, 4300); // 0.3 s after the last counted crossing
        const QStringList w = RennLog::wartend();
        qsizetype k = -1;
        for (qsizetype i = 0; i < w.size(); ++i)
            if (w.at(i).contains(QStringLiteral(";ImpNiO;")))
                k = i;
        QVERIFY2(k >= 0 && k + 2 < w.size(), qPrintable(w.join(QLatin1Char('\n'))));
        const QStringList a = w.at(k + 1).split(QLatin1Char(';'));
        const QStringList b = w.at(k + 2).split(QLatin1Char(';'));
        QCOMPARE(felder(w.at(k + 1)), 5);
        QCOMPARE(felder(w.at(k + 2)), 5);
        QCOMPARE(a.at(1), QStringLiteral("'-"));
        QVERIFY2(a.at(2).startsWith(QStringLiteral("TmrAktl:")), qPrintable(w.at(k + 1)));
        QCOMPARE(a.at(3), QStringLiteral("1"));
        QVERIFY2(a.at(4).startsWith(QStringLiteral("TmrAlt:")), qPrintable(w.at(k + 1)));
        const double aktl = a.at(2).section(QLatin1Char(':'), 1).toDouble();
        const double alt = a.at(4).section(QLatin1Char(':'), 1).toDouble();
        QCOMPARE(qRound64((aktl - alt) * 1000), qint64(300));
        QCOMPARE(b.at(1), QStringLiteral("'-"));
        QCOMPARE(b.at(2), QStringLiteral("ChaDa:0.000"));
        QCOMPARE(b.at(3), QStringLiteral("1"));
        QCOMPARE(b.at(4), QStringLiteral("RndZt:0.300"));
    }

    // 29 lines wait; the 30th writes them and starts the new buffer.
    void dreissigsteZeile()
    {
        for (int i = 1; i <= 29; ++i)
            RennLog::RennenLoggen(QStringLiteral("ImpiO"), 1, QStringLiteral("Z%1").arg(i), QStringLiteral("1.000"), 2.0);
        QVERIFY(!QFile::exists(RennLog::dateiPfad()));
        QCOMPARE(RennLog::zähler(), 30);
        RennLog::RennenLoggen(QStringLiteral("ImpiO"), 1, QStringLiteral("Z30"), QStringLiteral("1.000"), 2.0);
        const QStringList z = dateiZeilen();
        QCOMPARE(z.size(), 30); // "Logfile" and 29 lines
        QVERIFY(z.at(1).contains(QStringLiteral(";Z1;")));
        QVERIFY(z.at(29).contains(QStringLiteral(";Z29;")));
        QCOMPARE(RennLog::zähler(), 2);
        QCOMPARE(RennLog::wartend().size(), 1);
        QVERIFY(RennLog::wartend().first().contains(QStringLiteral(";Z30;")));
    }

    // An aborted heat leaves nothing in the buffer.
    void abbruchSchreibt()
    {
        serienlauf(true, true, 100);
        impuls(1, 1500);
        impuls(1, 3500);
        QVERIFY(!RennLog::wartend().isEmpty());
        Steuerung().Abbrechen();
        QCOMPARE(RennLog::wartend(), QStringList());
        QCOMPARE(dateiZeilen().size() - 1, erwartet.size());
    }

    // Deleting without a file only empties the buffer; with a file the file goes.
    void löschen()
    {
        RennLog::RennenLoggen(QStringLiteral("ChaosEin"), -1, QString(), QStringLiteral("1.000"), 0);
        QVERIFY(!QFile::exists(RennLog::dateiPfad()));
        RennLog::RennLogLöschen();
        QCOMPARE(RennLog::wartend(), QStringList());
        QCOMPARE(RennLog::zähler(), 1);
        QVERIFY(!QFile::exists(RennLog::dateiPfad()));
        QVERIFY(!fehlerLog().contains(QStringLiteral("RennLog")));
        RennLog::RennenLoggen(QStringLiteral("ChaosEin"), -1, QString(), QStringLiteral("1.000"), 0);
        QVERIFY(RennLog::RennLogSchreiben());
        QVERIFY(QFile::exists(RennLog::dateiPfad()));
        RennLog::RennLogLöschen();
        QVERIFY(!QFile::exists(RennLog::dateiPfad()));
        // Nothing to write: no file either.
        QVERIFY(RennLog::RennLogSchreiben());
        QVERIFY(!QFile::exists(RennLog::dateiPfad()));
    }

    // The folder becomes read-only in the middle of a heat and writable
    // again: every line reaches the file, in order; the failure is logged
    // once.
    void schreibschutzMitteImLauf()
    {
        serienlauf(true, true, 1000);
        Strecke strecke;
        strecke.spur(1, 550, 2000);
        strecke.spur(2, 650, 2100);
        strecke.spur(3, 750, 2200);
        bis(30000);
        QVERIFY(QFile::exists(RennLog::dateiPfad()));
        const int vorher = dateiZeilen().size();
        QVERIFY(vorher >= 30);
        {
            Schreibschutz schutz;
            bis(90000); // some 80 lines: several write-outs fail
            QVERIFY(RennLog::wartend().size() > 40);
            QCOMPARE(dateiZeilen().size() <= vorher || geteuid() == 0, true);
            QCOMPARE(fehlerLog().count(QStringLiteral("RennLogSchreiben")), 1);
        }
        bis(120000);
        QVERIFY(RennLog::wartend().size() < 30);
        Steuerung().Abbrechen();
        strecke.stopp();
        const QStringList z = dateiZeilen();
        QCOMPARE(z.first(), QStringLiteral("Logfile"));
        QCOMPARE(z.size() - 1, erwartet.size());
        for (int i = 1; i < z.size(); ++i)
            QCOMPARE(ohneZeit(z.at(i)), erwartet.at(i - 1));
        QCOMPARE(fehlerLog().count(QStringLiteral("RennLogSchreiben")), 1);
    }

    // While the file cannot be written the buffer keeps the newest lines;
    // one marker line tells how many went.
    void puffergrenze()
    {
        {
            Schreibschutz schutz;
            for (int i = 1; i <= RennLog::PufferGrenze + 50; ++i)
                RennLog::RennenLoggen(QStringLiteral("ImpiO"), 1, QStringLiteral("Z%1").arg(i), QStringLiteral("1.000"), 2.0);
            const QStringList w = RennLog::wartend();
            QCOMPARE(w.size(), RennLog::PufferGrenze + 1);
            QVERIFY(w.first().contains(QStringLiteral(";LogLuecke;50;-1;")));
            QVERIFY(w.at(1).contains(QStringLiteral(";Z51;")));
            // one entry per kind of failure, not one per write-out
            const QString log = fehlerLog();
            QVERIFY(log.count(QStringLiteral("RennenLog.csv")) <= 2);
        }
        QVERIFY(RennLog::RennLogSchreiben());
        const QStringList z = dateiZeilen();
        QCOMPARE(z.size(), 1 + 1 + RennLog::PufferGrenze);
        QVERIFY(z.at(1).contains(QStringLiteral(";LogLuecke;50;")));
        QVERIFY(z.at(2).contains(QStringLiteral(";Z51;")));
        QVERIFY(z.last().contains(QStringLiteral(";Z%1;").arg(RennLog::PufferGrenze + 50)));
    }
};

ZK_TEST_MAIN(TstRennLog)
#include "tst_rennlog.moc"
