#include "app/Verdrahtung.h"

// shell
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/Fahrstrom.h"
#include "shell/Satzliste.h"
#include "shell/ShellAnbindung.h"
#include "shell/fenster/frmEinstellung.h"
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
#include "race/Rennabend.h"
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
#include "race/Rundenzaehlung.h"
#include "race/fenster/frmRennFenster.h"
#include "race/modSound.h"
// track interface
#include "interface/fenster/FahrstromTasten.h"
#include "interface/Schnittstelle.h"
#include "interface/fenster/frmComFenster.h"
#include "interface/fenster/frmEAStatus.h"
#include "interface/fenster/frmFahrstrom.h"
// race setup
#include "series/RennSetup.h"
#include "series/fenster/frmTrainingStarten.h"
// series race set-up
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/SerienStart.h"
#include "series/Teilnehmer.h"
#include "series/fenster/frmGruppenEinteilung.h"
#include "series/Startaufstellung.h"
#include "series/Wertung.h"
#include "series/fenster/frmStartaufstellung.h"
// results and records
#include "results/Auswertung.h"
#include "results/Bestzeiten.h"
#include "results/ErgebnisSchema.h"
#include "results/fenster/frmBestzeitListeBearbeiten.h"
#include "results/fenster/frmRekordeEintragen.h"
// evaluation, output window, export
#include "results/fenster/frmAuswertung.h"
#include "results/fenster/frmBildschirm.h"
#include "series/fenster/Beschriftung.h"
#include "results/fenster/frmDruckerAusgabe.h"
#include "results/Bericht.h"
// live timing board
#include "board/QrCode.h"
#include "board/Tafel.h"
#include "board/TafelZustand.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

