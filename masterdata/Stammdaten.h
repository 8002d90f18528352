// Links of the master data to the rest of the program.
//
// The master-data windows reach the race engine, the race setup, the
// series participant list and the lane power only through the connections
// (shell/Anschluss.h) and the interface below; app/Verdrahtung.cpp fills
// them.  Calling an empty one is noted in "Fehler.txt".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include "shell/Anschluss.h"


namespace StammAnbindung {
// --- race engine: track data of the current track --------------------------
struct RennBahnDaten {
    int SpurLaenge[9] = {};          // cm, lanes 1..8
    QString SpurBezeichnung[9];      // lane captions
    double BahnRekordZeit = 10000;   // track record
    int BahnRekordSpur = 0;
    QString BahnRekordFahrer, BahnRekordAuto, BahnRekordDatum;
    QString BahnRekordSetup[6];      // 1..5
    double SpurRekordZeit[9] = {};   // lane records as stored
    QString SpurRekordFahrer[9], SpurRekordAuto[9], SpurRekordDatum[9];
    QString SpurRekordSetup[9][6];   // [lane][1..5]
};
// The values last loaded (BahnBestzeitenInDatenSpeichern, BahnLängeLesen,
// lane captions).  Values a loading could not read keep what they had.
RennBahnDaten &rennBahn();
// Called after each loading with the new values: the race engine copies
// them into its lane and race state.
extern Anschluss<void(const RennBahnDaten &)> rennBahnUebernehmen;

// --- race setup --------------------------------------------------------------
// A driver was assigned to a lane: the race's per-lane driver name
// (FahrerNameSpur) becomes `name`.
extern Anschluss<void(int spur, const QString &name)> fahrerNameSpurSetzen;
// The race setup renews its driver and car texts.
extern Anschluss<void()> renneinstellungAktualisieren;
// The drivers window closed with "Beenden": the names of the lane drivers
// 1..8 for the race setup's fields txtFahrerSpur1..8 (index 0 unused).
extern Anschluss<void(const QStringList &namen)> fahrerFelderSetzen;

// --- lane power keys (F4 on, F5 off, F6 lane-power window) ------------------
extern Anschluss<void(bool ein)> fahrstromAlle;
extern Anschluss<void()> fahrstromFensterZeigen;

// --- series participant list ---------------------------------------------------
struct Teilnehmer {
    qint64 id = 0;
    QString name;
};
class Teilnehmerliste {
public:
    virtual ~Teilnehmerliste() = default;
    // Entries with an id above 0, in index order (at most 200).
    virtual QList<Teilnehmer> einträge() const = 0;
    // AlleTeilnehmerLöschen: every entry free (id 0).
    virtual void alleLoeschen() = 0;
    // TeilnEintragen: the next entry gets id and name.
    virtual void eintragen(qint64 id, const QString &name) = 0;
    // Copies the list to its backup (TeilnehmerAlt).
    virtual void sichern() = 0;
    // A series race has run at least one round.
    virtual bool rundeGelaufen() const = 0;
    // Every participant whose id (1 or more) is in the backup gets its whole
    // backup entry back.
    virtual void sicherungZurueckholen() = 0;
};
// A simple list of 200 entries, used until the series list is installed.
class EinfacheTeilnehmerliste : public Teilnehmerliste {
public:
    QList<Teilnehmer> einträge() const override;
    void alleLoeschen() override;
    void eintragen(qint64 id, const QString &name) override;
    void sichern() override { m_sicherung = m_liste; }
    bool rundeGelaufen() const override { return m_rundeGelaufen; }
    void sicherungZurueckholen() override {}
    QList<Teilnehmer> m_liste, m_sicherung;
    bool m_rundeGelaufen = false;
};
// The participant list in use (never null).
Teilnehmerliste &teilnehmerliste();
void teilnehmerlisteSetzen(Teilnehmerliste *liste); // nullptr: the simple one

// --- number entry ----------------------------------------------------------------
// A number typed with "," or "." as decimal mark, on any locale; the whole
// text (blanks around it aside) must be the number.
bool zahlLesen(const QString &text, double &wert);
// Like KommaInPunkt: the leading number of the text ("," or "."), 0 for the
// empty text or a text that does not start with a number.
double fuehrendeZahl(const QString &text);
// A number for display, with the system's decimal mark.
QString zahlText(double wert);
} // namespace StammAnbindung
