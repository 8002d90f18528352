// The group division window: divides the participant list into groups,
// changes group sizes (value dialog), moves participants by drag and drop,
// removes them, shuffles them, and chooses the group order.
//
// Control names: frameGruppe_i with lblGruppenName_i, Text1_i and the
// member boxes txtTeiln1_i .. txtTeiln15_i (frame i shows group
// first + i); VScroll1, txtEntfernen, cmdZufallTeilnehmer, Frame2 with
// cmdZufall, cmdStandard, cmdAufsteigend and List1, cmdQualiLöschen,
// Command1, cmdLaufbildung, cmdWeiter, cmdDrucken, cmdAbbrechen,
// txtGesamtdauer, lblMinSekRnd, lblGesamtdauer.
//
// A member box dragged onto another member box exchanges the two; onto
// txtEntfernen it removes the participant.  The drag carries the source
// box's name.
#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QScrollBar;

class FrmGruppenEinteilung : public QWidget {
    Q_OBJECT
public:
    static constexpr int Rahmen = 6; // frames shown at once (3 columns)

    explicit FrmGruppenEinteilung(QWidget *parent = nullptr);
    // Loads the window: the first division; false (message 28) when it
    // cannot be made, then the setup window shows again.
    bool zeigen();
    void FensterIni();
    // Shows the groups from the current first group.
    void GruppenAnzeigen();
    // A drop: source box name onto target box name.
    void ablegen(const QString &quelle, const QString &ziel);
    // The size box of frame i was clicked: opens the value dialog.
    void grösseWählen(int rahmen);
    int ersteGruppe() const { return m_erste; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void aufbauen();
    void reihenfolgeZeigen();
    void schliessenUnd(const std::function<void()> &danach);
    void meldung(int nr);
    int m_erste = 0;
    bool m_übernommen = true; // the division went into the list already
};

// The one group division window (created on first use).
FrmGruppenEinteilung *GruppeneinteilungFenster();
