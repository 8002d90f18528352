/*
 * Builds and runs the window where a training or a race is set up and started: the kind of run,
 * its length and end rule, the lanes' drivers and cars or a series' participants, the track and
 * the start buttons. Controls get object names and are later looked up by those names through
 * kind<T>, so aufbauen, TrainingStartInitialisieren and the display helpers share no member
 * pointers. Click and edit handlers pass their work to the setup logic inside sicher, tagged with
 * this window and the handler's name, and then refill the window from the stored settings;
 * ClickEventVerhindern silences guarded handlers while a fill runs. Opening goes through
 * setVisible, showEvent and FormActivate, which starts Timer1; a close through a start button or
 * cmdAbbruch skips the SetupSchliessen that the close box triggers. SetupFenster hands out one
 * shared instance.
 */
#include "series/fenster/frmTrainingStarten.h"
#include "shell/katalog/Zusatztexte.h"

#include "race/RennAnbindung.h"  // Signalton, SpurStromEin/Aus
#include "shell/ShellAnbindung.h" // textOder
#include "series/fenster/Beschriftung.h"
#include "race/Daten.h"
#include "race/Laufsteuerung.h"
#include "shell/Einstellungen.h"
#include "series/RennSetup.h"
#include "series/SerienStart.h"
#include "series/Startaufstellung.h"
#include "series/fenster/frmRennEinstellung.h"
#include "shell/fenster/Fensterlage.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using setupfenster::benannt;

namespace {
// Prefix of every tag handed to sicher in this file, so a tag reads like
// "frmTrainingStarten.Timer1_Timer ".
const QString tagTraining = QStringLiteral("frmTrainingStarten.");

// Object names contain umlauts (cmdTeilnWählen, cmdBahnZurück); converting the UTF-8 literals here
// keeps the names given through benannt equal to the ones findChild looks for.
QString u8Training(const char *s)
{
    return QString::fromUtf8(s);
}

// Background goes to both Window and Base so a label and an edit field show it alike; without
// setAutoFillBackground a QLabel paints no background at all.
void färbenTraining(QWidget *w, int32_t hinten, int32_t vorne)
{
    const QColor h = QColor::fromRgb(WinFarbeZuRgb(hinten));
    const QColor v = QColor::fromRgb(WinFarbeZuRgb(vorne));
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, h);
    p.setColor(QPalette::Base, h);
    p.setColor(QPalette::WindowText, v);
    p.setColor(QPalette::Text, v);
    w->setPalette(p);
}
} // namespace

// Searches recursively below the window and returns null when no child of that name and type
// exists, so every caller that dereferences the result relies on aufbauen having created that
// name.
template <class T> T *FrmTrainingStarten::kind(const char *name) const
{
    return findChild<T *>(u8Training(name));
}

