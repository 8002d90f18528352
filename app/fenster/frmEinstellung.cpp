/*
 * Builds the settings dialog as eight tab pages of controls, each bound to a field of the shared
 * settings object `frmA`. `aufbauen` creates every control through small maker lambdas. Each maker
 * connects the user handler that writes back into `frmA`, and pushes a filler closure into
 * `m_füller` that copies `frmA` into the control. `EinstellungenInitialisieren` runs all fillers,
 * then `sichtbarkeiten` and `AmpelInitialisieren`. Captions are stored as widget properties and
 * applied by `FensterIni` through `beschriften`. Most handlers write `frmA` at once; the save-mode
 * options, the track checkbox and the start type are only passed on by `EinstellungenSpeichern`
 * when Beenden is clicked or the language changes.
 */
#include "app/fenster/frmEinstellung.h"
#include "shell/fenster/Fensterlage.h"

#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/EinstellungenPruefen.h"
#include "shell/fenster/frmFarbauswahl.h"
#include "shell/modError.h"
#include "shell/modT.h"
// what the dialog switches in the other subsystems
#include "app/Bedienung.h"
#include "board/QrCode.h"
#include "board/Tafel.h"
#include "interface/Schnittstelle.h"
#include "race/modSound.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {
// Object names and fallback captions contain umlauts, so every literal is read as UTF-8 rather
// than Latin-1.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// Prefix of every context label handed to `sicher`, e.g. "frmEinstellung." + "txtSpurenzahl" +
// "_Change " gives "frmEinstellung.txtSpurenzahl_Change ".
const QString tag = QStringLiteral("frmEinstellung.");

// Gives a control its name and the catalogue text of its caption.
template <class T> T *benannt(T *w, const char *name, int nr = 0, const char *ersatz = "", const char *anhang = "")
{
    // A null or empty name leaves the object name as it is; the unnamed start-countdown labels on
    // page 7 rely on this.
    if (name && *name)
        w->setObjectName(u8(name));
    // Caption properties are stored only when there is a catalogue number or a fallback text. A
    // control made with `nr` 0 and an empty fallback carries no "textNr", so `beschriften` leaves
    // it alone. Example: `label(p, "lblTonRennRest_0", 320, "Restzeit", " 1")` stores 320,
    // "Restzeit" and " 1".
    if (nr > 0 || (ersatz && *ersatz)) {
        w->setProperty("textNr", nr);
        w->setProperty("ersatz", u8(ersatz));
        w->setProperty("anhang", u8(anhang));
    }
    return w;
}

// Applies the caption stored by `benannt`; `FensterIni` calls it for every child so a language
// change relabels the whole dialog.
void beschriften(QWidget *w)
{
    const QVariant nr = w->property("textNr");
    // No "textNr" property means the widget never got caption data, e.g. the number boxes or the
    // frames made with 0 and "".
    if (!nr.isValid())
        return;
    // Held as a UTF-8 byte array so the pointer passed to `textOder` stays valid for the whole
    // expression.
    const QByteArray ersatz = w->property("ersatz").toString().toUtf8();
    // A positive number looks the text up with the stored fallback; number 0 uses the fallback as
    // it stands. The suffix is appended either way: 320 with " 1" gives the catalogue's text for
    // 320 followed by " 1", while the page-7 label with 0 and "5s" shows just "5s".
    const QString t = (nr.toInt() > 0 ? textOder(nr.toInt(), ersatz.constData()) : QString::fromUtf8(ersatz))
                      + w->property("anhang").toString();
    // Group boxes take a title; check boxes, option buttons and push buttons share
    // `QAbstractButton::setText`; any other widget type gets no caption.
    if (auto *g = qobject_cast<QGroupBox *>(w))
        g->setTitle(t);
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(t);
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(t);
}

// The sound list hands its entries over as text.
class TonListe : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // Only the first selected item's text is handed over; with the single selection set on the
    // list there is at most one. An empty selection yields MIME data without text, which a
    // `TonFeld` refuses.
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override
    {
        auto *m = new QMimeData;
        if (!items.isEmpty())
            m->setText(items.first()->text());
        return m;
    }
};

// A read-only sound field that takes dropped names.
class TonFeld : public QLineEdit {
public:
    // Sound fields cannot be typed into: their text comes from the fillers or from a name dropped
    // from the sound list.
    explicit TonFeld(QWidget *p)
        : QLineEdit(p)
    {
        setReadOnly(true);
        setAcceptDrops(true);
        // Wide enough for the sound's whole file name, whatever the path box
        // beside it asks for.
        connect(this, &QLineEdit::textChanged, this, [this](const QString &t) {
            // The width is that of a sample name "00000000.wav" or of the actual text, whichever
            // is wider, plus 20 pixels. It is recomputed on every text change, whether from a
            // filler or a drop.
            const int muster = fontMetrics().horizontalAdvance(QStringLiteral("00000000.wav"));
            setMinimumWidth(std::max(muster, fontMetrics().horizontalAdvance(t)) + 20);
        });
    }
    // Set by the dialog to `tonAblegen`, which checks the name, writes it and beeps on refusal.
    std::function<bool(const QString &)> ablegen;
    // Set by the dialog to play the field's sound.
    std::function<void()> doppelklick;

protected:
    // Both the enter and the move event must accept text drags, otherwise the cursor shows the
    // drop as refused over the field.
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        if (e->mimeData()->hasText())
            e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *e) override
    {
        if (e->mimeData()->hasText())
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent *e) override
    {
        if (e->mimeData()->hasText() && ablegen)
            ablegen(e->mimeData()->text());
        // The drop is accepted whether or not the name was taken; a refused name is signalled only
        // by the beep in `tonAblegen`.
        e->acceptProposedAction();
    }
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        if (doppelklick)
            doppelklick();
    }
};

// The round lamp of the preview: plain for the simple traffic light,
// hatched otherwise.
class AmpelForm : public QWidget {
public:
    using QWidget::QWidget;
    // Fixed preferred size of 28×28 pixels, a lamp beside the 22-pixel preview boxes.
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // "schraffiert" is set by `AmpelInitialisieren` to the opposite of `frmA.parEinfachAmpel`,
        // followed by `update()` to repaint.
        const bool schraffiert = property("schraffiert").toBool();
        p.setBrush(schraffiert ? QBrush(Qt::black, Qt::DiagCrossPattern) : QBrush(Qt::NoBrush));
        // Inset by 2 pixels on each side so the antialiased outline stays inside the widget.
        p.drawEllipse(rect().adjusted(2, 2, -2, -2));
    }
};

