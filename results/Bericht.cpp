/*
 * Turns a stored race into plain text lines for the evaluation output. abfrage is the single
 * reader: it maps each result row to field name and value, and the lookups built on it (race,
 * track, results, fastest lap, best heat) each fetch rows by key. Auswertung chains the report
 * parts and always starts with the short result. That part ranks the race first and then reads the
 * Ergebnis rows; the heat details and the lane overview follow depending on the frmA options. Each
 * part runs inside sicher with its own tag and returns a QStringList, which the caller appends in
 * order.
 */
#include "results/Bericht.h"

#include "masterdata/modDB.h"
#include "results/Auswertung.h"
#include "shell/Abfrage.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <map>

using text::L;
using text::R;
using text::textFeld;
using text::wert;
using text::zahl;
using text::Zeile;

namespace {
// Prefix for the tag given to sicher; each report function adds its own name so that a reported
// failure names the part that raised it.
const QString TAG_BERICHT = QStringLiteral("frmAuswertung.");

QString t(int nr)
{
    return modT::text(nr);
}

// Reads a field as a number through wert and rounds it to the nearest integer with llround, halves
// away from zero: 2.5 gives 3 and 2.4 gives 2.
qint64 ganz(const Zeile &z, const QString &feld)
{
    return std::llround(wert(z, feld));
}

QString kopfText(qint64 v)
{
    return QString::number(v);
}
} // namespace

