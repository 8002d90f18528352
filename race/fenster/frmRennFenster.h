// The race window: a full-screen scoreboard.
//
// The window holds no race state.  It shows `Anzeige` (RennAnzeige.h) and
// hands clicks and keys to the run control (Rennablauf.h).  Changes of the
// display model are collected and painted once per event-loop turn, so eight
// lanes at the serial line's full rate cost one repaint per turn.
//
// Control names.  Every control's objectName is its name in the race
// window's design (lblRunden, cmdChaos, ...).  Controls that exist once per
// lane panel form a control array indexed by display slot 1..8; their
// objectName is the array name, "_" and the slot: "lblRunden_1" ..
// "lblRunden_8", likewise lblSpur_, lblSpurNr_, lblTextRunden_, lblZeit_,
// lblTextZeit_, lblPosition_, lblTextPos_, List_, lblName_, lblAuto_,
// lblBestzeit_, lblTotalZeit_.  A lane's slot is FensterNrBerechnen(lane).
//
// Fonts are fitted with frmB.MaxSchrift against the sample texts and the
// names of slot 1..n, after the texts are set and again when the window's
// size, lane count or display mode changes; the other slots copy slot 1.  Colours come from
// the settings as Windows colour numbers (0x00BBGGRR) and are converted.
#pragma once

#include "race/Daten.h"

#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
struct SlotAnzeige;

class FrmRennFenster : public QWidget {
    Q_OBJECT
public:
    explicit FrmRennFenster(QWidget *parent = nullptr);
    ~FrmRennFenster() override;

    // Copies the display model into the controls now.
    void aktualisieren();
    // Lays the window out for its current size and fits the fonts.
    void layoutNeu();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    struct Panel {
        QLabel *lblSpur = nullptr, *lblSpurNr = nullptr, *lblRunden = nullptr, *lblTextRunden = nullptr,
               *lblZeit = nullptr, *lblTextZeit = nullptr, *lblPosition = nullptr, *lblTextPos = nullptr,
               *lblName = nullptr, *lblAuto = nullptr, *lblBestzeit = nullptr, *lblTotalZeit = nullptr;
        QListWidget *List = nullptr;
        double spurNrPt = 0; // font of the caption (the finish text gets its own)
    };
    void späterAktualisieren();
    void panelAktualisieren(int slot);
    void panelZeile(int slot);
    void panelSpalte(int slot);
    void schriftenAnpassen();
    QString nameText(const SlotAnzeige &sl) const;
    QString layoutSchlüssel() const;
    QString schriftSchlüssel() const;
    QLabel *label(const QString &name, QWidget *eltern);
    QPushButton *knopf(const QString &name);

    std::array<Panel, MaxSpuren + 1> m_panel{};
    QLabel *lblBahndaten, *lblZeitDauer, *lblrest, *lblTextRest, *lblVorgabe, *lblTextVorgabe, *lblMeldung,
        *lblMeldungZeit, *lblMeldezeile, *lblQualiBestzeit;
    QProgressBar *BarRennen;
    QListWidget *lstQuali;
    QPushButton *cmdChaos, *cmdAuswertung, *cmdabbrechen, *cmdweiter, *cmdFahrstrom, *cmdStrafe;
    bool m_ausstehend = false;
    bool m_nurFahrer = false; // rows: the name field shows the driver alone
    QString m_layoutSchlüssel, m_schriftSchlüssel;
};

// The one race window of the program (created unseen on first use).
FrmRennFenster &RennFensterInstanz();
// Start-up: ZAblauf := 1, the next activation sets the heat up fully, and
// the race window is loaded unseen.
void RennfensterLaden();