// A QR code drawn with `modul` pixels per module and a quiet zone of four.
QPixmap QrBild(const QrMuster &m, int modul)
{
    // An empty pattern gives a null pixmap; the board group also hides the QR label whenever there
    // is no address.
    if (m.seite <= 0)
        return QPixmap();
    const int rand = 4;
    // Side length is (modules + 8) × `modul`: a 21-module code at 4 pixels per module becomes a
    // 116 × 116 image, four white modules of margin on each side.
    QImage bild((m.seite + 2 * rand) * modul, (m.seite + 2 * rand) * modul, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    // Every dark module is filled as a `modul`-sized black square, shifted by the quiet zone;
    // light modules keep the white fill.
    for (int y = 0; y < m.seite; ++y)
        for (int x = 0; x < m.seite; ++x)
            if (m.dunkel(x, y))
                p.fillRect((x + rand) * modul, (y + rand) * modul, modul, modul, Qt::black);
    p.end();
    return QPixmap::fromImage(bild);
}

// Links a sound field's object name to the `StartfensterDaten` member that holds its file name, so
// filling and dropping share one table.
struct TonZiel {
    const char *feld;
    QString StartfensterDaten::*ziel;
};
// Thirteen entries, one for every `TonFeld` created on page 7; "txtTonZieldurchfahrt" is stored in
// `parSound5`.
const TonZiel tonZiele[] = {
    {"txtTonPersBestzeit", &StartfensterDaten::parSoundPersBestzeit},
    {"txtTonBahnrekord", &StartfensterDaten::parSoundBahnrekord},
    {"txtTonRest1", &StartfensterDaten::parSoundRest1},
    {"txtTonRest2", &StartfensterDaten::parSoundRest2},
    {"txtTonPause", &StartfensterDaten::parSoundPause},
    {"txtTonRennende", &StartfensterDaten::parSoundRennende},
    {"txtTonZieldurchfahrt", &StartfensterDaten::parSound5},
    {"txtTonStart", &StartfensterDaten::parSoundStart},
    {"txtTonStart4", &StartfensterDaten::parSoundStart4},
    {"txtTonStart3", &StartfensterDaten::parSoundStart3},
    {"txtTonStart2", &StartfensterDaten::parSoundStart2},
    {"txtTonStart1", &StartfensterDaten::parSoundStart1},
    {"txtTonStart0", &StartfensterDaten::parSoundStart0},
};

// Linear search by object name that returns the member's address inside the global `frmA`, so
// writes through it change the settings directly; an unknown name gives null.
QString *tonZiel(const QString &feld)
{
    for (const TonZiel &t : tonZiele)
        if (feld == u8(t.feld))
            return &(frmA.*t.ziel);
    return nullptr;
}

} // namespace

// A separate top-level window, not a child drawn inside its parent.
FrmEinstellung::FrmEinstellung(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmEinstellung"));
    // Closing destroys the dialog; `EinstellungenÖffnen` then builds a new one, which runs this
    // set-up again.
    setAttribute(Qt::WA_DeleteOnClose);
    m_rot = QColor(255, 0, 0);
    m_grün = QColor(0, 255, 0);
    // All controls must exist before the steps below, because `FensterIni` and the `findChild`
    // calls look them up by name.
    aufbauen();

    // Form_Load
    m_bereit = false;
    // For the first 200 ms `m_bereit` stays false; during that time an option click writes its
    // setting but `neuFüllen` skips the refill of all controls.
    Timer1.setSingleShot(true);
    Timer1.setInterval(200);
    connect(&Timer1, &ZkTimer::timeout, this, [this] { m_bereit = true; });
    Timer1.start();
    // The `Form_Load` steps run through `sicher` under this context label.
    sicher(tag + QStringLiteral("Form_Load "), [this] {
        FensterIni();
        // Label8 and Label9 are created empty on page 5 and are cleared here once more;
        // `findChild` must find them, as the result is used without a null check.
        findChild<QLabel *>(QStringLiteral("Label8"))->clear();
        findChild<QLabel *>(QStringLiteral("Label9"))->clear();
        auto *tonPfad = findChild<QLineEdit *>(QStringLiteral("txtSoundVerzeichnis"));
        tonPfad->setText(frmA.strTonPfad);
        // The whole path is shown: the box is as wide as its text.
        const QMargins rand = tonPfad->textMargins();
        // Width = text advance of the path + left and right text margins + two frame widths + 12
        // pixels, so the whole folder path is visible; the tooltip repeats it.
        tonPfad->setMinimumWidth(tonPfad->fontMetrics().horizontalAdvance(frmA.strTonPfad) + rand.left() + rand.right()
                                 + 2 * tonPfad->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 12);
        tonPfad->setToolTip(frmA.strTonPfad);
        // This checkbox is only created (hidden) on page 4 and hidden again here; it is never
        // shown.
        findChild<QWidget *>(QStringLiteral("chkAutoKommarunden"))->hide();
        // The controls are filled from the settings here only when `frmA.boot` is null.
        if (!frmA.boot)
            EinstellungenInitialisieren();
    });
    // A change of language renews the texts and closes the dialog.
    modT::fensterAnmelden(
        this, [this] { FensterIni(); }, [this] { close(); });
    // The filter goes on every child that exists now; all controls are made in `aufbauen` above,
    // so F4, F5, F6, Escape and the overwrite typing work whichever control has focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    installEventFilter(this);
}

