/*
 * Builds and fills the settings window for a series race or a qualifying; öffnen records which one
 * in m_art. Each widget is created with benannt under an object name, text number and fallback
 * caption. Each click or edit writes straight into frmA or Setup, and EinstellungenAnzeigen then
 * rebuilds every widget from those fields. While m_füllen is set, or gesperrt() holds, the
 * handlers restore the stored values instead of taking the input. Closing always saves via
 * RennEinstellungSpeichern, and cmdWeiter and cmdZurück close first, then continue according to
 * the saved kind.
 */
#include "series/fenster/frmRennEinstellung.h"

#include "race/RennAnbindung.h"  // rufe, Signalton
#include "shell/ShellAnbindung.h" // textOder
#include "series/fenster/Beschriftung.h"
#include "race/Daten.h"
#include "shell/Einstellungen.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using setupfenster::benannt;

namespace {
// Prefix of the sicher labels, e.g. "frmRennEinstellung.cmdWeiter_Click ".
const QString tag = QStringLiteral("frmRennEinstellung.");
// Object names contain umlauts (txtAnzLäufe), so they are read as UTF-8.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}
// Appended to captions of settings that belong with a new group division, as explained by the
// Label1 legend.
const QString sterne = QStringLiteral("***");
} // namespace

FrmRennEinstellung::FrmRennEinstellung(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRennEinstellung"));
    // Single shot of 500 ms, started in öffnen and after a mode choice.
    Timer1.setSingleShot(true);
    Timer1.setInterval(500);
    aufbauen();
    FensterIni();
    modT::fensterAnmelden(this, [this] { FensterIni(); });
    // Installed after aufbauen, so every child created there passes through eventFilter; widgets
    // added later would not.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void FrmRennEinstellung::aufbauen()
{
    // anhang is appended to the caption, used for the sterne mark.
    auto label = [](QWidget *p, const char *name, int nr, const char *ersatz, const QString &anhang = {}) {
        return benannt(new QLabel(p), u8(name), nr, ersatz, anhang);
    };
    // Display-only boxes also take no focus, so tabbing skips them.
    auto nurLesen = [](QWidget *p, const char *name) {
        auto *e = benannt(new QLineEdit(p), u8(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    auto zahl = [](QWidget *p, const char *name) {
        auto *e = benannt(new QLineEdit(p), u8(name));
        e->setMaximumWidth(80);
        setupfenster::überschreibend(e);
        return e;
    };
    auto opt = [](QWidget *p, const char *name, int nr, const char *ersatz) {
        return benannt(new QRadioButton(p), u8(name), nr, ersatz);
    };
    auto chk = [](QWidget *p, const char *name, int nr, const char *ersatz) {
        return benannt(new QCheckBox(p), u8(name), nr, ersatz);
    };
    // The button group belongs to the window and makes its radio buttons exclusive, since
    // QButtonGroup is exclusive by default.
    auto gruppe = [this](std::initializer_list<QAbstractButton *> knöpfe) {
        auto *g = new QButtonGroup(this);
        for (QAbstractButton *b : knöpfe)
            g->addButton(b);
    };
    // Every Change and Click handler returns while the timer runs.
    auto klick = [this](QAbstractButton *b, std::function<void()> f) {
        connect(b, &QAbstractButton::clicked, this, [this, b, f] {
            // A refused click is undone by redisplaying the stored settings, which puts the check
            // state back.
            if (gesperrt() || m_füllen) {
                EinstellungenAnzeigen();
                return;
            }
            sicher(tag + b->objectName() + QStringLiteral("_Click "), f);
        });
    };

    auto *g = new QGridLayout(this);
    int r = 0;
    // r moves to the next row after each full row; full-width widgets span both columns.
    g->addWidget(benannt(new QLineEdit(this), u8("txtRennen")), r++, 0, 1, 2);
    g->addWidget(nurLesen(this, "txtTyp"), r, 0);
    auto *combModus = benannt(new QComboBox(this), u8("combModus"));
    // As wide as its longest end rule, in every language.
    combModus->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    g->addWidget(combModus, r++, 1);
    // activated fires only on a user choice, not on setCurrentIndex during filling; after
    // ModusWählen, Timer1 starts again.
    connect(combModus, &QComboBox::activated, this, [this](int i) {
        if (gesperrt() || m_füllen)
            return;
        sicher(tag + QStringLiteral("combModus_Click "), [this, i] {
            ModusWählen(i);
            Timer1.start();
        });
    });

    auto *frame2 = benannt(new QGroupBox(this), u8("Frame2"), 244, "Laufdauer");
    auto *g2 = new QGridLayout(frame2);
    g2->addWidget(zahl(frame2, "txtLaufdauer"), 0, 0);
    auto *min = opt(frame2, "optReMinuten", 113, "Minuten");
    auto *sek = opt(frame2, "optReSekunden", 112, "Sekunden");
    auto *rnd = opt(frame2, "optReRunden", 59, "Runden");
    gruppe({min, sek, rnd});
    g2->addWidget(min, 0, 1);
    g2->addWidget(sek, 0, 2);
    g2->addWidget(rnd, 0, 3);
    // A qualifying stores only laps (parRes2 = 1) or seconds (0), and minutes are hidden there; a
    // series race goes through RennEinheitWählen. The redisplay then shows the stored unit.
    auto einheit = [this](Einheit e) {
        if (quali())
            frmA.parRes2 = e == Einheit::Runden ? 1 : 0;
        else
            RennEinheitWählen(e);
        EinstellungenAnzeigen();
    };
    klick(min, [einheit] { einheit(Einheit::Minuten); });
    klick(sek, [einheit] { einheit(Einheit::Sekunden); });
    klick(rnd, [einheit] { einheit(Einheit::Runden); });
    g->addWidget(frame2, r++, 0, 1, 2);

    g->addWidget(label(this, "lblAnzTeilnehmer", 190, "Anzahl Teilnehmer"), r, 0);
    g->addWidget(nurLesen(this, "txtAnzTeilnehmer"), r++, 1);
    g->addWidget(label(this, "lblAnzLäufe", 120, "Läufe"), r, 0);
    g->addWidget(nurLesen(this, "txtAnzLäufe"), r++, 1);
    g->addWidget(label(this, "lblSRSpurQuali", 104, "Spur"), r, 0);
    g->addWidget(zahl(this, "txtSRSpurQuali"), r++, 1);
    g->addWidget(label(this, "lblDurchgänge", 275, "Durchgänge", sterne), r, 0);
    g->addWidget(nurLesen(this, "txtWiederholungenSR"), r++, 1);

    auto *frame3 = benannt(new QGroupBox(this), u8("Frame3"), 68, "Spurwechsel", sterne);
    auto *g3 = new QHBoxLayout(frame3);
    // These captions are fixed lane patterns, not texts from modT.
    auto *o1342 = benannt(new QRadioButton(QStringLiteral("1-3....4-2"), frame3), u8("optSRReihenfolge1342"));
    auto *o1234 = benannt(new QRadioButton(QStringLiteral("1-2-3-4.."), frame3), u8("optSRReihenfolge1234"));
    g3->addWidget(o1342);
    g3->addWidget(o1234);
    // Each option pair writes both flags, so exactly one of them stays set.
    klick(o1342, [] {
        frmA.parSRReihenfolge1342 = true;
        frmA.parSRReihenfolge1234 = false;
    });
    klick(o1234, [] {
        frmA.parSRReihenfolge1342 = false;
        frmA.parSRReihenfolge1234 = true;
    });
    g->addWidget(frame3, r++, 0, 1, 2);

    auto *frame4 = benannt(new QGroupBox(this), u8("Frame4"), 69, "Gruppenwechsel", sterne);
    auto *g4 = new QHBoxLayout(frame4);
    auto *fertig = opt(frame4, "optSRGruppenwGruppeFertig", 70, "wenn Gruppe fertig");
    auto *jeder = opt(frame4, "optSRGruppenwNachJedemLauf", 71, "nach jedem Lauf");
    g4->addWidget(fertig);
    g4->addWidget(jeder);
    klick(fertig, [] {
        frmA.parSRGruppenwGruppeFertig = true;
        frmA.parSRGruppenwNachJedemLauf = false;
    });
    klick(jeder, [] {
        frmA.parSRGruppenwGruppeFertig = false;
        frmA.parSRGruppenwNachJedemLauf = true;
    });
    g->addWidget(frame4, r++, 0, 1, 2);

    auto *frame1 = benannt(new QGroupBox(this), u8("Frame1"));
    auto *g1 = new QHBoxLayout(frame1);
    auto *zeilen = opt(frame1, "optZeilenansicht", 52, "Zeilenansicht");
    auto *spalten = opt(frame1, "optSpaltenansicht", 53, "Spaltenansicht");
    g1->addWidget(zeilen);
    g1->addWidget(spalten);
    klick(zeilen, [] {
        frmA.parZeilenAnzeige = true;
        frmA.parSpaltenAnzeige = false;
    });
    klick(spalten, [] {
        frmA.parZeilenAnzeige = false;
        frmA.parSpaltenAnzeige = true;
    });
    g->addWidget(frame1, r++, 0, 1, 2);

    // Stores 1 or 0 in the int16 flag. Only the pause box asks for a redisplay, because it shows
    // or hides the pause duration fields.
    auto flagge = [this, klick](QCheckBox *c, int16_t *ziel, bool neuZeigen) {
        klick(c, [this, c, ziel, neuZeigen] {
            *ziel = c->isChecked() ? 1 : 0;
            if (neuZeigen)
                EinstellungenAnzeigen();
        });
    };
    auto *gesamt = chk(this, "chkSRAnzGesamtRunden", 72, "Gesamtrunden anzeigen");
    flagge(gesamt, &frmA.parSRAnzGesamtRunden, false);
    g->addWidget(gesamt, r++, 0, 1, 2);
    auto *übern = chk(this, "chkSRFrgDatenLetztesRennenÜbernehmen", 73, "Daten letztes Rennen übernehmen");
    flagge(übern, &frmA.parSRFrgDatenLetztesRennenÜbernehmen, false);
    g->addWidget(übern, r++, 0, 1, 2);
    auto *pause = chk(this, "chkSRPausenZeit", 74, "Pause zwischen den Läufen");
    flagge(pause, &frmA.parSRPausenZeit, true);
    g->addWidget(pause, r++, 0, 1, 2);
    g->addWidget(label(this, "lblSRRennPausendauer", 75, "Pausendauer (s)"), r, 0);
    g->addWidget(zahl(this, "txtRennPause"), r++, 1);
    auto *auto_ = chk(this, "chkAutoRennEinstellung", 289, "auto. Fenster Renneinstellung anzeigen");
    flagge(auto_, &frmA.parRes3, false);
    g->addWidget(auto_, r++, 0, 1, 2);
    g->addWidget(label(this, "Label1", 291, "*** = Zurück und neue Gruppeneinteilung vornehmen"), r++, 0, 1, 2);

    auto *knöpfe = new QWidget(this);
    auto *kl = new QHBoxLayout(knöpfe);
    kl->setContentsMargins(0, 0, 0, 0);
    auto *weiter = benannt(new QPushButton(knöpfe), u8("cmdWeiter"), 181, "Weiter");
    auto *zurück = benannt(new QPushButton(knöpfe), u8("cmdZurück"), 290, "Zurück");
    kl->addWidget(zurück);
    kl->addStretch();
    kl->addWidget(weiter);
    g->addWidget(knöpfe, r++, 0, 1, 2);
    // The kind is copied before close, and closeEvent saves the settings before the next step
    // runs. A series race continues, a qualifying starts, and any other kind just closes.
    connect(weiter, &QPushButton::clicked, this, [this] {
        const RennEinstellungArt a = m_art;
        close();
        sicher(tag + QStringLiteral("cmdWeiter_Click "), [a] {
            if (a == RennEinstellungArt::Serienrennen)
                setupAnbindung.SerienrennenFortfahren();
            else if (a == RennEinstellungArt::Qualifikation)
                setupAnbindung.StartQuali();
        });
    });
    // Only a series race returns to the group division; for other kinds the window just closes.
    connect(zurück, &QPushButton::clicked, this, [this] {
        const RennEinstellungArt a = m_art;
        close();
        sicher(tag + QStringLiteral("cmdZurück_Click "), [a] {
            if (a == RennEinstellungArt::Serienrennen)
                setupAnbindung.GruppeneinteilungÖffnen();
        });
    });

    // Number boxes (Change).
    for (const char *name : {"txtLaufdauer", "txtSRSpurQuali", "txtRennPause"}) {
        // textEdited fires only on user input. While locked, the box gets back its stored value;
        // otherwise FeldEingeben parses the text and the box is rewritten only when its text
        // differs, which avoids needless cursor jumps.
        auto *e = findChild<QLineEdit *>(u8(name));
        const QString n = u8(name);
        connect(e, &QLineEdit::textEdited, this, [this, e, n](const QString &t) {
            if (gesperrt() || m_füllen) {
                e->setText(FeldWert(n, quali()));
                return;
            }
            sicher(tag + n + QStringLiteral("_Change "), [&] {
                const ZahlEingabe z = FeldEingeben(n, t, quali());
                if (z.box != e->text())
                    e->setText(z.box);
            });
        });
    }
    auto *name = findChild<QLineEdit *>(QStringLiteral("txtRennen"));
    // The race name is stored on every keystroke, with no lock check.
    connect(name, &QLineEdit::textEdited, this, [](const QString &t) { Setup.RennBenennung = t; });
}

void FrmRennEinstellung::FensterIni()
{
    sicher(tag + QStringLiteral("FensterIni "), [this] {
        // textOder gives the fallback text when text 58 is missing.
        setWindowTitle(textOder(58, "Einstellungen"));
        setupfenster::alleBeschriften(this);
    });
}

void FrmRennEinstellung::öffnen(RennEinstellungArt art)
{
    // The kind is set before filling and showing, and the timer starts last.
    m_art = art;
    EinstellungenAnzeigen();
    show();
    raise();
    Timer1.start();
}

void FrmRennEinstellung::EinstellungenAnzeigen()
{
    // m_füllen is set around the sicher call, so handlers fired by programmatic changes during
    // filling back off.
    m_füllen = true;
    sicher(tag + QStringLiteral("Form_Activate "), [this] {
        const StartfensterDaten &a = frmA;
        const bool q = quali();
        findChild<QLineEdit *>(QStringLiteral("txtRennen"))->setText(Setup.RennBenennung);
        findChild<QLineEdit *>(QStringLiteral("txtTyp"))
            ->setText(q ? textOder(247, "Qualifikation") : RennTypTextErmitteln());
        auto *modus = findChild<QComboBox *>(QStringLiteral("combModus"));
        modus->clear();
        modus->addItems(ModusListe());
        // ModusCode is the index of the stored mode in ModusListe.
        modus->setCurrentIndex(ModusCode());
        findChild<QLineEdit *>(QStringLiteral("txtLaufdauer"))->setText(FeldWert(QStringLiteral("txtLaufdauer"), q));
        auto setzen = [this](const char *n, bool an) { findChild<QAbstractButton *>(u8(n))->setChecked(an); };
        auto zeigen = [this](const char *n, bool an) { findChild<QWidget *>(u8(n))->setVisible(an); };
        // In a qualifying, parRes2 0 selects seconds and any other value selects laps.
        zeigen("optReMinuten", !q);
        if (q) {
            setzen("optReSekunden", a.parRes2 == 0);
            setzen("optReRunden", a.parRes2 != 0);
        } else {
            setzen("optReMinuten", a.parRennVorgabeMinuten);
            setzen("optReSekunden", a.parRennVorgabeSekunden);
            setzen("optReRunden", a.parRennVorgabeRunden);
        }
        findChild<QLineEdit *>(QStringLiteral("txtAnzTeilnehmer"))->setText(QString::number(Setup.AnzTeilnehmer));
        findChild<QLineEdit *>(u8("txtAnzLäufe"))
            ->setText(QString::number(setupAnbindung.AnzahlLäufe.oder(0)));
        findChild<QLineEdit *>(QStringLiteral("txtSRSpurQuali"))->setText(QString::number(a.parSRSpurQuali));
        findChild<QLineEdit *>(QStringLiteral("txtWiederholungenSR"))->setText(QString::number(a.parWiederholungenSR));
        findChild<QLineEdit *>(QStringLiteral("txtRennPause"))->setText(QString::number(a.parRennPause));
        // The lane field appears only in a qualifying; the display, lane-change and group-change
        // frames and the heat count appear only in a series race.
        zeigen("txtSRSpurQuali", q);
        zeigen("lblSRSpurQuali", q);
        for (const char *n : {"Frame1", "Frame3", "Frame4", "txtAnzLäufe", "lblAnzLäufe"})
            zeigen(n, !q);
        setzen("optSRReihenfolge1342", a.parSRReihenfolge1342);
        setzen("optSRReihenfolge1234", a.parSRReihenfolge1234);
        setzen("optSRGruppenwGruppeFertig", a.parSRGruppenwGruppeFertig);
        setzen("optSRGruppenwNachJedemLauf", a.parSRGruppenwNachJedemLauf);
        setzen("optZeilenansicht", a.parZeilenAnzeige);
        setzen("optSpaltenansicht", a.parSpaltenAnzeige);
        setzen("chkSRAnzGesamtRunden", a.parSRAnzGesamtRunden != 0);
        setzen("chkSRFrgDatenLetztesRennenÜbernehmen", a.parSRFrgDatenLetztesRennenÜbernehmen != 0);
        setzen("chkSRPausenZeit", a.parSRPausenZeit != 0);
        setzen("chkAutoRennEinstellung", a.parRes3 != 0);
        // The pause duration is shown only while the pause flag is on.
        zeigen("txtRennPause", a.parSRPausenZeit != 0);
        zeigen("lblSRRennPausendauer", a.parSRPausenZeit != 0);
    });
    m_füllen = false;
}

void FrmRennEinstellung::closeEvent(QCloseEvent *e)
{
    // Every close saves, including those from cmdWeiter and cmdZurück, and the timer stops.
    RennEinstellungSpeichern();
    Timer1.stop();
    QWidget::closeEvent(e);
}

bool FrmRennEinstellung::eventFilter(QObject *o, QEvent *e)
{
    // überschreibenFiltern sees every event of every child; the filter itself never consumes one.
    setupfenster::überschreibenFiltern(o, e);
    return QWidget::eventFilter(o, e);
}

FrmRennEinstellung *RennEinstellungFenster()
{
    // Same single window pattern: recreated after destruction, top-level without parent.
    static QPointer<FrmRennEinstellung> fenster;
    if (!fenster)
        fenster = new FrmRennEinstellung(nullptr);
    return fenster;
}
