/*
 * Shows the race window: one panel of labels and a lap list for each lane, plus race-wide times, a
 * progress bar, message lines, a qualifying list and action buttons. The layout comes from a grid
 * derived from the window size (fensterRaster fills RennFenster, then panelZeile or panelSpalte
 * places each lane in row or column mode). aktualisieren copies the Anzeige model into the widgets
 * and redoes layout or font fitting only when the layout or font key built from the current state
 * has changed. Changes to the model arrive through AnzeigeBeobachter and are merged into one
 * deferred update, while keys and mouse presses are passed on to Steuerung.
 */
#include "race/fenster/frmRennFenster.h"

#include "shell/Einstellungen.h"
#include "race/RennAnzeige.h"
#include "race/Rennablauf.h"
#include "race/Rundenzaehlung.h"
#include "shell/fenster/frmB.h"
#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"
#include "race/RennTexte.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {
QColor farbe(int32_t win)
{
    return QColor::fromRgb(WinFarbeZuRgb(win));
}

// Sets foreground and background for both label roles (WindowText/Window) and edit or list roles
// (Text/Base), so the same call colours labels and lists alike.
void farbenSetzen(QWidget *w, int32_t vorder, int32_t hinter)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, farbe(vorder));
    p.setColor(QPalette::Text, farbe(vorder));
    p.setColor(QPalette::Window, farbe(hinter));
    p.setColor(QPalette::Base, farbe(hinter));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Writes only on change, avoiding repaints when the model repeats the same text on every update.
void text(QLabel *l, const QString &t)
{
    if (l->text() != t)
        l->setText(t);
}

void sichtbar(QWidget *w, bool an)
{
    // Compares with isVisibleTo the parent rather than isVisible, so the check also works while
    // the whole window is hidden and does not call setVisible on every update.
    if (w->isVisibleTo(w->parentWidget()) != an)
        w->setVisible(an);
}

void punkt(QWidget *w, double pt, bool fett = false)
{
    QFont f = w->font();
    // The small-font setting overrides every requested size with 8 points, not bold.
    if (frmA.KleineSchrift) {
        pt = 8;
        fett = false;
    }
    // The font is touched only when size or weight differ, so repeated updates cause no relayout
    // of the text.
    if (f.pointSizeF() != pt || f.bold() != fett) {
        f.setPointSizeF(pt);
        f.setBold(fett);
        w->setFont(f);
    }
}

// Largest point size of bold "Arial" at which `muster` fits the control
// (frmB.MaxSchrift; the search starts at 8 points).
double passend(const QWidget *w, const QString &muster, double hoeheAnteil = 1.0)
{
    // The field is measured from the widget's current geometry, so this must run after layoutNeu
    // has placed the widget.
    frmB::Feld f = frmB::feldAus(w);
    // Every call in this file uses the full height, since none passes hoeheAnteil.
    int h = int(f.höhe * hoeheAnteil), b = f.breite;
    frmB::schriftGroesseSetzen(8);
    return frmB::MaxSchrift(muster, h, b, QStringLiteral("Arial"), true, 8);
}

// The window grid (Fenstergrösse): the layout measures of the race window
// members from the window's inner size.
void fensterRaster(int W, int H)
{
    // The grid was laid out in twips; 15 twips make one pixel.
    constexpr int twip = 15;
    RennFensterDaten &f = RennFenster;
    const int n = std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren);
    f.Hintergrund = frmA.parFarbeHiGruRennfenster;
    // Example for a 1024 x 768 window with 4 lanes: grid height 768 / 7 = 109 and grid width 1024
    // / 8 = 128; 100 / twip is the integer 6, so a row is 1024 - 128 - 6 = 890 wide.
    f.FensterRasterHöhe = H / 7;
    f.FensterRasterBreite = W / 8;
    f.SpurZeilenBreite = W - f.FensterRasterBreite - 100 / twip;
    // Rows share five grid heights and are capped at 2000 twips: 5 * 109 / 4 = 136 is capped to
    // 133 in the example. The lower limit of 1 keeps later divisions and sizes positive.
    f.SpurZeilenHöhe = std::max(1, std::min(5 * f.FensterRasterHöhe / n, 2000 / twip));
    // In the example (1024 - 128) / 4 - 6 = 218 is capped at 2500 / 15 = 166 pixels per column.
    f.SpurSpaltenBreite = std::max(1, std::min((W - f.FensterRasterBreite) / n - 100 / twip, 2500 / twip));
    f.SpurSpaltenHöhe = 5 * f.FensterRasterHöhe;
    // Buttons sit on a five-column grid and fill 95 percent of a cell: 204 and 193 pixels wide for
    // a 1024-pixel window.
    f.ButtonRaster = W / 5;
    f.ButtonBreite = int(0.95 * f.ButtonRaster);
    f.ButtonHöhe = f.FensterRasterHöhe / 3;
    // The unit cell the panels are laid out in: a column is 20 cells high, and a row is 15 cells
    // wide and 9 high (59 x 14 pixels in the example).
    if (frmA.parSpaltenAnzeige) {
        f.TeilBreite = f.SpurSpaltenBreite;
        f.TeilHöhe = std::max(1, f.SpurSpaltenHöhe / 20);
    } else {
        f.TeilBreite = std::max(1, f.SpurZeilenBreite / 15);
        f.TeilHöhe = std::max(1, f.SpurZeilenHöhe / 9);
    }
}

