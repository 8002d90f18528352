/*
 * Shows the starting line-up screen: a heat result whose laps and time boxes take typed
 * corrections, an overall standing grid, the line-up for the next heat, a qualifying panel and a
 * button block. It keeps no race state of its own. The constructor hooks callbacks into the shared
 * Startaufstellung object: geändert redraws, geschlossen hides, frage asks yes/no questions, and
 * two more read the typed corrections and the window geometry. Every button and edit forwards to a
 * matching handler on that object, and anzeigen rebuilds all texts and visibility from its Ansicht
 * snapshot. Widgets are found again by object name, so the names built in aufbauen must match
 * those looked up in anzeigen, keyPressEvent and eventFilter.
 */
#include "series/fenster/frmStartaufstellung.h"

#include "series/Startaufstellung.h"
#include "series/fenster/Beschriftung.h"
#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modT.h"
#include "shell/modError.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Prefix for the context names passed to sicher and setupfenster::fahrstromTaste, e.g.
// "frmStartaufstellung.Show ".
const QString tag = QStringLiteral("frmStartaufstellung.");

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// Builds a control-array name, e.g. nr("txtRndL", 3) gives "txtRndL_3"; the rows use indices 1 to
// 8.
QString nr(const char *name, int i)
{
    return u8(name) + QLatin1Char('_') + QString::number(i);
}

// The stored colours are converted with WinFarbeZuRgb; without autofill a QLabel would not paint
// the Window colour as its background.
void färben(QWidget *w, int32_t hinten, int32_t vorne)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(WinFarbeZuRgb(hinten)));
    p.setColor(QPalette::WindowText, QColor::fromRgb(WinFarbeZuRgb(vorne)));
    w->setPalette(p);
}

// A box is as wide as the longest text it shows: `muster` is that text.
void breiteFür(QLineEdit *e, const QString &muster)
{
    const QFontMetrics fm(e->font());
    // Minimum width is the pattern's width plus one digit plus 14 px for frame and margins, so a
    // box never cuts off its longest expected value.
    e->setMinimumWidth(fm.horizontalAdvance(muster) + fm.horizontalAdvance(QLatin1Char('0')) + 14);
}

QString mustername()
{
    return QStringLiteral("Maximilian Mustermann");
}

// The longest text of each box (laps, times and gaps of a long series).
QString musterFür(const char *n)
{
    // Lap values in the original and gap columns carry a space and the catalog word for laps
    // (fallback "Rnd").
    const QString rnd = QLatin1Char(' ') + textOder(115, "Rnd");
    const std::pair<const char *, QString> muster[] = {{"txtFahrerL", mustername()},
                                                       {"txtRndL", QStringLiteral("00000.00")},
                                                       {"txtZeitL", QStringLiteral("00000.00")},
                                                       {"txtPlazierungL", QStringLiteral("00.")},
                                                       {"txtRndO", QStringLiteral("00000") + rnd},
                                                       {"txtZeitO", QStringLiteral("00000.00 s")},
                                                       {"txtFahrer", mustername()},
                                                       {"txtRunden", QStringLiteral("00000.00")},
                                                       {"txtZeit", QStringLiteral("0:00:00.0")},
                                                       {"txtPlazierung", QStringLiteral("00.")},
                                                       {"txtRckErster", QStringLiteral("-0000.00") + rnd},
                                                       {"txtRckNächster", QStringLiteral("-0000.00") + rnd},
                                                       {"txtDurchschnittsZeit", QStringLiteral("000.000")}};
    // Linear search by name; a name not in the table gets the four-digit pattern "0000".
    for (const auto &[name, text] : muster)
        if (qstrcmp(name, n) == 0)
            return text;
    return QStringLiteral("0000");
}

// Twips (the unit of the stored size and place) per pixel.
double twipsProPixel(const QWidget *w)
{
    const int dpi = w->logicalDpiX();
    // 1440 twips per inch: at 96 dpi one pixel is 15 twips, and a non-positive dpi falls back to
    // that same 15.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

QLabel *kopf(QWidget *eltern, const char *name, int nummer, const char *ersatz)
{
    // Caption comes from textOder with ersatz as fallback; every column header is bold.
    auto *l = new QLabel(textOder(nummer, ersatz), eltern);
    l->setObjectName(u8(name));
    l->setStyleSheet(QStringLiteral("font-weight: bold"));
    return l;
}
} // namespace

