// Evaluation window "Daten Auswerten": the list of stored races, the data
// of the selected race (name, date and time editable), navigation, the
// output options, show, export, delete one or all races, and the lap-time
// chart.
//
// The race list holds only the race ids; names are read by key as rows
// come into view, so a database of many races opens at once.  Deleting a
// race is one transaction; deleting all races goes race by race on Timer2
// with a progress bar, each race whole or gone.  Both ask first.
#pragma once

#include "shell/Anschluss.h"

#include <QWidget>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class Rundenzeitdiagramm;
class ZkTimer;
class RennenListe;

class FrmAuswertung : public QWidget {
    Q_OBJECT
public:
    static FrmAuswertung *instanz();
    // Opens the window (loads settings and the race list; the last race
    // becomes current).  `vonAufstellung`: opened from the line-up window;
    // the setup window is shown again on closing.
    static void öffnen(bool vonAufstellung = false);

    // Yes/No question (deleting); the answer Ja deletes.
    static Anschluss<bool(const QString &text)> Frage;
    // A message the user must read (export failed, deletion failed).
    static Anschluss<void(const QString &text)> Meldung;
    // The settings dialog.
    static Anschluss<void()> EinstellungenÖffnen;
    // The race setup window (after closing when opened from the line-up).
    static Anschluss<void()> SetupZeigen;
    // F4/F5/F6 (lane power); true when the key was one of them.
    static Anschluss<bool(int taste)> Fahrstromtaste;

    // The current race (0: none).
    qint64 aktuelleId() const { return m_id; }
    int anzahlRennen() const;
    void rennenWaehlen(qint64 id);

    void RenndatenAnzeigen();
    void cmdAufClick();
    void cmdAbClick();
    void cmdSpeichernClick();
    void cmdLöschenClick();
    void cmdAllesLöschenClick();
    void cmdBildschirmClick();
    void cmdExportClick();
    void cmdDiagrammClick();
    // The file-exists window confirmed: the export is written to `pfad`.
    void Überschreibe(const QString &pfad);
    // Delete-all running.
    bool löschtAlle() const;

    QTableView *datgridRennen;
    QPushButton *cmdAuf, *cmdAb, *cmdLöschen, *cmdAllesLöschen, *cmdSpeichern;
    QLabel *Label1, *Label2;
    QProgressBar *ProgressBar1;
    QGroupBox *fraRennen, *fraBahn, *fraAusgabe, *fraFahrerdaten, *fraUebersicht, *fraAusgabeBahn;
    QLineEdit *txtRennen, *txtRennTyp, *txtVorgabe, *txtDatum, *txtUhrzeit;
    QLineEdit *txtBahn, *txtBahnRekord, *txtBahnRekFahrer, *txtBahnRekAuto, *txtBahnRekSpur;
    QLabel *lblVorgabe, *lblDatum, *lblUhrzeit, *lblBahnRekord, *lblBahnRekFahrer, *lblBahnRekAuto, *lblBahnRekSpur;
    QRadioButton *optErgebnis, *optKurzErgebnis, *optErgMitZeiten;
    QCheckBox *chkSortNachZeit, *chkMitQuali, *chkMitBestDetails, *chkDurchschnittszeit, *chkDruckMitSetup,
        *chkMitGeschwindigkeit, *chkSpurÜbersicht, *chkDruckMitBahndaten, *chkDruckMitBestzeit;
    QPushButton *cmdBildschirm, *cmdExport, *cmdEinstellungen, *cmdAbbrechen, *cmdDiagramm;
    Rundenzeitdiagramm *diagramm;
    ZkTimer *Timer2;

    void FensterIni();

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    explicit FrmAuswertung(QWidget *parent = nullptr);
    void listeLaden();
    void einstellungenLaden();
    void optionGeklickt();
    void sichtbarkeiten();
    void timer2Timer();
    void löschenBeenden();
    void exportSchreiben(const QString &pfad);

    RennenListe *m_liste = nullptr;
    qint64 m_id = 0;
    qint64 m_exportId = 0;
    bool m_druckGeändert = false;
    bool m_laden = false;
    bool m_vonAufstellung = false;
    // delete-all
    std::vector<qint64> m_zuLöschen;
    int m_gelöscht = 0, m_löschGesamt = 0, m_löschFehler = 0;
};
