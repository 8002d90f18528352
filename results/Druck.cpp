/*
 * Lays out print reports as a Dokument of pages holding positioned text, lines and images, in a
 * grid of 290 by 200 units, and renders them. Setzer appends pages and elements. Each report
 * function gives it a header callback, which neueSeite runs on every new page, and then places
 * lines through liste or at fixed positions. QualiListe, GruppenAusEinteilung,
 * BahnUeberschriftenLesen and BahnenLesen gather the data these reports print. Zeichnen maps the
 * grid onto a paged device; PdfSchreiben renders into memory and then writes the file, and PdfPfad
 * picks a file name that does not exist yet.
 */
#include "results/Druck.h"

#include "masterdata/modDB.h"
#include "series/Gruppen.h"
#include "series/Teilnehmer.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/Satzliste.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace Druck {

namespace {
const QString tag = QStringLiteral("Druck.");

// Font sizes in points, as passed to Zeilenhoehe and to the font in Zeichnen.
constexpr double SchriftGross = 12;
constexpr double SchriftKlein = 8;
constexpr double SchriftKopf = 15;
constexpr double SchriftFuss = 10;

// Page grid.
constexpr double RandLinks = 15;
// liste starts at y 25 and begins a new page before a line whose y would exceed 180; 190 is the y
// of the footer rule.
constexpr double ListeStart = 25;
constexpr double ListeEnde = 180;
constexpr double FussLinie = 190;

// No group separator: 1234.5 with 3 places gives "1234.500", with the system locale's decimal
// sign.
QString zahl(double v, int stellen)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'f', stellen);
}

// Today's date in the short form of the system, the year with four digits.
QString heuteText(const QDate &heute)
{
    // Widens "yy" to "yyyy" only when the format has no "yyyy": "dd.MM.yy" becomes "dd.MM.yyyy".
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return QLocale().toString(heute, format);
}

// Builds the pages of one report: frame, header and footer on each page.
class Setzer {
public:
    // Keeps a reference to the Dokument, so it must not outlive it. text, linie and bild append to
    // the last page, so neueSeite has to run before anything is placed.
    Setzer(Dokument &dok, std::function<void(Setzer &)> kopf) : m_dok(dok), m_kopf(std::move(kopf)) {}

    void neueSeite()
    {
        // The page is appended before anything is drawn, so the frame and header land on it; n is
        // its 1-based number.
        m_dok.seiten.append(Seite());
        const int n = int(m_dok.seiten.size());
        linie(10, 20, 280, 20);
        linie(10, FussLinie, 280, FussLinie);
        // Version text at the top left, then the report's own header, then "- n -" at y 191 just
        // below the footer rule.
        text(15, 2, modT::versionText(), SchriftKopf);
        if (m_kopf)
            m_kopf(*this);
        text(220, 191, QStringLiteral("- %1 -").arg(n), SchriftFuss);
    }
    void text(double x, double y, const QString &t, double punkte)
    {
        Element e;
        e.art = Element::Text;
        e.x = x;
        e.y = y;
        e.text = t;
        e.punkte = punkte;
        m_dok.seiten.last().elemente.append(e);
    }
    void linie(double x1, double y1, double x2, double y2)
    {
        Element e;
        e.art = Element::Linie;
        e.x = x1;
        e.y = y1;
        e.x2 = x2;
        e.y2 = y2;
        m_dok.seiten.last().elemente.append(e);
    }
    void bild(const QImage &b, double x1, double y1, double x2, double y2)
    {
        Element e;
        e.art = Element::Bild;
        e.x = x1;
        e.y = y1;
        e.x2 = x2;
        e.y2 = y2;
        e.bild = b;
        m_dok.seiten.last().elemente.append(e);
    }

    // Lines one below the other from y 25 at x; after a line that ends
    // below y 180 the next line starts a new page.
    void liste(const QStringList &zeilen, double x, double punkte)
    {
        // Always starts at y 25 on the current page. At 8 points the step is about 3.20, so lines
        // sit at 25, 28.2 and so on; the 49th is at about 178.5 and the 50th would be at 181.7, so
        // it opens a new page.
        double y = ListeStart;
        const double schritt = Zeilenhoehe(punkte);
        for (const QString &z : zeilen) {
            if (y > ListeEnde) {
                neueSeite();
                y = ListeStart;
            }
            text(x, y, z, punkte);
            y += schritt;
        }
    }

private:
    Dokument &m_dok;
    std::function<void(Setzer &)> m_kopf;
};

