/*
 * Gathers a series' state from its owners (`TN`, `GE`, `LB`, `SW`, `Setup`, `Daten`, `frmA` and
 * the run control) into one `SerienStand`, puts such a value back into them, and packs it to bytes
 * and back with QDataStream. The race settings travel as a bare list of ints matched by position
 * to the settings table, so capture, restore and the name list all walk that table in the same
 * order. Packing writes a marker, a form number and the fields in one fixed order; unpacking reads
 * them in the same order and gives nothing for a wrong marker, an unknown form, counts or indices
 * out of range, a stream error or bytes left over.
 */
#include "series/SerienStand.h"

#include "series/RennSetup.h"
#include "series/Startaufstellung.h"
#include "shell/Einstellungen.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>

namespace {
// Raised whenever the packed form changes.  Form 1 (without the records
// and the event list) is still read; anything older or newer is not.
constexpr qint32 Kennung = 0x5A535354; // "ZSST"
// Unpacking accepts this form and `FassungOhneRekorde`; in form 1 the bytes end after the race
// settings.
constexpr qint32 Fassung = 2;
constexpr qint32 FassungOhneRekorde = 1;

// Exactly one of `zahl` and `schalter` is set per entry, and the other's nullptr decides whether
// the setting is kept as a number or a switch.
struct Einstellung {
    const char *name;
    int16_t StartfensterDaten::*zahl;
    bool StartfensterDaten::*schalter;
};

// The race settings a series heat, its qualifying and its rounds are run
// with.
const std::vector<Einstellung> &einstellungen()
{
    using F = StartfensterDaten;
    // Positions in this list are positions in `SerienStand::einstellungen`, so a new entry belongs
    // at the end: inserting one would shift the values of stored states onto the wrong settings.
    static const std::vector<Einstellung> e = {
        {"parRennenAktiviert", nullptr, &F::parRennenAktiviert},
        {"parTrainingAktiviert", nullptr, &F::parTrainingAktiviert},
        {"parEinzelrennen", nullptr, &F::parEinzelrennen},
        {"parSerienRennen", nullptr, &F::parSerienRennen},
        {"parRennVorgabeMinuten", nullptr, &F::parRennVorgabeMinuten},
        {"parRennVorgabeSekunden", nullptr, &F::parRennVorgabeSekunden},
        {"parRennVorgabeRunden", nullptr, &F::parRennVorgabeRunden},
        {"parDauerZeitrennenMin", &F::parDauerZeitrennenMin, nullptr},
        {"parDauerZeitrennenSek", &F::parDauerZeitrennenSek, nullptr},
        {"parDauerRundenrennen", &F::parDauerRundenrennen, nullptr},
        {"parWiederholungenSR", &F::parWiederholungenSR, nullptr},
        {"parRennendeRunden", &F::parRennendeRunden, nullptr},
        {"parRennendeZeit", &F::parRennendeZeit, nullptr},
        {"parSRMitQuali", &F::parSRMitQuali, nullptr},
        {"parSRDauerQuali", &F::parSRDauerQuali, nullptr},
        {"parSRSpurQuali", &F::parSRSpurQuali, nullptr},
        {"parRennPause", &F::parRennPause, nullptr},
        {"parSRAnzGesamtRunden", &F::parSRAnzGesamtRunden, nullptr},
        {"parSRPausenZeit", &F::parSRPausenZeit, nullptr},
        {"parSRReihenfolge1234", nullptr, &F::parSRReihenfolge1234},
    };
    return e;
}

// Elements are written one after another with no length, so reader and writer must agree on N.
template <class T, size_t N> void schreiben(QDataStream &s, const std::array<T, N> &a)
{
    for (const T &w : a)
        s << w;
}
template <class T, size_t N> void lesen(QDataStream &s, std::array<T, N> &a)
{
    for (T &w : a)
        s >> w;
}
// Nested arrays go row by row through the flat overloads.
template <class T, size_t N, size_t M> void schreiben(QDataStream &s, const std::array<std::array<T, M>, N> &a)
{
    for (const auto &z : a)
        schreiben(s, z);
}
template <class T, size_t N, size_t M> void lesen(QDataStream &s, std::array<std::array<T, M>, N> &a)
{
    for (auto &z : a)
        lesen(s, z);
}

// One participant entry, field by field.
template <bool Lesend, class E> void eintrag(QDataStream &s, E &e)
{
    // One field list serves both directions, so packing and unpacking of an entry cannot drift
    // apart in order.
    auto feld = [&](auto &w) {
        if constexpr (Lesend)
            s >> w;
        else
            s << w;
    };
    auto reihe = [&](auto &a) {
        if constexpr (Lesend)
            lesen(s, a);
        else
            schreiben(s, a);
    };
    feld(e.ID);
    feld(e.Name);
    feld(e.Gruppe);
    feld(e.anzLäufe);
    reihe(e.QGefahren);
    reihe(e.QErgebnis);
    reihe(e.QErgTmp);
    reihe(e.QRang);
    reihe(e.QRangTemp);
    reihe(e.ZeitLaufMerker);
    reihe(e.RundenDurchgang);
    reihe(e.RangDurchgang);
    reihe(e.RundenDurchgangNeu);
    reihe(e.Reserve1);
    reihe(e.RundenLaufMerker);
    reihe(e.ZeitDurchgang);
    reihe(e.ZeitDurchgangNeu);
    reihe(e.RangDurchgang2);
    reihe(e.Reserve2);
    feld(e.SummeZeit);
    feld(e.SummeRunden);
    feld(e.Gesamtrang);
    feld(e.Reserve3);
    feld(e.Fahrzeit);
}

void serienStandRekordSchreiben(QDataStream &s, const Laufsteuerung::Rekord &r)
{
    // The lane goes out as qint32, so its width on the stream does not depend on the field's type;
    // reading takes it back through a qint32.
    s << r.zeit << qint32(r.spur) << r.fahrer << r.autoName << r.datum;
    schreiben(s, r.setup);
}

void serienStandRekordLesen(QDataStream &s, Laufsteuerung::Rekord &r)
{
    qint32 spur = 0;
    s >> r.zeit >> spur >> r.fahrer >> r.autoName >> r.datum;
    r.spur = spur;
    lesen(s, r.setup);
}

Laufsteuerung::Rekord serienStandBahnRekord()
{
    const DatenModul &d = Daten;
    Laufsteuerung::Rekord r;
    r.zeit = d.BahnRekordZeit;
    r.spur = d.BahnRekordSpur;
    r.fahrer = d.BahnRekordFahrer;
    r.autoName = d.BahnRekordAuto;
    r.datum = d.BahnRekordDatum;
    r.setup = d.BahnRekordSetup;
    return r;
}

// Reads the per-lane arrays at index `spur`; called for lanes 1..MaxSpuren.
Laufsteuerung::Rekord serienStandSpurRekord(int spur)
{
    const DatenModul &d = Daten;
    Laufsteuerung::Rekord r;
    r.zeit = d.SpurRekordZeit[size_t(spur)];
    r.spur = spur;
    r.fahrer = d.SpurRekordFahrer[size_t(spur)];
    r.autoName = d.SpurRekordAuto[size_t(spur)];
    r.datum = d.SpurRekordDatum[size_t(spur)];
    r.setup = d.SpurRekordSetup[size_t(spur)];
    return r;
}

// The round changes when the window closes to start heat `lauf` (see
// Startaufstellung::Schliessen).
bool serienStandRundenwechselVor(const Laufsteuerung::SerienZähler &z, int lauf, int läufeProDurchgang)
{
    // With 4 heats per round, heats 5, 9 and 13 open a round (5 % 4 == 1); heat 1 never counts as
    // a change, and 0 heats per round gives false before the modulo.
    return lauf >= 2 && läufeProDurchgang > 0 && lauf % läufeProDurchgang == 1 && !z.qualiAktiv && !z.jederGegenJeden;
}
} // namespace

