// The module `text`: stored result rows turned into fixed-layout lines for
// a fixed-pitch font (the evaluation's output list, its print and parts of
// the export).
//
// Every builder takes the stored row it describes (a row of Ergebnis,
// Rennen, FahrerLaufErgTab, SpurErgebnis or tblBahnDaten as field name ->
// value; a field that is absent or null counts as missing) and returns one
// line; an empty line means there is nothing to show.  Headings and the
// training rules come from the stored race's own fields, never from the
// race set up now.  The options are the evaluation settings of frmA
// (parAuswMitDurchs, parMitStrecke, parMitSetup, parErgZeit, ...).
//
// Times: a value is rounded to hundredths once and then split into hours,
// minutes and seconds, so 59.996 s is a full minute, never "60" seconds.
#pragma once

#include <QString>
#include <QVariantMap>

namespace text {
using Zeile = QVariantMap;

// R(n) / L(n): right- / left-aligned in n characters (longer values whole).
QString R(const QString &s, int n);
QString L(const QString &s, int n);
// "0.00", "0.000" with the system's decimal separator.
QString zahl(double v, int stellen);
// "000", "00": at least `stellen` digits, leading zeros.
QString ziffern(qint64 v, int stellen);

// ss.hh, mm:ss.hh or h:mm:ss.hh (07.25, 01:23.50, 1:02:05.10).
QString SecIn_H_M_S(double sekunden);
// The export's time: m:ss.hh up to an hour, h:mm:ss.hh above (1:15.50,
// 1:02:05.10).
QString ExportZeit(double sekunden);

// Missing field helpers.
bool fehlt(const Zeile &z, const QString &feld);
double wert(const Zeile &z, const QString &feld, double sonst = 0);
QString textFeld(const Zeile &z, const QString &feld);

// The stored race (Rennen row) is a free or timed training / a series race
// (its renntyp against the catalogue's texts).
bool istTraining(const Zeile &rennen);
bool istSerienrennen(const Zeile &rennen);

// Heading of the result list (columns of ErgebnisZeile1).
QString ErgÜberschrift();
// One final result (Ergebnis row) of the race `rennen`.
QString ErgebnisZeile1(const Zeile &ergebnis, const Zeile &rennen);

// The round of the last heat line written (ErgebnisZeile2); 0 at first.
void RundeZuruecksetzen();
// One heat result (FahrerLaufErgTab row).  `serie`: the heat belongs to a
// series race (corrected values get "E/"); `masstab` of the race's track.
QString ErgebnisZeile2(const Zeile &lauf, bool mitRunde, bool serie, double masstab);
// Distance and speed of the heat.
QString ErgebnisZeile3(const Zeile &lauf);
// Car and setups of the heat; ErgebnisZeile6 reads car and setups, the
// other two use what it read.
QString ErgebnisZeile6(const Zeile &lauf);
QString ErgebnisZeile7();
QString ErgebnisZeile8();

// Five lap cells, already formatted.
QString ZeileZeit(const QString &a, const QString &b, const QString &c, const QString &d, const QString &e);

// Track data (tblBahnDaten row).
QString BahnZeile1(const Zeile &bahn);
QString BahnZeile2(const Zeile &bahn);
// BahnBestZeile1 ... BahnBestZeile8.
QString BahnBestZeile(const Zeile &bahn, int spur);

// Lane overview.
QString SpurÜbersichtÜberschrift_6Spur(int anzahlSpuren);
QString SpurÜbersichtÜberschrift_8Spur(int anzahlSpuren);
// `fahrer`: the driver's name on his first row, empty on further rows.
QString SpurÜbersicht_6Spur(const QString &fahrer, bool ersteZeile, const Zeile &spurErgebnis);
QString SpurÜbersicht1_8Spur(const QString &fahrer);
QString SpurÜbersicht2_8Spur(const Zeile &spurErgebnis);
} // namespace text
