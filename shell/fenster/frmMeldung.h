// Message windows: the short self-closing notice `frmMeldung` (also the
// error window of parFehlerNurFenster) and the file-exists question
// `frmMeldungDatei` of the export.  Both are shown without a nested event
// loop: the caller goes on at once, a running heat keeps ticking.
#pragma once

#include "shell/Anschluss.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ZkTimer;

class FrmMeldung : public QDialog {
    Q_OBJECT
public:
    // Public members; they keep their values between showings.
    static QString Text;
    static bool timer2s;
    static bool timer1s;
    static bool timer0s5;

    // The one instance (created on first use).
    static FrmMeldung *instanz();
    // Shows `Text` (non-modal).  The closing time comes from the timer
    // flags (2000, then 1000, then 500 ms; a later one wins; none: the
    // window stays until OK); `intervallMs` >= 0 overrides them.  A window
    // already shown takes the new text and starts its time again.
    static void zeigen(const QString &text, int intervallMs = -1);
    static bool sichtbar();

    QPlainTextEdit *Text1 = nullptr;
    QPushButton *cmdOk = nullptr;
    ZkTimer *Timer1 = nullptr;

    void FensterIni();

protected:
    void showEvent(QShowEvent *e) override;

private slots:
    void timer1Timer();
    void cmdOkClick();

private:
    explicit FrmMeldung(QWidget *parent = nullptr);
};

class FrmMeldungDatei : public QDialog {
    Q_OBJECT
public:
    static QString Text;
    static QString Pfad;
    // The export's overwrite operation; gets the chosen path (always a file
    // directly inside the "Export" folder).
    static Anschluss<void(const QString &)> Überschreibe;

    static FrmMeldungDatei *instanz();
    // Shows the question (window-modal, no nested event loop).
    static void zeigen();

    // The path inside "Export" for a typed name: only its base name counts
    // ("\" and "/" both separate folders).  Empty when no usable name is
    // left ("", ".", "..").
    static QString exportPfad(const QString &eingabe);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *cmdUeberschreiben = nullptr; // objectName "cmdÜberschreiben"
    QPushButton *cmdAbbrechen = nullptr;

    void FensterIni();

private slots:
    void cmdUeberschreibenClick();
    void cmdAbbrechenClick();

private:
    explicit FrmMeldungDatei(QWidget *parent = nullptr);
};

// Connects the error log and the catalogue's new-text notice to these
// windows.  Called once at start-up by the program.
void MeldungsfensterEinrichten();