FrmStartaufstellung::FrmStartaufstellung(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmStartaufstellung"));
    // While shown, the window blocks input to all other windows of the application.
    setWindowModality(Qt::ApplicationModal);
    aufbauen();
    Startaufstellung &a = Aufstellung();
    // The Startaufstellung object reaches the window only through these callbacks, which all
    // capture this.
    a.geändert = [this] { anzeigen(); };
    a.geschlossen = [this] { hide(); };
    a.frage = [this](const QString &text, bool mitAbbrechen) { return frage(text, mitAbbrechen); };
    // Index 0 stays empty so that entry i belongs to lane row i; each list has nine entries.
    a.getippteKorrektur = [this] {
        QStringList runden{QString()}, zeiten{QString()};
        for (int i = 1; i <= 8; ++i) {
            runden << findChild<QLineEdit *>(nr("txtRndL", i))->text();
            zeiten << findChild<QLineEdit *>(nr("txtZeitL", i))->text();
        }
        return std::make_pair(runden, zeiten);
    };
    // The geometry is handed out in twips; grösseSetzen divides by the same factor to turn it back
    // into pixels.
    a.fensterGeometrie = [this] {
        const double f = twipsProPixel(this);
        return QRect(qRound(x() * f), qRound(y() * f), qRound(width() * f), qRound(height() * f));
    };
}