void FrmEinstellung::aufbauen()
{
    // Collects one filler per bound control; each copies the current setting from `frmA` into its
    // control and is run by `EinstellungenInitialisieren` in creation order.
    auto &füller = m_füller;
    auto *haupt = new QVBoxLayout(this);
    // A tab bar over a stack of frames rather than a tab widget: `karteWechseln` switches the
    // frames itself.
    m_tabs = benannt(new QTabBar(this), "tabstripEinstellung");
    haupt->addWidget(m_tabs);
    auto *stapel = new QWidget(this);
    auto *stapelLay = new QGridLayout(stapel);
    stapelLay->setContentsMargins(0, 0, 0, 0);
    haupt->addWidget(stapel, 1);

    // Nine slots so pages can be numbered 1 to 8 like their frames "Frame1_1" to "Frame1_8"; slot
    // 0 stays empty.
    QFrame *frame[9] = {};
    QGridLayout *lay[9] = {};
    for (int i = 1; i <= 8; ++i) {
        m_tabs->addTab(QString());
        // Each tab's data holds its page number, one more than its index.
        m_tabs->setTabData(i - 1, i);
        frame[i] = new QFrame(stapel);
        frame[i]->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        frame[i]->setFrameShape(QFrame::Box);
        frame[i]->setFrameShadow(QFrame::Plain);
        lay[i] = new QGridLayout(frame[i]);
        lay[i]->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        // All eight frames share cell (0, 0) of the stack; only page 1 starts visible.
        stapelLay->addWidget(frame[i], 0, 0);
        frame[i]->setVisible(i == 1);
    }
    // `currentChanged` gives a 0-based index, so 1 is added to get the page number that
    // `karteWechseln` expects.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) { karteWechseln(i + 1); });

    // --- control makers
    auto zeile = [](QGridLayout *g, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) {
        // Appends a row at the bottom: a lone control spans all three columns; with two, the
        // second spans columns 1–2; with three, each takes one column.
        const int r = g->rowCount();
        g->addWidget(a, r, 0, 1, b ? 1 : 3);
        if (b)
            g->addWidget(b, r, 1, 1, c ? 1 : 2);
        if (c)
            g->addWidget(c, r, 2);
    };
    auto label = [](QWidget *p, const char *name, int nr, const char *ersatz, const char *anhang = "") {
        return benannt(new QLabel(p), name, nr, ersatz, anhang);
    };
    // Number box: typing goes through `Eingaberegeln::ZahlEingeben`, which may beep and may return
    // a corrected text for the box.
    auto zahl = [this, &füller](QWidget *p, const char *name) {
        auto *e = benannt(new QLineEdit(p), name);
        e->setMaximumWidth(80);
        // Read by `eventFilter` to make printable keys replace the character after the cursor.
        e->setProperty("überschreiben", true);
        const QString n = u8(name);
        // `textEdited` fires only for user edits, not for `setText`, so the fillers never trigger
        // this handler.
        connect(e, &QLineEdit::textEdited, this, [this, e, n](const QString &t) {
            // Skipped while `bewacht()` returns true.
            if (bewacht())
                return;
            sicher(tag + n + QStringLiteral("_Change "), [&] {
                const auto r = Eingaberegeln::ZahlEingeben(n, t);
                if (r.beep)
                    QApplication::beep();
                // The box text is replaced only when the rule supplies a new one.
                if (r.boxNeu)
                    e->setText(r.box);
            });
        });
        // Only fields that `Eingaberegeln::zahlenFeld` knows get a filler showing the stored
        // number; other number boxes are not filled by this maker.
        if (const auto *f = Eingaberegeln::zahlenFeld(n))
            füller.push_back([e, f] { e->setText(QString::number(*f->ziel)); });
        return e;
    };
    // Check box over a 0/1 setting.
    auto chk = [this, &füller](QWidget *p, const char *name, int nr, const char *ersatz, int16_t *ziel, bool mitWache,
                               std::function<void()> danach = {}) {
        auto *c = benannt(new QCheckBox(p), name, nr, ersatz);
        // `clicked` is emitted only for user clicks, not for `setChecked`, so the fillers never
        // write back. The name is a string literal, so capturing the pointer is enough.
        connect(c, &QCheckBox::clicked, this, [this, c, ziel, mitWache, danach, name] {
            if (mitWache && bewacht())
                return;
            sicher(tag + u8(name) + QStringLiteral("_Click "), [&] {
                *ziel = c->isChecked() ? 1 : 0;
                if (danach)
                    danach();
            });
        });
        // Any non-zero value shows as ticked.
        füller.push_back([c, ziel] { c->setChecked(*ziel != 0); });
        return c;
    };
    // Check box over a flag.
    auto flg = [this, &füller](QWidget *p, const char *name, int nr, const char *ersatz, bool *ziel, bool mitWache,
                               std::function<void()> danach = {}) {
        auto *c = benannt(new QCheckBox(p), name, nr, ersatz);
        connect(c, &QCheckBox::clicked, this, [this, c, ziel, mitWache, danach, name] {
            if (mitWache && bewacht())
                return;
            sicher(tag + u8(name) + QStringLiteral("_Click "), [&] {
                *ziel = c->isChecked();
                if (danach)
                    danach();
            });
        });
        füller.push_back([c, ziel] { c->setChecked(*ziel); });
        return c;
    };
    auto opt = [](QWidget *p, const char *name, int nr, const char *ersatz) {
        return benannt(new QRadioButton(p), name, nr, ersatz);
    };
    // Re-runs the whole fill (fillers, visibilities, light preview) after an option click, but
    // only once the 200 ms start timer has fired.
    auto neuFüllen = [this] {
        if (m_bereit)
            EinstellungenInitialisieren();
    };
    auto sicht = [this] { sichtbarkeiten(); };
    // A click on an option button, guarded or not.
    auto beiKlick = [this](QRadioButton *b, bool mitWache, std::function<void()> f) {
        connect(b, &QRadioButton::clicked, this, [this, b, mitWache, f] {
            if (mitWache && bewacht())
                return;
            sicher(tag + b->objectName() + QStringLiteral("_Click "), f);
        });
    };

    // ---------------------------------------------------------------- page 1
    {
        QWidget *p = frame[1];
        QGridLayout *g = lay[1];
        zeile(g, label(p, "lblSpurenzahl", 15, "Anzahl Spuren"), zahl(p, "txtSpurenzahl"));
        zeile(g, label(p, "lblAllgDauerErgebMeld", 16, "Anzeigedauer Ergebnis (s)"), zahl(p, "txtAllgDauerErgebMeld"));
        auto *sprache = benannt(new QComboBox(p), "combSprache");
        // Item order gives the language number: index 0 ("D") is `parSprache` 1, index 5 ("E") is
        // 6.
        sprache->addItems({QStringLiteral("D"), QStringLiteral("GB"), QStringLiteral("NL"), QStringLiteral("I"),
                           QStringLiteral("F"), QStringLiteral("E")});
        zeile(g, label(p, "lblSprache", 17, "Sprache"), sprache);
        // `activated` fires only for a user choice; `setCurrentIndex` in the filler does not
        // trigger this.
        connect(sprache, &QComboBox::activated, this, [this](int i) {
            if (bewacht())
                return;
            sicher(tag + QStringLiteral("combSprache_Click "), [&] {
                frmA.parSprache = int16_t(i + 1);
                // The new language closes the dialog: store it and every
                // other change first, as the close button does.
                EinstellungenSpeichern();
                modT::TexteIni();
                modT::MldIni();
                close();
            });
        });
        // A stored language outside 1..6 is shown clamped: 0 shows "D", 9 shows "E".
        füller.push_back([sprache] { sprache->setCurrentIndex(std::clamp<int>(frmA.parSprache - 1, 0, 5)); });
        zeile(g, chk(p, "chkFehlerDatei", 19, "Fehler im Fenster anzeigen", &frmA.parFehlerNurFenster, false));
        zeile(g, chk(p, "chkAutoRennEinstellung", 289, "Renneinstellung automatisch", &frmA.parRes3, false));
        // Ticking the test time shows or hides the duration box and its label through
        // `sichtbarkeiten`.
        zeile(g, flg(p, "chkTestzeit", zusatztext::txtTestzeit, "-Testzeit", &frmA.parTestzeit, true, sicht),
              zahl(p, "txtTestZeitDauer"), label(p, "lblTestZeitDauer", zusatztext::txtSDauer, "s Dauer"));
        zeile(g, flg(p, "chkComLog", zusatztext::txtSchnittstelleLoggen, "Schnittstelle loggen", &frmA.ComLog, true));
        zeile(g, flg(p, "chkCountDownFGrossesFenster", zusatztext::txtCountdownGrossesFenster,
                     "-Countdown in großem Fenster ausgeben", &frmA.parChaosCountDownextrafenster, true));
        zeile(g, chk(p, "chkPosNachDurchschnitt", 412, "Position nach Durchschnitt", &frmA.parPosNachDurchs, true));
        auto *f11 = benannt(new QGroupBox(p), "Frame11", 20, "Chaos");
        auto *g11 = new QGridLayout(f11);
        zeile(g11, chk(f11, "chkChaosCountDown", 21, "Chaosende OHNE Countdown", &frmA.parChaosCountDown, true));
        zeile(g11,
              label(f11, "lblAddierenChaosrundenzeit", zusatztext::txtCautionRundeAddieren,
                    "Zur Chaosrundenzeit addieren (s)"),
              zahl(f11, "txtAddierenChaosrundenzeit"));
        zeile(g, f11);
    }
    // ---------------------------------------------------------------- page 2
    {
        QWidget *p = frame[2];
        QGridLayout *g = lay[2];
        auto *lblStartdauer = label(p, "lblStartdauer", 81, "Startdauer (s)");
        zeile(g, lblStartdauer, zahl(p, "txtStartDauer"));
        // The label's background colour becomes the colour of preview lamps that are neither red
        // nor green.
        m_neutral = lblStartdauer->palette().color(QPalette::Window);
        auto *f7 = benannt(new QGroupBox(p), "Frame7", 82, "Startzeit");
        auto *g7 = new QGridLayout(f7);
        auto *fix = opt(f7, "optStratZeitFix", 83, "fest");
        auto *zufall = opt(f7, "optStartZeitZufall", 84, "mit Zufallszeit");
        zufall->setToolTip(textOder(zusatztext::txtTipZufallszeit,
                                    "zusätzlich zur Startdauer wird die einstellbare Zufallszeit angefügt"));
        zeile(g7, fix);
        zeile(g7, zufall);
        // Neither option writes through `bewacht()`; the refill after the click also shows or
        // hides the min/max boxes through `sichtbarkeiten`.
        beiKlick(fix, false, [neuFüllen] {
            frmA.parMitZufallszeit = false;
            neuFüllen();
        });
        beiKlick(zufall, false, [neuFüllen] {
            frmA.parMitZufallszeit = true;
            neuFüllen();
        });
        // Exactly one of the two options is checked, taken from the one flag.
        füller.push_back([fix, zufall] {
            zufall->setChecked(frmA.parMitZufallszeit);
            fix->setChecked(!frmA.parMitZufallszeit);
        });
        zeile(g7, label(f7, "Label3", 85, "Zufallszeit"));
        zeile(g7, label(f7, "lblStartGrenzwerte", 86, "Grenzen (s)"));
        zeile(g7, label(f7, "lblStartZeitMin", 87, "min."), zahl(f7, "txtStartZeitMin"));
        zeile(g7, label(f7, "lblStartZeitMax", 88, "max."), zahl(f7, "txtStartZeitMax"));
        zeile(g, f7);
        // After the click the penalty/abort group is shown or hidden, then the whole dialog is
        // refilled.
        auto *früh = chk(p, "chkStartFrühstartüberw", 89, "Frühstartüberwachung", &frmA.parMitFruehstartueberwachung,
                         true, [this, neuFüllen] {
                             sichtbarkeiten();
                             neuFüllen();
                         });
        früh->setToolTip(
            textOder(zusatztext::txtTipFruehstart, "ohne Überwachung schaltet der Bahnstrom erst bei GRÜN ein"));
        zeile(g, früh);
        // Number 0 with an empty fallback: this frame gets no caption properties and stays
        // untitled.
        auto *ff = benannt(new QGroupBox(p), "frameFrühstart", 0, "");
        auto *gf = new QGridLayout(ff);
        auto *abbruch = opt(ff, "optStartAbbruchBeiFrühstart", 90, "Abbruch bei Frühstart");
        auto *straf = opt(ff, "optStartStrafzeit", 91, "Strafzeit bei Frühstart");
        zeile(gf, abbruch);
        zeile(gf, straf);
        // The abort option honours `bewacht()`; the penalty option does not.
        beiKlick(abbruch, true, [neuFüllen] {
            frmA.parAbbruchFruehstart = true;
            neuFüllen();
        });
        beiKlick(straf, false, [neuFüllen] {
            frmA.parAbbruchFruehstart = false;
            neuFüllen();
        });
        füller.push_back([abbruch, straf] {
            abbruch->setChecked(frmA.parAbbruchFruehstart);
            straf->setChecked(!frmA.parAbbruchFruehstart);
        });
        zeile(gf, label(ff, "lblStartStrafzeit", 92, "Strafzeit (s)"), zahl(ff, "txtStartStrafzeit"));
        zeile(g, ff);
        auto *typ = benannt(new QComboBox(p), "combStartAusgabeTyp");
        // Three empty items; their texts come from the filler and from `FensterIni`, as
        // `beschriften` does not reach combo box items.
        typ->addItems({QString(), QString(), QString()});
        zeile(g, label(p, "Label6", 93, "Ampelsteuerung"), typ);
        // The chosen start type is not written to `frmA` here: only the preview changes, and
        // `EinstellungenSpeichern` passes the combo's index on when saving.
        connect(typ, &QComboBox::activated, this, [this] {
            if (!bewacht())
                AmpelInitialisieren();
        });
        füller.push_back([typ] {
            typ->setItemText(0, textOder(94, "5 rote Lampen"));
            typ->setItemText(1, textOder(95, "4 rote und 1 grüne Lampe"));
            typ->setItemText(2, textOder(96, "1 rote und 1 grüne Lampe"));
            // A stored type outside 0..2 is shown clamped.
            typ->setCurrentIndex(std::clamp<int>(frmA.parStarttyp, 0, 2));
        });
        zeile(g, flg(p, "chkEinfachAmpel", 400, "einfache Ampel", &frmA.parEinfachAmpel, true,
                     [this] { AmpelInitialisieren(); }));
        auto *vorschau = new QWidget(p);
        vorschau->setObjectName(QStringLiteral("Ampelvorschau"));
        auto *vl = new QHBoxLayout(vorschau);
        vl->setContentsMargins(0, 0, 0, 0);
        // Six preview boxes named Text1..Text6, coloured by `AmpelInitialisieren`; Text6 is
        // created hidden.
        for (int i = 1; i <= 6; ++i) {
            // A null name and no caption data: `benannt` changes nothing here and the name is set
            // on the next line.
            auto *t = benannt(new QLineEdit(vorschau), nullptr);
            t->setObjectName(QStringLiteral("Text%1").arg(i));
            t->setReadOnly(true);
            t->setFocusPolicy(Qt::NoFocus);
            t->setFixedSize(22, 22);
            t->setVisible(i != 6);
            vl->addWidget(t);
        }
        auto *form = new AmpelForm(vorschau);
        form->setObjectName(QStringLiteral("shpAmpel"));
        vl->addWidget(form);
        vl->addStretch();
        zeile(g, vorschau);
    }
    // ---------------------------------------------------------------- page 3
    {
        QWidget *p = frame[3];
        QGridLayout *g = lay[3];
        zeile(g, chk(p, "chkStromImmerEin", 77, "Fahrstrom immer ein", &frmA.parFahrstromDauerndEin, true));
        zeile(g, label(p, "lblNachlaufZeit", 78, "Nachlaufzeit (s)"), zahl(p, "txtNachlaufZeit"));
        zeile(g, chk(p, "chkStrafZeitNachStartZiel", 79, "Strafzeit ab Start/Ziel", &frmA.parStrafeStartZiel, true));
        zeile(g, label(p, "Label2", 80, "Strafzeit im Rennen (s)"), zahl(p, "txtStrafzeitRennen"));
    }
    // ---------------------------------------------------------------- page 4
    {
        QWidget *p = frame[4];
        QGridLayout *g = lay[4];
        // Two option buttons in a titled group, bound to two separate flags.
        auto paar = [&](const char *frameName, int nr, const char *ersatz, const char *nameA, int nrA,
                        const char *ersatzA, const char *nameB, int nrB, const char *ersatzB, bool *za, bool *zb) {
            auto *f = benannt(new QGroupBox(p), frameName, nr, ersatz);
            auto *gl = new QGridLayout(f);
            auto *a = opt(f, nameA, nrA, ersatzA);
            auto *b = opt(f, nameB, nrB, ersatzB);
            zeile(gl, a);
            zeile(gl, b);
            // After a click on either button, both flags are set from both buttons' checked
            // states, so at most one of them is true.
            auto beide = [a, b, za, zb] {
                *za = a->isChecked();
                *zb = b->isChecked();
            };
            beiKlick(a, true, beide);
            beiKlick(b, true, beide);
            // The filler reads only the first flag; the second button shows its opposite, whatever
            // the second flag holds.
            füller.push_back([a, b, za] {
                a->setChecked(*za);
                b->setChecked(!*za);
            });
            zeile(g, f);
        };
        // Number 0 with a fallback: these two captions are the fixed strings "1-3....4-2" and
        // "1-2-3-4..", not catalogue texts.
        paar("Frame3", 68, "Spurwechsel", "optSRReihenfolge1342", 0, "1-3....4-2", "optSRReihenfolge1234", 0,
             "1-2-3-4..", &frmA.parSRReihenfolge1342, &frmA.parSRReihenfolge1234);
        paar("Frame4", 69, "Gruppenwechsel", "optSRGruppenwGruppeFertig", 70, "wenn die Gruppe fertig ist",
             "optSRGruppenwNachJedemLauf", 71, "nach jedem Lauf", &frmA.parSRGruppenwGruppeFertig,
             &frmA.parSRGruppenwNachJedemLauf);
        zeile(g, chk(p, "chkSRAnzGesamtRunden", 72, "Gesamtrunden anzeigen", &frmA.parSRAnzGesamtRunden, true));
        zeile(g, chk(p, "chkSRFrgDatenLetztesRennenÜbernehmen", 73, "Daten des letzten Rennens übernehmen",
                     &frmA.parSRFrgDatenLetztesRennenÜbernehmen, true));
        zeile(g, chk(p, "chkSRPausenZeit", 74, "Pause zwischen den Läufen", &frmA.parSRPausenZeit, true,
                     [this, neuFüllen] {
                         sichtbarkeiten();
                         neuFüllen();
                     }));
        zeile(g, label(p, "lblRennPause", 75, "Pausendauer (s)"), zahl(p, "txtRennPause"));
        auto *f5 = benannt(new QGroupBox(p), "Frame5", 403, "Jeder gegen Jeden");
        auto *g5 = new QGridLayout(f5);
        auto *ohne = opt(f5, "optLrEineGrpOhneNeustart", 404, "ohne Neustart");
        auto *mit = opt(f5, "optLrEineGrpMitNeustart", 405, "mit Neustart");
        zeile(g5, ohne);
        zeile(g5, mit);
        // Both buttons store the same thing: whether "mit Neustart" is checked.
        beiKlick(ohne, true, [mit] { frmA.parLrMitNeustart = mit->isChecked(); });
        beiKlick(mit, true, [mit] { frmA.parLrMitNeustart = mit->isChecked(); });
        füller.push_back([ohne, mit] {
            mit->setChecked(frmA.parLrMitNeustart);
            ohne->setChecked(!frmA.parLrMitNeustart);
        });
        zeile(g, f5);
        zeile(g, flg(p, "chkLrAutoWeiter", 406, "automatisch weiter", &frmA.parLrAutoWeiter, true));
        zeile(g, flg(p, "chkSrLoggen", 415, "Serienrennen protokollieren", &frmA.parSRLoggen, true));
        // Hidden check boxes that exist only as named objects; none is shown or bound to a
        // setting.
        for (const char *n : {"chkErgF1ModDurchschnitt", "chkAutoKommarunden", "chkLrMitNeustart"}) {
            // Only "chkErgF1ModDurchschnitt" gets caption data (text 401); the other two have
            // number 0 and an empty fallback.
            auto *c = benannt(new QCheckBox(p), n, qstrcmp(n, "chkErgF1ModDurchschnitt") == 0 ? 401 : 0, "");
            c->hide();
        }
    }
    // ---------------------------------------------------------------- page 5
    {
        QWidget *p = frame[5];
        QGridLayout *g = lay[5];
        zeile(g, chk(p, "chkBattUmsch", 61, "Batterieumschaltung", &frmA.parBatterieUmschaltung, false));
        // Ticking shows the data-port group and asks `frmCom()` to open the data port; unticking
        // only hides the group.
        zeile(g, chk(p, "chkAusgabeCom", 62, "Daten auf Schnittstelle ausgeben", &frmA.parDatenAufCom, false, [this] {
                  sichtbarkeiten();
                  if (frmA.parDatenAufCom != 0)
                      frmCom().DatenSchnittstelleÖffnen();
              }));
        zeile(g, label(p, "lblspeziell", 63, ""));
        auto *f14 = benannt(new QGroupBox(p), "Frame14", 64, "Datenschnittstelle");
        auto *g14 = new QGridLayout(f14);
        auto *port = benannt(new QLineEdit(f14), "txtComDataNr");
        port->setMaximumWidth(80);
        connect(port, &QLineEdit::textEdited, this, [this](const QString &t) {
            if (bewacht())
                return;
            sicher(tag + QStringLiteral("txtComDataNr_Change "), [&] {
                // `Eingaberegeln::DatenPortEingeben` checks the typed port against
                // `frmCom().portzaehler`; only its beep result is used, and the box text is left
                // as typed.
                if (Eingaberegeln::DatenPortEingeben(t, frmCom().portzaehler).beep)
                    QApplication::beep();
            });
        });
        // The data port is shown from `parRes1`.
        füller.push_back([port] { port->setText(QString::number(frmA.parRes1)); });
        zeile(g14, label(f14, "lblComDataNr", 0, "Com"), port);
        zeile(g14, label(f14, "Label8", 0, ""));
        zeile(g14, label(f14, "Label9", 0, ""));
        zeile(g, f14);

        // The live timing board: on/off, its port, the address to open and
        // its QR code for a phone to scan.
        auto *ft = benannt(new QGroupBox(p), "FrameTafel", zusatztext::txtTafel, "Live-Anzeigetafel");
        auto *gt = new QGridLayout(ft);
        auto *adresse = benannt(new QLabel(ft), "lblTafelAdresse");
        adresse->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto *qr = benannt(new QLabel(ft), "picTafelQr");
        // Three states: board off clears the address; board on without an address shows the "not
        // started" text; with an address, the "open in browser" text + address and its QR code are
        // shown.
        auto zeigen = [adresse, qr] {
            const QString a = frmA.parTafelAktiv ? TafelAdresse() : QString();
            if (!frmA.parTafelAktiv)
                adresse->clear();
            else if (a.isEmpty())
                adresse->setText(textOder(zusatztext::txtTafelNichtGestartet, "Tafel nicht gestartet (Port belegt?)"));
            else
                adresse->setText(textOder(zusatztext::txtTafelOeffnen, "Im Browser öffnen:") + QLatin1Char(' ') + a);
            // The QR code is drawn at 4 pixels per module and hidden when there is no address.
            qr->setPixmap(a.isEmpty() ? QPixmap() : QrBild(QrCodeAus(a), 4));
            qr->setVisible(!a.isEmpty());
        };
        // `TafelAnwenden` runs before the display is refreshed, so `TafelAdresse()` reflects the
        // new on/off state and port.
        auto anwenden = [zeigen] {
            TafelAnwenden();
            zeigen();
        };
        zeile(gt, flg(ft, "chkTafel", zusatztext::txtTafelEinschalten, "Anzeigetafel im Netz einschalten",
                      &frmA.parTafelAktiv, true, anwenden));
        auto *tport = benannt(new QSpinBox(ft), "txtTafelPort");
        // Ports below 1024 cannot be chosen.
        tport->setRange(1024, 65535);
        tport->setMaximumWidth(100);
        // `editingFinished` also fires when focus leaves the box; an unchanged port is skipped so
        // the board is not re-applied for nothing.
        connect(tport, &QSpinBox::editingFinished, this, [this, tport, anwenden] {
            if (bewacht() || tport->value() == frmA.parTafelPort)
                return;
            sicher(tag + QStringLiteral("txtTafelPort_Change "), [&] {
                frmA.parTafelPort = tport->value();
                anwenden();
            });
        });
        füller.push_back([tport, zeigen] {
            // A stored port outside 1024..65535 is shown clamped; the filler also refreshes the
            // address and the QR code.
            tport->setValue(std::clamp<int>(frmA.parTafelPort, 1024, 65535));
            zeigen();
        });
        zeile(gt, label(ft, "lblTafelPort", zusatztext::txtTafelPort, "Port"), tport);
        zeile(gt, adresse);
        zeile(gt, qr);
        zeile(g, ft);
    }
    // ---------------------------------------------------------------- page 6
    {
        QWidget *p = frame[6];
        QGridLayout *g = lay[6];
        auto *paar = new QWidget(p);
        auto *pl = new QHBoxLayout(paar);
        pl->setContentsMargins(0, 0, 0, 0);
        auto *zeilen = opt(paar, "optZeilenansicht", 52, "Zeilenansicht");
        auto *spalten = opt(paar, "optSpaltenansicht", 53, "Spaltenansicht");
        pl->addWidget(zeilen);
        pl->addWidget(spalten);
        // After either click both flags are set from the two buttons, so exactly one is true.
        auto beide = [zeilen, spalten] {
            frmA.parZeilenAnzeige = zeilen->isChecked();
            frmA.parSpaltenAnzeige = spalten->isChecked();
        };
        beiKlick(zeilen, false, beide);
        beiKlick(spalten, false, beide);
        füller.push_back([zeilen, spalten] {
            zeilen->setChecked(frmA.parZeilenAnzeige);
            // Only `parZeilenAnzeige` decides which button shows as checked.
            spalten->setChecked(!frmA.parZeilenAnzeige);
        });
        zeile(g, paar);
        zeile(g, chk(p, "chkReihenfolge", 54, "Reihenfolge der Spuren tauschen", &frmA.parReihenfolgeTauschen, false));
        zeile(g, chk(p, "chkErsterInvers", 55, "Führenden hervorheben", &frmA.parFuehrenderOptHervorheben, false));
        zeile(g, chk(p, "chkRestAnzeige", 56, "Restlaufanzeige", &frmA.parMitRestlaufanzeige, false));
        auto *farben = benannt(new QPushButton(p), "cmdFarbauswahl", 57, "Farbauswahl");
        // The colour picker is opened without the `bewacht()` check.
        connect(farben, &QPushButton::clicked, this,
                [] { sicher(tag + QStringLiteral("cmdFarbauswahl_Click "), [] { FarbauswahlÖffnen(); }); });
        zeile(g, farben);
    }
    // ---------------------------------------------------------------- page 7
    {
        QWidget *p = frame[7];
        QGridLayout *g = lay[7];
        auto *verz = benannt(new QLineEdit(p), "txtSoundVerzeichnis");
        verz->setReadOnly(true);
        // The folder's path reaches over the list beside the fields.
        const int pfadZeile = g->rowCount();
        g->addWidget(label(p, "Label22", 391, "Tonverzeichnis"), pfadZeile, 0);
        g->addWidget(verz, pfadZeile, 1, 1, 3);
        m_liste = benannt(new TonListe(p), "ListView1");
        m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
        // The list is a drag source only; names reach the fields through `TonListe::mimeData`.
        m_liste->setDragEnabled(true);
        m_liste->setDragDropMode(QAbstractItemView::DragOnly);
        m_liste->setMinimumWidth(160);
        // The filler re-reads the sound folder: all "*.wav" files sorted by name; an empty path
        // leaves the list empty.
        füller.push_back([this] {
            m_liste->clear();
            if (!frmA.strTonPfad.isEmpty())
                m_liste->addItems(QDir(frmA.strTonPfad).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name));
        });
        auto tonFeld = [&](QWidget *par, const char *name) {
            auto *f = new TonFeld(par);
            f->setObjectName(u8(name));
            // A dropped name goes through `tonAblegen`, which writes the field and the setting or
            // beeps.
            f->ablegen = [this, f](const QString &t) { return tonAblegen(f, t); };
            f->doppelklick = [f] {
                sicher(tag + f->objectName() + QStringLiteral("_DblClick "), [f] {
                    // A double-click plays the file only when sound output is on and the field has
                    // a name; the file is looked up in the sound folder through
                    // `Datenordner::datei`.
                    if (frmA.SoundAusgeben && !f->text().isEmpty())
                        WavSpielen(Datenordner::datei(f->text(), frmA.strTonPfad));
                });
            };
            // Every name passed to `tonFeld` below is in `tonZiele`, so `ziel` is found once here
            // and the filler can dereference it.
            QString *ziel = tonZiel(u8(name));
            füller.push_back([f, ziel] { f->setText(*ziel); });
            return f;
        };
        zeile(g, label(p, "lblTonPersBestzeit", 46, "Persönliche Bestzeit"), tonFeld(p, "txtTonPersBestzeit"));
        zeile(g, label(p, "lblTonBahnrekord", 47, "Bahnrekord"), tonFeld(p, "txtTonBahnrekord"));
        zeile(g, label(p, "lblTonRennRest_0", 320, "Restzeit", " 1"), tonFeld(p, "txtTonRest1"));
        zeile(g, label(p, "lblTonRennRest_1", 320, "Restzeit", " 2"), tonFeld(p, "txtTonRest2"));
        zeile(g, label(p, "lblTonPause", 337, "Pause"), tonFeld(p, "txtTonPause"));
        zeile(g, label(p, "lblTonRennende", 273, "Rennende"), tonFeld(p, "txtTonRennende"));
        zeile(g, label(p, "lblTonZieldurchfahrt", 170, "Zieldurchfahrt"), tonFeld(p, "txtTonZieldurchfahrt"));
        zeile(g, label(p, "lblTonStart", 336, "Startcountdown"));
        // Rows for the countdown seconds 5 to 0: each label is caption-only (number 0, fixed text
        // such as "5s").
        const char *start[6][2] = {{"txtTonStart", "5s"},  {"txtTonStart4", "4s"}, {"txtTonStart3", "3s"},
                                   {"txtTonStart2", "2s"}, {"txtTonStart1", "1s"}, {"txtTonStart0", "0s"}};
        for (auto &s : start)
            zeile(g, label(p, "", 0, s[1]), tonFeld(p, s[0]));
        zeile(g, label(p, "lblRennRest", 338, "Restzeit-Töne"));
        zeile(g, label(p, "Label20", 308, "s vor Ende"), zahl(p, "txtTonRennDauer_0"));
        zeile(g, label(p, "Label21", 308, "s vor Ende"), zahl(p, "txtTonRennDauer_1"));
        zeile(g, flg(p, "chkTonChaosCountdown", zusatztext::txtTonCautionCountdown, "Töne beim Chaos-Countdown",
                     &frmA.parTöneChaosCountdown, true));
        zeile(g, flg(p, "chkTonSpurwechsel", 382, "Töne beim Spurwechsel-Countdown", &frmA.parTöneSrCountdown, true));
        // The list of sound files beside the fields, to drag from.
        g->addWidget(m_liste, pfadZeile + 1, 3, g->rowCount() - pfadZeile - 1, 1);
    }
    // ---------------------------------------------------------------- page 8
    {
        QWidget *p = frame[8];
        QGridLayout *g = lay[8];
        // Three save modes in one group, each bound to its own `int16_t`. There is no click
        // handler: the choice is read back from the buttons in `EinstellungenSpeichern`.
        auto gruppe = [&](const char *frameName, int nr, const char *ersatz, const char *namen[3], int texte[3],
                          std::array<int16_t *, 3> ziele) {
            auto *f = benannt(new QGroupBox(p), frameName, nr, ersatz);
            auto *gl = new QGridLayout(f);
            // The same three fallback captions serve both the training and the race group.
            const char *ersätze[3] = {"immer speichern", "nie speichern", "nach Abfrage speichern"};
            std::array<QRadioButton *, 3> b;
            for (int i = 0; i < 3; ++i) {
                b[i] = opt(f, namen[i], texte[i], ersätze[i]);
                zeile(gl, b[i]);
            }
            // A button shows as checked when its setting is exactly 1; the group's exclusivity
            // leaves only the last of several such buttons checked.
            füller.push_back([b, ziele] {
                for (int i = 0; i < 3; ++i)
                    b[i]->setChecked(*ziele[i] == 1);
            });
            zeile(g, f);
        };
        const char *tr[3] = {"optTrImmerSpeichern", "optTrNieSpeichern", "optTrAbfrageSpeichern"};
        int trT[3] = {31, 32, 33};
        gruppe("Frame9", 30, "Training", tr, trT, {&frmA.parTrImmer, &frmA.parTrNie, &frmA.parTrNachAbfrage});
        const char *er[3] = {"optErImmerSpeichern", "optErNieSpeichern", "optErAbfrageSpeichern"};
        int erT[3] = {35, 36, 37};
        gruppe("Frame10", 34, "Rennen", er, erT, {&frmA.parErImmer, &frmA.parErNie, &frmA.parErNachAbfrage});
        auto *f6 = benannt(new QGroupBox(p), "Frame6", 38, "Alte Rennen löschen");
        auto *g6 = new QGridLayout(f6);
        // Ticking auto-delete shows or hides the "nach Abfrage" box and the age row through
        // `sichtbarkeiten`.
        zeile(g6, chk(f6, "chkAutoLöschen", 39, "automatisch löschen", &frmA.parAutoDatenLöschen, true, sicht));
        zeile(g6, chk(f6, "chkLöschenNachAbfrage", 40, "nach Abfrage", &frmA.parAutoDatenLöschenNachAbfrage, true));
        auto *f8 = benannt(new QGroupBox(f6), "Frame8", 0, "");
        auto *g8 = new QGridLayout(f8);
        g8->addWidget(label(f8, "Label4", 41, "älter als"), 0, 0);
        g8->addWidget(zahl(f8, "txtAutoLöschenTage"), 0, 1);
        g8->addWidget(label(f8, "Label5", 42, "Tage"), 0, 2);
        zeile(g6, f8);
        zeile(g, f6);
        auto *f12 = benannt(new QGroupBox(p), "Frame12", 43, "Fahrzeuge");
        auto *g12 = new QGridLayout(f12);
        auto *strecke = benannt(new QCheckBox(f12), "chkStreckeFhrzgSpeichern", 44,
                                "Runden und Strecke je Fahrzeug speichern");
        // Stores 1 or 0 without the `bewacht()` check; ticking also calls
        // `StreckeFahrzeugÜberschriften`.
        connect(strecke, &QCheckBox::clicked, this, [strecke] {
            sicher(tag + QStringLiteral("chkStreckeFhrzgSpeichern_Click "), [strecke] {
                frmA.parStrecke_RundenProFahrzeugSpeichern = strecke->isChecked() ? 1 : 0;
                if (strecke->isChecked())
                    Eingaberegeln::StreckeFahrzeugÜberschriften();
            });
        });
        // Filling a ticked box calls `StreckeFahrzeugÜberschriften` as well, just as a click does.
        füller.push_back([strecke] {
            strecke->setChecked(frmA.parStrecke_RundenProFahrzeugSpeichern != 0);
            if (strecke->isChecked())
                Eingaberegeln::StreckeFahrzeugÜberschriften();
        });
        zeile(g12, strecke);
        zeile(g12, label(f12, "Label10", 45, ""));
        zeile(g, f12);
    }

    // --- buttons
    auto *knöpfe = new QHBoxLayout;
    knöpfe->addStretch();
    auto *abbruch = benannt(new QPushButton(this), "cmdAbbruch", 13, "Abbrechen");
    // The cancel button is hidden, and Escape closes as well; both close without saving.
    abbruch->hide();
    connect(abbruch, &QPushButton::clicked, this, &QWidget::close);
    auto *beenden = benannt(new QPushButton(this), "cmdBeenden", 1, "&Beenden");
    // Beenden saves before it closes.
    connect(beenden, &QPushButton::clicked, this, [this] { cmdBeenden_Click(); });
    knöpfe->addWidget(abbruch);
    knöpfe->addWidget(beenden);
    haupt->addLayout(knöpfe);
}

