// The messages window of Lexivo: the same grids as the texts window on
// "tblMeldungen", without quick search and language list.  Closing it
// writes its changes.
#pragma once

#include "catalogue_editor/fenster/GitterGruppe.h"
#include "catalogue_editor/logik/LexivoStart.h"

#include <QDialog>

class QPushButton;

namespace lexivo {

class FrmMld : public QDialog {
    Q_OBJECT
public:
    explicit FrmMld(LexivoStart &start, QWidget *parent = nullptr);

    GitterGruppe *gitter = nullptr;
    QPushButton *cmdAktualisieren = nullptr;
    QPushButton *cmdEnde = nullptr;

    void FensterIni();
    void Aktualisieren();

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    LexivoStart &m_start;
};
} // namespace lexivo
