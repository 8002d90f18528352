/*
 * Drives program start-up as a timer-paced sequence. FormLoad sets defaults and starts Timer1 (100
 * ms) and Timer2 (1 s). Each Timer1 tick raises frmA.zStart and runs one step at fixed counts: the
 * main load at 5, sound files at 11, calls into other subsystems at 13 to 17, and the end on the
 * tick after zStart reached 23. Steps run inside sicher, so a failing step is reported and the
 * sequence goes on. Timer2 polls a timeout counter to start the port search, and taste handles
 * function keys.
 */
#include "shell/Startablauf.h"

#include "shell/ShellAnbindung.h"
#include "shell/Dateien.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString tagFormload = QStringLiteral("frmA.Formload ");
const QString tagTimer1 = QStringLiteral("frmA.Timer1_Timer ");
const QString tagTimer2 = QStringLiteral("frmA.Timer2_Timer ");
} // namespace

Startablauf::Startablauf(QObject *parent) : QObject(parent)
{
    Timer1.setInterval(100);
    Timer2.setInterval(1000);
    // Each tick runs inside sicher under its own tag, so an error in a step does not stop the
    // timers.
    connect(&Timer1, &ZkTimer::timeout, this, [this] { sicher(tagTimer1, [this] { startTick(); }); });
    connect(&Timer2, &ZkTimer::timeout, this, [this] { sicher(tagTimer2, [this] { timeOutTick(); }); });
}

void Startablauf::FormLoad()
{
    sicher(QStringLiteral("frmA.Form_Load "), [this] {
        // The defaults are set before the timers start, so every step already sees them.
        frmA.AutoZeitMin = 2;
        frmA.AutoZeitMax = 4;
        frmA.KleineSchrift = false;
        frmA.EntwicklungsVersion = false;
        frmA.DemoVersion = false;
        frmA.RennCenter = false;
        frmA.eaTest = false;
        frmA.zStart = 0;
        anzeige.centerbetriebVerbergen();
    });
    Timer1.start();
    Timer2.start();
}

void Startablauf::pfadSetzen()
{
    frmA.strAktuellerPfad = Datenordner::pfad();
    QDir::setCurrent(frmA.strAktuellerPfad);
    anzeige.pfadAnzeigen(frmA.strAktuellerPfad);
}

void Startablauf::startTick()
{
    // startEnde runs when the old count was 23, on the 24th tick, about 2.4 s after the start plus
    // any time the timer was paused.
    const int vorher = frmA.zStart;
    frmA.zStart = int16_t(frmA.zStart + 1);
    switch (frmA.zStart) {
    case 5:
        Formload();
        break;
    case 11:
        TonDateienPrüfen();
        break;
    case 13:
        sicher(tagTimer1, [] { anbindung.BahnBestzeitenInDatenSpeichern(); });
        break;
    case 14:
        sicher(tagTimer1, [] {
            frmA.SpurNr = 1;
            frmA.ProgrammBoot = true;
            anbindung.RennfensterLaden();
        });
        sicher(tagTimer1, [] {
            if (!frmA.DemoVersion)
                anbindung.SchnittstelleZeigen();
        });
        break;
    case 15:
        sicher(tagTimer1, [] { anbindung.SetupFensterLaden(); });
        sicher(tagTimer1, [] { anbindung.SchnittstellenTimerStarten(); });
        break;
    case 16:
        sicher(tagTimer1, [this] {
            anbindung.DurchgangZurücksetzen();
            anzeige.mauszeigerNormal();
        });
        break;
    case 17:
        sicher(tagTimer1, [] { anbindung.AbfrageDatenLöschen(); });
        break;
    default:
        break;
    }
    if (vorher == 23)
        startEnde();
}

// Stops only Timer1; Timer2 keeps polling. The old database is cleared away only when a conversion
// has succeeded.
void Startablauf::startEnde()
{
    Timer1.stop();
    frmA.zStart = 0;
    frmA.ProgrammBoot = false;
    if (frmA.DbV0Löschen) {
        sicher(tagTimer1, [] { Dateien::DatenbankV0Wegräumen(); });
        frmA.DbV0Löschen = false;
    }
    sicher(tagTimer1, [this] { anzeige.splashVerbergen(); });
    sicher(tagTimer1, [this] { anzeige.startfensterZeigen(); });
}