SerienStand SerienStandErfassen(bool vorDemLauf)
{
    SerienStand s;
    s.rennId = RennAbend().rennId();
    s.art = RennAbend().art();
    s.rennName = Setup.RennBenennung;
    s.zähler = Laufsteuerung::AktuelleSerienZähler();
    s.qualiFertig = Setup.QualiFertig;
    // SrFertig stays set after a series ended; the round is at its final
    // standing only while its last heat is the one counted.
    s.srFertig = Setup.SrFertig && LB.MaxLäufe > 0 && s.zähler.laufZähler >= LB.MaxLäufe;
    // Example: laufNr 5, 4 heats per round, round 2: heat 5 opened round 2, so the round goes back
    // to 1, laufNr to 4 and the heat counter down by one; the clamps keep the round at least 1 and
    // the counters at least 0.
    if (vorDemLauf) {
        auto &z = s.zähler;
        if (serienStandRundenwechselVor(z, z.laufNr, LB.LäufeProDurchgang))
            z.durchgang = std::max(1, z.durchgang - 1);
        z.laufNr = std::max(0, z.laufNr - 1);
        z.laufZähler = std::max(0, z.laufZähler - 1);
        // A heat still to be driven again means the round has not reached its final standing.
        s.srFertig = false;
    }
    s.anzTeilnehmer = TN.AnzTeilnehmer;
    s.teilnehmer = TN.Teilnehmer;
    s.teilnehmerGesamt = TN.TeilnehmerGesamt;
    s.gruppen = GE;
    s.laufplan = LB;
    s.qualiTeilnNr = SW.QualiTeilnNr;
    s.qualiListe = SW.QualiErgebnisListe;
    for (const Einstellung &e : einstellungen())
        s.einstellungen.push_back(e.zahl ? int(frmA.*e.zahl) : int(frmA.*e.schalter));
    const DatenModul &d = Daten;
    s.rekorde.bahnNeu = d.BahnRekordNeu;
    s.rekorde.rekordSpur = d.RekordSpur;
    s.rekorde.bahn = serienStandBahnRekord();
    // Lanes 1..MaxSpuren; index 0 of the per-lane arrays is not filled here.
    for (int n = 1; n <= MaxSpuren; ++n) {
        s.rekorde.spurNeu[size_t(n)] = d.SpurRekordNeu[size_t(n)];
        s.rekorde.spur[size_t(n)] = serienStandSpurRekord(n);
    }
    return s;
}

