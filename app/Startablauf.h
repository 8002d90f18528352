// The start of the program and the start window's timers and keys.
//
// The start window's 100 ms timer runs the start in ticks (`zStart`): files,
// databases, settings, conversion offer, current track and texts at tick 5,
// sounds at 11, track bests at 13, the race window and the port search at
// 14, the setup window at 15, old races at 17; the tick after 23 ends the
// start and shows the start window.  A 1-second timer restarts the port
// search when the interface has been silent for 5 seconds.
//
// The start-up sits on the top floor (app/): its steps are the subsystems'
// own functions, collected in one table, `Schritte::torvex()`.  The table
// is there so that a test can run the ticks with steps of its own; an
// empty step is skipped.  The window shows what this object asks through
// `anzeige`.
#pragma once

#include "shell/Anschluss.h"
#include "shell/modTimer.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class Startablauf : public QObject {
    Q_OBJECT
public:
    enum class Antwort { Ja, Nein, Abbrechen };

    // What the start window shows; every member may stay empty (optional).
    struct Anzeige {
        Anschluss<void()> splashZeigen{"Startablauf.splashZeigen", AnschlussBasis::optional};
        Anschluss<void()> splashVerbergen{"Startablauf.splashVerbergen", AnschlussBasis::optional};
        Anschluss<void()> startfensterZeigen{"Startablauf.startfensterZeigen", AnschlussBasis::optional};
        Anschluss<void(const QString &)> pfadAnzeigen{"Startablauf.pfadAnzeigen", AnschlussBasis::optional}; // Text2
        Anschluss<void()> verbindenVerbergen{"Startablauf.verbindenVerbergen",
                                             AnschlussBasis::optional}; // cmdVerbinden
        Anschluss<void()> centerbetriebVerbergen{"Startablauf.centerbetriebVerbergen",
                                                 AnschlussBasis::optional}; // cmdCenterbetrieb
        Anschluss<void(bool simulation)> label1Setzen{"Startablauf.label1Setzen",
                                                      AnschlussBasis::optional}; // simulation notice or empty
        Anschluss<void()> mauszeigerNormal{"Startablauf.mauszeigerNormal", AnschlussBasis::optional};
        // A question with Yes, No and Cancel; without it the answer is Cancel.
        Anschluss<Antwort(const QString &frage)> fragen{"Startablauf.fragen", AnschlussBasis::optional};
        // A question with Yes and No only; without it `fragen` is asked.
        Anschluss<Antwort(const QString &frage)> jaNeinFragen{"Startablauf.jaNeinFragen", AnschlussBasis::optional};
        // A notice with OK.
        Anschluss<void(const QString &text)> hinweisen{"Startablauf.hinweisen", AnschlussBasis::optional};
    };

    // What the start does in the other subsystems, step by step.
    struct Schritte {
        // Tick 5: opens the databases and their record sets (a file of an
        // older build gets the result tables in place).
        std::function<void()> DateiTest;
        // The file is a race database (read only; the file is not changed).
        std::function<bool(const QString &pfad)> IstRenndatenbank;
        // Read-only operation (the user chose it): the race database is
        // opened and checked in SQLite's read-only way.
        std::function<void(bool nurLesen)> NurLesenSetzen;
        // The file can be read as a version-0 database.
        std::function<bool(const QString &pfad)> DatenbankV0Lesbar;
        // Converts "TorvexDat.mdb"; true only when the conversion succeeded.
        std::function<bool()> DatenbankV0Konvertieren;
        // Makes the track with this id the current track row; false when
        // there is none.
        std::function<bool(int32_t id)> BahnSuchen;
        // Makes the first track row current and gives its id; empty when
        // there is no track.
        std::function<std::optional<int32_t>()> ErsteBahn;
        // Loads texts and messages in the language parSprache and renews
        // every window's captions.
        std::function<void()> TexteIni;
        // Switches the live timing board as the settings say.
        std::function<void()> TafelAnwenden;
        // Tick 13: the current track's bests into the race engine.
        std::function<void()> BahnBestzeitenLaden;
        // Tick 14: the race window loaded unseen; the interface window
        // shown, which starts the port search.
        std::function<void()> RennfensterLaden;
        std::function<void()> SchnittstelleZeigen;
        // Tick 15: the setup window loaded unseen; the interface's 250 ms
        // supervision started.
        std::function<void()> SetupFensterLaden;
        std::function<void()> SchnittstellenTimerStarten;
        // Tick 16: Durchgang := 1.
        std::function<void()> DurchgangZurücksetzen;
        // Tick 17: old races deleted by the save policy.
        std::function<void()> AbfrageDatenLöschen;
        // Tick 17, then: results an earlier run could not store, and heats
        // its end broke off, are offered one by one through `fragen`: Yes
        // stores, No discards, Cancel asks again at the next start.
        std::function<void(const std::function<Antwort(const QString &frage)> &fragen)> VerwahrteAnbieten;
        // Tick 17, then: a series left unfinished by an earlier run is
        // offered for continuing (the question is asked through `fragen`;
        // Yes puts it back, No drops the offer, no answer keeps it).
        std::function<void(const std::function<Antwort(const QString &frage)> &fragen)> SerieFortsetzenAnbieten;
        // At the end of the start, once the start window shows: a series put
        // back in the middle of a round opens its line-up at the next heat.
        std::function<void()> SerieWeiterführen;
        // Interface time-out (1 s): the interface's counter raised, the new
        // value.  Torvex leaves it empty: the interface supervises its link
        // itself, and the start window does not count as well.
        std::function<int()> TimeOutErhöhen;
        // cmdVerbinden: the port search started.
        std::function<void()> PortSucheStarten;
        // F4, F5, F6: all lanes on, all off, the lane-power window.
        std::function<void()> AlleSpurenEin;
        std::function<void()> AlleSpurenAus;
        std::function<void()> SpurStromFenster;
        // F1 then F12, the simulation mode: the port search ends, the
        // interface counts n relays and n inputs.
        std::function<void()> SchnittstelleSchliessen;
        std::function<void(int n)> SimulationZählerSetzen;

        // Torvex's steps: the subsystems' functions.
        static Schritte torvex();
    };

