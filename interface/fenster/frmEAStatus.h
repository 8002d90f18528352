// I/O status window ("E/A-Status"): lane relays and traffic-light lamps as
// squares, on top of all windows; shown after a relay or lamp command while
// the switch eaTest is set.  Closes 3 s after it opened or after the last
// lamp change, 10 s after the last lane relay change.
// Controls: Bahn_0 .. Bahn_7, ampel_0 .. ampel_4.
#pragma once

#include <QWidget>

class QFrame;
class Schnittstelle;
class ZkTimer;

// The I/O status window is open.
extern bool EAStatusOffen;

class FrmEAStatus : public QWidget {
    Q_OBJECT
public:
    explicit FrmEAStatus(Schnittstelle &schnittstelle, QWidget *parent = nullptr);
    ~FrmEAStatus() override;

    // Shows the relay and lamp commands of this interface from now on.
    static void anbinden(Schnittstelle &schnittstelle);
    static FrmEAStatus *fenster(); // the open window or nullptr

    void aktivieren();
    void Spuranzeige();
    void Ampelanzeige();

private:
    Schnittstelle &m_s;
    QFrame *m_bahn[8] = {};
    QFrame *m_ampel[5] = {};
    ZkTimer *m_timer1 = nullptr, *m_timer2 = nullptr, *m_timer3 = nullptr;
};