// Today's date at the top right, at x 220.
void datumKopf(Setzer &s, const QDate &heute)
{
    s.text(220, 5, heuteText(heute), SchriftGross);
}
} // namespace

// Only text elements, in the order they were placed; lines and images are skipped.
QStringList Seite::texte() const
{
    QStringList t;
    for (const Element &e : elemente)
        if (e.art == Element::Text)
            t << e.text;
    return t;
}

// 12 points give 12 × 25.4 / 72 × 1.133, about 4.80 units per line.
double Zeilenhoehe(double punkte)
{
    // Courier New: line spacing 1.133 em; a point is 25.4 / 72 mm.
    return punkte * 25.4 / 72.0 * 1.133;
}

// ------------------------------------------------------------ evaluation
Dokument Auswertung(const QStringList &zeilen, const AuswertungKopf &kopf, const QImage &diagramm,
                    const QDate &heute)
{
    Dokument dok;
    dok.name = QStringLiteral("Auswertung");
    // Built inside sicher; if it fails, the returned document keeps the pages made so far.
    sicher(tag + QStringLiteral("DruckAuswertung "), [&] {
        const QString titel = kopf.rennName + QLatin1Char(' ') + modT::text(103) + QLatin1Char(' ') + kopf.datum
                              + QStringLiteral(" / ") + kopf.uhrzeit;
        Setzer s(dok, [&](Setzer &z) {
            datumKopf(z, heute);
            z.text(RandLinks, 10, titel, SchriftGross);
        });
        s.neueSeite();
        // The list's first and last entries are not printed.
        const QStringList gedruckt = zeilen.size() > 2 ? zeilen.mid(1, zeilen.size() - 2) : QStringList();
        s.liste(gedruckt, RandLinks, SchriftKlein);
        if (!diagramm.isNull()) {
            s.neueSeite();
            // Scaled into the space between the rules, aspect kept.
            const double bx = 15, by = 25, bb = 260, bh = 160;
            // The smaller ratio wins: a 2600 × 1000 image gets f = min(0.1, 0.16) = 0.1 and is
            // drawn 260 × 100.
            const double f = std::min(bb / diagramm.width(), bh / diagramm.height());
            const double w = diagramm.width() * f, h = diagramm.height() * f;
            s.bild(diagramm, bx, by, bx + w, by + h);
        }
    });
    return dok;
}

// ------------------------------------------------------------ standings
Dokument Zwischenstand(const QStringList &standZeilen, int laufNr, int laeufeDurchgang, const QDate &heute)
{
    Dokument dok;
    dok.name = QStringLiteral("Zwischenstand");
    sicher(tag + QStringLiteral("DruckZwErg "), [&] {
        const QString titel =
            modT::text(119) + QLatin1Char(' ') + QString::number(laufNr) + QStringLiteral(" / ") + QString::number(laeufeDurchgang);
        Setzer s(dok, [&](Setzer &z) {
            z.text(115, 2, titel, SchriftKopf);
            datumKopf(z, heute);
        });
        s.neueSeite();
        s.liste(standZeilen, 25, SchriftKlein);
    });
    return dok;
}

QString QualiZeile(int k, const QualiPlatz &platz)
{
    // Zero-padded to at least two digits: 3 gives "03. ", 123 gives "123. ".
    return QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')) + QStringLiteral(". ") + zahl(platz.ergebnis, 3)
           + QLatin1Char(' ') + platz.name;
}

Dokument QualiStand(const QList<QualiPlatz> &liste, int anzTeilnehmer, const QDate &heute)
{
    Dokument dok;
    dok.name = QStringLiteral("Qualifikation");
    sicher(tag + QStringLiteral("DruckQualiStand "), [&] {
        // The title shows the number of ranked entries over the number of participants.
        const QString titel = modT::text(247) + QLatin1Char(' ') + QString::number(liste.size()) + QStringLiteral(" / ")
                              + QString::number(anzTeilnehmer);
        Setzer s(dok, [&](Setzer &z) {
            z.text(115, 2, titel, SchriftKopf);
            datumKopf(z, heute);
        });
        s.neueSeite();
        QStringList zeilen;
        for (int k = 0; k < liste.size(); ++k)
            zeilen << QualiZeile(k + 1, liste.at(k));
        s.liste(zeilen, 25, SchriftKlein);
    });
    return dok;
}