AufstellungAntwort FrmStartaufstellung::frage(const QString &text, bool mitAbbrechen)
{
    // The title is modT::versionText(); Cancel is offered only when mitAbbrechen is set.
    QMessageBox box(QMessageBox::Question, modT::versionText(), text,
                    mitAbbrechen ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                 : QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setObjectName(QStringLiteral("frageAufstellung"));
    // Enter and Escape fall on Cancel when it exists, else on No, so neither key answers Yes.
    box.setDefaultButton(mitAbbrechen ? QMessageBox::Cancel : QMessageBox::No);
    box.setEscapeButton(mitAbbrechen ? QMessageBox::Cancel : QMessageBox::No);
    const int r = box.exec();
    if (r == QMessageBox::Yes)
        return AufstellungAntwort::Ja;
    if (r == QMessageBox::No)
        return AufstellungAntwort::Nein;
    // Any result other than Yes or No, including closing the box, counts as Abbrechen.
    return AufstellungAntwort::Abbrechen;
}

void FrmStartaufstellung::aufbauen()
{
    // Grid: heat result at (0,0), standings at (0,1) over two rows, line-up and List1 sharing
    // (1,0), qualifying at (2,0), buttons at (2,1).
    auto *haupt = new QGridLayout(this);
    // heat result
    auto *erg = new QGroupBox(this);
    erg->setObjectName(QStringLiteral("frameErgebnis"));
    auto *eLay = new QGridLayout(erg);
    eLay->addWidget(kopf(erg, "lblKopfFahrerL", 114, "Fahrer"), 0, 1);
    eLay->addWidget(kopf(erg, "lblKopfRundenL", 198, "Runden "), 0, 2);
    eLay->addWidget(kopf(erg, "lblKopfZeitL", 116, "Zeit"), 0, 3);
    eLay->addWidget(kopf(erg, "lblKopfPlatzL", 152, "Platz"), 0, 4);
    eLay->addWidget(kopf(erg, "lblKopfGefahren", zusatztext::txtVorKorrektur, "gefahren"), 0, 5, 1, 2);
    // One row per lane 1 to 8: column 0 holds the lane label, columns 1 to 6 the boxes in the
    // order of the list below.
    for (int i = 1; i <= 8; ++i) {
        auto *l = new QLabel(erg);
        l->setObjectName(nr("lblSpurL", i));
        eLay->addWidget(l, i, 0);
        int spalte = 1;
        for (const char *n : {"txtFahrerL", "txtRndL", "txtZeitL", "txtPlazierungL", "txtRndO", "txtZeitO"}) {
            auto *e = new QLineEdit(erg);
            e->setObjectName(nr(n, i));
            // Click focus only, so Tab does not move through the result boxes.
            e->setFocusPolicy(Qt::ClickFocus);
            breiteFür(e, musterFür(n));
            // Only laps and time are correction boxes: they type in overwrite mode, pass their
            // keys through eventFilter and report every edit to KorrekturGeändert; anzeigen later
            // sets them read-only per row from editierbar.
            const bool korr = qstrcmp(n, "txtRndL") == 0 || qstrcmp(n, "txtZeitL") == 0;
            e->setReadOnly(!korr);
            if (korr) {
                setupfenster::überschreibend(e);
                e->installEventFilter(this);
                connect(e, &QLineEdit::textEdited, this, [] { Aufstellung().KorrekturGeändert(); });
            }
            eLay->addWidget(e, i, spalte++);
        }
    }
    haupt->addWidget(erg, 0, 0);
    // overall standing
    auto *ges = new QGroupBox(this);
    ges->setObjectName(QStringLiteral("frameGesamt"));
    auto *gLay = new QVBoxLayout(ges);
    auto *grid = new QTableWidget(ges);
    grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    // The standings grid is display only; anzeigen fills it cell by cell.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->hide();
    gLay->addWidget(grid);
    auto *info = new QLabel(ges);
    info->setObjectName(QStringLiteral("lblQualiInfo"));
    gLay->addWidget(info);
    // Spans rows 0 and 1 of column 1, beside both the heat result and the line-up.
    haupt->addWidget(ges, 0, 1, 2, 1);
    // line-up
    auto *auf = new QGroupBox(this);
    auf->setObjectName(QStringLiteral("frameAufstellung"));
    auto *aLay = new QGridLayout(auf);
    aLay->addWidget(kopf(auf, "lblKopfFahrer", 114, "Fahrer"), 0, 1);
    aLay->addWidget(kopf(auf, "lblKopfRunden", 198, "Runden "), 0, 2);
    aLay->addWidget(kopf(auf, "lblKopfZeit", 116, "Zeit"), 0, 3);
    aLay->addWidget(kopf(auf, "lblKopfPlatz", 152, "Platz"), 0, 4);
    aLay->addWidget(kopf(auf, "lblKopfErster", 117, "Erster"), 0, 5);
    aLay->addWidget(kopf(auf, "lblKopfNaechster", 118, "Nächster"), 0, 6);
    aLay->addWidget(kopf(auf, "lblKopfSchnitt", zusatztext::txtSchnitt, "Ø"), 0, 7);
    for (int i = 1; i <= 8; ++i) {
        auto *l = new QLabel(auf);
        l->setObjectName(nr("lblSpur", i));
        aLay->addWidget(l, i, 0);
        int spalte = 1;
        for (const char *n : {"txtFahrer", "txtRunden", "txtZeit", "txtPlazierung", "txtRckErster", "txtRckNächster",
                              "txtDurchschnittsZeit"}) {
            auto *e = new QLineEdit(auf);
            e->setObjectName(nr(n, i));
            // Line-up boxes are pure display and never take focus.
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            breiteFür(e, musterFür(n));
            aLay->addWidget(e, i, spalte++);
        }
    }
    haupt->addWidget(auf, 1, 0);
    // The result over all races takes the line-up's place (without the
    // line-up's caption above it: its first line names it).
    auto *list1 = new QListWidget(this);
    list1->setObjectName(QStringLiteral("List1"));
    list1->setFont(QFont(QStringLiteral("Courier New"), 8));
    list1->hide();
    // Shares the line-up's cell; anzeigen hides the line-up frame whenever List1 is shown.
    haupt->addWidget(list1, 1, 0);
    // qualifying
    auto *quali = new QGroupBox(this);
    quali->setObjectName(QStringLiteral("frameQuali"));
    auto *qLay = new QGridLayout(quali);
    auto *lst = new QListWidget(quali);
    lst->setObjectName(QStringLiteral("lstQuali"));
    qLay->addWidget(lst, 0, 0, 4, 1);
    auto *zufall = new QPushButton(quali);
    zufall->setObjectName(QStringLiteral("cmdZufall"));
    qLay->addWidget(zufall, 4, 0);
    auto *vorschlagKopf = setupfenster::benannt(new QLabel(quali), QStringLiteral("lblVorschlag"), 265, "Nächster Fahrer");
    qLay->addWidget(vorschlagKopf, 0, 1);
    auto *vorschlag = new QLineEdit(quali);
    vorschlag->setObjectName(QStringLiteral("txtVorschlag"));
    vorschlag->setReadOnly(true);
    qLay->addWidget(vorschlag, 1, 1);
    auto *ergKopf = setupfenster::benannt(new QLabel(quali), QStringLiteral("lblErgebnis"), 136, "Ergebnis");
    qLay->addWidget(ergKopf, 2, 1);
    auto *ergQ = new QLineEdit(quali);
    ergQ->setObjectName(QStringLiteral("txtErgQuali"));
    ergQ->setReadOnly(true);
    qLay->addWidget(ergQ, 3, 1);
    auto *qzeit = new QLineEdit(quali);
    qzeit->setObjectName(QStringLiteral("txtQZeit"));
    // The filter turns mouse presses on this box into txtQZeit_Click; it is not read-only, so a
    // qualifying time can be typed.
    qzeit->installEventFilter(this);
    qLay->addWidget(qzeit, 3, 2);
    auto *übQ = new QPushButton(quali);
    übQ->setObjectName(u8("cmdÜbQuali"));
    qLay->addWidget(übQ, 4, 2);
    haupt->addWidget(quali, 2, 0);
    // buttons and pause
    auto *knöpfe = new QWidget(this);
    auto *kLay = new QGridLayout(knöpfe);
    auto knopf = [&](const char *name, int zeile, int spalte) {
        auto *b = new QPushButton(knöpfe);
        b->setObjectName(u8(name));
        kLay->addWidget(b, zeile, spalte);
        return b;
    };
    // cmdStart and cmdStartTimer share cell (0,0); anzeigen shows each by its own flag.
    auto *start = knopf("cmdStart", 0, 0);
    auto *startTimer = knopf("cmdStartTimer", 0, 0);
    auto *chk = new QCheckBox(knöpfe);
    chk->setObjectName(QStringLiteral("chkStartMitCountdown"));
    chk->setText(QStringLiteral("-Start mit 3s Countdown"));
    kLay->addWidget(chk, 1, 0);
    auto *wdh = knopf("cmdWiederholen", 0, 1);
    auto *abbr = knopf("cmdAbbrechen", 0, 2);
    auto *über = knopf("cmdÜbernehmen", 1, 1);
    auto *halt = knopf("cmdZeitanhalten", 1, 2);
    auto *test = knopf("cmdTest", 2, 0);
    auto *testzeit = new QLineEdit(knöpfe);
    testzeit->setObjectName(QStringLiteral("txtTestzeit"));
    kLay->addWidget(testzeit, 2, 1);
    auto *drucken = knopf("cmdDrucken", 2, 2);
    auto *ausw = knopf("cmdAuswertung", 3, 2);
    auto *rest = new QLabel(knöpfe);
    rest->setObjectName(QStringLiteral("lblrest"));
    // lblrest and lblKommarunden share cell (3,0) and are shown by separate flags.
    kLay->addWidget(rest, 3, 0);
    auto *komma = setupfenster::benannt(new QLabel(knöpfe), QStringLiteral("lblKommarunden"), 270,
                                        "Bitte Kommarunden eingeben");
    komma->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    kLay->addWidget(komma, 3, 0);
    auto *pause = new QLineEdit(knöpfe);
    pause->setObjectName(QStringLiteral("txtVorgabePause"));
    kLay->addWidget(pause, 3, 1);
    auto *zahl = new QLabel(QStringLiteral("0"), knöpfe);
    zahl->setObjectName(QStringLiteral("lblZahl"));
    // Large centred number used for the countdown display; its text and visibility come from
    // Ansicht.
    zahl->setFont(QFont(QStringLiteral("Arial"), 72));
    zahl->setAlignment(Qt::AlignCenter);
    kLay->addWidget(zahl, 4, 0, 1, 3);
    haupt->addWidget(knöpfe, 2, 1);

    Startaufstellung &a = Aufstellung();
    // The handlers capture a reference to the object returned by Aufstellung(), not the window.
    connect(start, &QPushButton::clicked, this, [&a] { a.cmdStart_Click(); });
    connect(startTimer, &QPushButton::clicked, this, [&a] { a.cmdStartTimer_Click(); });
    // While anzeigen fills the dialog, a click is not forwarded, so setting the box from Ansicht
    // does not report back a change.
    connect(chk, &QCheckBox::clicked, this, [this, &a](bool an) {
        if (!m_füllen)
            a.chkStartMitCountdown_Click(an);
    });
    connect(wdh, &QPushButton::clicked, this, [&a] { a.cmdWiederholen_Click(); });
    connect(abbr, &QPushButton::clicked, this, [&a] { a.cmdAbbrechen_Click(); });
    // Gathers the same nine-entry lists as getippteKorrektur (index 0 empty) and hands them to the
    // take-over.
    connect(über, &QPushButton::clicked, this, [this, &a] {
        QStringList runden{QString()}, zeiten{QString()};
        for (int i = 1; i <= 8; ++i) {
            runden << findChild<QLineEdit *>(nr("txtRndL", i))->text();
            zeiten << findChild<QLineEdit *>(nr("txtZeitL", i))->text();
        }
        a.cmdÜbernehmen_Click(runden, zeiten);
    });
    connect(halt, &QPushButton::clicked, this, [&a] { a.cmdZeitanhalten_Click(); });
    connect(test, &QPushButton::clicked, this, [&a] { a.cmdTest_Click(); });
    connect(testzeit, &QLineEdit::textEdited, this, [&a](const QString &t) { a.txtTestzeit_Change(t); });
    connect(pause, &QLineEdit::textEdited, this, [&a](const QString &t) { a.txtVorgabePause_Change(t); });
    connect(drucken, &QPushButton::clicked, this, [&a] { a.cmdDrucken_Click(); });
    connect(ausw, &QPushButton::clicked, this, [&a] { a.cmdAuswertung_Click(); });
    connect(lst, &QListWidget::itemClicked, this, [&a](QListWidgetItem *it) { a.lstQuali_Click(it->text()); });
    connect(zufall, &QPushButton::clicked, this, [&a] { a.cmdZufall_Click(); });
    // Reads the qualifying time box's text at the moment of the click.
    connect(übQ, &QPushButton::clicked, this, [qzeit, &a] { a.cmdÜbQuali_Click(qzeit->text()); });
}

void FrmStartaufstellung::zeigen()
{
    // sicher runs the steps under the "Show " context; grösseSetzen comes after Aktivieren so it
    // works with the view state Aktivieren leaves.
    sicher(tag + QStringLiteral("Show "), [this] {
        show();
        raise();
        activateWindow();
        Aufstellung().Aktivieren();
        grösseSetzen();
    });
}

// The first line-up is compact; afterwards the stored size and place, but
// never smaller than the content needs.
void FrmStartaufstellung::grösseSetzen()
{
    const AufstellungAnsicht &v = Aufstellung().Ansicht;
    // Activating the layout first makes minimumSizeHint reflect the widgets currently shown.
    if (layout())
        layout()->activate();
    const QSize mindest = minimumSizeHint();
    if (v.erstAufstellung) {
        resize(mindest);
        return;
    }
    // Stored values are twips; e.g. a stored width of 9000 at 96 dpi becomes 600 px, then grows to
    // the minimum size if smaller.
    if (v.geometrie.isValid()) {
        const double f = twipsProPixel(this);
        const QRect g(qRound(v.geometrie.left() / f), qRound(v.geometrie.top() / f), qRound(v.geometrie.width() / f),
                      qRound(v.geometrie.height() / f));
        resize(g.size().expandedTo(mindest));
        // A place off every screen is not taken.
        if (QGuiApplication::screenAt(g.topLeft()))
            move(g.topLeft());
        return;
    }
    // No stored geometry: the current size is kept but grown to the minimum.
    resize(size().expandedTo(mindest));
}

void FrmStartaufstellung::anzeigen()
{
    // Set outside sicher and cleared after it, so the countdown checkbox handler ignores changes
    // for the whole fill.
    m_füllen = true;
    sicher(tag + QStringLiteral("Anzeige "), [this] {
        const AufstellungAnsicht &v = Aufstellung().Ansicht;
        // Small lookups by object name; each assumes the widget built in aufbauen exists.
        auto w = [this](const QString &n) { return findChild<QWidget *>(n); };
        auto knopf = [this](const char *n) { return findChild<QPushButton *>(u8(n)); };
        auto zeile = [this](const char *n, int i) { return findChild<QLineEdit *>(nr(n, i)); };
        auto sicht = [&](const char *n, bool an) { w(u8(n))->setVisible(an); };
        setWindowTitle(v.titel);
        QString st = v.startText;
        knopf("cmdStart")->setText(st);
        // Timer button caption is the start text without the mnemonic ampersand plus " 3s", e.g.
        // "&Start" gives "Start 3s".
        knopf("cmdStartTimer")->setText(QString(st).remove(QLatin1Char('&')) + QStringLiteral(" 3s"));
        sicht("cmdStart", v.startSichtbar);
        sicht("cmdStartTimer", v.startTimerSichtbar);
        sicht("chkStartMitCountdown", v.chkCountdownSichtbar);
        findChild<QCheckBox *>(QStringLiteral("chkStartMitCountdown"))->setChecked(v.chkCountdown);
        knopf("cmdWiederholen")->setText(textOder(253, "Lauf &Wiederholen"));
        sicht("cmdWiederholen", v.wiederholenSichtbar);
        knopf("cmdAbbrechen")->setText(textOder(13, "&Abbrechen"));
        sicht("cmdAbbrechen", v.abbrechenSichtbar);
        knopf("cmdÜbernehmen")->setText(textOder(28, "&Übernehmen"));
        sicht("cmdÜbernehmen", v.übernehmenSichtbar);
        knopf("cmdZeitanhalten")->setText(v.zeitanhaltenText);
        sicht("cmdZeitanhalten", v.zeitanhaltenSichtbar);
        findChild<QLabel *>(QStringLiteral("lblrest"))->setText(v.rest);
        sicht("lblrest", v.restSichtbar);
        auto *pause = findChild<QLineEdit *>(QStringLiteral("txtVorgabePause"));
        // A box the user is typing in keeps its text; the same holds for the test time below.
        if (!pause->hasFocus())
            pause->setText(v.vorgabePause);
        sicht("txtVorgabePause", v.vorgabePauseSichtbar);
        sicht("lblKommarunden", v.kommarundenSichtbar);
        knopf("cmdTest")->setText(v.testText);
        sicht("cmdTest", v.testSichtbar);
        auto *testzeit = findChild<QLineEdit *>(QStringLiteral("txtTestzeit"));
        if (!testzeit->hasFocus())
            testzeit->setText(v.testzeit);
        // The test time box is shown and hidden together with the test button.
        sicht("txtTestzeit", v.testSichtbar);
        knopf("cmdDrucken")->setText(textOder(163, "Drucken"));
        sicht("cmdDrucken", v.druckenSichtbar);
        // An empty auswertungText falls back to the catalog caption.
        knopf("cmdAuswertung")->setText(v.auswertungText.isEmpty() ? textOder(172, "&Daten Auswertung") : v.auswertungText);
        sicht("cmdAuswertung", v.auswertungSichtbar);
        findChild<QLabel *>(QStringLiteral("lblZahl"))->setText(v.zahl);
        sicht("lblZahl", v.zahlSichtbar);
        // panels
        auto *erg = findChild<QGroupBox *>(QStringLiteral("frameErgebnis"));
        erg->setTitle(v.ergebnisTitel);
        erg->setVisible(v.ergebnisRahmen);
        auto *ges = findChild<QGroupBox *>(QStringLiteral("frameGesamt"));
        ges->setTitle(v.gesamtTitel);
        // The standings frame also stays visible during qualifying, since lblQualiInfo sits in it.
        ges->setVisible(v.gesamtRahmen || v.quali);
        auto *auf = findChild<QGroupBox *>(QStringLiteral("frameAufstellung"));
        auf->setTitle(v.aufstellungTitel);
        // The line-up frame yields to List1 when List1 is shown.
        auf->setVisible(v.aufstellungRahmen && !v.list1Sichtbar);
        // headers
        auto kopfSicht = [this](const char *n, bool an) { findChild<QLabel *>(u8(n))->setVisible(an); };
        // On the first line-up only driver names are shown, so the laps, time and place headers
        // stay hidden.
        const bool mitWerten = !v.erstAufstellung;
        for (const char *n : {"lblKopfRunden", "lblKopfZeit", "lblKopfPlatz"})
            kopfSicht(n, mitWerten);
        kopfSicht("lblKopfErster", mitWerten && v.lückenKöpfeSichtbar);
        kopfSicht("lblKopfNaechster", mitWerten && v.lückenKöpfeSichtbar);
        kopfSicht("lblKopfSchnitt", mitWerten && v.schnittSichtbar);
        // The heat result's laps header turns red when rundenKopfRot is set.
        findChild<QLabel *>(QStringLiteral("lblKopfRundenL"))
            ->setStyleSheet(v.rundenKopfRot ? QStringLiteral("font-weight: bold; color: red")
                                            : QStringLiteral("font-weight: bold"));
        for (int i = 1; i <= 8; ++i) {
            // Ansicht rows are indexed 1 to 8 like the widgets; entry 0 is not read here.
            const LaufErgebnisZeile &e = v.ergebnis[size_t(i)];
            auto *l = findChild<QLabel *>(nr("lblSpurL", i));
            l->setText(e.Spur);
            färben(l, e.FarbeHintergrund, e.FarbeVordergrund);
            l->setVisible(e.sichtbar);
            const std::pair<const char *, QString> werte[] = {{"txtFahrerL", e.Fahrer}, {"txtRndL", e.Runden},
                                                              {"txtZeitL", e.Zeit},     {"txtPlazierungL", e.Platzierung},
                                                              {"txtRndO", e.RundenOrg}, {"txtZeitO", e.ZeitOrg}};
            for (const auto &[n, text] : werte) {
                QLineEdit *box = zeile(n, i);
                // A correction being typed stays until it is taken over.
                const bool korrektur = qstrcmp(n, "txtRndL") == 0 || qstrcmp(n, "txtZeitL") == 0;
                // Correction boxes keep a typed value while the take-over button is visible; other
                // boxes are written only when the text differs, leaving unchanged boxes untouched.
                if (!(korrektur && v.übernehmenSichtbar) && box->text() != text)
                    box->setText(text);
                box->setVisible(e.sichtbar);
            }
            // Red background marks the lap value of a row; an empty style sheet restores the
            // default.
            zeile("txtRndL", i)->setStyleSheet(e.RundenRot ? QStringLiteral("background: red") : QString());
            zeile("txtRndL", i)->setReadOnly(!e.editierbar);
            zeile("txtZeitL", i)->setReadOnly(!e.editierbar);
            const AufstellungZeile &a = v.aufstellung[size_t(i)];
            auto *la = findChild<QLabel *>(nr("lblSpur", i));
            la->setText(a.Spur);
            färben(la, a.FarbeHintergrund, a.FarbeVordergrund);
            // A line-up row's widgets appear only if the row is visible and the line-up frame is
            // enabled.
            la->setVisible(a.sichtbar && v.aufstellungRahmen);
            // Third value is each column's own visibility condition, combined below with the row
            // and frame flags.
            const std::tuple<const char *, QString, bool> auf2[] = {
                {"txtFahrer", a.Fahrer, true},
                {"txtRunden", a.Runden, !v.erstAufstellung},
                {"txtZeit", a.Zeit, !v.erstAufstellung},
                {"txtPlazierung", a.Platzierung, !v.erstAufstellung},
                {"txtRckErster", a.RckErster, a.RckErsterSichtbar && v.lückenKöpfeSichtbar},
                {"txtRckNächster", a.RckNächster, a.RckNächsterSichtbar && v.lückenKöpfeSichtbar},
                {"txtDurchschnittsZeit", a.Durchschnitt, a.DurchschnittSichtbar}};
            for (const auto &[n, text, an] : auf2) {
                QLineEdit *box = zeile(n, i);
                if (box->text() != text)
                    box->setText(text);
                box->setVisible(a.sichtbar && an && v.aufstellungRahmen);
            }
        }
        auto *list1 = findChild<QListWidget *>(QStringLiteral("List1"));
        // List1 is refilled completely on every redraw.
        list1->clear();
        list1->addItems(v.list1);
        list1->setVisible(v.list1Sichtbar);
        {
            const QFontMetrics fm(list1->font());
            int breit = 0;
            for (const QString &z : v.list1)
                breit = std::max(breit, fm.horizontalAdvance(z));
            // Minimum width is the longest line plus frames, scrollbar and 8 px; height fits the
            // line count plus one, capped at twelve lines, e.g. 5 lines give 6 line heights and 20
            // lines give 12.
            list1->setMinimumWidth(breit + 2 * list1->frameWidth() + list1->verticalScrollBar()->sizeHint().width()
                                   + 8);
            list1->setMinimumHeight(fm.height() * std::min<int>(int(v.list1.size()) + 1, 12) + 2 * list1->frameWidth());
        }
        auto *grid = findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
        grid->clear();
        // Rows follow the entries and columns the longest entry, so cells beyond a shorter row's
        // end stay empty.
        grid->setRowCount(int(v.gesamt.size()));
        int spalten = 0;
        for (const QStringList &z : v.gesamt)
            spalten = std::max<int>(spalten, int(z.size()));
        grid->setColumnCount(spalten);
        for (int r = 0; r < int(v.gesamt.size()); ++r)
            for (int c = 0; c < int(v.gesamt[size_t(r)].size()); ++c)
                grid->setItem(r, c, new QTableWidgetItem(v.gesamt[size_t(r)].at(c)));
        // A negative or out-of-range marked row selects nothing.
        if (v.markierteZeile >= 0 && v.markierteZeile < grid->rowCount())
            grid->selectRow(v.markierteZeile);
        grid->resizeColumnsToContents();
        {
            // The grid shows every column whole and up to twelve rows.
            int breit = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
            for (int c = 0; c < grid->columnCount(); ++c)
                breit += grid->columnWidth(c);
            int hoch = 2 * grid->frameWidth();
            for (int r = 0; r < std::min(grid->rowCount(), 12); ++r)
                hoch += grid->rowHeight(r);
            grid->setMinimumSize(breit, hoch);
        }
        // qualifying
        sicht("frameQuali", v.quali);
        findChild<QLabel *>(QStringLiteral("lblQualiInfo"))->setText(v.qualiInfo);
        sicht("lblQualiInfo", v.quali);
        auto *lst = findChild<QListWidget *>(QStringLiteral("lstQuali"));
        QStringList bisher;
        for (int i = 0; i < lst->count(); ++i)
            bisher << lst->item(i)->text();
        // The list is rebuilt only when its texts differ, so an unchanged list keeps its selection
        // and scroll position.
        if (bisher != v.lstQuali) {
            lst->clear();
            lst->addItems(v.lstQuali);
        }
        knopf("cmdZufall")->setText(textOder(254, "&Zufallsgenerator"));
        sicht("cmdZufall", v.zufallSichtbar);
        findChild<QLineEdit *>(QStringLiteral("txtVorschlag"))->setText(v.vorschlag);
        findChild<QLineEdit *>(QStringLiteral("txtErgQuali"))->setText(v.ergQuali);
        auto *qzeit = findChild<QLineEdit *>(QStringLiteral("txtQZeit"));
        // While the qualifying take-over button is visible, a typed time is left in place.
        if (!v.übQualiSichtbar)
            qzeit->setText(v.qZeit);
        sicht("txtErgQuali", v.qErgebnisSichtbar);
        sicht("txtQZeit", v.qErgebnisSichtbar);
        sicht("lblErgebnis", v.qErgebnisSichtbar);
        knopf("cmdÜbQuali")->setText(textOder(255, "Übernehmen"));
        sicht("cmdÜbQuali", v.übQualiSichtbar);
    });
    m_füllen = false;
}

void FrmStartaufstellung::keyPressEvent(QKeyEvent *e)
{
    // F6 is consumed here and in eventFilter and does nothing in this window.
    if (e->key() == Qt::Key_F6)
        return; // swallowed here
    // Enter presses the button that has the focus, else the take-over of a
    // typed correction, else the visible start button; Escape abandons
    // (which asks first).
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        auto *fokus = qobject_cast<QPushButton *>(focusWidget());
        auto *über = findChild<QPushButton *>(u8("cmdÜbernehmen"));
        auto *start = findChild<QPushButton *>(QStringLiteral("cmdStart"));
        auto *startTimer = findChild<QPushButton *>(QStringLiteral("cmdStartTimer"));
        // focusWidget may be no button at all, in which case the cast yields null and the next
        // choices apply; the timer start wins over the plain start.
        if (fokus && fokus->isVisible())
            fokus->click();
        else if (über->isVisible())
            über->click();
        else if (startTimer->isVisible())
            startTimer->click();
        else if (start->isVisible())
            start->click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        auto *abbr = findChild<QPushButton *>(QStringLiteral("cmdAbbrechen"));
        // Escape does nothing when the abandon button is hidden.
        if (abbr->isVisible())
            abbr->click();
        return;
    }
    // When fahrstromTaste returns true the key is consumed; otherwise it goes to the default
    // handling.
    if (setupfenster::fahrstromTaste(e->key(), tag))
        return;
    QWidget::keyPressEvent(e);
}

