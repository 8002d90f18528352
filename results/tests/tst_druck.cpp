// Printed reports: the page layout of every report, checked on the laid-out
// pages and on the PDF (its text extracted with pdftotext, page by page),
// the print window with and without a printer, a PDF that cannot be
// written, and the track print dialog on tracks of the database.
#include "masterdata/tests/DbTestHilfe.h"
#include "results/Druck.h"
#include "results/fenster/frmDruckerAusgabe.h"
#include "series/Gruppen.h"
#include "series/Teilnehmer.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"
#include "shell/modTimer.h"
#include "shell/testsupport/ZkTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Druck;

namespace {
// The fixed day handed to every report builder as today, so the printed date does not follow the
// clock; the evaluation test only checks that its four-digit year appears in the PDF.
const QDate heute(2026, 5, 17);

// The text of each page of a PDF (pdftotext -layout; pages end with a form feed).
QStringList pdfSeiten(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits up to 30 seconds; if pdftotext cannot start, times out or exits with an error, the
    // list comes back empty, so the callers' page-count comparisons fail instead of indexing
    // missing pages.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // Each page ends with a form feed, so the split leaves one blank piece after the last page:
    // "A\fB\f" gives ["A", "B", ""], and the blank tail is dropped below to give two pages.
    QStringList seiten = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!seiten.isEmpty() && seiten.last().trimmed().isEmpty())
        seiten.removeLast();
    return seiten;
}

// Writes the document to a new PDF and returns its pages as text. The static directory lives for
// the whole run, and the counter names the files t1.pdf, t2.pdf and so on, so no earlier PDF is
// overwritten. If writing fails, the reason is printed and the list is empty.
QStringList pdfSeitenVon(const Dokument &dok)
{
    static QTemporaryDir dir;
    static int n = 0;
    const QString pfad = dir.filePath(QStringLiteral("t%1.pdf").arg(++n));
    QString fehler;
    if (!PdfSchreiben(dok, pfad, &fehler)) {
        qWarning("%s", qPrintable(fehler));
        return {};
    }
    return pdfSeiten(pfad);
}

// Whether a page of pdftotext output holds a line that reads `zeile` (blank
// runs collapsed, as the layout mode may widen them).
bool enthaeltZeile(const QString &seite, const QString &zeile)
{
    // Both sides are simplified, so blanks at the ends of the search text do not count, and a
    // match inside a longer line is enough.
    const QString gesucht = zeile.simplified();
    for (const QString &z : seite.split(QLatin1Char('\n')))
        if (z.simplified().contains(gesucht))
            return true;
    return false;
}

// Returns the first text element whose text matches exactly, or null. The pointer points into the
// page's element list and is valid only while that document lives.
const Element *textElement(const Seite &s, const QString &text)
{
    for (const Element &e : s.elemente)
        if (e.art == Element::Text && e.text == text)
            return &e;
    return nullptr;
}

// Both %1 take the same zero-padded number: i = 7 gives "Zeile 07  Fahrer 07  12.00  01:23.45".
// The checks for "Zeile 01", "Zeile 59" and "Zeile 60" depend on this form.
QStringList auswertungsZeilen(int n)
{
    QStringList z;
    for (int i = 1; i <= n; ++i)
        z << QStringLiteral("Zeile %1  Fahrer %1  12.00  01:23.45").arg(i, 2, 10, QLatin1Char('0'));
    return z;
}

// A track whose eight lanes all differ. Lane k has length 1000 + k (lane 1 gives the "1001" found
// in a PDF), best time 5 + k/10 (lane 2, the best lane, gives 5.2), and driver and car "F<nr>S<k>"
// and "A<nr>S<k>". Lanes and setups are indexed from 1.
BahnZeile bahn(int nr)
{
    BahnZeile b;
    b.name = QStringLiteral("Bahn%1").arg(nr);
    b.minzeit = 2;
    b.masstab = QStringLiteral("32");
    b.bestzeitSpurNr = 2;
    for (int k = 1; k <= 8; ++k) {
        b.spur[k].länge = 1000 + k;
        b.spur[k].bestZeit = 5 + k / 10.0;
        b.spur[k].fahrer = QStringLiteral("F%1S%2").arg(nr).arg(k);
        b.spur[k].autoName = QStringLiteral("A%1S%2").arg(nr).arg(k);
        b.spur[k].datum = QStringLiteral("01.05.2026");
        for (int s = 1; s <= 5; ++s)
            b.spur[k].setup[s] = QStringLiteral("Set%1.%2").arg(k).arg(s);
    }
    return b;
}

