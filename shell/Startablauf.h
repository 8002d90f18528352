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
    };

    explicit Startablauf(QObject *parent = nullptr);

    Anzeige anzeige;
    ZkTimer Timer1; // 100 ms, start-up
    ZkTimer Timer2; // 1 s, interface time-out
    bool NeueDatenbank = false;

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

    static QString frageV0() { return QStringLiteral("-Datenbank Version0 gefunden, soll konvertiert werden? (Herstellerenpfehlung = JA!!!)"); }
    static QString frageV0Nochmal() { return QStringLiteral("Nochmalige Sicherheitsabfrage: Datenbank konvertieren????? alte Daten gehen sonst verloren"); }

private:
    void startEnde();
    void pfadSetzen();
};
