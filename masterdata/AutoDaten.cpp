/*
 * Reads and edits the car rows of modDB::RsAuto, whose cursor is shared by every caller: look-ups
 * leave it on the car found, while AenderungSchreiben and ZaehlerErhoehen remember the position
 * and return to it. Most steps run through sicher with a tag made of "frmAutoDaten." and a handler
 * name. A car with id 0 and name "-" is kept by Geändert and ZuordnungSpeichern, and AutoLoeschen
 * refuses to delete it. ZuordnungSpeichern hands the chosen car to FahrerDaten for the driver on a
 * lane of the current track from BahnDaten.
 */
#include "masterdata/AutoDaten.h"

#include "masterdata/BahnDaten.h"
#include "masterdata/FahrerDaten.h"
#include "masterdata/Stammdaten.h"
#include "masterdata/modDB.h"
#include "shell/modError.h"
#include "shell/modT.h"

namespace {
Satzliste &rs()
{
    return modDB::RsAuto();
}
const QString tag = QStringLiteral("frmAutoDaten.");

QString feldAusId(qint64 id, const QString &feld, const QString &wo)
{
    // Assigned only at the end of the lambda, so "?" is returned whenever the lambda does not get
    // that far.
    QString r = QStringLiteral("?");
    sicher(tag + wo, [&] {
        // A miss falls back to the last row, so an unknown id returns that row's field rather than
        // nothing.
        if (!rs().findeAbErster(QStringLiteral("id"), id))
            rs().letzteZeile();
        const QString t = rs().text(feld);
        r = t.isEmpty() ? QStringLiteral("?") : t;
    });
    return r;
}
// Field names setup1..setup5; k = 3 gives "setup3".
QString setupName(int k)
{
    return QStringLiteral("setup") + QString::number(k);
}
} // namespace

