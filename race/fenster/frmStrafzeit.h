// Penalty dialog: a penalty of some seconds for one lane.
//
// Opened (not modal) by the race window's penalty button.  Controls:
// slider `Slider1` (1 .. parStrafezeitRennen + 10 s), text box
// `txtStrafzeit` (the same seconds), lane options `optSpurNr_1` ..
// `optSpurNr_8` (only the lanes in use), buttons `cmdOk` and `cmdAbbrechen`.
// OK asks for confirmation (catalogue message 22) and then gives the penalty
// (StrafeVergeben, Strafzeit.h).
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

class FrmStrafzeit : public QDialog {
    Q_OBJECT
public:
    explicit FrmStrafzeit(QWidget *parent = nullptr);

    // Form_Load: fills the dialog and shows it.
    void laden();
    // Lane of the checked option (0 = none).
    int gewaehlteSpur() const;

public slots:
    void cmdOk_Click();
    void cmdAbbrechen_Click();

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    void hideEvent(QHideEvent *e) override;

private:
    void txtStrafzeit_Change(const QString &text);
    void Slider1_Change(int wert);
    void entladen();

    QSlider *Slider1;
    QLineEdit *txtStrafzeit;
    QLabel *lblSekunden;
    std::array<QRadioButton *, 9> optSpurNr{};
    QPushButton *cmdOk, *cmdAbbrechen;
};

// The one penalty dialog of the program.
FrmStrafzeit &frmStrafzeit();
// Open it (penalty button) / close it as by Abbrechen (end of the heat).
void StrafdialogZeigen();
void StrafdialogSchliessen();
