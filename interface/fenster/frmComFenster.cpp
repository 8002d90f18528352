/*
 * Builds the port-search window: four status lines and a cancel button, driven by the
 * Schnittstelle's signals. statusGeaendert refreshes the lines; fensterSichtbar refreshes them and
 * then shows or hides the window; portRechteFehlen raises a modeless warning. Cancel calls
 * SucheAbbrechen.
 */
#include "interface/fenster/frmComFenster.h"

#include "interface/Schnittstelle.h"
#include "shell/ShellAnbindung.h" // textOder
#include "shell/fenster/Fensterlage.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

FrmComFenster::FrmComFenster(Schnittstelle &schnittstelle, QWidget *parent)
    : QWidget(parent)
    , m_s(schnittstelle)
{
    setObjectName(QStringLiteral("frmCom"));
    auto *l = new QVBoxLayout(this);
    // Indices 1..4 match lblStatus_i and statusZeile[i]; slot 0 of m_zeile stays null.
    for (int i = 1; i <= 4; ++i) {
        m_zeile[i] = new QLabel(this);
        m_zeile[i]->setObjectName(QStringLiteral("lblStatus_%1").arg(i));
        l->addWidget(m_zeile[i]);
    }
    m_abbrechen = new QPushButton(this);
    m_abbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    l->addWidget(m_abbrechen);
    connect(m_abbrechen, &QPushButton::clicked, this, [this] {
        sicher(QStringLiteral("frmCom.cmdAbbrechen_Click "), [this] { m_s.SucheAbbrechen(); });
    });
    connect(&m_s, &Schnittstelle::statusGeaendert, this, &FrmComFenster::statusZeigen);
    connect(&m_s, &Schnittstelle::fensterSichtbar, this, [this](bool an) {
        // The lines are refreshed before the window turns visible, so it never appears with stale
        // text.
        statusZeigen();
        setVisible(an);
    });
    // A port the user may not open: told once, without stopping the search.
    connect(&m_s, &Schnittstelle::portRechteFehlen, this, [this](const QString &text) {
        // Each box frees itself when dismissed (WA_DeleteOnClose); nothing else keeps a pointer to
        // it.
        auto *box = new QMessageBox(QMessageBox::Warning, modT::versionText(), text, QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("mldPortRechte"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    });
    FensterIni();
    // FensterIni runs once here and is also registered with modT so it can be run again later.
    modT::fensterAnmelden(this, [this] { FensterIni(); });
    statusZeigen();
}

void FrmComFenster::FensterIni()
{
    setWindowTitle(textOder(173, "Schnittstelle"));
    Fensterlage::titelBreite(this);
    m_abbrechen->setText(textOder(160, "&Abbrechen"));
}

void FrmComFenster::statusZeigen()
{
    for (int i = 1; i <= 4; ++i)
        m_zeile[i]->setText(m_s.statusZeile[i]);
}
