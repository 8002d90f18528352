// Best-time list editor "Bestenliste Bearbeiten", opened from the track
// window: the lane bests of the current track are corrected or cleared.
// Every change is stored when its field is left.  Rows of lane n:
// cmdSpur_n, txtBestZeit_n, txtBestDatum_n, txtBestFahrer_n; the car frame
// frmAutoDaten with txtAuto and txtSetup1..5.
#pragma once

#include "shell/Anschluss.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmBestzeitListeBearbeiten : public QWidget {
    Q_OBJECT
public:
    static FrmBestzeitListeBearbeiten *instanz();
    static void öffnen();
    // Opens the setup-captions window; called after the editor stored or
    // closed: the track window renews its best-time fields.
    static Anschluss<void()> ueberschriftenOeffnen;
    static Anschluss<void()> bahnfensterErneuern;

    int GewählteSpur = 1;

    QPushButton *cmdSpur[9];
    QLineEdit *txtBestZeit[9], *txtBestDatum[9], *txtBestFahrer[9];
    QLabel *Label1, *Label2, *Label3, *lblAuto, *lblSetup[6];
    QGroupBox *FrmAutoDaten;
    QLineEdit *txtAuto, *txtSetup[6], *txtSpurnr;
    QPushButton *cmdBestzeitLoeschen, *cmdSpeichern, *cmdUeberschriften, *cmdBeenden, *cmdAbbrechen;

    void SpurenInitialisieren();
    void DatensatzMarkieren();
    void TextIni();
    void SetupTextIni(int n);
    bool PrüfeObDatenNeu(int k);
    void BestzeitLöschen(int k);

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    explicit FrmBestzeitListeBearbeiten(QWidget *parent = nullptr);
    void FensterIni();
    void zeileVerlassen(int n);
    void autoVerlassen();
    void cmdSpurClick(int n);
};