QRect feld(double x, double y, double b, double h)
{
    // Coordinates are truncated to whole pixels and width and height never drop below 1, so even a
    // tiny window produces valid geometries.
    return QRect(int(x), int(y), std::max(1, int(b)), std::max(1, int(h)));
}
} // namespace

FrmRennFenster::FrmRennFenster(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRennFenster"));
    setWindowTitle(QStringLiteral("Zirkotak"));
    setFocusPolicy(Qt::StrongFocus);
    for (int s = 1; s <= MaxSpuren; ++s) {
        // Panels are indexed by lane number from 1.
        Panel &p = m_panel[size_t(s)];
        const QString n = QStringLiteral("_%1").arg(s);
        p.lblSpur = label(QStringLiteral("lblSpur") + n, this);
        p.lblSpurNr = label(QStringLiteral("lblSpurNr") + n, this);
        p.lblSpurNr->setFrameShape(QFrame::Box);
        p.lblSpurNr->setWordWrap(true);
        p.lblRunden = label(QStringLiteral("lblRunden") + n, this);
        // Clicks on the laps and place labels are caught in eventFilter.
        p.lblRunden->installEventFilter(this);
        p.lblTextRunden = label(QStringLiteral("lblTextRunden") + n, this);
        p.lblZeit = label(QStringLiteral("lblZeit") + n, this);
        p.lblTextZeit = label(QStringLiteral("lblTextZeit") + n, this);
        p.lblPosition = label(QStringLiteral("lblPosition") + n, this);
        p.lblPosition->installEventFilter(this);
        p.lblTextPos = label(QStringLiteral("lblTextPos") + n, this);
        p.lblName = label(QStringLiteral("lblName") + n, this);
        p.lblAuto = label(QStringLiteral("lblAuto") + n, this);
        p.lblBestzeit = label(QStringLiteral("lblBestzeit") + n, this);
        p.lblTotalZeit = label(QStringLiteral("lblTotalZeit") + n, this);
        p.List = new QListWidget(this);
        p.List->setObjectName(QStringLiteral("List") + n);
        // The lap lists never take focus or selection, so keystrokes keep going to the window and
        // reach Steuerung.
        p.List->setFocusPolicy(Qt::NoFocus);
        p.List->setSelectionMode(QAbstractItemView::NoSelection);
        p.List->setUniformItemSizes(true);
    }
    lblBahndaten = label(QStringLiteral("lblBahndaten"), this);
    lblZeitDauer = label(QStringLiteral("lblZeitDauer"), this);
    lblrest = label(QStringLiteral("lblrest"), this);
    lblTextRest = label(QStringLiteral("lblTextRest"), this);
    lblVorgabe = label(QStringLiteral("lblVorgabe"), this);
    lblTextVorgabe = label(QStringLiteral("lblTextVorgabe"), this);
    lblMeldung = label(QStringLiteral("lblMeldung"), this);
    lblMeldungZeit = label(QStringLiteral("lblMeldungZeit"), this);
    lblMeldezeile = label(QStringLiteral("lblMeldezeile"), this);
    lblMeldezeile->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblMeldezeile->setWordWrap(true);
    lblQualiBestzeit = label(QStringLiteral("lblQualiBestzeit"), this);
    BarRennen = new QProgressBar(this);
    BarRennen->setObjectName(QStringLiteral("BarRennen"));
    BarRennen->setOrientation(Qt::Vertical);
    BarRennen->setTextVisible(false);
    lstQuali = new QListWidget(this);
    lstQuali->setObjectName(QStringLiteral("lstQuali"));
    lstQuali->setFocusPolicy(Qt::NoFocus);
    // The action buttons start hidden; aktualisieren shows each one only when the model says so.
    cmdChaos = knopf(QStringLiteral("cmdChaos"));
    cmdAuswertung = knopf(QStringLiteral("cmdAuswertung"));
    cmdabbrechen = knopf(QStringLiteral("cmdabbrechen"));
    cmdweiter = knopf(QStringLiteral("cmdweiter"));
    cmdFahrstrom = knopf(QStringLiteral("cmdFahrstrom"));
    cmdStrafe = knopf(QStringLiteral("cmdStrafe"));
    connect(cmdChaos, &QPushButton::clicked, this, [] { Steuerung().ChaosAuslösen(); });
    connect(cmdAuswertung, &QPushButton::clicked, this, [] { Steuerung().AuswertungÖffnen(); });
    connect(cmdabbrechen, &QPushButton::clicked, this, [] { Steuerung().AbbrechenMitRückfrage(); });
    connect(cmdweiter, &QPushButton::clicked, this, [] { Steuerung().Weiter(); });
    connect(cmdFahrstrom, &QPushButton::clicked, this, [] { Steuerung().FahrstromUmschalten(); });
    connect(cmdStrafe, &QPushButton::clicked, this, [] { Steuerung().StrafdialogÖffnen(); });

    // Every change to the model only schedules an update; see späterAktualisieren.
    AnzeigeBeobachter = [this] { späterAktualisieren(); };
    // When the text catalogue changes, the race texts are rebuilt before the window is redrawn.
    modT::fensterAnmelden(this, [this] {
        Steuerung().TextInit();
        aktualisieren();
    });
    resize(1024, 768);
}