// Headings in plain ASCII, so the PDF text can be searched without special letters. The lane
// headings Lane1 to Lane8 are what the detail test looks up to find the column positions.
BahnUeberschriften ueberschriften()
{
    BahnUeberschriften ue;
    ue.bahnname = QStringLiteral("Bahnname");
    ue.minzeit = QStringLiteral("Minzeit");
    ue.masstab = QStringLiteral("Masstab");
    ue.bestzeit = QStringLiteral("Bestzeit");
    ue.spur = QStringLiteral("Spur");
    ue.am = QStringLiteral("am");
    ue.von = QStringLiteral("von");
    ue.mit = QStringLiteral("mit");
    ue.länge = QStringLiteral("Laenge");
    for (int k = 1; k <= 5; ++k)
        ue.setup[k] = QStringLiteral("Setup%1").arg(k);
    for (int k = 1; k <= 8; ++k)
        ue.spurName[k] = QStringLiteral("Lane%1").arg(k);
    return ue;
}

// Group i (from 0) gets the head "Gruppe:" plus the letter i places after A, so the thirteenth is
// "Gruppe:M". Member k is "k. G<i+1>M<k>", because k fills both %1 and i + 1 fills %2; the sixth
// member of group 1 is "6. G1M6".
QList<DruckGruppe> gruppen(int anzahl, int grösse)
{
    QList<DruckGruppe> g;
    for (int i = 0; i < anzahl; ++i) {
        DruckGruppe d;
        d.kopf = QStringLiteral("Gruppe:") + QChar(u'A' + i);
        for (int k = 1; k <= grösse; ++k)
            d.mitglieder << QStringLiteral("%1. G%2M%1").arg(k).arg(i + 1);
        g << d;
    }
    return g;
}

// Every element lies on the page and nothing but the footer below its rule.
void aufDerSeite(const Dokument &dok)
{
    // Only text elements are checked: x must lie in [0, 290) and y must not be negative. A text at
    // y 190 or lower on the page counts as footer. Every other text must end, y plus its line
    // height, by 190.5, which allows half a unit: a body line at y 186 passes only with a line
    // height of at most 4.5.
    for (const Seite &s : dok.seiten)
        for (const Element &e : s.elemente) {
            if (e.art != Element::Text)
                continue;
            QVERIFY2(e.x >= 0 && e.x < 290 && e.y >= 0, qPrintable(e.text));
            const bool fuss = e.y >= 190;
            if (!fuss)
                QVERIFY2(e.y + Zeilenhoehe(e.punkte) <= 190.5, qPrintable(e.text));
        }
}
} // namespace

// Qt Test runs the private slots in the order they are declared. The window tests share the static
// printer probe FrmDruckerAusgabe::druckerVorhanden, the window instances and the "Druck" folder,
// so each one sets the probe itself and closes the message it opened.
class TstDruck : public QObject {
    Q_OBJECT
private slots:
    // Builds a fresh database, copies the delivered text file in as Text.mdb, and loads texts and
    // messages. The two non-empty checks make sure that later comparisons against looked-up texts
    // are not comparing empty strings.
    void initTestCase()
    {
        dbtest::frischeDatenbank();
        // QFile::copy does not overwrite an existing file, so this fails if Text.mdb is already
        // there.
        QVERIFY(QFile::copy(QDir(Datenordner::auslieferung()).filePath(QStringLiteral("text.001")),
                            Datenordner::datei(QStringLiteral("Text.mdb"))));
        modT::TexteIni();
        modT::MldIni();
        QVERIFY(!modT::meldung(mldKeinDrucker).isEmpty());
        QVERIFY(!modT::text(txtMinzeit).isEmpty());
        // From here on, the half-second wait of the print window is driven by TestUhrVorrücken
        // rather than by real time.
        modTimer::TestUhrEinschalten();
    }

