// Torvex: the race program.
#include "app/Verdrahtung.h"
#include "shell/Datenordner.h"
#include "shell/Einzelstart.h"
#include "shell/fenster/frmA.h"
#include "shell/modT.h"

#include <QApplication>
#include <QLockFile>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvex"));
    QApplication::setOrganizationName(QStringLiteral("Zirkotak"));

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
    QObject::connect(&fenster, &FrmAFenster::beenden, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&fenster, &FrmAFenster::geschlossen, &app, [] { QCoreApplication::exit(0); });
    fenster.FormLoad();
    return app.exec();
}
