/*
 * Collects the result of the current series heat from the live race state (Daten, SW, TN, LB) and
 * passes it to the series storage. SerienLaufMerken keeps a copy of the last series heat result at
 * heat end. SerienLaufAusStand checks that copy against the running race, round and heat.
 * SerieAusStand builds the standings. The two save calls combine both at call time.
 */
#include "results/SerienSpeichern.h"

#include "masterdata/AutoDaten.h"
#include "masterdata/FahrerDaten.h"
#include "race/Rennabend.h"
#include "series/Laufbildung.h"
#include "series/Teilnehmer.h"
#include "series/Wertung.h"

#include <algorithm>

namespace Auswertung {
namespace {
LaufErgebnis &letzterLauf()
{
    // This function-local static is the only copy kept between SerienLaufMerken and
    // SerienLaufAusStand.
    static LaufErgebnis e;
    return e;
}
} // namespace

void SerienLaufMerken(const LaufErgebnis &e)
{
    if (e.serienrennen && e.anlass == ErgebnisAnlass::Laufende)
        letzterLauf() = e;
}

LaufErgebnis SerienLaufAusStand()
{
    // Only this heat of this race: a heat aborted before its first lap
    // hands nothing over, and what was handed over before is another heat's.
    LaufErgebnis e = letzterLauf();
    if (e.rennNr != RennAbend().rennNr() || e.laufNr != Daten.LaufNr || e.durchgang != Daten.Durchgang) {
        e = LaufErgebnis();
        e.serienrennen = true;
        e.rennNr = RennAbend().rennNr();
    }
    e.laufNr = Daten.LaufNr;
    e.durchgang = Daten.Durchgang;
    for (SpurErgebnis &r : e.spuren) {
        if (r.spur < 1 || r.spur > MaxSpuren)
            continue;
        // Laps driven stay as booked; a fraction counts as it was entered.
        r.rundenGewertet = SW.Runden[r.spur];
        // Laps and total time are taken from SW for every lane in 1..MaxSpuren, replacing what the
        // stored copy held.
        r.gesamtZeit = SW.GesamtZeit[r.spur];
    }
    return e;
}

// Competition ranking over positive results: times 5.1, 5.1 and 5.3 give places 1, 1 and 3; a
// result of 0 or less gets place 0.
void QualiPlätzeVergeben(std::vector<SerienTeilnehmer> &teilnehmer)
{
    for (SerienTeilnehmer &st : teilnehmer) {
        st.qualiPlatz = 0;
        if (st.qualiErgebnis <= 0)
            continue;
        st.qualiPlatz = 1;
        for (const SerienTeilnehmer &o : teilnehmer)
            if (o.qualiErgebnis > 0 && o.qualiErgebnis < st.qualiErgebnis)
                ++st.qualiPlatz;
    }
}

SerienLauf SerieAusStand()
{
    SerienLauf sl;
    // The round is clamped to 1..MaxDurchgänge before it indexes QErgebnis.
    const int d = std::clamp<int>(Daten.Durchgang, 1, MaxDurchgänge);
    for (int i = 1; i <= TN.AnzTeilnehmer; ++i) {
        const TeilnehmerEintrag &t = TN.Teilnehmer[size_t(i)];
        if (t.frei())
            continue;
        SerienTeilnehmer st;
        st.name = t.Name;
        st.auto_ = AutoDaten::AutoNamenAusId(FahrerDaten::AutoIdAusFahrerId(t.ID));
        st.gesRunden = t.SummeRunden;
        st.gesZeit = t.SummeZeit;
        // The place is the order of appearance among the occupied slots, not a ranking.
        st.platz = int(sl.teilnehmer.size()) + 1;
        st.qualiErgebnis = t.QErgebnis[size_t(d)];
        sl.teilnehmer.push_back(st);
    }
    QualiPlätzeVergeben(sl.teilnehmer);
    // anzLäufe is at least 1, even when LB holds 0.
    sl.anzLäufe = std::max<int>(1, LB.LäufeProDurchgang);
    sl.jederGegenJeden = Daten.JederGegenJeden;
    for (int s = 1; s <= MaxSpuren; ++s) {
        sl.rundenOrg[s] = SW.RundenOrg[s];
        sl.zeitOrg[s] = SW.ZeitOrg[s];
    }
    return sl;
}

bool LetztenSerienLaufSpeichern()
{
    return SerienLaufSpeichern(SerienLaufAusStand(), SerieAusStand());
}

bool LetztenSerienLaufGeändertSpeichern()
{
    return SerienLaufGeändertSpeichern(SerienLaufAusStand(), SerieAusStand());
}

QList<Druck::QualiPlatz> QualiListe()
{
    QList<Druck::QualiPlatz> liste;
    for (int k = 1; k <= MaxQualiListe; ++k) {
        const QualiEintrag &q = SW.QualiErgebnisListe[size_t(k)];
        // Entries with an empty name are left out, so the list can be shorter than MaxQualiListe.
        if (!q.Name.isEmpty())
            liste << Druck::QualiPlatz{q.Name, q.Zeit};
    }
    return liste;
}
} // namespace Auswertung
