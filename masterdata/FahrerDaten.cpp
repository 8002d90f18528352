/*
 * Reads and edits driver rows of modDB::RsFahrer, whose cursor is shared and moved by most
 * look-ups, and keeps results in namespace globals such as FahrerName, FahrerId and AutoID. The
 * lane assignment ties this list to the track row from BahnDaten: ZuordnungLaden reads the driver
 * of each lane into FahrerIdSpur and AutoIdSpur, and ZuordnungSpeichern writes the current driver
 * into the track row and passes its name to StammAnbindung. The other functions serve the drivers
 * window: building and stepping through the name list, adding, deleting and renaming drivers, and
 * turning the chosen names into the participant list on closing.
 */
#include "masterdata/FahrerDaten.h"

#include "masterdata/BahnDaten.h"
#include "shell/Einstellungen.h"
#include "masterdata/modDB.h"
#include "shell/modError.h"
#include "shell/modT.h"

namespace {
Satzliste &fahrerRs()
{
    return modDB::RsFahrer();
}
// Goes to driver `id`; the last row when it is not found.
bool zuFahrer(qint64 id)
{
    if (fahrerRs().findeAbErster(QStringLiteral("id"), id))
        return true;
    fahrerRs().letzteZeile();
    return false;
}
const QString tagFahrerDaten = QStringLiteral("frmFahrerDaten.");
} // namespace