    // The 60-line evaluation: the second line up to the one before the last
    // are printed; page 1 holds the lines up to y 180, page 2 the rest with
    // its footer "- 2 -" and the race header again.
    void auswertungBrichtAufSeiteZwei()
    {
        const QStringList zeilen = auswertungsZeilen(60);
        AuswertungKopf kopf{QStringLiteral("Clubrennen"), QStringLiteral("16.05.2026"), QStringLiteral("19:30")};
        const Dokument dok = Druck::Auswertung(zeilen, kopf, QImage(), heute);
        QCOMPARE(dok.seiten.size(), 2);
        // The layout: the last line of page 1 starts at or above y 180, and the lines step evenly.
        const QStringList t1 = dok.seiten[0].texte(), t2 = dok.seiten[1].texte();
        QVERIFY(!t1.contains(zeilen.first()) && !t2.contains(zeilen.first()));
        QVERIFY(!t2.contains(zeilen.last()));
        int aufSeite1 = 0;
        double letztesY = 0;
        // Counts the body lines found on page 1 and remembers the y of the last one. Every body
        // line starts at x 15.
        for (int i = 1; i < 59; ++i)
            if (const Element *e = textElement(dok.seiten[0], zeilen[i])) {
                ++aufSeite1;
                QCOMPARE(e->x, 15.0);
                letztesY = e->y;
            }
        QVERIFY(aufSeite1 > 30 && aufSeite1 < 58);
        QVERIFY(letztesY <= 180);
        // The last line on page 1 starts at or above 180, and one more step of the 8-point line
        // height would start below 180. That step is the reason for the break.
        QVERIFY(letztesY + Zeilenhoehe(8) > 180);
        QCOMPARE(textElement(dok.seiten[0], zeilen[1])->y, 25.0);
        // Page 2 starts with the line after the last one on page 1, again at y 25: with 40 lines
        // on page 1, zeilen[41] tops page 2.
        QCOMPARE(textElement(dok.seiten[1], zeilen[1 + aufSeite1])->y, 25.0);
        QVERIFY(textElement(dok.seiten[1], zeilen[58]));
        aufDerSeite(dok);

        // The same from the PDF.
        const QStringList seiten = pdfSeitenVon(dok);
        QCOMPARE(seiten.size(), 2);
        // The title is the race name, text 103, then date / time, exactly as the header fields
        // were given.
        const QString titel = QStringLiteral("Clubrennen ") + modT::text(103) + QStringLiteral(" 16.05.2026 / 19:30");
        for (int s = 0; s < 2; ++s) {
            QVERIFY2(enthaeltZeile(seiten[s], modT::versionText()), qPrintable(seiten[s]));
            QVERIFY(enthaeltZeile(seiten[s], titel));
            QVERIFY(seiten[s].contains(QStringLiteral("2026"))); // today's date, the year in full
            QVERIFY(enthaeltZeile(seiten[s], QStringLiteral("- %1 -").arg(s + 1)));
        }
        for (int i = 1; i < 59; ++i)
            QVERIFY2(enthaeltZeile(seiten[i <= aufSeite1 ? 0 : 1], zeilen[i]), qPrintable(zeilen[i]));
        QVERIFY(!enthaeltZeile(seiten[1], zeilen[aufSeite1]));
        QVERIFY(!seiten.join(QString()).contains(QStringLiteral("Zeile 01")));
        QVERIFY(!seiten.join(QString()).contains(QStringLiteral("Zeile 60")));
    }

    // A list that fills page 1 exactly starts no empty page; a chart comes
    // on a page of its own.
    void auswertungOhneLeereSeiteMitDiagramm()
    {
        AuswertungKopf kopf{QStringLiteral("R"), QStringLiteral("d"), QStringLiteral("u")};
        int proSeite = 0;
        // Counts the start positions from y 25 up to 180 in steps of the 8-point line height,
        // which is the number of body lines one page holds. If the step were 5, that would be 32
        // positions.
        for (double y = 25; y <= 180; y += Zeilenhoehe(8))
            ++proSeite;
        // First and last lines are not printed, so proSeite + 2 lines fill page 1 exactly and need
        // one page, while proSeite + 3 need a second. A single line still gives one page.
        const Dokument voll = Druck::Auswertung(auswertungsZeilen(proSeite + 2), kopf, QImage(), heute);
        QCOMPARE(voll.seiten.size(), 1);
        QCOMPARE(Druck::Auswertung(auswertungsZeilen(proSeite + 3), kopf, QImage(), heute).seiten.size(), 2);
        QCOMPARE(Druck::Auswertung(QStringList{QStringLiteral("nur")}, kopf, QImage(), heute).seiten.size(), 1);

        QImage bild(800, 400, QImage::Format_RGB32);
        bild.fill(Qt::white);
        // Ten lines plus a chart give two pages, and the chart is the picture on page 2.
        const Dokument mit = Druck::Auswertung(auswertungsZeilen(10), kopf, bild, heute);
        QCOMPARE(mit.seiten.size(), 2);
        const Element *b = nullptr;
        for (const Element &e : mit.seiten[1].elemente)
            if (e.art == Element::Bild)
                b = &e;
        QVERIFY(b);
        // The chart lies inside the box x 15 to 275 and y 25 to 185. Its width over its height
        // rounds to 2, the 800 by 400 ratio of the image.
        QVERIFY(b->x >= 15 && b->y >= 25 && b->x2 <= 275 && b->y2 <= 185);
        QCOMPARE(qRound((b->x2 - b->x) / (b->y2 - b->y)), 2); // aspect kept
        QCOMPARE(pdfSeitenVon(mit).size(), 2);
    }

