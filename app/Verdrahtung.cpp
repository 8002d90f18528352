#include "app/Verdrahtung.h"

// the top floor: operations, message boxes, the board's sources, the settings dialog
#include "app/Bedienung.h"
#include "app/Dialoge.h"
#include "app/TafelQuellen.h"
#include "app/fenster/frmEinstellung.h"
// shell
#include "shell/Einstellungen.h"
#include "shell/Satzliste.h"
#include "shell/Programmende.h"
#include "shell/ShellAnbindung.h"
#include "shell/fenster/frmMeldung.h"
#include "shell/modError.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modT.h"
// master data
#include "masterdata/AutoDaten.h"
#include "masterdata/BahnDaten.h"
#include "masterdata/FahrerDaten.h"
#include "masterdata/Stammdaten.h"
#include "masterdata/fenster/frmAutoDaten.h"
#include "masterdata/fenster/frmBahnDaten.h"
#include "masterdata/fenster/frmFahrerDaten.h"
#include "masterdata/modDB.h"
// race engine
#include "race/Laufsteuerung.h"
#include "race/Centerbetrieb.h"
#include "race/Daten.h"
#include "race/RennLog.h"
#include "race/fenster/frmFahrzeit.h"
#include "race/RennBeobachter.h"
#include "race/fenster/EingriffFenster.h"
#include "race/Eingriffe.h"
#include "race/RennAnbindung.h"
#include "race/Rennablauf.h"
#include "race/RennTexte.h"
#include "race/Rundenzaehlung.h"
#include "race/fenster/frmRennFenster.h"
#include "race/fenster/frmZahl.h"
#include "race/modSound.h"
// track interface
#include "interface/Schnittstelle.h"
#include "interface/fenster/frmComFenster.h"
#include "interface/fenster/frmEAStatus.h"
// race setup
#include "series/BahnImRennen.h"
#include "series/RennSetup.h"
#include "series/fenster/frmTrainingStarten.h"
// series race set-up and run
#include "series/Laufbildung.h"
#include "series/SerienAuskunft.h"
#include "series/SerienStart.h"
#include "series/Startaufstellung.h"
#include "series/Teilnehmer.h"
#include "series/fenster/frmGruppenEinteilung.h"
#include "series/fenster/frmStartaufstellung.h"
// results and records
#include "results/Auswertung.h"
#include "results/Bestzeiten.h"
#include "results/RekordeLaden.h"
#include "results/Verwahrung.h"
#include "results/fenster/VerwahrungDialog.h"
#include "results/SerienSpeichern.h"
#include "results/SerienStandSpeicher.h"
#include "results/fenster/frmBestzeitListeBearbeiten.h"
#include "results/fenster/frmRekordeEintragen.h"
// evaluation, output window, export
#include "results/fenster/frmAuswertung.h"
#include "results/fenster/frmBildschirm.h"
#include "series/fenster/Beschriftung.h"
#include "results/fenster/frmDruckerAusgabe.h"
// live timing board
#include "board/TafelZustand.h"

#include <QApplication>
#include <QPointer>

