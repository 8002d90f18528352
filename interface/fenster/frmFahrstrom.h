// Lane power by hand ("Spurrelais"): one button per lane in use; closes
// itself 10 seconds after it was opened.
// Controls: lblSpur_1 .. lblSpur_8, Command2_1 .. Command2_8, cmdAbbrechen.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class Schnittstelle;
class ZkTimer;

class FrmFahrstrom : public QDialog {
    Q_OBJECT
public:
    explicit FrmFahrstrom(Schnittstelle &schnittstelle, QWidget *parent = nullptr);
    // Opens the one window modeless (or brings the open one forward).
    static FrmFahrstrom *öffnen(Schnittstelle &schnittstelle, QWidget *parent = nullptr);

private:
    void knopf(int spur);
    void beschriften(int spur);
    Schnittstelle &m_s;
    QLabel *m_label[9] = {};
    QPushButton *m_knopf[9] = {};
    ZkTimer *m_timer1 = nullptr;
};

// Windows colour number 0x00BBGGRR as a QColor.
class QColor;
QColor FarbeAusZahl(qint32 zahl);
