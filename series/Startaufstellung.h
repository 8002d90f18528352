// The series race between its heats: the logic behind the line-up window
// frmStartaufstellung.
//
// After every heat of a series race (and of an all-against-all series) the
// race window hands the heat over (IniAufstellung) and shows the line-up
// window.  The window takes the heat into the participant list, keeps a copy
// of the list for corrections and repeats, stores the heat, shows the heat
// result, the overall standing and the next line-up, counts the pause down
// and starts the next heat.  It counts heats (LaufNr, LaufZaehler) and
// rounds (Durchgang), recognises the last heat and shows the final standing.
// In its qualifying mode it runs the qualifying on one lane, driver after
// driver, and at the end orders the participant list by best lap.
//
// Everything here is plain data and procedures; the window only shows
// `Ansicht` and forwards its events.  The timers are ZkTimers (the test
// clock drives them).  The standings themselves (entering a heat, the
// commit, the panels) come from series/Wertung.h.
//
// Rounds.  `Durchgang` is the index of the per-round fields (1..8).  It rises
// when the window closes before the first heat of a new round, but not when
// a repeat closes it (the repeated heat's round is already counted), and it
// never rises above 8: a series that would need a ninth round is refused with
// the standings' message wertungmeldung::DurchgangGrenze.
#pragma once

#include "race/Daten.h"
#include "series/Teilnehmer.h"
#include "series/Wertung.h"
#include "shell/Anschluss.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class ZkTimer;

// Raises Durchgang for a new round: false (and the race director told
// with message wertungmeldung::DurchgangGrenze) when all eight rounds are used.
bool DurchgangWeiter();

// The connections of the line-up window to the rest of the program.
struct AufstellungAnbindung {
    // The race window shows the heat LaufNr (ZAblauf is set before).
    Anschluss<void()> RennfensterZeigen{"Serie.RennfensterZeigen"};
    Anschluss<void()> RennfensterVerbergen{"Serie.RennfensterVerbergen"};
    // The race setup window opens.
    Anschluss<void()> SetupÖffnen{"Serie.SetupÖffnen"};
    // The evaluation window opens (after the final standing).
    Anschluss<void()> AuswertungÖffnen{"Serie.AuswertungÖffnen"};
    // Storing: the heat just driven, the corrected heat, deleting a heat
    // (LaufNr, Durchgang) before it is driven again.
    Anschluss<void()> LaufSpeichern{"Serie.LaufSpeichern"};
    Anschluss<void()> LaufGeändertSpeichern{"Serie.LaufGeändertSpeichern"};
    Anschluss<void(int laufNr, int durchgang)> LaufLöschen{"Serie.LaufLöschen"};
    // Printing: the series standing, the qualifying list.
    Anschluss<void()> StandDrucken{"Serie.StandDrucken"};
    Anschluss<void()> QualiListeDrucken{"Serie.QualiListeDrucken"};
    // Yes/No question (catalogue message), notice (catalogue message or text).
    Anschluss<bool(int meldung)> Frage{"Serie.Frage"};
    Anschluss<void(const QString &text)> Hinweis{"Serie.Hinweis"};
    // Lane power of all lanes.
    Anschluss<void()> AlleSpurenEin{"Serie.AlleSpurenEin"};
    Anschluss<void()> AlleSpurenAus{"Serie.AlleSpurenAus"};
    // The qualifying ended or was abandoned: the setup window takes over.
    Anschluss<void()> QualiBeendet{"Serie.QualiBeendet", AnschlussBasis::optional};
    // The record dialog, modal, at the final standing while new records wait.
    Anschluss<void()> RekordDialogÖffnen{"Serie.RekordDialogÖffnen"};
    // A repeat deleted the stored heat LaufNr: the kept series state becomes
    // that after the heat before, so that a series continued after the
    // program ended drives this heat again.
    Anschluss<void()> StandVorDemLaufSichern{"Serie.StandVorDemLaufSichern"};
};
extern AufstellungAnbindung aufstellungAnbindung;

// What the window shows.
struct AufstellungAnsicht {
    QString titel;
    QString startText;
    bool startSichtbar = true, startTimerSichtbar = false;
    bool chkCountdownSichtbar = false, chkCountdown = false;
    bool wiederholenSichtbar = false, abbrechenSichtbar = true, übernehmenSichtbar = false;
    bool zeitanhaltenSichtbar = false;
    QString zeitanhaltenText;
    bool restSichtbar = false;
    QString rest;
    bool vorgabePauseSichtbar = false;
    QString vorgabePause;
    bool kommarundenSichtbar = false;
    bool testSichtbar = false;
    QString testText, testzeit;
    bool druckenSichtbar = false;
    bool auswertungSichtbar = false;
    QString auswertungText;
    bool zahlSichtbar = false;
    QString zahl = QStringLiteral("0");
    // panels
    bool ergebnisRahmen = false, gesamtRahmen = false, aufstellungRahmen = true;
    QString ergebnisTitel, gesamtTitel, aufstellungTitel;
    std::array<LaufErgebnisZeile, MaxSpuren + 1> ergebnis{};
    std::array<AufstellungZeile, MaxSpuren + 1> aufstellung{};
    bool rundenKopfRot = false;
    bool schnittSichtbar = false;
    bool lückenKöpfeSichtbar = true;
    // overall standing / qualifying ranking: rows of cells (row 0 = header)
    std::vector<QStringList> gesamt;
    int markierteZeile = -1;
    // result over all races of the event
    bool list1Sichtbar = false;
    QStringList list1;
    // qualifying
    bool quali = false;
    QStringList lstQuali;
    bool zufallSichtbar = false;
    QString vorschlag, qualiInfo, ergQuali, qZeit;
    bool qErgebnisSichtbar = false, übQualiSichtbar = false;
    bool erstAufstellung = false; // compact layout of the first line-up
    // Stored size and place (twips: left, top, width, height) the window
    // takes; empty when it keeps its own size.
    QRect geometrie;
};

