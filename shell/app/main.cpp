// Torvex: the race program.
#include "Datenordner.h"
#include "Einstellungen.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvex"));
    QApplication::setOrganizationName(QStringLiteral("Zirkotak"));

    frmA.strAktuellerPfad = Datenordner::pfad();
    QDir::setCurrent(frmA.strAktuellerPfad);
    frmA.boot = true;
    AlteEinstellungenÜbernehmen();
    EinstellungenLesen();
    ParameterAuswerten();
    frmA.boot = false;

    QWidget w;
    w.setObjectName(QStringLiteral("frmA"));
    w.setWindowTitle(QStringLiteral("Torvex 1.23c"));
    auto *lay = new QVBoxLayout(&w);
    auto *pfad = new QLabel(frmA.strAktuellerPfad, &w);
    pfad->setObjectName(QStringLiteral("Text2"));
    lay->addWidget(pfad);
    w.resize(480, 320);
    w.show();
    return app.exec();
}
