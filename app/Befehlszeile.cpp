/*
 * Parses Torvex's command line into a TorvexAufruf and applies a started run's choices. Reading
 * checks help, version, stray arguments, the data folder and each --port value, in that order, and
 * stops at the first error; the error text carries the help text below it. Applying is a separate
 * call, so a caller can print and exit on Hilfe, Version or Fehler before anything is changed.
 */
#include "app/Befehlszeile.h"

#include "shell/Einstellungen.h"
#include "shell/Toolkitoptionen.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QDir>

TorvexAufruf TorvexBefehlszeileLesen(const QStringList &argumente)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Torvex: race management for slot-car tracks."));
    const QCommandLineOption hilfe = p.addHelpOption();
    const QCommandLineOption version = p.addVersionOption();
    const QCommandLineOption daten(QStringLiteral("data"),
                                   QStringLiteral("Data folder of this run (instead of $TORVEX_HOME)."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Device of port number N (1-10) for this run, before the "
                                                 "[Ports] settings; may be given more than once."),
                                  QStringLiteral("N=PATH"));
    const QCommandLineOption simulation(QStringLiteral("simulation"),
                                        QStringLiteral("Start in the simulation mode (as F1, then F12)."));
    p.addOption(daten);
    p.addOption(port);
    p.addOption(simulation);

    TorvexAufruf a;
    // Every error returns at once, with the error text followed by the full help text.
    auto fehler = [&](const QString &text) {
        a.art = TorvexAufruf::Art::Fehler;
        a.text = text + QStringLiteral("\n\n") + p.helpText();
        return a;
    };
    // The toolkit's own options (-platform, -style, ...) are its business.
    if (!p.parse(Toolkitoptionen::ohneToolkitOptionen(argumente)))
        return fehler(p.errorText());
    // "--help-all" (help with the toolkit's options) is answered as --help.
    if (p.isSet(hilfe) || p.isSet(QStringLiteral("help-all"))) {
        a.art = TorvexAufruf::Art::Hilfe;
        a.text = p.helpText();
        return a;
    }
    if (p.isSet(version)) {
        a.art = TorvexAufruf::Art::Version;
        a.text = QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                 + QLatin1Char('\n');
        return a;
    }
    // Positional arguments are refused; only the first one is named in the message.
    if (!p.positionalArguments().isEmpty())
        return fehler(QStringLiteral("Unexpected argument: ") + p.positionalArguments().constFirst());
    if (p.isSet(daten)) {
        const QString d = p.value(daten).trimmed();
        if (d.isEmpty())
            return fehler(QStringLiteral("--data needs a folder."));
        // A relative folder is made absolute against the current directory and cleaned, e.g.
        // "./run/../data" becomes the absolute path of "data".
        a.datenOrdner = QDir::cleanPath(QDir(d).absolutePath());
    }
    for (const QString &w : p.values(port)) {
        const qsizetype gleich = w.indexOf(QLatin1Char('='));
        bool ok = false;
        // Example: "3=/dev/ttyUSB0" gives n 3 and the path "/dev/ttyUSB0"; "=x" or "x" has no '='
        // past position 0, so ok stays false and the value is an error.
        const int n = gleich > 0 ? w.left(gleich).trimmed().toInt(&ok) : 0;
        const QString pfad = gleich > 0 ? w.mid(gleich + 1).trimmed() : QString();
        if (!ok || n < 1 || n > 10 || pfad.isEmpty())
            return fehler(QStringLiteral("--port wants N=PATH with N from 1 to 10, not \"%1\".").arg(w));
        // A repeated N replaces the earlier path: the last one given wins.
        a.ports.insert(n, pfad);
    }
    a.simulation = p.isSet(simulation);
    return a;
}

void TorvexAufrufAnwenden(const TorvexAufruf &aufruf)
{
    // The folder reaches the rest of the program through the environment variable, encoded in the
    // file system's encoding.
    if (!aufruf.datenOrdner.isEmpty())
        qputenv("TORVEX_HOME", QFile::encodeName(aufruf.datenOrdner));
    for (auto it = aufruf.ports.cbegin(); it != aufruf.ports.cend(); ++it)
        PortFürDiesenLauf(it.key(), it.value());
}