namespace {
// The message boxes (app/Dialoge.h).
using Dialoge::frage;
using Dialoge::hinweis;

void stammdatenAnRennen()
{
    // Look-ups of drivers and cars for the records.
    Stammdaten.FahrerIdErmitteln = [](const QString &name) { return long(FahrerDaten::FahrerIdErmitteln(name)); };
    Stammdaten.AutoIdAusFahrerId = [](long fahrerId) { return long(FahrerDaten::AutoIdAusFahrerId(fahrerId)); };
    Stammdaten.SetupAusId = [](long autoId, int nr) { return AutoDaten::SetupAusId(nr, autoId); };
    // The track and the lanes' drivers of the race setup.
    Stammdaten.SpurBelegungLesen = BahnImRennen::SpurBelegungLesen;
    Stammdaten.MindestRundenZeitDerBahn = BahnImRennen::MindestRundenZeit;
    Stammdaten.SpurLaengeDerBahn = BahnImRennen::SpurLaenge;
    Stammdaten.MasstabDerBahn = BahnImRennen::Masstab;
    // End of a heat: laps and kilometres onto the car's counters.
    Stammdaten.AutoZaehlerErhoehen = AutoDaten::ZaehlerErhoehen;
    Stammdaten.BahnText = [] {
        Bestzeiten::BahntextErmittlen();
        return Bestzeiten::BahnText;
    };
    // The lane records and the track record of the current track, after each loading.
    Stammdaten.HoleDatenProSpurVonAdoBahn = RekordeLaden::SpurRekordLaden;
    StammAnbindung::rennBahnUebernehmen = RekordeLaden::RennBahnÜbernehmen;
}

// What the ground floor needs at the end of the program and when the
// settings change the lane count (the start window, the start-up and the
// settings dialog sit on this floor and call the subsystems themselves).
void shellAnbindung()
{
    ShellAnbindung &a = anbindung;
    a.FensterIniAnfordern = Laufsteuerung::FensterIniAnfordern;
    a.LaufAktiv = LaufAktiv;
    // The relay and lamp commands are on the line before the program goes
    // on closing (a quarter second at most).
    a.BahnAbschalten = [] { frmCom().Abschalten(250); };
    a.RennfensterSchliessen = RennfensterSchliessen;
    a.DatenbankenSchliessen = modDB::DatenbankSchliessen;
    // A heat still running when the program ends: its laps are kept.
    Programmende::LaufSichern = [] { Verwahrung::LaufAbbruchSichern(); };
}

void setupAnbindungFüllen()
{
    SetupAnbindung &s = setupAnbindung;
    s.RennfensterZeigen = [] { Steuerung().RennFensterZeigen(); };
    s.RennfensterSchliessen = RennfensterSchliessen;
    s.FahrerFensterÖffnen = [](int) { FrmFahrerDaten::instanz()->zeigen(); };
    s.AutoFensterÖffnen = [](int) { FrmAutoDaten::instanz()->zeigen(); };
    s.BahnFensterÖffnen = [] { FrmBahnDaten::instanz()->zeigen(); };
    s.BahnBestzeitenLaden = BahnDaten::BahnBestzeitenInDatenSpeichern;
    s.EinstellungenÖffnen = [] { EinstellungenÖffnen(); };
    s.Meldung = Dialoge::hinweisText;
    s.SpurStromFenster = SpurstromFensterÖffnen;
    s.AlleSpurenEin = AlleSpurenEin;
    s.AlleSpurenAus = AlleSpurenAus;

    s.TeilnehmerWählen = [] {
        FahrerDaten::TeilnehmerWahlAktiv = true;
        FrmFahrerDaten::instanz()->zeigen();
    };
    s.TeilnehmerNamen = TeilnehmerNamen;

    // The drivers window tells the setup about new lane drivers.
    StammAnbindung::renneinstellungAktualisieren = [] { SetupFenster()->BahnAnzeigen(); };
    StammAnbindung::fahrerFelderSetzen = [](const QStringList &namen) { SetupFenster()->FahrerFelderSetzen(namen); };
}

// The series set-up: the participant list behind the drivers window, the
// group division and heat formation behind the setup window's series paths.
void serienAnbindungFüllen()
{
    StammAnbindung::teilnehmerlisteSetzen(&serienTeilnehmerliste());
    modError::dumpZeilen = [] { return TeilnehmerDumpZeilen(Daten.Durchgang); };
    SetupAnbindung &s = setupAnbindung;
    s.TeilnehmerRundenLöschen = [] {
        TeilnehmerNeuesRennen();
        TeilnGesamtLöschen();
    };
    s.GruppeneinteilungÖffnen = [] { GruppeneinteilungFenster()->zeigen(); };
    s.AnzahlLäufe = [] { return int(LB.MaxLäufe); };
    s.SerienrennenFortfahren = SerienlaufBeginnen;
    // The race engine's reads of the participant list and the heat plan.
    Serie.TeilnehmerRundeLoeschen = [] { TeilnehmerSerieZurücksetzen(Daten.Durchgang); };
    Serie.LaufMarker = Serienauskunft::LaufMarker;
    Serie.LaufAnzahl = Serienauskunft::LaufAnzahl;
    // An abandoned series is not offered for continuing at the next start.
    Laufsteuerung::SerieVerworfen = [] { SerienStandSpeicher::Löschen(); };
}

// The line-up window's 3-second countdown shows its digit in the big-number
// window as well: every change of the line-up reaches frmZahl after the
// window itself.  Hooked once per line-up window.
void aufstellungsCountdownInsZahlFenster()
{
    static QPointer<FrmStartaufstellung> verbunden;
    FrmStartaufstellung *f = AufstellungFenster();
    if (verbunden == f)
        return;
    verbunden = f;
    Startaufstellung &a = Aufstellung();
    a.geändert = [fensterGeändert = a.geändert] {
        if (fensterGeändert)
            fensterGeändert();
        const AufstellungAnsicht &v = Aufstellung().Ansicht;
        frmZahl().countdownFolgen(v.zahlSichtbar, v.zahl);
    };
}

// The series run heat by heat: the line-up window between the heats, the
// race engine's reads of the heat plan and the participant list, the
// qualifying, and the storing of series heats.
void aufstellungAnbindungFüllen()
{
    AufstellungAnbindung &a = aufstellungAnbindung;
    // The print button: the intermediate standing, or during a qualifying
    // the qualifying list.
    a.StandDrucken = DruckAusgabe::ZwischenstandDrucken;
    a.QualiListeDrucken = DruckAusgabe::QualiListeDrucken;
    a.RennfensterZeigen = [] { Steuerung().RennFensterZeigen(); };
    a.RennfensterVerbergen = [] {
        Steuerung().RennFensterSchliessen();
        RennFensterInstanz().hide();
    };
    a.SetupÖffnen = SetupFensterÖffnen;
    // The heat just driven, its corrected values, a heat to be driven again.
    a.LaufSpeichern = Auswertung::LetztenSerienLaufSpeichern;
    // A corrected heat keeps the series state that follows it; a repeat
    // keeps the state before the heat it drives again.
    a.LaufGeändertSpeichern = [] {
        if (Auswertung::LetztenSerienLaufGeändertSpeichern())
            SerienStandSpeicher::Schreiben();
    };
    a.LaufLöschen = Auswertung::SerienLaufLöschen;
    a.StandVorDemLaufSichern = [] { SerienStandSpeicher::Schreiben(true); };
    // The records beaten in the series, over its final standing.
    a.RekordDialogÖffnen = [] { FrmRekordeEintragen::öffnen(true); };
    // Message 13 speaks of the series; a qualifying is asked about by name.
    a.Frage = [](int meldung) {
        return frage(meldung == 13 ? AbbrechenFrageMeldung() : meldung, Knöpfe::JaNein) == Antwort::Ja;
    };
    a.Hinweis = Dialoge::hinweisText;
    a.AlleSpurenEin = AlleSpurenEin;
    a.AlleSpurenAus = AlleSpurenAus;

    // The race window hands every series heat over and shows the window.
    Ablauf.IniAufstellung = [] { Aufstellung().IniAufstellung(); };
    Ablauf.AufstellungZeigen = [] {
        aufstellungsCountdownInsZahlFenster();
        AufstellungFenster()->zeigen();
    };
    Ablauf.QualiAbbrechen = QualiAbbrechen;
    setupAnbindung.StartQuali = StartQuali;
    serienAnbindung.SerienlaufStarten = SerienlaufStarten;
    StammAnbindung::fahrerNameSpurSetzen = Laufsteuerung::FahrerNameSetzen;

    // What the race engine reads of the heat plan and the participants.
    Serie.DurchgangswechselOhneAmpel = Serienauskunft::DurchgangswechselOhneAmpel;
    Serie.KeineAmpelNehmen = Serienauskunft::KeineAmpelNehmen;
    Serie.FahrerDerSpurImLauf = Serienauskunft::FahrerDerSpurImLauf;
    Serie.QualiTeilnehmer = Serienauskunft::QualiTeilnehmer;
    Serie.StandDesLaufs = Serienauskunft::StandDesLaufs;
    Serie.RundenGesamtDesTeilnehmers = Serienauskunft::RundenGesamtDesTeilnehmers;
    Serie.RundenDurchgangDesTeilnehmers = Serienauskunft::RundenDurchgangDesTeilnehmers;
    Serie.GruppenZeile = Serienauskunft::GruppenZeile;
    Serie.NaechsteQualiTeilnehmer = Serienauskunft::NaechsteQualiTeilnehmer;
    Serie.QualiTeilnehmerNr = Serienauskunft::QualiTeilnehmerNr;
    Serie.QualiTeilnehmerAnzahl = Serienauskunft::QualiTeilnehmerAnzahl;
    Serie.NächsterLauf = Serienauskunft::NächsterLauf;
}

// Writes the race engine's texts for the external display to the data port.
class DatenportSchreiber : public RennBeobachter {
public:
    void datenportText(const QString &text) override
    {
        if (frmCom().DatenPortNr != 0)
            frmCom().DatenSchnittstelleSchreiben(text);
    }
};

void schnittstelleAnbindung()
{
    Schnittstelle &com = frmCom();
    com.impulsEmpfänger = [](int spur, qint64 zeitMs) { SpurImpuls(spur, zeitMs); };
    com.chaosEin = [] { Ablauf.ComChaosEin(); };
    com.chaosAus = [] { Ablauf.ComChaosAus(); };
    com.messenAktiv = [] { return Daten.MessenAktiv; };
    com.startAblaufAktiv = [] { return Daten.StartAblaufAktiv; };
    com.laufAktiv = LaufAktiv;
    com.meldungZeigen = [](const QString &text) { FrmMeldung::zeigen(text, 2000); };
    com.bootFensterSichtbar = [] { return frmA.ProgrammBoot; };
    // The caution and bypass switches live in the race state only.
    com.chaosExternSetzen = [](bool an) { Laufsteuerung::ChaosExternMelden(an); };
    com.chaosExternAktiv = [] { return Daten.ChaosExternAktiv; };
    com.ueberbrueckungSetzen = [](bool an) { Laufsteuerung::ÜberbrückungMelden(an); };
    com.ueberbrueckungAktiv = [] { return Daten.UeberbrueckungAktiv; };

    // The race engine switches power and lamps through the interface; the
    // wanted state is the one record shell/Fahrstrom.h that both read.
    Bahn.SpurEin = [](int spur) { frmCom().SpurEin(spur); };
    Bahn.SpurAus = [](int spur) { frmCom().SpurAus(spur); };
    Bahn.AmpelEin = [](int lampe) { frmCom().AmpelEin(lampe); };
    Bahn.AmpelAus = [](int lampe) { frmCom().AmpelAus(lampe); };
    Bahn.Senden = [](const QString &befehl) { frmCom().ComAusgabe(befehl); };
    Bahn.ResetIE = [] { frmCom().ResetIE(); };
    Bahn.VerbindungOK = [] { return frmCom().VerbindungOK || frmA.DemoVersion; };
    // The race texts for the external display go out on the data port.
    static DatenportSchreiber datenport;
    RennBeobachterAnmelden(&datenport);

    StammAnbindung::fahrstromAlle = AlleSpuren;
    StammAnbindung::fahrstromFensterZeigen = SpurstromFensterÖffnen;
    setupAnbindung.VerbindungBereit = [] { return frmCom().VerbindungOK || frmA.DemoVersion; };
    // A new run: nothing half-received from before is taken for an impulse.
    setupAnbindung.EingangZurücksetzen = [] {
        frmCom().comInString.clear();
        frmCom().DatenString.clear();
    };

    // The interface window and the I/O status window follow the interface.
    new FrmComFenster(frmCom());
    FrmEAStatus::anbinden(frmCom());
}

void rennablaufAnbindung()
{
    Ablauf.Frage = frage;
    Ablauf.Hinweis = Dialoge::katalogHinweis;
    Ablauf.SetupFensterZeigen = [] { SetupFenster()->show(); };
    Ablauf.SpurstromFensterZeigen = SpurstromFensterÖffnen;
    Signalton = QApplication::beep;
}

// The storing of results and the record windows.
void ergebnisseAnbindung()
{
    // End of a heat and leaving the race window: the storing.
    ErgebnisAbnehmer = Auswertung::LaufErgebnisAbnehmen;
    Auswertung::Frage = Dialoge::jaNeinAbbrechen;
    Auswertung::Hinweis = [](int meldung) { Dialoge::hinweisText(Auswertung::MeldungText(meldung)); };
    // A result that cannot be stored is kept: the user chooses what next.
    Verwahrung::Melden = VerwahrungDialog::fragen;
    Verwahrung::OrdnerWählen = VerwahrungDialog::ordnerWählen;
    Verwahrung::Mitteilen = Dialoge::hinweisText;
    // Records beaten in a race: the setup window offers them when activated.
    setupAnbindung.RekordDialogÖffnen = [] { FrmRekordeEintragen::öffnen(false); };
    FrmRekordeEintragen::setupBahndatenErneuern = BahndatenErmitteln;
    // The track window's best-time list.
    FrmBahnDaten::bestzeitListeOeffnen = FrmBestzeitListeBearbeiten::öffnen;
    FrmBestzeitListeBearbeiten::ueberschriftenOeffnen = [] { FrmSetupUeberschrift::instanz()->zeigen(); };
    FrmBestzeitListeBearbeiten::bahnfensterErneuern = [] {
        if (FrmBahnDaten::instanz()->isVisible())
            FrmBahnDaten::instanz()->zeigen();
    };
}

// The evaluation window: opened from the setup, the race window and the
// line-up window; the export's file-exists window writes through it.
void auswertungAnbindung()
{
    // The evaluation from the setup and the race window (the start window
    // opens it itself); from the final standing of a series, where closing
    // it brings the setup back.
    const auto auswertung = [] { FrmAuswertung::öffnen(); };
    setupAnbindung.AuswertungÖffnen = auswertung;
    Ablauf.AuswertungZeigen = auswertung;
    aufstellungAnbindung.AuswertungÖffnen = [] { FrmAuswertung::öffnen(true); };
    FrmMeldungDatei::Überschreibe = [](const QString &pfad) { FrmAuswertung::instanz()->Überschreibe(pfad); };
    FrmAuswertung::Frage = Dialoge::jaNein;
    FrmAuswertung::Meldung = Dialoge::warnung;
    FrmAuswertung::EinstellungenÖffnen = [] { EinstellungenÖffnen(); };
    FrmAuswertung::SetupZeigen = [] { SetupFenster()->show(); };
    FrmAuswertung::Fahrstromtaste = [](int taste) {
        return setupfenster::fahrstromTaste(taste, QStringLiteral("frmAuswertung."));
    };
    FrmBildschirm::Fahrstromtaste = [](int taste) {
        return setupfenster::fahrstromTaste(taste, QStringLiteral("frmBildschirm."));
    };
}

// Printed reports: the group division window's print button and the track
// window's print dialog.
void druckAnbindungFüllen()
{
    serienAnbindung.GruppenlisteDrucken = DruckAusgabe::GruppenlisteDrucken;
    FrmBahnDaten::druckDialogOeffnen = FrmDruckBahn::zeigen;
}

// Centre operation (the driving-time window and the countdown in the race
// window's tick) and the race log.
void centerUndRennLog()
{
    Ablauf.Centerschritt = Center::Centerschritt;
    Ablauf.FahrzeitFensterZeigen = FahrzeitFensterZeigen;
    Ablauf.FahrzeitFensterSchliessen = FahrzeitFensterSchliessen;
    RennLogZeile = RennLog::RennenLoggen;
    Ablauf.RennLogSchreiben = RennLog::RennLogSchreiben;
    setupAnbindung.RennLogLöschen = RennLog::RennLogLöschen;
}

// The live timing board: switched on and off by the settings, reads the
// race state; a finished heat stays on it while the track is idle.
void tafelAnbindung()
{
    // Between series heats: the line-up window's next heat and standing.
    Tafel.SerienStand = TafelQuellen::SerienStand;
    // When idle and nothing was driven since the start: the last stored race.
    Tafel.LetztesErgebnis = TafelQuellen::LetztesErgebnis;
    ErgebnisZuhörerAnmelden(QStringLiteral("Tafel.LaufErgebnisMerken"), TafelLaufErgebnisMerken);
}
} // namespace

