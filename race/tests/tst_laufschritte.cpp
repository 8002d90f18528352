// The steps of the run control's tick (race/Laufschritt.h): their order,
// a step that ends the tick, and errors thrown by a step.
#include "race/Laufschritt.h"
#include "race/tests/RennFixture.h"
#include "shell/modError.h"
#include "shell/testsupport/ZkTest.h"

#include <QFile>

using namespace rennTest;

namespace {
QStringList fehlerZeilen()
{
    QFile f(modError::dateiPfad());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
}

// A step that notes its name and then goes on or ends the tick.
class Probeschritt final : public Laufschritt {
public:
    Probeschritt(const char *name, Fortgang fortgang, QStringList &gelaufen)
        : m_name(name)
        , m_fortgang(fortgang)
        , m_gelaufen(gelaufen)
    {
    }
    const char *name() const override { return m_name; }
    Fortgang ausführen(Taktlage &) override
    {
        m_gelaufen << QString::fromUtf8(m_name);
        return m_fortgang;
    }

private:
    const char *m_name;
    Fortgang m_fortgang;
    QStringList &m_gelaufen;
};
} // namespace

class TstLaufschritte : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        frischesRennen(4);
        ablaufFrisch();
        QFile::remove(modError::dateiPfad());
        // The race clock started at 0; the tick comes at 5 s.
        Daten.RennStartZeitSetzen = false;
        RennFenster.LaufdauerTimerRennbeginn = 0;
        modTimer::TestUhrVorrücken(5000);
    }

    // The order of the tick.  In one tick with the go of the start sequence,
    // centre operation and a false start, the hooks run in that order.
    void reihenfolge()
    {
        QCOMPARE(Steuerung().laufschritte().namen(),
                 (QStringList{"KnöpfeVerbergen", "MessenAktiv", "Startzeit", "Verbindung", "Laufuhr", "Pausenzähler",
                              "Startablauf", "Rennzeit", "Chaos", "Balkenanzeige", "Rennendeprüfung", "Centerbetrieb",
                              "Rennende", "Strafzeit", "Fokus", "Frühstartabbruch"}));

        QStringList gerufen;
        Ablauf.StartAblaufTimer = [&] {
            gerufen << QStringLiteral("Startablauf");
            // the go: the race runs from this tick on
            Daten.StartAblaufAktiv = false;
            SetZAblauf(Phase::RennenLäuft);
        };
        Ablauf.ChaosBearbeitung = [&] { gerufen << QStringLiteral("Chaos"); };
        Ablauf.Centerschritt = [&] { gerufen << QStringLiteral("Centerbetrieb"); };
        Ablauf.Strafzeitschritt = [&] { gerufen << QStringLiteral("Strafzeit"); };
        Ablauf.FruehstartAbbruch = [&] { gerufen << QStringLiteral("Frühstartabbruch"); };
        SetZAblauf(Phase::Startampel);
        Daten.StartAblaufAktiv = true;
        Daten.Centerbetrieb = true;
        Daten.Fruehstart = true;
        frmA.parAbbruchFruehstart = true;
        Steuerung().Takt();
        QCOMPARE(gerufen, (QStringList{"Startablauf", "Chaos", "Centerbetrieb", "Strafzeit", "Frühstartabbruch"}));
        QCOMPARE(RennFenster.RennDauer100ms, 50.0);
    }

    // A step that ends the tick: the steps after it do not run.
    void taktEndeHaeltSpaetereSchritteAuf()
    {
        QStringList gelaufen;
        Laufschrittfolge folge;
        folge.anhängen(std::make_unique<Probeschritt>("eins", Fortgang::Weiter, gelaufen));
        folge.anhängen(std::make_unique<Probeschritt>("zwei", Fortgang::TaktEnde, gelaufen));
        folge.anhängen(std::make_unique<Probeschritt>("drei", Fortgang::Weiter, gelaufen));
        Taktlage lage{Steuerung(), 0.0};
        QCOMPARE(folge.ausführen(lage), Fortgang::TaktEnde);
        QCOMPARE(gelaufen, (QStringList{"eins", "zwei"}));
        // the next tick starts again at the first step
        QCOMPARE(folge.ausführen(lage), Fortgang::TaktEnde);
        QCOMPARE(gelaufen, (QStringList{"eins", "zwei", "eins", "zwei"}));
    }

    // An error in a step ends the tick under the tick's tag; the caution
    // and the penalty step catch their own errors and the tick goes on.
    void fehlerImSchritt()
    {
        QStringList gerufen;
        Ablauf.StartAblaufTimer = [] { throw ZkFehler(QStringLiteral("Ampel kaputt"), 5); };
        Ablauf.ChaosBearbeitung = [] { throw ZkFehler(QStringLiteral("Chaos kaputt"), 6); };
        Ablauf.Strafzeitschritt = [&] {
            gerufen << QStringLiteral("Strafzeit");
            throw ZkFehler(QStringLiteral("Strafe kaputt"), 7);
        };
        Ablauf.FruehstartAbbruch = [&] { gerufen << QStringLiteral("Frühstartabbruch"); };
        Daten.Fruehstart = true;
        frmA.parAbbruchFruehstart = true;

        SetZAblauf(Phase::Startampel);
        Daten.StartAblaufAktiv = true;
        Steuerung().Takt();
        QVERIFY(gerufen.isEmpty());
        QVERIFY(fehlerZeilen().contains(QStringLiteral("frmRennFenster.Timer1_Timer Ampel kaputt 5")));

        SetZAblauf(Phase::RennenLäuft);
        Daten.StartAblaufAktiv = false;
        RennFenster.ErsterTakt = true;
        Steuerung().Takt();
        QCOMPARE(gerufen, (QStringList{"Strafzeit", "Frühstartabbruch"}));
        QVERIFY(fehlerZeilen().contains(QStringLiteral("frmRennFenster.ChaosBearbeitung Chaos kaputt 6")));
        QVERIFY(fehlerZeilen().contains(QStringLiteral("frmRennFenster.Strafzeit Strafe kaputt 7")));
        QVERIFY(!RennFenster.ErsterTakt);
    }
};

ZK_TEST_MAIN(TstLaufschritte)
#include "tst_laufschritte.moc"
