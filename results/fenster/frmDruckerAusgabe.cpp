#include "results/fenster/frmDruckerAusgabe.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

std::function<bool()> frmDruckerAusgabe::druckerVorhanden;
QString frmDruckerAusgabe::letztePdf;
QString frmDruckerAusgabe::letzterFehler;

frmDruckerAusgabe::frmDruckerAusgabe(QWidget *parent) : QDialog(parent) {}
frmDruckerAusgabe *frmDruckerAusgabe::instanz()
{
    static frmDruckerAusgabe *f = new frmDruckerAusgabe;
    return f;
}
void frmDruckerAusgabe::drucken(const Druck::Dokument &, std::function<void()> fertig)
{
    if (fertig)
        fertig();
}
void frmDruckerAusgabe::FensterIni() {}
void frmDruckerAusgabe::tmrStartTimer() {}
void frmDruckerAusgabe::abschliessen() {}

namespace DruckAusgabe {
void DruckAuswertung(const QStringList &, const Druck::AuswertungKopf &, const QImage &, std::function<void()>) {}
void DruckZwErg(const QStringList &, int, int, std::function<void()>) {}
void DruckQualiStand(const QList<Druck::QualiPlatz> &, int, std::function<void()>) {}
void DruckGruppeneinteilung(bool, int, std::function<void()>) {}
} // namespace DruckAusgabe

frmDruckBahn::frmDruckBahn(QWidget *parent) : QDialog(parent) {}
frmDruckBahn *frmDruckBahn::instanz()
{
    static frmDruckBahn *f = new frmDruckBahn;
    return f;
}
void frmDruckBahn::zeigen() {}
void frmDruckBahn::FensterIni() {}
void frmDruckBahn::cmdDruckenClick() {}
