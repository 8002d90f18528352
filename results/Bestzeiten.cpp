/*
 * Reads and writes the lane best times of the track row that modDB::RsBahn currently points to.
 * Most functions first check zeileBereit and do nothing, or return their default, when no current
 * row is available. Bestzeitdaten2 and BahntextErmittlen fill the shared BestzeitListe and
 * BahnText for display. Writes set fields with rs.setzen and then call speichern, which reports a
 * failed update. BestzeitSpurNr is recomputed on each write: SpeichernSpurBestzeit uses
 * BestzeitSpurNrRegel over all eight lanes, while PrüfeObDatenNeu uses BestZeitSpurErmitten over
 * the configured lanes.
 */
#include "results/Bestzeiten.h"

#include "masterdata/BahnDaten.h"
#include "masterdata/Stammdaten.h"
#include "masterdata/modDB.h"
#include "race/Daten.h"
#include "results/Auswertung.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace Bestzeiten {
// Index 0 holds the track's best; indices 1..8 are the lanes.
std::array<BestzeitEintrag, 9> BestzeitListe;
QString BahnText;
} // namespace Bestzeiten

namespace {
const QString TAG_BESTZEITEN = QStringLiteral("Bestzeiten.");

// Fills %1 with the lane number: feld("BestZeitSpur%1", 3) gives "BestZeitSpur3".
QString feld(const char *name, int spur)
{
    return QString::fromUtf8(name).arg(spur);
}

// setupFeld(2, 5) gives "BestZeitAutoSetup2Spur5".
QString setupFeld(int nr, int spur)
{
    return QStringLiteral("BestZeitAutoSetup%1Spur%2").arg(nr).arg(spur);
}

// Three decimals with the default QLocale's decimal sign.
QString zeit3(double t)
{
    return QLocale().toString(t, 'f', 3);
}

// The && chain short-circuits, so aktuelleBahnFinden is called only on an open set and hatZeile is
// checked only after the track was found.
bool zeileBereit()
{
    Satzliste &rs = modDB::RsBahn();
    return rs.istOffen() && BahnDaten::aktuelleBahnFinden() && rs.hatZeile();
}

// A stored text; "?" when empty.
QString oderFrage(const Satzliste &rs, const QString &f)
{
    const QString t = rs.text(f);
    return t.isEmpty() ? QStringLiteral("?") : t;
}

// On a failed aktualisieren the procedure name and the set's last error are reported with number
// 3146, and false is returned.
bool speichern(const QString &prozedur)
{
    Satzliste &rs = modDB::RsBahn();
    if (rs.aktualisieren())
        return true;
    modError::melden(TAG_BESTZEITEN + prozedur + QLatin1Char(' '), rs.letzterFehler(), 3146);
    return false;
}
} // namespace