FrmRennFenster::~FrmRennFenster()
{
    // Clears the model's hook so it no longer calls into this window.
    AnzeigeBeobachter = nullptr;
}

QLabel *FrmRennFenster::label(const QString &name, QWidget *eltern)
{
    auto *l = new QLabel(eltern);
    l->setObjectName(name);
    // Names, cars, lane captions and track names are typed by the user: shown
    // as typed, never read as markup ("<Tom>" would vanish).
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    // The fonts are fitted in bold "Arial" (frmB measures in it).
    l->setFont(QFont(QStringLiteral("Arial")));
    l->setText(QStringLiteral(" "));
    return l;
}

QPushButton *FrmRennFenster::knopf(const QString &name)
{
    auto *b = new QPushButton(this);
    b->setObjectName(name);
    b->hide();
    return b;
}

void FrmRennFenster::späterAktualisieren()
{
    // Many model changes within one pass of the event loop lead to a single aktualisieren: the
    // first schedules a zero-delay timer and the rest return here until that timer has run.
    if (m_ausstehend)
        return;
    m_ausstehend = true;
    QTimer::singleShot(0, this, [this] {
        m_ausstehend = false;
        aktualisieren();
    });
}

// ------------------------------------------------------------ layout

void FrmRennFenster::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutNeu();
}

void FrmRennFenster::layoutNeu()
{
    sicher(QStringLiteral("frmRennFenster.Fenstergroesse "), [this] {
        // The grid is recomputed first because both panel functions and every geometry below read
        // it from RennFenster.
        fensterRaster(width(), height());
        const RennFensterDaten &f = RennFenster;
        farbenSetzen(this, 0, frmA.parFarbeHiGruRennfenster);
        for (int s = 1; s <= MaxSpuren; ++s)
            frmA.parSpaltenAnzeige ? panelSpalte(s) : panelZeile(s);
        const int W = width();
        const double frh = f.FensterRasterHöhe, frb = f.FensterRasterBreite;
        BarRennen->setGeometry(feld(W - frb + frb / 4, frh, frb / 2, 4 * frh));
        const double panelBreite = frmA.parSpaltenAnzeige ? W - frb : f.SpurZeilenBreite;
        lblBahndaten->setGeometry(feld(5, 0, panelBreite * 0.7, frh / 4));
        farbenSetzen(lblBahndaten, frmA.parFarbeVoGruRennfBahndaten, frmA.parFarbeHiGruRennfBahndaten);
        lblZeitDauer->setGeometry(feld(W - frb * 2.2, 0, frb * 2.1, frh / 2));
        lblrest->setGeometry(feld(W - frb, 5 * frh, frb - 5, frh / 2));
        lblVorgabe->setGeometry(feld(W - frb, 5.5 * frh, frb - 5, frh / 2));
        for (QLabel *l : {lblZeitDauer, lblrest, lblVorgabe})
            farbenSetzen(l, frmA.parFarbeVoGruRennfZeit, frmA.parFarbeHiGruRennfZeit);
        lblVorgabe->setWordWrap(true);
        const double br = f.ButtonRaster, bb = f.ButtonBreite, bh = std::max(20, f.ButtonHöhe);
        const double knopfOben = 6.375 * frh;
        // The buttons share three slots: cmdAuswertung, cmdweiter and cmdStrafe all sit at 2 * br,
        // and cmdChaos and cmdFahrstrom at 3 * br; which of them show is decided by the model's
        // visibility flags in aktualisieren.
        cmdChaos->setGeometry(feld(3 * br, knopfOben, bb, bh));
        cmdAuswertung->setGeometry(feld(2 * br, knopfOben, bb, bh));
        cmdabbrechen->setGeometry(feld(4 * br, knopfOben, bb, bh));
        cmdweiter->setGeometry(feld(2 * br, knopfOben, bb, bh));
        cmdFahrstrom->setGeometry(feld(3 * br, knopfOben, bb, bh));
        cmdStrafe->setGeometry(feld(2 * br, knopfOben, bb, bh));
        for (QPushButton *b : {cmdChaos, cmdAuswertung, cmdabbrechen, cmdweiter, cmdFahrstrom, cmdStrafe})
            punkt(b, 10);
        lblMeldung->setGeometry(feld(7, 6 * frh, 2 * bb, 0.36 * frh));
        punkt(lblMeldung, 18);
        RennFenster.MerkenFensterSchrift = lblMeldung->font().family();
        RennFenster.MerkenFensterSchriftgröße = 18;
        // The message time takes the last 47 pixels of the message line's width.
        lblMeldungZeit->setGeometry(feld(7 + 2 * bb - 47, 6 * frh, 47, 25));
        lblMeldezeile->setGeometry(feld(7, 6.4 * frh, 2 * br - 14, 0.55 * frh));
        lstQuali->setGeometry(feld(W - frb * 3.2, frh, frb * 2, 2 * std::max(1, f.SpurZeilenHöhe)));
        lblQualiBestzeit->setGeometry(feld(W - frb * 3.2, frh / 2, frb * 2, frh / 2));
        // The key is stored here so the aktualisieren called below does not lay the window out a
        // second time.
        m_layoutSchlüssel = layoutSchlüssel();
        m_schriftSchlüssel.clear(); // the fonts follow at the next update
    });
    // Runs after the layout so the fonts are refitted and the contents redrawn at the new sizes.
    aktualisieren();
}