signals:
    // The user chose to end the program during the start.
    void beendenVerlangt();

public:
    // A start-up with the given steps (none: every step is skipped).
    explicit Startablauf(Schritte schritte = {}, QObject *parent = nullptr);

    Anzeige anzeige;
    Schritte schritte;
    ZkTimer Timer1; // 100 ms, start-up
    ZkTimer Timer2; // 1 s, interface time-out
    bool NeueDatenbank = false;
    // The start goes on without write access (the user chose so).
    bool NurLesen = false;
    // Start in the simulation mode (command line): once the settings are
    // read (tick 5), as if F1 and then F12 had been pressed.
    bool SimulationVerlangt = false;

    // Run-time members, then both timers on.
    void Form_Load();
    // Tick 5: files, databases, settings, conversion, track, texts.
    void Formload();
    // Tick 11: the sound folder and its files.
    void TonDateienPrüfen();
    // The current track: parBahnId when it exists, otherwise the first track.
    void BahnWählen();

    // Timer handlers (public so that a test may call them directly).
    void startTick();
    void timeOutTick();

    // cmdVerbinden: starts the port search.
    void cmdVerbinden();
    // Start-window keys (Qt key codes); true when the key was handled.
    bool taste(int key);

    // The data folder and both database files can be written; otherwise the
    // user is asked whether to go on read-only (No ends the program).
    // False when the program is to end.
    bool SchreibrechtPrüfen();
    // Checks "TorvexDatV1.mdb": a file that is no race database is left as
    // it is unless the user agrees to put it aside (then the shipped copy
    // takes its place).  False when the database stays unusable (No, or the
    // file could not be put aside): the user has been told where the file
    // is, and the program ends.
    bool RenndatenbankPrüfen();
    // The version-0 database offer; an unreadable one is reported once.
    void DatenbankV0Anbieten();
    // After the texts are read: a "Text.mdb" that could not be read is
    // named to the user (the program goes on with its built-in texts).
    void TextkatalogPrüfen();

    static QString frageV0()
    {
        return QStringLiteral("-Datenbank Version0 gefunden, soll konvertiert werden? (Herstellerenpfehlung = JA!!!)");
    }
    static QString frageV0Nochmal()
    {
        return QStringLiteral(
            "Nochmalige Sicherheitsabfrage: Datenbank konvertieren????? alte Daten gehen sonst verloren");
    }

private:
    void startEnde();
    void pfadSetzen();
};