bool FrmStartaufstellung::eventFilter(QObject *o, QEvent *e)
{
    // Applies to the correction boxes and txtQZeit, the widgets this window filters; F6 and keys
    // taken by fahrstromTaste never reach them.
    if (e->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_F6)
            return true;
        if (setupfenster::fahrstromTaste(static_cast<QKeyEvent *>(e)->key(), tag))
            return true;
        // Other keys pass through überschreibenFiltern for overwrite typing and are then left to
        // the normal handling.
        setupfenster::überschreibenFiltern(o, e);
    }
    // The mouse press is reported but not consumed, so the box still takes focus and places the
    // cursor.
    if (e->type() == QEvent::MouseButtonPress && o->objectName() == QLatin1String("txtQZeit"))
        Aufstellung().txtQZeit_Click();
    return QWidget::eventFilter(o, e);
}

// Ignoring the event makes the title bar's close do nothing; the window hides through the
// geschlossen callback.
void FrmStartaufstellung::closeEvent(QCloseEvent *e)
{
    // The window closes only through its buttons.
    e->ignore();
}

FrmStartaufstellung *AufstellungFenster()
{
    // QPointer becomes null if the window is destroyed, so the next call creates a fresh one; the
    // window has no parent.
    static QPointer<FrmStartaufstellung> f;
    if (!f)
        f = new FrmStartaufstellung(nullptr);
    return f;
}
