/*
 * Runs the print window and its shortcuts. `drucken` puts the laid-out document and the `fertig`
 * callback into the single window, shows the wait label and starts a half-second single-shot
 * timer. `tmrStartTimer` then opens a print preview when `druckerVorhanden` reports a printer, or
 * else writes a PDF and shows a message. `abschließen` drops the document and runs the callback. A
 * new `drucken` call while a report is still waiting or in preview ends the old report first. The
 * `DruckAusgabe` shortcuts build documents through `Druck` from the global race data, and
 * `FrmDruckBahn` hides itself while its report prints and shows itself again from the callback.
 */
#include "results/fenster/frmDruckerAusgabe.h"

#include "race/Daten.h"
#include "race/Rennabend.h"
#include "results/Kurzergebnis.h"
#include "results/SerienSpeichern.h"
#include "series/Gruppen.h"
#include "series/Laufbildung.h"
#include "series/Teilnehmer.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"
#include "shell/modTimer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Prefixes for the tags passed to `sicher` and `modError::melden`, so an error names this window
// and the step that failed.
const QString tagAusgabe = QStringLiteral("frmDruckerAusgabe.");
const QString tagBahn = QStringLiteral("frmDruckBahn.");
} // namespace

// The default test asks Qt for installed printer names. `tmrStartTimer` also takes an empty
// function to mean "no printer" and writes a PDF.
std::function<bool()> FrmDruckerAusgabe::druckerVorhanden = [] {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
};
// Both are cleared by each `drucken` call and set only on the PDF path, so after a preview both
// stay empty.
QString FrmDruckerAusgabe::letztePdf;
QString FrmDruckerAusgabe::letzterFehler;

FrmDruckerAusgabe::FrmDruckerAusgabe(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDruckerAusgabe"));
    auto *lay = new QVBoxLayout(this);
    lblWarten = new QLabel(this);
    lblWarten->setObjectName(QStringLiteral("lblWarten"));
    lblWarten->setAlignment(Qt::AlignCenter);
    QFont f = lblWarten->font();
    f.setPointSize(14);
    lblWarten->setFont(f);
    lay->addWidget(lblWarten);
    setMinimumSize(320, 100);
    // The window shows at once, and the actual output starts 500 ms later in `tmrStartTimer`.
    // Single-shot, so each `drucken` produces one run.
    tmrStart = new ZkTimer(this);
    tmrStart->setInterval(500);
    tmrStart->setSingleShot(true);
    connect(tmrStart, &ZkTimer::timeout, this, &FrmDruckerAusgabe::tmrStartTimer);
    FensterIni();
    modT::fensterAnmelden(this, [this] { FensterIni(); });
}

FrmDruckerAusgabe *FrmDruckerAusgabe::instanz()
{
    // `QPointer` turns null if the window is deleted, so the next call builds a new one instead of
    // using a dangling pointer.
    static QPointer<FrmDruckerAusgabe> f;
    if (!f)
        f = new FrmDruckerAusgabe;
    return f;
}

void FrmDruckerAusgabe::FensterIni()
{
    setWindowTitle(modT::text(168));
    lblWarten->setText(modT::text(12) + QLatin1Char('!'));
}

void FrmDruckerAusgabe::drucken(const Druck::Dokument &dok, std::function<void()> fertig)
{
    sicher(tagAusgabe + QStringLiteral("drucken "), [&] {
        FrmDruckerAusgabe *f = instanz();
        // A report still waiting is replaced (its caller hears it is done).
        if (f->tmrStart->isActive()) {
            f->tmrStart->stop();
            f->abschließen();
        }
        // `vorschau` is cleared before `close()`, so the destroyed handler sees `vorschau != o`
        // and returns. `abschließen` therefore runs here once for the old report, not a second
        // time from the handler.
        if (f->vorschau) {
            QPrintPreviewDialog *alt = f->vorschau;
            f->vorschau = nullptr;
            alt->close();
            f->abschließen();
        }
        f->m_dok = dok;
        f->m_fertig = std::move(fertig);
        letztePdf.clear();
        letzterFehler.clear();
        f->show();
        f->raise();
        // The timer restarts here even when it was stopped above, so the new report also waits 500
        // ms.
        f->tmrStart->start();
    });
}

