// The line-up window between the heats of a series race and in the
// qualifying (the logic: series/Startaufstellung.h).
//
// Control names: cmdStart, cmdStartTimer, chkStartMitCountdown,
// cmdWiederholen, cmdAbbrechen, cmdUebernehmen ("cmdÜbernehmen"),
// cmdZeitanhalten, lblrest, txtVorgabePause, lblKommarunden, cmdTest,
// txtTestzeit, cmdDrucken, cmdAuswertung, lblZahl, List1; frames
// frameErgebnis, frameGesamt (grid MSFlexGrid1), frameAufstellung; the
// heat-result boxes txtFahrerL_i, txtRndL_i, txtZeitL_i, txtPlazierungL_i,
// txtRndO_i, txtZeitO_i, lblSpurL_i and the line-up boxes txtFahrer_i,
// txtRunden_i, txtZeit_i, txtPlazierung_i, txtRckErster_i, txtRckNächster_i,
// txtDurchschnittsZeit_i, lblSpur_i (i = 1..8); qualifying: frameQuali,
// lstQuali, cmdZufall, txtVorschlag, lblQualiInfo, txtErgQuali, txtQZeit,
// lblErgebnis, cmdÜbQuali.
#pragma once

#include <QWidget>

enum class AufstellungAntwort;

class FrmStartaufstellung : public QWidget {
    Q_OBJECT
public:
    explicit FrmStartaufstellung(QWidget *parent = nullptr);
    // Activation and display (modal over the race window).
    void zeigen();
    // Shows the logic's view.
    void anzeigen();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void aufbauen();
    void grösseSetzen();
    AufstellungAntwort frage(const QString &text, bool mitAbbrechen);
    bool m_füllen = false;
};

FrmStartaufstellung *AufstellungFenster();
