// The race-settings dialog: series-race and qualifying settings between the
// setup window and the race window.
//
// Opened before a qualifying or a series race when frmA.parRes3 is set, and
// from the group division's settings button (editing only).  Every control
// writes its setting at once; closing the dialog stores the general,
// display, series-race and race settings.  For 500 ms after opening and
// after every end-mode change the handlers ignore changes and clicks.
//
// Control names are the design's names (txtLaufdauer, combModus, Frame3,
// optSRReihenfolge1342, cmdWeiter, ...); control arrays would be named
// name_index.
#pragma once

#include "series/RennSetup.h"
#include "shell/modTimer.h"

#include <QWidget>

class FrmRennEinstellung : public QWidget {
    Q_OBJECT
public:
    explicit FrmRennEinstellung(QWidget *parent = nullptr);

    // Fills the dialog for its purpose and shows it.
    void öffnen(RennEinstellungArt art);
    void FensterIni();
    void EinstellungenAnzeigen();
    RennEinstellungArt art() const { return m_art; }
    // The handlers are blocked (the 500 ms timer runs).
    bool gesperrt() const { return Timer1.isActive(); }

    ZkTimer Timer1; // 500 ms

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void aufbauen();
    bool quali() const { return m_art == RennEinstellungArt::Qualifikation; }
    RennEinstellungArt m_art = RennEinstellungArt::Bearbeiten;
    bool m_füllen = false;
};

// The one race-settings dialog (created on first use).
FrmRennEinstellung *RennEinstellungFenster();