void FrmEinstellung::FensterIni()
{
    // Runs under `sicher`; also called again by modT on a language change.
    sicher(tag + QStringLiteral("FensterIni "), [this] {
        setWindowTitle(textOder(58, "Einstellungen"));
        // The title is set first, so the width step can use it.
        Fensterlage::titelBreite(this);
        const char *karten[8] = {"Allgemein",        "Startablauf", "Bahnstrom", "Serienrennen",
                                 "Weitere Hardware", "Darstellung", "Töne",      "Speichern"};
        // Catalogue numbers of the eight tab captions, in tab order, with the German names as
        // fallbacks.
        const int kartenText[8] = {14, 22, 23, 24, 25, 26, 27, 28};
        for (int i = 0; i < 8; ++i)
            m_tabs->setTabText(i, textOder(kartenText[i], karten[i]));
        // Relabels every control that `benannt` gave caption data.
        for (QWidget *w : findChildren<QWidget *>())
            beschriften(w);
        // Combo box items have no caption properties, so the three start types are relabelled by
        // hand.
        auto *typ = findChild<QComboBox *>(QStringLiteral("combStartAusgabeTyp"));
        typ->setItemText(0, textOder(94, "5 rote Lampen"));
        typ->setItemText(1, textOder(95, "4 rote und 1 grüne Lampe"));
        typ->setItemText(2, textOder(96, "1 rote und 1 grüne Lampe"));
    });
}

