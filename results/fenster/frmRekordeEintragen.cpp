/*
 * Window for reviewing and storing new track and lane records after a race. `öffnen` sets the
 * texts and calls `IniFenster`, which fills its contents from `Daten`. Row 0 in `fraBahnrekord`
 * shows the track record, and rows 1..8 in `fraSpurBestzeit` show lanes with a new record. Each
 * lane's five setup texts are kept in `SetupText` and edited through `fraSetup`. A user edit sets
 * `EingabeGeändert` and reveals the matching Speichern button. Every store goes through
 * `SpeichernSpurBestzeit` to `Bestzeiten::SpeichernSpurBestzeit`, which reads the row's fields and
 * `SetupText`. Closing reports to `Laufsteuerung` and writes the track best times into the data.
 */
#include "results/fenster/frmRekordeEintragen.h"

#include "masterdata/BahnDaten.h"
#include "masterdata/fenster/Fensterhilfe.h"
#include "race/Daten.h"
#include "race/Laufsteuerung.h"
#include "race/RennAnbindung.h"
#include "results/Bestzeiten.h"
#include "shell/Einstellungen.h"
#include "shell/ShellAnbindung.h"
#include "shell/modError.h"
#include "shell/modT.h"
#include "shell/modTimer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using fensterhilfe::neu;

namespace {
const QString tagRekorde = QStringLiteral("frmRekordeEintragen.");

// Three decimals with the locale's separator; for example 12.3456 becomes "12.346", or "12,346"
// under a German locale.
QString zeit3(double t)
{
    return QLocale().toString(t, 'f', 3);
}

// Lane count kept within 1..8, which the eight-lane widget and setup arrays require; an
// `AnzahlSpuren` of 0 gives 1, and 12 gives 8.
int anzahl()
{
    return std::clamp<int>(frmA.AnzahlSpuren, 1, 8);
}

// Marks a field as holding a new value by setting its base colour through `fensterhilfe::farbe`.
void gelb(QLineEdit *e)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Base, fensterhilfe::farbe(0x80FFFF));
    e->setPalette(p);
}

// Uses the `Signalton` hook when one is set, otherwise the system beep.
void signalton()
{
    if (Signalton)
        Signalton();
    else
        QApplication::beep();
}

// `autoFillBackground` is needed so the label actually paints the lane's background colour from
// `Daten`.
void hintergrund(QLabel *l, int spur)
{
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, fensterhilfe::farbe(Daten.SpurFarbeHintergrund[size_t(spur)]));
    l->setPalette(p);
}
} // namespace

// Optional hook for the "store changes?" question. When it is unset, `cmdBeendenClick` asks
// through a `QMessageBox`.
Anschluss<bool(int)> FrmRekordeEintragen::frage{"frmRekordeEintragen.frage", Anschluss<bool(int)>::optional};
// Called by `cmdAbbrechenClick` when set, and so also after `cmdBeendenClick`. A close through the
// title bar goes only through `closeEvent` and skips it.
Anschluss<void()> FrmRekordeEintragen::setupBahndatenErneuern{"frmRekordeEintragen.setupBahndatenErneuern"};

FrmRekordeEintragen *FrmRekordeEintragen::instanz()
{
    static QPointer<FrmRekordeEintragen> f;
    if (!f)
        f = new FrmRekordeEintragen();
    return f;
}

void FrmRekordeEintragen::öffnen(bool modal)
{
    FrmRekordeEintragen *f = instanz();
    // Order matters: texts first, then `SpurDaten`, then the contents from `Daten`. The change
    // flag is reset last and `Timer1` started.
    sicher(tagRekorde + QStringLiteral("Form_Load "), [f] {
        f->FensterIni();
        SpurDaten();
        f->IniFenster();
        f->EingabeGeändert = false;
        f->Timer1->start();
    });
    // Modality is set before `show()`, because Qt applies a changed modality only when the window
    // is shown.
    f->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    f->show();
    f->raise();
    f->activateWindow();
    // Opened while another window is still coming up (the setup window asks
    // for it as it shows): once that one is up, this comes to the front
    // again, so the records are never hidden behind it.
    QTimer::singleShot(0, f, [f] {
        if (f->isVisible()) {
            f->raise();
            f->activateWindow();
        }
    });
}

