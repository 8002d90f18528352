// The grids and buttons that the texts window and the messages window share:
// the number grid `DataGrid3`, the language grids `DataGrid1` (left) and
// `DataGrid2` (right), the language buttons `cmd_Tbl1`(1..6) and
// `cmd_Tbl2`(1..6), the sort buttons `cmdSort`(0..2) and `cmdAuf`/`cmdAb`.
// All three grids show the one record set and its one current row.
//
// Control arrays: element k of the array `name` is the widget with the
// objectName "name_k" (e.g. `cmd_Tbl2`(6) is "cmd_Tbl2_6").
#pragma once

#include "catalogue_editor/logik/KatalogSatz.h"

#include <QObject>
#include <QString>
#include <array>

class QItemSelectionModel;
class QPushButton;
class QTableView;
class QWidget;

namespace lexivo {

class GitterGruppe : public QObject {
    Q_OBJECT
public:
    // `tag` is the window name for the error log ("frmTexte").
    GitterGruppe(QWidget *fenster, KatalogSatz &satz, const QString &tag);

    QTableView *DataGrid1 = nullptr;
    QTableView *DataGrid2 = nullptr;
    QTableView *DataGrid3 = nullptr;
    std::array<QPushButton *, 7> cmd_Tbl1{}; // 1..6 used
    std::array<QPushButton *, 7> cmd_Tbl2{}; // 1..6 used
    std::array<QPushButton *, 3> cmdSort{};
    QPushButton *cmdAuf = nullptr;
    QPushButton *cmdAb = nullptr;

    // Column position (3..8) shown in the left and in the right grid.
    int SpalteLinks = PosD;
    int SpalteRechts = PosD + 1;

    // Binds the grids to the record set and gives them their widths
    // (twips as designed; 15 twips are one pixel).  With `nachNrSortieren`
    // the record set is sorted by "Nr" first.  Left shows "D", right "GB".
    void DataGridIni(int sprachGitterBreite, int sprachSpaltenBreite, bool nachNrSortieren);
    // Language button k (1..6: D, GB, NL, I, E, F) of side 1 (left) or 2.
    void SprachButton(int seite, int k);
    // Sort button n: 0 by "Nr", 1 by the left column, 2 by the right one.
    void Sortieren(int n);
    // Previous / next row, wrapping around.
    void Auf();
    void Ab();
    // Code of the column shown on side 1 or 2.
    QString codeDerSeite(int seite) const;
    // A cell still being typed in is taken into the record set.
    void offeneEingabeUebernehmen();
    // Takes over the current row of the record set into the grids.
    void aktuellZeigen(int zeile);

    QItemSelectionModel *auswahl() const { return m_auswahl; }

private:
    KatalogSatz &m_satz;
    QString m_tag;
    QItemSelectionModel *m_auswahl = nullptr;
    bool m_folgt = false;
};
} // namespace lexivo