void FrmEinstellung::EinstellungenInitialisieren()
{
    sicher(tag + QStringLiteral("EinstellungenInitialisieren "), [this] {
        // 2. only the frame of the selected tab is shown
        const int karte = m_tabs->currentIndex() + 1;
        for (int i = 1; i <= 8; ++i)
            findChild<QFrame *>(QStringLiteral("Frame1_%1").arg(i))->setVisible(i == karte);
        // Keeps `m_aktuelleKarte` in step with the shown frame so that `karteWechseln` hides the
        // right one later.
        m_aktuelleKarte = karte;
        // 3.
        for (const auto &f : m_füller)
            sicher(tag + QStringLiteral("EinstellungenInitialisieren "), f);
        // 4. and 5.
        sichtbarkeiten();
        AmpelInitialisieren();
    });
}

void FrmEinstellung::sichtbarkeiten()
{
    // Names that no child carries are skipped.
    auto zeigen = [this](const char *name, bool an) {
        if (auto *w = findChild<QWidget *>(u8(name)))
            w->setVisible(an);
    };
    zeigen("txtTestZeitDauer", frmA.parTestzeit);
    zeigen("lblTestZeitDauer", frmA.parTestzeit);
    for (const char *n :
         {"txtStartZeitMin", "txtStartZeitMax", "lblStartZeitMin", "lblStartZeitMax", "lblStartGrenzwerte"})
        zeigen(n, frmA.parMitZufallszeit);
    zeigen("frameFrühstart", frmA.parMitFruehstartueberwachung != 0);
    // The penalty time box and its label appear only when a false start gives a penalty instead of
    // an abort.
    zeigen("txtStartStrafzeit", !frmA.parAbbruchFruehstart);
    zeigen("lblStartStrafzeit", !frmA.parAbbruchFruehstart);
    zeigen("txtRennPause", frmA.parSRPausenZeit != 0);
    zeigen("lblRennPause", frmA.parSRPausenZeit != 0);
    zeigen("Frame14", frmA.parDatenAufCom != 0);
    zeigen("chkLöschenNachAbfrage", frmA.parAutoDatenLöschen != 0);
    // The age limit in days appears only with auto-delete switched on.
    zeigen("Frame8", frmA.parAutoDatenLöschen != 0);
}

