// Cars window: cars with five setup texts; "Beenden" makes the shown car
// the car of the driver on lane frmA.SpurNr.  With the setup-captions
// window frmSetupUeberschrift (objectName "frmSetupÜberschrift").
#pragma once

#include "masterdata/AutoDaten.h"

#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class FrmAutoDaten : public QWidget {
    Q_OBJECT
public:
    static FrmAutoDaten *instanz();
    void zeigen();

    QLineEdit *txtAuto, *txtEingabe, *txtFahrer;
    QLineEdit *txtSetup[6];
    QLabel *lblUe[6];
    QLabel *lblSchnellsuche, *lblSpurNr, *lblFahrerId, *lblAutoId;
    QListWidget *DataGrid1; // car names in name order (without the "-" car)
    QGroupBox *fraSetup;
    QPushButton *cmdUeberschriften, *cmdNeu, *cmdLöschen, *cmdAktualisieren, *cmdAuf, *cmdAb, *cmdBeenden,
        *cmdAbbrechen;

    // The car fields of the drivers window receive the shown car on close.
    static std::function<void(const AutoDaten::Anzeige &)> autoFelderSetzen;

    void FensterIni();
    void SetupUeberschriftenSetzen();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private slots:
    void DataGrid1Click();
    void feldVerlassen();
    void txtEingabeChange();
    void cmdNeuClick();
    void cmdLoeschenClick();
    void cmdAktualisierenClick();
    void cmdAufClick();
    void cmdAbClick();
    void cmdBeendenClick();
    void cmdAbbrechenClick();
    void cmdUeberschriftenClick();

private:
    explicit FrmAutoDaten(QWidget *parent = nullptr);
    void laden();
    // Shows the row at the cursor (an empty field shows empty).
    void TextIni();
    // The texts as typed for the car shown.
    AutoDaten::Anzeige getippt() const;
    // Moves with `bewegen`, shows the new row and writes what was typed for
    // the car shown before (only where it was changed).
    void wechseln(const std::function<void()> &bewegen);
    void gridFuellen();

    AutoDaten::Anzeige m_gezeigt;
};

class FrmSetupUeberschrift : public QWidget {
    Q_OBJECT
public:
    static FrmSetupUeberschrift *instanz();
    void zeigen();

    QLineEdit *txtUeSetup[6]; // objectNames "txtÜSetup1".."txtÜSetup5"
    QLabel *lblFeld[6];
    QPushButton *cmdBeenden;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    explicit FrmSetupUeberschrift(QWidget *parent = nullptr);
    QString m_vorher[6];
    bool m_gefragt = false;
};