namespace {
// Catalogue message box without a nested event loop where no answer is
// needed; questions are asked modally, as the race desk expects.
Antwort frage(int meldung, Knöpfe knöpfe)
{
    QMessageBox::StandardButtons b = QMessageBox::Ok;
    if (knöpfe == Knöpfe::JaNein)
        b = QMessageBox::Yes | QMessageBox::No;
    else if (knöpfe == Knöpfe::JaNeinAbbrechen)
        b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const auto r = QMessageBox::question(QApplication::activeWindow(), modT::versionText(), modT::meldung(meldung), b);
    if (r == QMessageBox::Yes || r == QMessageBox::Ok)
        return Antwort::Ja;
    if (r == QMessageBox::No)
        return Antwort::Nein;
    return Antwort::Abbrechen;
}

void hinweis(const QString &text, const QString &titel)
{
    auto *box = new QMessageBox(QMessageBox::Information, titel, text, QMessageBox::Ok,
                                QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void stammdatenAnRennen()
{
    // Look-ups of drivers and cars for the records.
    Stammdaten.FahrerIdErmitteln = [](const QString &name) { return long(FahrerDaten::FahrerIdErmitteln(name)); };
    Stammdaten.AutoIdAusFahrerId = [](long fahrerId) { return long(FahrerDaten::AutoIdAusFahrerId(fahrerId)); };
    Stammdaten.SetupAusId = [](long autoId, int nr) { return AutoDaten::SetupAusId(nr, autoId); };
    Stammdaten.SpurBelegungLesen = [](int spur) {
        SpurBelegung b;
        if (spur < 1 || spur > 8)
            return b;
        FahrerDaten::ZuordnungLaden();
        b.fahrerId = long(FahrerDaten::FahrerIdSpur[spur]);
        b.autoId = long(FahrerDaten::AutoIdSpur[spur]);
        b.fahrerName = b.fahrerId > 0 ? FahrerDaten::FahrerNamenErmitteln(b.fahrerId) : QString();
        b.autoName = b.autoId > 0 ? AutoDaten::AutoNamenAusId(b.autoId) : QString();
        return b;
    };
    Stammdaten.HoleDatenProSpurVonAdoBahn = [](int spur) {
        if (!BahnDaten::aktuelleBahnFinden())
            return;
        const BahnDaten::SpurDaten s = BahnDaten::HoleDatenProSpurVonAdoBahn(spur);
        Laufsteuerung::Rekord r{s.bestZeit, spur, s.fahrer, s.autoName, s.datum, {}};
        for (int i = 1; i <= 5; ++i)
            r.setup[size_t(i)] = s.setup[i];
        Laufsteuerung::SpurRekordÜbernehmen(spur, r);
    };
    Stammdaten.MindestRundenZeitDerBahn = [](double &minzeit) {
        if (!BahnDaten::aktuelleBahnFinden())
            return false;
        minzeit = modDB::RsBahn().zahl(QStringLiteral("minzeit"));
        return true;
    };
    Stammdaten.SpurLaengeDerBahn = [](int spur) {
        BahnDaten::aktuelleBahnFinden();
        return modDB::RsBahn().zahl(QStringLiteral("LängeSpur%1").arg(spur));
    };
    Stammdaten.MasstabDerBahn = [] {
        BahnDaten::aktuelleBahnFinden();
        return BahnDaten::MasstabLesen(modDB::RsBahn().text(QStringLiteral("masstab")));
    };
    // End of a heat: laps and kilometres onto the car's counters.
    Stammdaten.AutoZaehlerErhoehen = [](const QString &auto_, int runden, double km) {
        AutoDaten::ZaehlerErhoehen(auto_, runden, km);
    };
    Stammdaten.BahnText = [] {
        Bestzeiten::BahntextErmittlen();
        return Bestzeiten::BahnText;
    };
    // Track record and lane records of the current track, after each loading.
    StammAnbindung::rennBahnUebernehmen = [](const StammAnbindung::RennBahnDaten &b) {
        Laufsteuerung::Rekord bahn{b.BahnRekordZeit, b.BahnRekordSpur, b.BahnRekordFahrer, b.BahnRekordAuto,
                                   b.BahnRekordDatum, {}};
        for (int i = 1; i <= 5; ++i)
            bahn.setup[size_t(i)] = b.BahnRekordSetup[i];
        Laufsteuerung::BahnRekordÜbernehmen(bahn);
        for (int s = 1; s <= 8; ++s) {
            Laufsteuerung::Rekord r{b.SpurRekordZeit[s], s, b.SpurRekordFahrer[s], b.SpurRekordAuto[s],
                                    b.SpurRekordDatum[s], {}};
            for (int i = 1; i <= 5; ++i)
                r.setup[size_t(i)] = b.SpurRekordSetup[s][i];
            Laufsteuerung::SpurRekordÜbernehmen(s, r);
            if (b.SpurLaenge[s] > 0)
                Laufsteuerung::SpurLängeÜbernehmen(s, b.SpurLaenge[s]);
        }
    };
}

void shellAnbindung()
{
    ShellAnbindung &a = anbindung;
    a.DateiTest = [] {
        modDB::DateiTest();
        // A file of an older build gets the result tables in place.
        if (zkdb::istOffen(modDB::verbindungsName()))
            ErgebnisSchema::TabellenSicherstellen(modDB::verbindungsName());
    };
    a.AbfrageDatenLöschen = [] { Auswertung::AbfrageDatenLöschen(); };
    a.DatenbankV0Konvertieren = [] { return modDB::DatenbankV0Konvertieren(); };
    a.DatenbankV0Lesbar = [](const QString &pfad) { return modDB::DatenbankV0Lesbar(pfad); };
    a.IstRenndatenbank = [](const QString &pfad) { return modDB::IstRenndatenbank(pfad); };
    a.BahnSuchen = [](int32_t id) {
        Satzliste &rs = modDB::RsBahn();
        if (!rs.istOffen())
            return false;
        // The id is compared as a value, never pasted into a criterion text.
        return rs.findeAbErster(QStringLiteral("id"), QVariant(qint64(id)));
    };
    a.ErsteBahn = []() -> std::optional<int32_t> {
        Satzliste &rs = modDB::RsBahn();
        if (!rs.istOffen() || rs.anzahl() == 0)
            return std::nullopt;
        rs.ersteZeile();
        return int32_t(rs.ganzzahl(QStringLiteral("id")));
    };
    a.BahnBestzeitenInDatenSpeichern = [] { BahnDaten::BahnBestzeitenInDatenSpeichern(); };
    a.DatenbankenSchliessen = [] { modDB::DatenbankSchliessen(); };
    a.TexteIni = [] {
        modT::TexteIni();
        modT::MldIni();
    };
    a.RennfensterLaden = [] { RennfensterLaden(); };
    a.FensterIniAnfordern = [] { Laufsteuerung::FensterIniAnfordern(); };
    a.SetupFensterLaden = [] { SetupFenster(); };
    a.DurchgangZurücksetzen = [] { Laufsteuerung::DurchgangSetzen(1); };
    // Closing the race window (also at the end of the program) writes out
    // the race log's waiting lines.
    a.RennfensterSchliessen = [] {
        RennLog::RennLogSchreiben();
        RennFensterInstanz().hide();
    };
    a.FahrerdatenÖffnen = [] { frmFahrerDaten::instanz()->zeigen(); };
    a.AutodatenÖffnen = [] { frmAutoDaten::instanz()->zeigen(); };
    a.BahndatenÖffnen = [] { frmBahnDaten::instanz()->zeigen(); };
    a.WavSpielen = [](const QString &pfad) { WavSpielen(pfad); };
}

void spurstromFenster();
void alleSpuren(bool ein);

void setupAnbindungFüllen()
{
    SetupAnbindung &s = setupAnbindung;
    s.RennfensterZeigen = [] { Steuerung().RennFensterZeigen(); };
    s.RennfensterSchliessen = [] {
        RennLog::RennLogSchreiben();
        RennFensterInstanz().hide();
    };
    s.FahrerFensterÖffnen = [](int) { frmFahrerDaten::instanz()->zeigen(); };
    s.AutoFensterÖffnen = [](int) { frmAutoDaten::instanz()->zeigen(); };
    s.BahnFensterÖffnen = [] { frmBahnDaten::instanz()->zeigen(); };
    s.BahnBestzeitenLaden = [] { BahnDaten::BahnBestzeitenInDatenSpeichern(); };
    s.EinstellungenÖffnen = [] { EinstellungenÖffnen(); };
    s.Meldung = [](const QString &text) { hinweis(text, modT::versionText()); };
    s.SpurStromFenster = spurstromFenster;
    s.AlleSpurenEin = [] { alleSpuren(true); };
    s.AlleSpurenAus = [] { alleSpuren(false); };

    s.TeilnehmerWählen = [] {
        FahrerDaten::TeilnehmerWahlAktiv = true;
        frmFahrerDaten::instanz()->zeigen();
    };
    s.TeilnehmerNamen = [] {
        QStringList namen;
        for (const StammAnbindung::Teilnehmer &t : StammAnbindung::teilnehmerliste().eintraege())
            namen << t.name;
        return namen;
    };

    ShellAnbindung &a = anbindung;
    a.RennenTrainingÖffnen = SetupFensterÖffnen;
    a.CenterbetriebStarten = CenterbetriebÜberSetupStarten;

    // The drivers window tells the setup about new lane drivers.
    StammAnbindung::renneinstellungAktualisieren = [] { SetupFenster()->BahnAnzeigen(); };
    StammAnbindung::fahrerFelderSetzen = [](const QStringList &namen) {
        for (int spur = 1; spur <= 8 && spur < namen.size(); ++spur)
            if (auto *feld = SetupFenster()->findChild<QLineEdit *>(QStringLiteral("txtFahrerSpur%1").arg(spur)))
                feld->setText(namen[spur]);
    };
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
    s.SerienrennenFortfahren = [] { SerienlaufBeginnen(); };
    // The race engine's reads of the participant list and the heat plan.
    Serie.TeilnehmerRundeLoeschen = [] { TeilnehmerSerieZurücksetzen(Daten.Durchgang); };
    Serie.LaufMarker = [] {
        const int h = Daten.LaufNr;
        return h >= 1 && h <= MaxLaufTabelle ? int(LB.zelle(0, h)) : 1;
    };
    Serie.LaufAnzahl = [] { return int(LB.anzLäufe); };
}

// The series run heat by heat: the line-up window between the heats, the
// race engine's reads of the heat plan and the participant list, the
// qualifying, and the storing of series heats.
// The print button prints the intermediate standing (the current race's
// results by final place) or, during a qualifying, the qualifying list.
LaufErgebnis &letzterLauf()
{
    static LaufErgebnis e;
    return e;
}

Auswertung::SerienLauf serienLaufBilden()
{
    Auswertung::SerienLauf sl;
    const int d = std::clamp<int>(Daten.Durchgang, 1, MaxDurchgänge);
    for (int i = 1; i <= TN.AnzTeilnehmer; ++i) {
        const TeilnehmerEintrag &t = TN.Teilnehmer[size_t(i)];
        if (t.frei())
            continue;
        Auswertung::SerienTeilnehmer st;
        st.name = t.Name;
        st.auto_ = AutoDaten::AutoNamenAusId(FahrerDaten::AutoIdAusFahrerId(t.ID));
        st.gesRunden = t.SummeRunden;
        st.gesZeit = t.SummeZeit;
        st.platz = int(sl.teilnehmer.size()) + 1;
        st.qualiErgebnis = t.QErgebnis[size_t(d)];
        sl.teilnehmer.push_back(st);
    }
    // The qualifying place: the rank of the result among the results.
    for (Auswertung::SerienTeilnehmer &st : sl.teilnehmer) {
        if (st.qualiErgebnis <= 0)
            continue;
        st.qualiPlatz = 1;
        for (const Auswertung::SerienTeilnehmer &o : sl.teilnehmer)
            if (o.qualiErgebnis > 0 && o.qualiErgebnis < st.qualiErgebnis)
                ++st.qualiPlatz;
    }
    sl.anzLäufe = std::max<int>(1, LB.LäufeProDurchgang);
    sl.jederGegenJeden = Daten.JederGegenJeden;
    for (int s = 1; s <= MaxSpuren; ++s) {
        sl.rundenOrg[s] = SW.RundenOrg[s];
        sl.zeitOrg[s] = SW.ZeitOrg[s];
    }
    return sl;
}

// The heat as the standings have it now (a correction changes laps and time).
LaufErgebnis serienHeat()
{
    // Only this heat of this race: a heat aborted before its first lap
    // hands nothing over, and what was handed over before is another heat's.
    LaufErgebnis e = letzterLauf();
    if (e.rennNr != RennAbend().rennNr() || e.laufNr != Daten.LaufNr || e.durchgang != Daten.Durchgang) {
        e = LaufErgebnis();
        e.serienrennen = true;
        e.rennNr = RennAbend().rennNr();
    }
    e.laufNr = Daten.LaufNr;
    e.durchgang = Daten.Durchgang;
    for (SpurErgebnis &r : e.spuren) {
        if (r.spur < 1 || r.spur > MaxSpuren)
            continue;
        // Laps driven stay as booked; a fraction counts as it was entered.
        r.rundenGewertet = SW.Runden[r.spur];
        r.gesamtZeit = SW.GesamtZeit[r.spur];
    }
    return e;
}

void aufstellungAnbindungFüllen()
{
    AufstellungAnbindung &a = aufstellungAnbindung;
    a.StandDrucken = [] {
        const qint64 id = RennAbend().rennId();
        const text::Zeile rennen = Bericht::rennen(id);
        QStringList zeilen;
        for (const text::Zeile &e : Bericht::ergebnisse(id))
            zeilen << text::ErgebnisZeile1(e, rennen);
        DruckAusgabe::DruckZwErg(zeilen, Daten.LaufNr, int(LB.anzLäufe));
    };
    a.QualiListeDrucken = [] {
        QList<Druck::QualiPlatz> liste;
        for (int k = 1; k <= MaxQualiListe; ++k) {
            const QualiEintrag &q = SW.QualiErgebnisListe[k];
            if (!q.Name.isEmpty())
                liste << Druck::QualiPlatz{q.Name, q.Zeit};
        }
        DruckAusgabe::DruckQualiStand(liste, TN.AnzTeilnehmer);
    };
    a.RennfensterZeigen = [] { Steuerung().RennFensterZeigen(); };
    a.RennfensterVerbergen = [] {
        Steuerung().RennFensterSchliessen();
        RennFensterInstanz().hide();
    };
    a.SetupÖffnen = [] { SetupFensterÖffnen(); };
    // Opened from the final standing: closing it brings the setup back.
    a.AuswertungÖffnen = [] { frmAuswertung::öffnen(true); };
    a.LaufSpeichern = [] { Auswertung::SerienLaufSpeichern(serienHeat(), serienLaufBilden()); };
    a.LaufGeändertSpeichern = [] { Auswertung::SerienLaufGeändertSpeichern(serienHeat(), serienLaufBilden()); };
    a.LaufLöschen = [](int lauf, int durchgang) { Auswertung::SerienLaufLöschen(lauf, durchgang); };
    a.Frage = [](int meldung) { return frage(meldung, Knöpfe::JaNein) == Antwort::Ja; };
    a.Hinweis = [](const QString &text) { hinweis(text, modT::versionText()); };
    a.AlleSpurenEin = [] { alleSpuren(true); };
    a.AlleSpurenAus = [] { alleSpuren(false); };

    // The race window hands every series heat over and shows the window.
    Ablauf.IniAufstellung = [] { Aufstellung().IniAufstellung(); };
    Ablauf.AufstellungZeigen = [] { AufstellungFenster()->zeigen(); };
    Ablauf.QualiAbbrechen = [] { QualiAbbrechen(); };
    setupAnbindung.StartQuali = [] { StartQuali(); };
    serienAnbindung.SerienlaufStarten = [] {
        SetZAblauf(Phase::RennenBereit);
        Laufsteuerung::FensterIniAnfordern();
        Steuerung().RennFensterZeigen();
    };
    StammAnbindung::fahrerNameSpurSetzen = [](int spur, const QString &name) {
        Laufsteuerung::FahrerNameSetzen(spur, name);
    };

    // What the race engine reads of the heat plan and the participants.
    auto teilnehmerDerSpur = [](int spur, int lauf) -> const TeilnehmerEintrag * {
        if (spur < 1 || spur > MaxSpuren || lauf < 1 || lauf > MaxLaufTabelle)
            return nullptr;
        const int i = TeilnIndexVonId(LB.zelle(spur, lauf));
        return TeilnIndexGültig(i) && LB.zelle(spur, lauf) > 0 ? &TN.Teilnehmer[size_t(i)] : nullptr;
    };
    auto autoVon = [](int16_t id) { return AutoDaten::AutoNamenAusId(FahrerDaten::AutoIdAusFahrerId(id)); };
    Serie.DurchgangswechselOhneAmpel = [] { return Aufstellung().DurchgangswechselOhneAmpel; };
    Serie.KeineAmpelNehmen = [] {
        const bool k = Aufstellung().KeineAmpel;
        Aufstellung().KeineAmpel = false;
        return k;
    };
    Serie.FahrerDerSpurImLauf = [teilnehmerDerSpur, autoVon](int spur) {
        const TeilnehmerEintrag *t = teilnehmerDerSpur(spur, Daten.LaufNr);
        return t ? FahrerUndAuto{t->Name, autoVon(t->ID)} : FahrerUndAuto{};
    };
    Serie.QualiTeilnehmer = [autoVon] {
        const int i = SW.QualiTeilnNr;
        if (!TeilnIndexGültig(i) || TN.Teilnehmer[size_t(i)].frei())
            return FahrerUndAuto{};
        return FahrerUndAuto{TN.Teilnehmer[size_t(i)].Name, autoVon(TN.Teilnehmer[size_t(i)].ID)};
    };
    auto rundenBis = [](const TeilnehmerEintrag &t, int von, int bis) {
        double r = 0;
        for (int d = std::max(1, von); d <= std::min<int>(bis, MaxDurchgänge); ++d)
            r += t.RundenDurchgang[size_t(d)];
        return r;
    };
    auto zeitBis = [](const TeilnehmerEintrag &t, int bis) {
        double z = 0;
        for (int d = 1; d <= std::min<int>(bis, MaxDurchgänge); ++d)
            z += t.ZeitDurchgang[size_t(d)];
        return z;
    };
    Serie.StandDesLaufs = [teilnehmerDerSpur, rundenBis, zeitBis] {
        std::vector<StandVorgabe> v;
        for (int s = 1; s <= frmA.AnzahlSpuren; ++s)
            if (const TeilnehmerEintrag *t = teilnehmerDerSpur(s, Daten.LaufNr))
                v.push_back({t->Name, zeitBis(*t, Daten.Durchgang), int(rundenBis(*t, 1, Daten.Durchgang))});
        return v;
    };
    Serie.RundenGesamtDesTeilnehmers = [teilnehmerDerSpur, rundenBis](int spur) {
        const TeilnehmerEintrag *t = teilnehmerDerSpur(spur, Daten.LaufNr);
        return t ? int(rundenBis(*t, 1, Daten.Durchgang)) : 0;
    };
    Serie.RundenDurchgangDesTeilnehmers = [teilnehmerDerSpur, rundenBis](int spur) {
        const TeilnehmerEintrag *t = teilnehmerDerSpur(spur, Daten.LaufNr);
        return t ? int(rundenBis(*t, Daten.Durchgang, Daten.Durchgang)) : 0;
    };
    Serie.GruppenZeile = [] {
        const int h = Daten.LaufNr;
        if (h < 1 || h > MaxLaufTabelle)
            return QString();
        return QString(GruppenBuchstabe(LB.zelle(17, h))) + QStringLiteral(" - ") + QString::number(LB.zelle(18, h))
               + QLatin1Char('/') + QString::number(LB.zelle(16, h));
    };
    Serie.NaechsteQualiTeilnehmer = [] {
        QStringList n;
        for (int i = SW.QualiTeilnNr + 1; i <= TN.AnzTeilnehmer; ++i)
            n << TN.Teilnehmer[size_t(i)].Name;
        return n;
    };
    Serie.QualiTeilnehmerNr = [] { return int(SW.QualiTeilnNr); };
    Serie.QualiTeilnehmerAnzahl = [] { return int(TN.AnzTeilnehmer); };
    Serie.NaechsterLauf = [teilnehmerDerSpur](QStringList &fahrer, QStringList &weitere) {
        const int n = Daten.LaufNr + 1;
        if (n > LB.MaxLäufe)
            return false;
        for (int s = 1; s <= frmA.AnzahlSpuren; ++s)
            if (const TeilnehmerEintrag *t = teilnehmerDerSpur(s, n))
                fahrer << t->Name;
        for (int s = frmA.AnzahlSpuren + 1; s <= 15; ++s) {
            const int i = TeilnIndexVonId(LB.zelle(s, n));
            if (LB.zelle(s, n) > 0 && TeilnIndexGültig(i))
                weitere << TN.Teilnehmer[size_t(i)].Name;
        }
        return true;
    };
}

// A heat is in progress: from the start sequence to the end of the heat.
bool laufAktiv()
{
    return (Daten.ZAblauf == Phase::Startampel || Daten.ZAblauf == Phase::RennenLäuft || Daten.StartAblaufAktiv) && !Daten.RennFertig;
}

// The lane-power window, from the start window (F6), the master-data
// windows and the race window during a caution.
void spurstromFenster()
{
    frmFahrstrom::öffnen(frmCom());
}

void alleSpuren(bool ein)
{
    for (int s = 1; s <= frmA.AnzahlSpuren; ++s)
        ein ? SpurStromEin(s) : SpurStromAus(s);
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
    com.laufAktiv = laufAktiv;
    com.meldungZeigen = [](const QString &text) { frmMeldung::zeigen(text, 2000); };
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

    ShellAnbindung &a = anbindung;
    a.SchnittstelleZeigen = [] { frmCom().ProgrammStart(); };
    a.PortSucheStarten = [] { frmCom().SucheStarten(); };
    a.SchnittstelleSchliessen = [] { frmCom().SucheAbbrechen(); };
    a.SimulationZählerSetzen = [](int n) {
        frmCom().AnzahlBahnrelais = n;
        frmCom().AnzahlSpureingänge = n;
    };
    a.Portzähler = [] { return frmCom().portzaehler; };
    a.SchnittstellenTimerStarten = [] { frmCom().ÜberwachungStarten(); };
    a.SpurRelais8Löschen = [] { Laufsteuerung::BatterieRelaisGelöscht(); };
    a.DatenSchnittstelleÖffnen = [] { frmCom().DatenSchnittstelleÖffnen(); };
    a.SpurRelais8Löschen = [] { Fahrstrom().spur[8] = false; };
    a.AlleSpurenEin = [] { alleSpuren(true); };
    a.AlleSpurenAus = [] { alleSpuren(false); };
    // End of the program: the relay and lamp commands are on the line
    // before the program goes on closing (a quarter second at most).
    a.BahnAbschalten = [] { frmCom().Abschalten(250); };
    a.LaufAktiv = laufAktiv;
    a.SpurStromFenster = spurstromFenster;

    StammAnbindung::fahrstromAlle = alleSpuren;
    StammAnbindung::fahrstromFensterZeigen = spurstromFenster;
    setupAnbindung.VerbindungBereit = [] { return frmCom().VerbindungOK || frmA.DemoVersion; };
    // A new run: nothing half-received from before is taken for an impulse.
    setupAnbindung.EingangZurücksetzen = [] {
        frmCom().comInString.clear();
        frmCom().DatenString.clear();
    };

    // The interface window and the I/O status window follow the interface.
    new frmComFenster(frmCom());
    frmEAStatus::anbinden(frmCom());
}

void rennablaufAnbindung()
{
    Ablauf.Frage = frage;
    Ablauf.Hinweis = [](int meldung, int titel) {
        hinweis(modT::meldung(meldung), titel > 0 ? modT::text(titel) : modT::versionText());
    };
    Ablauf.SetupFensterZeigen = [] { SetupFenster()->show(); };
    Ablauf.SpurstromFensterZeigen = spurstromFenster;
    Signalton = [] { QApplication::beep(); };
}

// The storing of results and the record windows.
void ergebnisseAnbindung()
{
    // End of a heat and leaving the race window: the storing.
    ErgebnisAbnehmer = [](const LaufErgebnis &e) { Auswertung::LaufErgebnisAbnehmen(e); };
    Auswertung::Frage = [](const QString &text) {
        const auto r = QMessageBox::question(QApplication::activeWindow(), modT::versionText(), text,
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        return r == QMessageBox::Yes ? Antwort::Ja : r == QMessageBox::No ? Antwort::Nein : Antwort::Abbrechen;
    };
    Auswertung::Hinweis = [](int meldung) { hinweis(Auswertung::MeldungText(meldung), modT::versionText()); };
    // Records beaten in a race: the setup window offers them when activated.
    setupAnbindung.RekordDialogÖffnen = [] { frmRekordeEintragen::öffnen(false); };
    frmRekordeEintragen::setupBahndatenErneuern = [] { BahndatenErmitteln(); };
    // The track window's best-time list.
    frmBahnDaten::bestzeitListeOeffnen = [] { frmBestzeitListeBearbeiten::öffnen(); };
    frmBestzeitListeBearbeiten::ueberschriftenOeffnen = [] { frmSetupUeberschrift::instanz()->zeigen(); };
    frmBestzeitListeBearbeiten::bahnfensterErneuern = [] {
        if (frmBahnDaten::instanz()->isVisible())
            frmBahnDaten::instanz()->zeigen();
    };
}
// The evaluation window: opened from the main, race and setup windows;
// the export's file-exists window writes through it.
void auswertungAnbindung()
{
    // The evaluation from the start window, the setup and the race window.
    const auto auswertung = [] { frmAuswertung::öffnen(); };
    anbindung.AuswertungÖffnen = auswertung;
    setupAnbindung.AuswertungÖffnen = auswertung;
    Ablauf.AuswertungZeigen = auswertung;
    frmMeldungDatei::Ueberschreibe = [](const QString &pfad) { frmAuswertung::instanz()->Überschreibe(pfad); };
    frmAuswertung::Frage = [](const QString &text) {
        return QMessageBox::question(QApplication::activeWindow(), modT::versionText(), text,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    frmAuswertung::Meldung = [](const QString &text) {
        auto *box = new QMessageBox(QMessageBox::Warning, modT::versionText(), text, QMessageBox::Ok,
                                    QApplication::activeWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    };
    frmAuswertung::EinstellungenOeffnen = [] { EinstellungenÖffnen(); };
    frmAuswertung::SetupZeigen = [] { SetupFenster()->show(); };
    frmAuswertung::Fahrstromtaste = [](int taste) {
        return setupfenster::fahrstromTaste(taste, QStringLiteral("frmAuswertung."));
    };
    frmBildschirm::Fahrstromtaste = [](int taste) {
        return setupfenster::fahrstromTaste(taste, QStringLiteral("frmBildschirm."));
    };
}

// Printed reports: the group division window's print button and the track
// window's print dialog.
void druckAnbindungFüllen()
{
    serienAnbindung.GruppenlisteDrucken = [] {
        DruckAusgabe::DruckGruppeneinteilung(TN.QualiDatenVorhanden, std::clamp<int>(Daten.Durchgang, 1, MaxDurchgänge));
    };
    frmBahnDaten::druckDialogOeffnen = [] { frmDruckBahn::zeigen(); };
}

// Centre operation (the driving-time window and the countdown in the race
// window's tick) and the race log.
void centerUndRennLog()
{
    Ablauf.Centerschritt = [] { Center::Centerschritt(); };
    Ablauf.FahrzeitFensterZeigen = [] { FahrzeitFensterZeigen(); };
    Ablauf.FahrzeitFensterSchliessen = [] { FahrzeitFensterSchliessen(); };
    RennLogZeile = [](const QString &art, int spur, const QString &name, const QString &zeitText, double wert) {
        RennLog::RennenLoggen(art, spur, name, zeitText, wert);
    };
    Ablauf.RennLogSchreiben = [] { RennLog::RennLogSchreiben(); };
    setupAnbindung.RennLogLöschen = [] { RennLog::RennLogLöschen(); };
}

// The live timing board: switched on and off by the settings, reads the
// race state; a finished heat stays on it while the track is idle.
void tafelAnbindung()
{
    anbindung.TafelAnwenden = [] { TafelAnwenden(); };
    anbindung.TafelAdresse = [] { return TafelAdresse(); };
    anbindung.QrCode = [](const QString &text) { return QrCodeAus(text); };
    // Between series heats: the line-up window's next heat and standing.
    Tafel.SerienStand = []() -> std::optional<TafelSerienStand> {
        if (!Aufstellung().Offen)
            return std::nullopt;
        TafelSerienStand s;
        s.titel = QString::number(Daten.LaufNr + 1);
        for (int spur = 1; spur <= MaxSpuren; ++spur) {
            const AufstellungZeile &z = SW.AufstellungZeilen[size_t(spur)];
            if (z.sichtbar && z.belegt)
                s.aufstellung.push_back({z.Platzierung.trimmed(), spur, z.Fahrer.trimmed(), {}, z.Runden.trimmed(),
                                         {}, z.Zeit.trimmed()});
        }
        const std::vector<QStringList> &g = SW.Gesamtergebnis.Zeilen;
        for (size_t i = 1; i < g.size(); ++i)
            if (g[i].size() >= 4 && !g[i][1].trimmed().isEmpty())
                s.stand.push_back({g[i][0], 0, g[i][1], {}, g[i][2], {}, g[i][3]});
        return s;
    };
    // When idle and nothing was driven since the start: the last stored race.
    Tafel.LetztesErgebnis = []() -> std::optional<TafelErgebnis> {
        const QList<text::Zeile> letzte =
            Bericht::abfrage(QStringLiteral("SELECT id FROM Rennen WHERE id > 0 ORDER BY id DESC LIMIT 1"));
        if (letzte.isEmpty())
            return std::nullopt;
        const qint64 id = qint64(text::wert(letzte.first(), QStringLiteral("id")));
        const text::Zeile rennen = Bericht::rennen(id);
        TafelErgebnis r;
        r.titel = text::textFeld(rennen, QStringLiteral("name"));
        for (const text::Zeile &e : Bericht::ergebnisse(id))
            r.zeilen.push_back({QString::number(qint64(text::wert(e, QStringLiteral("Endplazierung")))), 0,
                                text::textFeld(e, QStringLiteral("Fahrer")), text::textFeld(e, QStringLiteral("Auto")),
                                text::zahl(text::wert(e, QStringLiteral("Endrunden")), 2), {},
                                text::SecIn_H_M_S(text::wert(e, QStringLiteral("Endzeit")))});
        return r;
    };
    ErgebnisZuhörerAnmelden(QStringLiteral("Tafel.LaufErgebnisMerken"),
                            [](const LaufErgebnis &e) { TafelLaufErgebnisMerken(e); });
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
    ErgebnisZuhörerAnmelden(QStringLiteral("Aufstellung.LetzterLauf"), [](const LaufErgebnis &e) {
        if (e.serienrennen && e.anlass == ErgebnisAnlass::Laufende)
            letzterLauf() = e;
    });
}