void FrmDruckerAusgabe::tmrStartTimer()
{
    sicher(tagAusgabe + QStringLiteral("tmrStart_Timer "), [this] {
        hide();
        // An empty document produces no output; the callback still runs.
        if (m_dok.seiten.isEmpty()) {
            abschließen();
            return;
        }
        if (druckerVorhanden && druckerVorhanden()) {
            // Printing is chosen in the preview; the document stays for its paint requests.
            vorschau = new QPrintPreviewDialog(QApplication::activeWindow());
            vorschau->setObjectName(QStringLiteral("dlgVorschau"));
            vorschau->setAttribute(Qt::WA_DeleteOnClose);
            vorschau->setWindowTitle(modT::text(163).remove(QLatin1Char('&')) + QStringLiteral(" - ") + m_dok.name);
            vorschau->printer()->setPageOrientation(m_dok.querformat ? QPageLayout::Landscape : QPageLayout::Portrait);
            vorschau->printer()->setDocName(m_dok.name);
            // The paint handler keeps its own copy, because a later `drucken` call replaces
            // `m_dok` while this preview may still repaint.
            const Druck::Dokument dok = m_dok;
            // `paintRequested` fires for each preview refresh and for the actual print. A drawing
            // failure is reported, and the preview stays open.
            connect(vorschau, &QPrintPreviewDialog::paintRequested, vorschau, [dok](QPrinter *p) {
                sicher(tagAusgabe + QStringLiteral("Vorschau "), [&] {
                    QString fehler;
                    if (!Druck::Zeichnen(dok, *p, &fehler))
                        modError::melden(tagAusgabe + QStringLiteral("Vorschau "), fehler, -1);
                });
            });
            // With `WA_DeleteOnClose`, closing the preview destroys it, and this handler ends the
            // report. It does so only while the pointer still names this preview.
            connect(vorschau, &QObject::destroyed, this, [this](QObject *o) {
                // Only the preview of the current report ends it.
                if (vorschau != o)
                    return;
                vorschau = nullptr;
                abschließen();
            });
            vorschau->open();
            return;
        }
        // No printer: the report goes into a PDF file.
        const QString pfad = Druck::PdfPfad(m_dok);
        QString fehler;
        QString text;
        QMessageBox::Icon art = QMessageBox::Information;
        if (Druck::PdfSchreiben(m_dok, pfad, &fehler)) {
            letztePdf = pfad;
            text = modT::meldung(Druck::mldKeinDrucker) + QLatin1Char('\n') + QDir::toNativeSeparators(pfad);
        } else {
            letzterFehler = fehler;
            modError::melden(tagAusgabe + QStringLiteral("PdfSchreiben "), fehler, -1);
            text = modT::meldung(Druck::mldPdfFehler) + QLatin1Char('\n') + fehler;
            art = QMessageBox::Warning;
        }
        // An older message still on screen is deleted later. Its destroyed handler then finds
        // `meldung` already pointing at the new box and leaves it alone.
        if (meldung)
            meldung->deleteLater();
        meldung = new QMessageBox(art, modT::versionText(), text, QMessageBox::Ok, QApplication::activeWindow());
        meldung->setObjectName(QStringLiteral("meldungDruck"));
        meldung->setAttribute(Qt::WA_DeleteOnClose);
        connect(meldung, &QObject::destroyed, this, [this](QObject *o) {
            if (meldung == o)
                meldung = nullptr;
        });
        meldung->open();
        // The report ends as soon as the message is open, not when the user dismisses it, so the
        // caller goes on while the message is still shown.
        abschließen();
    });
}

void FrmDruckerAusgabe::abschließen()
{
    hide();
    m_dok = Druck::Dokument();
    // The callback is moved out and the member cleared before the call. If `fertig` itself calls
    // `drucken`, the new callback it stores is not wiped afterwards.
    auto fertig = std::move(m_fertig);
    m_fertig = nullptr;
    if (fertig)
        sicher(tagAusgabe + QStringLiteral("Form_Unload "), fertig);
}

