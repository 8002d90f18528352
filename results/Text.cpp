/*
 * Turns stored result rows into fixed-width text lines. Fields are found by feldWert, which tries
 * the exact key first and then a case-insensitive scan; fehlt, wert and textFeld build on it and
 * treat absent and null alike. Every line builder runs inside sicherZeile, so a builder that does
 * not finish yields an empty line. Two pieces of state are shared between calls. g_runde lets
 * consecutive heat lines of one round print the round label only once, until RundeZuruecksetzen
 * clears it. The car and setup strings stored by ErgebnisZeile6 feed ErgebnisZeile7 and 8, so 6
 * must run first for each heat. All times pass through teilen, which rounds to hundredths once.
 */
#include "results/Text.h"

#include "shell/Einstellungen.h"
#include "shell/Zeitrundung.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QLocale>
#include <cmath>

namespace {
const QString TAG_TEXT = QStringLiteral("text.");

// The round of the last heat line (ErgebnisZeile2).
qint64 g_runde = 0;
// Car and setups read by ErgebnisZeile6.
QString g_auto, g_setup[6];

QString tText(int nr)
{
    return modT::text(nr);
}

// The exact lookup comes first. If it misses, a linear scan in key order returns the first key
// equal to the field name when case is ignored, so "endrunden" still finds "Endrunden". A miss
// gives an invalid QVariant, which callers count as missing.
QVariant feldWert(const text::Zeile &z, const QString &feld)
{
    auto it = z.constFind(feld);
    if (it != z.constEnd())
        return it.value();
    for (auto i = z.constBegin(); i != z.constEnd(); ++i)
        if (i.key().compare(feld, Qt::CaseInsensitive) == 0)
            return i.value();
    return {};
}

// A number as the table holds it (2, 1.5, 32): no trailing zeros.  Seven
// digits, a single's precision: a value stored from single precision shows
// as it was typed (1.8, not 1.799999952).
QString zahlWieGespeichert(double v)
{
    // Seven significant digits in 'g' form: 1.5 gives "1.5" and 32 gives "32". The point is then
    // swapped for the locale's decimal separator.
    QString s = QString::number(v, 'g', 7);
    return s.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// "0.00" + " " + laps text, or "0.00" + " s".
QString abstand(double runden, double zeit)
{
    // Non-zero laps means the gap is counted in laps. Example: (1.5, 3.2) gives "1.50 " plus text
    // 115, and (0, 3.2) gives "3.20 s".
    if (runden != 0)
        return text::zahl(runden, 2) + QLatin1Char(' ') + tText(115);
    return text::zahl(zeit, 2) + QStringLiteral(" s");
}

template <class F> QString sicherZeile(const char *name, F &&f)
{
    // r starts empty and is assigned only when f returns, so a line whose builder does not finish
    // comes back empty.
    QString r;
    sicher(TAG_TEXT + QString::fromUtf8(name) + QLatin1Char(' '), [&] { r = f(); });
    return r;
}

// Builds four blanks, then setup a padded to 30 and setup b padded to 21. A setup that is empty or
// "-" is left out, so b moves left when a is missing. The values are those stored by the last
// ErgebnisZeile6.
QString setupZeile(int a, int b)
{
    QString z = blanks(4);
    auto teil = [](int nr) {
        return QLatin1Char(' ') + frmA.txzÜSetup(nr) + QStringLiteral(": ") + g_setup[nr];
    };
    auto da = [](int nr) { return !g_setup[nr].isEmpty() && g_setup[nr] != QLatin1String("-"); };
    if (da(a))
        z += text::L(teil(a), 30);
    if (da(b))
        z += text::L(teil(b), 21);
    return z;
}

// A missing lane field gives "-". With nullIstStrich, a value of 0 gives "-" too. The unit is "s"
// when the row's Rnd_s is "s", and the laps text otherwise; there is no space, so 12.5 with Rnd_s
// "s" gives "12.50s".
QString spurZelle(const text::Zeile &se, int k, bool nullIstStrich)
{
    const QString feld = QStringLiteral("ErgSpur%1").arg(k);
    if (text::fehlt(se, feld))
        return QStringLiteral("-");
    const double v = text::wert(se, feld);
    if (nullIstStrich && v == 0)
        return QStringLiteral("-");
    const QString einheit = text::textFeld(se, QStringLiteral("Rnd_s")) == QLatin1String("s") ? QStringLiteral("s")
                                                                                              : tText(115);
    return text::zahl(v, 2) + einheit;
}
} // namespace

namespace text {
QString R(const QString &s, int n)
{
    return s.rightJustified(n, QLatin1Char(' '));
}

QString L(const QString &s, int n)
{
    return s.leftJustified(n, QLatin1Char(' '));
}

QString zahl(double v, int stellen)
{
    // A NaN or infinite value prints as zero instead of "nan" or "inf".
    if (!std::isfinite(v))
        v = 0;
    QString s = QString::number(v, 'f', stellen);
    // The check runs before the separator swap, so it looks for '.'. Example: -0.004 with two
    // digits formats as "-0.00", which holds only zeros and the point, so the sign is dropped.
    if (s.startsWith(QLatin1Char('-')) && s.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        s.remove(0, 1); // no "-0.00"
    return s.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString ziffern(qint64 v, int stellen)
{
    // The sign goes outside the padding: ziffern(-5, 3) gives "-005", and ziffern(7, 2) gives
    // "07".
    const QString s = QString::number(std::llabs(v)).rightJustified(stellen, QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + s : s;
}

namespace {
struct Teile {
    bool negativ;
    qint64 h, m, s, hh; // hours, minutes (0..59), seconds, hundredths
    qint64 minutenGesamt;
};
// Rounded to hundredths once, then split.
Teile teilen(double sekunden)
{
    if (!std::isfinite(sekunden))
        sekunden = 0;
    const qint64 c = Zeitrundung::hundertstel(sekunden);
    // Example: 3725.104 s gives c = 372510, so h = 1, m = 62 % 60 = 2, s = 3725 % 60 = 5, hh = 10
    // and minutenGesamt = 62.
    Teile r{sekunden < 0 && c > 0, c / 360000, (c / 6000) % 60, (c / 100) % 60, c % 100, c / 6000};
    return r;
}
} // namespace

QString SecIn_H_M_S(double sekunden)
{
    const Teile p = teilen(sekunden);
    const QString sek = ziffern(p.s, 2) + QLocale().decimalPoint() + ziffern(p.hh, 2);
    QString r;
    // The shape follows minutenGesamt and h. 7.25 gives "07.25", 83.5 (c = 8350, one minute) gives
    // "01:23.50", and 3725.104 gives "1:02:05.10".
    if (p.minutenGesamt == 0)
        r = sek;
    else if (p.h == 0)
        r = ziffern(p.m, 2) + QLatin1Char(':') + sek;
    else
        r = QString::number(p.h) + QLatin1Char(':') + ziffern(p.m, 2) + QLatin1Char(':') + sek;
    return p.negativ ? QLatin1Char('-') + r : r;
}

QString ExportZeit(double sekunden)
{
    const Teile p = teilen(sekunden);
    const QString sek = ziffern(p.s, 2) + QLocale().decimalPoint() + ziffern(p.hh, 2);
    QString r;
    // Unlike SecIn_H_M_S, the minutes always appear, as the unpadded total below an hour: 7.25
    // gives "0:07.25" and 75.5 gives "1:15.50".
    if (p.h == 0)
        r = QString::number(p.minutenGesamt) + QLatin1Char(':') + sek;
    else
        r = QString::number(p.h) + QLatin1Char(':') + ziffern(p.m, 2) + QLatin1Char(':') + sek;
    return p.negativ ? QLatin1Char('-') + r : r;
}

bool fehlt(const Zeile &z, const QString &feld)
{
    const QVariant v = feldWert(z, feld);
    return !v.isValid() || v.isNull();
}

// `sonst` is also returned for a value that cannot be read as a number, such as text.
double wert(const Zeile &z, const QString &feld, double sonst)
{
    const QVariant v = feldWert(z, feld);
    if (!v.isValid() || v.isNull())
        return sonst;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : sonst;
}

QString textFeld(const Zeile &z, const QString &feld)
{
    const QVariant v = feldWert(z, feld);
    // An absent field gives an invalid QVariant, which also counts as null, so both come back as
    // an empty string.
    return v.isNull() ? QString() : v.toString();
}

bool istTraining(const Zeile &rennen)
{
    const QString typ = textFeld(rennen, QStringLiteral("renntyp")).trimmed();
    // An empty renntyp is never training. Otherwise renntyp is compared, with both sides trimmed,
    // against catalogue texts 107 and 106.
    if (typ.isEmpty())
        return false;
    return typ == tText(107).trimmed() || typ == tText(106).trimmed();
}

bool istSerienrennen(const Zeile &rennen)
{
    const QString typ = textFeld(rennen, QStringLiteral("renntyp")).trimmed();
    return !typ.isEmpty() && typ == tText(24).trimmed();
}

QString ErgÜberschrift()
{
    // The columns must match ErgebnisZeile1: three blanks for the place, a 21-wide name, then
    // 11-wide cells. The average column appears only with parAuswMitDurchs, the same flag
    // ErgebnisZeile1 checks.
    return sicherZeile("ErgUeberschrift", [] {
        QString z = blanks(3) + L(tText(114), 21) + R(tText(59), 11) + R(tText(116), 11);
        if (frmA.parAuswMitDurchs)
            z += R(QStringLiteral("Ø"), 11);
        return z + R(tText(117), 11) + R(tText(118), 11);
    });
}

QString ErgebnisZeile1(const Zeile &e, const Zeile &rennen)
{
    return sicherZeile("ErgebnisZeile1", [&]() -> QString {
        const double runden = wert(e, QStringLiteral("Endrunden"));
        // A result that rounds below one lap, under 0.5 laps, gives no line.
        if (std::round(runden) < 1)
            return {};
        // For a training the place column is blank and no gaps are shown.
        const bool training = istTraining(rennen);
        const qint64 platz = qint64(wert(e, QStringLiteral("Endplazierung")));
        QString z = training ? blanks(3) : L(QString::number(platz), 3);
        z += L(textFeld(e, QStringLiteral("Fahrer")), 21);
        z += R(zahl(runden, 2), 11);
        const double zeit = wert(e, QStringLiteral("Endzeit"));
        z += R(SecIn_H_M_S(zeit), 11);
        // Shows the average lap time, total time over laps, with three decimals; runden is at
        // least 0.5 here, so there is no division by zero.
        if (frmA.parAuswMitDurchs)
            z += R(zahl(zeit / runden, 3) + QStringLiteral(" s"), 11);
        if (!training) {
            // The gap to the leader starts from place 2, and the gap to the next driver from place
            // 3. Places below 3 are padded with 15 blanks instead.
            if (platz >= 2)
                z += R(abstand(wert(e, QStringLiteral("RückRnderster")), wert(e, QStringLiteral("RückZeiterster"))), 11);
            if (platz >= 3)
                z += R(abstand(wert(e, QStringLiteral("RückRndNächster")), wert(e, QStringLiteral("RückZeitNächster"))),
                       11);
        }
        if (platz < 3)
            z += blanks(15);
        return z;
    });
}

void RundeZuruecksetzen()
{
    g_runde = 0;
}

QString ErgebnisZeile2(const Zeile &l, bool mitRunde, bool serie, double masstab)
{
    return sicherZeile("ErgebnisZeile2", [&]() -> QString {
        QString label;
        if (mitRunde) {
            if (fehlt(l, QStringLiteral("durchgang"))) {
                label = QStringLiteral(" ");
            } else {
                const qint64 dg = qint64(wert(l, QStringLiteral("durchgang")));
                // The round label is printed when the round changes. It is also printed for every
                // heat when any of parMitStrecke, parMitSetup or parErgZeit is 1, since extra
                // lines then separate the heats. Otherwise eight blanks keep the column.
                if (dg != g_runde || frmA.parMitStrecke == 1 || frmA.parMitSetup == 1 || frmA.parErgZeit == 1) {
                    QString rennen = tText(zusatztext::txtRennenDurchgang);
                    if (rennen.isEmpty())
                        rennen = QStringLiteral("Rennen");
                    label = rennen + QString::number(dg) + QLatin1Char(' ');
                    g_runde = dg;
                } else {
                    label = blanks(8);
                }
            }
        }
        // A row without LaufNr replaces the whole label with a blank, round label included.
        if (fehlt(l, QStringLiteral("LaufNr")))
            label = QStringLiteral(" ");
        else
            label += tText(119) + QString::number(qint64(wert(l, QStringLiteral("LaufNr"))));
        QString spur = fehlt(l, QStringLiteral("SpurNr"))
                           ? QStringLiteral(" ")
                           : QLatin1Char(' ') + tText(104) + QLatin1Char(' ')
                                 + QString::number(qint64(wert(l, QStringLiteral("SpurNr"))));
        QString z = blanks(3) + L(label + spur, 21);
        const double runden = wert(l, QStringLiteral("LaufErgRnd"));
        if (fehlt(l, QStringLiteral("LaufErgRnd"))) {
            z += QLatin1Char(' ');
        } else {
            // In a series, "E/" marks a value that differs from its "Org" counterpart by more than
            // 0.01, which is a value corrected after the heat.
            const bool korr = serie && std::fabs(runden - wert(l, QStringLiteral("LaufErgRndOrg"))) > 0.01;
            z += R((korr ? QStringLiteral("E/") : QString()) + zahl(runden, 2), 11);
        }
        if (fehlt(l, QStringLiteral("LaufErgZeit"))) {
            z += QLatin1Char(' ');
        } else {
            const double zeit = wert(l, QStringLiteral("LaufErgZeit"));
            const bool korr = serie && std::fabs(zeit - wert(l, QStringLiteral("LaufErgZeitOrg"))) > 0.01;
            z += R((korr ? QStringLiteral("E/") : QString()) + SecIn_H_M_S(zeit), 11);
        }
        const double best = wert(l, QStringLiteral("Bestzeit"));
        // A best lap outside 1 to 999 s, or a missing one, ends the line here.
        if (fehlt(l, QStringLiteral("Bestzeit")) || best < 1 || best > 999)
            return z + QLatin1Char(' ');
        z += R(tText(133) + QLatin1Char(' '), 11) + zahl(best, 3) + QLatin1Char('/')
             + ziffern(std::llround(wert(l, QStringLiteral("BzInRnd"))), 3);
        const double ganzeRunden = std::round(runden);
        if (frmA.parMitStrecke && ganzeRunden > 0) {
            // Metres per lap come from the distance over the rounded laps; over the best lap in
            // seconds that is m/s, and times 3.6 it is km/h. Example: 300 over 20 laps is 15 per
            // lap, and a best lap of 5 s gives 10.8, which a masstab of 32 turns into 345.60.
            const double jeRunde = wert(l, QStringLiteral("Strecke")) / ganzeRunden;
            if (jeRunde > 1) {
                double v = jeRunde / best * 3.6;
                if (masstab > 0)
                    v *= masstab;
                z += QLatin1Char('(') + zahl(v, 2) + QStringLiteral("km/h) ");
            }
        }
        return z;
    });
}

QString ErgebnisZeile3(const Zeile &l)
{
    return sicherZeile("ErgebnisZeile3", [&]() -> QString {
        const double strecke = wert(l, QStringLiteral("Strecke"));
        // A heat without a distance gives no line. Average speed and scaled speed are added only
        // when they are non-zero or positive.
        if (strecke == 0)
            return {};
        QString z = blanks(4) + L(tText(60) + QStringLiteral(" : ") + zahl(strecke, 2) + QStringLiteral(" m"), 21);
        const double v = wert(l, QStringLiteral("vdurchschn"));
        if (v != 0)
            z += L(QLatin1Char(' ') + tText(121) + QStringLiteral(" : ") + zahl(v, 2) + QStringLiteral(" km/h"), 21);
        const double vm = wert(l, QStringLiteral("vMasstab"));
        if (vm > 0)
            z += QLatin1Char('(') + zahl(vm, 2) + QStringLiteral("km/h)");
        return z;
    });
}

QString ErgebnisZeile6(const Zeile &l)
{
    return sicherZeile("ErgebnisZeile6", [&]() -> QString {
        // The car and setups 1 to 5 are stored before the empty check. ErgebnisZeile7 and 8
        // therefore see this heat's setups even when no car line is printed.
        g_auto = textFeld(l, QStringLiteral("Auto"));
        for (int k = 1; k <= 5; ++k)
            g_setup[k] = textFeld(l, QStringLiteral("setup%1").arg(k));
        if (g_auto.isEmpty())
            return {};
        return blanks(4) + L(g_auto, 30) + L(QLatin1Char(' ') + frmA.txzÜSetup(1) + QStringLiteral(": ") + g_setup[1], 21);
    });
}

QString ErgebnisZeile7()
{
    return sicherZeile("ErgebnisZeile7", [] { return setupZeile(2, 3); });
}

QString ErgebnisZeile8()
{
    return sicherZeile("ErgebnisZeile8", [] { return setupZeile(4, 5); });
}

QString ZeileZeit(const QString &a, const QString &b, const QString &c, const QString &d, const QString &e)
{
    return blanks(4) + R(a, 12) + R(b, 12) + R(c, 12) + R(d, 12) + R(e, 12);
}

QString BahnZeile1(const Zeile &b)
{
    return sicherZeile("BahnZeile1", [&]() -> QString {
        if (fehlt(b, QStringLiteral("name")))
            return {};
        return blanks(4) + L(textFeld(b, QStringLiteral("name")), 30) + R(tText(123), 23)
               + zahlWieGespeichert(wert(b, QStringLiteral("minzeit"))) + QStringLiteral(" s");
    });
}

QString BahnZeile2(const Zeile &b)
{
    return sicherZeile("BahnZeile2", [&]() -> QString {
        if (fehlt(b, QStringLiteral("masstab")))
            return {};
        // The 34 blanks put the scale under the right-hand part of BahnZeile1, where the minimum
        // time stands, as "1/" plus the stored value.
        return blanks(4) + blanks(30) + R(tText(122), 23) + QStringLiteral("1/")
               + zahlWieGespeichert(wert(b, QStringLiteral("masstab")));
    });
}

QString BahnBestZeile(const Zeile &b, int n)
{
    return sicherZeile("BahnBestZeile", [&]() -> QString {
        const QString feld = QStringLiteral("BestZeitSpur%1").arg(n);
        // Lanes outside 1 to 8, or lanes without a best time, give no line.
        if (n < 1 || n > 8 || fehlt(b, feld))
            return {};
        const double best = wert(b, feld);
        // The stored length is divided by 100 and clamped at 1, so speed is shown only for a
        // stored value above 100. Example: 1500 gives 15, and with a best of 5 s that is 10.8 km/h
        // before masstab.
        const double länge = std::max(1.0, wert(b, QStringLiteral("LängeSpur%1").arg(n)) / 100.0);
        QString z = blanks(4) + L(frmA.txzÜSpur(n) + QLatin1Char(' ') + zahl(best, 3) + QLatin1Char('s'), 14);
        if (frmA.parMitStrecke && länge > 1 && best > 0) {
            double v = länge / best * 3.6;
            const double m = wert(b, QStringLiteral("masstab"));
            if (m > 0)
                v *= m;
            z += QLatin1Char('(') + zahl(v, 2) + QStringLiteral("km/h) ");
        }
        z += L(textFeld(b, QStringLiteral("BestZeitFahrerSpur%1").arg(n)), 21)
             + textFeld(b, QStringLiteral("BestZeitAutoSpur%1").arg(n)) + QLatin1Char(' ')
             + textFeld(b, QStringLiteral("BestzeitDatumSpur%1").arg(n));
        return z;
    });
}

QString SpurÜbersichtÜberschrift_6Spur(int anzahl)
{
    // Lanes 1 and 2 always appear; further lanes up to 6 appear only as far as `anzahl` goes.
    QString z = QLatin1Char(' ') + L(tText(114), 21) + R(frmA.txzÜSpur(1), 9) + R(frmA.txzÜSpur(2), 9);
    for (int k = 3; k <= 6 && k <= anzahl; ++k)
        z += R(frmA.txzÜSpur(k), 9);
    return z;
}

QString SpurÜbersichtÜberschrift_8Spur(int anzahl)
{
    // This heading has no name column; in the eight-lane layout the name stands on a line of its
    // own (SpurÜbersicht1_8Spur).
    QString z = QLatin1Char(' ') + R(frmA.txzÜSpur(1), 9) + R(frmA.txzÜSpur(2), 9);
    for (int k = 3; k <= 8 && k <= anzahl; ++k)
        z += R(frmA.txzÜSpur(k), 9);
    return z;
}

QString SpurÜbersicht_6Spur(const QString &fahrer, bool ersteZeile, const Zeile &se)
{
    return sicherZeile("SpurUebersicht_6Spur", [&] {
        QString z = QLatin1Char(' ') + L(ersteZeile ? fahrer : QStringLiteral(" "), 21);
        // Six cells are always written. Lanes 1 and 2 show 0 as a number, while lanes 3 to 6 show
        // 0 as "-".
        for (int k = 1; k <= 6; ++k)
            z += R(spurZelle(se, k, k >= 3), 9);
        return z;
    });
}

QString SpurÜbersicht1_8Spur(const QString &fahrer)
{
    return QLatin1Char(' ') + L(fahrer.isEmpty() ? QStringLiteral(" ") : fahrer, 21);
}

QString SpurÜbersicht2_8Spur(const Zeile &se)
{
    return sicherZeile("SpurUebersicht2_8Spur", [&] {
        QString z = QStringLiteral(" ");
        // Eight cells; here 0 shows as a number on every lane.
        for (int k = 1; k <= 8; ++k)
            z += R(spurZelle(se, k, false), 9);
        return z;
    });
}
} // namespace text