    // Tracks without details: rows at 40, 60 ... 160, the eighth on page 2
    // under the column headings again.
    void bahndatenAchtBahnen_data()
    {
        // Seven rows fit on a page (y 40, 60 ... 160), so 7 tracks need one page, 8 need two and
        // 15 need three (7 + 7 + 1).
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<int>("seiten");
        QTest::newRow("5 tracks") << 5 << 1;
        QTest::newRow("7 tracks") << 7 << 1;
        QTest::newRow("8 tracks") << 8 << 2;
        QTest::newRow("15 tracks") << 15 << 3;
    }
    void bahndatenAchtBahnen()
    {
        QFETCH(int, anzahl);
        QFETCH(int, seiten);
        QList<BahnZeile> bahnen;
        for (int i = 1; i <= anzahl; ++i)
            bahnen << bahn(i);
        // false prints no details and 4 is the lane count.
        const Dokument dok = Bahndaten(bahnen, false, 4, ueberschriften(), heute);
        QCOMPARE(dok.seiten.size(), seiten);
        for (int i = 0; i < anzahl; ++i) {
            // Track index i goes on page i / 7, in row i % 7: the eighth track (i = 7) is on page
            // 2 at y 40.
            const int s = i / 7;
            const Element *e = textElement(dok.seiten[s], bahnen[i].name);
            QVERIFY2(e, qPrintable(bahnen[i].name));
            QCOMPARE(e->y, 40.0 + (i % 7) * 20);
        }
        aufDerSeite(dok);

        const QStringList pdf = pdfSeitenVon(dok);
        QCOMPARE(pdf.size(), seiten);
        for (int s = 0; s < seiten; ++s) {
            QVERIFY(enthaeltZeile(pdf[s], QStringLiteral("Bahnname")));
            QVERIFY(enthaeltZeile(pdf[s], QStringLiteral("- %1 -").arg(s + 1)));
        }
        // The row of the eighth track: name, min time, scale, best lap of lane 2 with its data.
        if (anzahl >= 8) {
            QVERIFY(!enthaeltZeile(pdf[0], QStringLiteral("Bahn8 ")));
            // One row of pdftotext output: name, min time "2 s", scale "1/32", lane 2's best time
            // 5.2 with the locale's decimal point and three decimals, lane number, date, driver
            // and car. The decimal point is escaped because "." is special in a regular
            // expression.
            QVERIFY2(pdf[1].contains(QRegularExpression(QStringLiteral("Bahn8\\s+2 s\\s+1/32\\s+5") + QRegularExpression::escape(
                                                            QLocale().decimalPoint()) + QStringLiteral("200 s\\s+2\\s+01.05.2026\\s+F8S2\\s+A8S2"))),
                     qPrintable(pdf[1]));
        }
    }

    // With details: one track per page, the legend and one column per lane;
    // 7 or 8 lanes use the narrower columns and still fit on the page.
    void bahndatenMitDetails_data()
    {
        // spalte2 is the x of the Lane2 heading: 110 for 4 or 6 lanes, 70 for the narrower 8-lane
        // columns.
        QTest::addColumn<int>("spuren");
        QTest::addColumn<double>("spalte2");
        QTest::newRow("4 lanes") << 4 << 110.0;
        QTest::newRow("6 lanes") << 6 << 110.0;
        QTest::newRow("8 lanes") << 8 << 70.0;
    }
    void bahndatenMitDetails()
    {
        QFETCH(int, spuren);
        QFETCH(double, spalte2);
        // With details, each of the three tracks gets its own page.
        const Dokument dok = Bahndaten({bahn(1), bahn(2), bahn(3)}, true, spuren, ueberschriften(), heute);
        QCOMPARE(dok.seiten.size(), 3);
        const Element *kopf2 = textElement(dok.seiten[1], QStringLiteral("Lane2"));
        QVERIFY(kopf2);
        QCOMPARE(kopf2->x, spalte2);
        // Headings run up to the chosen lane count and no further. Page 3, which belongs to
        // bahn(3), must hold the last lane's fifth setup and driver "F3S<lanes>".
        QVERIFY(textElement(dok.seiten[1], QStringLiteral("Lane%1").arg(spuren)));
        QVERIFY(!textElement(dok.seiten[1], QStringLiteral("Lane%1").arg(spuren + 1)));
        QVERIFY(textElement(dok.seiten[2], QStringLiteral("Set%1.5").arg(spuren)));
        QVERIFY(textElement(dok.seiten[2], QStringLiteral("F3S%1").arg(spuren)));
        // No text on the detail page may start at x 280 or further right, even with 8 lanes.
        for (const Element &e : dok.seiten[0].elemente)
            QVERIFY2(e.art != Element::Text || e.x < 280, qPrintable(e.text));
        aufDerSeite(dok);
        const QStringList pdf = pdfSeitenVon(dok);
        QCOMPARE(pdf.size(), 3);
        QVERIFY(pdf[2].contains(QStringLiteral("Setup5")));
        QVERIFY(pdf[2].contains(QStringLiteral("Set%1.5").arg(spuren)));
        // "1001" is the length of lane 1.
        QVERIFY(pdf[2].contains(QStringLiteral("1001")));
    }