FrmRekordeEintragen::FrmRekordeEintragen(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRekordeEintragen"));
    setWindowTitle(QStringLiteral("Rekorde Speichern"));
    auto *haupt = new QVBoxLayout(this);
    fraBahnrekord = neu<QGroupBox>(this, QStringLiteral("fraBahnrekord"), QStringLiteral("Neuer Bahnrekord"));
    fraSpurBestzeit = neu<QGroupBox>(this, QStringLiteral("fraSpurBestzeit"), QStringLiteral("Neue Spur-Bestzeit"));
    auto *gb = new QGridLayout(fraBahnrekord);
    auto *gs = new QGridLayout(fraSpurBestzeit);
    // k = 0 is the track-record row, on grid row 0 of `fraBahnrekord`. k = 1..8 are lanes on grid
    // rows 0..7 of `fraSpurBestzeit`, which puts each frame's Speichern button in the row below.
    for (int k = 0; k <= 8; ++k) {
        QWidget *eltern = k == 0 ? fraBahnrekord : fraSpurBestzeit;
        QGridLayout *g = k == 0 ? gb : gs;
        lblSpur[k] = neu<QLabel>(eltern, QStringLiteral("lblSpur_%1").arg(k));
        txtZeit[k] = neu<QLineEdit>(eltern, QStringLiteral("txtZeit_%1").arg(k));
        lblEinheit[k] = neu<QLabel>(eltern, QStringLiteral("lblEinheit_%1").arg(k), QStringLiteral("s"));
        txtName[k] = neu<QLineEdit>(eltern, QStringLiteral("txtName_%1").arg(k));
        txtAuto[k] = neu<QLineEdit>(eltern, QStringLiteral("txtAuto_%1").arg(k));
        cmdSetup[k] = neu<QPushButton>(eltern, QStringLiteral("cmdSetup_%1").arg(k), QStringLiteral("Setup"));
        const int z = k == 0 ? 0 : k - 1;
        g->addWidget(lblSpur[k], z, 0);
        g->addWidget(txtZeit[k], z, 1);
        g->addWidget(lblEinheit[k], z, 2);
        g->addWidget(txtName[k], z, 3);
        g->addWidget(txtAuto[k], z, 4);
        g->addWidget(cmdSetup[k], z, 5);
        // `textEdited` fires only for user typing, not for `setText`, so filling the fields in
        // `IniFenster` reveals no button.
        for (QLineEdit *e : {txtZeit[k], txtName[k], txtAuto[k]})
            connect(e, &QLineEdit::textEdited, this, [this, k] { eingabe(k); });
        connect(cmdSetup[k], &QPushButton::clicked, this, [this, k] { cmdSetupClick(k); });
    }
    cmsSpeichernBahnrekord =
        neu<QPushButton>(fraBahnrekord, QStringLiteral("cmsSpeichernBahnrekord"), QStringLiteral("Speichern"));
    gb->addWidget(cmsSpeichernBahnrekord, 1, 5);
    cmdSpeichrenSpurBestzeit =
        neu<QPushButton>(fraSpurBestzeit, QStringLiteral("cmdSpeichrenSpurBestzeit"), QStringLiteral("Speichern"));
    gs->addWidget(cmdSpeichrenSpurBestzeit, 8, 5);
    haupt->addWidget(fraBahnrekord);
    haupt->addWidget(fraSpurBestzeit);

    fraSetup = neu<QGroupBox>(this, QStringLiteral("fraSetup"), QStringLiteral("Setup"));
    auto *gset = new QGridLayout(fraSetup);
    // Setup fields use indices 1..5; index 0 is never used.
    txtSetup[0] = nullptr;
    lblUSchrSetup[0] = nullptr;
    for (int i = 1; i <= 5; ++i) {
        lblUSchrSetup[i] = neu<QLabel>(fraSetup, QStringLiteral("lblUSchrSetup_%1").arg(i));
        txtSetup[i] = neu<QLineEdit>(fraSetup, QStringLiteral("txtSetup_%1").arg(i));
        gset->addWidget(lblUSchrSetup[i], i - 1, 0);
        gset->addWidget(txtSetup[i], i - 1, 1);
        connect(txtSetup[i], &QLineEdit::textEdited, this, [this] {
            EingabeGeändert = true;
            cmdSetupSpeichern->show();
        });
    }
    cmdSetupSpeichern = neu<QPushButton>(fraSetup, QStringLiteral("cmdSetupSpeichern"), QStringLiteral("Speichern"));
    gset->addWidget(cmdSetupSpeichern, 5, 1);
    haupt->addWidget(fraSetup);

    auto *unten = new QHBoxLayout;
    cmdAlleSpeichern = neu<QPushButton>(this, QStringLiteral("cmdAlleSpeichern"), QStringLiteral("&Alles Speichern"));
    cmdBeenden = neu<QPushButton>(this, QStringLiteral("cmdBeenden"), QStringLiteral("Speichern und &Beenden"));
    QFont f = cmdBeenden->font();
    f.setBold(true);
    cmdBeenden->setFont(f);
    cmdAbbrechen = neu<QPushButton>(this, QStringLiteral("cmdAbbrechen"), QStringLiteral("&Abbrechen"));
    for (QPushButton *b : {cmdAlleSpeichern, cmdBeenden, cmdAbbrechen})
        unten->addWidget(b);
    haupt->addLayout(unten);

    Timer1 = new ZkTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(300);
    // 300 ms after `öffnen` starts it, the change flag is cleared again.
    connect(Timer1, &ZkTimer::timeout, this, [this] { EingabeGeändert = false; });

    connect(cmdSetupSpeichern, &QPushButton::clicked, this, [this] { cmdSetupSpeichernClick(); });
    connect(cmsSpeichernBahnrekord, &QPushButton::clicked, this, [this] { cmsSpeichernBahnrekordClick(); });
    connect(cmdSpeichrenSpurBestzeit, &QPushButton::clicked, this, [this] { cmdSpeichrenSpurBestzeitClick(); });
    connect(cmdAlleSpeichern, &QPushButton::clicked, this, [this] { cmdAlleSpeichernClick(); });
    connect(cmdBeenden, &QPushButton::clicked, this, [this] { cmdBeendenClick(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechenClick(); });
    modT::fensterAnmelden(this, [this] { FensterIni(); });
}

void FrmRekordeEintragen::FensterIni()
{
    sicher(tagRekorde + QStringLiteral("FensterIni "), [this] {
        setWindowTitle(textOder(219, "Rekorde Speichern"));
        fraBahnrekord->setTitle(textOder(222, "Neuer Bahnrekord"));
        fraSpurBestzeit->setTitle(textOder(223, "Neue Spur-Bestzeit"));
        cmdAlleSpeichern->setText(textOder(220, "&Alles Speichern"));
        cmdBeenden->setText(textOder(221, "Speichern und &Beenden"));
        cmdAbbrechen->setText(textOder(160, "&Abbrechen"));
        cmsSpeichernBahnrekord->setText(textOder(28, "Speichern"));
        cmdSetupSpeichern->setText(textOder(28, "Speichern"));
        cmdSpeichrenSpurBestzeit->setText(textOder(28, "Speichern"));
    });
}

void FrmRekordeEintragen::IniFenster()
{
    const DatenModul &d = Daten;
    // `Laufsteuerung` is told before the window is filled and again after, through
    // `RekordeAngezeigt`.
    Laufsteuerung::RekordFensterGeöffnet(anzahl());
    fraBahnrekord->hide();
    fraSpurBestzeit->hide();
    fraSetup->hide();
    // All lane rows are hidden first; only lanes with `SpurRekordNeu` are shown again below.
    for (int k = 1; k <= 8; ++k)
        for (QWidget *w : std::initializer_list<QWidget *>{lblSpur[k], txtZeit[k], lblEinheit[k], txtName[k],
                                                          txtAuto[k], cmdSetup[k]})
            w->hide();
    if (d.BahnRekordNeu) {
        fraBahnrekord->show();
        // Keeps the record lane within 1..8; for example a `RekordSpur` of 0 shows lane 1's name
        // and colour.
        const int s = std::clamp(d.RekordSpur, 1, 8);
        lblSpur[0]->setText(d.SpurBezeichnung[size_t(s)]);
        hintergrund(lblSpur[0], s);
        txtName[0]->setText(d.BahnRekordFahrer);
        txtAuto[0]->setText(d.BahnRekordAuto);
        txtZeit[0]->setText(zeit3(d.BahnRekordZeit));
        gelb(txtZeit[0]);
        gelb(txtName[0]);
        gelb(txtAuto[0]);
    }
    bool spurFrame = false;
    // The lane frame opens when any lane's record lies more than 0.001 s under its best time. For
    // example, best 5.200 and record 5.150 opens it. A best under 1 counts as 1000, so any real
    // record below 999 beats it.
    for (int n = 1; n <= anzahl(); ++n) {
        double s = Bestzeiten::SpurBestzeitErmitteln(n);
        if (s < 1)
            s = 1000;
        // 999 and 1000 stand for "no record": such a lane opens nothing.
        const double r = d.SpurRekordZeit[size_t(n)];
        if (r < 999 && r < s - 0.001)
            spurFrame = true;
    }
    fraSpurBestzeit->setVisible(spurFrame);
    // All marks are reset, then set again only for lanes with a new record.
    for (bool &v : SetupVorgemerkt)
        v = false;
    for (int n = 1; n <= anzahl(); ++n) {
        if (!d.SpurRekordNeu[size_t(n)])
            continue;
        lblSpur[n]->setText(d.SpurBezeichnung[size_t(n)]);
        hintergrund(lblSpur[n], n);
        txtZeit[n]->setText(zeit3(d.SpurRekordZeit[size_t(n)]));
        txtName[n]->setText(d.SpurRekordFahrer[size_t(n)]);
        txtAuto[n]->setText(d.SpurRekordAuto[size_t(n)]);
        for (QWidget *w : std::initializer_list<QWidget *>{lblSpur[n], txtZeit[n], lblEinheit[n], txtName[n],
                                                          txtAuto[n], cmdSetup[n]})
            w->show();
        // The record's setup is taken from `Daten`. The mark stops a later store of another lane
        // from replacing it with the setup of the driver's car.
        for (int i = 1; i <= 5; ++i)
            SetupText[n][i] = d.SpurRekordSetup[size_t(n)][size_t(i)];
        SetupVorgemerkt[n] = true;
        for (QLineEdit *e : {txtZeit[n], txtName[n], txtAuto[n]})
            gelb(e);
    }
    for (int i = 1; i <= 5; ++i) {
        gelb(txtSetup[i]);
        lblUSchrSetup[i]->setText(frmA.txzÜSetup(i));
    }
    // The Speichern buttons stay hidden until the user edits something.
    speicherknöpfeVerbergen();
    Laufsteuerung::RekordeAngezeigt(anzahl());
}

void FrmRekordeEintragen::speicherknöpfeVerbergen()
{
    cmdSetupSpeichern->hide();
    cmsSpeichernBahnrekord->hide();
    cmdSpeichrenSpurBestzeit->hide();
}

void FrmRekordeEintragen::eingabe(int zeile)
{
    // Row 0 edits reveal the track-record button; any lane row reveals the lane button.
    EingabeGeändert = true;
    (zeile == 0 ? cmsSpeichernBahnrekord : cmdSpeichrenSpurBestzeit)->show();
}

void FrmRekordeEintragen::ZeigeSetup(int spur)
{
    // Also covers `SetupSpur` 0, left when no lane record beat the start value.
    if (spur < 1 || spur > 8)
        return;
    fraSetup->show();
    fraSetup->setTitle(txtAuto[spur]->text());
    for (int i = 1; i <= 5; ++i)
        txtSetup[i]->setText(SetupText[spur][i]);
}

void FrmRekordeEintragen::cmdSetupClick(int k)
{
    sicher(tagRekorde + QStringLiteral("cmdSetup_Click "), [this, k] {
        SetupSpur = k;
        // For the track row, the setup shown is that of the lane with the lowest record time. The
        // search starts at 10000, so any lower time wins, and on equal times the earlier lane
        // stays.
        if (k == 0) {
            double best = 10000;
            for (int n = 1; n <= anzahl(); ++n)
                if (Daten.SpurRekordZeit[size_t(n)] < best) {
                    best = Daten.SpurRekordZeit[size_t(n)];
                    SetupSpur = n;
                }
        }
        ZeigeSetup(SetupSpur);
    });
}

void FrmRekordeEintragen::cmdSetupSpeichernClick()
{
    // Keeps the edited texts in `SetupText` only; they reach storage at the next
    // `SpeichernSpurBestzeit` for that lane.
    if (SetupSpur >= 1 && SetupSpur <= 8) {
        for (int i = 1; i <= 5; ++i)
            SetupText[SetupSpur][i] = txtSetup[i]->text();
        SetupVorgemerkt[SetupSpur] = true;
    }
    cmdSetupSpeichern->hide();
}

void FrmRekordeEintragen::SpeichernSpurBestzeit(int spur)
{
    sicher(tagRekorde + QStringLiteral("SpeichernSpurBestzeit "), [this, spur] {
        if (spur < 1 || spur > 8)
            return;
        Bestzeiten::RekordEingabe e;
        e.zeitText = txtZeit[spur]->text();
        e.fahrer = txtName[spur]->text();
        e.auto_ = txtAuto[spur]->text();
        for (int i = 1; i <= 5; ++i)
            e.setup[i] = SetupText[spur][i];
        double z = 0;
        // A time that `zahlLesen` cannot read beeps and puts the stored time back into the field,
        // and nothing is stored.
        if (!StammAnbindung::zahlLesen(e.zeitText, z)) {
            // Not a number: refused, the stored best stays.
            signalton();
            txtZeit[spur]->setText(zeit3(Daten.SpurRekordZeit[size_t(spur)]));
            return;
        }
        // `e` already holds the typed text, so showing the stored time here does not change what
        // gets stored.
        txtZeit[spur]->setText(zeit3(Daten.SpurRekordZeit[size_t(spur)]));
        Bestzeiten::SpeichernSpurBestzeit(spur, e);
        // The setups of the other lanes follow the car of the lane's driver,
        // unless they still wait for their own lane's storing.
        for (int m = 1; m <= anzahl(); ++m) {
            // `isVisible` also needs the frame shown, so only rows on screen and the stored lane
            // are refreshed.
            if (txtZeit[m]->isVisible() || m == spur)
                txtZeit[m]->setText(zeit3(Daten.SpurRekordZeit[size_t(m)]));
            if (m == spur || SetupVorgemerkt[m])
                continue;
            const BahnDaten::SpurDaten sd = BahnDaten::HoleDatenProSpurVonAdoBahn(m);
            // Both lookups are optional hooks; without them the other lanes' setups stay as they
            // are.
            if (!Stammdaten.AutoIdAusFahrerId || !Stammdaten.SetupAusId)
                continue;
            const long autoId = Stammdaten.AutoIdAusFahrerId(long(sd.fahrerId));
            // An `autoId` of 0 or less means no car was found, and that lane keeps its setup
            // texts.
            if (autoId > 0)
                for (int i = 1; i <= 5; ++i)
                    SetupText[m][i] = Stammdaten.SetupAusId(autoId, i);
        }
    });
}

void FrmRekordeEintragen::cmdSpeichrenSpurBestzeitClick()
{
    for (int n = 1; n <= anzahl(); ++n)
        if (!txtZeit[n]->isHidden()) {
            SpeichernSpurBestzeit(n);
            txtZeit[n]->setText(zeit3(Daten.SpurRekordZeit[size_t(n)]));
        }
    EingabeGeändert = false;
    cmdSpeichrenSpurBestzeit->hide();
}

void FrmRekordeEintragen::cmsSpeichernBahnrekordClick()
{
    // Row 0 is stored as lane `s`: its texts are copied into that lane's row, which
    // `SpeichernSpurBestzeit` reads.
    const int s = std::clamp(Daten.RekordSpur, 1, 8);
    // Row 0 shows the track record; its texts are stored with its lane.
    txtName[s]->setText(txtName[0]->text());
    txtAuto[s]->setText(txtAuto[0]->text());
    txtZeit[s]->setText(txtZeit[0]->text());
    SpeichernSpurBestzeit(s);
    txtZeit[0]->setText(zeit3(Daten.SpurRekordZeit[size_t(s)]));
    EingabeGeändert = false;
    cmsSpeichernBahnrekord->hide();
    // Runs only after the track record's lane has been stored.
    Bestzeiten::Bestzeitdaten2();
}

void FrmRekordeEintragen::cmdAlleSpeichernClick()
{
    // Order: track record, then lane records, then the open setup. Setup texts edited but not yet
    // taken over are not seen by the lane stores above.
    if (!fraBahnrekord->isHidden())
        cmsSpeichernBahnrekordClick();
    if (!fraSpurBestzeit->isHidden())
        cmdSpeichrenSpurBestzeitClick();
    if (!fraSetup->isHidden())
        cmdSetupSpeichernClick();
    speicherknöpfeVerbergen();
}

void FrmRekordeEintragen::AllesSpeichern()
{
    for (int n = 1; n <= anzahl(); ++n) {
        const double r = Daten.SpurRekordZeit[size_t(n)];
        // Stores each lane with a valid record (between 0 and 999) below its current best; for
        // example record 5.1 against best 5.2 is stored.
        if (r < 999 && r > 0 && r < Bestzeiten::SpurBestzeitErmitteln(n))
            SpeichernSpurBestzeit(n);
    }
}

void FrmRekordeEintragen::cmdBeendenClick()
{
    sicher(tagRekorde + QStringLiteral("cmdBeenden_Click "), [this] {
        // Asks only after an edit. A "No" keeps the window open and stores nothing.
        if (EingabeGeändert) {
            const bool ja = frage ? frage(11)
                                  : QMessageBox::question(this, modT::versionText(), modT::meldung(11),
                                                          QMessageBox::Yes | QMessageBox::No)
                                        == QMessageBox::Yes;
            if (!ja)
                return;
        }
        AllesSpeichern();
        // Closes through the cancel path, so `setupBahndatenErneuern` also runs.
        cmdAbbrechenClick();
    });
}

void FrmRekordeEintragen::cmdAbbrechenClick()
{
    if (setupBahndatenErneuern)
        setupBahndatenErneuern();
    close();
}

void FrmRekordeEintragen::keyPressEvent(QKeyEvent *e)
{
    // Escape behaves like "&Abbrechen": nothing is stored.
    if (e->key() == Qt::Key_Escape) {
        cmdAbbrechenClick();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FrmRekordeEintragen::closeEvent(QCloseEvent *e)
{
    // Runs for every close, including `close()` from `cmdAbbrechenClick`. The close is always
    // accepted, even when these steps fail inside `sicher`.
    sicher(tagRekorde + QStringLiteral("Form_Unload "), [] {
        Laufsteuerung::RekordFensterGeschlossen();
        BahnDaten::BahnBestzeitenInDatenSpeichern();
    });
    e->accept();
}
