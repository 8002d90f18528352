/*
 * Builds the lines of the CSV export of one stored race from the Bericht queries and writes them
 * as a file. Zeilen appends the sections in a fixed order into one shared list: race header, track
 * data, results, heats, lap times and lane overview. The frmA settings decide which optional
 * sections are added and which columns a table gets. zelle and zeile turn cell texts into
 * ";"-separated lines. schreiben turns the lines into UTF-8 bytes with a byte-order mark and a
 * carriage return after each line, and writes them through QSaveFile.
 */
#include "results/Export.h"

#include "masterdata/modDB.h"
#include "results/Bericht.h"
#include "shell/Abfrage.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <map>

using text::textFeld;
using text::wert;
using text::zahl;
using text::Zeile;

namespace {
const QString TAG_EXPORT = QStringLiteral("frmAuswertung.");
constexpr int MaxSpalten = 100;  // heats per driver in the lap-time section
constexpr int MaxRunden = 4999;  // laps per heat

QString tExport(int nr)
{
    return modT::text(nr);
}

// Rounds the stored double to the nearest integer, so 2.5 becomes 3 and 2.4 becomes 2; ids,
// places, heat and lane numbers all pass through here.
qint64 ganzExport(const Zeile &z, const QString &feld)
{
    return std::llround(wert(z, feld));
}

QString nr(qint64 v)
{
    return QString::number(v);
}

// The driver's heat rows of one race, ordered by round and then heat; id breaks ties, so rows of
// the same heat keep the order they were stored in.
QList<Zeile> laeufeDes(qint64 id, const QString &fahrer)
{
    return Bericht::abfrage(QStringLiteral("SELECT * FROM FahrerLaufErgTab WHERE rennenid = ? AND Fahrer = ? "
                                           "ORDER BY durchgang, LaufNr, id"),
                            {id, fahrer});
}

// The highest round stored for the race, never below 1: a maximum of 0 or less becomes 1.
int rundenDesRennens(qint64 id)
{
    const int m = zkdb::einWert(modDB::verbindungsName(),
                                QStringLiteral("SELECT max(durchgang) FROM FahrerLaufErgTab WHERE rennenid = ?"), {id}, 1)
                      .toInt();
    return m > 1 ? m : 1;
}

using Export::zeile;

// Writes the race header: title, race type, preset duration, race mode and a separator line, then
// the optional qualifying list and the best-lap and best-heat lines.
void RennenExportieren(qint64 id, const Zeile &ren, const QList<Zeile> &erg, QStringList &z)
{
    z << zeile({tExport(136)});
    z << zeile({tExport(156), textFeld(ren, QStringLiteral("renntyp"))});
    const qint64 dauer = ganzExport(ren, QStringLiteral("vorgabedauer"));
    // A vorgabedauer of -1 writes the label alone with three empty separators; any other value
    // writes the rounded duration followed by the vorgabe text.
    if (dauer == -1)
        z << Export::zelle(tExport(128)) + QStringLiteral(";;;");
    else
        z << zeile({tExport(128), nr(dauer) + QLatin1Char(' ') + textFeld(ren, QStringLiteral("vorgabe"))}, false);
    z << zeile({tExport(157), textFeld(ren, QStringLiteral("rennmodus"))}, false);
    z << QStringLiteral(";;;;;;;;;;;");
    // The qualifying list appears only when at least one driver has a positive Qualizeit, but then
    // every driver of the result is listed.
    if (frmA.parDruckMitQuali) {
        QList<Zeile> q;
        for (const Zeile &e : erg)
            if (wert(e, QStringLiteral("Qualizeit")) > 0)
                q << e;
        if (!q.isEmpty()) {
            QList<Zeile> alle = erg;
            // stable_sort keeps the result order for drivers with equal times.
            std::stable_sort(alle.begin(), alle.end(), [](const Zeile &a, const Zeile &b) {
                return wert(a, QStringLiteral("Qualizeit")) < wert(b, QStringLiteral("Qualizeit"));
            });
            z << zeile({tExport(247)});
            // The place written is the position in this sorted list, counted from 1, not
            // Endplazierung.
            int k = 1;
            for (const Zeile &e : std::as_const(alle))
                z << zeile({nr(k++), textFeld(e, QStringLiteral("Fahrer")), zahl(wert(e, QStringLiteral("Qualizeit")), 3)},
                           false);
            z << QString();
        }
    }
    if (frmA.parDruckMitBestDetails) {
        const Zeile s = Bericht::schnellsteRundeZeile(id);
        // The line is written only when SchnellsteRunde gives a non-empty text; its fields come
        // from the row fetched just before.
        if (!Bericht::SchnellsteRunde(id).isEmpty())
            z << zeile({tExport(133), textFeld(s, QStringLiteral("Fahrer")),
                        zahl(wert(s, QStringLiteral("Bestzeit")), 3) + QStringLiteral(" s"),
                        tExport(119) + QStringLiteral(": ") + nr(ganzExport(s, QStringLiteral("LaufNr"))),
                        tExport(104) + QStringLiteral(": ") + nr(ganzExport(s, QStringLiteral("SpurNr")))});
        const Zeile b = Bericht::besterLaufZeile(id);
        if (!Bericht::BesterLauf(id).isEmpty()) {
            z << zeile({tExport(402), textFeld(b, QStringLiteral("Fahrer")),
                        zahl(wert(b, QStringLiteral("LaufErgRnd")), 2) + QLatin1Char(' ') + tExport(115),
                        tExport(119) + QStringLiteral(": ") + nr(ganzExport(b, QStringLiteral("LaufNr"))),
                        tExport(104) + QStringLiteral(": ") + nr(ganzExport(b, QStringLiteral("SpurNr")))});
            // The separator line follows only the best-heat line.
            z << QStringLiteral(";;;;;;;;;;;");
        }
    }
}

void BahndatenExportieren(const Zeile &ren, QStringList &z)
{
    const Zeile b = Bericht::bahnDesRennens(ren);
    z << Export::zelle(tExport(98));
    z << zeile({QString(), tExport(148), tExport(123), tExport(122)});
    // Gives an empty cell for a missing field, otherwise the number with up to 10 significant
    // digits and the locale's decimal point, so 0.25 becomes "0,25" under a German locale.
    auto wie = [&](const QString &f) {
        if (text::fehlt(b, f))
            return QString();
        QString s = QString::number(wert(b, f), 'g', 10);
        return s.replace(QLatin1Char('.'), QLocale().decimalPoint());
    };
    z << zeile({QString(), textFeld(b, QStringLiteral("name")), wie(QStringLiteral("minzeit")), wie(QStringLiteral("masstab"))});
    z << QString();
}

// Each data row must push its cells in the same order as the header, under the same flags, or the
// columns shift against their titles.
void ErgebnisExportieren(qint64 id, const QList<Zeile> &erg, QStringList &z)
{
    z << zeile({tExport(137)});
    QStringList kopf{tExport(152), tExport(148), tExport(59), tExport(116)};
    if (frmA.parAuswMitDurchs)
        kopf << QStringLiteral("Ø");
    if (frmA.parDruckMitBestDetails)
        kopf << tExport(133) << tExport(119) << tExport(104) << tExport(151);
    kopf << QString() << tExport(134);
    if (frmA.parMitSetup == 1)
        for (int k = 1; k <= 5; ++k)
            kopf << frmA.txzÜSetup(k);
    z << zeile(kopf);
    for (const Zeile &e : erg) {
        const QString fahrer = textFeld(e, QStringLiteral("Fahrer"));
        const double runden = wert(e, QStringLiteral("Endrunden")), zeit = wert(e, QStringLiteral("Endzeit"));
        QStringList c{nr(ganzExport(e, QStringLiteral("Endplazierung"))), fahrer, zahl(runden, 2),
                      text::ExportZeit(zeit)};
        if (frmA.parAuswMitDurchs)
            c << (runden > 0 ? zahl(zeit / runden, 3) : QString());
        const QList<Zeile> seine = laeufeDes(id, fahrer);
        if (frmA.parDruckMitBestDetails) {
            // The best heat is the one with the lowest positive Bestzeit; a Bestzeit of 0 or less
            // counts as none, and on equal times the earlier row wins.
            const Zeile *best = nullptr;
            for (const Zeile &l : seine)
                if (wert(l, QStringLiteral("Bestzeit")) > 0
                    && (!best || wert(l, QStringLiteral("Bestzeit")) < wert(*best, QStringLiteral("Bestzeit"))))
                    best = &l;
            if (best)
                c << zahl(wert(*best, QStringLiteral("Bestzeit")), 3) << nr(ganzExport(*best, QStringLiteral("LaufNr")))
                  << nr(ganzExport(*best, QStringLiteral("SpurNr")))
                  << nr(ganzExport(*best, QStringLiteral("BzInRnd")));
            else
                c << QString() << QString() << QString() << QString();
        }
        // The empty cell matches the empty header cell in front of the car column.
        c << QString() << textFeld(e, QStringLiteral("Auto"));
        if (frmA.parMitSetup == 1) {
            // The first heat row of the driver in this race (by id).
            const Zeile *erste = nullptr;
            for (const Zeile &l : seine)
                if (!erste || wert(l, QStringLiteral("id")) < wert(*erste, QStringLiteral("id")))
                    erste = &l;
            for (int k = 1; k <= 5; ++k)
                c << (erste ? textFeld(*erste, QStringLiteral("setup%1").arg(k)) : QString());
        }
        z << zeile(c);
    }
}

// For each driver, writes a summary row, then one row per heat with place and driver left empty,
// then a blank line.
void LaeufeExportieren(qint64 id, const QList<Zeile> &erg, QStringList &z)
{
    z << QString() << zeile({tExport(149)});
    QStringList kopf{tExport(152), tExport(148), tExport(119), tExport(104), tExport(59), tExport(116)};
    if (frmA.parAuswMitDurchs)
        kopf << QStringLiteral("Ø");
    kopf << tExport(133) << tExport(151);
    z << zeile(kopf) << QString();
    const int runden = rundenDesRennens(id);
    for (const Zeile &e : erg) {
        const QString fahrer = textFeld(e, QStringLiteral("Fahrer"));
        const double rnd = wert(e, QStringLiteral("Endrunden")), zeit = wert(e, QStringLiteral("Endzeit"));
        QStringList c{nr(ganzExport(e, QStringLiteral("Endplazierung"))),
                      fahrer,
                      QString(),
                      QString(),
                      zahl(rnd, 2),
                      text::ExportZeit(zeit)};
        if (frmA.parAuswMitDurchs)
            c << (rnd > 0 ? zahl(zeit / rnd, 3) : QString());
        // These two empty cells stand under the best-lap and lap-of-best columns, which only the
        // heat rows fill.
        c << QString() << QString();
        z << zeile(c);
        const QList<Zeile> seine = laeufeDes(id, fahrer);
        // The heat bound is the largest of 1, anzLäufe and LaufNr over the driver's rows; a row is
        // written only with a round in 1..runden and a heat in 1..heats, so a row with round 0 is
        // skipped.
        qint64 heats = 1;
        for (const Zeile &l : seine)
            heats = std::max(
                {heats, ganzExport(l, QStringLiteral("anzLäufe")), ganzExport(l, QStringLiteral("LaufNr"))});
        for (const Zeile &l : seine) {
            const qint64 r = ganzExport(l, QStringLiteral("durchgang")), j = ganzExport(l, QStringLiteral("LaufNr"));
            if (r < 1 || r > runden || j < 1 || j > heats)
                continue;
            QStringList h{QString(),
                          QString(),
                          nr(j),
                          nr(ganzExport(l, QStringLiteral("SpurNr"))),
                          zahl(wert(l, QStringLiteral("LaufErgRnd")), 2),
                          text::ExportZeit(wert(l, QStringLiteral("LaufErgZeit")))};
            if (frmA.parAuswMitDurchs)
                h << QString();
            h << zahl(wert(l, QStringLiteral("Bestzeit")), 3) << nr(ganzExport(l, QStringLiteral("BzInRnd")));
            z << zeile(h);
        }
        z << QString();
    }
}

// For each driver, writes a block with a row of heat numbers and a row of lane numbers. Lap rows
// follow, in which each column holds one heat's lap times from ZeitTab.
void ZeitenExportieren(qint64 id, const QList<Zeile> &erg, QStringList &z)
{
    z << QString() << Export::zelle(tExport(116)) << zeile({tExport(152), tExport(148)});
    for (const Zeile &e : erg) {
        const QString fahrer = textFeld(e, QStringLiteral("Fahrer"));
        z << zeile({nr(ganzExport(e, QStringLiteral("Endplazierung"))), fahrer});
        QList<Zeile> seine = laeufeDes(id, fahrer);
        // Only the first 100 heats, in round and heat order, get a column.
        if (seine.size() > MaxSpalten)
            seine = seine.mid(0, MaxSpalten);
        std::vector<std::vector<double>> spalten;
        QStringList laufNr{QString(), tExport(153)}, spurNr{QString(), tExport(154)};
        size_t meiste = 0;
        for (const Zeile &l : std::as_const(seine)) {
            std::vector<double> zeiten;
            QSqlQuery q = zkdb::befehl(
                modDB::verbindungsName(),
                QStringLiteral("SELECT Rundenzeit FROM ZeitTab WHERE rennenid = ? AND durchgang = ? "
                               "AND LaufNr = ? AND SpurNr = ? ORDER BY id"),
                {id, ganzExport(l, QStringLiteral("durchgang")), ganzExport(l, QStringLiteral("LaufNr")),
                 ganzExport(l, QStringLiteral("SpurNr"))});
            // At most 4999 laps are read per heat; meiste tracks the longest column, so the lap
            // rows run until every column is exhausted.
            while (q.next() && zeiten.size() < size_t(MaxRunden))
                zeiten.push_back(q.value(0).toDouble());
            meiste = std::max(meiste, zeiten.size());
            spalten.push_back(std::move(zeiten));
            laufNr << nr(ganzExport(l, QStringLiteral("LaufNr")));
            spurNr << nr(ganzExport(l, QStringLiteral("SpurNr")));
        }
        z << zeile(laufNr) << zeile(spurNr) << zeile({QString(), tExport(155)});
        for (size_t k = 0; k < meiste; ++k) {
            QStringList c{QString(), nr(qint64(k) + 1)};
            for (const auto &s : spalten)
                c << (k < s.size() && s[k] > 0 ? zahl(s[k], 3) : QString());
            z << zeile(c);
        }
        z << QString();
    }
}

// Lanes are counted as the highest SpurNr of the race; the header numbers at most 8 of them. Each
// SpurErgebnis row of a driver gives one line, with the name only on the first.
void SprUebersichtExportieren(qint64 id, const QList<Zeile> &erg, QStringList &z)
{
    const int spuren = zkdb::einWert(modDB::verbindungsName(),
                                     QStringLiteral("SELECT max(SpurNr) FROM FahrerLaufErgTab WHERE rennenid = ?"), {id}, 0)
                           .toInt();
    z << Export::zelle(tExport(150));
    QStringList kopf{QString(), QString()};
    for (int k = 1; k <= std::clamp<int>(spuren, 0, 8); ++k)
        kopf << nr(k);
    z << zeile(kopf);
    for (const Zeile &e : erg) {
        const QString fahrer = textFeld(e, QStringLiteral("Fahrer"));
        bool erste = true;
        for (const Zeile &s : Bericht::abfrage(
                 QStringLiteral("SELECT * FROM SpurErgebnis WHERE rennenid = ? AND Fahrer = ? ORDER BY durchgang, id"),
                 {id, fahrer})) {
            QStringList c{QString(), erste ? fahrer : QString()};
            erste = false;
            for (int k = 1; k <= 8; ++k) {
                const QString f = QStringLiteral("ErgSpur%1").arg(k);
                // Lanes beyond the count, or missing fields, give an empty cell, except lane 1
                // within the count, which gets a single space.
                if (k > spuren || text::fehlt(s, f)) {
                    c << (k == 1 && k <= spuren ? QStringLiteral(" ") : QString());
                    continue;
                }
                const double v = wert(s, f);
                // A value of 0 is written as "'-"; any other value gets two decimals and "s" when
                // Rnd_s is "s", otherwise "R".
                if (v == 0)
                    c << QStringLiteral("'-");
                else
                    c << zahl(v, 2)
                             + (textFeld(s, QStringLiteral("Rnd_s")) == QLatin1String("s") ? QStringLiteral("s")
                                                                                           : QStringLiteral("R"));
            }
            z << zeile(c);
        }
    }
    z << QString();
}
} // namespace