    // Groups of 6: rows of blocks 60 units high at y 20, 80, 140, four
    // blocks a row, three rows a page; the thirteenth group on page 2.
    void gruppenDreiReihenProSeite()
    {
        const QList<DruckGruppe> g = gruppen(13, 6);
        const Dokument dok = Gruppeneinteilung(g, heute);
        QCOMPARE(dok.seiten.size(), 2);
        // The block columns are 70 units apart and the rows 60 units apart: group index 6 sits at
        // x 160, y 80. Each block's last member must be on page 1 too.
        const double x[4] = {20, 90, 160, 230};
        for (int i = 0; i < 12; ++i) {
            const Element *e = textElement(dok.seiten[0], g[i].kopf);
            QVERIFY2(e, qPrintable(g[i].kopf));
            QCOMPARE(e->x, x[i % 4]);
            QCOMPARE(e->y, 20.0 + (i / 4) * 60);
            QVERIFY(textElement(dok.seiten[0], g[i].mitglieder.last()));
        }
        // The thirteenth group starts page 2 in the top-left block position.
        const Element *m = textElement(dok.seiten[1], g[12].kopf);
        QVERIFY(m);
        QCOMPARE(m->x, 20.0);
        QCOMPARE(m->y, 20.0);
        aufDerSeite(dok);

        const QStringList pdf = pdfSeitenVon(dok);
        QCOMPARE(pdf.size(), 2);
        QVERIFY(enthaeltZeile(pdf[0], modT::text(183)));
        for (int i = 0; i < 12; ++i)
            QVERIFY2(pdf[0].contains(QStringLiteral("6. G%1M6").arg(i + 1)), qPrintable(pdf[0]));
        QVERIFY(pdf[1].contains(QStringLiteral("Gruppe:M")));
        QVERIFY(pdf[1].contains(QStringLiteral("1. G13M1")));
        QVERIFY(enthaeltZeile(pdf[1], QStringLiteral("- 2 -")));
    }

    // Small groups: 200 / height rows would run below the page; every block
    // stays above the footer rule and nothing is lost.
    void kleineGruppenBleibenAufDerSeite_data()
    {
        QTest::addColumn<int>("grösse");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("5") << 5;
        QTest::newRow("15") << 15;
    }
    void kleineGruppenBleibenAufDerSeite()
    {
        QFETCH(int, grösse);
        // Forty groups force several pages for every block size.
        const QList<DruckGruppe> g = gruppen(40, grösse);
        const Dokument dok = Gruppeneinteilung(g, heute);
        aufDerSeite(dok);
        QStringList alle;
        // Gathers the texts of all pages, so a head or member dropped at a page break shows up as
        // missing.
        for (const Seite &s : dok.seiten)
            alle << s.texte();
        for (const DruckGruppe &d : g) {
            QVERIFY(alle.contains(d.kopf));
            for (const QString &m : d.mitglieder)
                QVERIFY(alle.contains(m));
        }
    }

    // The blocks from the group table and the participant list, with and
    // without the qualifying results.
    void gruppenAusEinteilung()
    {
        GruppenDaten ge;
        TeilnehmerDaten tn;
        const char *namen[] = {"Anna", "Bernd", "Carla", "Dieter", "Eva"};
        for (int i = 0; i < 5; ++i) {
            // Participant slots 1 to 5 get IDs 10 to 14. Round 2 results are 10.5 + i, except
            // Bernd's, which is 0.
            tn.Teilnehmer[size_t(i + 1)].ID = int16_t(10 + i);
            tn.Teilnehmer[size_t(i + 1)].Name = QString::fromLatin1(namen[i]);
            tn.Teilnehmer[size_t(i + 1)].QErgebnis[2] = i == 1 ? 0 : 10.5 + i;
        }
        // The first argument is the position in the group and the second the group index: IDs 10,
        // 11 and 12 fill group 0, and 13 and 14 take positions 1 and 3 of group 1.
        ge.zelle(1, 0) = 10;
        ge.zelle(2, 0) = 11;
        ge.zelle(3, 0) = 12;
        ge.zelle(1, 1) = 13;
        ge.zelle(3, 1) = 14; // position 2 empty
        const QList<DruckGruppe> ohne = GruppenAusEinteilung(ge, tn, false, 2);
        QCOMPARE(ohne.size(), 2);
        QCOMPARE(ohne[0].kopf, GruppenName(0));
        QCOMPARE(ohne[0].mitglieder, (QStringList{"1. Anna", "2. Bernd", "3. Carla"}));
        // Members are numbered by their position, so the empty position 2 leaves a gap: "1.
        // Dieter", "3. Eva".
        QCOMPARE(ohne[1].mitglieder, (QStringList{"1. Dieter", "3. Eva"}));
        const QList<DruckGruppe> mit = GruppenAusEinteilung(ge, tn, true, 2);
        const QString p = QLocale().decimalPoint();
        // With results, round 2's value is printed with three decimals before the name (10.5 gives
        // "10<point>500"), and a zero result is printed as "-".
        QCOMPARE(mit[0].mitglieder, (QStringList{"1. 10" + p + "500 Anna", "2. - Bernd", "3. 12" + p + "500 Carla"}));
    }

