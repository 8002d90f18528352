// Record dialog "Rekorde Speichern": offers the track record and the lane
// bests beaten in a race for storing as the current track's bests.
// Row 0 is the track record, rows 1..8 the lanes; controls of row k carry
// the objectNames lblSpur_k, txtZeit_k, txtName_k, txtAuto_k, cmdSetup_k;
// the setup frame's fields txtSetup_1..5 and labels lblUSchrSetup_1..5.
#pragma once

#include "shell/Anschluss.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ZkTimer;

class FrmRekordeEintragen : public QWidget {
    Q_OBJECT
public:
    static FrmRekordeEintragen *instanz();
    // Fills the dialog from the race's records and shows it; `modal` for the
    // series line-up at the final standing.
    static void öffnen(bool modal);

    // Yes/No question with a catalogue message (unset: a message box).
    static Anschluss<bool(int meldung)> frage;
    // The race setup window renews its track data (BahndatenErmitteln).
    static Anschluss<void()> setupBahndatenErneuern;

    bool EingabeGeändert = false;
    int SetupSpur = 0;
    QString SetupText[9][6]; // [lane][1..5]
    // Lanes whose setup texts come from the race or were typed here; they
    // wait for the lane's storing and are not replaced from the car data.
    bool SetupVorgemerkt[9] = {};

    QGroupBox *fraBahnrekord, *fraSpurBestzeit, *fraSetup;
    QLabel *lblSpur[9], *lblEinheit[9];
    QLineEdit *txtZeit[9], *txtName[9], *txtAuto[9];
    QPushButton *cmdSetup[9];
    QLineEdit *txtSetup[6];
    QLabel *lblUSchrSetup[6];
    QPushButton *cmdSetupSpeichern, *cmsSpeichernBahnrekord, *cmdSpeichrenSpurBestzeit, *cmdAlleSpeichern,
        *cmdBeenden, *cmdAbbrechen;
    ZkTimer *Timer1;

    void FensterIni();
    void IniFenster();
    void ZeigeSetup(int spur);
    void AllesSpeichern();
    void SpeichernSpurBestzeit(int spur);

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    explicit FrmRekordeEintragen(QWidget *parent = nullptr);
    void eingabe(int zeile);
    void cmdSetupClick(int k);
    void cmdSetupSpeichernClick();
    void cmdSpeichrenSpurBestzeitClick();
    void cmsSpeichernBahnrekordClick();
    void cmdAlleSpeichernClick();
    void cmdBeendenClick();
    void cmdAbbrechenClick();
    void speicherknöpfeVerbergen();
};
