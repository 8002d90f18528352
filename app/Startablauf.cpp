/*
 * Runs the program's start-up as a sequence of timer ticks and handles the start window's keys and
 * its time-out. The 100 ms Timer1 raises zStart on each tick, and startTick runs the work tied to
 * certain tick numbers; the tick after 23 calls startEnde, which stops the timer and shows the
 * start window. All work in other subsystems goes through the Schritte table, with empty entries
 * skipped, and all that is shown or asked goes through `anzeige`, where a missing question
 * connection counts as Cancel. Formload and TonDateienPrüfen pause Timer1 while they work, so no
 * further tick runs during their questions.
 */
#include "app/Startablauf.h"

#include "app/Bedienung.h"
#include "shell/Dateien.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/Fahrstrom.h"
#include "shell/Satzliste.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modError.h"
#include "shell/modT.h"
// the subsystems the start reaches
#include "board/Tafel.h"
#include "interface/Schnittstelle.h"
#include "masterdata/BahnDaten.h"
#include "masterdata/modDB.h"
#include "race/Laufsteuerung.h"
#include "race/fenster/frmRennFenster.h"
#include "results/Auswertung.h"
#include "results/ErgebnisSchema.h"
#include "results/SerienStandSpeicher.h"
#include "results/Verwahrung.h"
#include "series/Startaufstellung.h"
#include "series/fenster/frmTrainingStarten.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Each tag names the handler whose work runs under it through sicher.
const QString tagFormload = QStringLiteral("frmA.Formload ");
const QString tagTimer1 = QStringLiteral("frmA.Timer1_Timer ");
const QString tagTimer2 = QStringLiteral("frmA.Timer2_Timer ");

// A step that is not there is skipped.
void ausführen(const std::function<void()> &schritt)
{
    // An empty std::function is skipped, so a test table may leave any step out.
    if (schritt)
        schritt();
}
} // namespace

