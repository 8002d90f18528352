// The texts window of Lexivo: catalogue numbers and two language columns of
// "tblTexte" side by side, language buttons, sorting, quick search, stepping,
// writing, the language list and the way to the messages window.
#pragma once

#include "catalogue_editor/fenster/GitterGruppe.h"
#include "catalogue_editor/fenster/frmMld.h"
#include "catalogue_editor/logik/LexivoStart.h"
#include "shell/modTimer.h"

#include <QDialog>
#include <QPointer>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lexivo {

class FrmTexte : public QDialog {
    Q_OBJECT
public:
    explicit FrmTexte(LexivoStart &start, QWidget *parent = nullptr);
    ~FrmTexte() override;

    GitterGruppe *gitter = nullptr;
    QComboBox *combSprache = nullptr;
    QLabel *lblSprache = nullptr;
    std::array<QLineEdit *, 2> txtEingabe{};
    std::array<QLabel *, 2> Label1{};
    QPushButton *cmdAktualisieren = nullptr;
    QPushButton *cmdMeldungen = nullptr;
    QPushButton *cmdEnde = nullptr;
    ZkTimer Timer1;
    int startZaehler = 0;

    // Opening: language list, record sets, own texts, grids, captions.
    void Form_Load();
    void DataGridIni();
    void FensterIni();
    void Schnellsuche(int seite);
    void Aktualisieren();
    void Meldungen();
    void SpracheGewaehlt(int eintrag);
    // The open messages window, if any.
    FrmMld *meldungsFenster() const { return m_mld; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    LexivoStart &m_start;
    QPointer<FrmMld> m_mld;
    bool m_geladen = false;
};
} // namespace lexivo