// Answer to a question of the window.
enum class AufstellungAntwort { Ja, Nein, Abbrechen };

// Plain C++ (no moc): the window listens through the two callbacks.
class Startaufstellung : public QObject {
public:
    Startaufstellung();
    ~Startaufstellung() override;

    // Members of the window.
    bool SerienRennenFertig = false, EndeRennen = false, AnzAmpelstart = false, AmpelStart = false,
         KeineAmpel = false, DurchgangswechselOhneAmpel = false;
    int ZählerCountdown = 0;
    // Pause ticks (100 ms) since the window was shown: a wide count, so an
    // hour and more of hold never restarts the countdown.
    qint64 PauseTicks = 0;
    bool ZeitAngehalten = false;
    int TestRest = 0;
    bool TestHältAn = false;
    bool PauseGesperrt = false; // qualifying before the first run
    bool EndstandNeu = false;
    bool GeometrieSpeichern = false;
    bool Offen = false;

    AufstellungAnsicht Ansicht;

    // --- operations
    // The race window hands the finished heat over.
    void IniAufstellung();
    // The window is shown (modal over the race window).
    void Aktivieren();
    // A series put back after the program was closed or failed in the
    // middle of a round (series/SerienStand.h): the next activation shows
    // the standing after the last stored heat and the line-up of the next
    // heat, without a heat to take in.  Cleared by that activation, by a new
    // line-up and by a heat handed over.
    void FortsetzungVormerken() { m_fortsetzung = true; }
    bool FortsetzungVorgemerkt() const { return m_fortsetzung; }
    bool NeuerDurchgang() const;
    // Closing (every way out).
    void Schliessen(bool wiederholung = false);

    // --- controls
    void cmdStart_Click();
    void cmdStartTimer_Click();
    void chkStartMitCountdown_Click(bool an);
    void cmdWiederholen_Click();
    void cmdAbbrechen_Click();
    // Laps and times typed into the heat-result boxes of lanes 1..8
    // (index 0 unused; an empty text keeps the lane's value).
    void cmdÜbernehmen_Click(const QStringList &runden, const QStringList &zeiten);
    void cmdZeitanhalten_Click();
    void cmdTest_Click();
    void txtVorgabePause_Change(const QString &text);
    void txtTestzeit_Change(const QString &text);
    void cmdAuswertung_Click();
    void cmdDrucken_Click();
    // A correction box was changed.
    void KorrekturGeändert();
    // qualifying
    void lstQuali_Click(const QString &name);
    void cmdZufall_Click();
    void txtQZeit_Click();
    void cmdÜbQuali_Click(const QString &text);

    // --- timers
    void Restdauer();
    void TestTimer();
    void CountdownTimer();
    ZkTimer *pauseTimer() const { return m_pause; }
    ZkTimer *testTimer() const { return m_test; }
    ZkTimer *countdownTimer() const { return m_countdown; }
    ZkTimer *ruheTimer() const { return m_ruhe; }

    // The settle timer runs (changes of the boxes are ignored).
    bool beruhigt() const;

    // The view changed; the window closed (every way out).
    std::function<void()> geändert, geschlossen;
    // A question to the race director (Yes/No, or Yes/No/Cancel).  Unset:
    // the answer is Yes.
    std::function<AufstellungAntwort(const QString &text, bool mitAbbrechen)> frage;
    // The laps and times typed into the heat-result boxes (index 1..8),
    // for a correction that was typed but not yet taken over.
    std::function<std::pair<QStringList, QStringList>()> getippteKorrektur;
    // The window's size and place in twips (left, top, width, height),
    // stored in parRes4..parRes7 when the window closes.
    std::function<QRect()> fensterGeometrie;

private:
    void zeigen()
    {
        if (geändert)
            geändert();
    }
    void commit();
    void iniZwischenstand();
    void iniEndstand();
    void iniStartaufstellung();
    void iniFortsetzung();
    void startEntscheiden(bool nachFortsetzung = false);
    void endLayout();
    void kommarundenPrüfen();
    void panelsZeigen();
    void eigenePlätze();
    bool korrekturVorDemStart();
    void weiterUndSchliessen();
    void srEnde();
    void qualiAktivieren();
    void qualiStart();
    void qualiFahrerEintragen();
    void qualiRangZeigen();
    void qualiLayout();
    void qualiListenZurücksetzen(const QString &name);
    void startKnopfSetzen();
    void pauseAnzeigeSichtbar(bool an);
    void ton(const QString &name);

    ZkTimer *m_pause = nullptr;
    ZkTimer *m_test = nullptr;
    ZkTimer *m_countdown = nullptr;
    ZkTimer *m_ruhe = nullptr;
    void laden();
    bool m_änderungMelden = false;
    bool m_geladen = false;
    bool m_sicherungGültig = false;
    bool m_nächsterLauf = false;
    bool m_fortsetzung = false;
};

// The one line-up logic of the program.
Startaufstellung &Aufstellung();

// The qualifying start of the setup window (cmdQualifikationStarten) and
// StartQuali.  True when the qualifying is prepared: the window then opens
// the race-settings dialog (parRes3) or calls StartQuali.
bool QualifikationStartenDrücken(const QString &teilnehmerText);
void StartQuali();
// The qualifying is abandoned (race window or line-up window): its results
// of this round are cleared.
void QualiAbbrechen();
