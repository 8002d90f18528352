// Torvex: the race program.
#include "app/Befehlszeile.h"
#include "app/Signalende.h"
#include "app/Verdrahtung.h"
#include "shell/Datenordner.h"
#include "shell/Einzelstart.h"
#include "shell/Programmende.h"
#include "app/fenster/frmA.h"
#include "shell/modT.h"

#include <QApplication>
#include <QLockFile>
#include <QMessageBox>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Torvex"));
    // "--version" says what the windows say (modT::versionText()).
    QApplication::setApplicationVersion(modT::programmVersion());
    // The whole command line is read before the windowing starts: --help,
    // --version and a wrong option need no display.  The toolkit's own
    // options (-platform, ...) are left to the application object below.
    TorvexAufruf aufruf;
    {
        QCoreApplication kern(argc, argv);
        aufruf = TorvexBefehlszeileLesen(kern.arguments());
    }
    if (aufruf.art != TorvexAufruf::Art::Starten) {
        const bool fehler = aufruf.art == TorvexAufruf::Art::Fehler;
        std::fputs(qPrintable(aufruf.text), fehler ? stderr : stdout);
        return fehler ? 2 : 0;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zirkotak"));
    // Only the start window ends the program (its closing steps switch the
    // track off first); closing any other window never does.
    QApplication::setQuitOnLastWindowClosed(false);
    TorvexAufrufAnwenden(aufruf);

    // One Torvex per data folder: two would write the same databases.
    const QString ordner = Datenordner::pfad();
    const Einzelstart::Ergebnis sperre = Einzelstart::sperren(ordner);
    if (sperre.andererLäuft) {
        QMessageBox::warning(nullptr, modT::versionText(), Einzelstart::meldungText(ordner));
        modT::KatalogTrennen();
        return 1;
    }

    TorvexVerdrahten();

    FrmAFenster fenster;
    fenster.ablauf.SimulationVerlangt = aufruf.simulation;
    QObject::connect(&fenster, &FrmAFenster::beenden, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&fenster, &FrmAFenster::geschlossen, &app, [] { QCoreApplication::exit(0); });
    // A signal from the system (shutdown, Ctrl+C, the terminal gone) ends
    // without a question, but through the same closing steps.
    SignalendeEinrichten([&fenster](int) { fenster.beendenOhneFrage(); });
    // Whatever else ends the event loop: the track is switched off first.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [] { Programmende::Abschliessen(); });
    fenster.Form_Load();
    const int ergebnis = app.exec();
    Programmende::Abschliessen();
    return ergebnis;
}
