/*
 * Runs a non-modal dialog that gives one lane a penalty of some seconds. laden fills it from the
 * settings and lane data, sets Daten.StrafzeitFensterOffen and shows it. The slider and the text
 * box keep each other in step, and OK asks for confirmation before StrafeVergeben. OK, Abbrechen,
 * Esc and StrafdialogSchliessen set Daten.RennDatenNeu and hide the dialog. The non-spontaneous
 * hide event then runs entladen once, which clears the open flag and reactivates the run control.
 */
#include "race/fenster/frmStrafzeit.h"

#include "race/RennAnbindung.h"
#include "race/Daten.h"
#include "shell/Einstellungen.h"
#include "race/Rennablauf.h"
#include "race/Strafzeit.h"
#include "race/RennTexte.h"
#include "shell/modError.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// Turns a Windows colour number from the lane data into a QColor.
QColor farbeStrafe(int32_t win)
{
    return QColor::fromRgb(WinFarbeZuRgb(win));
}
} // namespace

FrmStrafzeit::FrmStrafzeit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStrafzeit"));
    setModal(false);
    auto *lay = new QVBoxLayout(this);
    auto *zeile = new QHBoxLayout();
    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    txtStrafzeit = new QLineEdit(this);
    txtStrafzeit->setObjectName(QStringLiteral("txtStrafzeit"));
    txtStrafzeit->setMaximumWidth(60);
    lblSekunden = new QLabel(QStringLiteral("s"), this);
    lblSekunden->setObjectName(QStringLiteral("Label1"));
    zeile->addWidget(Slider1, 1);
    zeile->addWidget(txtStrafzeit);
    zeile->addWidget(lblSekunden);
    lay->addLayout(zeile);
    auto *spuren = new QGridLayout();
    // Options are kept 1-based and slot 0 stays null; four go in each grid row, so lane 6 lands in
    // row 1, column 1.
    for (int s = 1; s <= MaxSpuren; ++s) {
        auto *o = new QRadioButton(this);
        o->setObjectName(QStringLiteral("optSpurNr_%1").arg(s));
        // Without this, the lane background colour that laden sets through the palette would not
        // be painted.
        o->setAutoFillBackground(true);
        spuren->addWidget(o, (s - 1) / 4, (s - 1) % 4);
        optSpurNr[size_t(s)] = o;
    }
    lay->addLayout(spuren);
    auto *knöpfe = new QHBoxLayout();
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdAbbrechen = new QPushButton(this);
    cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    knöpfe->addStretch();
    knöpfe->addWidget(cmdOk);
    knöpfe->addWidget(cmdAbbrechen);
    lay->addLayout(knöpfe);

    // valueChanged also fires on setValue, hence blockSignals around the programmatic changes;
    // textEdited fires only on typing, so setText in Slider1_Change does not loop back.
    connect(Slider1, &QSlider::valueChanged, this, [this](int w) { Slider1_Change(w); });
    connect(txtStrafzeit, &QLineEdit::textEdited, this, [this](const QString &t) { txtStrafzeit_Change(t); });
    connect(cmdOk, &QPushButton::clicked, this, &FrmStrafzeit::cmdOk_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &FrmStrafzeit::cmdAbbrechen_Click);
}

