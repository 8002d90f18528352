// Drivers window: edit drivers, assign a driver to lane frmA.SpurNr of the
// current track, and (with FahrerDaten::TeilnehmerWahlAktiv) choose the
// participants of a series race.
#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class FrmFahrerDaten : public QWidget {
    Q_OBJECT
public:
    static FrmFahrerDaten *instanz();
    // Loads the window state (Form_Load) and shows it.
    void zeigen();

    QLineEdit *txtFahrer, *txtEingabe, *txtAuto, *txtSpurNr, *txtAnzTeilnehmer;
    QLineEdit *txtSetup[6];
    QLabel *lblUe[6];
    QLabel *lblZuordnung, *lblSchnellsuche, *lblTeilnehmerliste, *lblAnzTeilnehmer, *lblID;
    QListWidget *lstFahrer, *lstTeilnehmer;
    QGroupBox *fraFahrzeugdaten;
    QPushButton *cmdNeu, *cmdLöschen, *cmdAktualisieren, *cmdAutoZuordnen, *cmdBeenden, *cmdAbbrechen,
        *cmdTeilnHinzufuegen, *cmdTeilnLoeschen, *cmdAlleTeilnLoeschen;

    qint64 aktID = 0;

    void FensterIni();
    // The five setup captions from frmA.txzÜSetup1..5.
    void SetupUeberschriftenSetzen();
    // Shows a car in the car frame (AutoTexteHolen).
    void AutoTexteHolen(qint64 autoId);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private slots:
    void lstFahrerClick();
    void lstFahrerDblClick();
    void txtFahrerLostFocus();
    void txtEingabeChange();
    void cmdNeuClick();
    void cmdLoeschenClick();
    void cmdAktualisierenClick();
    void cmdAutoZuordnenClick();
    void cmdBeendenClick();
    void cmdAbbrechenClick();
    void cmdTeilnLoeschenClick();
    void cmdAlleTeilnLoeschenClick();

private:
    explicit FrmFahrerDaten(QWidget *parent = nullptr);
    void laden();
    void listeFuellen(const QString &auswahl, int index = -1);
    QStringList teilnehmerNamen() const;
    void fahrerZeigen(const QString &name);
    void PrüfeObDatenNeu();
    void TeilnehmerHinzufuegen();
    bool taste(QKeyEvent *e);

    qint64 m_gezeigtId = -1;
    QString m_gezeigtName;
};