// aufbauen must run first: FensterIni and the later fills find every control by its object name.
FrmTrainingStarten::FrmTrainingStarten(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmTrainingStarten"));
    aufbauen();
    // Single shot, restarted at the end of each FormActivate, so it fires once, 200 ms after an
    // activation.
    Timer1.setSingleShot(true);
    Timer1.setInterval(200);
    // Only here does m_bereit turn true; until then a click on optQualiRnd just refills the
    // window. The end-rule lists are rebuilt once the activation is over.
    connect(&Timer1, &ZkTimer::timeout, this, [this] {
        sicher(tagTraining + QStringLiteral("Timer1_Timer "), [this] {
            Timer1.stop();
            m_bereit = true;
            RennendInitialisieren();
        });
    });
    // Form_Load
    SetupLaden();
    FensterIni();
    // modT keeps FensterIni as a callback so the captions can be rebuilt later without rebuilding
    // the window.
    modT::fensterAnmelden(this, [this] { FensterIni(); });
    // Each child existing now sends its key and mouse events through eventFilter (drive-current
    // keys, overwrite mode, clicks on lane boxes); controls created after this line get no filter.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void FrmTrainingStarten::aufbauen()
{
    // The factories create a control and hand it to benannt with its object name and, where given,
    // a number and a fallback caption, so FensterIni and kind can find it later by name.
    auto opt = [](QWidget *p, const char *name, int nr, const char *ersatz) {
        return benannt(new QRadioButton(p), u8Training(name), nr, ersatz);
    };
    auto label = [](QWidget *p, const char *name, int nr, const char *ersatz, const QString &anhang = {}) {
        return benannt(new QLabel(p), u8Training(name), nr, ersatz, anhang);
    };
    // Number boxes start in overwrite mode; eventFilter then passes their keys to
    // überschreibenFiltern.
    auto zahl = [](QWidget *p, const char *name) {
        auto *e = benannt(new QLineEdit(p), u8Training(name));
        e->setMaximumWidth(80);
        setupfenster::überschreibend(e);
        return e;
    };
    // Read-only and out of the tab order; the lane boxes built with it still react to clicks,
    // because eventFilter catches their mouse presses.
    auto nurLesen = [](QWidget *p, const char *name) {
        auto *e = benannt(new QLineEdit(p), u8Training(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    auto knopf = [](QWidget *p, const char *name, int nr, const char *ersatz) {
        return benannt(new QPushButton(p), u8Training(name), nr, ersatz);
    };
    // The group belongs to the window, so it lives as long as the buttons and keeps exactly the
    // listed options exclusive.
    auto gruppe = [this](std::initializer_list<QAbstractButton *> knöpfe) {
        auto *g = new QButtonGroup(this);
        for (QAbstractButton *b : knöpfe)
            g->addButton(b);
        return g;
    };
    // A click on an option or check box: guarded handlers return while the
    // window fills itself.
    auto beiKlick = [this](QAbstractButton *b, bool bewacht, std::function<void()> f) {
        connect(b, &QAbstractButton::clicked, this, [this, b, bewacht, f] {
            if (bewacht && ClickEventVerhindern)
                return;
            // The tag is built from the button's object name at click time, for example
            // "frmTrainingStarten.optRennen_Click ".
            sicher(tagTraining + b->objectName() + QStringLiteral("_Click "), f);
        });
    };
    // A typical option handler first hands the choice to the logic, then refills the whole window
    // so visibility and the start buttons follow the new choice.
    auto neu = [this] { TrainingStartInitialisieren(); };

    auto *haupt = new QGridLayout(this);

    // ---------------------------------------------------------- kind of run
    auto *art = new QWidget(this);
    auto *artLay = new QHBoxLayout(art);
    artLay->setContentsMargins(0, 0, 0, 0);
    auto *optTraining = opt(art, "optTraining", 276, "Training");
    auto *optRennen = opt(art, "optRennen", 272, "Rennen");
    artLay->addWidget(optTraining);
    artLay->addWidget(optRennen);
    artLay->addStretch();
    gruppe({optTraining, optRennen});
    beiKlick(optTraining, false, [neu] { TrainingWählen(true); neu(); });
    // The race side also rebuilds the end-rule lists and the duration, since both depend on the
    // race's unit and on single or series mode.
    beiKlick(optRennen, false, [this, neu] {
        TrainingWählen(false);
        neu();
        RennendInitialisieren();
        RennDauerAnzeigen();
    });
    haupt->addWidget(art, 0, 0, 1, 2);

    // ---------------------------------------------------------- training
    auto *frameTraining = benannt(new QGroupBox(this), u8Training("frameTraining"), 276, "Training");
    auto *gT = new QGridLayout(frameTraining);
    auto *optFrei = opt(frameTraining, "optFreiesTraining", 107, "Freies Training");
    auto *optZeit = opt(frameTraining, "optZeittraining", 106, "Zeittraining");
    gruppe({optFrei, optZeit});
    gT->addWidget(optFrei, 0, 0);
    gT->addWidget(optZeit, 0, 1);
    beiKlick(optFrei, false, [neu] { FreiesTrainingWählen(true); neu(); });
    beiKlick(optZeit, false, [neu] { FreiesTrainingWählen(false); neu(); });
    // Shown only for timed training; TrainingStartInitialisieren hides it and lblPausenDauer when
    // free training is chosen.
    auto *frameZeit = benannt(new QGroupBox(frameTraining), u8Training("frameZeittraining"));
    auto *gZ = new QGridLayout(frameZeit);
    auto *txtTrainingsdauer = zahl(frameZeit, "txtTrainingsdauer");
    auto *optTrMin = opt(frameZeit, "optTrMinuten", 113, "Minuten");
    auto *optTrSek = opt(frameZeit, "optTrSekunden", 112, "Sekunden");
    auto *optTrRnd = opt(frameZeit, "optTrRunden", 59, "Runden");
    gruppe({optTrMin, optTrSek, optTrRnd});
    gZ->addWidget(txtTrainingsdauer, 0, 0);
    gZ->addWidget(optTrMin, 0, 1);
    gZ->addWidget(optTrSek, 0, 2);
    gZ->addWidget(optTrRnd, 0, 3);
    beiKlick(optTrMin, false, [neu] { TrainingEinheitWählen(Einheit::Minuten); neu(); });
    beiKlick(optTrSek, false, [neu] { TrainingEinheitWählen(Einheit::Sekunden); neu(); });
    beiKlick(optTrRnd, false, [neu] { TrainingEinheitWählen(Einheit::Runden); neu(); });
    gZ->addWidget(label(frameZeit, "lblPausenDauer", 49, "Pause", QStringLiteral("s ")), 1, 0);
    gZ->addWidget(zahl(frameZeit, "txtTrainingsPausendauer"), 1, 1);
    gT->addWidget(frameZeit, 1, 0, 1, 2);
    auto *chkNurBestzeit = benannt(new QCheckBox(frameTraining), u8Training("chkNurBestzeit"), 277,
                                   "nur Bestzeit anzeigen");
    gT->addWidget(chkNurBestzeit, 2, 0, 1, 2);
    // Stored as 1 or 0 and saved at once; nothing else in this window depends on it, so no refill
    // follows.
    beiKlick(chkNurBestzeit, false, [chkNurBestzeit] {
        frmA.parTypRestlaufanzeige = chkNurBestzeit->isChecked() ? 1 : 0;
        DarstellungSpeichern();
    });
    haupt->addWidget(frameTraining, 1, 0);

    // ---------------------------------------------------------- race
    auto *frameRennen = benannt(new QGroupBox(this), u8Training("frameRennen"), 58, "Einstellungen");
    auto *gR = new QGridLayout(frameRennen);
    auto *optEinzel = opt(frameRennen, "optEinzellauf", 105, "Einzellauf");
    auto *optSerie = opt(frameRennen, "optSerienrennen", 24, "Serienrennen");
    gruppe({optEinzel, optSerie});
    gR->addWidget(optEinzel, 0, 0);
    gR->addWidget(optSerie, 0, 1);
    // Single and series race offer different end rules (RennendeZeitListe takes parSerienRennen)
    // and a different total, so the lists and the duration are rebuilt after the window refill.
    auto serieWahl = [this](bool serie) {
        SerienrennenWählen(serie);
        TrainingStartInitialisieren();
        RennendInitialisieren();
        RennDauerAnzeigen();
    };
    beiKlick(optEinzel, true, [serieWahl] { serieWahl(false); });
    beiKlick(optSerie, true, [serieWahl] { serieWahl(true); });
    auto *frameVorgabe = benannt(new QGroupBox(frameRennen), u8Training("frameRennvorgabe"));
    auto *gV = new QGridLayout(frameVorgabe);
    auto *txtRenndauer = zahl(frameVorgabe, "txtRenndauer");
    auto *optReMin = opt(frameVorgabe, "optReMinuten", 113, "Minuten");
    auto *optReSek = opt(frameVorgabe, "optReSekunden", 112, "Sekunden");
    auto *optReRnd = opt(frameVorgabe, "optReRunden", 59, "Runden");
    gruppe({optReMin, optReSek, optReRnd});
    gV->addWidget(txtRenndauer, 0, 0);
    gV->addWidget(optReMin, 0, 1);
    gV->addWidget(optReSek, 0, 2);
    gV->addWidget(optReRnd, 0, 3);
    // The unit decides which of the two end-rule combo boxes is visible (see
    // RennendInitialisieren) and how the duration reads.
    auto einheit = [this](Einheit e) {
        RennEinheitWählen(e);
        TrainingStartInitialisieren();
        RennendInitialisieren();
        RennDauerAnzeigen();
    };
    beiKlick(optReMin, true, [einheit] { einheit(Einheit::Minuten); });
    beiKlick(optReSek, true, [einheit] { einheit(Einheit::Sekunden); });
    beiKlick(optReRnd, true, [einheit] { einheit(Einheit::Runden); });
    gR->addWidget(frameVorgabe, 1, 0, 1, 2);
    gR->addWidget(label(frameRennen, "Label1", 273, "Rennende"), 2, 0);
    // Only one of the two is visible at a time: the laps list when the race length is in laps, the
    // time list otherwise.
    auto *combRunden = benannt(new QComboBox(frameRennen), u8Training("combRennendeRunden"));
    auto *combZeit = benannt(new QComboBox(frameRennen), u8Training("combRennendeZeit"));
    // As wide as the longest end rule, in every language (RennendInitialisieren).
    combRunden->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combZeit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    gR->addWidget(combRunden, 2, 1);
    gR->addWidget(combZeit, 3, 1);
    // activated fires only on a choice by the user, never on setCurrentIndex during a fill; the
    // flag passed along tells the logic which list the index belongs to.
    connect(combRunden, &QComboBox::activated, this, [this](int i) {
        if (!ClickEventVerhindern)
            sicher(tagTraining + QStringLiteral("combRennendeRunden_Click "), [i] { RennendeWählen(true, i); });
    });
    connect(combZeit, &QComboBox::activated, this, [this](int i) {
        if (!ClickEventVerhindern)
            sicher(tagTraining + QStringLiteral("combRennendeZeit_Click "), [i] { RennendeWählen(false, i); });
    });
    gR->addWidget(label(frameRennen, "lblGesamtdauer", 199, "Gesamtzeit"), 4, 0);
    auto *gesamt = new QWidget(frameRennen);
    auto *gesamtLay = new QHBoxLayout(gesamt);
    gesamtLay->setContentsMargins(0, 0, 0, 0);
    gesamtLay->addWidget(nurLesen(gesamt, "txtGesamtdauer"));
    gesamtLay->addWidget(benannt(new QLabel(gesamt), u8Training("lblVorgabe")));
    gR->addWidget(gesamt, 4, 1);
    haupt->addWidget(frameRennen, 1, 1);
    // Training and race settings keep their room when the other one shows:
    // the window and its start button stay put when the kind of run changes.
    for (QWidget *w : {static_cast<QWidget *>(frameTraining), static_cast<QWidget *>(frameRennen)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }

    // ---------------------------------------------------------- drivers, or participants
    auto *frameFahrer = benannt(new QGroupBox(this), u8Training("frameFahrer"), 114, "Fahrer");
    auto *gF = new QGridLayout(frameFahrer);
    for (int s = 1; s <= 8; ++s) {
        auto *l = benannt(new QLabel(frameFahrer), QStringLiteral("lblSpur%1").arg(s));
        l->setMinimumWidth(70);
        // Created with an empty name and renamed at once, because the name carries the lane number
        // that eventFilter and laneNamenAnzeigen read back.
        auto *f = nurLesen(frameFahrer, "");
        f->setObjectName(QStringLiteral("txtFahrerSpur%1").arg(s));
        f->setCursor(Qt::PointingHandCursor);
        auto *a = nurLesen(frameFahrer, "");
        a->setObjectName(QStringLiteral("txtAutoSpur%1").arg(s));
        a->setCursor(Qt::PointingHandCursor);
        gF->addWidget(l, s - 1, 0);
        gF->addWidget(f, s - 1, 1);
        gF->addWidget(a, s - 1, 2);
        // The rows of unused lanes keep their room: the frame, and the start
        // button below it, stay where they are whatever the lane count.
        for (QWidget *w : {static_cast<QWidget *>(l), static_cast<QWidget *>(f), static_cast<QWidget *>(a)}) {
            QSizePolicy p = w->sizePolicy();
            p.setRetainSizeWhenHidden(true);
            w->setSizePolicy(p);
        }
    }
    // Occupies the same cells as the eight lane rows (added below); TrainingStartInitialisieren
    // shows either these fields or the lane rows.
    auto *teiln = benannt(new QWidget(frameFahrer), u8Training("Teilnehmerfelder"));
    auto *gP = new QGridLayout(teiln);
    gP->setContentsMargins(0, 0, 0, 0);
    gP->addWidget(benannt(new QListWidget(teiln), u8Training("lstTeilnehmer")), 0, 0, 6, 1);
    gP->addWidget(label(teiln, "lblTeilnehmerZahl", 190, "Anzahl Teilnehmer"), 0, 1);
    gP->addWidget(nurLesen(teiln, "txtTeilnehmerZahl"), 0, 2);
    auto *cmdTeiln = knopf(teiln, "cmdTeilnWählen", 274, "Teilnehmer wählen");
    gP->addWidget(cmdTeiln, 1, 1, 1, 2);
    connect(cmdTeiln, &QPushButton::clicked, this, [] {
        sicher(tagTraining + QStringLiteral("cmdTeilnWählen_Click "), [] {
            Setup.TeilnehmerWählenAktiv = true;
            setupAnbindung.TeilnehmerWählen();
        });
    });
    gP->addWidget(label(teiln, "lblWiederholungenSR", 275, "Durchgänge"), 2, 1);
    gP->addWidget(zahl(teiln, "txtWiederholungenSR"), 2, 2);
    auto *chkQuali = benannt(new QCheckBox(teiln), u8Training("chkSRMitQuali"), 247, "Qualifikation");
    gP->addWidget(chkQuali, 3, 1);
    // Refills because the qualifying fields are shown only while parSRMitQuali is set.
    beiKlick(chkQuali, false, [this, chkQuali] {
        frmA.parSRMitQuali = chkQuali->isChecked() ? 1 : 0;
        TrainingStartInitialisieren();
    });
    gP->addWidget(zahl(teiln, "txtSRDauerQuali"), 3, 2);
    auto *optQZeit = opt(teiln, "optQualiZeit", 112, "Sekunden");
    auto *optQRnd = opt(teiln, "optQualiRnd", 59, "Runden");
    gruppe({optQZeit, optQRnd});
    gP->addWidget(optQZeit, 4, 1);
    gP->addWidget(optQRnd, 4, 2);
    // parRes2 holds the qualifying unit: 0 for optQualiZeit, non-zero for optQualiRnd, as
    // TrainingStartInitialisieren reads it back.
    beiKlick(optQZeit, false, [] {
        frmA.parRes2 = 0;
        AllgEinstellungSpeichern();
    });
    // Before Timer1 has fired, a click only refills the window, which restores the stored choice;
    // after it the choice is stored as 1 and saved.
    beiKlick(optQRnd, false, [this] {
        if (!m_bereit) {
            TrainingStartInitialisieren();
            return;
        }
        frmA.parRes2 = 1;
        AllgEinstellungSpeichern();
    });
    gP->addWidget(label(teiln, "lblSRSpurQuali", 104, "Spur"), 5, 1);
    gP->addWidget(zahl(teiln, "txtSRSpurQuali"), 5, 2);
    // A series race shows its participants where the lanes are.
    gF->addWidget(teiln, 0, 0, 8, 3);
    haupt->addWidget(frameFahrer, 2, 0);

    // ---------------------------------------------------------- track
    auto *frameBahn = benannt(new QGroupBox(this), u8Training("frameFahrzeugKlasse"), 278, "Bahn / Klasse");
    auto *gB = new QGridLayout(frameBahn);
    auto *zurück = benannt(new QPushButton(QStringLiteral("<"), frameBahn), u8Training("cmdBahnZurück"));
    auto *vor = benannt(new QPushButton(QStringLiteral(">"), frameBahn), u8Training("cmdBahnVor"));
    zurück->setMaximumWidth(40);
    vor->setMaximumWidth(40);
    gB->addWidget(zurück, 0, 0);
    gB->addWidget(nurLesen(frameBahn, "txtBahnname"), 0, 1);
    gB->addWidget(vor, 0, 2);
    gB->addWidget(label(frameBahn, "lblBestzeit", 133, "Bestzeit"), 1, 0);
    gB->addWidget(nurLesen(frameBahn, "txtBestzeit"), 1, 1, 1, 2);
    gB->addWidget(label(frameBahn, "lblBestzeitName", 101, "von"), 2, 0);
    gB->addWidget(nurLesen(frameBahn, "txtBestzeitName"), 2, 1, 1, 2);
    gB->addWidget(label(frameBahn, "lblMinZeit", 123, "Min. Rundenzeit: "), 3, 0);
    gB->addWidget(nurLesen(frameBahn, "txtMinZeit"), 3, 1, 1, 2);
    auto *wählen = knopf(frameBahn, "cmdBahnwaehlen", 98, "Bahn");
    gB->addWidget(wählen, 4, 0, 1, 3);
    // true steps forward, false back. BahnAnzeigen also refreshes the lane names and the race name
    // here, since no fill is running; these two handlers do not go through sicher.
    auto wechseln = [this](bool v) {
        BahnWechseln(v);
        BahnAnzeigen();
    };
    connect(vor, &QPushButton::clicked, this, [wechseln] { wechseln(true); });
    connect(zurück, &QPushButton::clicked, this, [wechseln] { wechseln(false); });
    connect(wählen, &QPushButton::clicked, this, [] {
        sicher(tagTraining + QStringLiteral("cmdBahnwaehlen_Click "), [] { setupAnbindung.BahnFensterÖffnen(); });
    });
    haupt->addWidget(frameBahn, 2, 1);

    // ---------------------------------------------------------- race name and buttons
    auto *txtRennen = benannt(new QLineEdit(this), u8Training("txtRennen"));
    // textEdited fires only on typing, not on setText from rennNameSetzen; the next refill
    // replaces a typed name with the one derived from the track.
    connect(txtRennen, &QLineEdit::textEdited, this, [](const QString &t) { Setup.RennBenennung = t; });
    haupt->addWidget(txtRennen, 3, 0, 1, 2);

    auto *startZeile = new QWidget(this);
    auto *sLay = new QHBoxLayout(startZeile);
    sLay->setContentsMargins(0, 0, 0, 0);
    auto *cmdStart = knopf(startZeile, "cmdStartRennen", 48, "Start");
    auto *cmdWeiter = knopf(startZeile, "cmdWeiterführen", 286, "Rennen fortsetzen");
    auto *cmdQuali = knopf(startZeile, "cmdQualifikationStarten", 247, "Qualifikation");
    auto *cmdJgJ = knopf(startZeile, "cmdJederGegenJeden", 279, "Jeder gegen Jeden");
    // All four share the row with equal stretch; hidden buttons take no room, so the visible ones
    // widen.
    for (QPushButton *b : {cmdStart, cmdWeiter, cmdQuali, cmdJgJ}) {
        b->setMinimumHeight(36);
        sLay->addWidget(b, 1);
    }
    // The logic gets the participant count as text from txtTeilnehmerZahl. On success the flag
    // makes closeEvent skip SetupSchliessen.
    connect(cmdStart, &QPushButton::clicked, this, [this] {
        auto *teilnehmerZahl = kind<QLineEdit>("txtTeilnehmerZahl");
        if (StartRennenDrücken(teilnehmerZahl->text())) {
            m_schliessenDurchStart = true;
            close();
        }
    });
    connect(cmdWeiter, &QPushButton::clicked, this, [this] {
        auto *teilnehmerZahl = kind<QLineEdit>("txtTeilnehmerZahl");
        if (WeiterführenDrücken(teilnehmerZahl->text())) {
            m_schliessenDurchStart = true;
            close();
        }
    });
    connect(cmdQuali, &QPushButton::clicked, this, [this] {
        auto *teilnehmerZahl = kind<QLineEdit>("txtTeilnehmerZahl");
        if (QualifikationStartenDrücken(teilnehmerZahl->text())) {
            m_schliessenDurchStart = true;
            close();
            // parRes3 decides whether the race settings window opens for the qualifying first or
            // the qualifying starts at once.
            if (frmA.parRes3)
                RennEinstellungFenster()->öffnen(RennEinstellungArt::Qualifikation);
            else
                StartQuali();
        }
    });
    connect(cmdJgJ, &QPushButton::clicked, this, [this] {
        auto *teilnehmerZahl = kind<QLineEdit>("txtTeilnehmerZahl");
        if (JederGegenJedenDrücken(teilnehmerZahl->text())) {
            m_schliessenDurchStart = true;
            close();
        }
    });
    haupt->addWidget(startZeile, 4, 0, 1, 2);

    auto *unten = new QWidget(this);
    auto *uLay = new QHBoxLayout(unten);
    uLay->setContentsMargins(0, 0, 0, 0);
    auto *cmdAusw = knopf(unten, "cmdAuswertung", 172, "Daten Auswerten");
    auto *cmdEinst = knopf(unten, "cmdRenneinstellungen", 58, "Einstellungen");
    auto *cmdAbbruch = knopf(unten, "cmdAbbruch", 1, "&Beenden");
    uLay->addWidget(cmdAusw);
    uLay->addWidget(cmdEinst);
    uLay->addStretch();
    uLay->addWidget(cmdAbbruch);
    connect(cmdAusw, &QPushButton::clicked, this, [] {
        sicher(tagTraining + QStringLiteral("cmdAuswertung_Click "), [] { setupAnbindung.AuswertungÖffnen(); });
    });
    connect(cmdEinst, &QPushButton::clicked, this, [] {
        sicher(tagTraining + QStringLiteral("cmdRenneinstellungen_Click "),
               [] { setupAnbindung.EinstellungenÖffnen(); });
    });
    // SetupSchliessen already ran here; the flag stops closeEvent from running it a second time.
    connect(cmdAbbruch, &QPushButton::clicked, this, [this] {
        SetupSchliessen();
        m_schliessenDurchStart = true; // already saved
        close();
    });
    haupt->addWidget(unten, 5, 0, 1, 2);
    // Room to spare goes to the lane frames; the race name and the buttons
    // keep their height at the bottom of the window.
    haupt->setRowStretch(2, 1);

    // ---------------------------------------------------------- number boxes (Change)
    for (const char *name : {"txtTrainingsdauer", "txtTrainingsPausendauer", "txtRenndauer", "txtWiederholungenSR",
                             "txtSRDauerQuali", "txtSRSpurQuali"}) {
        auto *e = kind<QLineEdit>(name);
        const QString n = u8Training(name);
        // Only the race length is guarded; the other boxes react to typing even during a fill.
        const bool bewacht = n == QLatin1String("txtRenndauer");
        // textEdited ignores the programmatic setText below, so writing the corrected text back
        // causes no second round.
        connect(e, &QLineEdit::textEdited, this, [this, e, n, bewacht](const QString &t) {
            if (bewacht && ClickEventVerhindern)
                return;
            sicher(tagTraining + n + QStringLiteral("_Change "), [&] {
                // FeldEingeben returns the text the box should show; the box is rewritten only
                // when it differs, because setText moves the cursor to the end and would disturb
                // typing.
                const ZahlEingabe z = FeldEingeben(n, t);
                if (z.box != e->text())
                    e->setText(z.box);
                // Length and number of heats both enter the total, e.g. 5 minutes and 3 heats give
                // a new total in txtGesamtdauer.
                if (n == QLatin1String("txtRenndauer") || n == QLatin1String("txtWiederholungenSR"))
                    RennDauerAnzeigen();
            });
        });
    }
}

// Runs at construction, on every activation and whenever modT calls back, so the captions always
// follow the current texts.
void FrmTrainingStarten::FensterIni()
{
    sicher(tagTraining + QStringLiteral("FensterIni "), [this] {
        setWindowTitle(textOder(271, "Rennen/Training Starten"));
        Fensterlage::titelBreite(this);
        setupfenster::alleBeschriften(this);
        // These three captions join two texts; they are set after alleBeschriften so the joined
        // versions stand.
        kind<QGroupBox>("frameTraining")
            ->setTitle(textOder(276, "Training") + QLatin1Char(' ') + textOder(58, "Einstellungen"));
        kind<QGroupBox>("frameRennen")
            ->setTitle(textOder(58, "Einstellungen") + QLatin1Char(' ') + textOder(272, "Rennen"));
        kind<QLabel>("lblSRSpurQuali")
            ->setText(textOder(247, "Qualifikation") + QLatin1Char(' ') + textOder(104, "Spur"));
        // The start button's caption comes from the texts as well, so it is set again with them.
        StartKnöpfeSetzen();
    });
}

// m_nachShow makes changeEvent skip the activation that follows this showing, since FormActivate
// runs here already.
void FrmTrainingStarten::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    m_nachShow = true;
    m_schliessenDurchStart = false;
    // Every opening after a start or a close loads the window anew.
    if (m_geschlossen)
        SetupLaden();
    // m_geschlossen is set by closeEvent, so only an opening after a close reloads the settings.
    m_geschlossen = false;
    FormActivate();
}

void FrmTrainingStarten::setVisible(bool sichtbar)
{
    // Runs before the window is shown, so the first showing is filled and sized before it appears.
    if (sichtbar && !isVisible()) {
        sicher(tagTraining + QStringLiteral("Form_Load "), [this] {
            // Without a size of its own a window takes the size its content
            // asks for at every showing; this one keeps the user's.
            // Once given a size, a hidden window keeps its size and place;
            // the first showing takes them from the last run, or the size
            // the filled window asks for (not the size with every control
            // of every kind of run).
            if (m_lageGeladen)
                return;
            m_lageGeladen = true;
            TrainingStartInitialisieren();
            // When no stored place can be loaded the window takes the size its just-filled content
            // asks for.
            if (!Fensterlage::laden(this, objectName()))
                adjustSize();
        });
    }
    QWidget::setVisible(sichtbar);
}

void FrmTrainingStarten::hideEvent(QHideEvent *e)
{
    // Each hide, spontaneous or not, tells the race control that the setup window is no longer
    // open.
    Laufsteuerung::SetupFensterOffen(false);
    // Spontaneous hides come from the window system (e.g. minimising); only a hide by the program,
    // such as close, stores the window's place.
    if (!e->spontaneous()) {
        sicher(tagTraining + QStringLiteral("Form_Unload "), [this] { Fensterlage::speichern(this, objectName()); });
    }
    QWidget::hideEvent(e);
}

// Losing activation reports the window as not open; regaining it re-runs FormActivate, e.g. after
// the driver window for a lane closes, so the new names appear. The first activation after a
// showing is skipped.
void FrmTrainingStarten::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isVisible())
        return;
    if (!isActiveWindow()) {
        Laufsteuerung::SetupFensterOffen(false);
        return;
    }
    if (m_nachShow) {
        m_nachShow = false;
        return;
    }
    FormActivate();
}

// m_geschlossen makes the next showEvent reload the settings.
void FrmTrainingStarten::closeEvent(QCloseEvent *e)
{
    // Closed by the window's own close box: as cmdAbbruch.
    if (!m_schliessenDurchStart)
        SetupSchliessen();
    m_schliessenDurchStart = false;
    m_geschlossen = true;
    Laufsteuerung::SetupFensterOffen(false);
    QWidget::closeEvent(e);
}

// Refreshes the whole window each time it comes to the front; m_bereit stays false until Timer1
// fires 200 ms later.
void FrmTrainingStarten::FormActivate()
{
    sicher(tagTraining + QStringLiteral("Form_Activate "), [this] {
        // When the logic refuses activation, the close is queued so it happens outside this show
        // or activation handler, and flagged so SetupSchliessen is not called.
        if (!SetupAktivierenBeginn()) {
            m_schliessenDurchStart = true;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return;
        }
        m_bereit = false;
        FensterIni();
        TrainingStartInitialisieren();
        // Driver and car texts are fetched before the lane boxes show them, and the participant
        // list before the duration, because RennDauerAnzeigen uses Setup.AnzTeilnehmer.
        AutoUndFahrerTexte();
        laneNamenAnzeigen();
        teilnehmerAnzeigen();
        RennDauerAnzeigen();
        // A finished qualifying continues at once: the flag is cleared first, then the start
        // button is pressed as by the user.
        if (Setup.QualiFertig) {
            Setup.QualiFertig = false;
            kind<QPushButton>("cmdStartRennen")->click();
        }
        if (Daten.RekordeNeu)
            setupAnbindung.RekordDialogÖffnen();
        Timer1.start();
    });
}

// Writes every control from the stored settings in frmA. The guard is set around the whole fill
// and cleared afterwards, not restored to its earlier value.
void FrmTrainingStarten::TrainingStartInitialisieren()
{
    ClickEventVerhindern = true;
    sicher(tagTraining + QStringLiteral("TrainingStartInitialisieren "), [this] {
        const StartfensterDaten &a = frmA;
        BahnAnzeigen();
        for (int s = 1; s <= 8; ++s) {
            auto *l = findChild<QLabel *>(QStringLiteral("lblSpur%1").arg(s));
            const QString cap = frmA.txzÜSpur(s);
            // A lane without its own caption reads as the lane word plus its number, e.g. "Spur
            // 3".
            l->setText(cap.isEmpty() ? textOder(104, "Spur") + QLatin1Char(' ') + QString::number(s) : cap);
            färbenTraining(l, frmA.parFarbeHiGruSpur(s), frmA.parFarbeVoGruSpur(s));
        }
        kind<QWidget>("frameTraining")->setVisible(a.parTrainingAktiviert);
        kind<QWidget>("frameRennen")->setVisible(a.parRennenAktiviert);
        kind<QWidget>("frameZeittraining")->setVisible(a.parZeitTraining);
        kind<QWidget>("lblPausenDauer")->setVisible(a.parZeitTraining);
        kind<QAbstractButton>("optTraining")->setChecked(a.parTrainingAktiviert);
        kind<QAbstractButton>("optRennen")->setChecked(a.parRennenAktiviert);
        kind<QAbstractButton>("optFreiesTraining")->setChecked(a.parFreiesTraining);
        kind<QAbstractButton>("optZeittraining")->setChecked(a.parZeitTraining);
        kind<QAbstractButton>("optTrMinuten")->setChecked(a.parTrainingVorgabeMinuten);
        kind<QAbstractButton>("optTrSekunden")->setChecked(a.parTrainingVorgabeSekunden);
        kind<QAbstractButton>("optTrRunden")->setChecked(a.parTrainingVorgabeRunden);
        kind<QAbstractButton>("chkNurBestzeit")->setChecked(a.parTypRestlaufanzeige != 0);
        kind<QAbstractButton>("optEinzellauf")->setChecked(a.parEinzelrennen);
        kind<QAbstractButton>("optSerienrennen")->setChecked(a.parSerienRennen);
        kind<QAbstractButton>("optReMinuten")->setChecked(a.parRennVorgabeMinuten);
        kind<QAbstractButton>("optReSekunden")->setChecked(a.parRennVorgabeSekunden);
        kind<QAbstractButton>("optReRunden")->setChecked(a.parRennVorgabeRunden);
        kind<QAbstractButton>("chkSRMitQuali")->setChecked(a.parSRMitQuali != 0);
        kind<QAbstractButton>("optQualiZeit")->setChecked(a.parRes2 == 0);
        kind<QAbstractButton>("optQualiRnd")->setChecked(a.parRes2 != 0);
        // setText does not emit textEdited, so filling the number boxes runs none of their _Change
        // handlers.
        for (const char *n : {"txtTrainingsdauer", "txtTrainingsPausendauer", "txtRenndauer", "txtWiederholungenSR",
                              "txtSRDauerQuali", "txtSRSpurQuali"})
            kind<QLineEdit>(n)->setText(FeldWert(u8Training(n)));

        // Lane rows show only outside a series race, lanes 1 and 2 always; e.g. with AnzahlSpuren
        // 4 rows 1 to 4 show, with 0 rows 1 and 2 still show. A series race shows the participant
        // fields instead.
        const bool serie = a.parRennenAktiviert && a.parSerienRennen;
        for (int s = 1; s <= 8; ++s) {
            const bool zeigen = !serie && (s <= 2 || s <= a.AnzahlSpuren);
            for (const QString &n : {QStringLiteral("lblSpur%1"), QStringLiteral("txtFahrerSpur%1"),
                                     QStringLiteral("txtAutoSpur%1")})
                findChild<QWidget *>(n.arg(s))->setVisible(zeigen);
        }
        kind<QWidget>("Teilnehmerfelder")->setVisible(serie);
        // The qualifying fields show only in a series race with qualifying switched on.
        const bool quali = serie && a.parSRMitQuali != 0;
        for (const char *n : {"txtSRDauerQuali", "optQualiZeit", "optQualiRnd", "txtSRSpurQuali", "lblSRSpurQuali"})
            kind<QWidget>(n)->setVisible(quali);
        StartKnöpfeSetzen();
        rennNameSetzen();
    });
    ClickEventVerhindern = false;
}

// Saves and restores the guard instead of clearing it, so a call from within a guarded fill (e.g.
// after TrainingStartInitialisieren in a handler) leaves the outer state as it found it.
void FrmTrainingStarten::RennendInitialisieren()
{
    const bool vorher = ClickEventVerhindern;
    ClickEventVerhindern = true;
    sicher(tagTraining + QStringLiteral("RennendInitialisieren "), [this] {
        // Runs before the lists are rebuilt and the stored indices Setup.RennendeRunden and
        // Setup.RennendeZeit are selected.
        RennendeKorrigieren();
        auto *runden = kind<QComboBox>("combRennendeRunden");
        auto *zeit = kind<QComboBox>("combRennendeZeit");
        runden->clear();
        runden->addItems(RennendeRundenListe());
        zeit->clear();
        zeit->addItems(RennendeZeitListe(frmA.parSerienRennen));
        runden->setCurrentIndex(Setup.RennendeRunden);
        zeit->setCurrentIndex(Setup.RennendeZeit);
        // Never narrower than its longest end rule.
        for (QComboBox *c : {runden, zeit})
            c->setMinimumWidth(c->sizeHint().width());
        runden->setVisible(frmA.parRennVorgabeRunden);
        zeit->setVisible(!frmA.parRennVorgabeRunden);
    });
    ClickEventVerhindern = vorher;
}

// Called from the txtRenndauer and txtWiederholungenSR handlers while the user types, and from the
// race options and FormActivate.
void FrmTrainingStarten::RennDauerAnzeigen()
{
    sicher(tagTraining + QStringLiteral("RennDauerAnzeige "), [this] {
        const DauerAnzeige d = RennDauerAnzeige(Setup.AnzTeilnehmer);
        auto *länge = kind<QLineEdit>("txtRenndauer");
        // While the user types in the length box, its text is left alone; only the total and the
        // unit label change.
        if (!länge->hasFocus())
            länge->setText(QString::number(d.länge));
        kind<QLineEdit>("txtGesamtdauer")->setText(QString::number(d.gesamt));
        // The fallback word follows the text number the logic chose for the unit; any number other
        // than the two checked falls back to laps.
        const char *ersatz = d.einheitText == 196 ? "Minuten" : d.einheitText == 197 ? "Sekunden" : "Runden";
        kind<QLabel>("lblVorgabe")->setText(textOder(d.einheitText, ersatz));
        // A length in laps is no time: "Total 10 laps", not "Total time".
        kind<QLabel>("lblGesamtdauer")
            ->setText(d.einheitText == 198 ? textOder(zusatztext::txtGesamt, "Gesamt") : textOder(199, "Gesamtzeit"));
    });
}

// Not wrapped in sicher itself; its callers are. During a fill the lane names stay untouched,
// because FormActivate refreshes them itself after TrainingStartInitialisieren.
void FrmTrainingStarten::BahnAnzeigen()
{
    const BahnAnzeige b = BahndatenErmitteln();
    kind<QLineEdit>("txtBahnname")->setText(b.name);
    kind<QLineEdit>("txtMinZeit")->setText(b.minZeit);
    kind<QLineEdit>("txtBestzeit")->setText(b.bestzeit);
    kind<QLineEdit>("txtBestzeitName")->setText(b.bestzeitName);
    if (!ClickEventVerhindern) {
        AutoUndFahrerTexte();
        laneNamenAnzeigen();
    }
}

void FrmTrainingStarten::StartKnöpfeSetzen()
{
    sicher(tagTraining + QStringLiteral("StartButtonIni "), [this] {
        // The logic decides the layout: which caption the start button gets and which of the other
        // three buttons appear.
        const StartKnopfLage lage = AktuelleStartKnopfLage();
        const StartKnöpfe k = StartButtonIni(lage);
        auto *start = kind<QPushButton>("cmdStartRennen");
        // The fallback caption follows the text number chosen by the logic; any unlisted number
        // falls back to "Neues Rennen".
        const char *ersatz = k.startText == 48    ? "Start"
                             : k.startText == 183 ? "Gruppeneinteilung"
                             : k.startText == 266 ? "Start Serienrennen"
                                                  : "Neues Rennen";
        start->setText(textOder(k.startText, ersatz));
        kind<QWidget>("cmdWeiterführen")->setVisible(k.weiterführen);
        kind<QWidget>("cmdQualifikationStarten")->setVisible(k.qualifikation);
        kind<QWidget>("cmdJederGegenJeden")->setVisible(k.jederGegenJeden);
    });
}

void FrmTrainingStarten::teilnehmerAnzeigen()
{
    sicher(tagTraining + QStringLiteral("Teilnehmer "), [this] {
        // With no names available an empty list is used, so the box shows 0 and
        // Setup.AnzTeilnehmer becomes 0.
        const QStringList namen = setupAnbindung.TeilnehmerNamen.oder(QStringList{});
        auto *lst = kind<QListWidget>("lstTeilnehmer");
        lst->clear();
        lst->addItems(namen);
        kind<QLineEdit>("txtTeilnehmerZahl")->setText(QString::number(namen.size()));
        Setup.AnzTeilnehmer = int16_t(namen.size());
    });
}

void FrmTrainingStarten::laneNamenAnzeigen()
{
    for (int s = 1; s <= 8; ++s) {
        // Names are indexed by lane number 1 to 8, matching the box names.
        findChild<QLineEdit *>(QStringLiteral("txtFahrerSpur%1").arg(s))->setText(Daten.FahrerName[s]);
        findChild<QLineEdit *>(QStringLiteral("txtAutoSpur%1").arg(s))->setText(Daten.AutoName[s]);
    }
    rennNameSetzen();
}

// The race name is derived from the track name and replaces a name typed into txtRennen.
void FrmTrainingStarten::rennNameSetzen()
{
    Setup.RennBenennung = RennName(kind<QLineEdit>("txtBahnname")->text());
    kind<QLineEdit>("txtRennen")->setText(Setup.RennBenennung);
}

bool FrmTrainingStarten::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent *>(e)->key();
        // A drive-current key is consumed here and reaches no control; other keys go on to the
        // overwrite filter and then to the control.
        if (setupfenster::fahrstromTaste(taste, tagTraining))
            return true;
        setupfenster::überschreibenFiltern(o, e);
    }
    if (e->type() == QEvent::MouseButtonPress) {
        const QString n = o->objectName();
        // Lane boxes are matched by prefix and the rest of the name read as the lane, e.g.
        // "txtAutoSpur3" gives 3; names whose rest is not 1 to 8 fall through.
        for (const char *vorn : {"txtFahrerSpur", "txtAutoSpur"}) {
            const QString v = u8Training(vorn);
            if (n.startsWith(v)) {
                const int spur = n.mid(v.size()).toInt();
                if (spur >= 1 && spur <= 8) {
                    sicher(tagTraining + n + QStringLiteral("_Click "), [&] {
                        // The lane is stored in frmA.SpurNr before the driver or car window opens
                        // for it; returning true keeps the press from reaching the read-only box.
                        frmA.SpurNr = int16_t(spur);
                        if (v == QLatin1String("txtFahrerSpur"))
                            setupAnbindung.FahrerFensterÖffnen(spur);
                        else
                            setupAnbindung.AutoFensterÖffnen(spur);
                    });
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void FrmTrainingStarten::FahrerFelderSetzen(const QStringList &namen)
{
    // namen is indexed by lane and entry 0 is not used; a list of 5 names fills lanes 1 to 4, and
    // lanes without a box are skipped.
    for (int spur = 1; spur <= 8 && spur < namen.size(); ++spur)
        if (auto *feld = findChild<QLineEdit *>(QStringLiteral("txtFahrerSpur%1").arg(spur)))
            feld->setText(namen[spur]);
}

FrmTrainingStarten *SetupFenster()
{
    // QPointer turns null when the window is deleted, so the next call builds a fresh one; the
    // window has no parent and is a top-level window.
    static QPointer<FrmTrainingStarten> fenster;
    if (!fenster)
        fenster = new FrmTrainingStarten(nullptr);
    return fenster;
}

void SetupFensterÖffnen()
{
    FrmTrainingStarten *w = SetupFenster();
    // On a hidden window show runs showEvent and FormActivate; on a visible one activateWindow
    // leads to FormActivate through changeEvent.
    w->show();
    w->raise();
    w->activateWindow();
}

// Starts a race as if the start button were pressed, without showing the window; the window is
// still created if needed, and an empty text is passed when the count box cannot be found.
void CenterbetriebÜberSetupStarten()
{
    Laufsteuerung::CenterbetriebSetzen(true);
    auto *zahl = SetupFenster()->findChild<QLineEdit *>(QStringLiteral("txtTeilnehmerZahl"));
    StartRennenDrücken(zahl ? zahl->text() : QString());
}