void FrmRennFenster::panelZeile(int s)
{
    const RennFensterDaten &f = RennFenster;
    const int n = std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren);
    const double zh = f.SpurZeilenHöhe, tb = f.TeilBreite, th = f.TeilHöhe;
    // Rows are centred vertically in the five grid heights when they fit. In the example, 545 - 4
    // * (133 + 5) = -7, so the offset is clamped to 0 and row s starts at (s - 1) * 138 + 5 + 54.5
    // pixels.
    const double versatz = (5.0 * f.FensterRasterHöhe - n * (zh + 5)) / 2.0;
    const double oben = (s - 1) * zh + 5.0 * s + f.FensterRasterHöhe / 2.0 + std::max(0.0, versatz);
    const double links = 5;
    Panel &p = m_panel[size_t(s)];
    p.lblSpur->setGeometry(feld(links, oben, f.SpurZeilenBreite, zh));
    // From here on, horizontal positions are in unit widths: lane number and place at 0.25, laps
    // at 1.5, time at 5.25, lap list at 10, and the name takes whatever remains.
    p.lblSpurNr->setGeometry(feld(links + 0.25 * tb, oben, tb, 3 * th));
    // The place sits between the caption and its "Pos." label.
    p.lblPosition->setGeometry(feld(links + 0.25 * tb, oben + 3.1 * th, tb, 5.4 * th - 17));
    p.lblTextPos->setGeometry(feld(links + 0.25 * tb, oben + 8.5 * th - 17, tb, 17));
    p.lblRunden->setGeometry(feld(links + 1.5 * tb, oben, 3.5 * tb, 8 * th));
    p.lblTextRunden->setGeometry(feld(links + 1.5 * tb, oben + 8 * th - 12, 3.5 * tb, 17));
    p.lblZeit->setGeometry(feld(links + 5.25 * tb, oben, 4.5 * tb, 8 * th));
    p.lblTextZeit->setGeometry(feld(links + 5.25 * tb, oben + 8 * th - 12, 4.5 * tb, 17));
    const double listeLinks = links + 10 * tb;
    // The lap list is at least wide enough for its widest expected entry in the list's own font,
    // so in narrow rows it can push the name field to the right.
    const double listeBreite =
        std::max(1.5 * tb, double(QFontMetrics(p.List->font()).horizontalAdvance(QStringLiteral("Gesamtzeit-----"))));
    p.List->setGeometry(feld(listeLinks, oben, listeBreite, 9 * th));
    const double nameLinks = listeLinks + listeBreite + 5;
    const double nameBreite = links + f.SpurZeilenBreite - nameLinks - 5;
    p.lblName->setGeometry(feld(nameLinks, oben, nameBreite, 5 * th));
    p.lblBestzeit->setGeometry(feld(nameLinks, oben + 5 * th, nameBreite, 3.5 * th));
    // In row mode the car and total time have no field; the car, when there is room, appears in
    // the name text.
    p.lblAuto->hide();
    p.lblTotalZeit->hide();
}