void FrmEinstellung::AmpelInitialisieren()
{
    sicher(tag + QStringLiteral("AmpelInitialisieren "), [this] {
        const int typ = findChild<QComboBox *>(QStringLiteral("combStartAusgabeTyp"))->currentIndex();
        // `Eingaberegeln::AmpelVorschau` gives one lamp state per preview box for the chosen start
        // type.
        const auto lampen = Eingaberegeln::AmpelVorschau(typ);
        for (int i = 0; i < 6; ++i) {
            auto *t = findChild<QLineEdit *>(QStringLiteral("Text%1").arg(i + 1));
            QPalette pal = t->palette();
            // Red and green lamps take the dialog's colours; every other state takes the neutral
            // label background saved on page 2.
            const QColor c = lampen[i] == Eingaberegeln::Lampe::Rot     ? m_rot
                             : lampen[i] == Eingaberegeln::Lampe::Gruen ? m_grün
                                                                        : m_neutral;
            // The Base role colours a line edit's text area, so each read-only box is shown as a
            // coloured lamp.
            pal.setColor(QPalette::Base, c);
            t->setPalette(pal);
        }
        auto *form = findChild<QWidget *>(QStringLiteral("shpAmpel"));
        // The lamp is hatched unless the simple traffic light is chosen.
        form->setProperty("schraffiert", !frmA.parEinfachAmpel);
        form->update();
    });
}

