// Big-number window: one large digit (the countdown of a caution restart or
// of a series heat).  It shows `AusgZahl` in one label (`Label1`) with the
// largest font that fits.  The space key closes it and operates the race
// window's caution switch.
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

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void schriftAnpassen();
    QLabel *Label1;
};

// The one big-number window of the program.
FrmZahl &frmZahl();