// ------------------------------------------------------------ shortcuts
namespace DruckAusgabe {
void DruckAuswertung(const QStringList &zeilen, const Druck::AuswertungKopf &kopf, const QImage &diagramm,
                     std::function<void()> fertig)
{
    FrmDruckerAusgabe::drucken(Druck::Auswertung(zeilen, kopf, diagramm), std::move(fertig));
}

void DruckZwErg(const QStringList &standZeilen, int laufNr, int laeufeDurchgang, std::function<void()> fertig)
{
    FrmDruckerAusgabe::drucken(Druck::Zwischenstand(standZeilen, laufNr, laeufeDurchgang), std::move(fertig));
}

void DruckQualiStand(const QList<Druck::QualiPlatz> &liste, int anzTeilnehmer, std::function<void()> fertig)
{
    FrmDruckerAusgabe::drucken(Druck::QualiStand(liste, anzTeilnehmer), std::move(fertig));
}

void DruckGruppeneinteilung(bool mitQuali, int durchgang, std::function<void()> fertig)
{
    FrmDruckerAusgabe::drucken(Druck::Gruppeneinteilung(Druck::GruppenAusEinteilung(GE, TN, mitQuali, durchgang)),
                               std::move(fertig));
}

void ZwischenstandDrucken()
{
    // Standing of the current race id, with the current heat number and the heat count of `LB`
    // converted to int.
    DruckZwErg(Kurzergebnis::StandZeilen(RennAbend().rennId()), Daten.LaufNr, int(LB.anzLäufe));
}

void QualiListeDrucken()
{
    DruckQualiStand(Auswertung::QualiListe(), TN.AnzTeilnehmer);
}

void GruppenlisteDrucken()
{
    // The round is kept within 1..MaxDurchgänge; for example a `Durchgang` of 0 prints round 1.
    DruckGruppeneinteilung(TN.QualiDatenVorhanden, std::clamp<int>(Daten.Durchgang, 1, MaxDurchgänge));
}
} // namespace DruckAusgabe

// ------------------------------------------------------------ track print dialog
FrmDruckBahn::FrmDruckBahn(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDruckBahn"));
    auto *lay = new QVBoxLayout(this);
    auto *rahmen = new QGroupBox(this);
    auto *rl = new QVBoxLayout(rahmen);
    optAlles = new QRadioButton(rahmen);
    optAlles->setObjectName(QStringLiteral("optAlles"));
    optAktuell = new QRadioButton(rahmen);
    optAktuell->setObjectName(QStringLiteral("optAktuell"));
    optAktuell->setChecked(true);
    rl->addWidget(optAlles);
    rl->addWidget(optAktuell);
    lay->addWidget(rahmen);
    chkDetails = new QCheckBox(this);
    chkDetails->setObjectName(QStringLiteral("chkDetails"));
    lay->addWidget(chkDetails);
    auto *knöpfe = new QHBoxLayout;
    cmdDrucken = new QPushButton(this);
    cmdDrucken->setObjectName(QStringLiteral("cmdDrucken"));
    cmdBeenden = new QPushButton(this);
    cmdBeenden->setObjectName(QStringLiteral("cmdBeenden"));
    knöpfe->addWidget(cmdDrucken);
    knöpfe->addWidget(cmdBeenden);
    lay->addLayout(knöpfe);
    connect(cmdDrucken, &QPushButton::clicked, this, &FrmDruckBahn::cmdDruckenClick);
    connect(cmdBeenden, &QPushButton::clicked, this, &QDialog::close);
    FensterIni();
    modT::fensterAnmelden(this, [this] { FensterIni(); });
}

FrmDruckBahn *FrmDruckBahn::instanz()
{
    // Same single-instance pattern as the print window; `QPointer` lets a deleted dialog be
    // rebuilt.
    static QPointer<FrmDruckBahn> f;
    if (!f)
        f = new FrmDruckBahn;
    return f;
}

void FrmDruckBahn::zeigen()
{
    sicher(tagBahn + QStringLiteral("zeigen "), [] {
        FrmDruckBahn *f = instanz();
        f->show();
        f->raise();
        f->activateWindow();
    });
}

void FrmDruckBahn::FensterIni()
{
    setWindowTitle(modT::text(180));
    optAlles->setText(modT::text(178));
    optAktuell->setText(modT::text(179));
    chkDetails->setText(modT::text(141));
    cmdDrucken->setText(modT::text(163));
    cmdBeenden->setText(modT::text(1));
}

void FrmDruckBahn::cmdDruckenClick()
{
    sicher(tagBahn + QStringLiteral("cmdDrucken_Click "), [this] {
        // "Alles" checked reads all track records; otherwise `BahnenLesen` gets false.
        const QList<Druck::BahnZeile> bahnen = Druck::BahnenLesen(optAlles->isChecked());
        const Druck::Dokument dok = Druck::Bahndaten(bahnen, chkDetails->isChecked(), frmA.AnzahlSpuren,
                                                     Druck::BahnUeberschriftenLesen());
        // The dialog steps aside while the report is printed and comes back.
        hide();
        // The dialog may be deleted before the report finishes; the guarded pointer then makes the
        // callback do nothing.
        QPointer<FrmDruckBahn> selbst(this);
        FrmDruckerAusgabe::drucken(dok, [selbst] {
            if (selbst)
                selbst->show();
        });
    });
}
