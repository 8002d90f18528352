/*
 * Builds the fixed-size start window: a drawn picture, a caption that can turn into a red
 * Simulation label, nine buttons that open the other subsystems' windows, and a read-only path
 * field. The constructor wires the buttons and fills the display hooks in ablauf.anzeige, through
 * which the start sequence shows the splash, this window, the path and its questions. The window
 * filters key presses of itself and every child, so ablauf.taste sees them before the focused
 * control. FensterIni sets the captions, and every change of visible content ends in
 * größeAnpassen. Both the end button and closing the window must pass Programmende::BeendenErlaubt
 * before Programmende::Abschliessen runs.
 */
#include "app/fenster/frmA.h"

#include "app/fenster/frmEinstellung.h"
#include "shell/Einstellungen.h"
#include "shell/Programmende.h"
#include "shell/ShellAnbindung.h"
#include "shell/fenster/frmBoot.h"
#include "shell/modError.h"
#include "shell/modT.h"
// the windows the buttons open
#include "masterdata/fenster/frmAutoDaten.h"
#include "masterdata/fenster/frmBahnDaten.h"
#include "masterdata/fenster/frmFahrerDaten.h"
#include "results/fenster/frmAuswertung.h"
#include "series/fenster/frmTrainingStarten.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace {
QPixmap bild()
{
    // A chequered flag over two lanes.
    QPixmap p(160, 96);
    p.fill(QColor(40, 40, 48));
    QPainter m(&p);
    m.setRenderHint(QPainter::Antialiasing);
    m.setPen(QPen(QColor(200, 200, 200), 3));
    m.drawLine(0, 60, 160, 60);
    m.drawLine(0, 84, 160, 84);
    // The 6×4 flag has 10-pixel squares starting at (50,8), and a square is black when x+y is odd.
    // For example, (0,0) is white and (1,0) is black.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            m.fillRect(50 + x * 10, 8 + y * 10, 10, 10, (x + y) % 2 ? Qt::black : Qt::white);
    m.setPen(QPen(QColor(200, 200, 200), 2));
    // The pole runs down the flag's left edge and past it to y 56.
    m.drawLine(50, 8, 50, 56);
    return p;
}
} // namespace

