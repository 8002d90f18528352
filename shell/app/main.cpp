// Torvex: the race program.
#include "ShellAnbindung.h"
#include "Einstellungen.h"
#include "frmA.h"
#include "modT.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvex"));
    QApplication::setOrganizationName(QStringLiteral("Zirkotak"));

    // Sound output: counted once at start; sounds play asynchronously.
    SoundGeräteZählen = [] { return int(QMediaDevices::audioOutputs().size()); };
    anbindung.WavSpielen = [](const QString &pfad) {
        static QSoundEffect *effekt = new QSoundEffect(qApp);
        effekt->stop();
        effekt->setSource(QUrl::fromLocalFile(pfad));
        effekt->play();
    };

    // The connections to the other subsystems are wired here (ShellAnbindung.h).
    anbindung.TexteIni = [] {
        modT::TexteIni();
        modT::MldIni();
    };

    FrmAFenster fenster;
    QObject::connect(&fenster, &FrmAFenster::beenden, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&fenster, &FrmAFenster::geschlossen, &app, [] { QCoreApplication::exit(0); });
    fenster.FormLoad();
    return app.exec();
}