void FrmStrafzeit::laden()
{
    sicher(QStringLiteral("frmStrafzeit.Form_Load "), [this] {
        setWindowTitle(RennTextOhneKuerzel(248));
        cmdAbbrechen->setText(RennText(13).isEmpty() ? QStringLiteral("Abbrechen") : RennText(13));
        Daten.RennDatenNeu = true;
        Daten.StrafzeitFensterOffen = true;
        // At least 1 s: with parStrafezeitRennen = 5 the slider runs 1..15 and starts at 5; with 0
        // it runs 1..11 and starts at 1.
        const int vorgabe = std::max<int>(1, frmA.parStrafezeitRennen);
        // Blocked so that setting range and value does not write the text box; the text is set
        // once afterwards.
        Slider1->blockSignals(true);
        Slider1->setRange(1, vorgabe + 10);
        Slider1->setValue(vorgabe);
        Slider1->blockSignals(false);
        txtStrafzeit->setText(QString::number(Slider1->value()));
        SpurDaten();
        for (int s = 1; s <= MaxSpuren; ++s) {
            QRadioButton *o = optSpurNr[size_t(s)];
            // Lanes beyond AnzahlSpuren are hidden but still get their text and colours.
            const bool inBenutzung = s <= frmA.AnzahlSpuren;
            o->setVisible(inBenutzung);
            o->setText(Daten.SpurBezeichnung[s]);
            QPalette p = o->palette();
            p.setColor(QPalette::Window, farbeStrafe(Daten.SpurFarbeHintergrund[s]));
            p.setColor(QPalette::WindowText, farbeStrafe(Daten.SpurFarbeVordergrund[s]));
            o->setPalette(p);
        }
        // Lane 1 is checked each time the dialog opens.
        optSpurNr[1]->setChecked(true);
        show();
        raise();
        activateWindow();
    });
}

int FrmStrafzeit::gewaehlteSpur() const
{
    for (int s = 1; s <= MaxSpuren; ++s)
        if (optSpurNr[size_t(s)]->isChecked() && s <= frmA.AnzahlSpuren)
            return s;
    return 0;
}

void FrmStrafzeit::txtStrafzeit_Change(const QString &text)
{
    bool ok = false;
    const int w = text.trimmed().toInt(&ok);
    // Only whole numbers from 1 to the slider maximum are taken. Anything else puts the slider
    // value back, including an empty box; typing 20 with a maximum of 15 restores the current
    // value.
    if (ok && w >= 1 && w <= Slider1->maximum()) {
        // Blocked so that Slider1_Change does not rewrite the text being typed.
        Slider1->blockSignals(true);
        Slider1->setValue(w);
        Slider1->blockSignals(false);
    } else {
        txtStrafzeit->setText(QString::number(Slider1->value()));
    }
}

void FrmStrafzeit::Slider1_Change(int wert)
{
    txtStrafzeit->setText(QString::number(wert));
}

void FrmStrafzeit::cmdOk_Click()
{
    sicher(QStringLiteral("frmStrafzeit.cmdOk_Click "), [this] {
        // Any answer but Ja leaves the dialog open and nothing changed.
        if (Ablauf.Frage.oder(Antwort::Ja, 22, Knöpfe::JaNein) != Antwort::Ja)
            return;
        const int spur = gewaehlteSpur();
        // When no lane in use is checked, no penalty is given, but the dialog still closes.
        if (spur >= 1)
            StrafeVergeben(spur, Slider1->value());
        Daten.RennDatenNeu = true;
        // The hide leads to hideEvent and so to entladen.
        hide();
    });
}

void FrmStrafzeit::cmdAbbrechen_Click()
{
    Daten.RennDatenNeu = true;
    hide();
}

void FrmStrafzeit::closeEvent(QCloseEvent *e)
{
    Daten.RennDatenNeu = true;
    QDialog::closeEvent(e);
}

// Esc takes the Abbrechen path.
void FrmStrafzeit::reject()
{
    cmdAbbrechen_Click();
}

void FrmStrafzeit::hideEvent(QHideEvent *e)
{
    // Spontaneous hides come from the window system, such as minimising, and leave the dialog
    // counted as open.
    if (!e->spontaneous())
        entladen();
    QDialog::hideEvent(e);
}

void FrmStrafzeit::entladen()
{
    // The flag makes this run once per opening, however many hides follow.
    if (!Daten.StrafzeitFensterOffen)
        return;
    Daten.StrafzeitFensterOffen = false;
    // the race window is active again
    Steuerung().Aktivieren();
}

FrmStrafzeit &frmStrafzeit()
{
    // Created without a parent on the first call and returned on every later call.
    static FrmStrafzeit *f = new FrmStrafzeit();
    return *f;
}

void StrafdialogZeigen()
{
    frmStrafzeit().laden();
}

void StrafdialogSchliessen()
{
    // Does nothing while the dialog is closed, so no extra Aktivieren happens.
    if (Daten.StrafzeitFensterOffen)
        frmStrafzeit().cmdAbbrechen_Click();
}
