// The print window `frmDruckerAusgabe` ("Einen Moment Bitte !") and the
// track print dialog `frmDruckBahn`.
//
// A report is laid out by results/Druck.h; the print window shows itself,
// and half a second later (ZkTimer, drivable by tests) hands the document
// to the printer: with a printer installed through the print preview
// (QPrintPreviewDialog, printing from there), without one into a PDF in
// the folder "Druck" of the data folder, and the user is told where it
// went.  A PDF that cannot be written is reported with its reason, never as
// printed.  No nested event loop: the caller goes on at once; `fertig`
// runs when the report is done (printed, written, failed or cancelled).
#pragma once

#include "results/Druck.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QMessageBox;
class QPrintPreviewDialog;
class QPushButton;
class QRadioButton;
class ZkTimer;

class FrmDruckerAusgabe : public QDialog {
    Q_OBJECT
public:
    static FrmDruckerAusgabe *instanz();

    // Prints `dok` as described above.  A report still waiting is replaced.
    static void drucken(const Druck::Dokument &dok, std::function<void()> fertig = {});

    // Whether a printer is installed (QPrinterInfo); tests replace it.
    static std::function<bool()> druckerVorhanden;

    // Outcome of the last report: the PDF written (empty when printed or
    // none) and the error shown (empty when none).
    static QString letztePdf;
    static QString letzterFehler;

    QLabel *lblWarten = nullptr;
    ZkTimer *tmrStart = nullptr;
    // The preview of the report being printed (null when none is open).
    QPrintPreviewDialog *vorschau = nullptr;
    // The last message shown (no printer / PDF error), objectName
    // "meldungDruck"; null when none.
    QMessageBox *meldung = nullptr;

    void FensterIni();

private slots:
    void tmrStartTimer();

private:
    explicit FrmDruckerAusgabe(QWidget *parent = nullptr);
    void abschließen();
    Druck::Dokument m_dok;
    std::function<void()> m_fertig;
};

// Shortcuts for the windows that print (each lays out its report and hands
// it to the print window).
namespace DruckAusgabe {
// "&Drucken" of the output window: its list's lines, the race header and
// optionally a chart.
void DruckAuswertung(const QStringList &zeilen, const Druck::AuswertungKopf &kopf,
                     const QImage &diagramm = QImage(), std::function<void()> fertig = {});
// Print button of the line-up window: the intermediate standing ...
void DruckZwErg(const QStringList &standZeilen, int laufNr, int laeufeDurchgang, std::function<void()> fertig = {});
// ... or, while a qualifying runs, the qualifying standing.
void DruckQualiStand(const QList<Druck::QualiPlatz> &liste, int anzTeilnehmer, std::function<void()> fertig = {});
// Print button of the group division window: the division in GE with the
// names of TN; with qualifying results of round `durchgang` when `mitQuali`.
void DruckGruppeneinteilung(bool mitQuali, int durchgang, std::function<void()> fertig = {});
// The same for what the program runs now: the line-up window's print
// button prints the standing of the race being run after the current heat
// (of the heats of a round) or the qualifying list with the participant
// count; the group division window's prints the division of the
// participants, with qualifying results of the current round when there
// are any.
void ZwischenstandDrucken();
void QualiListeDrucken();
void GruppenlisteDrucken();
} // namespace DruckAusgabe

// Track print dialog ("Bahndaten Drucken"): "Alles" / "nur aktuellen
// Datensatz" (preset), "mit Setup - Details", "&Drucken", "&Beenden".
class FrmDruckBahn : public QDialog {
    Q_OBJECT
public:
    static FrmDruckBahn *instanz();
    static void zeigen();

    QRadioButton *optAlles = nullptr;
    QRadioButton *optAktuell = nullptr;
    QCheckBox *chkDetails = nullptr;
    QPushButton *cmdDrucken = nullptr;
    QPushButton *cmdBeenden = nullptr;

    void FensterIni();

private slots:
    void cmdDruckenClick();

private:
    explicit FrmDruckBahn(QWidget *parent = nullptr);
};
