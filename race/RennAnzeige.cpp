/*
 * Keeps the race window's display model `Anzeige` in step with the race state. A RennBeobachter
 * subscribed during static initialisation turns lane, place, average and highlight announcements
 * into texts of the lane's display slot, and each panel update ends in AnzeigeGeändert so the
 * window can repaint. ZeitSpurAusgeben also tracks the heat's fastest lap in RennFenster and,
 * while the data port is on, sends the port text built from the slots. The qualifying ranking
 * lives in QualiListe, whose entry 0 is unused: QualiTmpEintragen records best laps, then sorting
 * and output rebuild lstQuali for entries 1 up to the current participant number.
 */
#include "race/RennAnzeige.h"

#include "race/RennAnbindung.h"
#include "shell/Einstellungen.h"
#include "shell/Zeitrundung.h"
#include "race/Rundenzaehlung.h"
#include "race/RennTexte.h"
#include "race/RennBeobachter.h"
#include "shell/modError.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

RennAnzeigeModell Anzeige;
std::vector<QualiSatz> QualiListe(1);
// Optional hook: the race window sets it while it lives, so with no window the notification is
// skipped.
Anschluss<void()> AnzeigeBeobachter{"RennAnzeige.AnzeigeBeobachter", AnschlussBasis::optional};

void AnzeigeGeändert()
{
    if (AnzeigeBeobachter)
        sicher(QStringLiteral("frmRennFenster.Anzeige "), [] { AnzeigeBeobachter(); });
}

QString Fmt(double wert, int nachkomma)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(wert, 'f', nachkomma);
}