namespace Bestzeiten {
void Bestzeitdaten2()
{
    sicher(TAG_BESTZEITEN + QStringLiteral("Bestzeitdaten2 "), [] {
        // Every entry is reset first, so a missing row leaves a list of empty entries rather than
        // stale values.
        for (auto &e : BestzeitListe)
            e = BestzeitEintrag{};
        if (!zeileBereit())
            return;
        const Satzliste &rs = modDB::RsBahn();
        for (int n = 1; n <= 8; ++n) {
            BestzeitEintrag &e = BestzeitListe[size_t(n)];
            // fuehrendeZahl reads the number at the start of the stored text; a value of 0 or less
            // marks the lane as having no best.
            const double v = StammAnbindung::fuehrendeZahl(rs.text(feld("BestZeitSpur%1", n)));
            if (v > 0) {
                e.Zeit = zeit3(v);
                e.Datum = Auswertung::DatumAnzeige(oderFrage(rs, feld("BestzeitDatumSpur%1", n)));
                e.Fahrer = oderFrage(rs, feld("BestZeitFahrerSpur%1", n));
                e.Auto = oderFrage(rs, feld("BestZeitAutoSpur%1", n));
                for (int i = 1; i <= 5; ++i)
                    e.Setup[i] = oderFrage(rs, setupFeld(i, n));
                e.Länge = oderFrage(rs, feld("LängeSpur%1", n));
            } else {
                // A lane without a best shows "-" as its time and single spaces for the other
                // texts.
                e.Zeit = QStringLiteral("-");
                e.Datum = e.Fahrer = e.Auto = e.Länge = QStringLiteral(" ");
                for (int i = 1; i <= 5; ++i)
                    e.Setup[i] = QStringLiteral(" ");
            }
        }
        // Defaults to lane 1 and falls back to 1 outside 1..AnzahlSpuren: a stored 7 with six
        // lanes gives 1.
        int k = int(rs.ganzzahl(QStringLiteral("BestzeitSpurNr"), 1));
        if (k < 1 || k > frmA.AnzahlSpuren)
            k = 1;
        // Entry 0 copies only time, driver, car and date from the best lane; its setup and length
        // keep the empty values from the reset.
        BestzeitEintrag &null = BestzeitListe[0];
        const BestzeitEintrag &q = BestzeitListe[size_t(k)];
        null.Zeit = q.Zeit;
        null.Fahrer = q.Fahrer;
        null.Auto = q.Auto;
        null.Datum = q.Datum;
    });
}

void BahntextErmittlen()
{
    sicher(TAG_BESTZEITEN + QStringLiteral("BahntextErmittlen "), [] {
        BahnText = modT::text(98) + QStringLiteral(": ");
        if (!zeileBereit()) {
            BahnText += QStringLiteral("?");
            return;
        }
        const Satzliste &rs = modDB::RsBahn();
        const QString name = rs.text(QStringLiteral("name"));
        if (name.isEmpty()) {
            BahnText += QStringLiteral("?");
        } else {
            BahnText += name;
            // The current track name is updated only when the row has a non-empty name.
            Auswertung::BahnNameAktuell = name;
        }
        const QVariant minzeit = rs.wert(QStringLiteral("minzeit"));
        if (minzeit.isNull() || minzeit.toString().isEmpty())
            BahnText = QStringLiteral("?");
        else
            BahnText += QStringLiteral("  ") + modT::text(99) + QLatin1Char(':') + zeit3(minzeit.toDouble())
                        + QLatin1Char('s');
        const DatenModul &d = Daten;
        // The record from Daten is appended only for a time between 0 and 999 exclusive, with
        // driver, car, formatted date and lane.
        if (d.BahnRekordZeit > 0 && d.BahnRekordZeit < 999)
            BahnText += QStringLiteral("  -  ") + modT::text(100) + QStringLiteral(": ") + zeit3(d.BahnRekordZeit)
                        + QStringLiteral(" s ") + QLatin1Char(' ') + modT::text(101) + QLatin1Char(' ')
                        + d.BahnRekordFahrer + QLatin1Char(' ') + modT::text(102) + QLatin1Char(' ')
                        + d.BahnRekordAuto + QLatin1Char(' ') + modT::text(103) + QLatin1Char(' ')
                        + Auswertung::DatumAnzeige(d.BahnRekordDatum) + QLatin1Char(' ') + modT::text(104) + QStringLiteral(": ")
                        + QString::number(d.BahnRekordSpur);
    });
}

double SpurBestzeitErmitteln(int spur)
{
    // 10000 is returned for a lane outside 1..8, when no row is available, or when the stored
    // value is 0; zahl defaults to 0, so a missing field also gives 10000.
    double r = 10000;
    sicher(TAG_BESTZEITEN + QStringLiteral("SpurBestzeitErmitteln "), [&] {
        if (spur < 1 || spur > 8 || !zeileBereit())
            return;
        const double v = modDB::RsBahn().zahl(feld("BestZeitSpur%1", spur), 0);
        r = v == 0 ? 10000 : v;
    });
    return r;
}

// Checks no row readiness and scans all eight lanes regardless of AnzahlSpuren. The strict < keeps
// the lower lane on ties: times 5.1 on lane 2 and 4.9 on lanes 4 and 6 give lane 4.
int BestzeitSpurNrRegel()
{
    const Satzliste &rs = modDB::RsBahn();
    int spur = 1;
    double best = 0;
    for (int n = 1; n <= 8; ++n) {
        const double v = rs.zahl(feld("BestZeitSpur%1", n), 0);
        if (v > 0 && (best == 0 || v < best)) {
            best = v;
            spur = n;
        }
    }
    return spur;
}

bool SpeichernSpurBestzeit(int spur, const RekordEingabe &e)
{
    bool ok = false;
    sicher(TAG_BESTZEITEN + QStringLiteral("SpeichernSpurBestzeit "), [&] {
        if (spur < 1 || spur > 8 || !zeileBereit())
            return;
        // A typed time that is not a number is refused: the stored best stays.
        double zahl = 0;
        // The typed text is only checked for being a number; the time that is written is
        // Daten.SpurRekordZeit of the lane.
        if (!StammAnbindung::zahlLesen(e.zeitText, zahl))
            return;
        const double t = Daten.SpurRekordZeit[spur];
        Satzliste &rs = modDB::RsBahn();
        auto blank = [](const QString &s) { return s.isEmpty() ? QStringLiteral(" ") : s; };
        // The value passes through float first, so the stored time carries single precision.
        rs.setzen(feld("BestZeitSpur%1", spur), double(float(t)));
        // The date field gets today's date in Auswertung::DatumText form.
        rs.setzen(feld("BestzeitDatumSpur%1", spur), Auswertung::DatumText(QDate::currentDate()));
        rs.setzen(feld("BestZeitFahrerSpur%1", spur), blank(e.fahrer));
        rs.setzen(feld("BestZeitAutoSpur%1", spur), blank(e.auto_));
        for (int i = 1; i <= 5; ++i)
            rs.setzen(setupFeld(i, spur), blank(e.setup[i]));
        // Recomputed after the new lane time is set, so that time takes part in the choice.
        rs.setzen(QStringLiteral("BestzeitSpurNr"), BestzeitSpurNrRegel());
        ok = speichern(QStringLiteral("SpeichernSpurBestzeit"));
    });
    return ok;
}

int BestZeitSpurErmitten()
{
    int spur = 0;
    sicher(TAG_BESTZEITEN + QStringLiteral("BestZeitSpurErmitten "), [&] {
        if (!zeileBereit())
            return;
        const Satzliste &rs = modDB::RsBahn();
        double best = 10000;
        // Only lanes 1..AnzahlSpuren count, clamped to 1..8; times must be above 0 and below
        // 10000, and ties keep the lower lane.
        for (int n = 1; n <= std::clamp<int>(frmA.AnzahlSpuren, 1, 8); ++n) {
            const double v = rs.zahl(feld("BestZeitSpur%1", n), 0);
            if (v > 0 && v < best) {
                best = v;
                spur = n;
            }
        }
    });
    return spur;
}

bool PrüfeObDatenNeu(int k, const EditorStand &s)
{
    bool geändert = false;
    sicher(TAG_BESTZEITEN + QStringLiteral("PruefeObDatenNeu "), [&] {
        if (!zeileBereit())
            return;
        Satzliste &rs = modDB::RsBahn();
        auto textAnders = [&](const QString &f, const QString &gezeigt) {
            const QVariant v = rs.wert(f);
            if (v.isNull() || v.toString().isEmpty())
                return false; // an empty stored field counts as equal
            return v.toString() != gezeigt;
        };
        // A date is shown in the user's form and stored as "yyyy-MM-dd": the
        // same day in another form is no change.
        auto datumAnders = [&](const QString &f, const QString &gezeigt) {
            // Two texts that read as the same valid day are equal even in different forms;
            // otherwise the plain text comparison decides.
            const QDate gespeichert = Auswertung::DatumLesen(rs.text(f));
            if (gespeichert.isValid() && gespeichert == Auswertung::DatumLesen(gezeigt))
                return false;
            return textAnders(f, gezeigt);
        };
        auto datumWert = [](const QString &gezeigt) {
            const QDate d = Auswertung::DatumLesen(gezeigt);
            // A readable shown date is written as DatumText; an unreadable one is written as
            // typed.
            return d.isValid() ? Auswertung::DatumText(d) : gezeigt;
        };
        for (int n = 1; n <= 8; ++n) {
            double z = 0;
            const QVariant gespeichert = rs.wert(feld("BestZeitSpur%1", n));
            if (!gespeichert.isNull() && !gespeichert.toString().isEmpty()) {
                // Compared only when a time is stored. A shown text that is not a number counts as
                // a change, and differences up to 0.0005 are ignored, so a time shown with 3
                // decimals is not a change.
                if (!StammAnbindung::zahlLesen(s.zeit[n], z) || std::abs(z - gespeichert.toDouble()) > 0.0005)
                    geändert = true;
            }
            if (datumAnders(feld("BestzeitDatumSpur%1", n), s.datum[n])
                || textAnders(feld("BestZeitFahrerSpur%1", n), s.fahrer[n]))
                geändert = true;
        }
        // Car and setup texts belong to lane k alone and are compared only for k in 1..8.
        if (k >= 1 && k <= 8) {
            if (textAnders(feld("BestZeitAutoSpur%1", k), s.auto_))
                geändert = true;
            for (int i = 1; i <= 5; ++i)
                if (textAnders(setupFeld(i, k), s.setup[i]))
                    geändert = true;
        }
        if (geändert) {
            // Once anything differs, all eight lanes are rewritten; a time is written only when it
            // reads as a number, and dates go through datumWert.
            for (int n = 1; n <= 8; ++n) {
                double z = 0;
                if (StammAnbindung::zahlLesen(s.zeit[n], z))
                    rs.setzen(feld("BestZeitSpur%1", n), double(float(z)));
                rs.setzen(feld("BestzeitDatumSpur%1", n), datumWert(s.datum[n]));
                rs.setzen(feld("BestZeitFahrerSpur%1", n), s.fahrer[n]);
            }
            if (k >= 1 && k <= 8) {
                rs.setzen(feld("BestZeitAutoSpur%1", k), s.auto_);
                for (int i = 1; i <= 5; ++i)
                    rs.setzen(setupFeld(i, k), s.setup[i]);
            }
        }
        // Runs even when nothing was edited; ganzzahl defaults to -1, so a missing BestzeitSpurNr
        // always differs and is written.
        const int spur = BestZeitSpurErmitten();
        if (rs.ganzzahl(QStringLiteral("BestzeitSpurNr"), -1) != spur) {
            rs.setzen(QStringLiteral("BestzeitSpurNr"), spur);
            geändert = true;
        }
        if (geändert)
            speichern(QStringLiteral("PruefeObDatenNeu"));
    });
    return geändert;
}
} // namespace Bestzeiten