FrmAFenster::FrmAFenster(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmA"));
    // The splash has no parent, so Qt's ownership does not delete it; the destructor does.
    boot = new FrmBoot(nullptr);

    auto knopf = [this](const char *name) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromUtf8(name));
        b->setMinimumHeight(32);
        return b;
    };
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(bild());
    Picture1->setAlignment(Qt::AlignCenter);
    cmdTraining = knopf("cmdTraining");
    cmdFahrerdaten = knopf("cmdFahrerdaten");
    cmdAutodaten = knopf("cmdAutodaten");
    cmdBahndaten = knopf("cmdBahndaten");
    cmdEinstellungen = knopf("cmdEinstellungen");
    cmdAuswertung = knopf("cmdAuswertung");
    cmdVerbinden = knopf("cmdVerbinden");
    cmdCenterbetrieb = knopf("cmdCenterbetrieb");
    cmdEnde = knopf("cmdEnde");

    // The picture, caption, training, evaluation, end button and path field span both columns, and
    // the other buttons pair up side by side.
    auto *g = new QGridLayout(this);
    g->addWidget(Picture1, 0, 0, 1, 2);
    g->addWidget(Label1, 1, 0, 1, 2);
    g->addWidget(cmdTraining, 2, 0, 1, 2);
    g->addWidget(cmdFahrerdaten, 3, 0);
    g->addWidget(cmdAutodaten, 3, 1);
    g->addWidget(cmdBahndaten, 4, 0);
    g->addWidget(cmdEinstellungen, 4, 1);
    g->addWidget(cmdAuswertung, 5, 0, 1, 2);
    g->addWidget(cmdVerbinden, 6, 0);
    g->addWidget(cmdCenterbetrieb, 6, 1);
    g->addWidget(cmdEnde, 7, 0, 1, 2);
    g->addWidget(Text2, 8, 0, 1, 2);

    // Opening a window of another subsystem ends the start phase for windows
    // that look at ProgrammBoot.
    auto öffnen = [this](QPushButton *b, const char *tag, void (*fenster)()) {
        // ProgrammBoot is cleared only after the opening function has returned.
        connect(b, &QPushButton::clicked, this, [tag, fenster] {
            sicher(QString::fromUtf8(tag), [fenster] {
                fenster();
                frmA.ProgrammBoot = false;
            });
        });
    };
    öffnen(cmdTraining, "frmA.cmdTraining_Click ", SetupFensterÖffnen);
    öffnen(cmdFahrerdaten, "frmA.cmdFahrerdaten_Click ", [] { FrmFahrerDaten::instanz()->zeigen(); });
    öffnen(cmdAutodaten, "frmA.cmdAutodaten_Click ", [] { FrmAutoDaten::instanz()->zeigen(); });
    öffnen(cmdBahndaten, "frmA.cmdBahndaten_Click ", [] { FrmBahnDaten::instanz()->zeigen(); });
    öffnen(cmdEinstellungen, "frmA.cmdEinstellungen_Click ", [] { EinstellungenÖffnen(); });
    // Evaluation and centre operation are not routed through öffnen, so clicking them leaves
    // ProgrammBoot as it was.
    connect(cmdAuswertung, &QPushButton::clicked, this,
            [] { sicher(QStringLiteral("frmA.cmdAuswertung_Click "), [] { FrmAuswertung::öffnen(); }); });
    connect(cmdVerbinden, &QPushButton::clicked, this, [this] { ablauf.cmdVerbinden(); });
    connect(cmdCenterbetrieb, &QPushButton::clicked, this,
            [] { sicher(QStringLiteral("frmA.cmdCenterbetrieb_Click "), [] { CenterbetriebÜberSetupStarten(); }); });
    // The Yes/No box sits over this window with No as the default button, and the end button and
    // closeEvent both pass it to BeendenErlaubt.
    jaNeinFragen = [this](const QString &frage) {
        return QMessageBox::question(this, modT::versionText(), frage, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No)
               == QMessageBox::Yes;
    };
    // A refusal leaves everything running. Otherwise the program is wound up before beenden is
    // emitted, and unlike closeEvent, geschlossen is not emitted.
    connect(cmdEnde, &QPushButton::clicked, this, [this] {
        if (!Programmende::BeendenErlaubt(jaNeinFragen))
            return;
        Programmende::Abschliessen();
        emit beenden();
    });

    Startablauf::Anzeige &a = ablauf.anzeige;
    a.splashZeigen = [this] { boot->show(); };
    a.splashVerbergen = [this] { boot->hide(); };
    a.startfensterZeigen = [this] {
        show();
        raise();
        activateWindow();
    };
    a.pfadAnzeigen = [this](const QString &p) { Text2->setText(p); };
    a.verbindenVerbergen = [this] {
        cmdVerbinden->hide();
        größeAnpassen();
    };
    // The button's visibility follows frmA.RennCenter, so this hook can show the button as well as
    // hide it.
    a.centerbetriebVerbergen = [this] {
        cmdCenterbetrieb->setVisible(frmA.RennCenter);
        größeAnpassen();
    };
    a.label1Setzen = [this](bool an) { simulationAnzeigen(an); };
    // Qt keeps override cursors on a stack and one restore removes only one, so the loop pops them
    // all.
    a.mauszeigerNormal = [] {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    a.hinweisen = [](const QString &text) { QMessageBox::warning(nullptr, modT::versionText(), text); };
    connect(&ablauf, &Startablauf::beendenVerlangt, this, [this] { emit beenden(); });
    a.fragen = [](const QString &frage) {
        const auto r = QMessageBox::question(nullptr, modT::versionText(), frage,
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel, or dismissing the box any other way, counts as Abbrechen.
        return r == QMessageBox::Yes  ? Startablauf::Antwort::Ja
               : r == QMessageBox::No ? Startablauf::Antwort::Nein
                                      : Startablauf::Antwort::Abbrechen;
    };
    a.jaNeinFragen = [](const QString &frage) {
        return QMessageBox::question(nullptr, modT::versionText(), frage, QMessageBox::Yes | QMessageBox::No)
                       == QMessageBox::Yes
                   ? Startablauf::Antwort::Ja
                   : Startablauf::Antwort::Nein;
    };

    // Children added after this point get the filter in childEvent.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // The captions are set now, and modT is given FensterIni to run again later.
    FensterIni();
    modT::fensterAnmelden(this, [this] { FensterIni(); });
    größeAnpassen();
}

void FrmAFenster::größeAnpassen()
{
    // The window cannot be resized: its size follows its visible buttons
    // and captions (no gap where a hidden button was).
    sicher(QStringLiteral("frmA.FensterIni "), [this] {
        // Activating the layout first makes sizeHint reflect buttons that were just hidden or
        // shown.
        if (QLayout *l = layout())
            l->activate();
        // The height follows the layout, and the width is never below 340. For example, a hint of
        // 300×420 becomes 340×420.
        setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
    });
}

FrmAFenster::~FrmAFenster()
{
    delete boot;
}

void FrmAFenster::Form_Load()
{
    ablauf.Form_Load();
}

void FrmAFenster::FensterIni()
{
    sicher(QStringLiteral("frmA.FensterIni "), [this] {
        setWindowTitle(modT::versionText());
        cmdTraining->setText(textOder(5, "&Rennen / Training"));
        cmdFahrerdaten->setText(textOder(3, "&Fahrerdaten"));
        cmdAutodaten->setText(textOder(4, "&Autodaten"));
        cmdBahndaten->setText(textOder(2, "Bah&ndaten"));
        cmdEinstellungen->setText(textOder(6, "&Einstellungen"));
        cmdAuswertung->setText(textOder(7, "Renn-&Daten Auswerten"));
        cmdVerbinden->setText(textOder(10, "&Schnittstelle Suchen"));
        cmdCenterbetrieb->setText(textOder(283, "&Centerbetrieb"));
        cmdEnde->setText(textOder(1, "&Beenden"));
        // A demo version gets its Simulation label back after every caption refresh.
        if (frmA.DemoVersion)
            simulationAnzeigen(true);
    });
    // New caption texts can change the hint, so the size is recomputed after them.
    größeAnpassen();
}

void FrmAFenster::simulationAnzeigen(bool an)
{
    // Switching off clears both the text and the red style.
    if (!an) {
        Label1->clear();
        Label1->setStyleSheet(QString());
        return;
    }
    Label1->setText(textOder(8, "Simulation"));
    Label1->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt; background-color: red;"));
    größeAnpassen();
}

void FrmAFenster::childEvent(QChildEvent *e)
{
    // Keys reach the window before its controls, also those added later.
    if (e->added() && e->child()->isWidgetType())
        e->child()->installEventFilter(this);
    // The event is passed on so the base class still handles the child.
    QWidget::childEvent(e);
}

bool FrmAFenster::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        bool erledigt = false;
        sicher(QStringLiteral("frmA.Form_KeyDown "), [&] { erledigt = ablauf.taste(key); });
        // A key that ablauf.taste reports as handled is consumed and never reaches the focused
        // control; any other key takes the normal path.
        if (erledigt)
            return true;
    }
    return QWidget::eventFilter(o, e);
}

void FrmAFenster::closeEvent(QCloseEvent *e)
{
    // While a heat runs the race director is asked first; a No keeps the
    // program and the heat running.
    if (!Programmende::BeendenErlaubt(jaNeinFragen)) {
        e->ignore();
        return;
    }
    Programmende::Abschliessen();
    // Programmende::Abschliessen has already run before the close is accepted and geschlossen is
    // emitted.
    e->accept();
    emit geschlossen();
}

void FrmAFenster::beendenOhneFrage()
{
    // BeendenErlaubt is skipped here. Hiding does not send a close event, so closeEvent does not
    // run Programmende::Abschliessen a second time.
    Programmende::Abschliessen();
    hide();
    emit geschlossen();
}
