/*
 * Edits the per-lane best times of the current track held in the track record set modDB::RsBahn:
 * eight lane rows of time, date and driver, and one car frame with car and five setup texts for
 * the selected lane. GewählteSpur is the shared state: it picks the highlighted row, the frame
 * title and which lane's car data the frame shows. Leaving any field runs PrüfeObDatenNeu, which
 * resets unreadable times, hands a snapshot of all fields to Bestzeiten::PrüfeObDatenNeu and, on a
 * change, recomputes best-time data and calls bahnfensterErneuern. Loading needs the order of
 * öffnen: blank every field first, then let stored values overwrite the blanks.
 */
#include "results/fenster/frmBestzeitListeBearbeiten.h"

#include "masterdata/BahnDaten.h"
#include "masterdata/fenster/Fensterhilfe.h"
#include "masterdata/modDB.h"
#include "masterdata/Stammdaten.h"
#include "race/RennAnbindung.h"
#include "results/Auswertung.h"
#include "results/Bestzeiten.h"
#include "shell/Einstellungen.h"
#include "shell/ShellAnbindung.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

using fensterhilfe::neu;

namespace {
const QString tagBestzeitListe = QStringLiteral("frmBestzeitListeBearbeiten.");

// The colour value goes through fensterhilfe::farbe and becomes the field's Base role, the
// background of its edit area.
void färben(QLineEdit *e, qint32 bgr)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Base, fensterhilfe::farbe(bgr));
    e->setPalette(p);
}

// A stored text replaces the shown one unless it is empty.
void nehmen(QLineEdit *e, const Satzliste &rs, const QString &feld)
{
    // Because an empty stored text is skipped, the field keeps whatever it showed before, such as
    // the single space from SpurenInitialisieren or the text of the lane shown earlier.
    const QString t = rs.text(feld);
    if (!t.isEmpty())
        e->setText(t);
}
} // namespace

// Hooks set from outside under these names; every call site in this file tests them first, so an
// unset hook is simply skipped.
Anschluss<void()> FrmBestzeitListeBearbeiten::ueberschriftenOeffnen{"frmBestzeitListeBearbeiten.ueberschriftenOeffnen"};
Anschluss<void()> FrmBestzeitListeBearbeiten::bahnfensterErneuern{"frmBestzeitListeBearbeiten.bahnfensterErneuern"};

FrmBestzeitListeBearbeiten *FrmBestzeitListeBearbeiten::instanz()
{
    // QPointer becomes null once the window is destroyed, so the next call builds a new window
    // instead of returning the old pointer.
    static QPointer<FrmBestzeitListeBearbeiten> f;
    if (!f)
        f = new FrmBestzeitListeBearbeiten();
    return f;
}

void FrmBestzeitListeBearbeiten::öffnen()
{
    FrmBestzeitListeBearbeiten *f = instanz();
    // Order matters: SpurenInitialisieren blanks every field, then TextIni and SetupTextIni(1)
    // overwrite only fields that have stored values, so lanes without a best time show 0 and
    // blanks. Lane 1 is selected and highlighted before loading.
    sicher(tagBestzeitListe + QStringLiteral("Form_Load "), [f] {
        f->FensterIni();
        f->GewählteSpur = 1;
        f->txtSpurnr->setText(QStringLiteral("1"));
        f->DatensatzMarkieren();
        f->SpurenInitialisieren();
        f->cmdSpeichern->hide();
        f->TextIni();
        f->SetupTextIni(1);
        for (int i = 1; i <= 5; ++i)
            f->lblSetup[i]->setText(frmA.txzÜSetup(i));
    });
    f->show();
    f->raise();
}