namespace Bericht {
// Builds one Zeile per result row, keyed by column name; a statement that returns no rows yields
// an empty list.
QList<Zeile> abfrage(const QString &sql, const QVariantList &werte)
{
    QList<Zeile> r;
    QSqlQuery q = zkdb::befehl(modDB::verbindungsName(), sql, werte);
    // The column names are read once from the record before iterating, so every row map gets the
    // same keys, paired with values by column index.
    const QSqlRecord rec = q.record();
    QStringList namen;
    for (int i = 0; i < rec.count(); ++i)
        namen << rec.fieldName(i);
    while (q.next()) {
        Zeile z;
        for (int i = 0; i < namen.size(); ++i)
            z.insert(namen[i], q.value(i));
        r << z;
    }
    return r;
}

Zeile rennen(qint64 id)
{
    // QList::value(0) returns a default-constructed Zeile when the query found nothing, which is
    // how callers get an empty row for an unknown id.
    return abfrage(QStringLiteral("SELECT * FROM Rennen WHERE id = ?"), {id}).value(0);
}

Zeile bahnDesRennens(const Zeile &rennen)
{
    const QString name = textFeld(rennen, QStringLiteral("BahnName"));
    // A blank or whitespace-only BahnName skips the query and yields an empty row.
    if (name.trimmed().isEmpty())
        return {};
    // With several tracks of the same name, the one with the lowest id is taken.
    return abfrage(QStringLiteral("SELECT * FROM tblBahnDaten WHERE name = ? ORDER BY id LIMIT 1"), {name}).value(0);
}

QList<Zeile> ergebnisse(qint64 id)
{
    // Rows that share a placement keep their id order, so the listing is stable between calls.
    return abfrage(QStringLiteral("SELECT * FROM Ergebnis WHERE rennenid = ? ORDER BY Endplazierung, id"), {id});
}

QString mitStrichen(const QString &anfang)
{
    // Appends 77 dashes and cuts the result to 77 characters, so a 7-character start gets 70
    // dashes; a start longer than 77 is cut with no dashes left.
    return (anfang + QString(77, QLatin1Char('-'))).left(77);
}

Zeile schnellsteRundeZeile(qint64 id)
{
    // Laps with a Bestzeit of 0 or less are excluded; among equal times the row with the lowest id
    // wins.
    return abfrage(QStringLiteral("SELECT * FROM FahrerLaufErgTab WHERE rennenid = ? AND Bestzeit > 0 "
                                  "ORDER BY Bestzeit ASC, id ASC LIMIT 1"),
                   {id})
        .value(0);
}

Zeile besterLaufZeile(qint64 id)
{
    // Ranked by most laps first, then by the shorter heat time, then by the lowest id.
    return abfrage(QStringLiteral("SELECT * FROM FahrerLaufErgTab WHERE rennenid = ? "
                                  "ORDER BY LaufErgRnd DESC, LaufErgZeit ASC, id ASC LIMIT 1"),
                   {id})
        .value(0);
}

namespace {
// A row is shown only when it exists, counts at least one lap and names a non-blank driver; the
// fastest-lap row has to pass the same lap test.
bool zeigbar(const Zeile &z)
{
    return !z.isEmpty() && wert(z, QStringLiteral("LaufErgRnd")) >= 1
           && !textFeld(z, QStringLiteral("Fahrer")).trimmed().isEmpty();
}

// Label text 119 with the heat number, then label text 104 with the lane number, both rounded
// through ganz.
QString laufUndSpur(const Zeile &z)
{
    return t(119) + QStringLiteral(": ") + kopfText(ganz(z, QStringLiteral("LaufNr"))) + QLatin1Char(' ') + t(104)
           + QStringLiteral(": ") + kopfText(ganz(z, QStringLiteral("SpurNr")));
}
} // namespace

QString SchnellsteRunde(qint64 id)
{
    const Zeile z = schnellsteRundeZeile(id);
    if (!zeigbar(z))
        return {};
    // The label goes through R with 14 and the driver, time (3 decimals), '/' and the lap number
    // BzInRnd go through L with 40, followed by heat and lane.
    return R(t(133), 14) + QStringLiteral(": ")
           + L(textFeld(z, QStringLiteral("Fahrer")) + QLatin1Char(' ') + zahl(wert(z, QStringLiteral("Bestzeit")), 3)
                   + QLatin1Char('/') + kopfText(ganz(z, QStringLiteral("BzInRnd"))) + QLatin1Char(' '),
               40)
           + laufUndSpur(z);
}

QString BesterLauf(qint64 id)
{
    const Zeile z = besterLaufZeile(id);
    if (!zeigbar(z))
        return {};
    // Same layout as the fastest lap, but shows the lap count with 2 decimals, text 115 and the
    // heat time converted by SecIn_H_M_S.
    return R(t(402), 14) + QStringLiteral(": ")
           + L(textFeld(z, QStringLiteral("Fahrer")) + QLatin1Char(' ') + zahl(wert(z, QStringLiteral("LaufErgRnd")), 2)
                   + t(115) + QLatin1Char(' ') + text::SecIn_H_M_S(wert(z, QStringLiteral("LaufErgZeit")))
                   + QLatin1Char(' '),
               40)
           + laufUndSpur(z);
}

// Heading with dashes, two track lines and the best-time heading. With parMitBestzeit there is one
// best line per lane, even when no track row was found; otherwise there is one line for the lane
// stored in BestzeitSpurNr, and only for a found track. A blank line closes the block.
QStringList BahndatenAusgeben(const Zeile &ren)
{
    QStringList z;
    sicher(TAG_BERICHT + QStringLiteral("BahndatenAusgeben "), [&] {
        const Zeile b = bahnDesRennens(ren);
        z << mitStrichen(QStringLiteral("- ") + t(98) + QLatin1Char(' '));
        z << text::BahnZeile1(b) << text::BahnZeile2(b);
        z << QStringLiteral("  ") + t(133);
        if (frmA.parMitBestzeit) {
            // AnzahlSpuren is clamped to 1..8, so 0 still prints lane 1 and 10 prints only eight
            // lanes.
            for (int k = 1; k <= std::clamp<int>(frmA.AnzahlSpuren, 1, 8); ++k)
                z << text::BahnBestZeile(b, k);
        } else if (!b.isEmpty()) {
            z << text::BahnBestZeile(b, int(ganz(b, QStringLiteral("BestzeitSpurNr"))));
        }
        z << QString();
    });
    return z;
}

QStringList DruckKurzErg(qint64 id)
{
    QStringList z;
    sicher(TAG_BERICHT + QStringLiteral("DruckKurzErg "), [&] {
        const Zeile ren = rennen(id);
        if (frmA.parMitBahndaten)
            z << BahndatenAusgeben(ren);
        // Called before ergebnisse reads the Ergebnis rows, so the list below is read after the
        // ranking has been produced.
        Auswertung::EndergebnisErzeugen(id);
        QList<Zeile> erg = ergebnisse(id);
        // Title: type, target and mode of the stored race.
        const qint64 dauer = ganz(ren, QStringLiteral("vorgabedauer"));
        QString titel = QStringLiteral("- ") + t(136) + QStringLiteral(" - ") + textFeld(ren, QStringLiteral("renntyp"));
        // A vorgabedauer of -1 puts "----" in place of " - " and the number; a duration of 30
        // gives " - 30".
        titel += dauer == -1 ? QStringLiteral("----") : QStringLiteral(" - ") + QString::number(dauer);
        titel += QLatin1Char(' ') + textFeld(ren, QStringLiteral("vorgabe")) + QStringLiteral(" - ")
                 + textFeld(ren, QStringLiteral("rennmodus")) + QLatin1Char(' ');
        z << mitStrichen(titel) << QString();
        // The qualifying block appears only when at least one result row has a Qualizeit above 0.
        if (frmA.parDruckMitQuali) {
            QList<Zeile> quali;
            for (const Zeile &e : std::as_const(erg))
                if (wert(e, QStringLiteral("Qualizeit")) > 0)
                    quali << e;
            if (!quali.isEmpty()) {
                QList<Zeile> alle = erg;
                // stable_sort keeps the placement order among rows with equal Qualizeit.
                std::stable_sort(alle.begin(), alle.end(), [](const Zeile &a, const Zeile &b) {
                    return wert(a, QStringLiteral("Qualizeit")) < wert(b, QStringLiteral("Qualizeit"));
                });
                z << mitStrichen(QStringLiteral("- ") + t(247) + QLatin1Char(' '));
                int k = 1;
                for (const Zeile &e : std::as_const(alle))
                    z << QString(7, QLatin1Char(' ')) + text::ziffern(k++, 2) + QStringLiteral(". ")
                             + zahl(wert(e, QStringLiteral("Qualizeit")), 3) + QStringLiteral(" s _ ")
                             + textFeld(e, QStringLiteral("Fahrer"));
                z << QString(77, QLatin1Char('-')) << QString();
            }
        }
        if (frmA.parDruckMitBestDetails) {
            // Each line is added only when it is non-empty; the separator lines follow either way.
            const QString s = SchnellsteRunde(id), b = BesterLauf(id);
            if (!s.isEmpty())
                z << s;
            if (!b.isEmpty())
                z << b;
            z << QString() << QString(77, QLatin1Char('-')) << QString();
        }
        z << text::ErgÜberschrift();
        for (const Zeile &e : std::as_const(erg))
            z << text::ErgebnisZeile1(e, ren);
        z << QString();
    });
    return z;
}

// Selects one heat's laps by race, round, heat and lane taken from the given row. The laps are
// sorted by lap time when parErgZeitSortZeit is set, otherwise by lap number, with id as the last
// tie-break.
QStringList DruckZeitenLauf(qint64 id, const Zeile &lauf)
{
    QStringList z;
    sicher(TAG_BERICHT + QStringLiteral("DruckZeitenLauf "), [&] {
        const QString ordnung = frmA.parErgZeitSortZeit ? QStringLiteral("Rundenzeit, Runde, id") : QStringLiteral("Runde, id");
        QSqlQuery q = zkdb::befehl(modDB::verbindungsName(),
                                   QStringLiteral("SELECT Runde, Rundenzeit, Chaosrunde FROM ZeitTab WHERE rennenid = ? "
                                                  "AND durchgang = ? AND LaufNr = ? AND SpurNr = ? ORDER BY ")
                                       + ordnung,
                                   {id, ganz(lauf, QStringLiteral("durchgang")), ganz(lauf, QStringLiteral("LaufNr")),
                                    ganz(lauf, QStringLiteral("SpurNr"))});
        QStringList zellen;
        // Pads to five cells with single spaces and writes one line. For example, 12 laps give two
        // full lines and a third line with two cells and three blanks.
        auto ausgeben = [&] {
            while (zellen.size() < 5)
                zellen << QStringLiteral(" ");
            z << text::ZeileZeit(zellen[0], zellen[1], zellen[2], zellen[3], zellen[4]);
            zellen.clear();
        };
        while (q.next()) {
            const double zeit = q.value(1).toDouble();
            const bool chaos = q.value(2).toInt() != 0;
            // Each cell holds the time with 3 decimals (or "- - -" when the time is not positive),
            // then 'c' for a chaos lap or '/', then the lap number through ziffern with 3.
            zellen << (zeit > 0 ? zahl(zeit, 3) : QStringLiteral("- - -")) + (chaos ? QLatin1Char('c') : QLatin1Char('/'))
                          + text::ziffern(q.value(0).toLongLong(), 3);
            if (zellen.size() == 5)
                ausgeben();
        }
        // Flushes a last partial line; with no laps at all no line is written.
        if (!zellen.isEmpty())
            ausgeben();
    });
    return z;
}

QStringList DruckLaufDetails(qint64 id)
{
    QStringList z;
    sicher(TAG_BERICHT + QStringLiteral("DruckLaufDetails "), [&] {
        const Zeile ren = rennen(id);
        const bool serie = text::istSerienrennen(ren);
        // The scale comes from the track row that matches the race's BahnName.
        const double masstab = wert(bahnDesRennens(ren), QStringLiteral("masstab"));
        z << mitStrichen(QStringLiteral("- ") + t(149) + QLatin1Char(' '));
        const QList<Zeile> läufe = abfrage(
            QStringLiteral("SELECT * FROM FahrerLaufErgTab WHERE rennenid = ? ORDER BY id"), {id});
        // Both bounds start at 1 and grow to the largest durchgang, anzLäufe and LaufNr found in
        // the race's heat rows; they limit which heats are printed below.
        qint64 runden = 1, heats = 1;
        for (const Zeile &l : läufe) {
            if (ganz(l, QStringLiteral("durchgang")) > 1)
                runden = std::max(runden, ganz(l, QStringLiteral("durchgang")));
            heats = std::max(heats, ganz(l, QStringLiteral("anzLäufe")));
            heats = std::max(heats, ganz(l, QStringLiteral("LaufNr")));
        }
        text::RundeZuruecksetzen();
        for (const Zeile &e : ergebnisse(id)) {
            const QString fahrer = textFeld(e, QStringLiteral("Fahrer"));
            const QString zeile1 = text::ErgebnisZeile1(e, ren);
            // The result heading is repeated before each driver's line, but only when that line is
            // non-empty.
            if (!zeile1.isEmpty())
                z << text::ErgÜberschrift() << zeile1;
            // Keyed by (round, heat), so std::map lists a driver's heats by round and then by
            // heat. emplace keeps the first row of a duplicate key, and rows are matched by exact
            // driver text.
            std::map<std::pair<qint64, qint64>, Zeile> seine;
            // Points into läufe, which outlives the loop; it is the driver's first heat row in id
            // order.
            const Zeile *erste = nullptr;
            for (const Zeile &l : läufe)
                if (textFeld(l, QStringLiteral("Fahrer")) == fahrer) {
                    if (!erste)
                        erste = &l;
                    seine.emplace(std::make_pair(ganz(l, QStringLiteral("durchgang")), ganz(l, QStringLiteral("LaufNr"))),
                                  l);
                }
            // parMitSetup is compared with 1; the setup lines need at least one heat row of the
            // driver, and blank ones are dropped.
            if (frmA.parMitSetup == 1 && erste) {
                for (const QString &s : {text::ErgebnisZeile6(*erste), text::ErgebnisZeile7(), text::ErgebnisZeile8()})
                    if (!s.trimmed().isEmpty())
                        z << s;
                z << QString();
            }
            for (const auto &[schlüssel, l] : seine) {
                // Skips rows whose round or heat is 0, negative or beyond the bounds found above.
                if (schlüssel.first < 1 || schlüssel.first > runden || schlüssel.second < 1 || schlüssel.second > heats)
                    continue;
                z << text::ErgebnisZeile2(l, runden > 1, serie, masstab);
                if (frmA.parMitStrecke)
                    z << text::ErgebnisZeile3(l);
                if (frmA.parErgZeit) {
                    z << QString();
                    // The lap table of a heat sits between blank lines and appears only with
                    // parErgZeit.
                    z << DruckZeitenLauf(id, l);
                    z << QString();
                }
            }
            z << QString();
        }
    });
    return z;
}

QStringList DruckSpurUebersicht(qint64 id)
{
    QStringList z;
    sicher(TAG_BERICHT + QStringLiteral("DruckSpurUebersicht "), [&] {
        const QList<Zeile> erg = ergebnisse(id);
        // A race without result rows produces no lane overview at all.
        if (erg.isEmpty())
            return;
        // The highest lane used in the race, 0 when there are no heat rows; 7 or more selects the
        // 8-lane layout.
        const int spuren = int(zkdb::einWert(modDB::verbindungsName(),
                                             QStringLiteral("SELECT max(SpurNr) FROM FahrerLaufErgTab WHERE rennenid = ?"),
                                             {id}, 0)
                                   .toInt());
        const bool acht = spuren >= 7;
        z << QString() << t(150) + QStringLiteral(" -------------------------------------") << QString();
        z << (acht ? text::SpurÜbersichtÜberschrift_8Spur(spuren) : text::SpurÜbersichtÜberschrift_6Spur(spuren));
        for (const Zeile &e : erg) {
            const QString fahrer = textFeld(e, QStringLiteral("Fahrer"));
            const QList<Zeile> se = abfrage(
                QStringLiteral("SELECT * FROM SpurErgebnis WHERE rennenid = ? AND Fahrer = ? ORDER BY durchgang, id"),
                {id, fahrer});
            // The 8-lane layout writes a driver line first and then one line per SpurErgebnis row;
            // the 6-lane layout passes the driver name with each row.
            if (acht)
                z << text::SpurÜbersicht1_8Spur(fahrer);
            bool erste = true;
            for (const Zeile &s : se) {
                // erste is true only for a driver's first SpurErgebnis row.
                z << (acht ? text::SpurÜbersicht2_8Spur(s) : text::SpurÜbersicht_6Spur(fahrer, erste, s));
                erste = false;
            }
            z << QString();
        }
        z << QString();
    });
    return z;
}

QStringList Auswertung(qint64 id)
{
    QStringList z;
    // A race id below 1 yields an empty list without touching the database.
    if (id < 1)
        return z;
    z << DruckKurzErg(id);
    // Heat details appear with either parErg or parErgZeit; the lane overview only for series
    // races with parMitSpuruebersicht.
    if (frmA.parErg || frmA.parErgZeit)
        z << DruckLaufDetails(id);
    if (frmA.parMitSpuruebersicht && text::istSerienrennen(rennen(id)))
        z << DruckSpurUebersicht(id);
    return z;
}
} // namespace Bericht