void FrmRennFenster::panelSpalte(int s)
{
    const RennFensterDaten &f = RennFenster;
    const int n = std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren);
    const double tb = f.TeilBreite, th = f.TeilHöhe;
    // Columns are centred horizontally in seven grid widths. In the example (7 * 128 - 4 * 173) /
    // 2 = 102, so column 1 starts at 7 + 102 = 109 pixels.
    const double versatz = (7.0 * f.FensterRasterBreite - n * (tb + 7)) / 2.0;
    const double links = (s - 1) * tb + 7.0 * s + std::max(0.0, versatz);
    const double oben = f.FensterRasterHöhe / 2.0;
    // Most fields are inset by 5 percent of the column width and are 90 percent wide; the vertical
    // offsets in unit heights stack to about 19.8 of the column's 20.
    const double innen = links + 0.05 * tb;
    Panel &p = m_panel[size_t(s)];
    p.lblSpur->setGeometry(feld(links, oben, tb, f.SpurSpaltenHöhe));
    p.lblSpurNr->setGeometry(feld(innen, oben, 0.9 * tb, 2.5 * th));
    p.lblRunden->setGeometry(feld(innen, oben + 3 * th, 0.9 * tb, 2.5 * th));
    p.lblTextRunden->setGeometry(feld(innen, oben + 5.5 * th - 8, 0.9 * tb, 17));
    p.lblZeit->setGeometry(feld(innen, oben + 6 * th, 0.9 * tb, 2.5 * th));
    p.lblTextZeit->setGeometry(feld(innen, oben + 8.5 * th - 8, 0.9 * tb, 17));
    p.List->setGeometry(feld(links + 0.25 * tb, oben + 8.75 * th, 0.5 * tb, 3.5 * th));
    p.lblPosition->setGeometry(feld(links + 0.2 * tb, oben + 12.5 * th, 0.6 * tb, 1.75 * th));
    p.lblTextPos->setGeometry(feld(links + 0.2 * tb, oben + 14.25 * th - 8, 0.6 * tb, 17));
    p.lblName->setGeometry(feld(innen, oben + 14.5 * th, 0.9 * tb, 1.4 * th));
    p.lblAuto->setGeometry(feld(innen, oben + 15.9 * th, 0.9 * tb, 1.2 * th));
    p.lblBestzeit->setGeometry(feld(innen, oben + 17.2 * th, 0.9 * tb, 1.3 * th));
    p.lblTotalZeit->setGeometry(feld(innen, oben + 18.5 * th, 0.9 * tb, 1.3 * th));
}

QString FrmRennFenster::nameText(const SlotAnzeige &sl) const
{
    // Columns show the car in its own field; rows show "Name / Auto" unless schriftenAnpassen
    // decided that only drivers fit.
    return (Anzeige.Spalten || m_nurFahrer) ? sl.Name : sl.Name + QStringLiteral(" / ") + sl.Auto;
}

QString FrmRennFenster::layoutSchlüssel() const
{
    // Covers everything that moves widgets: size, lane count, column mode, lane order and the
    // small-font setting.
    return QStringLiteral("%1x%2/%3/%4/%5/%6")
        .arg(width())
        .arg(height())
        .arg(frmA.AnzahlSpuren)
        .arg(frmA.parSpaltenAnzeige)
        .arg(frmA.parReihenfolgeTauschen)
        .arg(frmA.KleineSchrift);
}

QString FrmRennFenster::schriftSchlüssel() const
{
    // Adds each slot's driver and car, so renaming either triggers a font refit but no new layout.
    QStringList teile{m_layoutSchlüssel};
    for (int s = 1; s <= MaxSpuren; ++s) {
        const SlotAnzeige &sl = Anzeige.slot[size_t(s)];
        teile << sl.Name << sl.Auto;
    }
    return teile.join(QLatin1Char('|'));
}