void SerienStandHerstellen(const SerienStand &s)
{
    const auto &e = einstellungen();
    // The shorter of the table and the stored list decides: settings without a stored value keep
    // their current one, surplus stored values are ignored, and any non-zero value turns a switch
    // on.
    for (size_t i = 0; i < e.size() && i < s.einstellungen.size(); ++i) {
        if (e[i].zahl)
            frmA.*e[i].zahl = int16_t(s.einstellungen[i]);
        else
            frmA.*e[i].schalter = s.einstellungen[i] != 0;
    }
    TN.Teilnehmer = s.teilnehmer;
    TN.TeilnehmerGesamt = s.teilnehmerGesamt;
    // The count and the free number are worked out again from the new list, and only then copied
    // into `Setup.AnzTeilnehmer`, so this order matters.
    AnzTeilnErmitteln();
    FreieTeilnNrSuchen();
    Setup.AnzTeilnehmer = TN.AnzTeilnehmer;
    GE = s.gruppen;
    LB = s.laufplan;
    SW.QualiTeilnNr = s.qualiTeilnNr;
    SW.QualiErgebnisListe = s.qualiListe;
    Setup.RennBenennung = s.rennName;
    Setup.QualiFertig = s.qualiFertig;
    Setup.SrFertig = s.srFertig;
    Setup.NeuerRennDatensatz = false;
    Laufsteuerung::SerieWiederaufnehmen(s.art, s.rennId, s.zähler);
    // Records beaten before the program ended wait again for the dialog;
    // the stored bests stand for the other lanes.
    const SerienRekorde &r = s.rekorde;
    // Only records flagged as new are written back; the flags for all lanes then go to the run
    // control together.
    if (r.bahnNeu)
        Laufsteuerung::BahnRekordÜbernehmen(r.bahn);
    for (int n = 1; n <= MaxSpuren; ++n)
        if (r.spurNeu[size_t(n)])
            Laufsteuerung::SpurRekordÜbernehmen(n, r.spur[size_t(n)]);
    Laufsteuerung::RekordeAlsNeuMerken(r.bahnNeu, r.rekordSpur, r.spurNeu);
    // A value that can be continued and is not at a round's final standing gets its line-up
    // marked.
    if (SerienStandImDurchgang(s))
        Aufstellung().FortsetzungVormerken();
}