Startablauf::Schritte Startablauf::Schritte::torvex()
{
    // Where a step has the name of its function, "::" names the function.
    Schritte s;
    // The test runs first; the result tables are then ensured only while its database connection
    // is open.
    s.DateiTest = [] {
        modDB::DateiTest();
        // A file of an older build gets the result tables in place.
        if (zkdb::istOffen(modDB::verbindungsName()))
            ErgebnisSchema::TabellenSicherstellen(modDB::verbindungsName());
    };
    s.NurLesenSetzen = modDB::NurLesenSetzen;
    s.IstRenndatenbank = modDB::IstRenndatenbank;
    s.DatenbankV0Lesbar = modDB::DatenbankV0Lesbar;
    s.DatenbankV0Konvertieren = [] { return modDB::DatenbankV0Konvertieren(); };
    s.BahnSuchen = [](int32_t id) {
        // False when the track record set is not open; otherwise the search result from the first
        // row on.
        Satzliste &rs = modDB::RsBahn();
        // The id is compared as a value, never pasted into a criterion text.
        return rs.istOffen() && rs.findeAbErster(QStringLiteral("id"), QVariant(qint64(id)));
    };
    s.ErsteBahn = []() -> std::optional<int32_t> {
        Satzliste &rs = modDB::RsBahn();
        // No open record set, or one without rows, gives no id.
        if (!rs.istOffen() || rs.anzahl() == 0)
            return std::nullopt;
        rs.ersteZeile();
        return int32_t(rs.ganzzahl(QStringLiteral("id")));
    };
    s.TexteIni = [] {
        modT::TexteIni();
        modT::MldIni();
    };
    s.TafelAnwenden = ::TafelAnwenden;
    s.BahnBestzeitenLaden = BahnDaten::BahnBestzeitenInDatenSpeichern;
    s.RennfensterLaden = ::RennfensterLaden;
    s.SchnittstelleZeigen = [] { frmCom().ProgrammStart(); };
    s.SetupFensterLaden = [] { SetupFenster(); };
    s.SchnittstellenTimerStarten = [] { frmCom().ÜberwachungStarten(); };
    s.DurchgangZurücksetzen = [] { Laufsteuerung::DurchgangSetzen(1); };
    s.AbfrageDatenLöschen = Auswertung::AbfrageDatenLöschen;
    s.VerwahrteAnbieten = [](const std::function<Antwort(const QString &)> &fragen) {
        using E = Verwahrung::Entscheidung;
        Verwahrung::Anbieten([&](const QString &frage) {
            const Antwort a = fragen(frage);
            // Ja stores, Nein discards, and any other answer, Cancel included, leaves the results
            // for the next start.
            return a == Antwort::Ja ? E::Speichern : a == Antwort::Nein ? E::Verwerfen : E::Offenlassen;
        });
    };
    s.SerieFortsetzenAnbieten = [](const std::function<Antwort(const QString &)> &fragen) {
        using E = SerienStandSpeicher::Entscheidung;
        SerienStandSpeicher::FortsetzenAnbieten([&](const QString &frage) {
            const Antwort a = fragen(frage);
            // Same mapping for the series: Ja continues, Nein discards, anything else keeps the
            // offer.
            return a == Antwort::Ja ? E::Fortsetzen : a == Antwort::Nein ? E::Verwerfen : E::Offenlassen;
        });
    };
    s.SerieWeiterführen = [] {
        // Only a continuation the line-up has noted starts a series heat.
        if (Aufstellung().FortsetzungVorgemerkt())
            SerienlaufStarten();
    };
    s.PortSucheStarten = [] { frmCom().SucheStarten(); };
    s.AlleSpurenEin = ::AlleSpurenEin;
    s.AlleSpurenAus = ::AlleSpurenAus;
    s.SpurStromFenster = SpurstromFensterÖffnen;
    s.SchnittstelleSchliessen = [] { frmCom().SucheAbbrechen(); };
    // Relays and inputs get the same number; from F12 it is the lane count.
    s.SimulationZählerSetzen = [](int n) {
        frmCom().AnzahlBahnrelais = n;
        frmCom().AnzahlSpureingänge = n;
    };
    return s;
}

Startablauf::Startablauf(Schritte s, QObject *parent)
    : QObject(parent)
    , schritte(std::move(s))
{
    // 100 ms per start-up tick and 1 s per time-out check; neither timer runs until Form_Load
    // starts it.
    Timer1.setInterval(100);
    Timer2.setInterval(1000);
    // Each timeout runs its handler under that timer's tag through sicher.
    connect(&Timer1, &ZkTimer::timeout, this, [this] { sicher(tagTimer1, [this] { startTick(); }); });
    connect(&Timer2, &ZkTimer::timeout, this, [this] { sicher(tagTimer2, [this] { timeOutTick(); }); });
}