namespace FahrerDaten {
QString FahrerName;
qint64 FahrerId = 0;
qint64 AutoID = 0;
bool TeilnVorhanden = false;
bool TeilnehmerWahlAktiv = false;
qint64 FahrerIdSpur[9] = {};
qint64 AutoIdSpur[9] = {};

QString FahrerNamenErmitteln(qint64 id)
{
    // Returns the global, which keeps its previous value when the lambda does not complete.
    sicher(tagFahrerDaten + QStringLiteral("FahrerNamenErmitteln "), [id] {
        zuFahrer(id);
        const QString n = fahrerRs().text(QStringLiteral("name"));
        FahrerName = n.isEmpty() ? QStringLiteral("?") : n;
    });
    return FahrerName;
}

qint64 FahrerIdErmitteln(const QString &eintrag)
{
    sicher(tagFahrerDaten + QStringLiteral("FahrerIdErmitteln "), [&eintrag] {
        QString name = eintrag;
        // An entry with "s " and a comma keeps only the text after the first "s ": "1s Meier,
        // Hans" becomes "Meier, Hans".
        const int s = int(name.indexOf(QStringLiteral("s ")));
        if (s >= 0 && name.contains(QLatin1Char(',')))
            name = name.mid(s + 2);
        // An empty name skips the search and takes the id of whatever row is at the cursor.
        if (!name.isEmpty()) {
            fahrerRs().ersteZeile();
            if (!fahrerRs().finden(QStringLiteral("name"), Satzliste::Vergleich::Gleich, name))
                fahrerRs().letzteZeile();
        }
        const QVariant id = fahrerRs().wert(QStringLiteral("id"));
        FahrerId = (id.isNull() || id.toString().isEmpty()) ? 0 : id.toLongLong();
    });
    return FahrerId;
}

qint64 AutoIdAusFahrerId(qint64 fahrerId)
{
    qint64 r = 0;
    sicher(tagFahrerDaten + QStringLiteral("AutoIdAusFahrerId "), [&] {
        zuFahrer(fahrerId);
        // A missing AutoID reads 0; an unknown driver gives the car of the last row.
        r = fahrerRs().ganzzahl(QStringLiteral("AutoID"), 0);
    });
    return r;
}

qint64 HoleAutoIdVonFahrerliste(qint64 fahrerId)
{
    AutoID = AutoIdAusFahrerId(fahrerId);
    return AutoID;
}

bool AutoIdInFahrerlisteSpeichern(qint64 fahrerId, qint64 autoId)
{
    bool ok = false;
    sicher(tagFahrerDaten + QStringLiteral("AutoIdInFahrerlisteSpeichern "), [&] {
        // An unknown driver writes nothing and returns false without raising an error.
        if (!fahrerRs().findeAbErster(QStringLiteral("id"), fahrerId))
            return;
        fahrerRs().setzen(QStringLiteral("AutoID"), autoId);
        ok = fahrerRs().aktualisieren();
        if (!ok)
            throw ZkFehler(fahrerRs().letzterFehler(), 3251);
    });
    return ok;
}

void Geändert()
{
    sicher(tagFahrerDaten + QStringLiteral("Geändert "), [] {
        Satzliste &r = fahrerRs();
        if (!r.istOffen())
            return;
        // An empty table gets the "-" driver with id 0 and no car.
        if (r.anzahl() == 0) {
            r.neueZeile();
            r.setzen(QStringLiteral("id"), 0);
            r.setzen(QStringLiteral("name"), QStringLiteral("-"));
            r.setzen(QStringLiteral("AutoID"), 0);
        }
        if (r.eof())
            r.ersteZeile();
        else if (r.bof())
            r.letzteZeile();
    });
}

void ZuordnungLaden()
{
    sicher(tagFahrerDaten + QStringLiteral("ZuordnungLaden "), [] {
        // With neither the current track nor a row at the cursor, the lane arrays keep their old
        // values.
        if (!BahnDaten::aktuelleBahnFinden() && !modDB::RsBahn().hatZeile())
            return;
        for (int spur = 1; spur <= 8; ++spur) {
            qint64 id = BahnDaten::HoleDatenProSpurVonAdoBahn(spur).fahrerId;
            if (id <= 0)
                id = 1;
            FahrerIdSpur[spur] = id;
            // Each call moves RsFahrer's cursor to that driver, so it ends on the driver of lane
            // 8.
            AutoIdSpur[spur] = AutoIdAusFahrerId(id);
        }
    });
}

void ZuordnungSpeichern(int spur)
{
    sicher(tagFahrerDaten + QStringLiteral("ZuordnungSpeichern "), [spur] {
        if (spur < 1 || spur > 8)
            return;
        Satzliste &r = fahrerRs();
        // Geändert puts the cursor on a row, adding the "-" driver if needed, before id and name
        // are read.
        if (!r.hatZeile())
            Geändert();
        const qint64 id = r.ganzzahl(QStringLiteral("id"), 0);
        const QString name = r.text(QStringLiteral("name"));
        Satzliste &bahn = modDB::RsBahn();
        if (!BahnDaten::aktuelleBahnFinden() && !bahn.hatZeile())
            throw ZkFehler(QStringLiteral("keine aktuelle Bahn"), 3021);
        // The lane's driver id, the global FahrerIdSpur entry and the shown lane name are set
        // before the track row is written.
        bahn.setzen(QStringLiteral("FahrerIDSpur") + QString::number(spur), id);
        FahrerIdSpur[spur] = id;
        StammAnbindung::fahrerNameSpurSetzen(spur, name);
        if (!bahn.aktualisieren())
            throw ZkFehler(bahn.letzterFehler(), 3251);
        // Race settings are refreshed only after the track row was written.
        StammAnbindung::renneinstellungAktualisieren();
    });
}

bool StrichZeileSichern()
{
    bool ok = false;
    sicher(tagFahrerDaten + QStringLiteral("cmdBeenden_Click "), [&] {
        Satzliste &r = fahrerRs();
        // The cursor goes back to the remembered row before aktualisieren is called.
        const int pos = r.position();
        if (!r.findeAbErster(QStringLiteral("id"), 0)) {
            r.neueZeile();
            r.setzen(QStringLiteral("id"), 0);
            r.setzen(QStringLiteral("AutoID"), 0);
        }
        if (r.text(QStringLiteral("name")) != QStringLiteral("-"))
            r.setzen(QStringLiteral("name"), QStringLiteral("-"));
        r.geheZu(pos);
        ok = r.aktualisieren();
        if (!ok)
            throw ZkFehler(r.letzterFehler(), 3251);
    });
    return ok;
}

QStringList ListIni(const QStringList &teilnehmer)
{
    QStringList liste;
    sicher(tagFahrerDaten + QStringLiteral("ListIni "), [&] {
        Satzliste &r = fahrerRs();
        if (!r.istOffen())
            return;
        // The order of the list comes from sorting RsFahrer by name; row z is then read with
        // textIn.
        r.sortieren(QStringLiteral("name"));
        for (int z = 0; z < r.anzahl(); ++z) {
            const QString n = r.textIn(z, QStringLiteral("name"));
            // Names already chosen as participants are left out so they are not offered twice.
            if (n.isEmpty() || n == QStringLiteral("-") || n == QStringLiteral(" ") || teilnehmer.contains(n))
                continue;
            liste << n;
        }
    });
    return liste;
}

int Schnellsuche(const QStringList &liste, QChar zeichen, int bisher)
{
    QChar c = zeichen;
    // Typing 'b' looks for entries beginning with 'B'; other characters stay as typed.
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        c = c.toUpper();
    else if (c < QLatin1Char(' '))
        c = QLatin1Char(' ');
    // The first match in liste wins.
    for (int i = 0; i < liste.size(); ++i)
        if (liste[i].startsWith(c, Qt::CaseSensitive))
            return i;
    return bisher;
}

int ListenSchritt(int index, int anzahl, Taste taste)
{
    // An empty list gives -1, meaning no selection.
    if (anzahl <= 0)
        return -1;
    switch (taste) {
    case Taste::Runter:
        // With anzahl 5, Runter from 4 gives 0 and Hoch from 0 gives 4; the page keys jump to the
        // ends.
        return index + 1 >= anzahl ? 0 : index + 1;
    case Taste::Hoch:
        return index - 1 < 0 ? anzahl - 1 : index - 1;
    case Taste::BildRunter:
        return anzahl - 1;
    case Taste::BildHoch:
        return 0;
    }
    // Reached only for a value outside the four keys.
    return index;
}

qint64 NeuerFahrer()
{
    qint64 id = 0;
    sicher(tagFahrerDaten + QStringLiteral("cmdNeu_Click "), [&] {
        Satzliste &r = fahrerRs();
        id = r.NeueId();
        r.neueZeile();
        r.setzen(QStringLiteral("id"), id);
        const QString nummer = QLatin1Char(' ') + QString::number(id);
        // The catalogue text is cut so text plus suffix fits 50 characters: id 123 gives suffix "
        // 123" of 4 characters, leaving 46.
        r.setzen(QStringLiteral("name"), modT::text(97).left(50 - int(nummer.size())) + nummer);
        r.setzen(QStringLiteral("AutoID"), 0);
    });
    return id;
}

bool FahrerLoeschen()
{
    bool ok = false;
    sicher(tagFahrerDaten + QStringLiteral("cmdLöschen_Click "), [&] {
        Satzliste &r = fahrerRs();
        // Driver id 1 and the only row are kept; a missing id reads as -1 and does not block
        // deletion.
        if (!r.hatZeile() || r.anzahl() <= 1 || r.ganzzahl(QStringLiteral("id"), -1) == 1)
            return;
        r.löschen();
        ok = true;
    });
    return ok;
}

bool NameSchreiben(qint64 id, const QString &name)
{
    bool geändert = false;
    sicher(tagFahrerDaten + QStringLiteral("PrüfeObDatenNeu "), [&] {
        Satzliste &r = fahrerRs();
        const int pos = r.position();
        // Only the first 50 characters are stored; the cursor returns to where it was in either
        // case.
        if (r.findeAbErster(QStringLiteral("id"), id) && r.text(QStringLiteral("name")) != name) {
            r.setzen(QStringLiteral("name"), name.left(50));
            geändert = true;
        }
        r.geheZu(pos);
    });
    return geändert;
}

bool PrüfeTeilnVorhanden(const QString &name, const QStringList &teilnehmer)
{
    TeilnVorhanden = teilnehmer.contains(name);
    return TeilnVorhanden;
}

void AlleTeilnehmerLöschen()
{
    StammAnbindung::teilnehmerliste().alleLoeschen();
}

void TeilnehmerUebernehmen(const QStringList &teilnehmer)
{
    sicher(tagFahrerDaten + QStringLiteral("Form_Unload "), [&] {
        StammAnbindung::Teilnehmerliste &liste = StammAnbindung::teilnehmerliste();
        // The list is backed up before any change, so sicherungZurueckholen can bring it back.
        liste.sichern();
        // Outside participant mode or with no names chosen, the list stays as it was.
        if (TeilnehmerWahlAktiv && !teilnehmer.isEmpty()) {
            liste.alleLoeschen();
            Satzliste &r = fahrerRs();
            for (const QString &n : teilnehmer) {
                // Each name is searched from the first row; names not found are skipped.
                r.ersteZeile();
                if (r.finden(QStringLiteral("name"), Satzliste::Vergleich::Gleich, n))
                    liste.eintragen(r.ganzzahl(QStringLiteral("id"), 0), r.text(QStringLiteral("name")));
            }
            // When a round has run and the setting asks for the last race's data, the backup
            // replaces the newly built list.
            if (liste.rundeGelaufen() && frmA.parSRFrgDatenLetztesRennenÜbernehmen != 0)
                liste.sicherungZurueckholen();
        }
    });
    // Cleared after sicher returns, on both paths of the participant check.
    TeilnehmerWahlAktiv = false;
}
} // namespace FahrerDaten