void Startablauf::Formload()
{
    const QString &tag = tagFormload;
    // The start-up timer waits while the questions below are open.
    const bool timerLief = Timer1.isActive();
    Timer1.stop();
    // 1.
    frmA.ProgrammBoot = true;
    sicher(tag, [this] { anzeige.splashZeigen(); });
    // 2.
    sicher(tag, [this] {
        pfadSetzen();
        frmA.strTonPfad = Datenordner::unterordner(Dateien::tonOrdnerName());
    });
    // 3. and 4.
    sicher(tag, [this] { NeueDatenbank = Dateien::DatenbankenErgänzen(); });
    // 5.
    sicher(tag, [] { anbindung.DateiTest(); });
    // 6.
    sicher(tag, [] { AlteEinstellungenÜbernehmen(); });
    // boot stays true while the settings are read and evaluated.
    frmA.boot = true;
    sicher(tag, [] { EinstellungenLesen(); });
    sicher(tag, [] { ParameterAuswerten(); });
    // 7. The old database is offered for conversion only when the
    // conversion is available at all.
    sicher(tag, [this] {
        const QString alt = Datenordner::datei(Dateien::datenbankV0Name());
        if (!QFileInfo(alt).isFile() || !anbindung.DatenbankV0Konvertieren)
            return;
        // Without a question handler the answer counts as Abbrechen, so nothing is converted. A
        // second question comes only when the first was not answered Ja.
        auto frage = [this](const QString &t) { return anzeige.fragen ? anzeige.fragen(t) : Antwort::Abbrechen; };
        bool ja = frage(frageV0()) == Antwort::Ja;
        if (!ja)
            ja = frage(frageV0Nochmal()) == Antwort::Ja;
        if (ja && anbindung.DatenbankV0Konvertieren())
            frmA.DbV0Löschen = true;
    });
    // 8. and 9.
    if (NeueDatenbank)
        frmA.parBahnId = 1;
    sicher(tag, [this] { BahnWählen(); });
    // 10.
    sicher(tag, [] { anbindung.TexteIni(); });
    // 11.
    frmA.boot = false;
    sicher(tag, [this] {
        frmA.strTonPfad = Datenordner::unterordner(Dateien::tonOrdnerName());
        anzeige.verbindenVerbergen();
        anzeige.label1Setzen(false);
    });
    // 12.
    if (frmA.DemoVersion) {
        sicher(tag, [this] {
            anzeige.label1Setzen(true);
            frmA.Batterie = false;
            anbindung.SpurRelais8Löschen();
        });
    }
    if (timerLief)
        Timer1.start();
}

// Keeps parBahnId when BahnSuchen finds it; otherwise it takes the first track's id, and when
// there is none or no connection the id stays unchanged.
void Startablauf::BahnWählen()
{
    if (anbindung.BahnSuchen && anbindung.BahnSuchen(frmA.parBahnId))
        return;
    if (!anbindung.ErsteBahn)
        return;
    if (const auto id = anbindung.ErsteBahn())
        frmA.parBahnId = *id;
}

void Startablauf::TonDateienPrüfen()
{
    const bool timerLief = Timer1.isActive();
    Timer1.stop();
    // pfadSetzen runs first so that the sound folder is looked up from the current data folder.
    sicher(QStringLiteral("frmA.TonDateienPrüfen "), [this] {
        pfadSetzen();
        Dateien::TonDateienErgänzen();
    });
    if (timerLief)
        Timer1.start();
}

void Startablauf::timeOutTick()
{
    if (!anbindung.TimeOutErhöhen)
        return;
    const int t = anbindung.TimeOutErhöhen();
    // Fires only when the counter is exactly 5, so the port search starts once per count.
    if (t == 5 && !frmA.DemoVersion)
        cmdVerbinden();
}

void Startablauf::cmdVerbinden()
{
    sicher(QStringLiteral("frmA.cmdVerbinden_Click "), [] { anbindung.PortSucheStarten(); });
}

// Returns true for keys it handles. F12 switches to demo mode only after F1 was pressed, and taste
// does not reset that flag.
bool Startablauf::taste(int key)
{
    const QString tag = QStringLiteral("frmA.Form_KeyDown ");
    switch (key) {
    case Qt::Key_F4:
        sicher(tag, [] { anbindung.AlleSpurenEin(); });
        return true;
    case Qt::Key_F5:
        sicher(tag, [] { anbindung.AlleSpurenAus(); });
        return true;
    case Qt::Key_F6:
        sicher(tag, [] { anbindung.SpurStromFenster(); });
        return true;
    case Qt::Key_F1:
        frmA.F1_gedrückt = true;
        return true;
    case Qt::Key_F12:
        if (frmA.F1_gedrückt) {
            frmA.DemoVersion = true;
            sicher(tag, [] { anbindung.SchnittstelleSchliessen(); });
            sicher(tag, [this] { anzeige.label1Setzen(true); });
            sicher(tag, [] { anbindung.SimulationZählerSetzen(int(frmA.AnzahlSpuren)); });
        }
        return true;
    default:
        return false;
    }
}