void FrmEinstellung::karteWechseln(int index)
{
    // A click on the shown page or a page number outside 1..8 changes nothing.
    if (index == m_aktuelleKarte || index < 1 || index > 8)
        return;
    // The new frame is shown before the old one is hidden.
    findChild<QFrame *>(QStringLiteral("Frame1_%1").arg(index))->show();
    findChild<QFrame *>(QStringLiteral("Frame1_%1").arg(m_aktuelleKarte))->hide();
    m_aktuelleKarte = index;
}

bool FrmEinstellung::tonAblegen(QLineEdit *feld, const QString &text)
{
    bool ok = false;
    sicher(tag + feld->objectName() + QStringLiteral("_DragDrop "), [&] {
        QStringList liste;
        // The names now in the sound list are passed to the check, so only listed files can be
        // taken.
        for (int i = 0; i < m_liste->count(); ++i)
            liste << m_liste->item(i)->text();
        // `Eingaberegeln::TonNameAnnehmen` returns the name to store, or an empty string to refuse
        // the drop.
        const QString name = Eingaberegeln::TonNameAnnehmen(text, liste, frmA.strTonPfad);
        QString *ziel = tonZiel(feld->objectName());
        // An empty result or a field not in `tonZiele` beeps and returns false.
        if (name.isEmpty() || !ziel) {
            QApplication::beep();
            return;
        }
        feld->setText(name);
        *ziel = name;
        ok = true;
    });
    return ok;
}