// Below a minute the time is rounded to hundredths; from a minute on the seconds are cut off, e.g.
// 125.7 s gives ganz 125 and "2:05".
QString GesamtZeitText(double sekunden)
{
    if (sekunden < 60)
        return Fmt(Zeitrundung::aufHundertstel(sekunden), 2);
    const qint64 ganz = qint64(std::floor(sekunden));
    return QString::number(ganz / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(ganz % 60, 2, 10, QLatin1Char('0'));
}

// Best laps above 1000 s mean no lap yet; otherwise 4.1234 s on lap 7 gives "4.123/07" with the
// system's decimal separator.
QString BestzeitText(double bestRunde, int nr)
{
    if (bestRunde > 1000)
        return QStringLiteral(" ");
    return Fmt(bestRunde, 3) + QLatin1Char('/') + QStringLiteral("%1").arg(nr, 2, 10, QLatin1Char('0'));
}

namespace {
bool datenportAktiv()
{
    // The data port is active only when parDatenAufCom is exactly 1.
    return frmA.parDatenAufCom == 1;
}

// The display model follows the announcements of the race state.
class AnzeigeModellBeobachter : public RennBeobachter {
public:
    void spurGeändert(int spur, bool ersteRundeImFlug) override { ZeitSpurAusgeben(spur, ersteRundeImFlug); }
    void spurZurückgesetzt(int spur) override { SpurAnzeigeZuruecksetzen(spur); }
    void platzGeändert(int spur, const QString &text, bool mitPlatz, bool schnittModus) override
    {
        PlatzAnzeigen(spur, text, mitPlatz, schnittModus);
    }
    void schnittGeändert(int spur, const QString &text) override { SchnittAnzeigen(spur, text); }
    void spurHervorgehoben(int spur, int32_t farbe) override { SpurNrHervorheben(spur, farbe); }
};

AnzeigeModellBeobachter &modellBeobachter()
{
    static AnzeigeModellBeobachter b;
    return b;
}

// The display model listens from the start of the program.
const bool angemeldet = [] {
    RennBeobachterAnmelden(&modellBeobachter());
    return true;
}();

void qualiAnzeigen(int spur, bool neueRunde)
{
    DatenModul &d = Daten;
    // Only the qualifying lane is shown, and only while a qualifying runs.
    if (!d.QualiAktiv || spur != frmA.parSRSpurQuali)
        return;
    if (d.Runden[spur] > 0 && d.BestRunde[spur] < 1000) {
        Anzeige.QualiBestzeit = BestzeitText(d.BestRunde[spur], d.BestRundeNr[spur]);
        Anzeige.QualiBestzeitSichtbar = true;
    }
    if (neueRunde && d.Runden[spur] > 0) {
        // Participant number from the series, at least 1, and 1 when the hook gives nothing.
        const int nr = std::max(1, Serie.QualiTeilnehmerNr.oder(1));
        // The participant's best lap of the run (caution laps never count).
        if (d.BestRunde[spur] < 1000)
            QualiTmpEintragen(d.BestRunde[spur], nr);
        QualiRanglisteSortieren(nr);
        QualiRanglisteAusgeben(nr);
    }
}
} // namespace

void ZeitSpurAusgeben(int spur, bool ersteRundeImFlug)
{
    sicher(QStringLiteral("frmRennFenster.ZeitSpurAusgeben "), [&] {
        DatenModul &d = Daten;
        const StartfensterDaten &a = frmA;
        if (spur < 1 || spur > MaxSpuren)
            return;
        if (a.DemoVersion)
            Anzeige.Titel = QStringLiteral("Torvex  (") + QString::number(d.Durchgang) + QLatin1Char('/')
                            + QString::number(a.parWiederholungenSR) + QLatin1Char(')');
        // The fastest lap of the heat for the data port.
        if (d.Runden[spur] > 0 && d.BestRunde[spur] < RennFenster.BestzeitDummy) {
            RennFenster.BestzeitDummy = d.BestRunde[spur];
            RennFenster.BestZeitSpur = spur;
        }
        // The panel freezes once the race is finished, or once the lane is finished unless the
        // run-out time is active; the data port text below is still sent.
        const bool zeigen = !(d.RennFertig || (d.SpurFertig[spur] && !RennFenster.NachlaufZeitAktiv));
        if (zeigen) {
            SlotAnzeige &sl = Anzeige.slot[FensterNrBerechnen(spur)];
            const int k = d.Runden[spur];
            // From round 2 of a series with at least two repetitions, the total counts all rounds:
            // 12 laps now plus RundenGesamt 30 gives 42.
            int gesamt = k + d.RundenDurchgang[spur];
            if (a.parWiederholungenSR >= 2 && d.Durchgang >= 2)
                gesamt = k + d.RundenGesamt[spur];
            // With parSRAnzGesamtRunden in a series race the large field shows the total and the
            // caption the heat's laps; otherwise the other way round.
            if (d.Serienrennen && a.parSRAnzGesamtRunden) {
                sl.Runden = QString::number(gesamt);
                sl.TextRunden = RennTextOhneKuerzel(198) + QLatin1Char(' ') + QString::number(k);
            } else {
                sl.Runden = QString::number(k);
                sl.TextRunden = RennTextOhneKuerzel(198) + QLatin1Char(' ') + QString::number(gesamt);
            }
            const QString letzte = Fmt(RundenSatzVon(k, spur).Zeit, 3);
            sl.Bestzeit = BestzeitText(d.BestRunde[spur], d.BestRundeNr[spur]);
            sl.TotalZeit = GesamtZeitText(d.GesamtZeit[spur]);
            if (k > 0 && !ersteRundeImFlug) {
                const bool bestImZeitfeld = a.parTypRestlaufanzeige == 1 && (d.Zeittraining || d.FreiesTraining);
                // In time or free training with parTypRestlaufanzeige 1 the time field shows the
                // best lap rather than the last one, once a best lap exists.
                sl.Zeit = bestImZeitfeld && d.BestRunde[spur] < 1000 ? Fmt(d.BestRunde[spur], 3) : letzte;
                sl.Liste.append(letzte);
                // A heat of many hours: the list keeps the newest laps only
                // (the lap record keeps every lap); trimmed in steps, so the
                // window rebuilds its list once every few hundred laps.
                if (sl.Liste.size() > kListeHöchstens + kListeHöchstens / 4)
                    sl.Liste.remove(0, sl.Liste.size() - kListeHöchstens);
            }
            PositionsAnzeige();
            // The qualifying ranking gets a new entry only for a counted lap that is not the first
            // lap of a heat entered on the fly.
            qualiAnzeigen(spur, k > 0 && !ersteRundeImFlug);
            AnzeigeGeändert();
        }
        if (datenportAktiv())
            RennMeldung::DatenportText(DatenportRenntext());
    });
}

void SpurAnzeigeZuruecksetzen(int spur)
{
    sicher(QStringLiteral("frmRennFenster.ResetSpur "), [&] {
        if (spur < 1 || spur > MaxSpuren)
            return;
        SlotAnzeige &sl = Anzeige.slot[FensterNrBerechnen(spur)];
        sl.Liste.clear();
        sl.Runden = QStringLiteral("0");
        sl.Zeit = QStringLiteral(" ");
        sl.Bestzeit = BestzeitText(Daten.BestRunde[spur], 0);
        sl.TotalZeit = GesamtZeitText(0);
        sl.Position = QStringLiteral(" ");
        sl.SpurNrFertig = false;
        // Without a lane designation the caption falls back to the start window's lane text.
        sl.SpurNr = Daten.SpurBezeichnung[spur].isEmpty() ? frmA.txzÜSpur(spur) : Daten.SpurBezeichnung[spur];
        AnzeigeGeändert();
    });
}

void PlatzAnzeigen(int spur, const QString &text, bool mitPlatz, bool schnittModus)
{
    SlotAnzeige &sl = Anzeige.slot[FensterNrBerechnen(spur)];
    // With `mitPlatz` false an empty text leaves the field empty, and any other text shows a
    // blank.
    sl.Position = mitPlatz ? text : (text.isEmpty() ? QString() : QStringLiteral(" "));
    if (mitPlatz && schnittModus)
        sl.TextPos = QStringLiteral(" ");
}

void SchnittAnzeigen(int spur, const QString &text)
{
    Anzeige.slot[FensterNrBerechnen(spur)].TextZeit = text;
}

void SpurNrHervorheben(int spur, int32_t farbe)
{
    Anzeige.slot[FensterNrBerechnen(spur)].SpurNrHintergrund = farbe;
}

QString DatenportResettext()
{
    // Reset text: best time, driver and lane blank or zero, then laps, lap time and driver cleared
    // for every lane.
    QString t = QStringLiteral("BRZ:0;BRF: ;BRS:0;");
    for (int i = 1; i <= frmA.AnzahlSpuren; ++i)
        t += QStringLiteral("AR%1:0;RZ%1:%2;F%1: ;").arg(i).arg(Fmt(0, 3));
    return t;
}

QString DatenportRenntext()
{
    const DatenModul &d = Daten;
    QString t;
    const int bs = RennFenster.BestZeitSpur;
    // Before any lane has set a best lap the port gets zeros and blanks.
    if (bs < 1 || bs > MaxSpuren) {
        t += QStringLiteral("BRZ:") + Fmt(0, 3) + QStringLiteral(";BRF: ;BRS: ;");
    } else {
        const double b = RennFenster.BestzeitDummy;
        // A best time above 9999 s is sent as 99.999.
        t += QStringLiteral("BRZ:") + (b > 9999 ? Fmt(99.999, 3) : Fmt(b, 3)) + QLatin1Char(';');
        t += QStringLiteral("BRF:") + (d.TeilnFahrer[bs].isEmpty() ? QStringLiteral(" ") : d.TeilnFahrer[bs])
             + QLatin1Char(';');
        t += QStringLiteral("BRS:") + QString::number(bs) + QLatin1Char(';');
    }
    for (int i = 1; i <= frmA.AnzahlSpuren && i <= MaxSpuren; ++i) {
        const SlotAnzeige &sl = Anzeige.slot[FensterNrBerechnen(i)];
        const QString runden = sl.Runden.trimmed().isEmpty() ? QStringLiteral("0") : sl.Runden.trimmed();
        const int k = d.Runden[i];
        // The lap index is capped at the last stored entry of the lane's lap record.
        const double letzte = k > 0 ? Daten.RundenDaten[i][size_t(std::min<size_t>(size_t(k), Daten.RundenDaten[i].size() - 1))].Zeit : 0;
        t += QStringLiteral("AR%1:%2;RZ%1:%3;F%1:%4;").arg(i).arg(runden, Fmt(letzte, 3), d.TeilnFahrer[i]);
    }
    return t;
}

void QualiListeLeeren()
{
    // Keeps one empty entry so participant numbers index the list directly from 1.
    QualiListe.assign(1, QualiSatz{});
    Anzeige.lstQuali.clear();
    Anzeige.lstQualiAuswahl = -1;
}

void QualiTmpEintragen(double t, int qualiTeilnNr)
{
    const int q = std::clamp<int>(frmA.parSRSpurQuali, 1, MaxSpuren);
    const QString &name = Daten.FahrerName[q];
    // A driver already listed keeps the lower time; a time of 0 or less counts as none and is
    // replaced.
    for (size_t i = 1; i < QualiListe.size(); ++i) {
        if (QualiListe[i].Name == name) {
            if (QualiListe[i].Zeit <= 0 || t < QualiListe[i].Zeit)
                QualiListe[i].Zeit = t;
            return;
        }
    }
    // A new driver goes to the slot of their participant number, growing the list as needed and
    // overwriting that slot.
    if (qualiTeilnNr < 1)
        return;
    if (QualiListe.size() <= size_t(qualiTeilnNr))
        QualiListe.resize(size_t(qualiTeilnNr) + 1);
    QualiListe[size_t(qualiTeilnNr)] = {name, t};
}

void QualiEintragVerwerfen(const QString &name)
{
    // The discarded entry keeps its name with time 0, so the output skips it until the repeat
    // brings a lap; then the whole list is re-sorted and shown.
    for (size_t i = 1; i < QualiListe.size(); ++i)
        if (!name.isEmpty() && QualiListe[i].Name == name)
            QualiListe[i].Zeit = 0;
    const int n = int(QualiListe.size()) - 1;
    QualiRanglisteSortieren(n);
    QualiRanglisteAusgeben(n);
}

void QualiRanglisteSortieren(int qualiTeilnNr)
{
    // Sorts entries 1..qualiTeilnNr, capped at the list end; a time of 0 sorts as 10000 s, i.e.
    // last, and stable_sort keeps the order of equal times.
    const size_t ende = std::min(QualiListe.size(), size_t(std::max(0, qualiTeilnNr)) + 1);
    if (ende <= 1)
        return;
    auto schlüssel = [](const QualiSatz &s) { return s.Zeit == 0 ? 10000.0 : s.Zeit; };
    std::stable_sort(QualiListe.begin() + 1, QualiListe.begin() + long(ende),
                     [&](const QualiSatz &a, const QualiSatz &b) { return schlüssel(a) < schlüssel(b); });
}

void QualiRanglisteAusgeben(int qualiTeilnNr)
{
    const int q = std::clamp<int>(frmA.parSRSpurQuali, 1, MaxSpuren);
    Anzeige.lstQuali.clear();
    Anzeige.lstQualiAuswahl = -1;
    const size_t ende = std::min(QualiListe.size(), size_t(std::max(0, qualiTeilnNr)) + 1);
    int platz = 0;
    for (size_t i = 1; i < ende; ++i) {
        const QualiSatz &s = QualiListe[i];
        // A run discarded for a repeat shows again with the repeat's lap.
        if (s.Zeit <= 0 && !s.Name.isEmpty())
            continue;
        ++platz;
        Anzeige.lstQuali << QStringLiteral("%1").arg(platz, 2, 10, QLatin1Char('0')) + QStringLiteral(". ")
                                + QLatin1Char(' ') + Fmt(s.Zeit, 3) + QStringLiteral("s ") + s.Name;
        // The selection marks the qualifying lane's driver, as a 0-based row of the shown list.
        if (s.Name == Daten.FahrerName[q])
            Anzeige.lstQualiAuswahl = platz - 1;
    }
    Anzeige.lstQualiSichtbar = true;
}

void AnzeigeModellAnmelden()
{
    (void)angemeldet;
    RennBeobachterAnmelden(&modellBeobachter());
}
