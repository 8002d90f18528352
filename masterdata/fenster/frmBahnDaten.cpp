/*
 * Builds the track window over the record set modDB::RsBahn. TextIni copies the cursor row into
 * the fields and keeps the name, minimum time and scale as shown in m_name, m_minzeit and
 * m_masstab, with the row's id in m_id. PrüfeObDatenNeu later writes only the fields that differ,
 * into the row with that id. modifiziert records that something was written, and tmrStart clears
 * it 300 ms after loading. Lane captions go to frmA and the race engine as they are typed. Beenden
 * saves and makes the shown track current; any other close asks first when something was changed.
 */
#include "masterdata/fenster/frmBahnDaten.h"

#include "masterdata/BahnDaten.h"
#include "shell/Einstellungen.h"
#include "masterdata/fenster/Fensterhilfe.h"
#include "masterdata/modDB.h"
#include "shell/modError.h"
#include "shell/modT.h"
#include "shell/modTimer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

using fensterhilfe::neu;

namespace {
const QString tagBahnFenster = QStringLiteral("frmBahnDaten.");
QString laengeFeld(int spur)
{
    // Length column of a lane: lane 3 gives "LängeSpur3".
    return QStringLiteral("LängeSpur") + QString::number(spur);
}
} // namespace

// Called by the best-time and print buttons; the window itself holds no best-time list or print
// code.
Anschluss<void()> FrmBahnDaten::bestzeitListeOeffnen{"frmBahnDaten.bestzeitListeOeffnen"};
Anschluss<void()> FrmBahnDaten::druckDialogOeffnen{"frmBahnDaten.druckDialogOeffnen"};

FrmBahnDaten *FrmBahnDaten::instanz()
{
    static QPointer<FrmBahnDaten> f;
    if (!f)
        f = new FrmBahnDaten();
    return f;
}