// Saving comes before `close()`, which deletes the dialog.
void FrmEinstellung::cmdBeenden_Click()
{
    EinstellungenSpeichern();
    close();
}

void FrmEinstellung::EinstellungenSpeichern()
{
    // Returns the first checked button in the order always, never, after asking, or `Keine` when
    // none is checked.
    auto wahl = [this](const char *immer, const char *nie, const char *abfrage) {
        using W = Eingaberegeln::Speicherwahl;
        if (findChild<QRadioButton *>(u8(immer))->isChecked())
            return W::Immer;
        if (findChild<QRadioButton *>(u8(nie))->isChecked())
            return W::Nie;
        if (findChild<QRadioButton *>(u8(abfrage))->isChecked())
            return W::NachAbfrage;
        return W::Keine;
    };
    // Passes on the training and race save modes, the per-vehicle track box and the start type
    // index, which no handler writes while the dialog is open.
    Eingaberegeln::BeendenSpeichern(wahl("optTrImmerSpeichern", "optTrNieSpeichern", "optTrAbfrageSpeichern"),
                                    wahl("optErImmerSpeichern", "optErNieSpeichern", "optErAbfrageSpeichern"),
                                    findChild<QCheckBox *>(QStringLiteral("chkStreckeFhrzgSpeichern"))->isChecked(),
                                    findChild<QComboBox *>(QStringLiteral("combStartAusgabeTyp"))->currentIndex());
}

bool FrmEinstellung::eventFilter(QObject *o, QEvent *e)
{
    // Events other than key presses go on unchanged.
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    switch (k->key()) {
    // F4 and F5 call `AlleSpuren` with true and false, and F6 opens the lane-power window;
    // returning true keeps these keys from the focused control.
    case Qt::Key_F4:
        sicher(tag + QStringLiteral("Form_KeyDown "), [] { AlleSpuren(true); });
        return true;
    case Qt::Key_F5:
        sicher(tag + QStringLiteral("Form_KeyDown "), [] { AlleSpuren(false); });
        return true;
    case Qt::Key_F6:
        sicher(tag + QStringLiteral("Form_KeyDown "), [] { SpurstromFensterÖffnen(); });
        return true;
    // Escape closes without saving, unlike Beenden.
    case Qt::Key_Escape:
        close();
        return true;
    default:
        break;
    }
    // Numeric boxes type over: a printable key replaces the character after the cursor.
    auto *le = qobject_cast<QLineEdit *>(o);
    // Only printable keys (first code 32 or above) in a number box without a selection and with
    // the cursor before the end. Example: "123" with the cursor after "1" selects "2", so typing 9
    // gives "193"; at the end of the text the key just appends.
    if (le && le->property("überschreiben").toBool() && !k->text().isEmpty() && k->text().at(0).unicode() >= 32
        && !le->hasSelectedText() && le->cursorPosition() < le->text().size())
        le->setSelection(le->cursorPosition(), 1);
    // Returning the base result lets the key reach the box, which then replaces the selected
    // character.
    return QWidget::eventFilter(o, e);
}

FrmEinstellung *EinstellungenÖffnen()
{
    // One dialog at a time: the `QPointer` turns null when the closed window deletes itself, so
    // the next call builds a new one and runs its start-up again.
    static QPointer<FrmEinstellung> fenster;
    if (!fenster)
        fenster = new FrmEinstellung(nullptr);
    // An open dialog is only shown, raised and activated, not refilled.
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
    return fenster;
}
