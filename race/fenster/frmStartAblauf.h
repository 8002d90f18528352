// Start-sequence window: ten drawn lamps (five columns of two) over the
// race window, in step with the real traffic light.
//
// Controls: lamps `Shape1` .. `Shape10`, their frames `Shape11_1` ..
// `Shape11_10`, `Command2` (pause), `Command3` (resume, hidden at first),
// `Command1` (skip; also Esc), `Label6` (shown while paused), `Label1` (the
// random delay in ticks; only in the development version).  The window only
// shows the state of StartAblauf.h and hands its buttons and keys to it;
// closing it is the start.  In the simulation the keys 1..8 act as an
// impulse of that lane (a false start while the false-start watch is on).
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class StartLampe;
class QWidget;

class FrmStartAblauf : public QDialog {
    Q_OBJECT
public:
    explicit FrmStartAblauf(QWidget *parent = nullptr);

    // Shows the window over the race window (maximised).
    void zeigen();
    // Copies the sequence state into the controls; hides the window once
    // the sequence has ended.
    void aktualisieren();

public slots:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void reject() override;

private:
    void anordnen();

    std::array<StartLampe *, 11> Shape{};
    std::array<QWidget *, 11> Shape11{};
    QPushButton *Command1, *Command2, *Command3;
    QLabel *Label6, *Label1;
};

// The one start-sequence window of the program.
FrmStartAblauf &frmStartAblauf();
