// The colour dialog: colours of the race display from a palette, by a click
// on a field and then on a colour, or by dragging a colour onto a field.
// The settings are stored by its close button (and Esc) only.
#pragma once

#include <QPoint>
#include <QPointer>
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
    // The target field chosen by a click; the next click on a palette box
    // gives it that colour.  Empty while none is chosen.
    QString gewähltesFeld() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void malen(QLineEdit *feld, int32_t hintergrund, int32_t schrift);
    // A click (press and release without a drag) on a box of the dialog.
    void angeklickt(QLineEdit *feld);

    QPointer<QLineEdit> m_gedrückt; // the box the left button went down on
    QPoint m_druckPunkt;
    QPointer<QLineEdit> m_gewählt; // target field chosen by a click
};

// Opens the colour dialog, or raises it when it is open.
FrmFarbauswahl *FarbauswahlÖffnen();