bool SerienStandFortsetzbar(const SerienStand &s)
{
    const bool serie = s.art == RennArt::Serienrennen || s.art == RennArt::JederGegenJeden;
    // Example: a series kind with a record id, not in qualifying, with one heat counted
    // (laufZähler 1) or a round ended; laufZähler 0 without a round ended gives false.
    return serie && s.rennId > 0 && !s.zähler.qualiAktiv && (s.srFertig || s.zähler.laufZähler >= 1);
}

bool SerienStandImDurchgang(const SerienStand &s)
{
    return SerienStandFortsetzbar(s) && !s.srFertig;
}

std::pair<int, int> SerienStandNächsterLauf(const SerienStand &s)
{
    // Uses the value's own heat plan, not `LB`; example: laufNr 4 with 4 heats per round gives
    // heat 5 and the round after the stored one, capped at 8.
    const int lauf = s.zähler.laufNr + 1;
    int durchgang = s.zähler.durchgang;
    if (serienStandRundenwechselVor(s.zähler, lauf, s.laufplan.LäufeProDurchgang))
        durchgang = std::min(8, durchgang + 1);
    return {durchgang, lauf};
}

QByteArray SerienStandPacken(const SerienStand &s)
{
    QByteArray b;
    QDataStream d(&b, QIODevice::WriteOnly);
    // The stream version is fixed so that the encoding of strings and other types stays the same
    // across Qt defaults; unpacking sets the same one.
    d.setVersion(QDataStream::Qt_6_4);
    d << Kennung << Fassung;
    // Fixed widths for values whose C++ types could differ in size.
    d << qint64(s.rennId) << qint32(s.art) << s.rennName;
    const auto &z = s.zähler;
    d << qint32(z.durchgang) << qint32(z.laufNr) << qint32(z.laufZähler) << z.jederGegenJeden << z.qualiAktiv
      << z.neuAufgestellt << z.rennenGestartet;
    d << s.qualiFertig << s.srFertig << s.anzTeilnehmer;
    // Every entry of the array is written, used or not, with no count; the event list below writes
    // only used entries.
    for (const TeilnehmerEintrag &e : s.teilnehmer)
        eintrag<false>(d, e);
    schreiben(d, s.gruppen.Gruppen);
    d << s.gruppen.anzGruppen << s.gruppen.anzL;
    schreiben(d, s.laufplan.LaufTabelle);
    schreiben(d, s.laufplan.LaufTabelleWartend);
    schreiben(d, s.laufplan.GruppenReihenfolge);
    d << s.laufplan.LäufeProDurchgang << s.laufplan.MaxLäufe << s.laufplan.anzLäufe
      << s.laufplan.GruppeGrösserAlsSpuren;
    d << s.qualiTeilnNr;
    for (const QualiEintrag &q : s.qualiListe)
        d << q.Name << q.Zeit;
    // The count lets a reader take a settings list of another length; unpacking rejects counts
    // outside 0..1000.
    d << qint32(s.einstellungen.size());
    for (int w : s.einstellungen)
        d << qint32(w);
    d << s.rekorde.bahnNeu << qint32(s.rekorde.rekordSpur);
    serienStandRekordSchreiben(d, s.rekorde.bahn);
    for (int n = 1; n <= MaxSpuren; ++n) {
        d << s.rekorde.spurNeu[size_t(n)];
        serienStandRekordSchreiben(d, s.rekorde.spur[size_t(n)]);
    }
    // The event list: only the entries in use, with their places.
    qint32 belegt = 0;
    for (const TeilnehmerEintrag &e : s.teilnehmerGesamt)
        belegt += e.ID != 0 ? 1 : 0;
    d << belegt;
    for (size_t i = 0; i < s.teilnehmerGesamt.size(); ++i)
        if (s.teilnehmerGesamt[i].ID != 0) {
            d << qint32(i);
            eintrag<false>(d, s.teilnehmerGesamt[i]);
        }
    return b;
}

