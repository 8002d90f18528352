// Big-number window: one large digit (the countdown of a caution restart or
// the 3-second countdown before a series heat).  It shows `AusgZahl` in one
// label (`Label1`) with the largest font that fits.  The space key closes it
// and operates the race window's caution switch.
#pragma once

#include <QDialog>

class QLabel;

class FrmZahl : public QDialog {
    Q_OBJECT
public:
    explicit FrmZahl(QWidget *parent = nullptr);

    QString AusgZahl;
    // Shows the window (not modal) with the number.
    void zeigen(const QString &zahl);
    // The line-up window's 3-second countdown, called with its big digit
    // whenever the line-up changes: with parChaosCountDownextrafenster the
    // window opens modally when the digit appears ("3"), follows it
    // ("2", "1", "0") and closes when the digit hides.  Closed with the
    // space key it stays closed for the rest of that countdown.
    void countdownFolgen(bool sichtbar, const QString &zahl);
    bool countdownOffen() const { return m_countdown; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void schriftAnpassen();
    QLabel *Label1;
    bool m_countdown = false; // opened by the line-up's countdown
    bool m_vonHandZu = false; // closed by the space key during it
};

// The one big-number window of the program.
FrmZahl &frmZahl();