namespace AutoDaten {
QString AutoName;

bool Anzeige::operator==(const Anzeige &o) const
{
    if (id != o.id || name != o.name)
        return false;
    // Index 0 of setup is not compared, in line with the 1..5 use everywhere else.
    for (int k = 1; k <= 5; ++k)
        if (setup[k] != o.setup[k])
            return false;
    return true;
}

QString AutoNamenErmitteln(qint64 id)
{
    // Runs Geändert first so an empty table gets its "-" row and the cursor is on a row before the
    // search.
    Geändert();
    AutoName = feldAusId(id, QStringLiteral("name"), QStringLiteral("AutoNamenErmitteln "));
    return AutoName;
}

QString AutoNamenAusId(qint64 id)
{
    return feldAusId(id, QStringLiteral("name"), QStringLiteral("AutoNamenAusId "));
}

QString SetupAusId(int nr, qint64 id)
{
    // The tag carries the setup number: nr 2 gives "Setup2AusId ".
    return feldAusId(id, setupName(nr), QStringLiteral("Setup%1AusId ").arg(nr));
}
QString Setup1AusId(qint64 id) { return SetupAusId(1, id); }
QString Setup2AusId(qint64 id) { return SetupAusId(2, id); }
QString Setup3AusId(qint64 id) { return SetupAusId(3, id); }
QString Setup4AusId(qint64 id) { return SetupAusId(4, id); }
QString Setup5AusId(qint64 id) { return SetupAusId(5, id); }

void Geändert()
{
    sicher(tag + QStringLiteral("Geändert "), [] {
        Satzliste &r = rs();
        if (!r.istOffen())
            return;
        // An empty table gets the "-" car with id 0, so the window always has a row to show.
        if (r.anzahl() == 0) {
            r.neueZeile();
            r.setzen(QStringLiteral("id"), 0);
            r.setzen(QStringLiteral("name"), QStringLiteral("-"));
            for (int k = 1; k <= 5; ++k)
                r.setzen(setupName(k), QStringLiteral("-"));
        }
        // A cursor past the end goes to the first row, one before the start to the last row.
        if (r.eof())
            r.ersteZeile();
        else if (r.bof())
            r.letzteZeile();
    });
}

Anzeige ZeileLesen()
{
    Anzeige a;
    sicher(tag + QStringLiteral("TextIni "), [&] {
        // Without a current row the default Anzeige with id -1 is returned, which
        // AenderungSchreiben then ignores.
        if (!rs().hatZeile())
            return;
        a.id = rs().ganzzahl(QStringLiteral("id"), -1);
        a.name = rs().text(QStringLiteral("name"));
        for (int k = 1; k <= 5; ++k)
            a.setup[k] = rs().text(setupName(k));
    });
    return a;
}

bool AenderungSchreiben(const Anzeige &a)
{
    bool geschrieben = false;
    sicher(tag + QStringLiteral("PrüfeObDatenNeu "), [&] {
        Satzliste &r = rs();
        if (a.id < 0)
            return;
        // The position is restored after the search whether or not the car was found.
        const int pos = r.position();
        if (r.findeAbErster(QStringLiteral("id"), a.id)) {
            if (r.text(QStringLiteral("name")) != a.name) {
                r.setzen(QStringLiteral("name"), a.name);
                geschrieben = true;
            }
            for (int k = 1; k <= 5; ++k)
                if (r.text(setupName(k)) != a.setup[k]) {
                    // Only the first 20 characters of a setup text are stored.
                    r.setzen(setupName(k), a.setup[k].left(20));
                    geschrieben = true;
                }
        }
        r.geheZu(pos);
    });
    return geschrieben;
}

bool Schnellsuche(const QString &text)
{
    bool gefunden = false;
    sicher(tag + QStringLiteral("txtEingabe_Change "), [&] {
        // The search starts at the first row with "*" appended: text "Fe" looks for the first name
        // at or after "Fe*".
        rs().ersteZeile();
        gefunden = rs().finden(QStringLiteral("Name"), Satzliste::Vergleich::GroesserGleich, text + QLatin1Char('*'));
    });
    return gefunden;
}

qint64 NeuesAuto()
{
    qint64 id = 0;
    sicher(tag + QStringLiteral("cmdNeu_Click "), [&] {
        Satzliste &r = rs();
        // The id is taken from NeueId before the new row is added.
        id = r.NeueId();
        r.neueZeile();
        r.setzen(QStringLiteral("id"), id);
        r.setzen(QStringLiteral("name"), modT::text(97));
        for (int k = 1; k <= 5; ++k)
            r.setzen(setupName(k), QStringLiteral("-"));
        if (!r.aktualisieren())
            throw ZkFehler(r.letzterFehler(), 3251);
    });
    // Geändert then puts the cursor on a row again.
    Geändert();
    return id;
}

bool AutoLoeschen()
{
    bool ok = false;
    sicher(tag + QStringLiteral("cmdLöschen_Click "), [&] {
        Satzliste &r = rs();
        // Refused with no row, with a single row, or on the "-" car (id 0); a missing id reads as
        // -1 and does not block deletion.
        if (!r.hatZeile() || r.anzahl() <= 1 || r.ganzzahl(QStringLiteral("id"), -1) == 0)
            return;
        r.löschen();
        ok = true;
    });
    return ok;
}

void ZuordnungSpeichern(int spur)
{
    sicher(tag + QStringLiteral("ZuordnungSpeichern "), [spur] {
        Satzliste &r = rs();
        // Car 1 is used when the list has no current row.
        qint64 autoId = 1;
        if (r.hatZeile())
            autoId = r.ganzzahl(QStringLiteral("id"), 1);
        // Ensuring the "-" car moves the cursor, so the chosen car id was read first and is
        // searched again after the write.
        if (!r.findeAbErster(QStringLiteral("id"), 0)) {
            r.neueZeile();
            r.setzen(QStringLiteral("id"), 0);
            for (int k = 1; k <= 5; ++k)
                r.setzen(setupName(k), QStringLiteral("-"));
        }
        if (r.text(QStringLiteral("name")) != QStringLiteral("-"))
            r.setzen(QStringLiteral("name"), QStringLiteral("-"));
        if (!r.aktualisieren())
            throw ZkFehler(r.letzterFehler(), 3251);
        // The cursor goes back to the chosen car before the lane check, so it ends there even when
        // the lane is out of range.
        r.findeAbErster(QStringLiteral("id"), autoId);
        if (spur < 1 || spur > 8)
            return;
        // When the current track is not found, a track row at the cursor is still used.
        if (!BahnDaten::aktuelleBahnFinden() && !modDB::RsBahn().hatZeile())
            return;
        // A lane without a driver (id 0 or less) gives the car to driver 1.
        qint64 fahrer = BahnDaten::HoleDatenProSpurVonAdoBahn(spur).fahrerId;
        if (fahrer <= 0)
            fahrer = 1;
        FahrerDaten::AutoIdInFahrerlisteSpeichern(fahrer, autoId);
    });
}

Anzeige Schliessen()
{
    Anzeige a;
    sicher(tag + QStringLiteral("Form_Unload "), [&] {
        Satzliste &r = rs();
        if (!r.hatZeile())
            return;
        bool gefüllt = false;
        // Each empty field among name and setup1..setup5 becomes "?"; the row is written only when
        // at least one was filled.
        for (const QString &f : {QStringLiteral("name"), setupName(1), setupName(2), setupName(3), setupName(4),
                                 setupName(5)})
            if (r.text(f).isEmpty()) {
                r.setzen(f, QStringLiteral("?"));
                gefüllt = true;
            }
        if (gefüllt && !r.aktualisieren())
            throw ZkFehler(r.letzterFehler(), 3251);
    });
    // Read after the lambda so the result shows the row after any filling.
    return ZeileLesen();
}
bool ZaehlerErhoehen(const QString &name, int runden, double km)
{
    // Not wrapped in sicher, so the ZkFehler below reaches the caller.
    Geändert();
    Satzliste &r = rs();
    const int pos = r.position();
    if (!r.findeAbErster(QStringLiteral("Name"), name)) {
        r.geheZu(pos);
        return false;
    }
    // Setup4 "12" plus 3 laps is written "15"; setup5 "1.5" plus 0.25 km is written "1.750".
    const double rundenVorher = StammAnbindung::fuehrendeZahl(r.text(setupName(4)));
    const double kmVorher = StammAnbindung::fuehrendeZahl(r.text(setupName(5)));
    r.setzen(setupName(4), QString::number(rundenVorher + runden, 'f', 0));
    r.setzen(setupName(5), QString::number(kmVorher + km, 'f', 3));
    const bool geschrieben = r.aktualisieren();
    // The cursor returns before the error is raised, so a failed write also leaves it in place.
    r.geheZu(pos);
    if (!geschrieben)
        throw ZkFehler(QStringLiteral("Zähler von ") + name + QStringLiteral(": ") + r.letzterFehler());
    return true;
}
} // namespace AutoDaten
