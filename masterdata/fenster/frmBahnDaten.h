// Track window: tracks with name, minimum lap time, scale, lane lengths and
// lane captions.  "Beenden" makes the shown track the current track.
// Controls of a lane n carry the objectNames "txtSpur_n",
// "txtLängeSpur_n", "lblLaengeSpur_n", "txtBestzeitSpur_n",
// "txtBestFahrerSpur_n", "txtBestAutoSpur_n"; the three fields are
// "txtFields_0" (name), "txtFields_1" (minimum lap time), "txtFields_2"
// (scale).
#pragma once

#include "shell/Anschluss.h"

#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class ZkTimer;

class FrmBahnDaten : public QWidget {
    Q_OBJECT
public:
    static FrmBahnDaten *instanz();
    void zeigen();

    // Track data were changed since the window opened or was last saved.
    bool modifiziert = false;

    QListWidget *datgridBahn;
    QPushButton *cmdAuf, *cmdAb, *cmdAdd, *cmdDelete, *cmdUpdate, *cmdDrucken, *cmdClose, *cmdAbbruch,
        *cmdBestZeitListe;
    QLineEdit *txtFields[3];
    QLineEdit *txtBestzeitSpurnr;
    QLabel *lblBestzeit, *lblBestFahrer, *lblBestAuto, *lblMindestzeit, *lblMasstab, *lblBestSpur;
    QGroupBox *fraBestzeit, *fraSpuren, *fraLaengen;
    QLineEdit *txtSpur[9], *txtBestzeitSpur[9], *txtBestFahrerSpur[9], *txtBestAutoSpur[9], *txtLaengeSpur[9];
    QLabel *lblLaengeSpur[9];
    ZkTimer *tmrStart;

    // Buttons that open windows of other parts (best-time list, print dialog).
    static Anschluss<void()> bestzeitListeOeffnen;
    static Anschluss<void()> druckDialogOeffnen;

    void FensterIni();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private slots:
    void datgridBahnClick();
    void txtFieldsLostFocus(int index);
    void txtLaengeSpurLostFocus(int spur);
    void txtSpurChange(int spur);
    void cmdAufClick();
    void cmdAbClick();
    void cmdAddClick();
    void cmdDeleteClick();
    void cmdUpdateClick();
    void cmdCloseClick();
    void cmdAbbruchClick();

private:
    explicit FrmBahnDaten(QWidget *parent = nullptr);
    void laden();
    void TextIni();
    void gridFuellen();
    void PrüfeObDatenNeu();
    void wechseln(const std::function<void()> &bewegen);
    void speichernUndSchliessen(bool mitSpurnamen);

    // The track shown and its three fields as they were shown.
    qint64 m_id = -1;
    QString m_name, m_minzeit, m_masstab;
    bool m_schliessenErlaubt = false;
};