FrmBestzeitListeBearbeiten::FrmBestzeitListeBearbeiten(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmBestzeitListeBearbeiten"));
    auto *haupt = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    Label1 = neu<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Zeit s"));
    Label2 = neu<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Datum"));
    Label3 = neu<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Fahrer"));
    g->addWidget(Label1, 0, 1);
    g->addWidget(Label2, 0, 2);
    g->addWidget(Label3, 0, 3);
    // The arrays have nine slots so lanes 1..8 index them directly; slot 0 stays null and is never
    // a widget.
    cmdSpur[0] = nullptr;
    txtBestZeit[0] = txtBestDatum[0] = txtBestFahrer[0] = nullptr;
    for (int n = 1; n <= 8; ++n) {
        cmdSpur[n] = neu<QPushButton>(this, QStringLiteral("cmdSpur_%1").arg(n), QStringLiteral("Spur&%1").arg(n));
        txtBestZeit[n] = neu<QLineEdit>(this, QStringLiteral("txtBestZeit_%1").arg(n));
        txtBestDatum[n] = neu<QLineEdit>(this, QStringLiteral("txtBestDatum_%1").arg(n));
        txtBestFahrer[n] = neu<QLineEdit>(this, QStringLiteral("txtBestFahrer_%1").arg(n));
        g->addWidget(cmdSpur[n], n, 0);
        g->addWidget(txtBestZeit[n], n, 1);
        g->addWidget(txtBestDatum[n], n, 2);
        g->addWidget(txtBestFahrer[n], n, 3);
        connect(cmdSpur[n], &QPushButton::clicked, this, [this, n] { cmdSpurClick(n); });
        // Leaving any of the three fields of row n runs zeileVerlassen(n), which checks the data
        // and then makes n the selected lane.
        for (QLineEdit *e : {txtBestZeit[n], txtBestDatum[n], txtBestFahrer[n]})
            connect(e, &QLineEdit::editingFinished, this, [this, n] { zeileVerlassen(n); });
    }
    haupt->addLayout(g);

    FrmAutoDaten = neu<QGroupBox>(this, QStringLiteral("frmAutoDaten"));
    auto *ga = new QGridLayout(FrmAutoDaten);
    lblAuto = neu<QLabel>(FrmAutoDaten, QStringLiteral("lblAuto"), QStringLiteral("Auto"));
    txtAuto = neu<QLineEdit>(FrmAutoDaten, QStringLiteral("txtAuto"));
    ga->addWidget(lblAuto, 0, 0);
    ga->addWidget(txtAuto, 0, 1);
    connect(txtAuto, &QLineEdit::editingFinished, this, [this] { autoVerlassen(); });
    lblSetup[0] = nullptr;
    txtSetup[0] = nullptr;
    for (int i = 1; i <= 5; ++i) {
        lblSetup[i] = neu<QLabel>(FrmAutoDaten, QStringLiteral("lblSetup%1").arg(i));
        txtSetup[i] = neu<QLineEdit>(FrmAutoDaten, QStringLiteral("txtSetup%1").arg(i));
        ga->addWidget(lblSetup[i], i, 0);
        ga->addWidget(txtSetup[i], i, 1);
        // Car and setup fields belong to the selected lane, so leaving them checks the data
        // without changing lane.
        connect(txtSetup[i], &QLineEdit::editingFinished, this, [this] { autoVerlassen(); });
    }
    haupt->addWidget(FrmAutoDaten);

    auto *unten = new QHBoxLayout;
    txtSpurnr = neu<QLineEdit>(this, QStringLiteral("txtSpurnr"));
    txtSpurnr->setReadOnly(true);
    cmdBestzeitLoeschen =
        neu<QPushButton>(this, QString::fromUtf8("cmdBestzeitLöschen"), QStringLiteral("Best&zeit Löschen"));
    cmdSpeichern = neu<QPushButton>(this, QStringLiteral("cmdSpeichern"), QStringLiteral("Änderungen &Speichern"));
    cmdUeberschriften =
        neu<QPushButton>(this, QString::fromUtf8("cmdÜberschriften"), QStringLiteral("&Ueberschriften"));
    cmdBeenden = neu<QPushButton>(this, QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden"));
    QFont f = cmdBeenden->font();
    f.setBold(true);
    cmdBeenden->setFont(f);
    cmdAbbrechen = neu<QPushButton>(this, QStringLiteral("cmdAbbrechen"), QStringLiteral("&Abbrechen"));
    cmdAbbrechen->hide();
    cmdSpeichern->hide();
    unten->addWidget(txtSpurnr);
    for (QPushButton *b : {cmdBestzeitLoeschen, cmdSpeichern, cmdUeberschriften, cmdBeenden, cmdAbbrechen})
        unten->addWidget(b);
    haupt->addLayout(unten);

    connect(cmdBestzeitLoeschen, &QPushButton::clicked, this, [this] { BestzeitLöschen(GewählteSpur); });
    connect(cmdSpeichern, &QPushButton::clicked, this, [this] {
        sicher(tagBestzeitListe + QStringLiteral("cmdSpeichern_Click "), [this] {
            // The pending changes of the track record set are written; a failed write is reported
            // through modError with the record set's last error, and the button is then hidden and
            // best-time data recomputed either way.
            Satzliste &rs = modDB::RsBahn();
            if (!rs.aktualisieren())
                modError::melden(tagBestzeitListe + QStringLiteral("cmdSpeichern_Click "), rs.letzterFehler(), 3146);
            cmdSpeichern->hide();
            Bestzeiten::Bestzeitdaten2();
            if (bahnfensterErneuern)
                bahnfensterErneuern();
        });
    });
    connect(cmdUeberschriften, &QPushButton::clicked, this, [] {
        if (ueberschriftenOeffnen)
            ueberschriftenOeffnen();
    });
    // Beenden forwards to the hidden Abbrechen button, whose click closes the window, so both end
    // in closeEvent.
    connect(cmdBeenden, &QPushButton::clicked, cmdAbbrechen, &QPushButton::click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &QWidget::close);
    // FensterIni is registered with modT so it can be run again on this window; it sets only
    // captions.
    modT::fensterAnmelden(this, [this] { FensterIni(); });
}

void FrmBestzeitListeBearbeiten::FensterIni()
{
    sicher(tagBestzeitListe + QStringLiteral("FensterIni "), [this] {
        setWindowTitle(textOder(169, "Bestenliste Bearbeiten"));
        Label1->setText(textOder(116, "Zeit s"));
        Label2->setText(textOder(129, "Datum"));
        Label3->setText(textOder(114, "Fahrer"));
        lblAuto->setText(textOder(134, "Auto"));
        for (int n = 1; n <= 8; ++n)
            cmdSpur[n]->setText(textOder(104, "Spur") + QLatin1Char('&') + QString::number(n));
        cmdBestzeitLoeschen->setText(textOder(124, "Best&zeit") + QLatin1Char(' ') + textOder(133, "Löschen"));
        cmdSpeichern->setText(textOder(132, "Änderungen &Speichern"));
        cmdUeberschriften->setText(textOder(161, "&Ueberschriften"));
        cmdBeenden->setText(textOder(1, "&Beenden"));
        cmdAbbrechen->setText(textOder(160, "&Abbrechen"));
    });
}

void FrmBestzeitListeBearbeiten::SpurenInitialisieren()
{
    for (int n = 1; n <= 8; ++n) {
        txtBestZeit[n]->setText(QStringLiteral("0"));
        txtBestDatum[n]->setText(QStringLiteral(" "));
        txtBestFahrer[n]->setText(QStringLiteral(" "));
        // Lanes 1 and 2 are always shown, further ones up to frmA.AnzahlSpuren: with 4 lanes rows
        // 1 to 4 appear, with 0 or 1 still rows 1 and 2. Hidden rows are still filled and, in
        // PrüfeObDatenNeu, still checked.
        const bool sichtbar = n <= 2 || n <= frmA.AnzahlSpuren;
        for (QWidget *w : std::initializer_list<QWidget *>{cmdSpur[n], txtBestZeit[n], txtBestDatum[n],
                                                          txtBestFahrer[n]})
            w->setVisible(sichtbar);
    }
    txtAuto->setText(QStringLiteral(" "));
    for (int i = 1; i <= 5; ++i)
        txtSetup[i]->setText(QStringLiteral(" "));
}

void FrmBestzeitListeBearbeiten::DatensatzMarkieren()
{
    for (int n = 1; n <= 8; ++n)
        for (QLineEdit *e : {txtBestZeit[n], txtBestDatum[n], txtBestFahrer[n]})
            färben(e, n == GewählteSpur ? 0x0000FF : 0x80FFFF);
    // The clamp keeps the title lookup within lanes 1..8 even if GewählteSpur is out of that
    // range.
    FrmAutoDaten->setTitle(frmA.txzÜSpur(std::clamp(GewählteSpur, 1, 8)));
}

void FrmBestzeitListeBearbeiten::TextIni()
{
    sicher(tagBestzeitListe + QStringLiteral("TextIni "), [this] {
        // Without an open track record set or a found current track nothing is loaded and every
        // field keeps its text.
        if (!modDB::RsBahn().istOffen() || !BahnDaten::aktuelleBahnFinden())
            return;
        const Satzliste &rs = modDB::RsBahn();
        for (int n = 1; n <= 8; ++n) {
            const double t = rs.zahl(QStringLiteral("BestZeitSpur%1").arg(n), 0);
            // lround makes a stored time below 0.5 count as no best time: 0.4 is skipped, while
            // 0.5 rounds to 1 and is shown. Skipped rows keep their current text.
            if (std::lround(t) < 1)
                continue;
            // Three decimals in the default locale: 12.3456 becomes 12.346, or 12,346 in a German
            // locale.
            txtBestZeit[n]->setText(QLocale().toString(t, 'f', 3));
            const QString datum = rs.text(QStringLiteral("BestzeitDatumSpur%1").arg(n));
            if (!datum.isEmpty())
                txtBestDatum[n]->setText(Auswertung::DatumAnzeige(datum));
            nehmen(txtBestFahrer[n], rs, QStringLiteral("BestZeitFahrerSpur%1").arg(n));
        }
    });
}

void FrmBestzeitListeBearbeiten::SetupTextIni(int n)
{
    sicher(tagBestzeitListe + QStringLiteral("SetupTextIni "), [this, n] {
        // Lanes outside 1..8 have no field names and are ignored.
        if (n < 1 || n > 8 || !modDB::RsBahn().istOffen() || !BahnDaten::aktuelleBahnFinden())
            return;
        const Satzliste &rs = modDB::RsBahn();
        nehmen(txtAuto, rs, QStringLiteral("BestZeitAutoSpur%1").arg(n));
        for (int i = 1; i <= 5; ++i)
            nehmen(txtSetup[i], rs, QStringLiteral("BestZeitAutoSetup%1Spur%2").arg(i).arg(n));
    });
}

// Returns whether Bestzeiten found a change for lane k. All eight time fields are checked, not
// only k, and the car frame is taken as lane k's data.
bool FrmBestzeitListeBearbeiten::PrüfeObDatenNeu(int k)
{
    // A time that is not a number is refused: beep and show the stored one.
    for (int n = 1; n <= 8; ++n) {
        double z = 0;
        // A time that zahlLesen can read stays as typed; any other is reset after a signal, the
        // Signalton hook when it is set, otherwise QApplication::beep.
        if (StammAnbindung::zahlLesen(txtBestZeit[n]->text(), z))
            continue;
        if (Signalton)
            Signalton();
        else
            QApplication::beep();
        double gespeichert = 0;
        if (modDB::RsBahn().istOffen() && BahnDaten::aktuelleBahnFinden())
            gespeichert = modDB::RsBahn().zahl(QStringLiteral("BestZeitSpur%1").arg(n), 0);
        // The stored value is shown again, or 0 when none is stored or the track record is not
        // available.
        txtBestZeit[n]->setText(gespeichert > 0 ? QLocale().toString(gespeichert, 'f', 3) : QStringLiteral("0"));
    }
    // The snapshot copies the texts as shown, single-space blanks included, with the same 1-based
    // indexes as the fields.
    Bestzeiten::EditorStand s;
    for (int n = 1; n <= 8; ++n) {
        s.zeit[n] = txtBestZeit[n]->text();
        s.datum[n] = txtBestDatum[n]->text();
        s.fahrer[n] = txtBestFahrer[n]->text();
    }
    s.auto_ = txtAuto->text();
    for (int i = 1; i <= 5; ++i)
        s.setup[i] = txtSetup[i]->text();
    const bool geändert = Bestzeiten::PrüfeObDatenNeu(k, s);
    // Only a change triggers the recompute and the track window refresh, so leaving an unchanged
    // field leaves the track window alone.
    if (geändert) {
        Bestzeiten::Bestzeitdaten2();
        if (bahnfensterErneuern)
            bahnfensterErneuern();
    }
    return geändert;
}

void FrmBestzeitListeBearbeiten::BestzeitLöschen(int k)
{
    // Clears row k and the car frame to the same blanks as SpurenInitialisieren, then lets
    // PrüfeObDatenNeu(k) judge the cleared state. The button passes GewählteSpur, the lane whose
    // car data the frame shows.
    sicher(tagBestzeitListe + QStringLiteral("BestzeitLoeschen "), [this, k] {
        if (k < 1 || k > 8)
            return;
        txtBestZeit[k]->setText(QStringLiteral("0"));
        txtBestDatum[k]->setText(QStringLiteral(" "));
        txtBestFahrer[k]->setText(QStringLiteral(" "));
        txtAuto->setText(QStringLiteral(" "));
        for (int i = 1; i <= 5; ++i)
            txtSetup[i]->setText(QStringLiteral(" "));
        PrüfeObDatenNeu(k);
    });
}

void FrmBestzeitListeBearbeiten::zeileVerlassen(int n)
{
    sicher(tagBestzeitListe + QStringLiteral("txtBest_LostFocus "), [this, n] {
        // The check runs for the lane selected so far, before GewählteSpur moves to n, while the
        // car frame still shows that lane's data. Unlike cmdSpurClick this updates neither
        // txtSpurnr nor the row highlight.
        PrüfeObDatenNeu(GewählteSpur);
        GewählteSpur = n;
        TextIni();
        SetupTextIni(n);
    });
}

void FrmBestzeitListeBearbeiten::autoVerlassen()
{
    sicher(tagBestzeitListe + QStringLiteral("txtAuto_LostFocus "), [this] {
        // Car fields always belong to the selected lane, so the lane stays and its data is
        // reloaded after the check.
        PrüfeObDatenNeu(GewählteSpur);
        TextIni();
        SetupTextIni(GewählteSpur);
    });
}

void FrmBestzeitListeBearbeiten::cmdSpurClick(int n)
{
    // Selecting a lane runs no check itself; it updates the lane number, the highlight, the rows
    // and the car frame for lane n.
    GewählteSpur = n;
    txtSpurnr->setText(QString::number(n));
    DatensatzMarkieren();
    TextIni();
    SetupTextIni(n);
}

void FrmBestzeitListeBearbeiten::keyPressEvent(QKeyEvent *e)
{
    // Escape closes like Abbrechen, so closeEvent runs and stores the best times.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FrmBestzeitListeBearbeiten::closeEvent(QCloseEvent *e)
{
    // Best times are stored into the data before the track window is told to renew, so it reads
    // the stored values; the close is always accepted.
    sicher(tagBestzeitListe + QStringLiteral("Form_Unload "), [] { BahnDaten::BahnBestzeitenInDatenSpeichern(); });
    if (bahnfensterErneuern)
        bahnfensterErneuern();
    e->accept();
}
