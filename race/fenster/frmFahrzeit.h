// The driving-time window of centre operation: one column per lane with
// its caption (drag it onto another lane's caption to exchange the two
// lanes), the remaining time, "Zubuchen", "Start"/"Stop", "Ende", driver and
// car; above them the minutes to book (slider, field, "-" and "+"); below,
// start, stop and end for all lanes and Abbrechen.  Modeless, over the race
// window.  The logic is race/Centerbetrieb.h.
#pragma once

#include <QDialog>
#include <QLabel>
#include <array>

class QLineEdit;
class QPushButton;
class QSlider;

// A lane caption that can be dragged onto another one.
class FahrzeitSpurLabel : public QLabel {
    Q_OBJECT
public:
    FahrzeitSpurLabel(int spur, QWidget *parent);
    int spur() const { return m_spur; }

signals:
    void abgelegt(int ziel, const QString &beschriftung);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    int m_spur;
    QPoint m_druck;
};

class FrmFahrzeit : public QDialog {
    Q_OBJECT
public:
    explicit FrmFahrzeit(QWidget *parent = nullptr);

    // Form_Load: fills the window and shows it.
    void laden();
    // Form_Unload as by Abbrechen (end of the heat).
    void schließen();
    // A caption of another lane dropped onto lane `ziel`'s caption.
    void lblSpur_DragDrop(int ziel, const QString &beschriftung);
    int minuten() const;

public slots:
    void cmdAbbrechen_Click();

protected:
    void reject() override;
    void hideEvent(QHideEvent *e) override;

private:
    void spalteZeigen(int spur);
    void resteZeigen();
    void txtFahrzeit_Change(const QString &text);

    QSlider *Slider1;
    QLineEdit *txtFahrzeit;
    QLabel *Label1;
    QPushButton *cmdMinus, *cmdPlus, *cmdAbbrechen;
    QPushButton *cmdAlleStart, *cmdAlleStop, *cmdAlleEnde;
    std::array<FahrzeitSpurLabel *, 9> lblSpur{};
    std::array<QLineEdit *, 9> txtRest{}, txtFahrer{}, txtAuto{};
    std::array<QPushButton *, 9> Command1{}, Command2{}, cmdEnde{};
    bool m_entladen = true;
};

// The one driving-time window of the program.
FrmFahrzeit &frmFahrzeit();
// Opened from the race window (Ctrl, place field, double click); closed
// as by Abbrechen at the end of the heat.
void FahrzeitFensterZeigen();
void FahrzeitFensterSchliessen();