std::optional<SerienStand> SerienStandEntpacken(const QByteArray &daten)
{
    QDataStream d(daten);
    d.setVersion(QDataStream::Qt_6_4);
    qint32 kennung = 0, fassung = 0;
    d >> kennung >> fassung;
    // Both the marker and one of the two known forms must match before anything else is read.
    if (kennung != Kennung || (fassung != Fassung && fassung != FassungOhneRekorde))
        return std::nullopt;
    SerienStand s;
    qint64 id = 0;
    qint32 art = 0;
    d >> id >> art >> s.rennName;
    s.rennId = id;
    // The kind is checked to lie between `Keine` and `Center` before the cast.
    if (art < int(RennArt::Keine) || art > int(RennArt::Center))
        return std::nullopt;
    s.art = RennArt(art);
    qint32 dg = 0, lauf = 0, zähler = 0;
    auto &z = s.zähler;
    d >> dg >> lauf >> zähler >> z.jederGegenJeden >> z.qualiAktiv >> z.neuAufgestellt >> z.rennenGestartet;
    z.durchgang = dg;
    z.laufNr = lauf;
    z.laufZähler = zähler;
    d >> s.qualiFertig >> s.srFertig >> s.anzTeilnehmer;
    // Reads the same fixed number of entries that packing wrote.
    for (TeilnehmerEintrag &e : s.teilnehmer)
        eintrag<true>(d, e);
    lesen(d, s.gruppen.Gruppen);
    d >> s.gruppen.anzGruppen >> s.gruppen.anzL;
    lesen(d, s.laufplan.LaufTabelle);
    lesen(d, s.laufplan.LaufTabelleWartend);
    lesen(d, s.laufplan.GruppenReihenfolge);
    d >> s.laufplan.LäufeProDurchgang >> s.laufplan.MaxLäufe >> s.laufplan.anzLäufe
        >> s.laufplan.GruppeGrösserAlsSpuren;
    d >> s.qualiTeilnNr;
    for (QualiEintrag &q : s.qualiListe)
        d >> q.Name >> q.Zeit;
    qint32 n = 0;
    d >> n;
    if (n < 0 || n > 1000)
        return std::nullopt;
    for (qint32 i = 0; i < n; ++i) {
        qint32 w = 0;
        d >> w;
        s.einstellungen.push_back(w);
    }
    // A form 1 value keeps its records and event list at their defaults.
    if (fassung != FassungOhneRekorde) {
        qint32 rekordSpur = 0;
        d >> s.rekorde.bahnNeu >> rekordSpur;
        s.rekorde.rekordSpur = rekordSpur;
        serienStandRekordLesen(d, s.rekorde.bahn);
        for (int spur = 1; spur <= MaxSpuren; ++spur) {
            d >> s.rekorde.spurNeu[size_t(spur)];
            serienStandRekordLesen(d, s.rekorde.spur[size_t(spur)]);
        }
        qint32 belegt = 0;
        d >> belegt;
        // The count may not exceed the array, and each index is checked before it is written to.
        if (belegt < 0 || belegt > qint32(s.teilnehmerGesamt.size()))
            return std::nullopt;
        for (qint32 k = 0; k < belegt; ++k) {
            qint32 i = -1;
            d >> i;
            if (i < 0 || i >= qint32(s.teilnehmerGesamt.size()))
                return std::nullopt;
            eintrag<true>(d, s.teilnehmerGesamt[size_t(i)]);
        }
    }
    // A failed read sets the stream's status, so a short or damaged value is caught here although
    // the reads above are not checked one by one; bytes left over also reject it.
    if (d.status() != QDataStream::Ok || !d.atEnd())
        return std::nullopt;
    return s;
}

QStringList SerienStandEinstellungen()
{
    QStringList r;
    // The names come in table order, which is the order of the stored setting values.
    for (const Einstellung &e : einstellungen())
        r << QString::fromLatin1(e.name);
    return r;
}