    // Qualifying and intermediate standing: header with the counts, the lines from y 25 at x 25.
    void standUndQualifikation()
    {
        QList<QualiPlatz> liste;
        for (int i = 1; i <= 3; ++i)
            liste << QualiPlatz{QStringLiteral("Fahrer %1").arg(i), 9.5 + i * 0.25};
        // The rank is printed with two digits, and the result with three decimals and the locale's
        // decimal point.
        QCOMPARE(QualiZeile(1, liste[0]), QStringLiteral("01. 9") + QLocale().decimalPoint() + QStringLiteral("750 Fahrer 1"));
        const Dokument q = QualiStand(liste, 12, heute);
        QCOMPARE(q.seiten.size(), 1);
        // The header gives text 247, then listed / total: 3 of 12.
        QVERIFY(textElement(q.seiten[0], modT::text(247) + QStringLiteral(" 3 / 12")));
        const Element *e = textElement(q.seiten[0], QualiZeile(2, liste[1]));
        QVERIFY(e);
        QCOMPARE(e->x, 25.0);
        QVERIFY(enthaeltZeile(pdfSeitenVon(q).value(0), QualiZeile(3, liste[2])));

        QStringList stand;
        for (int i = 1; i <= 80; ++i)
            stand << QStringLiteral("%1  Fahrer%1").arg(i);
        // 80 standing lines need two pages, and both repeat the header with race 3 of 8. Unlike
        // the evaluation, the first line is printed, at y 25.
        const Dokument z = Zwischenstand(stand, 3, 8, heute);
        QCOMPARE(z.seiten.size(), 2);
        for (const Seite &s : z.seiten)
            QVERIFY(textElement(s, modT::text(119) + QStringLiteral(" 3 / 8")));
        QCOMPARE(textElement(z.seiten[0], stand[0])->y, 25.0);
        QVERIFY(z.seiten[1].texte().contains(stand.last()));

        TeilnehmerDaten tn;
        for (int i = 1; i <= 4; ++i) {
            tn.Teilnehmer[size_t(i)].ID = int16_t(i);
            tn.Teilnehmer[size_t(i)].Name = QStringLiteral("T%1").arg(i);
            // Ranks are 4, 0, 2 and 1 for T1 to T4. QualiListe leaves out the rank 0 entry (T2)
            // and orders the rest by rank: T4, T3, T1.
            tn.Teilnehmer[size_t(i)].QRang[1] = int16_t(i == 2 ? 0 : 5 - i);
            tn.Teilnehmer[size_t(i)].QErgebnis[1] = i;
        }
        const QList<QualiPlatz> ql = QualiListe(tn, 1);
        QCOMPARE(ql.size(), 3);
        QCOMPARE(ql[0].name, QStringLiteral("T4"));
        QCOMPARE(ql[2].name, QStringLiteral("T1"));
    }

    // A PDF that cannot be written is reported with its reason, and no file appears.
    void pdfFehlerWirdGemeldet()
    {
        QTemporaryDir dir;
        // A plain file named "datei" makes the path below need a directory where a file already
        // stands, so the PDF cannot be created.
        QFile sperre(dir.filePath(QStringLiteral("datei")));
        QVERIFY(sperre.open(QIODevice::WriteOnly));
        sperre.close();
        const QString pfad = dir.filePath(QStringLiteral("datei/bericht.pdf"));
        QString fehler;
        QVERIFY(!PdfSchreiben(Gruppeneinteilung(gruppen(2, 2), heute), pfad, &fehler));
        QVERIFY(!fehler.isEmpty());
        QVERIFY(!QFile::exists(pfad));
    }

    // No printer: the print window writes a PDF into "Druck" and says where.
    void ohneDruckerEinePdf()
    {
        // Replaces the printer probe so the window takes the PDF route.
        FrmDruckerAusgabe::druckerVorhanden = [] { return false; };
        bool fertig = false;
        DruckAusgabe::DruckAuswertung(auswertungsZeilen(60), {QStringLiteral("Nachtrennen"), QStringLiteral("1.1.2026"),
                                                              QStringLiteral("20:00")},
                                      QImage(), [&] { fertig = true; });
        FrmDruckerAusgabe *f = FrmDruckerAusgabe::instanz();
        QVERIFY(f->isVisible());
        QCOMPARE(f->lblWarten->text(), modT::text(12) + QLatin1Char('!'));
        // The report waits half a second: after 400 it is not done, and after 100 more the
        // callback has run and the window is hidden.
        modTimer::TestUhrVorrücken(400);
        QVERIFY(!fertig);
        modTimer::TestUhrVorrücken(100);
        QVERIFY(fertig);
        QVERIFY(!f->isVisible());
        const QString pdf = FrmDruckerAusgabe::letztePdf;
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(QFileInfo(pdf).absolutePath(), QDir(Datenordner::pfad()).filePath(QStringLiteral("Druck")));
        QVERIFY(f->meldung);
        QVERIFY(f->meldung->text().contains(modT::meldung(mldKeinDrucker)));
        // The message names the no-printer case and the PDF path in the platform's separators.
        QVERIFY(f->meldung->text().contains(QDir::toNativeSeparators(pdf)));
        const QStringList seiten = pdfSeiten(pdf);
        QCOMPARE(seiten.size(), 2);
        QVERIFY(enthaeltZeile(seiten[1], QStringLiteral("- 2 -")));
        QVERIFY(enthaeltZeile(seiten[1], QStringLiteral("Zeile 59")));
        // Closing the message and handling pending events keeps this window from carrying over
        // into the next test.
        f->meldung->close();
        QApplication::processEvents();
    }