void TorvexVerdrahten()
{
    MeldungsfensterEinrichten();
    // A save that fails is shown; the record set has read the file again.
    Satzliste::schreibFehlerAnzeige = [](const QString &tabelle, const QString &grund) {
        hinweis(textOder(zusatztext::txtSpeichernFehlgeschlagen, "Speichern fehlgeschlagen; die ungespeicherten Änderungen wurden verworfen und die "
                              "Daten neu gelesen. Tabelle:")
                    + QLatin1Char(' ') + tabelle + QLatin1Char('\n') + grund,
                modT::versionText());
    };
    modSound::anmelden();
    stammdatenAnRennen();
    shellAnbindung();
    rennablaufAnbindung();
    // Caution, penalties and the start sequence in the race window's tick.
    EingriffeAnmelden();
    EingriffFensterAnmelden();
    schnittstelleAnbindung();
    setupAnbindungFüllen();
    serienAnbindungFüllen();
    ergebnisseAnbindung();
    auswertungAnbindung();
    druckAnbindungFüllen();
    centerUndRennLog();
    tafelAnbindung();
    aufstellungAnbindungFüllen();
    // The line-up window stores the series heat with the laps the race
    // engine handed over at the heat's end.
    ErgebnisZuhörerAnmelden(QStringLiteral("Aufstellung.LetzterLauf"), Auswertung::SerienLaufMerken);
}
