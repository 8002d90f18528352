// The general settings dialog: eight pages over the settings object.
//
// A change in a control goes into its setting at once; the settings reach
// the store when the dialog is closed with cmdBeenden.  Control arrays are
// named name_index (Frame1_1 ... Frame1_8, txtTonRennDauer_0).
#pragma once

#include "shell/modTimer.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QTabBar;
class QLineEdit;
class QListWidget;

class FrmEinstellung : public QWidget {
    Q_OBJECT
public:
    explicit FrmEinstellung(QWidget *parent = nullptr);

    // Captions from the catalogue.
    void FensterIni();
    // Fills every control from the settings.
    void EinstellungenInitialisieren();
    // Redraws the traffic-light preview.
    void AmpelInitialisieren();
    // Close button: stores the groups, then closes.
    void cmdBeenden_Click();
    // Stores the groups as the close button does (also before a change of
    // language closes the dialog).
    void EinstellungenSpeichern();

    // The dialog takes events once its 200 ms timer has ticked.
    bool bereit() const { return m_bereit; }
    int aktuelleKarte() const { return m_aktuelleKarte; }

    // A text dropped on a sound field; false (and a beep) when refused.
    bool tonAblegen(QLineEdit *feld, const QString &text);

    ZkTimer Timer1;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void aufbauen();
    void sichtbarkeiten();
    void karteWechseln(int index);
    bool bewacht() const { return !m_bereit; }

    bool m_bereit = false;
    int m_aktuelleKarte = 1;
    QColor m_rot, m_grün, m_neutral;
    QTabBar *m_tabs = nullptr;
    QListWidget *m_liste = nullptr;
    // Fill the controls from the settings, in building order.
    std::vector<std::function<void()>> m_füller;
};

// Opens the settings dialog (not modal), or raises it when it is open.
FrmEinstellung *EinstellungenÖffnen();
