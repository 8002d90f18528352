// Torvex's command line:
//   torvex [--data DIR] [--port N=PATH]... [--simulation] [--help] [--version]
// --data names the data folder for this run (it takes the place of
// $TORVEX_HOME), --port maps port number N (1..10) to a device for this run
// only (before the [Ports] settings, which stay untouched), --simulation
// starts in the simulation mode as F1 then F12 in the start window.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

struct TorvexAufruf {
    enum class Art { Starten, Hilfe, Version, Fehler };
    Art art = Art::Starten;
    QString datenOrdner;           // empty: $TORVEX_HOME or the per-user folder
    QMap<int, QString> ports;      // port number -> device path, this run only
    bool simulation = false;
    QString text;                  // help, version or error text to print
};

// Reads the arguments (argv, the program name first).  Never exits.  The
// toolkit's own options (-platform, -style, ...) are passed over, so the
// whole command line is judged before the window system starts.
TorvexAufruf TorvexBefehlszeileLesen(const QStringList &argumente);

// Applies a started run's choices: the data folder and the port mapping.
void TorvexAufrufAnwenden(const TorvexAufruf &aufruf);