void FrmRennFenster::schriftenAnpassen()
{
    // Fonts are measured in lane 1's panel only; every panel has the same field sizes, so the
    // results are applied to all of them.
    Panel &p1 = m_panel[1];
    const int n = std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren);
    const bool spalten = frmA.parSpaltenAnzeige;
    for (int s = 1; s <= n; ++s)
        frmB::MusterText[s] = QStringLiteral("-") + frmA.txzÜSpur(SpurAusSlot(s)) + QStringLiteral("-");
    frmB::Feld spurNrFeld = frmB::feldAus(p1.lblSpurNr);
    spurNrFeld.schrift = QStringLiteral("Arial");
    spurNrFeld.fett = true;
    spurNrFeld.grösse = 8;
    frmB::schriftGroesseSetzen(8);
    const double spurNr = frmB::MaxSchrift2Zeilig(spurNrFeld);
    const double runden = passend(p1.lblRunden, QStringLiteral("0000"));
    const double zeit = passend(p1.lblZeit, QStringLiteral("00.000"));
    const double platz = passend(p1.lblPosition, QStringLiteral("99:99"));
    // The best time is never set larger than half the lap-time size.
    const double best = std::min(zeit / 2, passend(p1.lblBestzeit, QStringLiteral("00.000/000")));
    // Rows: driver and car in one field; the driver alone when a car text
    // is shorter than two characters or a text is wider than the field.
    m_nurFahrer = false;
    // m_nurFahrer is decided before the name size because nameText, used in the loop below,
    // depends on it. One visible slot with a car text shorter than 2 characters, or too wide at 22
    // points, switches every row to drivers only.
    if (!spalten) {
        const int feldBreite = frmB::feldAus(p1.lblName).breite;
        for (int s = 1; s <= n; ++s) {
            const SlotAnzeige &sl = Anzeige.slot[size_t(s)];
            if (!sl.sichtbar)
                continue;
            const QString t = sl.Name + QStringLiteral(" / ") + sl.Auto;
            if (sl.Auto.trimmed().size() < 2 || frmB::SchriftBreite(t, QStringLiteral("Arial"), 22, true) > feldBreite)
                m_nurFahrer = true;
        }
    }
    // The name field fits the widest of the texts shown, framed by "-".
    double name = spalten ? 12 : 22;
    // Each visible slot can only lower the name size, so the widest shown name sets the size for
    // all panels.
    for (int s = 1; s <= n; ++s) {
        const SlotAnzeige &sl = Anzeige.slot[size_t(s)];
        if (sl.sichtbar)
            name = std::min(name, passend(p1.lblName, QStringLiteral("-") + nameText(sl) + QStringLiteral("-")));
    }
    double autoPt = 12;
    if (spalten)
        for (int s = 1; s <= n; ++s)
            autoPt = std::min(autoPt, passend(p1.lblAuto, QStringLiteral("-") + Anzeige.slot[size_t(s)].Auto + QStringLiteral("-")));
    const double total = passend(p1.lblTotalZeit, QStringLiteral("00:00:00"));
    // Hidden panels get the same fonts too, so they are ready if they are shown later.
    for (int s = 1; s <= MaxSpuren; ++s) {
        Panel &p = m_panel[size_t(s)];
        // Stored so panelAktualisieren can go back to this size after a finish text has been shown
        // in its own size.
        p.spurNrPt = spurNr;
        punkt(p.lblSpurNr, spurNr, true);
        punkt(p.lblRunden, runden, true);
        punkt(p.lblZeit, zeit, true);
        punkt(p.lblPosition, platz, true);
        punkt(p.lblBestzeit, spalten ? best : std::min(best, 12.0), true);
        punkt(p.lblName, name, true);
        // In rows the car label takes the name size, though it stays hidden there.
        punkt(p.lblAuto, spalten ? autoPt : name, false);
        punkt(p.lblTotalZeit, total, true);
    }
    punkt(lblZeitDauer, passend(lblZeitDauer, QStringLiteral("00:00:00")), true);
    punkt(lblrest, passend(lblrest, QStringLiteral("00:00:00")), true);
    // Stored last, so a failure in any step above leads to a new attempt at the next update.
    m_schriftSchlüssel = schriftSchlüssel();
}

// ------------------------------------------------------------ showing the model