namespace Export {
// Only a cell holding ";", a quote, CR or LF is quoted: a;"b becomes "a;""b".
QString zelle(const QString &s)
{
    if (!s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\r'))
        && !s.contains(QLatin1Char('\n')))
        return s;
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// With abschluss, {"a","b"} becomes "a;b;"; without it, "a;b".
QString zeile(const QStringList &zellen, bool abschluss)
{
    QStringList c;
    for (const QString &s : zellen)
        c << zelle(s);
    return c.join(QLatin1Char(';')) + (abschluss ? QStringLiteral(";") : QString());
}

// The name is built from the race's name, rounded id and Datum, then cleaned step by step before
// ".csv" is added.
QString dateiName(const Zeile &rennen)
{
    QString name = textFeld(rennen, QStringLiteral("name")) + QLatin1Char(' ')
                   + QString::number(std::llround(wert(rennen, QStringLiteral("id")))) + QLatin1Char(' ')
                   + textFeld(rennen, QStringLiteral("Datum"));
    for (QChar &c : name)
        if (c.unicode() < 0x20 || c == QChar(0x7f) || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    name = name.trimmed();
    // No name of dots only, no hidden file, nothing beyond the folder.
    int i = 0;
    while (i < name.size() && name[i] == QLatin1Char('.'))
        name[i++] = QLatin1Char('_');
    // Trailing dots and spaces are dropped because Windows does not keep them in file names.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    // File systems allow 255 bytes per name.
    while (name.toUtf8().size() > 200)
        name.chop(1);
    // A name emptied by the cleaning becomes "_", so the file never gets the bare name ".csv".
    if (name.isEmpty())
        name = QStringLiteral("_");
    return name + QStringLiteral(".csv");
}

QString ordner()
{
    return Datenordner::unterordner(QStringLiteral("Export"));
}

QString pfadFuer(qint64 id)
{
    return QDir(ordner()).filePath(dateiName(Bericht::rennen(id)));
}

// The sections must run in this order because each one appends to z; each runs under its own
// sicher tag. Heats are added when parErg or parErgZeit is set, lap times only with parErgZeit.
QStringList Zeilen(qint64 id)
{
    QStringList z;
    sicher(TAG_EXPORT + QStringLiteral("DatenExportieren "), [&] {
        const Zeile ren = Bericht::rennen(id);
        const QList<Zeile> erg = Bericht::ergebnisse(id);
        sicher(TAG_EXPORT + QStringLiteral("RennenExportieren "), [&] { RennenExportieren(id, ren, erg, z); });
        if (frmA.parMitBahndaten)
            sicher(TAG_EXPORT + QStringLiteral("BahndatenExportieren "), [&] { BahndatenExportieren(ren, z); });
        sicher(TAG_EXPORT + QStringLiteral("ErgebnisExportieren "), [&] { ErgebnisExportieren(id, erg, z); });
        if (frmA.parErg || frmA.parErgZeit)
            sicher(TAG_EXPORT + QStringLiteral("LaeufeExportieren "), [&] { LaeufeExportieren(id, erg, z); });
        if (frmA.parErgZeit)
            sicher(TAG_EXPORT + QStringLiteral("ZeitenExportieren "), [&] { ZeitenExportieren(id, erg, z); });
        if (frmA.parMitSpuruebersicht)
            sicher(TAG_EXPORT + QStringLiteral("SprUebersichtExportieren "),
                   [&] { SprUebersichtExportieren(id, erg, z); });
    });
    return z;
}

Ergebnis schreiben(qint64 id, const QString &pfad)
{
    Ergebnis r;
    r.pfad = pfad;
    // The three bytes are the UTF-8 byte-order mark.
    QByteArray daten("\xEF\xBB\xBF");
    for (const QString &z : Zeilen(id))
        daten += z.toUtf8() + '\r';
    // QSaveFile writes to a temporary file and replaces pfad only on commit. After a short write,
    // cancelWriting makes sure the existing file stays as it was.
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly)) {
        r.fehler = f.errorString();
    } else if (f.write(daten) != daten.size()) {
        r.fehler = f.errorString();
        f.cancelWriting();
    } else if (!f.commit()) {
        r.fehler = f.errorString();
    } else {
        r.ok = true;
    }
    // Any failure is reported to modError with the path and the system's reason; r.pfad is set
    // even then.
    if (!r.ok)
        modError::melden(TAG_EXPORT + QStringLiteral("DatenExportieren "), pfad + QStringLiteral(": ") + r.fehler, -1);
    return r;
}

// The folder is the absolute one, in native separators.
QString erfolgsText(const QString &pfad)
{
    const QFileInfo fi(pfad);
    return modT::meldung(3) + QLatin1Char('\n') + QDir::toNativeSeparators(fi.absolutePath()) + QDir::separator()
           + QLatin1Char('\n') + fi.fileName();
}
} // namespace Export
