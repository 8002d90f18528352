// The colour dialog: colours of the race display by drag and drop from a
// palette.  The settings are stored by its close button only.
#pragma once

#include <QWidget>
#include <cstdint>

class QLineEdit;

class FrmFarbauswahl : public QWidget {
    Q_OBJECT
public:
    explicit FrmFarbauswahl(QWidget *parent = nullptr);

    void FensterIni();
    // Paints every target field from the settings.
    void FarbenInitialisieren();
    void cmdGrundeinstellung_Click();
    void cmdBeenden_Click();

    // The palette colour last under the mouse (0x00BBGGRR).
    int32_t farbe = 0;
    // A text box dropped on target field `feld`: its setting := farbe.
    void farbeAblegen(const QString &feld);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void malen(QLineEdit *feld, int32_t hintergrund, int32_t schrift);
};

// Opens the colour dialog, or raises it when it is open.
FrmFarbauswahl *FarbauswahlÖffnen();
