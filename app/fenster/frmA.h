// The start window: start-up, main buttons and the keys of the race desk.
//
// The main window of Torvex lives on the top floor with the start-up: its
// buttons open the other subsystems' windows directly.  The window object
// is named "frmA"; the settings it shows live on the ground floor, in the
// plain settings object `frmA` (shell/Einstellungen.h).
#pragma once

#include "app/Startablauf.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class FrmBoot;

class FrmAFenster : public QWidget {
    Q_OBJECT
public:
    explicit FrmAFenster(QWidget *parent = nullptr);
    ~FrmAFenster() override;

    // Form_Load: starts the timed start-up.
    void Form_Load();
    // Captions from the catalogue (with the German captions while it is empty).
    void FensterIni();

    // Ends the program without a question (a signal from the system): the
    // closing steps, then `geschlossen`.
    void beendenOhneFrage();

    // Asks the catalogue question with Yes and No (No is the default);
    // true for Yes.  A test may replace it.
    std::function<bool(const QString &frage)> jaNeinFragen;

    // The start-up with Torvex's steps (a test may replace them before FormLoad).
    Startablauf ablauf{Startablauf::Schritte::torvex()};
    FrmBoot *boot = nullptr;

    QLineEdit *Text2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Picture1 = nullptr;
    QPushButton *cmdTraining = nullptr;
    QPushButton *cmdFahrerdaten = nullptr;
    QPushButton *cmdAutodaten = nullptr;
    QPushButton *cmdBahndaten = nullptr;
    QPushButton *cmdEinstellungen = nullptr;
    QPushButton *cmdAuswertung = nullptr;
    QPushButton *cmdVerbinden = nullptr;
    QPushButton *cmdCenterbetrieb = nullptr;
    QPushButton *cmdEnde = nullptr;

signals:
    // cmdEnde: the program ends (after its closing steps).
    void beenden();
    // The window was closed (after its closing steps).
    void geschlossen();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void childEvent(QChildEvent *e) override;

private:
    void simulationAnzeigen(bool an);
    // Fixed size from the visible content.
    void größeAnpassen();
};
