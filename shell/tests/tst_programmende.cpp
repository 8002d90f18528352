// The end of the program: the question while a heat runs, and the closing
// steps that leave the track without power before anything else.  (The
// start window's close box, "Beenden" and a signal: app/tests/tst_fenster.)
#include "shell/testsupport/FehlerLog.h"
#include "shell/Programmende.h"
#include "shell/ShellAnbindung.h"
#include "shell/modError.h"
#include "shell/testsupport/ZkTest.h"

using zktest::fehlerLog;

namespace {
enum class Frage { Ja, Nein, Keine };

} // namespace
Q_DECLARE_METATYPE(Frage)

class TstProgrammende : public QObject {
    Q_OBJECT
    QStringList m_schritte;

private slots:
    void init()
    {
        anbindung = ShellAnbindung();
        Programmende::zurücksetzen();
        m_schritte.clear();
        anbindung.BahnAbschalten = [this] { m_schritte << QStringLiteral("Bahn"); };
        anbindung.RennfensterSchliessen = [this] { m_schritte << QStringLiteral("Rennfenster"); };
        anbindung.DatenbankenSchliessen = [this] { m_schritte << QStringLiteral("Datenbanken"); };
    }

    void beendenErlaubt_data()
    {
        QTest::addColumn<int>("lauf"); // -1 unwired, 0 no heat, 1 a heat runs
        QTest::addColumn<Frage>("antwort");
        QTest::addColumn<bool>("gefragt");
        QTest::addColumn<bool>("erlaubt");
        QTest::newRow("unwired") << -1 << Frage::Nein << false << true;
        QTest::newRow("no heat") << 0 << Frage::Nein << false << true;
        QTest::newRow("heat, Yes") << 1 << Frage::Ja << true << true;
        QTest::newRow("heat, No") << 1 << Frage::Nein << true << false;
        QTest::newRow("heat, nobody to ask") << 1 << Frage::Keine << false << false;
    }
    void beendenErlaubt()
    {
        QFETCH(int, lauf);
        QFETCH(Frage, antwort);
        QFETCH(bool, gefragt);
        QFETCH(bool, erlaubt);
        if (lauf >= 0)
            anbindung.LaufAktiv = [lauf] { return lauf == 1; };
        QString frage;
        std::function<bool(const QString &)> jaNein;
        if (antwort != Frage::Keine)
            jaNein = [&](const QString &f) {
                frage = f;
                return antwort == Frage::Ja;
            };
        QCOMPARE(Programmende::BeendenErlaubt(jaNein), erlaubt);
        QCOMPARE(!frage.isEmpty(), gefragt);
        if (gefragt)
            QVERIFY(frage.contains(QStringLiteral("beenden")));
        // Asking switches nothing off.
        QVERIFY(m_schritte.isEmpty());
    }

    void abschliessenEinmalInDieserFolge()
    {
        anbindung.RennfensterSchliessen = [this] {
            m_schritte << QStringLiteral("Rennfenster");
            throw ZkFehler(QStringLiteral("Fenster fehlt"), 91);
        };
        QVERIFY(!Programmende::abgeschlossen());
        Programmende::Abschliessen();
        QVERIFY(Programmende::abgeschlossen());
        // The track first; an error in one step does not stop the next.
        QCOMPARE(m_schritte, (QStringList{"Bahn", "Rennfenster", "Datenbanken"}));
        QVERIFY(fehlerLog().contains(QStringLiteral("frmA.Form_Unload Fenster fehlt 91")));
        Programmende::Abschliessen();
        QCOMPARE(m_schritte.size(), 3);
        // After the closing steps nothing asks again.
        anbindung.LaufAktiv = [] { return true; };
        QVERIFY(Programmende::BeendenErlaubt({}));
    }
};

ZK_TEST_MAIN(TstProgrammende)
#include "tst_programmende.moc"