FrmBahnDaten::FrmBahnDaten(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmBahnDaten"));
    setWindowTitle(QStringLiteral("Bahndaten bearbeiten"));
    auto *haupt = new QHBoxLayout(this);
    auto *links = new QVBoxLayout;
    haupt->addLayout(links);
    datgridBahn = neu<QListWidget>(this, QStringLiteral("datgridBahn"));
    links->addWidget(datgridBahn, 1);
    auto *auf = new QHBoxLayout;
    cmdAuf = neu<QPushButton>(this, QStringLiteral("cmdAuf"), QStringLiteral("<"));
    cmdAb = neu<QPushButton>(this, QStringLiteral("cmdAb"), QStringLiteral(">"));
    auf->addWidget(cmdAuf);
    auf->addWidget(cmdAb);
    links->addLayout(auf);
    cmdAdd = neu<QPushButton>(this, QStringLiteral("cmdAdd"), QStringLiteral("&Neu"));
    cmdDelete = neu<QPushButton>(this, QStringLiteral("cmdDelete"), QStringLiteral("&Löschen"));
    cmdUpdate = neu<QPushButton>(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Aktualisieren"));
    cmdDrucken = neu<QPushButton>(this, QStringLiteral("cmdDrucken"), QStringLiteral("&Datenbank Drucken"));
    cmdClose = neu<QPushButton>(this, QStringLiteral("cmdClose"), QStringLiteral("&Beenden"));
    cmdAbbruch = neu<QPushButton>(this, QStringLiteral("cmdAbbruch"), QStringLiteral("A&bbrechen"));
    cmdBestZeitListe =
        neu<QPushButton>(this, QStringLiteral("cmdBestZeitListe"), QStringLiteral("Best&zeitenliste / Details"));
    for (QPushButton *b : {cmdAdd, cmdDelete, cmdUpdate, cmdDrucken, cmdBestZeitListe, cmdClose, cmdAbbruch})
        links->addWidget(b);

    auto *rechts = new QVBoxLayout;
    haupt->addLayout(rechts, 1);
    auto *felder = new QGridLayout;
    // Field 0 is the name, field 1 the minimum lap time in seconds, and field 2 the scale as the
    // number after "1/".
    for (int i = 0; i < 3; ++i)
        txtFields[i] = neu<QLineEdit>(this, QStringLiteral("txtFields_%1").arg(i));
    lblMindestzeit = neu<QLabel>(this, QStringLiteral("lblMindestzeit"), QStringLiteral("Mindest-Runden-Zeit:"));
    lblMasstab = neu<QLabel>(this, QStringLiteral("lblMasstab"), QStringLiteral("Masstab: 1/"));
    felder->addWidget(txtFields[0], 0, 0, 1, 3);
    felder->addWidget(lblMindestzeit, 1, 0);
    felder->addWidget(txtFields[1], 1, 1);
    auto *sekunden = new QLabel(QStringLiteral("s"), this);
    sekunden->setTextFormat(Qt::PlainText);
    felder->addWidget(sekunden, 1, 2);
    felder->addWidget(lblMasstab, 2, 0);
    felder->addWidget(txtFields[2], 2, 1);
    rechts->addLayout(felder);

    fraBestzeit = neu<QGroupBox>(this, QStringLiteral("fraBestzeit"), QStringLiteral("Bestzeit"));
    auto *fb = new QHBoxLayout(fraBestzeit);
    lblBestSpur = neu<QLabel>(fraBestzeit, QStringLiteral("lblBestSpur"));
    txtBestzeitSpurnr = neu<QLineEdit>(fraBestzeit, QStringLiteral("txtBestzeitSpurnr"));
    txtBestzeitSpurnr->setReadOnly(true);
    lblBestzeit = neu<QLabel>(fraBestzeit, QStringLiteral("lblBestzeit"));
    lblBestFahrer = neu<QLabel>(fraBestzeit, QStringLiteral("lblBestFahrer"));
    lblBestAuto = neu<QLabel>(fraBestzeit, QStringLiteral("lblBestAuto"));
    for (QWidget *w : std::initializer_list<QWidget *>{lblBestSpur, txtBestzeitSpurnr, lblBestzeit, lblBestFahrer,
                                                       lblBestAuto})
        fb->addWidget(w);
    rechts->addWidget(fraBestzeit);

    fraSpuren = neu<QGroupBox>(this, QStringLiteral("fraSpuren"), QStringLiteral("Bestzeiten pro Spur"));
    auto *fs = new QGridLayout(fraSpuren);
    fraLaengen = neu<QGroupBox>(this, QStringLiteral("fraLaengen"), QStringLiteral("Spurlängen in cm"));
    auto *fl = new QGridLayout(fraLaengen);
    // Slot 0 stays null; lanes use indices 1..8.
    txtSpur[0] = txtBestzeitSpur[0] = txtBestFahrerSpur[0] = txtBestAutoSpur[0] = txtLaengeSpur[0] = nullptr;
    lblLaengeSpur[0] = nullptr;
    for (int n = 1; n <= 8; ++n) {
        txtSpur[n] = neu<QLineEdit>(fraSpuren, QStringLiteral("txtSpur_%1").arg(n));
        txtBestzeitSpur[n] = neu<QLineEdit>(fraSpuren, QStringLiteral("txtBestzeitSpur_%1").arg(n));
        txtBestFahrerSpur[n] = neu<QLineEdit>(fraSpuren, QStringLiteral("txtBestFahrerSpur_%1").arg(n));
        txtBestAutoSpur[n] = neu<QLineEdit>(fraSpuren, QStringLiteral("txtBestAutoSpur_%1").arg(n));
        for (QLineEdit *e : {txtBestzeitSpur[n], txtBestFahrerSpur[n], txtBestAutoSpur[n]})
            e->setReadOnly(true);
        fs->addWidget(txtSpur[n], n, 0);
        fs->addWidget(txtBestzeitSpur[n], n, 1);
        fs->addWidget(txtBestFahrerSpur[n], n, 2);
        fs->addWidget(txtBestAutoSpur[n], n, 3);
        lblLaengeSpur[n] = neu<QLabel>(fraLaengen, QStringLiteral("lblLaengeSpur_%1").arg(n));
        txtLaengeSpur[n] = neu<QLineEdit>(fraLaengen, QStringLiteral("txtLängeSpur_%1").arg(n));
        fl->addWidget(lblLaengeSpur[n], n, 0);
        fl->addWidget(txtLaengeSpur[n], n, 1);
        // n is captured by value, so the lambda for each lane passes that lane's own number.
        connect(txtLaengeSpur[n], &QLineEdit::editingFinished, this, [this, n] { txtLaengeSpurLostFocus(n); });
        // textEdited is used, not textChanged, so setText in laden does not echo the captions
        // back.
        connect(txtSpur[n], &QLineEdit::textEdited, this, [this, n] { txtSpurChange(n); });
    }
    rechts->addWidget(fraSpuren);
    rechts->addWidget(fraLaengen);

    tmrStart = new ZkTimer(this);
    tmrStart->setObjectName(QStringLiteral("tmrStart"));
    tmrStart->setSingleShot(true);
    tmrStart->setInterval(300);
    // Clears modifiziert 300 ms after laden starts the timer, so anything that set it during that
    // span no longer counts as a change.
    connect(tmrStart, &ZkTimer::timeout, this, [this] { modifiziert = false; });

    connect(datgridBahn, &QListWidget::itemClicked, this, &FrmBahnDaten::datgridBahnClick);
    for (int i = 0; i < 3; ++i)
        connect(txtFields[i], &QLineEdit::editingFinished, this, [this, i] { txtFieldsLostFocus(i); });
    connect(cmdAuf, &QPushButton::clicked, this, &FrmBahnDaten::cmdAufClick);
    connect(cmdAb, &QPushButton::clicked, this, &FrmBahnDaten::cmdAbClick);
    connect(cmdAdd, &QPushButton::clicked, this, &FrmBahnDaten::cmdAddClick);
    connect(cmdDelete, &QPushButton::clicked, this, &FrmBahnDaten::cmdDeleteClick);
    connect(cmdUpdate, &QPushButton::clicked, this, &FrmBahnDaten::cmdUpdateClick);
    connect(cmdClose, &QPushButton::clicked, this, &FrmBahnDaten::cmdCloseClick);
    connect(cmdAbbruch, &QPushButton::clicked, this, &FrmBahnDaten::cmdAbbruchClick);
    connect(cmdBestZeitListe, &QPushButton::clicked, this, [] {
        bestzeitListeOeffnen();
    });
    connect(cmdDrucken, &QPushButton::clicked, this, [] {
        druckDialogOeffnen();
    });
    modT::fensterAnmelden(this, [this] { FensterIni(); });
}

void FrmBahnDaten::FensterIni()
{
    using fensterhilfe::text;
    using fensterhilfe::tipp;
    text(this, modT::text(164));
    text(cmdAdd, modT::text(158));
    text(cmdDelete, modT::text(124));
    text(cmdUpdate, modT::text(132));
    text(cmdClose, modT::text(1));
    text(cmdAbbruch, modT::text(160));
    text(cmdDrucken, modT::text(163));
    text(cmdBestZeitListe, modT::text(149));
    // The group boxes and the scale label are set directly here. fensterhilfe::text would give a
    // group box a window title, and the scale label needs ": 1/" appended. An empty catalogue text
    // keeps the designed one.
    if (!modT::text(133).isEmpty())
        fraBestzeit->setTitle(modT::text(133));
    text(lblMindestzeit, modT::text(165));
    if (!modT::text(122).isEmpty())
        lblMasstab->setText(modT::text(122) + QStringLiteral(": 1/"));
    if (!modT::text(166).isEmpty())
        fraSpuren->setTitle(modT::text(166));
    if (!modT::text(167).isEmpty())
        fraLaengen->setTitle(modT::text(167));
    text(lblBestSpur, modT::text(104));
    tipp(cmdUpdate, modT::meldung(30));
    tipp(cmdAbbruch, modT::meldung(33));
    tipp(cmdClose, modT::meldung(34));
    tipp(cmdAdd, modT::meldung(35));
    tipp(cmdDelete, modT::meldung(36));
    tipp(cmdBestZeitListe, modT::meldung(37));
    tipp(cmdDrucken, modT::meldung(38));
}

void FrmBahnDaten::zeigen()
{
    laden();
    show();
}

void FrmBahnDaten::laden()
{
    sicher(tagBahnFenster + QStringLiteral("Form_Load "), [this] {
        // Cleared so that any close other than Beenden asks about changes.
        m_schliessenErlaubt = false;
        Satzliste &rs = modDB::RsBahn();
        // The cursor goes to the current track, or to the first row when none is found.
        if (rs.istOffen() && !BahnDaten::aktuelleBahnFinden())
            rs.ersteZeile();
        for (int n = 1; n <= 8; ++n) {
            const bool da = n <= frmA.AnzahlSpuren;
            QPalette p = txtSpur[n]->palette();
            // The frmA lane colours go through farbe: Base is the field background, Text the
            // lettering.
            p.setColor(QPalette::Base, fensterhilfe::farbe(frmA.parFarbeHiGruSpur(n)));
            p.setColor(QPalette::Text, fensterhilfe::farbe(frmA.parFarbeVoGruSpur(n)));
            txtSpur[n]->setPalette(p);
            txtSpur[n]->setText(frmA.txzÜSpur(n));
            lblLaengeSpur[n]->setText(frmA.txzÜSpur(n));
            // Lanes past frmA.AnzahlSpuren are hidden: with 4 lanes, rows 5..8 disappear.
            for (QWidget *w : std::initializer_list<QWidget *>{txtSpur[n], txtBestzeitSpur[n], txtBestFahrerSpur[n],
                                                               txtBestAutoSpur[n], txtLaengeSpur[n], lblLaengeSpur[n]})
                w->setVisible(da);
        }
        modifiziert = false;
        // m_id stays -1 until TextIni finds a row; with no row, nothing can be written.
        m_id = -1;
        TextIni();
        if (rs.istOffen()) {
            rs.sortieren(QStringLiteral("Name"));
            // The current track is searched for again after sorting, so that the cursor sits on
            // it.
            BahnDaten::aktuelleBahnFinden();
        }
        gridFuellen();
        tmrStart->start();
    });
}

void FrmBahnDaten::gridFuellen()
{
    const QSignalBlocker sperre(datgridBahn);
    datgridBahn->clear();
    const Satzliste &rs = modDB::RsBahn();
    if (!rs.istOffen())
        return;
    for (int z = 0; z < rs.anzahl(); ++z) {
        // Unlike the cars list, every row is listed, id 0 included; the row with m_id is selected.
        auto *it = new QListWidgetItem(rs.textIn(z, QStringLiteral("name")), datgridBahn);
        const qint64 id = rs.wertIn(z, QStringLiteral("id")).toLongLong();
        it->setData(Qt::UserRole, id);
        if (id == m_id)
            datgridBahn->setCurrentItem(it);
    }
}

void FrmBahnDaten::TextIni()
{
    sicher(tagBahnFenster + QStringLiteral("TextIni "), [this] {
        Satzliste &rs = modDB::RsBahn();
        // With no cursor row, the fields and m_id keep what they had.
        if (!rs.hatZeile())
            return;
        m_id = rs.ganzzahl(QStringLiteral("id"), -1);
        m_name = rs.text(QStringLiteral("name"));
        const QVariant mz = rs.wert(QStringLiteral("minzeit"));
        const QVariant ms = rs.wert(QStringLiteral("masstab"));
        // These are stored as the formatted texts, so PrüfeObDatenNeu compares like with like. A
        // stored 1.5 shows as "1.500" (or "1,500"), and leaving that text unchanged writes
        // nothing. A null or empty value stays empty.
        m_minzeit = mz.isNull() || mz.toString().isEmpty() ? QString() : fensterhilfe::zeitText(mz.toDouble());
        m_masstab = ms.isNull() || ms.toString().isEmpty() ? QString() : StammAnbindung::zahlText(ms.toDouble());
        txtFields[0]->setText(m_name);
        txtFields[1]->setText(m_minzeit);
        txtFields[2]->setText(m_masstab);
        for (int n = 1; n <= 8; ++n) {
            const int l = BahnDaten::HoleDatenProSpurVonAdoBahn(n).länge;
            // A length of 0 or below shows as an empty field.
            txtLaengeSpur[n]->setText(l > 0 ? QString::number(l) : QString());
        }
        BahnDaten::BahnLängeLesen();
        // The record lane is read with 1 as the default handed to ganzzahl; a lane outside 1..8
        // shows no record time, driver or car.
        const int spur = int(rs.ganzzahl(QStringLiteral("BestzeitSpurNr"), 1));
        txtBestzeitSpurnr->setText(QString::number(spur));
        // 0 (no driver) and -1 (no time) mean the lane has no best time:
        // then neither time nor driver is shown.
        const double best = spur >= 1 && spur <= 8 ? BahnDaten::BahnBestZeitErmittlen(spur) : 0;
        if (best > 0) {
            lblBestzeit->setText(fensterhilfe::zeitText(best) + QStringLiteral("s - ") + modT::text(101));
            lblBestFahrer->setText(BahnDaten::BahnBestZeitFahrerErmittlen(spur));
            lblBestAuto->setText(BahnDaten::BahnBestZeitAutoErmittlen(spur));
        } else {
            lblBestzeit->clear();
            lblBestFahrer->clear();
            lblBestAuto->clear();
        }
        for (int n = 1; n <= 8; ++n) {
            const BahnDaten::SpurDaten d = BahnDaten::HoleDatenProSpurVonAdoBahn(n);
            // Lane times show only between 0 and 999, both excluded; a driver or car of "?" shows
            // as empty.
            txtBestzeitSpur[n]->setText(d.bestZeit > 0 && d.bestZeit < 999 ? fensterhilfe::zeitText(d.bestZeit)
                                                                            : QString());
            txtBestFahrerSpur[n]->setText(d.fahrer.trimmed() == QStringLiteral("?") ? QString() : d.fahrer);
            txtBestAutoSpur[n]->setText(d.autoName.trimmed() == QStringLiteral("?") ? QString() : d.autoName);
        }
    });
}

void FrmBahnDaten::PrüfeObDatenNeu()
{
    // Only what the user changed in the three fields is written, into the row
    // that was shown when it was typed.
    const QString name = txtFields[0]->text(), minzeit = txtFields[1]->text(), masstab = txtFields[2]->text();
    // An m_id below 0 means no row was shown, so there is nothing to write.
    if (m_id < 0 || (name == m_name && minzeit == m_minzeit && masstab == m_masstab))
        return;
    Satzliste &rs = modDB::RsBahn();
    // The cursor position is saved and restored, so callers find the cursor where they left it.
    const int pos = rs.position();
    // If the row is not found, nothing is written and modifiziert stays as it was.
    if (rs.findeAbErster(QStringLiteral("id"), m_id)) {
        if (name != m_name)
            rs.setzen(QStringLiteral("name"), name);
        double s = 0;
        // A minimum time that fails MindestzeitPruefen is not written; the other fields still are.
        if (minzeit != m_minzeit && BahnDaten::MindestzeitPruefen(minzeit, s))
            rs.setzen(QStringLiteral("minzeit"), s);
        if (masstab != m_masstab)
            rs.setzen(QStringLiteral("masstab"), BahnDaten::MasstabLesen(masstab));
        // Set whenever the shown row was found, even if only the minimum time changed and was
        // refused.
        modifiziert = true;
    }
    rs.geheZu(pos);
}

void FrmBahnDaten::wechseln(const std::function<void()> &bewegen)
{
    PrüfeObDatenNeu();
    Satzliste &rs = modDB::RsBahn();
    bewegen();
    // Running past either end wraps: ">" on the last row gives the first, and "<" on the first
    // gives the last.
    if (rs.eof())
        rs.ersteZeile();
    else if (rs.bof())
        rs.letzteZeile();
    // TextIni runs before gridFuellen so that the list selects the new m_id.
    TextIni();
    gridFuellen();
}

void FrmBahnDaten::datgridBahnClick()
{
    sicher(tagBahnFenster + QStringLiteral("datgridBahn_RowColChange "), [this] {
        if (!datgridBahn->currentItem())
            return;
        const qint64 id = datgridBahn->currentItem()->data(Qt::UserRole).toLongLong();
        wechseln([id] { modDB::RsBahn().findeAbErster(QStringLiteral("id"), id); });
    });
}

void FrmBahnDaten::txtFieldsLostFocus(int index)
{
    sicher(tagBahnFenster + QStringLiteral("txtFields_LostFocus "), [this, index] {
        // An unusable minimum time beeps and restores the shown text; nothing is written.
        if (index == 1 && txtFields[1]->text() != m_minzeit) {
            double s = 0;
            if (!BahnDaten::MindestzeitPruefen(txtFields[1]->text(), s)) {
                QApplication::beep();
                txtFields[1]->setText(m_minzeit);
                return;
            }
        }
        const qint64 id = m_id;
        PrüfeObDatenNeu();
        // PrüfeObDatenNeu restores the old cursor position, so the shown row is found again before
        // it is redisplayed.
        modDB::RsBahn().findeAbErster(QStringLiteral("id"), id);
        TextIni();
        // Only the name shows in the list, so only field 0 needs it refilled.
        if (index == 0)
            gridFuellen();
    });
}

void FrmBahnDaten::txtLaengeSpurLostFocus(int spur)
{
    sicher(tagBahnFenster + QStringLiteral("txtLängeSpur_LostFocus "), [this, spur] {
        Satzliste &rs = modDB::RsBahn();
        // If no row is shown, or that row is gone from the table, the length is not written.
        if (m_id < 0 || !rs.findeAbErster(QStringLiteral("id"), m_id))
            return;
        // Compared in the form TextIni showed it, so an empty field over a stored 0 counts as
        // unchanged.
        const int gespeichert = BahnDaten::HoleDatenProSpurVonAdoBahn(spur).länge;
        const QString alt = gespeichert > 0 ? QString::number(gespeichert) : QString();
        if (txtLaengeSpur[spur]->text() == alt)
            return;
        int länge = 0;
        // An invalid length beeps and the stored value comes back.
        if (!BahnDaten::LaengePruefen(txtLaengeSpur[spur]->text(), länge)) {
            QApplication::beep();
            txtLaengeSpur[spur]->setText(alt);
            return;
        }
        rs.setzen(laengeFeld(spur), länge);
        modifiziert = true;
        // Typed changes in the three fields are written along with the length.
        PrüfeObDatenNeu();
        rs.findeAbErster(QStringLiteral("id"), m_id);
        TextIni();
    });
}

void FrmBahnDaten::txtSpurChange(int spur)
{
    sicher(tagBahnFenster + QStringLiteral("txtSpur_Change "), [this, spur] {
        // Each keystroke renames the lane in frmA and in the track data, relabels its length row
        // and hands the data to the race engine. In this window the captions are saved only when
        // Beenden calls SpurÜberschrifSpeichern.
        frmA.txzÜSpur(spur) = txtSpur[spur]->text();
        StammAnbindung::rennBahn().SpurBezeichnung[spur] = txtSpur[spur]->text();
        lblLaengeSpur[spur]->setText(txtSpur[spur]->text());
        StammAnbindung::rennBahnUebernehmen(StammAnbindung::rennBahn());
    });
}

void FrmBahnDaten::cmdAufClick()
{
    sicher(tagBahnFenster + QStringLiteral("cmdAuf_Click "), [this] {
        wechseln([this] {
            // Moves one row from the shown track, not from wherever the cursor was left.
            modDB::RsBahn().findeAbErster(QStringLiteral("id"), m_id);
            modDB::RsBahn().vorigeZeile();
        });
    });
}

void FrmBahnDaten::cmdAbClick()
{
    sicher(tagBahnFenster + QStringLiteral("cmdAb_Click "), [this] {
        wechseln([this] {
            modDB::RsBahn().findeAbErster(QStringLiteral("id"), m_id);
            modDB::RsBahn().naechsteZeile();
        });
    });
}

void FrmBahnDaten::cmdAddClick()
{
    sicher(tagBahnFenster + QStringLiteral("cmdAdd_Click "), [this] {
        PrüfeObDatenNeu();
        int laengen[9] = {};
        for (int n = 1; n <= 8; ++n) {
            int l = 0;
            // The new track takes the lengths typed now; an invalid or empty length gives 0.
            laengen[n] = BahnDaten::LaengePruefen(txtLaengeSpur[n]->text(), l) ? l : 0;
        }
        BahnDaten::NeueBahn(laengen);
        modifiziert = true;
        TextIni();
        gridFuellen();
        txtFields[0]->setFocus();
        txtFields[0]->selectAll();
    });
}

void FrmBahnDaten::cmdDeleteClick()
{
    sicher(tagBahnFenster + QStringLiteral("cmdDelete_Click "), [this] {
        // The cursor goes back to the shown track before deleting, since it may have moved.
        modDB::RsBahn().findeAbErster(QStringLiteral("id"), m_id);
        // When BahnLoeschen returns false, nothing changes.
        if (!BahnDaten::BahnLoeschen())
            return;
        modifiziert = true;
        // -1 lets TextIni take whatever row the cursor is on.
        m_id = -1;
        TextIni();
        gridFuellen();
    });
}

void FrmBahnDaten::cmdUpdateClick()
{
    sicher(tagBahnFenster + QStringLiteral("cmdUpdate_Click "), [this] {
        PrüfeObDatenNeu();
        if (!modDB::RsBahn().aktualisieren())
            throw ZkFehler(modDB::RsBahn().letzterFehler(), 3251);
        modifiziert = true;
        modDB::RsBahn().findeAbErster(QStringLiteral("id"), m_id);
        TextIni();
        gridFuellen();
    });
}

void FrmBahnDaten::speichernUndSchliessen(bool mitSpurnamen)
{
    sicher(tagBahnFenster + QStringLiteral("cmdClose_Click "), [this, mitSpurnamen] {
        PrüfeObDatenNeu();
        // A shown track becomes the current track.
        if (m_id >= 0)
            BahnDaten::AktuelleBahnSetzen(m_id);
        if (!modDB::RsBahn().aktualisieren())
            throw ZkFehler(modDB::RsBahn().letzterFehler(), 3251);
        modifiziert = false;
        // Lane captions are saved only from Beenden, not after a "Yes" in the close question.
        if (mitSpurnamen)
            SpurÜberschrifSpeichern();
    });
    // Set after the block, so the close below passes closeEvent without asking.
    m_schliessenErlaubt = true;
    close();
}

void FrmBahnDaten::cmdCloseClick()
{
    speichernUndSchliessen(true);
}

void FrmBahnDaten::cmdAbbruchClick()
{
    // Goes through closeEvent, which asks when something was changed.
    close();
}

void FrmBahnDaten::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    sicher(tagBahnFenster + QStringLiteral("Form_Activate "), [this] { FensterIni(); });
}

