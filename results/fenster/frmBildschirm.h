// Output window "Datenausgabe": the evaluation lines of one race in a list
// in a fixed-pitch font, with the race's name, date and time, and the print
// button.
#pragma once

#include "shell/Anschluss.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class FrmBildschirm : public QWidget {
    Q_OBJECT
public:
    static FrmBildschirm *instanz();
    // F4/F5/F6 (lane power); true when the key was one of them.
    static Anschluss<bool(int taste)> Fahrstromtaste;

    // Fills the window anew and shows it.  `diagramm`: a chart printed after
    // the lines (none when null).
    void zeigen(const QString &name, const QString &datum, const QString &uhrzeit, const QStringList &zeilen,
                const QImage &diagramm = QImage());
    QStringList zeilen() const;
    // "&Drucken": the lines (and the chart) through the print window.
    void cmdDruckenClick();

    QGroupBox *fraRenndaten;
    QLineEdit *txtName, *txtDatum, *txtUhrzeit;
    QListWidget *lstAusgabe;
    QPushButton *cmdDrucken, *cmdBeenden;

    void FensterIni();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    explicit FrmBildschirm(QWidget *parent = nullptr);
    QImage m_diagramm;
};
