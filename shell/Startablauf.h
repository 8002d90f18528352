// The start of the program and the start window's timers and keys.
//
// The start window's 100 ms timer runs the start in ticks (`zStart`): files,
// databases, settings, conversion offer, current track and texts at tick 5,
// sounds at 11, track bests at 13, the race window and the port search at
// 14, the setup window at 15, old races at 17; the tick after 23 ends the
// start and shows the start window.  A 1-second timer restarts the port
// search when the interface has been silent for 5 seconds.
//
// The window shows what this object asks through `anzeige`; the other
// subsystems are reached through `anbindung` (ShellAnbindung.h).
#pragma once

#include "shell/modTimer.h"

#include "shell/Anschluss.h"

#include <QObject>
#include <QString>
#include <functional>

class Startablauf : public QObject {
    Q_OBJECT
public:
    enum class Antwort { Ja, Nein, Abbrechen };

    // What the start window shows; every member may stay empty (optional).
    struct Anzeige {
        Anschluss<void()> splashZeigen{"Startablauf.splashZeigen", AnschlussBasis::optional};
        Anschluss<void()> splashVerbergen{"Startablauf.splashVerbergen", AnschlussBasis::optional};
        Anschluss<void()> startfensterZeigen{"Startablauf.startfensterZeigen", AnschlussBasis::optional};
        Anschluss<void(const QString &)> pfadAnzeigen{"Startablauf.pfadAnzeigen", AnschlussBasis::optional};   // Text2
        Anschluss<void()> verbindenVerbergen{"Startablauf.verbindenVerbergen", AnschlussBasis::optional};            // cmdVerbinden
        Anschluss<void()> centerbetriebVerbergen{"Startablauf.centerbetriebVerbergen", AnschlussBasis::optional};        // cmdCenterbetrieb
        Anschluss<void(bool simulation)> label1Setzen{"Startablauf.label1Setzen", AnschlussBasis::optional};   // simulation notice or empty
        Anschluss<void()> mauszeigerNormal{"Startablauf.mauszeigerNormal", AnschlussBasis::optional};
        // A question with Yes, No and Cancel; without it the answer is Cancel.
        Anschluss<Antwort(const QString &frage)> fragen{"Startablauf.fragen", AnschlussBasis::optional};
        // A notice with OK.
        Anschluss<void(const QString &text)> hinweisen{"Startablauf.hinweisen", AnschlussBasis::optional};
    };
signals:
    // The user chose to end the program during the start.
    void beendenVerlangt();
public:

    explicit Startablauf(QObject *parent = nullptr);

    Anzeige anzeige;
    ZkTimer Timer1; // 100 ms, start-up
    ZkTimer Timer2; // 1 s, interface time-out
    bool NeueDatenbank = false;
    // The start goes on without write access (the user chose so).
    bool NurLesen = false;
    // Start in the simulation mode (command line): once the settings are
    // read (tick 5), as if F1 and then F12 had been pressed.
    bool SimulationVerlangt = false;

    // Form_Load: run-time members, then both timers on.
    void FormLoad();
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
    // takes its place).  False when the database stays unusable.
    bool RenndatenbankPrüfen();
    // The version-0 database offer; an unreadable one is reported once.
    void DatenbankV0Anbieten();
    // After the texts are read: a "Text.mdb" that could not be read is
    // named to the user (the program goes on with its built-in texts).
    void TextkatalogPrüfen();

    static QString frageV0() { return QStringLiteral("-Datenbank Version0 gefunden, soll konvertiert werden? (Herstellerenpfehlung = JA!!!)"); }
    static QString frageV0Nochmal() { return QStringLiteral("Nochmalige Sicherheitsabfrage: Datenbank konvertieren????? alte Daten gehen sonst verloren"); }

private:
    void startEnde();
    void pfadSetzen();
};