    // The PDF cannot be written ("Druck" is a file): the message shows the
    // error and claims no PDF.
    void ohneDruckerPdfFehler()
    {
        FrmDruckerAusgabe::druckerVorhanden = [] { return false; };
        const QString ordner = QDir(Datenordner::pfad()).filePath(QStringLiteral("Druck"));
        // Replaces the "Druck" folder with a file of that name, so the report's PDF cannot be
        // written there.
        QDir(ordner).removeRecursively();
        {
            QFile f(ordner);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        bool fertig = false;
        DruckAusgabe::DruckZwErg({QStringLiteral("1  Anna")}, 1, 4, [&] { fertig = true; });
        modTimer::TestUhrVorrücken(500);
        QVERIFY(fertig);
        FrmDruckerAusgabe *f = FrmDruckerAusgabe::instanz();
        QVERIFY(FrmDruckerAusgabe::letztePdf.isEmpty());
        // After a failure there is no last PDF, but there is a last error. The message is a
        // warning with the PDF error text, and an error log file exists.
        QVERIFY(!FrmDruckerAusgabe::letzterFehler.isEmpty());
        QVERIFY(f->meldung);
        QCOMPARE(f->meldung->icon(), QMessageBox::Warning);
        QVERIFY(f->meldung->text().contains(modT::meldung(mldPdfFehler)));
        QVERIFY(!f->meldung->text().contains(modT::meldung(mldKeinDrucker)));
        QVERIFY(QFile(modError::dateiPfad()).exists());
        f->meldung->close();
        // Removes the blocking file so later tests can create "Druck" again.
        QFile::remove(ordner);
        QApplication::processEvents();
    }

    // A second report while the first still waits replaces it; the first
    // caller still hears that its report is done.
    void zweiterBerichtErsetztDenWartenden()
    {
        FrmDruckerAusgabe::druckerVorhanden = [] { return false; };
        bool ersterFertig = false, zweiterFertig = false;
        DruckAusgabe::DruckZwErg({QStringLiteral("1  Erster")}, 1, 2, [&] { ersterFertig = true; });
        modTimer::TestUhrVorrücken(200);
        // The second report arrives 200 into the first one's wait. The first callback runs at once
        // and only the second report is printed.
        DruckAusgabe::DruckQualiStand({QualiPlatz{QStringLiteral("Zweiter"), 7.5}}, 3, [&] { zweiterFertig = true; });
        QVERIFY(ersterFertig);
        QVERIFY(!zweiterFertig);
        // The wait restarted with the second report: 300 later (500 after the first) it is still
        // pending, and it finishes after 200 more.
        modTimer::TestUhrVorrücken(300);
        QVERIFY(!zweiterFertig); // the half second starts again
        modTimer::TestUhrVorrücken(200);
        QVERIFY(zweiterFertig);
        const QString text = pdfSeiten(FrmDruckerAusgabe::letztePdf).join(QString());
        QVERIFY(text.contains(QStringLiteral("Zweiter")));
        QVERIFY(!text.contains(QStringLiteral("Erster")));
        FrmDruckerAusgabe::instanz()->meldung->close();
    }

    // With a printer the report opens in the print preview; closing it ends the report.
    void mitDruckerVorschau()
    {
        // With a printer, the report goes to a print preview instead of a PDF.
        FrmDruckerAusgabe::druckerVorhanden = [] { return true; };
        bool fertig = false;
        DruckAusgabe::DruckQualiStand({QualiPlatz{QStringLiteral("Anna"), 9.9}}, 5, [&] { fertig = true; });
        modTimer::TestUhrVorrücken(500);
        FrmDruckerAusgabe *f = FrmDruckerAusgabe::instanz();
        QVERIFY(f->vorschau);
        QVERIFY(f->vorschau->isVisible());
        // The preview has painted the report through the printer.
        auto *w = f->vorschau->findChild<QPrintPreviewWidget *>();
        QVERIFY(w);
        // QTRY waits until the preview has laid out its one page. The report counts as done only
        // when the preview closes, and no PDF is written.
        QTRY_COMPARE(w->pageCount(), 1);
        QVERIFY(!fertig);
        QVERIFY(FrmDruckerAusgabe::letztePdf.isEmpty());
        f->vorschau->close();
        QTRY_VERIFY(fertig);
        // Closing the preview runs the callback and clears the window's preview pointer.
        QVERIFY(!f->vorschau);
        // Sets the probe back to no printer for the tests that follow.
        FrmDruckerAusgabe::druckerVorhanden = [] { return false; };
    }

    // Track print dialog on the database: "Alles" prints every track (8:
    // the eighth on page 2), "nur aktuellen Datensatz" the current one; the
    // current track stays current.
    void druckBahnDialog()
    {
        FrmDruckerAusgabe::druckerVorhanden = [] { return false; };
        // Adds tracks 2 to 8. The page-1 check expects "Bahn 1" from the track already in the
        // database, which gives eight tracks and therefore two pages.
        for (int i = 2; i <= 8; ++i)
            dbtest::sql(QStringLiteral("INSERT INTO tblBahnDaten (id, name, minzeit, masstab, BestzeitSpurNr, "
                                       "BestZeitSpur1, BestZeitFahrerSpur1) VALUES (%1, 'Strecke%1', 1.5, 24, 1, 4.5, 'Fahrer%1')")
                            .arg(i));
        QVERIFY(modDB::RsBahn().öffnen(modDB::verbindungsName(), QStringLiteral("tblBahnDaten")));
        // Makes track 5 the current record, which the dialog must leave in place after printing.
        frmA.parBahnId = 5;
        QVERIFY(BahnDaten::aktuelleBahnFinden());

        FrmDruckBahn::zeigen();
        FrmDruckBahn *d = FrmDruckBahn::instanz();
        QVERIFY(d->isVisible());
        QCOMPARE(d->windowTitle(), modT::text(180));
        QVERIFY(d->optAktuell->isChecked());
        d->optAlles->setChecked(true);
        d->cmdDrucken->click();
        // The dialog hides while the report waits and shows again once the half second has passed.
        QVERIFY(!d->isVisible());
        modTimer::TestUhrVorrücken(500);
        QVERIFY(d->isVisible());
        QCOMPARE(modDB::RsBahn().ganzzahl(QStringLiteral("id")), 5);
        QStringList seiten = pdfSeiten(FrmDruckerAusgabe::letztePdf);
        QCOMPARE(seiten.size(), 2);
        QVERIFY(seiten[0].contains(QStringLiteral("Bahn 1")));
        QVERIFY(seiten[0].contains(QStringLiteral("Strecke7")));
        // Seven rows fit on a page, so Strecke8 moves to page 2, together with its driver and the
        // min time heading.
        QVERIFY(!seiten[0].contains(QStringLiteral("Strecke8")));
        QVERIFY(seiten[1].contains(QStringLiteral("Strecke8")));
        QVERIFY(seiten[1].contains(QStringLiteral("Fahrer8")));
        QVERIFY(enthaeltZeile(seiten[1], modT::text(txtMinzeit)));
        FrmDruckerAusgabe::instanz()->meldung->close();

        // Current record with details: one page for Strecke5 alone, showing the length heading.
        d->optAktuell->setChecked(true);
        d->chkDetails->setChecked(true);
        d->cmdDrucken->click();
        modTimer::TestUhrVorrücken(500);
        seiten = pdfSeiten(FrmDruckerAusgabe::letztePdf);
        QCOMPARE(seiten.size(), 1);
        QVERIFY(seiten[0].contains(QStringLiteral("Strecke5")));
        QVERIFY(!seiten[0].contains(QStringLiteral("Strecke4")));
        QVERIFY(seiten[0].contains(modT::text(txtLaenge)));
        FrmDruckerAusgabe::instanz()->meldung->close();
        d->cmdBeenden->click();
        QVERIFY(!d->isVisible());
    }

    // The group division window's print: the division in GE with the names of TN.
    void gruppeneinteilungAusGlobalen()
    {
        FrmDruckerAusgabe::druckerVorhanden = [] { return false; };
        // Clears the global participants and the group table before filling them.
        AlleTeilnehmerLöschen();
        GE = GruppenDaten();
        for (int i = 1; i <= 7; ++i) {
            TN.Teilnehmer[size_t(i)].ID = int16_t(i);
            TN.Teilnehmer[size_t(i)].Name = QStringLiteral("Pilot%1").arg(i);
            // Pilot i goes to position (i - 1) % 4 + 1 of group (i - 1) / 4: Pilots 1 to 4 fill
            // group 0, and Pilots 5 to 7 take positions 1 to 3 of group 1, which gives "3.
            // Pilot7".
            GE.zelle((i - 1) % 4 + 1, (i - 1) / 4) = int16_t(i);
        }
        // false prints no qualifying results, and the second group appears under GruppenName(1).
        DruckAusgabe::DruckGruppeneinteilung(false, 1);
        modTimer::TestUhrVorrücken(500);
        const QStringList seiten = pdfSeiten(FrmDruckerAusgabe::letztePdf);
        QCOMPARE(seiten.size(), 1);
        QVERIFY(seiten[0].contains(GruppenName(1)));
        QVERIFY(seiten[0].contains(QStringLiteral("4. Pilot4")));
        QVERIFY(seiten[0].contains(QStringLiteral("3. Pilot7")));
        FrmDruckerAusgabe::instanz()->meldung->close();
    }
};

// The moc output included after this line is needed because TstDruck declares Q_OBJECT in this
// .cpp file.
ZK_TEST_MAIN(TstDruck)
#include "tst_druck.moc"
