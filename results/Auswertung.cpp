/*
 * Writes race results to the race database and keeps that database tidy. AuftragSpeichern does the
 * actual storing: inside one transaction it creates or extends a Rennen record and adds rows to
 * Ergebnis, FahrerLaufErgTab, ZeitTab and SpurErgebnis through the Rs… steps, in an order where
 * later steps read rows written by earlier ones. DatensatzLaufErSpeichern and
 * DatensatzLaufSrSpeichern take a snapshot of the current race (UmständeJetzt) and pass it as a
 * Speicherauftrag to Verwahrung::Speichern. Race ids come from LetzteRennIDSuchen, which keeps the
 * Default record -1 in place and never hands out an id still used by result rows. Failures are
 * logged through modError, and the user is told through the Hinweis hook.
 */
#include "results/Auswertung.h"

#include "masterdata/BahnDaten.h"
#include "masterdata/modDB.h"
#include "race/Rennabend.h"
#include "race/Laufsteuerung.h"
#include "race/RennAnbindung.h"
#include "results/SerienStandSpeicher.h"
#include "results/Verwahrung.h"
#include "series/RennArt.h"
#include "series/RennSetup.h"
#include "shell/Abfrage.h"
#include "shell/Einstellungen.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <optional>

namespace Auswertung {
// Copied into every Umstände by UmständeJetzt and stored as the record's BahnName; an empty name
// is stored as "?".
QString BahnNameAktuell;
// Hook that asks before old races are deleted; AbfrageDatenLöschen passes Antwort::Nein as its
// fallback answer.
Anschluss<Antwort(const QString &text)> Frage{"Auswertung.Frage"};
// Receives a message number when storing fails, or when a series record that was lost is begun
// again.
Anschluss<void(int meldung)> Hinweis{"Auswertung.Hinweis"};
// Set to true after a series heat or a correction has been committed; nothing in these functions
// sets it back to false.
bool ErgebnisseGespeichert = false;
} // namespace Auswertung