QList<QualiPlatz> QualiListe(const TeilnehmerDaten &tn, int durchgang)
{
    // The round is clamped to 1..MaxDurchgänge before indexing the per-round arrays.
    const size_t d = size_t(std::clamp(durchgang, 1, MaxDurchgänge));
    QList<std::pair<int, QualiPlatz>> r;
    for (int i = 1; i <= MaxTeilnehmer; ++i) {
        const TeilnehmerEintrag &t = tn.Teilnehmer[size_t(i)];
        // Free entries and entries without a positive rank in that round are left out.
        if (t.frei() || t.QRang[d] <= 0)
            continue;
        r.append({t.QRang[d], QualiPlatz{t.Name, t.QErgebnis[d]}});
    }
    // A stable sort by rank keeps entries with equal ranks in participant order.
    std::stable_sort(r.begin(), r.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QualiPlatz> liste;
    for (const auto &p : r)
        liste << p.second;
    return liste;
}

// ------------------------------------------------------------ group division
QList<DruckGruppe> GruppenAusEinteilung(const GruppenDaten &ge, const TeilnehmerDaten &tn, bool mitQuali,
                                        int durchgang)
{
    const size_t d = size_t(std::clamp(durchgang, 1, MaxDurchgänge));
    // Linear search by ID; an unknown ID gives nullptr, which prints an empty name and "-" for the
    // time.
    auto eintrag = [&tn](int16_t id) -> const TeilnehmerEintrag * {
        for (int i = 1; i <= MaxTeilnehmer; ++i)
            if (tn.Teilnehmer[size_t(i)].ID == id)
                return &tn.Teilnehmer[size_t(i)];
        return nullptr;
    };
    QList<DruckGruppe> gruppen;
    for (int g = 0; g < GruppenAnzahlTabelle; ++g) {
        if (!ge.besteht(g))
            continue;
        DruckGruppe dg;
        dg.kopf = GruppenName(g);
        // Empty cells (id 0 or less) are skipped but the position number k is kept, so gaps stay
        // visible.
        for (int k = 1; k <= MaxPositionen; ++k) {
            const int16_t id = ge.zelle(k, g);
            if (id <= 0)
                continue;
            const TeilnehmerEintrag *t = eintrag(id);
            const QString name = t ? t->Name : QString();
            QString z = QString::number(k) + QStringLiteral(". ");
            if (mitQuali) {
                const double q = t ? t->QErgebnis[d] : 0;
                // The qualifying time is shown with 3 decimals, or "-" when it is not positive.
                z += (q > 0 ? zahl(q, 3) : QStringLiteral("-")) + QLatin1Char(' ');
            }
            dg.mitglieder << z + name;
        }
        gruppen << dg;
    }
    return gruppen;
}

Dokument Gruppeneinteilung(const QList<DruckGruppe> &gruppen, const QDate &heute)
{
    Dokument dok;
    dok.name = QStringLiteral("Gruppeneinteilung");
    sicher(tag + QStringLiteral("DruckGruppeneinteilung "), [&] {
        const QString titel = modT::text(183);
        Setzer s(dok, [&](Setzer &z) {
            z.text(115, 2, titel, SchriftKopf);
            datumKopf(z, heute);
        });
        s.neueSeite();
        // At least 1, so an empty group list still gives a block height of 10.
        int groesste = 1;
        for (const DruckGruppe &g : gruppen)
            groesste = std::max(groesste, int(g.mitglieder.size()));
        const double höhe = groesste * 10.0;
        // As many rows as 200 / height, but never a block that would run
        // over the footer rule: with small groups 200 / height rows would
        // put the last rows below the page.
        const double schritt = Zeilenhoehe(SchriftGross);
        const double block = (groesste + 1) * schritt;
        // For example, with groups of 2: the height is 20, so 200 / 20 gives 10 rows. The block is
        // 3 × 4.80 = 14.39; 20 + 9 × 20 + 14.39 = 214.4 and 20 + 8 × 20 + 14.39 = 194.4 are both
        // over 190, and at 7 row steps 174.4 fits, so 8 rows remain.
        int reihen = std::max(1, int(200 / höhe));
        while (reihen > 1 && 20 + (reihen - 1) * höhe + block > FussLinie)
            --reihen;
        static const double spalten[4] = {20, 90, 160, 230};
        int reihe = 0, spalte = 0;
        for (const DruckGruppe &g : gruppen) {
            // Four groups per row; a fifth one starts the next row, and after the last row a new
            // page starts at row 0.
            if (spalte == 4) {
                spalte = 0;
                if (++reihe == reihen) {
                    s.neueSeite();
                    reihe = 0;
                }
            }
            const double x = spalten[spalte];
            double y = 20 + reihe * höhe;
            s.text(x, y, g.kopf, SchriftGross);
            for (const QString &m : g.mitglieder) {
                // Members are stacked one line step below the group heading.
                y += schritt;
                s.text(x, y, m, SchriftGross);
            }
            ++spalte;
        }
    });
    return dok;
}

// ------------------------------------------------------------ track data
BahnUeberschriften BahnUeberschriftenLesen()
{
    BahnUeberschriften ue;
    ue.bahnname = modT::text(98);
    ue.minzeit = modT::text(txtMinzeit);
    ue.masstab = modT::text(122);
    ue.bestzeit = modT::text(133);
    ue.spur = modT::text(104);
    ue.am = modT::text(103);
    ue.von = modT::text(101);
    ue.mit = modT::text(txtMit);
    ue.länge = modT::text(txtLaenge);
    // Setup headings 1..5 and lane headings 1..8 use 1-based slots; slot 0 stays empty.
    for (int k = 1; k <= 5; ++k)
        ue.setup[k] = frmA.txzÜSetup(k);
    for (int k = 1; k <= 8; ++k)
        ue.spurName[k] = frmA.txzÜSpur(k);
    return ue;
}

namespace {
QString zeitText(double t)
{
    // Times of 0 or less, or of 999 and more, print "?"; this includes the 10000 that
    // SpurBestzeitErmitteln returns for a missing best.
    return (t <= 0 || t >= 999) ? QStringLiteral("?") : zahl(t, 3);
}

void bahnZeileSetzen(Setzer &s, const BahnZeile &b, double y, bool details, int anzahlSpuren,
                     const BahnUeberschriften &ue)
{
    s.text(15, y, b.name, SchriftGross);
    s.text(65, y, QLocale().toString(b.minzeit) + QStringLiteral(" s"), SchriftGross);
    s.text(80, y, QStringLiteral("1/") + b.masstab, SchriftGross);
    // The lane is clamped for indexing. When the stored number is outside 1..8, every best-time
    // cell shows "?" while the number is still printed as stored: 0 prints "0" and "?".
    const int bs = std::clamp(b.bestzeitSpurNr, 1, 8);
    const bool bsGueltig = b.bestzeitSpurNr >= 1 && b.bestzeitSpurNr <= 8;
    const BahnDaten::SpurDaten &r = b.spur[bs];
    auto frage = [bsGueltig](const QString &t) { return bsGueltig && !t.isEmpty() ? t : QStringLiteral("?"); };
    s.text(95, y, (bsGueltig ? zeitText(r.bestZeit) : QStringLiteral("?")) + QStringLiteral(" s"), SchriftGross);
    s.text(115, y, QString::number(b.bestzeitSpurNr), SchriftGross);
    s.text(130, y, frage(r.datum), SchriftGross);
    s.text(160, y, frage(r.fahrer), SchriftGross);
    s.text(220, y, frage(r.autoName), SchriftGross);
    if (!details) {
        s.linie(15, y + 10, 275, y + 10);
        return;
    }
    const int spuren = std::clamp(anzahlSpuren, 1, 8);
    // More than six lanes use 7 points and columns from x 40 in steps of 30, so lane 8 sits at
    // 250; up to six lanes use 8 points from x 75 in steps of 35, so lane 6 also sits at 250.
    const bool acht = spuren > 6;
    const double punkte = acht ? 7 : 8;
    const double legendeX = acht ? 15 : 25;
    auto spalte = [acht](int k) { return acht ? 40.0 + (k - 1) * 30.0 : 75.0 + (k - 1) * 35.0; };
    s.linie(spalte(1), y + 10, 260, y + 10);
    const double zeile = 8;
    // Headings row, then ten rows: length, best time, date, driver, car, setups 1..5.
    const QStringList legende = {ue.länge,    ue.bestzeit, ue.am,       ue.von,      ue.mit,
                                 ue.setup[1], ue.setup[2], ue.setup[3], ue.setup[4], ue.setup[5]};
    // Lane headings at y+15, then ten value rows 8 apart, the last at y+95, above the closing rule
    // at y+110.
    const double oben = y + 15;
    for (int i = 0; i < legende.size(); ++i)
        s.text(legendeX, oben + (i + 1) * zeile, legende.at(i), punkte);
    for (int k = 1; k <= spuren; ++k) {
        const double x = spalte(k);
        const BahnDaten::SpurDaten &d = b.spur[k];
        s.text(x, oben, ue.spurName[k], punkte);
        const QStringList werte = {QString::number(d.länge),
                                   zeitText(d.bestZeit),
                                   d.datum,
                                   d.fahrer,
                                   d.autoName,
                                   d.setup[1],
                                   d.setup[2],
                                   d.setup[3],
                                   d.setup[4],
                                   d.setup[5]};
        for (int i = 0; i < werte.size(); ++i)
            s.text(x, oben + (i + 1) * zeile, werte.at(i), punkte);
    }
    s.linie(15, y + 110, 275, y + 110);
}
} // namespace

Dokument Bahndaten(const QList<BahnZeile> &bahnen, bool details, int anzahlSpuren, const BahnUeberschriften &ue,
                   const QDate &heute)
{
    Dokument dok;
    dok.name = QStringLiteral("Bahndaten");
    sicher(tag + QStringLiteral("DruckBahn "), [&] {
        Setzer s(dok, [&](Setzer &z) {
            datumKopf(z, heute);
            // Column headings.
            z.text(15, 25, ue.bahnname, SchriftGross);
            z.text(65, 25, ue.minzeit, SchriftKlein);
            z.text(80, 25, ue.masstab, SchriftKlein);
            z.text(95, 25, ue.bestzeit, SchriftKlein);
            z.text(115, 25, ue.spur, SchriftKlein);
            z.text(130, 25, ue.am, SchriftKlein);
            z.text(160, 25, ue.von, SchriftKlein);
            z.text(220, 25, ue.mit, SchriftKlein);
            z.linie(15, 35, 275, 35);
        });
        s.neueSeite();
        double y = 40;
        for (int i = 0; i < bahnen.size(); ++i) {
            // With details, every track after the first starts a new page. Without details, tracks
            // sit 20 apart from y 40, so seven fit (40 to 160) and the eighth, at 180, starts a
            // new page.
            if (i > 0 && (details || y > 160)) {
                s.neueSeite();
                y = 40;
            }
            bahnZeileSetzen(s, bahnen.at(i), y, details, anzahlSpuren, ue);
            y += 20;
        }
    });
    return dok;
}

QList<BahnZeile> BahnenLesen(bool alle)
{
    QList<BahnZeile> bahnen;
    sicher(tag + QStringLiteral("BahnenLesen "), [&] {
        Satzliste &rs = modDB::RsBahn();
        // Reads the fields of the row at the set's cursor and the data of lanes 1..8.
        auto lesen = [&rs] {
            BahnZeile b;
            b.name = rs.text(QStringLiteral("name"));
            b.minzeit = rs.zahl(QStringLiteral("minzeit"));
            const double m = rs.zahl(QStringLiteral("masstab"));
            b.masstab = QLocale().toString(m);
            // Defaults to 1 and is not range-checked here; bahnZeileSetzen handles values outside
            // 1..8.
            b.bestzeitSpurNr = int(rs.ganzzahl(QStringLiteral("BestzeitSpurNr"), 1));
            for (int k = 1; k <= 8; ++k)
                b.spur[k] = BahnDaten::HoleDatenProSpurVonAdoBahn(k);
            return b;
        };
        if (!alle) {
            if (BahnDaten::aktuelleBahnFinden())
                bahnen << lesen();
            return;
        }
        // geheZu moves the cursor over every row, which is why the current track is looked up
        // again afterwards, falling back to the first row.
        for (int i = 0; i < rs.anzahl(); ++i) {
            rs.geheZu(i);
            bahnen << lesen();
        }
        // The current track becomes current again.
        if (!BahnDaten::aktuelleBahnFinden())
            rs.ersteZeile();
    });
    return bahnen;
}

// ------------------------------------------------------------ output
bool Zeichnen(const Dokument &dok, QPagedPaintDevice &gerät, QString *fehler)
{
    auto fehl = [fehler](const QString &t) {
        if (fehler)
            *fehler = t;
        return false;
    };
    // Orientation follows the document and the margins are zero, so the whole page rectangle is
    // used and centring is done below.
    gerät.setPageOrientation(dok.querformat ? QPageLayout::Landscape : QPageLayout::Portrait);
    gerät.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter p;
    // If the painter cannot begin, nothing is drawn and the error text is returned.
    if (!p.begin(&gerät))
        return fehl(QStringLiteral("Der Drucker kann nicht beginnen."));
    const int dpi = gerät.logicalDpiX();
    const QRectF flaeche = gerät.pageLayout().paintRectPixels(dpi);
    const double proMm = dpi / 25.4;
    // One unit per millimetre, smaller when the page is smaller than the grid.
    const double f = std::min({proMm, flaeche.width() / 290.0, flaeche.height() / 200.0});
    const double ox = (flaeche.width() - 290.0 * f) / 2, oy = (flaeche.height() - 200.0 * f) / 2;
    auto punkt = [&](double x, double y) { return QPointF(ox + x * f, oy + y * f); };
    QPen stift(Qt::black);
    stift.setWidthF(0.25 * f);
    p.setPen(stift);
    bool ok = true;
    for (int n = 0; n < dok.seiten.size(); ++n) {
        // A new page is requested only between pages; a refusal stops the loop, and the painter is
        // still ended below.
        if (n > 0 && !gerät.newPage()) {
            ok = false;
            break;
        }
        for (const Element &e : dok.seiten.at(n).elemente) {
            switch (e.art) {
            case Element::Linie:
                p.drawLine(punkt(e.x, e.y), punkt(e.x2, e.y2));
                break;
            case Element::Bild:
                p.drawImage(QRectF(punkt(e.x, e.y), punkt(e.x2, e.y2)), e.bild);
                break;
            case Element::Text: {
                QFont schrift(QStringLiteral("Courier New"));
                schrift.setStyleHint(QFont::TypeWriter);
                // The point size is scaled by f / proMm, so text shrinks with the grid and stays
                // unchanged at one unit per millimetre.
                schrift.setPointSizeF(e.punkte * f / proMm);
                p.setFont(schrift);
                const QPointF a = punkt(e.x, e.y);
                // Top-left alignment makes y the top of the text, not its baseline, and
                // TextDontClip lets long lines run past the rectangle.
                p.drawText(QRectF(a.x(), a.y(), flaeche.width(), flaeche.height()),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, e.text);
                break;
            }
            }
        }
    }
    if (!p.end() || !ok)
        return fehl(QStringLiteral("Die Seiten konnten nicht ausgegeben werden."));
    return true;
}

bool PdfSchreiben(const Dokument &dok, const QString &pfad, QString *fehler)
{
    auto fehl = [fehler](const QString &t) {
        if (fehler)
            *fehler = t;
        return false;
    };
    // The whole PDF is made in memory first; the file appears only when it
    // was written completely (a full disk leaves no half file).
    QByteArray daten;
    {
        QBuffer puffer(&daten);
        puffer.open(QIODevice::WriteOnly);
        // The writer and the buffer are destroyed at the end of this block, before the bytes in
        // daten are written out.
        QPdfWriter w(&puffer);
        w.setPageSize(QPageSize(QPageSize::A4));
        // At 600 dpi, Zeichnen computes about 23.62 pixels per millimetre.
        w.setResolution(600);
        w.setTitle(dok.name);
        w.setCreator(modT::versionText());
        QString f;
        if (!Zeichnen(dok, w, &f))
            return fehl(f);
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit; cancelWriting
    // after a short write discards it.
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return fehl(pfad + QStringLiteral(": ") + datei.errorString());
    if (datei.write(daten) != daten.size()) {
        const QString t = datei.errorString();
        datei.cancelWriting();
        return fehl(pfad + QStringLiteral(": ") + t);
    }
    if (!datei.commit())
        return fehl(pfad + QStringLiteral(": ") + datei.errorString());
    return true;
}

QString PdfPfad(const Dokument &dok)
{
    const QString ordner = Datenordner::unterordner(QStringLiteral("Druck"));
    // Characters other than letters, digits, '_' and '-' become '_': "Bahn daten" gives
    // "Bahn_daten".
    QString name = dok.name.isEmpty() ? QStringLiteral("Druck") : dok.name;
    // The report's name is the program's own; keep it a plain file name anyway.
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    const QString basis = QDir(ordner).filePath(name + QLatin1Char('_')
                                                + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")));
    QString pfad = basis + QStringLiteral(".pdf");
    // If the timestamped name already exists, "_2", "_3" and so on are appended until a free name
    // is found.
    for (int n = 2; QFileInfo::exists(pfad); ++n)
        pfad = basis + QStringLiteral("_%1.pdf").arg(n);
    return pfad;
}

} // namespace Druck
