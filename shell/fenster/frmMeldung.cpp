/*
 * Implements two message dialogs, each a single window created on first use through instanz() and
 * hidden rather than deleted when closed. zeigen copies the static text into the widgets, picks a
 * closing time and shows the window without waiting for it. FrmMeldungDatei reduces a typed file
 * name to a path inside the Export folder and hands that path to Überschreibe.
 * MeldungsfensterEinrichten routes the error display and the catalogue's new-text notice to these
 * windows.
 */
#include "shell/fenster/frmMeldung.h"

#include "shell/Datenordner.h"
#include "shell/modError.h"
#include "shell/modT.h"
#include "shell/modTimer.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

QString FrmMeldung::Text;
bool FrmMeldung::timer2s = false;
bool FrmMeldung::timer1s = false;
bool FrmMeldung::timer0s5 = false;

FrmMeldung::FrmMeldung(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMeldung"));
    setModal(false);
    auto *lay = new QVBoxLayout(this);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    lay->addWidget(Text1);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    lay->addWidget(cmdOk);
    Timer1 = new ZkTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &ZkTimer::timeout, this, &FrmMeldung::timer1Timer);
    connect(cmdOk, &QPushButton::clicked, this, &FrmMeldung::cmdOkClick);
    setFixedSize(360, 160);
    // FensterIni is registered with modT so it can be run again later; zeigen also calls it before
    // each showing, so the title always follows catalogue text 168.
    modT::fensterAnmelden(this, [this] { FensterIni(); });
}

FrmMeldung *FrmMeldung::instanz()
{
    // QPointer turns null if the window is destroyed, so the next call builds a new one instead of
    // using a dangling pointer.
    static QPointer<FrmMeldung> f;
    if (!f)
        f = new FrmMeldung();
    return f;
}

void FrmMeldung::FensterIni()
{
    setWindowTitle(modT::text(168));
}

void FrmMeldung::zeigen(const QString &text, int intervallMs)
{
    Text = text;
    FrmMeldung *f = instanz();
    f->FensterIni();
    QString zeilen = Text;
    // The "\r\n" pairs are replaced first so each becomes a single break; any lone '\r' left
    // afterwards also becomes '\n'. For example, "a\r\nb\rc" becomes three lines.
    zeilen.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    f->Text1->setPlainText(zeilen);
    // Each later check overwrites the earlier one. With timer2s and timer0s5 both set the result
    // is 500 ms. An intervallMs of 0 keeps the window open until OK even when flags are set.
    int intervall = 0;
    if (timer2s)
        intervall = 2000;
    if (timer1s)
        intervall = 1000;
    if (timer0s5)
        intervall = 500;
    if (intervallMs >= 0)
        intervall = intervallMs;
    // The running countdown is stopped first, so an earlier message's timer cannot close the new
    // text early.
    f->Timer1->stop();
    if (intervall > 0) {
        f->Timer1->setInterval(intervall);
        f->Timer1->start();
    }
    f->show();
}

bool FrmMeldung::sichtbar()
{
    return instanz()->isVisible();
}

void FrmMeldung::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Focus goes to OK so Enter or Space closes the notice at once.
    cmdOk->setFocus();
}

void FrmMeldung::timer1Timer()
{
    sicher(QStringLiteral("frmMeldung.Timer1_Timer "), [this] {
        Timer1->stop();
        hide();
    });
}

void FrmMeldung::cmdOkClick()
{
    sicher(QStringLiteral("frmMeldung.cmdOk_Click "), [this] {
        Timer1->stop();
        hide();
    });
}

// --- file exists: overwrite?

QString FrmMeldungDatei::Text;
QString FrmMeldungDatei::Pfad;
Anschluss<void(const QString &)> FrmMeldungDatei::Überschreibe{"frmMeldungDatei.Ueberschreibe"};

FrmMeldungDatei::FrmMeldungDatei(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMeldungDatei"));
    auto *lay = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label2 = new QLabel(QStringLiteral("DateiPfad und -name:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto *knöpfe = new QHBoxLayout;
    cmdUeberschreiben = new QPushButton(this);
    cmdUeberschreiben->setObjectName(QStringLiteral("cmdÜberschreiben"));
    cmdAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    knöpfe->addWidget(cmdUeberschreiben);
    knöpfe->addWidget(cmdAbbrechen);
    lay->addWidget(Label1);
    lay->addWidget(Label2);
    lay->addWidget(Text1);
    lay->addLayout(knöpfe);
    connect(cmdUeberschreiben, &QPushButton::clicked, this, &FrmMeldungDatei::cmdUeberschreibenClick);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &FrmMeldungDatei::cmdAbbrechenClick);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &FrmMeldungDatei::cmdAbbrechenClick);
    setFixedSize(460, 180);
    modT::fensterAnmelden(this, [this] { FensterIni(); });
}

FrmMeldungDatei *FrmMeldungDatei::instanz()
{
    static QPointer<FrmMeldungDatei> f;
    if (!f)
        f = new FrmMeldungDatei();
    return f;
}

void FrmMeldungDatei::FensterIni()
{
    setWindowTitle(modT::text(168));
    // An empty catalogue entry leaves the built-in caption in place.
    if (!modT::text(216).isEmpty())
        cmdUeberschreiben->setText(modT::text(216));
    if (!modT::text(217).isEmpty())
        Label2->setText(modT::text(217));
}

void FrmMeldungDatei::zeigen()
{
    FrmMeldungDatei *f = instanz();
    f->FensterIni();
    f->Label1->setText(Text);
    f->Text1->setText(Pfad);
    // Application-modal only blocks input to other windows. show() returns at once, so the caller
    // is not held up.
    f->setWindowModality(Qt::ApplicationModal);
    f->show();
}

QString FrmMeldungDatei::exportPfad(const QString &eingabe)
{
    QString t = eingabe.trimmed();
    // Backslashes become slashes so both separator styles reduce to the last part. For example,
    // "C:\tmp\x.csv" gives "x.csv" and then "<Export>/x.csv". An input ending in a separator
    // leaves an empty name and so returns an empty path.
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString name = t.section(QLatin1Char('/'), -1).trimmed();
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QString();
    return QDir(Datenordner::unterordner(QStringLiteral("Export"))).filePath(name);
}

void FrmMeldungDatei::cmdUeberschreibenClick()
{
    sicher(QStringLiteral("frmMeldungDatei.cmdÜberschreiben_Click "), [this] {
        const QString pfad = exportPfad(Text1->text());
        if (pfad.isEmpty()) {
            // When the name is unusable, the dialog stays open with the text unchanged so it can
            // be corrected.
            QApplication::beep();
            return;
        }
        hide();
        Überschreibe(pfad);
    });
}

void FrmMeldungDatei::cmdAbbrechenClick()
{
    sicher(QStringLiteral("frmMeldungDatei.cmdAbbrechen_Click "), [this] { hide(); });
}

void MeldungsfensterEinrichten()
{
    // Errors always close after 1000 ms, because the explicit interval overrides the timer flags.
    modError::fensterAnzeige = [](const QString &t) { FrmMeldung::zeigen(t, 1000); };
    modT::hinweisAnzeige = [](const QString &t) {
        QString zeilen = t;
        zeilen.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        auto *box = new QMessageBox(QMessageBox::NoIcon, QString(), zeilen, QMessageBox::Ok);
        // Each notice box deletes itself when closed. Because it is non-modal, several notices can
        // be open side by side.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setObjectName(QStringLiteral("neuerTextHinweis"));
        box->setModal(false);
        box->show();
    };
}