void FrmBahnDaten::closeEvent(QCloseEvent *e)
{
    if (!m_schliessenErlaubt) {
        // Fields typed but not yet left are written first, so they count as changes.
        PrüfeObDatenNeu();
        if (modifiziert) {
            // Ask without a nested event loop; the window closes after the answer.
            e->ignore();
            // The box is parented to this window, opened window-modal with open(), and deleted on
            // close.
            auto *frage = new QMessageBox(QMessageBox::Question, modT::text(168), modT::meldung(7),
                                          QMessageBox::Yes | QMessageBox::No, this);
            frage->setObjectName(QStringLiteral("frageSpeichern"));
            frage->setAttribute(Qt::WA_DeleteOnClose);
            connect(frage, &QMessageBox::finished, this, [this, frage](int) {
                if (frage->buttonRole(frage->clickedButton()) == QMessageBox::YesRole) {
                    // Yes: save without the lane captions, then close without asking again.
                    speichernUndSchliessen(false);
                } else {
                    // "No": what was changed in this window is dropped, so
                    // that no later save writes it after all.
                    sicher(tagBahnFenster + QStringLiteral("Form_Unload "), [] {
                        modDB::RsBahn().öffnen(modDB::verbindungsName(), QStringLiteral("tblBahnDaten"));
                        BahnDaten::aktuelleBahnFinden();
                    });
                    // Cleared together with m_schliessenErlaubt, so the repeated close skips the
                    // question.
                    modifiziert = false;
                    m_schliessenErlaubt = true;
                    close();
                }
            });
            frage->open();
            return;
        }
    }
    // Reset so that the next showing asks again; BahnBestzeitenInDatenSpeichern runs on every
    // close that goes through.
    m_schliessenErlaubt = false;
    BahnDaten::BahnBestzeitenInDatenSpeichern();
    QWidget::closeEvent(e);
}

void FrmBahnDaten::keyPressEvent(QKeyEvent *e)
{
    // F4/F5/F6 go to lane power; other keys go to QWidget.
    if (!fensterhilfe::fahrstromTaste(e))
        QWidget::keyPressEvent(e);
}
