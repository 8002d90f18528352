// Torvex: the race program.
#include "app/Verdrahtung.h"
#include "shell/fenster/frmA.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvex"));
    QApplication::setOrganizationName(QStringLiteral("Zirkotak"));

    TorvexVerdrahten();

    FrmAFenster fenster;
    QObject::connect(&fenster, &FrmAFenster::beenden, &app, [] { QCoreApplication::exit(0); });
    QObject::connect(&fenster, &FrmAFenster::geschlossen, &app, [] { QCoreApplication::exit(0); });
    fenster.FormLoad();
    return app.exec();
}
