// The setup window "Rennen/Training Starten": kind of run, length and end
// rule, track, driver and car of every lane, participant fields of a series
// race, and the start buttons.
//
// The window is thin: every choice goes into the settings at once through
// the logic of RennSetup.h, and the window shows what the settings say.
//
// Control names: every control's objectName is its name in this window's
// design (optTraining, txtRenndauer, cmdStartRennen, ...).  The lane rows
// are single controls numbered 1..8 (lblSpur1, txtFahrerSpur1,
// txtAutoSpur1, ...).  Where a design has a control array, its elements
// are named name_index (e.g. optRennart_0).

#pragma once

#include "shell/modTimer.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class FrmTrainingStarten : public QWidget {
    Q_OBJECT
public:
    explicit FrmTrainingStarten(QWidget *parent = nullptr);

    // Captions from the catalogue.
    void FensterIni();
    // Every activation (shown, or active again).
    void FormActivate();
    // Fills every control from the settings (ClickEventVerhindern meanwhile).
    void TrainingStartInitialisieren();
    // Refills both race-end lists and shows the one of the chosen unit.
    void RennendInitialisieren();
    // Race length and total duration.
    void RennDauerAnzeigen();
    // Track data and the lane names of the current track.
    void BahnAnzeigen();
    // Start button layout (StartButtonIni) and the series paths' state.
    void StartKnöpfeSetzen();
    // The drivers window closed: the lane drivers' names (index 1..8; index
    // 0 unused) into txtFahrerSpur1..8.
    void FahrerFelderSetzen(const QStringList &namen);

    // The handlers ignore clicks while the window fills itself.
    bool ClickEventVerhindern = false;
    // The 200 ms after an activation have passed.
    bool bereit() const { return m_bereit; }

    ZkTimer Timer1; // 200 ms after every activation

    // Shown with the size and place it had when it was last hidden (also
    // from the previous run), so that the start button stays where it was.
    void setVisible(bool sichtbar) override;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void aufbauen();
    void teilnehmerAnzeigen();
    void laneNamenAnzeigen();
    void rennNameSetzen();
    template <class T> T *kind(const char *name) const;

    bool m_bereit = false;
    bool m_nachShow = false;
    bool m_schliessenDurchStart = false;
    bool m_geschlossen = false;
    bool m_lageGeladen = false; // size and place set for the first showing
};

// The one setup window (created on first use).
FrmTrainingStarten *SetupFenster();

// Shows the setup window in front (the start window's "race / training").
void SetupFensterÖffnen();
// Centre operation: Centerbetrieb := true and press the start button of the
// setup window.
void CenterbetriebÜberSetupStarten();
