// Printed reports: the evaluation, the intermediate standing of a series
// race, the qualifying standing, the group division and the track data.
//
// Every report is laid out first as a `Druck::Dokument`: pages of texts and
// rules placed on a grid of 290 x 200 units (millimetres of an A4 sheet in
// landscape, origin top left, a text's position is its top left corner).
// The layout needs no printer and no widget; `Zeichnen` puts a document on
// any paged device (a QPrinter, a QPdfWriter), `PdfSchreiben` into a PDF
// file.  The print window with its preview is results/fenster/frmDruckerAusgabe.h.
//
// Every page has the frame (rules at y 20 and 190 from x 10 to 280), the
// header (program name at (15, 2) in 15 points, the report's own header
// texts) and the footer "- n -" at (220, 191) in 10 points.  The font is
// "courier new" throughout.
#pragma once

#include "masterdata/BahnDaten.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
struct GruppenDaten;
struct TeilnehmerDaten;

namespace Druck {

// Catalogue numbers of the reports' own texts.
constexpr int txtMinzeit = 770;        // "Min.-Zeit" (column heading of the track data)
constexpr int txtLaenge = 771;         // "Länge" (legend of the lane details)
constexpr int txtMit = 772;            // "mit" (car column heading of the track data)
constexpr int mldKeinDrucker = 770;    // no printer: the report was saved as PDF (path follows)
constexpr int mldPdfFehler = 771;      // the PDF could not be written (reason follows)

// ------------------------------------------------------------ the document
struct Element {
    enum Art { Text, Linie, Bild };
    Art art = Text;
    double x = 0, y = 0;   // text: top left; rule: start; picture: top left
    double x2 = 0, y2 = 0; // rule: end; picture: bottom right
    QString text;
    double punkte = 12; // font size of a text
    QImage bild;
};

struct Seite {
    QList<Element> elemente;
    // The texts of the page in the order they were placed (for tests and logs).
    QStringList texte() const;
};

struct Dokument {
    QString name;            // the report's name ("Auswertung", "Bahndaten" ...), also the PDF's base name
    bool querformat = true;  // landscape
    QList<Seite> seiten;
};

// Line step of text in `punkte` points, in grid units.
double Zeilenhoehe(double punkte);

// ------------------------------------------------------------ the reports
// Evaluation: the output window's lines (see results/Text.h), printed
// from the second line up to the one before the last, each at x 15 from
// y 25, a new page when y has passed 180.  Header: today's date at (220, 5)
// and "<race name> <text 103> <date> / <time>" at (15, 10).  A chart (for
// instance the lap times) is put on a page of its own after the lines.
struct AuswertungKopf {
    QString rennName;
    QString datum;   // `Datum` of the race record
    QString uhrzeit; // `uhrzeit` of the race record
};
Dokument Auswertung(const QStringList &zeilen, const AuswertungKopf &kopf, const QImage &diagramm = QImage(),
                    const QDate &heute = QDate::currentDate());

// Intermediate standing of a series race: the standing lines (one
// ErgebnisZeile1 line per driver, by final place) at x 25 from y 25.
// Header at (115, 2): "<text 119> <heat> / <heats of the round>".
Dokument Zwischenstand(const QStringList &standZeilen, int laufNr, int laeufeDurchgang,
                       const QDate &heute = QDate::currentDate());

// Qualifying standing: per place k "kk. 0.000 name" at x 25 from y 25.
// Header at (115, 2): "<text 247> <places> / <participants>".
struct QualiPlatz {
    QString name;
    double ergebnis = 0;
};
Dokument QualiStand(const QList<QualiPlatz> &liste, int anzTeilnehmer, const QDate &heute = QDate::currentDate());
// The line of place k (1-based): "01. 12.345 Name".
QString QualiZeile(int k, const QualiPlatz &platz);
// The qualifying list of round `durchgang` from the participant list:
// participants with a rank (QRang) above 0, by rank.
QList<QualiPlatz> QualiListe(const TeilnehmerDaten &tn, int durchgang);

// Group division: blocks of four per row at x 20, 90, 160, 230, 12 points;
// a row is as high as the largest group times 10 units, rows from y 20, as
// many rows per page as 200 / that height.  Each block: "<text 182>:<letter>"
// and one line per member.  Header at (115, 2): text 183.
struct DruckGruppe {
    QString kopf;          // "Gruppe:A"
    QStringList mitglieder; // "1. Name" or "1. 12.345 Name"
};
Dokument Gruppeneinteilung(const QList<DruckGruppe> &gruppen, const QDate &heute = QDate::currentDate());
// The blocks of the group division `ge` with the names of `tn`; with
// `mitQuali` each member shows its qualifying result of round `durchgang`
// ("0.000", "-" when not above 0).
QList<DruckGruppe> GruppenAusEinteilung(const GruppenDaten &ge, const TeilnehmerDaten &tn, bool mitQuali,
                                        int durchgang);

// Track data.  One row per track (name, minimum lap time, scale, the best
// lap of the record lane with lane, date, driver and car), optionally with
// the details of every lane (length, best lap, date, driver, car, the five
// setups).  All tracks with details: one track per page; without details
// rows at y 40, 60, 80 ... and a new page when y passes 160.
struct BahnZeile {
    QString name;
    double minzeit = 0;
    QString masstab;
    int bestzeitSpurNr = 1;
    BahnDaten::SpurDaten spur[9]; // lanes 1..8
};
struct BahnUeberschriften {
    QString bahnname, minzeit, masstab, bestzeit, spur, am, von, mit, länge;
    QString setup[6];    // 1..5
    QString spurName[9]; // 1..8
};
// The column headings from the catalogue and the lane and setup captions
// of the settings.
BahnUeberschriften BahnUeberschriftenLesen();
Dokument Bahndaten(const QList<BahnZeile> &bahnen, bool details, int anzahlSpuren, const BahnUeberschriften &ue,
                   const QDate &heute = QDate::currentDate());
// The tracks of tblBahnDaten: all of them, or only the current track
// (id = frmA.parBahnId).  The track record set's cursor is back on the
// current track afterwards.
QList<BahnZeile> BahnenLesen(bool alle);

// ------------------------------------------------------------ output
// Paints the document onto a paged device (QPrinter, QPdfWriter): the
// 290 x 200 grid is centred on the page at one unit per millimetre (scaled
// down when the page is smaller).  False with the reason when painting
// cannot begin.
bool Zeichnen(const Dokument &dok, QPagedPaintDevice &gerät, QString *fehler = nullptr);
// Writes the document as a PDF file (A4); the file appears only when it was
// written completely.  False with the reason otherwise.
bool PdfSchreiben(const Dokument &dok, const QString &pfad, QString *fehler = nullptr);
// Where a report goes when no printer is installed: the folder "Druck" of
// the data folder, "<name>_<yyyyMMdd_hhmmss>.pdf" (a number added when the
// name is taken).
QString PdfPfad(const Dokument &dok);

} // namespace Druck