void FrmRennFenster::panelAktualisieren(int slot)
{
    const SlotAnzeige &sl = Anzeige.slot[size_t(slot)];
    Panel &p = m_panel[size_t(slot)];
    // A panel shows only when its slot and the whole window are visible; a hidden panel skips all
    // text and colour work below.
    const bool an = sl.sichtbar && Anzeige.fensterSichtbar;
    for (QWidget *w : {(QWidget *)p.lblSpur, (QWidget *)p.lblSpurNr, (QWidget *)p.lblRunden,
                       (QWidget *)p.lblTextRunden, (QWidget *)p.lblZeit, (QWidget *)p.lblTextZeit,
                       (QWidget *)p.lblPosition, (QWidget *)p.lblTextPos, (QWidget *)p.lblName, (QWidget *)p.List})
        sichtbar(w, an);
    sichtbar(p.lblAuto, an && Anzeige.Spalten);
    sichtbar(p.lblTotalZeit, an && Anzeige.Spalten);
    sichtbar(p.lblBestzeit, an);
    if (!an)
        return;
    for (QWidget *w : {(QWidget *)p.lblSpur, (QWidget *)p.lblRunden, (QWidget *)p.lblTextRunden,
                       (QWidget *)p.lblZeit, (QWidget *)p.lblTextZeit, (QWidget *)p.lblPosition,
                       (QWidget *)p.lblTextPos, (QWidget *)p.lblName, (QWidget *)p.lblAuto,
                       (QWidget *)p.lblBestzeit, (QWidget *)p.lblTotalZeit, (QWidget *)p.List})
        farbenSetzen(w, sl.Vordergrund, sl.Hintergrund);
    // The lane-number field may carry its own background; a negative value means the panel's
    // background is used.
    farbenSetzen(p.lblSpurNr, sl.Vordergrund, sl.SpurNrHintergrund >= 0 ? sl.SpurNrHintergrund : sl.Hintergrund);
    // While the link to the interface is lost every panel says so.
    const bool ohneVerbindung = !Anzeige.VerbindungWegText.isEmpty();
    // The lane background is overridden and the time caption replaced by the connection message,
    // for every panel.
    if (ohneVerbindung)
        farbenSetzen(p.lblSpur, 0xFFFFFF, 0x0000FF);
    // A finish text gets a font fitted to that very text before it is set; once the lane is no
    // longer finished, the common size from schriftenAnpassen returns, provided it has run.
    if (sl.SpurNrFertig && p.lblSpurNr->text() != sl.SpurNr) {
        // The finish text in the largest font that fits the field.
        punkt(p.lblSpurNr, passend(p.lblSpurNr, sl.SpurNr), true);
    } else if (!sl.SpurNrFertig && p.spurNrPt > 0) {
        punkt(p.lblSpurNr, p.spurNrPt, true);
    }
    text(p.lblSpurNr, sl.SpurNr);
    text(p.lblRunden, sl.Runden);
    text(p.lblTextRunden, sl.TextRunden);
    text(p.lblZeit, sl.Zeit);
    text(p.lblTextZeit, ohneVerbindung ? Anzeige.VerbindungWegText : sl.TextZeit);
    text(p.lblPosition, sl.Position);
    text(p.lblTextPos, sl.TextPos);
    text(p.lblName, nameText(sl));
    text(p.lblAuto, sl.Auto);
    text(p.lblBestzeit, sl.Bestzeit);
    text(p.lblTotalZeit, sl.TotalZeit);
    // The lap list only grows during a heat: append what is new.
    QListWidget *l = p.List;
    const int schon = l->count();
    // The list is reused only when it is no longer than the model's and its last entry equals the
    // model's entry at the same index. With 3 shown entries, 5 in the model and entry 2 equal,
    // entries 3 and 4 are appended; a shorter or different model list, such as at a new heat,
    // rebuilds it.
    const bool passt = schon <= sl.Liste.size() && (schon == 0 || l->item(schon - 1)->text() == sl.Liste.at(schon - 1));
    if (!passt) {
        l->clear();
        l->addItems(sl.Liste);
        l->scrollToBottom();
    } else if (schon < sl.Liste.size()) {
        l->addItems(sl.Liste.mid(schon));
        l->scrollToBottom();
    }
}

