// Splash window shown while the program starts.
#pragma once

#include "shell/modTimer.h"

#include <QWidget>

class QProgressBar;

class FrmBoot : public QWidget {
    Q_OBJECT
public:
    explicit FrmBoot(QWidget *parent = nullptr);
    QProgressBar *ProgressBar1 = nullptr;
    ZkTimer Timer1; // 250 ms, advances the bar while shown

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
};