void Startablauf::Form_Load()
{
    sicher(QStringLiteral("frmA.Form_Load "), [this] {
        // The run-time flags are set before the timers start, so the first tick sees them; zStart
        // 0 makes the first tick number 1.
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
    // The data folder becomes the current directory, so relative file names resolve inside it.
    frmA.strAktuellerPfad = Datenordner::pfad();
    QDir::setCurrent(frmA.strAktuellerPfad);
    anzeige.pfadAnzeigen(frmA.strAktuellerPfad);
}

void Startablauf::startTick()
{
    const int vorher = frmA.zStart;
    // zStart is raised before the switch, so each case number is the tick count: tick 5 comes
    // about 500 ms after Form_Load.
    frmA.zStart = int16_t(frmA.zStart + 1);
    switch (frmA.zStart) {
    case 5:
        Formload();
        // The simulation keys come after Formload has read the settings, since F12 passes
        // AnzahlSpuren on.
        if (SimulationVerlangt) {
            taste(Qt::Key_F1);
            taste(Qt::Key_F12);
        }
        break;
    case 11:
        TonDateienPrüfen();
        break;
    case 13:
        sicher(tagTimer1, [this] { ausführen(schritte.BahnBestzeitenLaden); });
        break;
    case 14:
        // Within one tick the steps run one after another in separate sicher calls under the same
        // tag.
        sicher(tagTimer1, [this] {
            frmA.SpurNr = 1;
            frmA.ProgrammBoot = true;
            ausführen(schritte.RennfensterLaden);
        });
        // In simulation mode the interface window is not shown, so no port search is started here.
        sicher(tagTimer1, [this] {
            if (!frmA.DemoVersion)
                ausführen(schritte.SchnittstelleZeigen);
        });
        break;
    case 15:
        sicher(tagTimer1, [this] { ausführen(schritte.SetupFensterLaden); });
        sicher(tagTimer1, [this] { ausführen(schritte.SchnittstellenTimerStarten); });
        break;
    case 16:
        sicher(tagTimer1, [this] {
            ausführen(schritte.DurchgangZurücksetzen);
            anzeige.mauszeigerNormal();
        });
        break;
    case 17:
        sicher(tagTimer1, [this] { ausführen(schritte.AbfrageDatenLöschen); });
        sicher(tagTimer1, [this] {
            // The results are asked with Yes, No and Cancel; without a fragen connection the
            // answer is Cancel.
            if (schritte.VerwahrteAnbieten)
                schritte.VerwahrteAnbieten([this](const QString &frage) {
                    return anzeige.fragen ? anzeige.fragen(frage) : Antwort::Abbrechen;
                });
        });
        sicher(tagTimer1, [this] {
            if (schritte.SerieFortsetzenAnbieten)
                schritte.SerieFortsetzenAnbieten([this](const QString &frage) {
                    // The series question prefers the Yes/No connection, then falls back to the
                    // three-button one, then to Cancel.
                    if (anzeige.jaNeinFragen)
                        return anzeige.jaNeinFragen(frage);
                    return anzeige.fragen ? anzeige.fragen(frage) : Antwort::Abbrechen;
                });
        });
        break;
    default:
        break;
    }
    // vorher is the value before this tick, so the tick that raises zStart from 23 to 24 ends the
    // start; tick 24 has no case, and startEnde resets zStart to 0.
    if (vorher == 23)
        startEnde();
}

void Startablauf::startEnde()
{
    // Timer1 stops here for good; Timer2 keeps running for the interface time-out.
    Timer1.stop();
    frmA.zStart = 0;
    frmA.ProgrammBoot = false;
    // The old version-0 file is cleared away only once the start is done, and only after a
    // successful conversion has set the flag.
    if (frmA.DbV0Löschen) {
        sicher(tagTimer1, [] { Dateien::DatenbankV0Wegräumen(); });
        frmA.DbV0Löschen = false;
    }
    sicher(tagTimer1, [this] { anzeige.splashVerbergen(); });
    sicher(tagTimer1, [this] { anzeige.startfensterZeigen(); });
    // Runs only after the start window has been shown.
    sicher(tagTimer1, [this] { ausführen(schritte.SerieWeiterführen); });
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
    bool weiter = true;
    sicher(tag, [this, &weiter] { weiter = SchreibrechtPrüfen(); });
    // When the program is to end, ProgrammBoot is cleared and beendenVerlangt emitted; Timer1 is
    // not restarted, so no further tick runs.
    if (!weiter) {
        frmA.ProgrammBoot = false;
        emit beendenVerlangt();
        return;
    }
    sicher(tag, [this] {
        // The read-only choice reaches the database before it is checked and opened.
        if (schritte.NurLesenSetzen)
            schritte.NurLesenSetzen(NurLesen);
    });
    bool datenbankOk = true;
    sicher(tag, [this, &datenbankOk] { datenbankOk = RenndatenbankPrüfen(); });
    // A file that is no race database stays as it is, and without one the
    // program cannot run: it ends (the user has been told where the file is).
    if (!datenbankOk) {
        frmA.ProgrammBoot = false;
        emit beendenVerlangt();
        return;
    }
    // 5.
    sicher(tag, [this] { ausführen(schritte.DateiTest); });
    // 6.
    sicher(tag, [] { AlteEinstellungenÜbernehmen(); });
    // boot is true only while the settings are read and evaluated, until step 11.
    frmA.boot = true;
    sicher(tag, [] { EinstellungenLesen(); });
    sicher(tag, [] { ParameterAuswerten(); });
    // 7.
    sicher(tag, [this] { DatenbankV0Anbieten(); });
    // 8. and 9.
    if (NeueDatenbank)
        frmA.parBahnId = 1;
    // A newly made database starts from track id 1; BahnWählen falls back to the first track when
    // that id does not exist.
    sicher(tag, [this] { BahnWählen(); });
    // 10.
    sicher(tag, [this] { ausführen(schritte.TexteIni); });
    sicher(tag, [this] { TextkatalogPrüfen(); });
    // 11.
    frmA.boot = false;
    sicher(tag, [this] {
        // The sound path is worked out again after the settings have been read.
        frmA.strTonPfad = Datenordner::unterordner(Dateien::tonOrdnerName());
        anzeige.verbindenVerbergen();
        anzeige.label1Setzen(false);
    });
    // The live timing board, when the settings switch it on.
    sicher(tag, [this] { ausführen(schritte.TafelAnwenden); });
    // 12.
    if (frmA.DemoVersion) {
        sicher(tag, [this] {
            anzeige.label1Setzen(true);
            frmA.Batterie = false;
            Fahrstrom().spur[8] = false;
        });
    }
    if (timerLief)
        Timer1.start();
}

bool Startablauf::SchreibrechtPrüfen()
{
    // NurLesen starts false on every call, so only a Yes in this call makes the start read-only.
    NurLesen = false;
    const QString ordner = Datenordner::pfad();
    const QStringList nicht = Dateien::nichtBeschreibbar(ordner, {Dateien::datenbankName(), Dateien::texteName()});
    if (nicht.isEmpty())
        return true;
    // The log entry lists the files that cannot be written, separated by commas; the question
    // lists them one per line.
    modError::melden(tagFormload, QStringLiteral("nicht beschreibbar: ") + nicht.join(QStringLiteral(", ")), 75);
    const QString frage =
        modT::TextVorDemStart(zusatztext::txtNichtBeschreibbar,
                              "Der Datenordner oder seine Datenbanken können nicht beschrieben werden:")
        + QLatin1Char('\n') + nicht.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
        + modT::TextVorDemStart(zusatztext::txtNurLesenWeiter,
                                "Schreibgeschützt weitermachen? Änderungen und Ergebnisse werden dann nicht "
                                "gespeichert. (Nein beendet Torvex.)");
    // Without a fragen connection, or with any answer other than Yes, the program is to end.
    if (anzeige.fragen && anzeige.fragen(frage) == Antwort::Ja) {
        NurLesen = true;
        return true;
    }
    return false;
}

bool Startablauf::RenndatenbankPrüfen()
{
    const QString pfad = Datenordner::datei(Dateien::datenbankName());
    // Passes when no check is given, when no file exists, or when the file is a race database;
    // only a foreign file that is present reaches the question.
    if (!schritte.IstRenndatenbank || !QFileInfo(pfad).isFile() || schritte.IstRenndatenbank(pfad))
        return true;
    // The free name is worked out before asking, so the question can show where the file would go.
    const QString beiseite = Dateien::freierName(pfad, QStringLiteral("fremd"));
    modError::melden(tagFormload, QStringLiteral("keine Renndatenbank: ") + pfad, 3343);
    const QString frage = modT::TextVorDemStart(zusatztext::txtKeineRenndatenbank,
                                                "Diese Datei ist keine Renndatenbank und wird nicht verändert:")
                          + QLatin1Char('\n') + QDir::toNativeSeparators(pfad) + QStringLiteral("\n\n")
                          + modT::TextVorDemStart(
                              zusatztext::txtBeiseiteLegen,
                              "Ja: die Datei umbenennen und mit einer leeren Datenbank beginnen. Nein: Torvex "
                              "beenden; die Datei bleibt, wie sie ist. Neuer Name bei Ja:")
                          + QLatin1Char('\n') + QDir::toNativeSeparators(beiseite);
    // A catalogue message that reads as empty falls back to the built-in German text.
    auto startMeldung = [](int nr, const char *deutsch) {
        const QString t = modT::MeldungLesen(nr, modT::SprachCode());
        return t.isEmpty() ? QString::fromUtf8(deutsch) : t;
    };
    // Any answer other than Yes, including no fragen connection, ends the program and leaves the
    // file untouched.
    if (!anzeige.fragen || anzeige.fragen(frage) != Antwort::Ja) {
        anzeige.hinweisen(startMeldung(zusatzmeldung::mldOhneDatenbankEnde,
                                       "Torvex wird beendet: ohne Renndatenbank kann es nicht arbeiten. Die Datei "
                                       "bleibt unverändert:\n%1")
                              .arg(QDir::toNativeSeparators(pfad)));
        return false;
    }
    QFile datei(pfad);
    // A failed rename also ends the program; the notice fills %1 with the path and %2 with the
    // error.
    if (!datei.rename(beiseite)) {
        modError::melden(tagFormload,
                         QStringLiteral("Umbenennen gescheitert: ") + pfad + QLatin1Char(' ') + datei.errorString(),
                         75);
        anzeige.hinweisen(startMeldung(zusatzmeldung::mldUmbenennenGescheitert,
                                       "Die Datei konnte nicht umbenannt werden (%2); Torvex wird beendet. Die Datei "
                                       "bleibt unverändert:\n%1")
                              .arg(QDir::toNativeSeparators(pfad), datei.errorString()));
        return false;
    }
    // The function is called first so that it always runs; a flag that is already true stays true.
    NeueDatenbank = Dateien::DatenbankenErgänzen() || NeueDatenbank;
    // Success means that a database file now exists in the data folder.
    return QFileInfo(Datenordner::datei(Dateien::datenbankName())).isFile();
}

void Startablauf::DatenbankV0Anbieten()
{
    // The old database is offered for conversion only when the conversion
    // is available at all.
    const QString alt = Datenordner::datei(Dateien::datenbankV0Name());
    // Without an old file, or without a conversion step, there is no offer at all.
    if (!QFileInfo(alt).isFile() || !schritte.DatenbankV0Konvertieren)
        return;
    if (schritte.DatenbankV0Lesbar && !schritte.DatenbankV0Lesbar(alt)) {
        // Said once for this file (size and time stamp): the user knows
        // where it is; a readable file put in its place is offered again.
        const QFileInfo fi(alt);
        // The identity is "size/modification time in ms", so a file with another size or time
        // stamp is reported again.
        const QString kennung = QStringLiteral("%1/%2").arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch());
        const QString gemeldet = Einstellungsspeicher::lesen(frmA.strqzlini, QStringLiteral("Allgemein"),
                                                             QStringLiteral("DbV0Unlesbar"), QString());
        // The same identity stored under Allgemein/DbV0Unlesbar means the file was already
        // reported.
        if (gemeldet == kennung)
            return;
        modError::melden(tagFormload, QStringLiteral("TorvexDat.mdb nicht lesbar: ") + alt, 3343);
        anzeige.hinweisen(
            modT::TextVorDemStart(zusatztext::txtDbV0Unlesbar,
                                  "Die alte Datenbank kann nicht gelesen werden und wird nicht konvertiert:")
            + QLatin1Char('\n') + QDir::toNativeSeparators(alt));
        Einstellungsspeicher::schreiben(frmA.strqzlini, QStringLiteral("Allgemein"), QStringLiteral("DbV0Unlesbar"),
                                        kennung);
        return;
    }
    auto frage = [this](const QString &t) { return anzeige.fragen ? anzeige.fragen(t) : Antwort::Abbrechen; };
    // A No or Cancel to the first question leads to a second one; only a Yes to either converts.
    bool ja = frage(frageV0()) == Antwort::Ja;
    if (!ja)
        ja = frage(frageV0Nochmal()) == Antwort::Ja;
    // DbV0Löschen is set only when the conversion reports success; the file is cleared away in
    // startEnde.
    if (ja && schritte.DatenbankV0Konvertieren())
        frmA.DbV0Löschen = true;
}

void Startablauf::TextkatalogPrüfen()
{
    // The reading has written the entry of "Fehler.txt"; the user is told
    // here, once per start (a later change of language says nothing more).
    const QString pfad = modT::KatalogUnlesbar();
    // An empty path means the catalogue could be read.
    if (pfad.isEmpty())
        return;
    anzeige.hinweisen(modT::TextVorDemStart(zusatztext::txtTextkatalogUnlesbar,
                                            "Der Textkatalog kann nicht gelesen werden und wird nicht verändert; "
                                            "Torvex läuft mit den eingebauten Texten weiter. Datei:")
                      + QLatin1Char('\n') + QDir::toNativeSeparators(pfad));
}

void Startablauf::BahnWählen()
{
    // Example: parBahnId 7 with no track 7 makes the first track current and sets parBahnId to its
    // id; with no track at all parBahnId stays 7.
    if (schritte.BahnSuchen && schritte.BahnSuchen(frmA.parBahnId))
        return;
    if (!schritte.ErsteBahn)
        return;
    if (const auto id = schritte.ErsteBahn())
        frmA.parBahnId = *id;
}

void Startablauf::TonDateienPrüfen()
{
    // Timer1 is paused around the sound-file work, as in Formload, so no tick runs during it.
    const bool timerLief = Timer1.isActive();
    Timer1.stop();
    sicher(QStringLiteral("frmA.TonDateienPrüfen "), [this] {
        pfadSetzen();
        Dateien::TonDateienErgänzen();
    });
    if (timerLief)
        Timer1.start();
}

void Startablauf::timeOutTick()
{
    // Torvex leaves TimeOutErhöhen empty, and then this handler does nothing.
    if (!schritte.TimeOutErhöhen)
        return;
    const int t = schritte.TimeOutErhöhen();
    // The port search starts only on the tick where the counter is exactly 5, and never in
    // simulation mode.
    if (t == 5 && !frmA.DemoVersion)
        cmdVerbinden();
}

void Startablauf::cmdVerbinden()
{
    sicher(QStringLiteral("frmA.cmdVerbinden_Click "), [this] { ausführen(schritte.PortSucheStarten); });
}

bool Startablauf::taste(int key)
{
    const QString tag = QStringLiteral("frmA.Form_KeyDown ");
    switch (key) {
    case Qt::Key_F4:
        sicher(tag, [this] { ausführen(schritte.AlleSpurenEin); });
        return true;
    case Qt::Key_F5:
        sicher(tag, [this] { ausführen(schritte.AlleSpurenAus); });
        return true;
    case Qt::Key_F6:
        sicher(tag, [this] { ausführen(schritte.SpurStromFenster); });
        return true;
    case Qt::Key_F1:
        // F1 only arms F12; the flag stays set, so any later F12 switches to simulation mode.
        frmA.F1_gedrückt = true;
        return true;
    case Qt::Key_F12:
        // F12 without an earlier F1 changes nothing but is still reported as handled.
        if (frmA.F1_gedrückt) {
            frmA.DemoVersion = true;
            sicher(tag, [this] { ausführen(schritte.SchnittstelleSchliessen); });
            sicher(tag, [this] { anzeige.label1Setzen(true); });
            sicher(tag, [this] {
                // The interface then counts as many relays and inputs as there are lanes.
                if (schritte.SimulationZählerSetzen)
                    schritte.SimulationZählerSetzen(int(frmA.AnzahlSpuren));
            });
        }
        return true;
    default:
        // Every other key is left to the caller.
        return false;
    }
}
