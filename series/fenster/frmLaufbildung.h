// The heat formation window: choose the group order by hand or at random,
// build the heat plan and show it.
//
// Control names: cmdAbbrechen, cmdRennenStart, cmdGrupSelbst, cmdGrupZufall,
// cmdGrupÜbernehmen, cmdEinstellungen, cmdGruppenReihenfWählen,
// lblGruppenReihenfolge, lblIst, lblVorhanden (before the letter boxes, shown
// while any is), List1, the letter boxes txtGruppe_0 .. txtGruppe_49 (a
// click appends the group to the order) and
// the plan grid MSFlexGrid1 (one row per heat, one column per lane).
#pragma once

#include <QWidget>

class FrmLaufbildung : public QWidget {
    Q_OBJECT
public:
    explicit FrmLaufbildung(QWidget *parent = nullptr);
    // Activation: all against all builds and shows its plan at once (false
    // and the window cancelled when it cannot be built); otherwise the
    // standard order and the order choice.
    bool zeigen();
    void FensterIni();
    // Builds the plan from the order (cmdGrupÜbernehmen).
    bool übernehmen();
    // Fills MSFlexGrid1 from the plan.
    void PlanZeigen();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void aufbauen();
    void auswahlZeigen(bool auswahl);
    void reihenfolgeZeigen();
    void vorhandenZeigen();
    void meldung(int nr);
};

// The one heat formation window (created on first use).
FrmLaufbildung *LaufbildungFenster();
