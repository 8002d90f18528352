// The value dialog: a whole number between a lower and an upper bound.
//
// Controls: lblBeschreibung, txtWert, cmdOk, Abbrechen.  OK clamps the value
// to the bounds and hands it to the caller; the dialog does not wait (no
// nested event loop), it calls back.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;

class FrmWertEingeben : public QDialog {
    Q_OBJECT
public:
    explicit FrmWertEingeben(QWidget *parent = nullptr);
    // Opens the dialog at `ort` (global position) for a value in min..max.
    void fragen(const QString &beschreibung, int wert, int min, int max, const QPoint &ort,
                std::function<void(int)> übernehmen);
    void okDrücken();

private:
    QLabel *m_beschreibung;
    QLineEdit *m_wert;
    int m_min = 0, m_max = 0;
    std::function<void(int)> m_übernehmen;
};

// The one value dialog (created on first use).
FrmWertEingeben *WertEingabeFenster();
