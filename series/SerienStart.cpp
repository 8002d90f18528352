/*
 * Handles the two ways a series is started from the start window: a round-robin and going on with
 * a series. Each handler runs its body through `sicher` under a tag naming it, reports a refusal
 * through a numbered message, and returns true only when the body reached its end. They act on the
 * shared `Setup`, `frmA`, `Daten` and the run control, and open the series run through
 * `serienAnbindung`.
 */
#include "series/SerienStart.h"

#include "race/Laufsteuerung.h"
#include "race/Daten.h"
#include "race/RennAnbindung.h"
#include "series/Laufbildung.h"
#include "series/RennSetup.h"
#include "series/Teilnehmer.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QDateTime>

SerienAnbindung serienAnbindung;

namespace {
const QString tagSerienStart = QStringLiteral("frmTrainingStarten.");

void melden(int nr)
{
    setupAnbindung.Meldung(modT::meldung(nr));
}

bool verbindungBereitSerie()
{
    // When no check is set, a demo version counts as connected.
    if (setupAnbindung.VerbindungBereit)
        return setupAnbindung.VerbindungBereit();
    return frmA.DemoVersion;
}

void datumUndZeit()
{
    const QDateTime jetzt = QDateTime::currentDateTime();
    Setup.RennDatum = jetzt.toString(QStringLiteral("dd.MM.yyyy"));
    Setup.RennUhrzeit = jetzt.toString(QStringLiteral("HH:mm:ss"));
}
} // namespace

void SerienlaufBeginnen()
{
    sicher(QStringLiteral("frmGruppenEinteilung.SerienlaufBeginnen "), [] {
        serienAnbindung.SerienlaufStarten();
    });
}

bool JederGegenJedenDrücken(const QString &teilnehmerText)
{
    bool ok = false;
    sicher(tagSerienStart + QStringLiteral("cmdJederGegenJeden_Click "), [&] {
        RennFenster.BestzeitDummy = 10000;
        if (!verbindungBereitSerie()) {
            melden(23);
            return;
        }
        // Text that is not a number converts to 0 and is refused along with counts below 2.
        if (teilnehmerText.trimmed().toInt() < 2) {
            melden(24);
            return;
        }
        setupAnbindung.EingangZurücksetzen();
        if (!LäufeBildenJederGegenJeden()) {
            melden(28);
            return;
        }
        // The heat plan is built before the run control begins the round-robin; `ok` is set before
        // the series run is opened.
        Laufsteuerung::JederGegenJedenBeginnen();
        SetZAblauf(Phase::RennenBereit);
        datumUndZeit();
        TeilnehmerNeuesRennen();
        TeilnGesamtLöschen();
        ok = true;
        SerienlaufBeginnen();
    });
    return ok;
}

bool WeiterführenDrücken(const QString &teilnehmerText)
{
    bool ok = false;
    sicher(tagSerienStart + QStringLiteral("cmdWeiterführen_Click "), [&] {
        RennFenster.BestzeitDummy = 10000;
        // Qualifying is ended and its flag cleared even when a check below refuses.
        Laufsteuerung::QualiBeenden();
        Setup.QualiFertig = false;
        if (!verbindungBereitSerie()) {
            melden(23);
            return;
        }
        setupAnbindung.EingangZurücksetzen();
        frmA.ProgrammBoot = false;
        const bool serie = frmA.parRennenAktiviert && frmA.parSerienRennen;
        // Without race and series switched on the handler returns false without a message.
        if (!serie)
            return;
        // The text is compared as a string: empty text or text sorting before "1", such as "0", is
        // refused.
        if (teilnehmerText.trimmed().isEmpty() || QString::compare(teilnehmerText.trimmed(), QStringLiteral("1")) < 0) {
            melden(25);
            return;
        }
        int durchgang = Daten.Durchgang;
        // Example: a round ended in round 3 goes on in round 4 under the same record; one ended in
        // round 8 starts round 1 with a new record; when no round has ended, the current round is
        // kept with a new record.
        if (Setup.SrFertig && Daten.Durchgang > 0) {
            if (Daten.Durchgang > 7) {
                // All eight rounds are used: a new race begins.
                melden(28);
                durchgang = 1;
                Setup.NeuerRennDatensatz = true;
            } else {
                modError::traceText = QStringLiteral("frmTrainingStarten.cmdWiterführen.Click - ")
                                      + QStringLiteral(" LaufNr: ") + QString::number(Daten.LaufNr)
                                      + QStringLiteral("LäufeProDurchgang: ") + QString::number(LB.LäufeProDurchgang);
                durchgang = Daten.Durchgang + 1;
                Setup.NeuerRennDatensatz = false;
            }
        } else {
            Setup.NeuerRennDatensatz = true;
        }
        // A new record after the eighth round; otherwise the series begun
        // last goes on under its own record, whatever ran in between.
        Laufsteuerung::SerieFortsetzen(durchgang, Setup.NeuerRennDatensatz);
        setupAnbindung.RennfensterSchliessen();
        setupAnbindung.GruppeneinteilungÖffnen();
        SetZAblauf(Phase::RennenBereit);
        // Date, time and participant reset happen only for a new record with `Daten.Durchgang`
        // below 2.
        if (Setup.NeuerRennDatensatz && Daten.Durchgang < 2) {
            datumUndZeit();
            TeilnehmerNeuesRennen();
            TeilnGesamtLöschen();
        }
        ok = true;
    });
    return ok;
}