void FrmRennFenster::aktualisieren()
{
    sicher(QStringLiteral("frmRennFenster.Anzeige "), [this] {
        const RennAnzeigeModell &a = Anzeige;
        // A new size, lane count or display mode lays the window out anew.
        if (m_layoutSchlüssel != layoutSchlüssel())
            layoutNeu();
        if (windowTitle() != a.Titel)
            setWindowTitle(a.Titel);
        // Fonts are fitted to the texts shown: again whenever names change.
        if (m_schriftSchlüssel != schriftSchlüssel())
            schriftenAnpassen();
        for (int s = 1; s <= MaxSpuren; ++s)
            panelAktualisieren(s);
        text(lblBahndaten, a.Bahndaten);
        text(lblZeitDauer, a.ZeitDauer);
        sichtbar(lblZeitDauer, a.ZeitDauerSichtbar && a.fensterSichtbar);
        text(lblrest, a.rest);
        sichtbar(lblrest, a.restSichtbar);
        // Carriage returns in the model become newlines so the labels break lines.
        text(lblVorgabe, QString(a.Vorgabe).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        sichtbar(lblVorgabe, a.VorgabeSichtbar);
        // The maximum is at least 1, because QProgressBar with a 0..0 range shows a busy
        // indicator; the value is clamped into the range.
        BarRennen->setRange(0, std::max(1, a.BarMax));
        BarRennen->setValue(std::clamp(a.BarWert, 0, std::max(1, a.BarMax)));
        sichtbar(BarRennen, a.BarSichtbar);
        text(lblMeldung, RennFenster.MeldungText);
        QPalette pal = lblMeldung->palette();
        pal.setColor(QPalette::Window, RennFenster.MeldungRot ? QColor(Qt::red) : palette().color(QPalette::Button));
        lblMeldung->setPalette(pal);
        lblMeldung->setAutoFillBackground(true);
        text(lblMeldungZeit, a.MeldungZeit);
        sichtbar(lblMeldungZeit, a.MeldungZeitSichtbar);
        text(lblMeldezeile, QString(a.Meldezeile).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        QPalette pz = lblMeldezeile->palette();
        pz.setColor(QPalette::Window, a.MeldezeileRot ? QColor(Qt::red) : palette().color(QPalette::Button));
        lblMeldezeile->setPalette(pz);
        lblMeldezeile->setAutoFillBackground(true);
        text(lblQualiBestzeit, a.QualiBestzeit);
        sichtbar(lblQualiBestzeit, a.QualiBestzeitSichtbar);
        sichtbar(lstQuali, a.lstQualiSichtbar && !a.lstQuali.isEmpty());
        // The qualifying list is rebuilt only when its entry count differs from the model's.
        if (lstQuali->count() != a.lstQuali.size()) {
            lstQuali->clear();
            lstQuali->addItems(a.lstQuali);
        }
        // An out-of-range or negative selection leaves the current row as it is.
        if (a.lstQualiAuswahl >= 0 && a.lstQualiAuswahl < lstQuali->count())
            lstQuali->setCurrentRow(a.lstQualiAuswahl);
        const QList<QPair<QPushButton *, QPair<bool, QString>>> knöpfe = {
            {cmdChaos, {a.cmdChaosSichtbar, a.cmdChaosText}},
            {cmdStrafe, {a.cmdStrafeSichtbar, a.cmdStrafeText}},
            {cmdweiter, {a.cmdweiterSichtbar, a.cmdweiterText}},
            {cmdabbrechen, {a.cmdabbrechenSichtbar, a.cmdabbrechenText}},
            {cmdFahrstrom, {a.cmdFahrstromSichtbar, a.cmdFahrstromText}},
            {cmdAuswertung, {a.cmdAuswertungSichtbar, a.cmdAuswertungText}}};
        for (const auto &k : knöpfe) {
            if (k.first->text() != k.second.second)
                k.first->setText(k.second.second);
            sichtbar(k.first, k.second.first);
        }
        if (!a.fokusWunsch.isEmpty()) {
            // The focus request is the object name of a button and is honoured only while that
            // button is visible; either way it is cleared in the model so it is not applied again.
            if (auto *b = findChild<QPushButton *>(a.fokusWunsch); b && b->isVisible())
                b->setFocus();
            Anzeige.fokusWunsch.clear();
        }
        // The model decides whether the race window is visible; it opens maximized.
        if (a.fensterSichtbar && !isVisible())
            showMaximized();
        else if (!a.fensterSichtbar && isVisible())
            hide();
    });
}

// ------------------------------------------------------------ input

void FrmRennFenster::keyPressEvent(QKeyEvent *e)
{
    // Steuerung gets the key and whether Ctrl is held; keys it does not handle go to the default
    // handling.
    if (!Steuerung().Taste(e->key(), e->modifiers() & Qt::ControlModifier))
        QWidget::keyPressEvent(e);
}

void FrmRennFenster::mouseDoubleClickEvent(QMouseEvent *e)
{
    // A double click anywhere on the window itself opens the driving-time window.
    Steuerung().FahrzeitFensterÖffnen();
    QWidget::mouseDoubleClickEvent(e);
}

bool FrmRennFenster::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        for (int s = 1; s <= MaxSpuren; ++s) {
            if (obj == m_panel[size_t(s)].lblRunden) {
                // Presses on the laps label act only in the demo version, but they are swallowed
                // in every case.
                if (frmA.DemoVersion)
                    lblRunden_Click(s);
                return true;
            }
            if (obj == m_panel[size_t(s)].lblPosition) {
                // The driving-time window opens only if Ablauf provides a handler; the press is
                // swallowed even without one.
                if (Ablauf.FahrzeitFensterZeigen)
                    Ablauf.FahrzeitFensterZeigen();
                return true;
            }
        }
    }
    return QWidget::eventFilter(obj, e);
}

FrmRennFenster &RennFensterInstanz()
{
    // Created on first use and kept for the rest of the run.
    static FrmRennFenster *f = new FrmRennFenster();
    return *f;
}

void RennfensterLaden()
{
    // Only the phase is set and the window created here; the window is shown by aktualisieren once
    // the model marks it visible.
    SetZAblauf(Phase::QualiBereit);
    Daten.FensterIniAnfordern = true;
    RennFensterInstanz();
}