namespace {
using namespace Auswertung;

// Start of every error report; the procedure name and a space follow it.
const QString TAG_AUSWERTUNG = QStringLiteral("frmAuswertung.");
constexpr int MeldungSpeichernFehlgeschlagen = zusatzmeldung::mldErgebnisseNichtGespeichert;

QString cnAuswertung()
{
    return modDB::verbindungsName();
}

// Empty text is stored as a single blank, the placeholder the tables use for no driver or no car.
QString blankWennLeer(const QString &s)
{
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

// A name of only spaces counts as no driver, so the " " placeholder written by blankWennLeer is
// also no driver.
bool hatFahrer(const QString &name)
{
    return !name.trimmed().isEmpty();
}

// True as soon as any lane has more than zero laps; a heat with no lanes gives false.
bool hatRunden(const LaufErgebnis &e)
{
    for (const SpurErgebnis &s : e.spuren)
        if (s.rundenWert() > 0)
            return true;
    return false;
}

// A lane that is stored: laps and a driver.
bool zaehlt(const SpurErgebnis &s)
{
    return s.rundenWert() > 0 && hatFahrer(s.fahrer);
}

double runden2(double x)
{
    // Rounds to hundredths with std::round, so halves go away from zero; for example 7.126 becomes
    // 712.6, then 713, then 7.13.
    return std::round(x * 100.0) / 100.0;
}

qint64 neueId(const QString &tabelle)
{
    // Highest id plus one; because the fallback is 0, an empty table starts at 1. The table is
    // queried again on every call.
    return zkdb::hoechsterWert(cnAuswertung(), tabelle, QStringLiteral("id"), 0) + 1;
}

QString katalogText(int nr)
{
    return modT::text(nr);
}

// A lap race when any of the six lap flags (series or single race) is set; zeitRennen works the
// same way with the five time flags.
bool rundenRennen()
{
    const DatenModul &d = Daten;
    return d.SrRunden0 || d.SrRunden1 || d.SrRunden2 || d.ErRunden0 || d.ErRunden1 || d.ErRunden2;
}

bool zeitRennen()
{
    const DatenModul &d = Daten;
    return d.SrZeit0 || d.SrZeit1 || d.SrZeit2 || d.ErZeit0 || d.ErZeit1;
}

// Best lane of a heat (laps 0, time 100000, lane 1, blanks at first).
struct BesterLauf {
    double runden = 0, zeit = 100000;
    int spur = 1;
    QString fahrer = QStringLiteral(" "), auto_ = QStringLiteral(" ");
    bool gewaehlt = false;
};
// Keeps the best lane found so far in b and replaces it whenever a lane beats it. Lanes outside 1
// to anzahlSpuren are skipped. When the race is neither a lap race nor a time race, no lane is
// chosen and gewaehlt stays false. Example for a lap race: lane 1 with 10 laps in 60 s, then lane
// 2 with 10 laps in 58 s, gives lane 2; a lane with 4 laps never wins.
BesterLauf besterLauf(const LaufErgebnis &e, const Umstände &u)
{
    BesterLauf b;
    const bool runden = u.rundenRennen, zeit = u.zeitRennen;
    for (const SpurErgebnis &s : e.spuren) {
        if (s.spur < 1 || s.spur > std::clamp<int>(u.anzahlSpuren, 1, MaxSpuren))
            continue;
        bool nehmen = false;
        // A lap race: the lowest time among the lanes with the most laps (a
        // lane that gave up early has a low time, not the best heat).
        const double rnd = s.rundenWert();
        if (runden)
            nehmen = rnd >= 1 && (rnd > b.runden || (rnd == b.runden && s.gesamtZeit < b.zeit));
        else if (zeit)
            nehmen = rnd > b.runden;
        if (nehmen) {
            b.runden = rnd;
            b.zeit = s.gesamtZeit;
            b.spur = s.spur;
            // Empty names become the " " placeholder, the same value the struct starts with.
            b.fahrer = s.fahrer.isEmpty() ? QStringLiteral(" ") : s.fahrer;
            b.auto_ = s.auto_.isEmpty() ? QStringLiteral(" ") : s.auto_;
            b.gewaehlt = true;
        }
    }
    return b;
}

// Setup text nr of the car assigned to a driver in the driver list.
QString setupDesFahrers(const QString &fahrer, int nr)
{
    // If any of the three lookups is not connected, the result is empty text; an id of zero or
    // below means not found and also gives empty text.
    if (!Stammdaten.FahrerIdErmitteln || !Stammdaten.AutoIdAusFahrerId || !Stammdaten.SetupAusId)
        return {};
    const long fid = Stammdaten.FahrerIdErmitteln(fahrer);
    if (fid <= 0)
        return {};
    const long aid = Stammdaten.AutoIdAusFahrerId(fid);
    if (aid <= 0)
        return {};
    return Stammdaten.SetupAusId(aid, nr);
}

// The current track and its record, for a new race record.
void bahnKopf(Umstände &k)
{
    // Runs under sicher with the procedure tag. If the track table is closed, no current track is
    // found, or the track has no name, k keeps all its defaults.
    sicher(TAG_AUSWERTUNG + QStringLiteral("NeuerDatenSatzRennenAnl "), [&] {
        if (!modDB::RsBahn().istOffen() || !BahnDaten::aktuelleBahnFinden())
            return;
        Satzliste &rs = modDB::RsBahn();
        const QString name = rs.text(QStringLiteral("name"));
        if (name.isEmpty())
            return;
        k.bahn = name;
        // The record lane is stored whatever its value; record time, driver and car are read only
        // for lanes 1 to 8, otherwise they keep their defaults.
        const int spur = int(rs.ganzzahl(QStringLiteral("BestzeitSpurNr"), 0));
        k.bahnRekordSpur = spur;
        if (spur >= 1 && spur <= 8) {
            const double z = rs.zahl(QStringLiteral("BestZeitSpur%1").arg(spur), 0);
            // A record time of zero or below is stored as 0.
            k.bahnRekordZeit = z > 0 ? z : 0;
            const QString f = rs.text(QStringLiteral("BestZeitFahrerSpur%1").arg(spur));
            const QString a = rs.text(QStringLiteral("BestZeitAutoSpur%1").arg(spur));
            // A record without a holder is stored as "?", never as a blank.
            k.bahnRekordFahrer = f.trimmed().isEmpty() ? QStringLiteral("?") : f;
            k.bahnRekordAuto = a.trimmed().isEmpty() ? QStringLiteral("?") : a;
        }
    });
}

// Appends a race record (inside the caller's transaction) and returns its id.
qint64 rennenAnlegen(const Umstände &u, const BesterLauf *bester, const QDateTime &zeitpunkt)
{
    // The new id is LetzteRennIDSuchen plus one. The values in w are positional: they must stay in
    // the same order as the column list below, because w[8] to w[13] are overwritten by index.
    const RennKopf &kopf = u.kopf;
    const qint64 id = LetzteRennIDSuchen() + 1;
    // If no valid time is passed, the current time is used for Datum and uhrzeit.
    const QDateTime jetzt = zeitpunkt.isValid() ? zeitpunkt : QDateTime::currentDateTime();
    // The name is cut to 49 characters; the participant count is clamped to 0 to 999 and written
    // as three digits, so 7 becomes "007".
    QVariantList w{id,
                   kopf.name.left(49),
                   kopf.rennmodus,
                   kopf.renntyp,
                   kopf.vorgabe,
                   kopf.vorgabedauer,
                   DatumText(jetzt.date()),
                   UhrzeitText(jetzt.time()),
                   0.0,
                   0.0,
                   0,
                   QStringLiteral(" "),
                   QStringLiteral(" "),
                   u.bahn,
                   u.bahnRekordZeit,
                   u.bahnRekordSpur,
                   u.bahnRekordFahrer,
                   u.bahnRekordAuto,
                   QStringLiteral("%1").arg(std::clamp(kopf.anzTeilnehmer, 0, 999), 3, 10, QLatin1Char('0'))};
    // If no best lane was chosen, the best heat columns keep 0, 0, 0 and blanks.
    if (bester && bester->gewaehlt) {
        w[8] = runden2(bester->runden);
        w[9] = runden2(bester->zeit);
        w[10] = bester->spur;
        w[11] = bester->fahrer;
        w[12] = bester->auto_;
    }
    // When a best lane is passed (single races and trainings), BahnName is the current track name
    // or "?"; series records, created with nullptr, keep u.bahn from bahnKopf.
    if (bester)
        w[13] = u.bahnName.isEmpty() ? QStringLiteral("?") : u.bahnName;
    zkdb::Einfuegen(
        cnAuswertung(), QStringLiteral("Rennen"),
        {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("rennmodus"), QStringLiteral("renntyp"),
         QStringLiteral("vorgabe"), QStringLiteral("vorgabedauer"), QStringLiteral("Datum"), QStringLiteral("uhrzeit"),
         QStringLiteral("BesterLaufRnd"), QStringLiteral("BesterLaufzeit"), QStringLiteral("BesterLaufSpur"),
         QStringLiteral("BesterLaufFahrer"), QStringLiteral("BesterLaufAuto"), QStringLiteral("BahnName"),
         QStringLiteral("BahnRekordZeit"), QStringLiteral("BahnRekordSpur"), QStringLiteral("BahnRekordFahrer"),
         QStringLiteral("BahnRekordAuto"), QStringLiteral("AnzTeilnehmer")})
        .zeile(w);
    return id;
}

// Id of the Ergebnis row of (race, driver), appended when missing.
qint64 ergebnisZeile(qint64 rennId, const QString &fahrer, const QString &auto_)
{
    // If the driver has several rows for the race, the one with the lowest id is used.
    const QVariant id = zkdb::einWert(cnAuswertung(),
                                      QStringLiteral("SELECT id FROM Ergebnis WHERE rennenid = ? AND Fahrer = ? "
                                                     "ORDER BY id LIMIT 1"),
                                      {rennId, fahrer});
    if (!id.isNull())
        return id.toLongLong();
    const qint64 neu = neueId(QStringLiteral("Ergebnis"));
    // The new row has only id, race, driver and car (a blank if empty); the callers fill in the
    // results with UPDATE afterwards.
    zkdb::befehl(cnAuswertung(),
                 QStringLiteral("INSERT INTO Ergebnis (id, rennenid, Fahrer, Auto) VALUES (?, ?, ?, ?)"),
                 {neu, rennId, fahrer, blankWennLeer(auto_)});
    return neu;
}

struct Abstaende {
    double rndErster = 0, zeitErster = 0, rndNaechster = 0, zeitNaechster = 0;
};
// Place 1 has no gaps. From place 2 on, the gap to the leader is the laps behind (leader minus
// own) and the time (own minus leader's). From place 3 on, the same is done against the place
// above. Example: leader 20 laps in 120 s, place 2 with 19 laps in 115 s, place 3 with 19 laps in
// 118 s gives place 3 a gap of 1 lap and -2 s to the leader, and 0 laps and 3 s to place 2.
Abstaende abstaende(int platz, double runden, double zeit, double rndErster, double zeitErster, double rndVorh,
                    double zeitVorh)
{
    Abstaende a;
    if (platz > 1) {
        a.rndErster = rndErster - runden;
        a.zeitErster = zeit - zeitErster;
    }
    if (platz > 2) {
        a.rndNaechster = rndVorh - runden;
        a.zeitNaechster = zeit - zeitVorh;
    }
    return a;
}

// --- steps -------------------------------------------------------------------

void RsErgebnisSpeichern(const LaufErgebnis &e, qint64 rennId)
{
    // In a single race the leader's values come from the lane placed 1 that counts. Places are
    // read from the platzierung text, so " 2" gives 2 and text that is not a number gives 0.
    double zeitErster = 0, rndErster = 0;
    const bool einzel = e.einzelrennen;
    auto platzVon = [](const SpurErgebnis &s) { return int(s.platzierung.trimmed().toDouble()); };
    if (einzel)
        for (const SpurErgebnis &s : e.spuren)
            if (platzVon(s) == 1 && zaehlt(s)) {
                zeitErster = s.gesamtZeit;
                rndErster = s.rundenWert();
            }
    // The insert is prepared once with this column list; each zeile call adds one row whose values
    // must follow the same order.
    zkdb::Einfuegen neu(cnAuswertung(), QStringLiteral("Ergebnis"),
                        {QStringLiteral("id"), QStringLiteral("rennenid"), QStringLiteral("Fahrer"),
                         QStringLiteral("Auto"), QStringLiteral("Endplazierung"), QStringLiteral("Endrunden"),
                         QStringLiteral("Endzeit"), QStringLiteral("RückRnderster"), QStringLiteral("RückZeiterster"),
                         QStringLiteral("RückRndNächster"), QStringLiteral("RückZeitNächster"),
                         QStringLiteral("QualiRunden"), QStringLiteral("Qualizeit"), QStringLiteral("QualiTyp"),
                         QStringLiteral("QualiPlazierung")});
    for (const SpurErgebnis &s : e.spuren) {
        // Lanes that do not count still get a row, with blanks and zeros.
        QString fahrer = QStringLiteral(" "), auto_ = QStringLiteral(" ");
        double runden = 0, zeit = 0;
        int platz = 0;
        Abstaende a;
        if (zaehlt(s)) {
            fahrer = s.fahrer;
            auto_ = s.auto_;
            runden = s.rundenWert();
            zeit = s.gesamtZeit;
            // A single race takes the places of its race window; a training
            // is ranked when stored (rangfolgeSpeichern), so nothing of the
            // race before can remain.
            platz = einzel ? std::max(0, platzVon(s)) : 0;
            double zeitVorh = 0, rndVorh = 0;
            // If several lanes share the place above, the last of them is used for the gap to the
            // next.
            if (einzel)
                for (const SpurErgebnis &v : e.spuren)
                    if (platzVon(v) == platz - 1 && platz > 1) {
                        zeitVorh = v.gesamtZeit;
                        rndVorh = v.rundenWert();
                    }
            a = abstaende(platz, runden, zeit, rndErster, zeitErster, rndVorh, zeitVorh);
        }
        // The race record is new, so every lane gets its own row: a driver
        // on two lanes, or two lanes without a driver, keep both results.
        neu.zeile({neueId(QStringLiteral("Ergebnis")), rennId, fahrer, auto_, platz, runden, zeit, a.rndErster,
                   a.zeitErster, a.rndNaechster, a.zeitNaechster, 0.0, 0.0, 0, 0});
    }
}

struct Steuerwerte {
    QString rennmodus = QStringLiteral(" "), renntyp = QStringLiteral(" "), vorgabe = QStringLiteral(" ");
    int vorgabedauer = 0;
};

void RsLaufErgebnisSpeichern(const LaufErgebnis &e, qint64 rennId, bool serie, const SerienLauf *sl, const Umstände &u,
                             bool jetzt)
{
    // Only series heats store race mode, type, vorgabe and duration; single races store blanks and
    // 0, and take no minimum time.
    Steuerwerte sw;
    double mindestZeit = -1;
    if (serie) {
        sw.rennmodus = u.kopf.rennmodus;
        sw.renntyp = u.kopf.renntyp;
        sw.vorgabe = u.kopf.vorgabe;
        sw.vorgabedauer = u.kopf.vorgabedauer;
        // A time race that ends at the set time: a lane whose last lap came
        // before the end is credited with the whole time.
        const QVariantList r =
            zkdb::zeilen(cnAuswertung(),
                         QStringLiteral("SELECT renntyp, rennmodus, vorgabe, vorgabedauer FROM Rennen WHERE id = ?"),
                         {rennId})
                .value(0);
        // The minimum time applies only when the stored record's type and mode equal catalogue
        // texts 24 and 111. When vorgabe equals text 112 the duration is used as it is; otherwise
        // it is multiplied by 60, so 5 gives 300.
        if (r.size() == 4 && r[0].toString() == katalogText(24) && r[1].toString() == katalogText(111)) {
            const double dauer = r[3].toDouble();
            mindestZeit = r[2].toString() == katalogText(112) ? dauer : dauer * 60.0;
        }
    }
    zkdb::Einfuegen neu(
        cnAuswertung(), QStringLiteral("FahrerLaufErgTab"),
        {QStringLiteral("id"),           QStringLiteral("rennenid"),      QStringLiteral("durchgang"),
         QStringLiteral("LaufNr"),       QStringLiteral("SpurNr"),        QStringLiteral("Fahrer"),
         QStringLiteral("Auto"),         QStringLiteral("setup1"),        QStringLiteral("setup2"),
         QStringLiteral("setup3"),       QStringLiteral("setup4"),        QStringLiteral("setup5"),
         QStringLiteral("rennmodus"),    QStringLiteral("renntyp"),       QStringLiteral("vorgabe"),
         QStringLiteral("vorgabedauer"), QStringLiteral("anzLäufe"),      QStringLiteral("LaufErgRnd"),
         QStringLiteral("LaufErgZeit"),  QStringLiteral("LaufErgRndOrg"), QStringLiteral("LaufErgZeitOrg"),
         QStringLiteral("Bestzeit"),     QStringLiteral("BzInRnd"),       QStringLiteral("Strecke"),
         QStringLiteral("vdurchschn"),   QStringLiteral("vMasstab")});
    for (const SpurErgebnis &s : e.spuren) {
        if (!zaehlt(s))
            continue;
        double zeit = s.gesamtZeit;
        if (serie && mindestZeit > 0 && zeit < mindestZeit) {
            zeit = mindestZeit;
            // When storing happens as the heat ends (jetzt), the race control is also credited
            // with the raised time for that lane; a heat stored later only changes its own row.
            if (jetzt)
                Laufsteuerung::FahrzeitGutschreiben(s.spur, zeit);
        }
        // The original values default to the stored ones; a series heat overrides them per lane
        // with rundenOrg and zeitOrg, and only values of 0 or above are used.
        double rndOrg = s.rundenWert(), zeitOrg = zeit;
        if (serie && sl && s.spur >= 1 && s.spur <= MaxSpuren) {
            if (sl->rundenOrg[s.spur] >= 0)
                rndOrg = sl->rundenOrg[s.spur];
            if (sl->zeitOrg[s.spur] >= 0)
                zeitOrg = sl->zeitOrg[s.spur];
        }
        // Single races always store durchgang 1 and LaufNr 1; only series replace an empty car
        // with a blank.
        QVariantList w{neueId(QStringLiteral("FahrerLaufErgTab")),
                       rennId,
                       serie ? e.durchgang : 1,
                       serie ? e.laufNr : 1,
                       s.spur,
                       s.fahrer,
                       serie ? blankWennLeer(s.auto_) : s.auto_};
        // Five setup texts of the car assigned to the driver; each is empty when the driver or car
        // cannot be found.
        for (int i = 1; i <= 5; ++i)
            w << setupDesFahrers(s.fahrer, i);
        // The values must keep the order of the column list; the best lap number is stored as a
        // double.
        w << sw.rennmodus << sw.renntyp << sw.vorgabe << sw.vorgabedauer << (serie && sl ? sl->anzLäufe : 1)
          << s.rundenWert() << zeit << rndOrg << zeitOrg << s.bestRunde << double(s.bestRundeNr) << s.strecke
          << s.vDurchschnitt << s.vMasstab;
        neu.zeile(w);
    }
}

void RsZeitSpeichern(const LaufErgebnis &e, qint64 rennId, int durchgang, int laufNr)
{
    zkdb::Einfuegen neu(cnAuswertung(), QStringLiteral("ZeitTab"),
                        {QStringLiteral("id"), QStringLiteral("rennenid"), QStringLiteral("durchgang"),
                         QStringLiteral("LaufNr"), QStringLiteral("SpurNr"), QStringLiteral("Runde"),
                         QStringLiteral("Rundenzeit"), QStringLiteral("Chaosrunde")});
    // The id is read once and then counted up locally for all lap rows of the heat.
    qint64 id = neueId(QStringLiteral("ZeitTab"));
    for (const SpurErgebnis &s : e.spuren) {
        if (!zaehlt(s))
            continue;
        // The laps driven; a fraction from a correction has no lap row.
        const int n = s.runden;
        // Index 0 of rundenDaten is skipped; laps 1 to n are written, as far as rundenDaten holds
        // them.
        for (int k = 1; k <= n && k < int(s.rundenDaten.size()); ++k) {
            const RundenSatz &r = s.rundenDaten[size_t(k)];
            neu.zeile({id++, rennId, durchgang, laufNr, s.spur, r.Runde, r.Zeit, r.Chaos ? 1 : 0});
        }
    }
}

// SpurErgebnis of the lanes of a heat.  `neueZeilen`: a row is appended for
// a driver without one in this round (and, every against every, always);
// otherwise (a correction) the row of this heat is rewritten.
void RsSpurErgebnisSpeichern(const LaufErgebnis &e, qint64 rennId, int durchgang, int laufNr, bool serie,
                             bool jederGegenJeden, bool korrektur, bool alsRundenRennen)
{
    // In a series lap race the lane column gets the heat time with the unit "s"; otherwise it gets
    // the laps with the unit "Rnd".
    const bool alsZeit = serie && alsRundenRennen;
    for (const SpurErgebnis &s : e.spuren) {
        if (!zaehlt(s) || s.spur < 1 || s.spur > MaxSpuren)
            continue;
        QVariant zeile;
        // Every against every looks for the newest row of exactly this heat. Otherwise the oldest
        // row of the round is used, whatever the heat, so one row per driver and round collects
        // all of its lanes.
        if (jederGegenJeden)
            zeile = zkdb::einWert(cnAuswertung(),
                                  QStringLiteral("SELECT id FROM SpurErgebnis WHERE rennenid = ? AND Fahrer = ? AND "
                                                 "durchgang = ? AND LaufNr = ? ORDER BY id DESC LIMIT 1"),
                                  {rennId, s.fahrer, durchgang, laufNr});
        else
            zeile = zkdb::einWert(cnAuswertung(),
                                  QStringLiteral("SELECT id FROM SpurErgebnis WHERE rennenid = ? AND Fahrer = ? AND "
                                                 "durchgang = ? ORDER BY id LIMIT 1"),
                                  {rennId, s.fahrer, durchgang});
        // A row is added when none is found, and every against every adds one for each new heat; a
        // correction rewrites the row that was found.
        if (zeile.isNull() || (jederGegenJeden && !korrektur)) {
            const qint64 id = neueId(QStringLiteral("SpurErgebnis"));
            zkdb::befehl(cnAuswertung(),
                         QStringLiteral("INSERT INTO SpurErgebnis (id, rennenid, Fahrer, durchgang, LaufNr) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {id, rennId, s.fahrer, durchgang, laufNr});
            zeile = id;
        }
        // Reads the newest FahrerLaufErgTab row of this heat, so RsLaufErgebnisSpeichern must run
        // first; if there is no such row, the lane is skipped.
        const QVariantList lauf =
            zkdb::zeilen(cnAuswertung(),
                         QStringLiteral("SELECT LaufErgZeit, LaufErgRnd FROM FahrerLaufErgTab WHERE rennenid = ? AND "
                                        "Fahrer = ? AND LaufNr = ? AND durchgang = ? ORDER BY id DESC LIMIT 1"),
                         {rennId, s.fahrer, laufNr, durchgang})
                .value(0);
        if (lauf.size() != 2)
            continue;
        // The column name is ErgSpur followed by the lane number, which the check at the top of
        // the loop keeps within 1 to MaxSpuren.
        zkdb::befehl(cnAuswertung(),
                     QStringLiteral("UPDATE SpurErgebnis SET ErgSpur%1 = ?, Rnd_s = ? WHERE id = ?").arg(s.spur),
                     {alsZeit ? lauf[0] : lauf[1], alsZeit ? QStringLiteral("s") : QStringLiteral("Rnd"), zeile});
    }
}

// Returns the first participant whose name matches exactly, or nullptr if none does.
const SerienTeilnehmer *teilnehmer(const SerienLauf &sl, const QString &name)
{
    for (const SerienTeilnehmer &t : sl.teilnehmer)
        if (t.name == name)
            return &t;
    return nullptr;
}
// Returns the first participant with that place; if none has it (for example place 0), the gaps
// that use it fall back to 0.
const SerienTeilnehmer *teilnehmerAufPlatz(const SerienLauf &sl, int platz)
{
    for (const SerienTeilnehmer &t : sl.teilnehmer)
        if (t.platz == platz)
            return &t;
    return nullptr;
}

// Writes the series standings, not the heat's own figures, to the Ergebnis row of every driver in
// the heat, creating the row if needed. In a qualifying run, or for a driver not in the series
// list, runden stays 0 and the lane is skipped. QualiRunden and QualiTyp are set to 0 on every
// update.
void RsErgebnisSrSpeichern(const LaufErgebnis &e, qint64 rennId, const SerienLauf &sl)
{
    const SerienTeilnehmer *erster = teilnehmerAufPlatz(sl, 1);
    const double zeitErster = erster ? erster->gesZeit : 0, rndErster = erster ? erster->gesRunden : 0;
    for (const SpurErgebnis &s : e.spuren) {
        if (!hatFahrer(s.fahrer))
            continue;
        const SerienTeilnehmer *t = teilnehmer(sl, s.fahrer);
        double runden = 0, zeit = 0;
        int platz = 0;
        Abstaende a;
        if (!e.quali && t) {
            runden = t->gesRunden;
            zeit = t->gesZeit;
            platz = t->platz;
            const SerienTeilnehmer *v = teilnehmerAufPlatz(sl, platz - 1);
            a = abstaende(platz, runden, zeit, rndErster, zeitErster, v ? v->gesRunden : 0, v ? v->gesZeit : 0);
        }
        if (runden < 1)
            continue;
        const qint64 id = ergebnisZeile(rennId, s.fahrer, s.auto_);
        zkdb::befehl(cnAuswertung(),
                     QStringLiteral("UPDATE Ergebnis SET Endplazierung = ?, Endrunden = ?, Endzeit = ?, "
                                    "RückRnderster = ?, RückZeiterster = ?, RückRndNächster = ?, "
                                    "RückZeitNächster = ?, QualiRunden = 0, QualiTyp = 0 WHERE id = ?"),
                     {platz, runden, zeit, a.rndErster, a.zeitErster, a.rndNaechster, a.zeitNaechster, id});
        // A qualifying result is taken over once.
        if (t && t->qualiErgebnis > 0)
            zkdb::befehl(cnAuswertung(),
                         QStringLiteral("UPDATE Ergebnis SET Qualizeit = ?, QualiPlazierung = ? WHERE id = ? AND "
                                        "coalesce(Qualizeit, 0) = 0 AND coalesce(QualiPlazierung, 0) = 0"),
                         {t->qualiErgebnis, t->qualiPlatz, id});
    }
}

// Goes through every series participant, not only the drivers of this heat, so drivers who sat out
// still get their current place and gaps; participants with fewer than 1 lap are skipped.
void RsErgebnisEndstandSpeichern(qint64 rennId, const SerienLauf &sl)
{
    const SerienTeilnehmer *erster = teilnehmerAufPlatz(sl, 1);
    const double zeitErster = erster ? erster->gesZeit : 0, rndErster = erster ? erster->gesRunden : 0;
    for (const SerienTeilnehmer &t : sl.teilnehmer) {
        if (!hatFahrer(t.name) || t.gesRunden < 1)
            continue;
        const SerienTeilnehmer *v = teilnehmerAufPlatz(sl, t.platz - 1);
        const Abstaende a =
            abstaende(t.platz, t.gesRunden, t.gesZeit, rndErster, zeitErster, v ? v->gesRunden : 0, v ? v->gesZeit : 0);
        const qint64 id = ergebnisZeile(rennId, t.name, t.auto_);
        zkdb::befehl(cnAuswertung(),
                     QStringLiteral("UPDATE Ergebnis SET Endplazierung = ?, RückRnderster = ?, RückZeiterster = ?, "
                                    "RückRndNächster = ?, RückZeitNächster = ? WHERE id = ?"),
                     {t.platz, a.rndErster, a.zeitErster, a.rndNaechster, a.zeitNaechster, id});
    }
}

// A row is corrected only when exactly one matches; if there is none or there are duplicates, the
// lane is left unchanged.
void RsLaufErgebnisGeändertSpeichern(const LaufErgebnis &e, qint64 rennId, const SerienLauf &sl)
{
    for (const SpurErgebnis &s : e.spuren) {
        if (!zaehlt(s))
            continue;
        const QList<QVariantList> z = zkdb::zeilen(
            cnAuswertung(),
            QStringLiteral("SELECT id FROM FahrerLaufErgTab WHERE rennenid = ? AND LaufNr = ? AND "
                           "Fahrer = ? AND durchgang = ?"),
            {rennId, e.laufNr, s.fahrer, e.durchgang});
        if (z.size() != 1)
            continue;
        double rndOrg = s.rundenWert(), zeitOrg = s.gesamtZeit;
        if (s.spur >= 1 && s.spur <= MaxSpuren) {
            if (sl.rundenOrg[s.spur] >= 0)
                rndOrg = sl.rundenOrg[s.spur];
            if (sl.zeitOrg[s.spur] >= 0)
                zeitOrg = sl.zeitOrg[s.spur];
        }
        zkdb::befehl(cnAuswertung(),
                     QStringLiteral("UPDATE FahrerLaufErgTab SET LaufErgZeit = ?, LaufErgRnd = ?, LaufErgRndOrg = ?, "
                                    "LaufErgZeitOrg = ? WHERE id = ?"),
                     {s.gesamtZeit, s.rundenWert(), rndOrg, zeitOrg, z[0][0]});
    }
}

// Runs one storing operation in one transaction; logs when it fails (the
// database's text in `fehler`).  True when committed.
template <class F> bool inTransaktionStill(const QString &prozedur, F &&f, QString *fehler)
{
    // A read-only or closed database throws before any transaction is opened. If f throws,
    // bestaetigen is skipped. ZkFehler is reported with its own number and any other
    // std::exception with -1; exceptions of other types are not caught here.
    QString text;
    try {
        if (modDB::nurLesen())
            throw ZkFehler(QStringLiteral("Torvex läuft schreibgeschützt: der Datenordner oder die Renndatenbank kann "
                                          "nicht beschrieben werden."),
                           3027);
        if (!zkdb::istOffen(cnAuswertung()))
            throw ZkFehler(QStringLiteral("Die Renndatenbank ist nicht geöffnet."), 3704);
        zkdb::Transaktion tx(cnAuswertung());
        f();
        tx.bestaetigen();
        return true;
    } catch (const ZkFehler &e) {
        text = QString::fromStdString(e.what());
        modError::melden(TAG_AUSWERTUNG + prozedur + QLatin1Char(' '), text, e.nummer());
    } catch (const std::exception &e) {
        text = QString::fromStdString(e.what());
        modError::melden(TAG_AUSWERTUNG + prozedur + QLatin1Char(' '), text, -1);
    }
    // fehler receives the database's text only on failure; on success it is left untouched.
    if (fehler)
        *fehler = text;
    return false;
}

// The same, and the user is told when it fails.
template <class F> bool inTransaktion(const QString &prozedur, F &&f)
{
    // On failure the user is told through Hinweis; the error text itself is not passed on.
    if (inTransaktionStill(prozedur, std::forward<F>(f), nullptr))
        return true;
    Hinweis(MeldungSpeichernFehlgeschlagen);
    return false;
}

// A series heat stored later: the series state kept with it, under the
// record it was stored in, unless the race database holds the state of a
// later heat of that series already (inside the caller's transaction).
void verwahrtenSerienStandSchreiben(const QByteArray &gepackt, qint64 rennId, const LaufErgebnis &e)
{
    // A state that cannot be unpacked is dropped without any report.
    std::optional<SerienStand> s = SerienStandEntpacken(gepackt);
    if (!s)
        return;
    const QList<QVariantList> da = zkdb::zeilen(cnAuswertung(),
                                                QStringLiteral("SELECT rennenid, durchgang, LaufNr FROM SerienStand"));
    // Compares (durchgang, LaufNr) in order, so a stored state for (2, 1) is later than heat (1,
    // 5) and is kept.
    for (const QVariantList &z : da)
        if (z.value(0).toLongLong() == rennId
            && std::pair(z.value(1).toInt(), z.value(2).toInt()) > std::pair(e.durchgang, e.laufNr))
            return;
    s->rennId = rennId;
    // The table holds one row with id 1: every other row is deleted before the new state is
    // written.
    zkdb::befehl(cnAuswertung(), QStringLiteral("DELETE FROM SerienStand"));
    zkdb::befehl(cnAuswertung(),
                 QStringLiteral("INSERT INTO SerienStand (id, rennenid, art, name, durchgang, LaufNr, Stand) "
                                "VALUES (1, ?, ?, ?, ?, ?, ?)"),
                 {s->rennId, int(s->art), s->rennName, s->zähler.durchgang, s->zähler.laufNr, SerienStandPacken(*s)});
}

void rennenLoeschenInTx(qint64 id)
{
    // Deletes the result rows of the race before its record.
    for (const char *t : {"Ergebnis", "SpurErgebnis", "FahrerLaufErgTab", "ZeitTab"})
        zkdb::befehl(cnAuswertung(),
                     QStringLiteral("DELETE FROM ") + QString::fromLatin1(t) + QStringLiteral(" WHERE rennenid = ?"),
                     {id});
    zkdb::befehl(cnAuswertung(), QStringLiteral("DELETE FROM Rennen WHERE id = ?"), {id});
}

// Places and gaps of race `rennId` by laps, then time (inside the caller's
// transaction).
int rangfolgeSpeichern(qint64 rennId)
{
    // Lanes without a driver come last, without gaps.
    const QList<QVariantList> z = zkdb::zeilen(
        cnAuswertung(),
        QStringLiteral("SELECT id, Endrunden, Endzeit, trim(coalesce(Fahrer, '')) = '' AS leer FROM Ergebnis "
                       "WHERE rennenid = ? ORDER BY leer ASC, Endrunden DESC, Endzeit ASC, id ASC"),
        {rennId});
    // The query sorts rows without a driver last, then by most laps, least time and id; each row's
    // place is its position plus one. The leader is always the first row. Rows without a driver
    // get no gaps, and an empty car becomes a blank. Returns the number of rows.
    const int n = int(z.size());
    for (int k = 0; k < n; ++k) {
        const double rnd = z[k][1].toDouble(), zeit = z[k][2].toDouble();
        const double rnd1 = z[0][1].toDouble(), zeit1 = z[0][2].toDouble();
        const double rndV = k > 0 ? z[k - 1][1].toDouble() : 0, zeitV = k > 0 ? z[k - 1][2].toDouble() : 0;
        // The gaps use the row above (k - 1) as the one ahead, whether or not that row has a
        // driver.
        const Abstaende a = z[k][3].toBool() ? Abstaende{} : abstaende(k + 1, rnd, zeit, rnd1, zeit1, rndV, zeitV);
        zkdb::befehl(cnAuswertung(),
                     QStringLiteral("UPDATE Ergebnis SET Endplazierung = ?, RückRnderster = ?, RückZeiterster = ?, "
                                    "RückRndNächster = ?, RückZeitNächster = ?, "
                                    "Auto = CASE WHEN coalesce(Auto, '') = '' THEN ' ' ELSE Auto END WHERE id = ?"),
                     {k + 1, a.rndErster, a.zeitErster, a.rndNaechster, a.zeitNaechster, z[k][0]});
    }
    return n;
}

bool rennenDa(qint64 rennId)
{
    // An id of 0 or below, including the Default record -1, gives false without querying the
    // database.
    return rennId > 0
           && zkdb::einWert(cnAuswertung(), QStringLiteral("SELECT count(*) FROM Rennen WHERE id = ?"), {rennId}, 0)
                      .toInt()
                  > 0;
}

// Best heat and track name of a series race record after one of its heats
// (inside the caller's transaction): more laps, or as many laps in less
// time, than the best heat stored so far.
void besterLaufSpeichern(qint64 rennId, const LaufErgebnis &e, const Umstände &u)
{
    const BesterLauf b = besterLauf(e, u);
    const QVariantList r = zkdb::zeilen(
                               cnAuswertung(),
                               QStringLiteral("SELECT BesterLaufRnd, BesterLaufzeit, BesterLaufSpur FROM Rennen "
                                              "WHERE id = ?"),
                               {rennId})
                               .value(0);
    if (r.size() != 3)
        return;
    // The stored best heat counts as empty when both values are the blank placeholder or any of
    // the three is null; an empty one is overwritten whenever a best lane exists.
    const bool leer = (r[0].toString() == QLatin1String(" ") && r[1].toString() == QLatin1String(" "))
                      || r[0].isNull() || r[1].isNull() || r[2].isNull();
    bool schreiben = leer;
    if (!leer && b.gewaehlt) {
        const double rnd = r[0].toDouble(), zeit = r[1].toDouble();
        // The rounded time is compared with the stored one; stored laps of 0 or below are always
        // overwritten.
        schreiben = rnd <= 0 || b.runden > rnd || (b.runden == rnd && runden2(b.zeit) < zeit);
    }
    if (schreiben && b.gewaehlt)
        zkdb::befehl(
            cnAuswertung(),
            QStringLiteral("UPDATE Rennen SET BesterLaufRnd = ?, BesterLaufzeit = ?, BesterLaufSpur = ?, "
                           "BesterLaufFahrer = ?, BesterLaufAuto = ? WHERE id = ?"),
            {runden2(b.runden), runden2(b.zeit), b.spur, blankWennLeer(b.fahrer), blankWennLeer(b.auto_), rennId});
    // BahnName is written after every heat, even when no best lane was found.
    zkdb::befehl(cnAuswertung(), QStringLiteral("UPDATE Rennen SET BahnName = ? WHERE id = ?"),
                 {u.bahnName.isEmpty() ? QStringLiteral("?") : u.bahnName, rennId});
}
} // namespace

namespace Auswertung {
RennKopf AktuellerRennKopf()
{
    // For single races, a participant count of 0 or below from the setup is replaced by the number
    // of lanes that have a driver and more than 0 laps; series keep the setup count.
    RennKopf k;
    k.name = Setup.RennBenennung;
    k.rennmodus = RennModusTextErmitteln();
    k.renntyp = RennTypTextErmitteln();
    k.vorgabe = RennVorgabeTextErmitteln();
    k.vorgabedauer = RennDauerErmitteln();
    k.anzTeilnehmer = Setup.AnzTeilnehmer;
    if (!Daten.Serienrennen) {
        int n = 0;
        for (int s = 1; s <= std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren); ++s)
            if (hatFahrer(Daten.TeilnFahrer[s]) && Daten.Runden[s] > 0)
                ++n;
        if (k.anzTeilnehmer <= 0)
            k.anzTeilnehmer = n;
    }
    return k;
}

void DefaultRennenSicherstellen()
{
    // Inserts when the table is empty or its lowest id is not -1; INSERT OR IGNORE leaves an
    // existing -1 row untouched.
    const QVariant erster = zkdb::einWert(cnAuswertung(), QStringLiteral("SELECT min(id) FROM Rennen"));
    if (erster.isNull() || erster.toLongLong() != -1)
        zkdb::befehl(cnAuswertung(), QStringLiteral("INSERT OR IGNORE INTO Rennen (id, name) VALUES (-1, 'Default')"));
}

void VerwaisteErgebnisseLöschen()
{
    // Deletes result rows whose race has no record with an id above 0, so rows pointing to the
    // Default record -1 are deleted too; each table runs in its own sicher call.
    for (const char *t : {"Ergebnis", "FahrerLaufErgTab", "SpurErgebnis", "ZeitTab"})
        sicher(TAG_AUSWERTUNG + QStringLiteral("VerwaisteErgebnisseLoeschen "), [&] {
            zkdb::befehl(cnAuswertung(),
                         QStringLiteral("DELETE FROM ") + QString::fromLatin1(t)
                             + QStringLiteral(" WHERE rennenid NOT IN (SELECT id FROM Rennen WHERE id > 0)"));
        });
}

qint64 LetzteRennIDSuchen()
{
    // Compares the highest record id with the highest rennenid in the four result tables. While
    // result rows point past the records, orphan rows are deleted, at most ten times. The result
    // is the higher of both values, so a new id (this plus one) is above both.
    DefaultRennenSicherstellen();
    qint64 m = zkdb::hoechsterWert(cnAuswertung(), QStringLiteral("Rennen"), QStringLiteral("id"), -1);
    const char *tabellen[] = {"Ergebnis", "FahrerLaufErgTab", "SpurErgebnis", "ZeitTab"};
    auto hoechsteRennenId = [&] {
        qint64 h = -1;
        for (const char *t : tabellen)
            h = std::max(h,
                         zkdb::hoechsterWert(cnAuswertung(), QString::fromLatin1(t), QStringLiteral("rennenid"), -1));
        return h;
    };
    int runden = 0;
    while (hoechsteRennenId() > m && runden < 10) {
        VerwaisteErgebnisseLöschen();
        ++runden;
    }
    // Never reuse an id that result rows still carry.
    m = std::max(m, hoechsteRennenId());
    // With only the Default record -1 left, the result is 0, so the next record gets id 1.
    return m == -1 ? 0 : std::max<qint64>(0, m);
}

// Takes a snapshot of the current race settings, lane count and track. AuftragSpeichern uses only
// this snapshot, so a job that is stored later keeps the values of its own race.
Umstände UmständeJetzt()
{
    Umstände u;
    u.kopf = AktuellerRennKopf();
    u.rundenRennen = rundenRennen();
    u.zeitRennen = zeitRennen();
    u.anzahlSpuren = std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren);
    u.bahnName = BahnNameAktuell;
    bahnKopf(u);
    return u;
}

// Returns the record id; 0 when there was nothing to store, and -1 when the transaction failed
// (with fehler filled in).
qint64 AuftragSpeichern(const Speicherauftrag &a, bool jetzt, QString *fehler)
{
    const LaufErgebnis &e = a.lauf;
    const Umstände &u = a.umstände;
    if (a.art != Auftragsart::Serienlauf) {
        // A single race, a training, or a heat the program's end broke off:
        // a race record of its own.
        if (!hatRunden(e))
            return 0;
        qint64 id = 0;
        const BesterLauf bester = besterLauf(e, u);
        const bool ok = inTransaktionStill(
            QStringLiteral("DatensatzLaufErSpeichern"),
            [&] {
                id = rennenAnlegen(u, &bester, a.zeitpunkt);
                RsErgebnisSpeichern(e, id);
                RsLaufErgebnisSpeichern(e, id, false, nullptr, u, jetzt);
                RsZeitSpeichern(e, id, 1, 1);
                RsSpurErgebnisSpeichern(e, id, 1, 1, false, false, false, u.rundenRennen);
                // Trainings are ranked when they are stored; single races keep the places from
                // their race window.
                if (!e.einzelrennen)
                    rangfolgeSpeichern(id);
            },
            fehler);
        return ok ? id : -1;
    }
    const qint64 rennId = a.rennId;
    const SerienLauf &sl = a.serie;
    // A qualifying run is logged and skipped; nothing is written.
    if (e.quali) {
        modError::melden(TAG_AUSWERTUNG + QStringLiteral("DatensatzLaufSrSpeichern "),
                         QStringLiteral("Ein Qualifikationslauf wird nicht als Serienlauf gespeichert."), -1);
        return 0;
    }
    bool verloren = false;
    qint64 id = rennId;
    // A heat without laps (aborted before the first) begins no record.
    if (!hatRunden(e) && !rennenDa(rennId))
        return 0;
    const bool ok = inTransaktionStill(
        QStringLiteral("DatensatzLaufSrSpeichern"),
        [&] {
            if (!rennenDa(rennId)) {
                // The first stored heat of a series begins its record.  A
                // record deleted while its series runs is begun again (and
                // said so).
                verloren = rennId > 0;
                // A series record starts without a best heat; besterLaufSpeichern fills it in
                // after each heat that has laps.
                id = rennenAnlegen(u, nullptr, a.zeitpunkt);
            }
            RsErgebnisSrSpeichern(e, id, sl);
            RsLaufErgebnisSpeichern(e, id, true, &sl, u, jetzt);
            RsZeitSpeichern(e, id, e.durchgang, e.laufNr);
            RsSpurErgebnisSpeichern(e, id, e.durchgang, e.laufNr, true, sl.jederGegenJeden, false, u.rundenRennen);
            RsErgebnisEndstandSpeichern(id, sl);
            if (hatRunden(e))
                besterLaufSpeichern(id, e, u);
            // A heat stored as it ends writes the live series state; a heat stored later writes
            // the state kept with it, if any.
            if (jetzt)
                SerienStandSpeicher::SchreibenInTransaktion(id);
            else if (!u.serienStand.isEmpty())
                verwahrtenSerienStandSchreiben(u.serienStand, id, e);
        },
        fehler);
    if (!ok)
        return -1;
    // The notice about the lost record is given only after the commit.
    if (verloren)
        Hinweis(43);
    ErgebnisseGespeichert = true;
    return id;
}

qint64 DatensatzLaufErSpeichern(const LaufErgebnis &e)
{
    Speicherauftrag a;
    a.art = Auftragsart::Einzelrennen;
    a.lauf = e;
    a.umstände = UmständeJetzt();
    a.zeitpunkt = QDateTime::currentDateTime();
    // Negative results are raised to 0, so callers see either 0 or a record id.
    return std::max<qint64>(0, Verwahrung::Speichern(a));
}

qint64 DatensatzLaufSrSpeichern(qint64 rennId, const LaufErgebnis &e, const SerienLauf &sl)
{
    Speicherauftrag a;
    a.art = Auftragsart::Serienlauf;
    a.lauf = e;
    a.umstände = UmständeJetzt();
    a.rennId = rennId;
    a.serie = sl;
    a.zeitpunkt = QDateTime::currentDateTime();
    return std::max<qint64>(0, Verwahrung::Speichern(a));
}

bool DatenGeändertLaufSrSpeichern(qint64 rennId, const LaufErgebnis &e, const SerienLauf &sl)
{
    // A correction for a missing record is only logged; nothing is written and the result is
    // false.
    if (!rennenDa(rennId)) {
        modError::melden(
            TAG_AUSWERTUNG + QStringLiteral("DatenGeaendertLaufSrSpeichern "),
            QStringLiteral("Rennen %1 ist nicht gespeichert; die Korrektur bleibt ungespeichert.").arg(rennId), -1);
        return false;
    }
    // Uses the current lap flags of the race window, not values stored in the record.
    const bool rundenZiel = rundenRennen();
    const bool ok = inTransaktion(QStringLiteral("DatenGeaendertLaufSrSpeichern"), [&] {
        RsErgebnisSrSpeichern(e, rennId, sl);
        RsLaufErgebnisGeändertSpeichern(e, rennId, sl);
        RsSpurErgebnisSpeichern(e, rennId, e.durchgang, e.laufNr, true, sl.jederGegenJeden, true, rundenZiel);
        RsErgebnisEndstandSpeichern(rennId, sl);
    });
    if (ok)
        ErgebnisseGespeichert = true;
    return ok;
}

// Deletes only the FahrerLaufErgTab and ZeitTab rows of that heat; Ergebnis and SpurErgebnis are
// left as they are.
bool DatenSatzLaufLöschen(qint64 rennId, int laufNr, int durchgang)
{
    // A race without a record has no rows to delete.
    if (rennId <= 0)
        return true;
    return inTransaktion(QStringLiteral("DatenSatzLaufLoeschen"), [&] {
        for (const char *t : {"FahrerLaufErgTab", "ZeitTab"})
            zkdb::befehl(cnAuswertung(),
                         QStringLiteral("DELETE FROM ") + QString::fromLatin1(t)
                             + QStringLiteral(" WHERE rennenid = ? AND LaufNr = ? AND durchgang = ?"),
                         {rennId, laufNr, durchgang});
    });
}

int EndergebnisErzeugen(qint64 rennId)
{
    int n = 0;
    // If the transaction fails, the result stays 0.
    inTransaktion(QStringLiteral("EndergebnisErzeugen"), [&] { n = rangfolgeSpeichern(rennId); });
    return n;
}

bool RennDatensatzLöschen(qint64 id)
{
    // The Default record is never deleted, and no deletion happens while fewer than two records
    // exist (the Default record counts).
    if (id == -1)
        return false;
    if (zkdb::einWert(cnAuswertung(), QStringLiteral("SELECT count(*) FROM Rennen"), {}, 0).toInt() < 2)
        return false;
    const bool ok = inTransaktion(QStringLiteral("RennDatensatzLoeschen"), [&] { rennenLoeschenInTx(id); });
    // The evening forgets the id only after the deletion is committed.
    if (ok)
        RennAbend().RennIdVergessen(id);
    return ok;
}

bool SerienLaufSpeichern(const LaufErgebnis &e, const SerienLauf &sl)
{
    const qint64 id = DatensatzLaufSrSpeichern(RennAbend().rennId(), e, sl);
    if (id > 0)
        RennAbend().RennIdVergeben(id);
    // Also true when a heat without laps had nothing to store and the evening has no record yet.
    return id > 0 || (!hatRunden(e) && RennAbend().rennId() <= 0);
}

bool SerienLaufGeändertSpeichern(const LaufErgebnis &e, const SerienLauf &sl)
{
    // A heat still kept (its storing failed) takes the correction with it.
    LaufErgebnis mitRennen = e;
    mitRennen.rennNr = RennAbend().rennNr();
    if (Verwahrung::SerienlaufErsetzen(mitRennen, sl))
        return true;
    return DatenGeändertLaufSrSpeichern(RennAbend().rennId(), e, sl);
}

bool SerienLaufLöschen(int laufNr, int durchgang)
{
    // A repeated heat that is still kept is dropped, never stored twice.
    Verwahrung::SerienlaufVergessen(RennAbend().rennNr(), laufNr, durchgang);
    return DatenSatzLaufLöschen(RennAbend().rennId(), laufNr, durchgang);
}

void AbfrageDatenLöschen()
{
    sicher(TAG_AUSWERTUNG + QStringLiteral("AbfrageDatenLoeschen "), [] {
        DefaultRennenSicherstellen();
        if (frmA.parAutoDatenLöschen != 0) {
            // The cutoff is today minus the set number of days; races dated on or before it are
            // old, so 0 days selects every race dated today or earlier.
            const QDate grenze = QDate::currentDate().addDays(-qint64(frmA.parAutoDatenLöschenTage));
            QList<qint64> alt;
            for (const QVariantList &z : zkdb::zeilen(
                     cnAuswertung(), QStringLiteral("SELECT id, Datum FROM Rennen WHERE id >= 0 ORDER BY id DESC"))) {
                const QDate d = DatumLesen(z[1].toString());
                if (d.isValid() && d <= grenze)
                    alt << z[0].toLongLong();
            }
            bool löschen = !alt.isEmpty();
            if (löschen && frmA.parAutoDatenLöschenNachAbfrage) {
                // The question text differs for one race and for several; for several, the count
                // goes in front.
                const QString text = alt.size() == 1
                                         ? modT::meldung(4) + QLatin1Char(' ') + modT::meldung(6)
                                         : QString::number(alt.size()) + QLatin1Char(' ') + modT::meldung(5)
                                               + QLatin1Char(' ') + modT::meldung(6);
                löschen = Frage.oder(Antwort::Nein, text) == Antwort::Ja;
            }
            if (löschen)
                for (qint64 id : std::as_const(alt))
                    RennDatensatzLöschen(id);
        }
    });
}

void LaufErgebnisAbnehmen(const LaufErgebnis &e)
{
    sicher(TAG_AUSWERTUNG + QStringLiteral("LaufErgebnisAbnehmen "), [&] {
        // A series heat is stored by the line-up window (SerienLaufSpeichern),
        // a qualifying run not at all: its result goes with the series.
        if (e.anlass == ErgebnisAnlass::Laufende)
            return;
        // Leaving the race window: the save policy has been applied.  A timed
        // training is never stored; a series race is stored heat by heat.
        if (e.serienrennen || e.quali || (e.training && Daten.Zeittraining))
            return;
        // The evening takes the new id only when a record was actually stored.
        const qint64 id = DatensatzLaufErSpeichern(e);
        if (id > 0)
            RennAbend().RennIdVergeben(id);
    });
}

QString MeldungText(int nr)
{
    // Falls back from the loaded message to a lookup in the chosen language; only the storage
    // failure has a built-in text, and any other unknown number gives empty text.
    QString t = modT::meldung(nr);
    if (t.isEmpty())
        t = modT::MeldungLesen(nr, modT::SprachCode());
    if (t.isEmpty() && nr == MeldungSpeichernFehlgeschlagen)
        t = QStringLiteral("Die Ergebnisse konnten nicht gespeichert werden.");
    return t;
}

QString DatumText(const QDate &d)
{
    // Dates are stored as yyyy-MM-dd, which is the first form DatumLesen tries.
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString UhrzeitText(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QString DatumAnzeige(const QString &gespeichert)
{
    const QDate d = DatumLesen(gespeichert);
    // Text that cannot be read as a date is shown as it is stored.
    if (!d.isValid())
        return gespeichert;
    // In the chosen language's order, whatever the system's is.
    return modT::DatumText(d);
}

QDate DatumLesen(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The chosen language's format first (what the windows show), then the
    // system's (dates written by earlier versions).
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // A short locale format with a two-digit year is widened to four digits, so "dd.MM.yy" becomes
    // "dd.MM.yyyy".
    if (!f.contains(QStringLiteral("yyyy")))
        f.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    const QString sprache = modT::DatumsFormat();
    for (const QString &form : {QStringLiteral("yyyy-MM-dd"), sprache, f, QStringLiteral("dd.MM.yyyy"),
                                QStringLiteral("d.M.yyyy"), QStringLiteral("M/d/yyyy"), QStringLiteral("dd/MM/yyyy")}) {
        // The language's own format is tried with the language's locale first, then like every
        // other form.
        if (form == sprache) {
            const QDate imSprachformat = modT::SprachLocale().toDate(t, form);
            if (imSprachformat.isValid())
                return imSprachformat;
        }
        // Each form is tried with the default locale first, then with QDate::fromString.
        const QDate d = QLocale().toDate(t, form);
        if (d.isValid())
            return d;
        const QDate c = QDate::fromString(t, form);
        if (c.isValid())
            return c;
    }
    // Two-digit years are of this century.
    for (const QString &form : {QStringLiteral("dd.MM.yy"), QStringLiteral("d.M.yy"), QStringLiteral("M/d/yy")}) {
        QDate d = QDate::fromString(t, form);
        if (d.isValid()) {
            // QDate::fromString reads a two-digit year as 1900 to 1999, so 100 years are added
            // until the year is 2000 or later; 24 becomes 1924 and then 2024.
            while (d.year() < 2000)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}
} // namespace Auswertung
