// The interface window (objectName "frmCom"): status of the port search,
// shown while it runs.  The logic is Schnittstelle (frmCom()).
// Controls: lblStatus_1 .. lblStatus_4 (status lines), cmdAbbrechen.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class Schnittstelle;

class FrmComFenster : public QWidget {
    Q_OBJECT
public:
    explicit FrmComFenster(Schnittstelle &schnittstelle, QWidget *parent = nullptr);
    void FensterIni();

private:
    void statusZeigen();
    Schnittstelle &m_s;
    QLabel *m_zeile[5] = {};
    QPushButton *m_abbrechen = nullptr;
};
