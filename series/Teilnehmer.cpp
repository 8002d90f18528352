/*
 * Keeps the program's one participant list `TN`, whose slots 1..MaxTeilnehmer are free while their
 * ID is 0, and handles adding, deleting, counting, compacting and finding entries by ID. It also
 * keeps two further copies of the list: `TeilnehmerGesamt`, which collects participants across
 * races, and `TeilnehmerAlt`, a backup that `TeilnehmerDatenZurückholen` copies back by ID. The
 * per-round fields are cleared one round at a time through `rundeNull`, and the sums are cleared
 * separately. `SerienTeilnehmerliste` gives the driver window this same list, and the dump
 * functions write the qualifying fields as text lines.
 */
#include "series/Teilnehmer.h"

#include "race/Daten.h"
#include "shell/modError.h"

TeilnehmerDaten TN;

namespace {
const QString tagTeilnehmer = QStringLiteral("Daten.");

// Sets round `d` of a per-round field back to its default value; a `d` outside 1..MaxDurchgänge
// leaves the field unchanged.
template <class T> void rundeNull(ProDurchgang<T> &a, int d)
{
    if (d >= 1 && d <= MaxDurchgänge)
        a[size_t(d)] = T{};
}
} // namespace

void TeilnehmerEintrag::serienfelderLöschen(int d)
{
    rundeNull(ZeitLaufMerker, d);
    rundeNull(RundenDurchgang, d);
    rundeNull(RangDurchgang, d);
    rundeNull(RundenDurchgangNeu, d);
    rundeNull(Reserve1, d);
    rundeNull(RundenLaufMerker, d);
    rundeNull(ZeitDurchgang, d);
    rundeNull(ZeitDurchgangNeu, d);
    rundeNull(RangDurchgang2, d);
    rundeNull(Reserve2, d);
}

void TeilnehmerEintrag::qualifelderLöschen(int d)
{
    rundeNull(QGefahren, d);
    rundeNull(QErgebnis, d);
    rundeNull(QErgTmp, d);
    rundeNull(QRang, d);
    rundeNull(QRangTemp, d);
}

void TeilnehmerEintrag::summenLöschen()
{
    SummeZeit = 0;
    SummeRunden = 0;
    Gesamtrang = 0;
    Reserve3 = 0;
    Fahrzeit = 0;
}

// Returns the lowest slot whose ID is 0 and stores it in `TN.FreieTeilnNr`; it returns 0 when
// every slot is taken.
int16_t FreieTeilnNrSuchen()
{
    TN.FreieTeilnNr = 0;
    for (int i = 1; i <= MaxTeilnehmer; ++i)
        if (TN.Teilnehmer[size_t(i)].ID == 0) {
            TN.FreieTeilnNr = int16_t(i);
            break;
        }
    return TN.FreieTeilnNr;
}

bool TeilnEintragen(int16_t &index, int16_t id, const QString &name)
{
    bool geschrieben = false;
    sicher(tagTeilnehmer + QStringLiteral("TeilnEintragen "), [&] {
        // When `index` refers to `TN.FreieTeilnNr`, as it does in `eintragen`, this search updates
        // it through the reference before the check below.
        FreieTeilnNrSuchen();
        // A full list gives index 0: the participant is not added.
        if (!TeilnIndexGültig(index))
            return;
        TeilnehmerEintrag &t = TN.Teilnehmer[size_t(index)];
        t.ID = id;
        t.Name = name;
        t.Gruppe = 0;
        t.anzLäufe = 0;
        // A slot that is reused must not keep the rounds and sums of the participant who had it
        // before.
        for (int d = 1; d <= MaxDurchgänge; ++d)
            t.serienfelderLöschen(d);
        t.summenLöschen();
        geschrieben = true;
    });
    return geschrieben;
}

int16_t AnzTeilnErmitteln()
{
    int n = 0;
    for (int i = 1; i <= MaxTeilnehmer; ++i)
        if (TN.Teilnehmer[size_t(i)].ID != 0)
            ++n;
    TN.AnzTeilnehmer = int16_t(n);
    return TN.AnzTeilnehmer;
}

void EinTeilnLöschen(int index)
{
    if (TeilnIndexGültig(index))
        TN.Teilnehmer[size_t(index)] = TeilnehmerEintrag();
}

// An ID that is not in the list only leads to `AnzTeilnehmer` being counted again.
void TeilnehmerLöschen(int16_t id)
{
    const int i = TeilnIndexVonId(id);
    if (i > 0)
        EinTeilnLöschen(i);
    else
        AnzTeilnErmitteln();
}

void AlleTeilnehmerLöschen()
{
    for (int i = 1; i <= MaxTeilnehmer; ++i)
        EinTeilnLöschen(i);
    AnzTeilnErmitteln();
}

bool PrüfeEintragVorhanden(int16_t id)
{
    TN.EintragVorhanden = TeilnIndexVonId(id) > 0;
    return TN.EintragVorhanden;
}

// Copies each participant into `TeilnehmerGesamt`, overwriting every slot that has the same ID. A
// participant not found there goes into the first slot with ID 0, and is left out when no such
// slot is free.
void TeilnGesamtEintragen()
{
    sicher(tagTeilnehmer + QStringLiteral("TeilnGesamtEintragen "), [] {
        for (int i = 1; i <= MaxTeilnehmer; ++i) {
            const TeilnehmerEintrag &t = TN.Teilnehmer[size_t(i)];
            if (t.ID <= 0)
                continue;
            bool gefunden = false;
            for (int g = 1; g <= MaxTeilnehmer; ++g)
                if (TN.TeilnehmerGesamt[size_t(g)].ID == t.ID) {
                    TN.TeilnehmerGesamt[size_t(g)] = t;
                    gefunden = true;
                }
            if (gefunden)
                continue;
            for (int g = 1; g <= MaxTeilnehmer; ++g)
                if (TN.TeilnehmerGesamt[size_t(g)].ID == 0) {
                    TN.TeilnehmerGesamt[size_t(g)] = t;
                    break;
                }
        }
    });
}

void TeilnGesamtLöschen()
{
    for (int g = 1; g <= MaxTeilnehmer; ++g)
        TN.TeilnehmerGesamt[size_t(g)] = TeilnehmerEintrag();
}

void TeilnehmerNeuesRennen()
{
    for (int i = 1; i <= MaxTeilnehmer; ++i) {
        TeilnehmerEintrag &t = TN.Teilnehmer[size_t(i)];
        for (int d = 1; d <= MaxDurchgänge; ++d)
            t.serienfelderLöschen(d);
        t.summenLöschen();
    }
}

void TeilnehmerQualiLöschen()
{
    for (int i = 1; i <= MaxTeilnehmer; ++i)
        for (int d = 1; d <= MaxDurchgänge; ++d)
            TN.Teilnehmer[size_t(i)].qualifelderLöschen(d);
}

// Only slots 1..AnzTeilnehmer are cleared, so this expects the list to be compacted. Qualifying
// results of the round are kept while `TN.QualiDatenVorhanden` is set.
void TeilnehmerSerieZurücksetzen(int durchgang)
{
    for (int i = 1; i <= TN.AnzTeilnehmer && i <= MaxTeilnehmer; ++i) {
        TeilnehmerEintrag &t = TN.Teilnehmer[size_t(i)];
        t.anzLäufe = 0;
        t.Gruppe = 0;
        if (!TN.QualiDatenVorhanden)
            t.qualifelderLöschen(durchgang);
        t.serienfelderLöschen(durchgang);
    }
}

// Moves the used slots to the front and keeps their order. For example, IDs in slots 2 and 5 end
// up in slots 1 and 2, and the function returns 2.
int TeilnehmerZusammenschieben()
{
    TeilnehmerFeld neu;
    int n = 0;
    for (int i = 1; i <= MaxTeilnehmer; ++i)
        if (TN.Teilnehmer[size_t(i)].ID != 0)
            neu[size_t(++n)] = TN.Teilnehmer[size_t(i)];
    TN.Teilnehmer = neu;
    TN.AnzTeilnehmer = int16_t(n);
    return n;
}

// ID 0 returns 0 at once, so a free slot never counts as a match; otherwise the first slot with
// this ID is returned.
int TeilnIndexVonId(int16_t id)
{
    if (id == 0)
        return 0;
    for (int i = 1; i <= MaxTeilnehmer; ++i)
        if (TN.Teilnehmer[size_t(i)].ID == id)
            return i;
    return 0;
}

QStringList TeilnehmerNamen()
{
    QStringList r;
    for (int i = 1; i <= MaxTeilnehmer; ++i)
        if (TN.Teilnehmer[size_t(i)].ID > 0)
            r << TN.Teilnehmer[size_t(i)].Name;
    return r;
}

void TeilnehmerSichern()
{
    TN.TeilnehmerAlt = TN.Teilnehmer;
}

// Each backed-up entry replaces the current entry with the same ID. Participants added after the
// backup stay as they are, and participants deleted since then are not brought back.
void TeilnehmerDatenZurückholen()
{
    for (int a = 1; a <= MaxTeilnehmer; ++a) {
        const TeilnehmerEintrag &alt = TN.TeilnehmerAlt[size_t(a)];
        if (alt.ID < 1)
            continue;
        for (int i = 1; i <= MaxTeilnehmer; ++i)
            if (TN.Teilnehmer[size_t(i)].ID == alt.ID)
                TN.Teilnehmer[size_t(i)] = alt;
    }
}

// ------------------------------------------------------------------ the driver window's view

QList<StammAnbindung::Teilnehmer> SerienTeilnehmerliste::einträge() const
{
    QList<StammAnbindung::Teilnehmer> r;
    for (int i = 1; i <= MaxTeilnehmer; ++i) {
        const TeilnehmerEintrag &t = TN.Teilnehmer[size_t(i)];
        if (t.ID > 0)
            r << StammAnbindung::Teilnehmer{t.ID, t.Name};
    }
    return r;
}

void SerienTeilnehmerliste::alleLoeschen()
{
    AlleTeilnehmerLöschen();
}

void SerienTeilnehmerliste::eintragen(qint64 id, const QString &name)
{
    // Driver ids are int16 in the list; an id beyond that cannot be a participant.
    if (id < 1 || id > INT16_MAX) {
        modError::melden(tagTeilnehmer + QStringLiteral("TeilnEintragen "),
                         QStringLiteral("Fahrer-ID ausserhalb: ") + name, 6);
        return;
    }
    FreieTeilnNrSuchen();
    // `TN.FreieTeilnNr` is passed by reference, so the search inside `TeilnEintragen` sets the
    // slot that is used.
    TeilnEintragen(TN.FreieTeilnNr, int16_t(id), name);
    AnzTeilnErmitteln();
}

void SerienTeilnehmerliste::sichern()
{
    TeilnehmerSichern();
}

bool SerienTeilnehmerliste::rundeGelaufen() const
{
    // The list counts as having run a round once `Daten.Durchgang` has reached 1.
    return Daten.Durchgang >= 1;
}

void SerienTeilnehmerliste::sicherungZurueckholen()
{
    TeilnehmerDatenZurückholen();
    AnzTeilnErmitteln();
}

SerienTeilnehmerliste &serienTeilnehmerliste()
{
    static SerienTeilnehmerliste l;
    return l;
}

// ------------------------------------------------------------------ dump

namespace {
// Pads with leading zeros to two digits, so 7 becomes "07"; `drei` pads to three digits, so 12
// becomes "012".
QString zwei(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}
QString drei(int v)
{
    return QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0'));
}
// Writes three decimals with a point, so 1.5 becomes "1.500".
QString komma3(double v)
{
    return QString::number(v, 'f', 3);
}
} // namespace

QStringList TeilnehmerDumpZeilen(int /*durchgang*/)
{
    QStringList z;
    z << QStringLiteral("Anzahl Teilnehmer: ") + QString::number(TN.AnzTeilnehmer);
    for (int i = 1; i <= TN.AnzTeilnehmer && i <= MaxTeilnehmer; ++i) {
        const TeilnehmerEintrag &t = TN.Teilnehmer[size_t(i)];
        z << QStringLiteral("ID: ") + zwei(t.ID) + QStringLiteral(" ,Name: ")
                 + t.Name.leftJustified(21, QLatin1Char(' '));
        z << QStringLiteral("Gruppe: ") + zwei(t.Gruppe) + QStringLiteral(" ,anzLäufe: ") + drei(t.anzLäufe);
        for (int d = 1; d <= MaxDurchgänge; ++d) {
            const QString gefahren = t.QGefahren[size_t(d)] != 0 ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
            z << QStringLiteral("Durchgang: ") + zwei(d) + QStringLiteral(" ,Q-Gefahren: ")
                     + gefahren.leftJustified(10, QLatin1Char(' ')) + QStringLiteral(" ,Q-Ergebnis: ")
                     + komma3(t.QErgebnis[size_t(d)]) + QStringLiteral(" ,Q-ErgTmp: ") + komma3(t.QErgTmp[size_t(d)])
                     + QStringLiteral(" ,Q-Rang: ") + zwei(t.QRang[size_t(d)]) + QStringLiteral(" ,Q-RangTemp: ")
                     + zwei(t.QRangTemp[size_t(d)]);
        }
    }
    return z;
}

void KeineQualidatenMelden(const QString &tagText, int durchgang)
{
    // The dump request is raised only for this one `FehlerEintragen` call and is lowered again
    // right after it.
    modError::dumpAngefordert = true;
    FehlerText = tagText + QStringLiteral("kein Qualidaten:  RennNr: ") + QString::number(durchgang);
    FehlerEintragen();
    modError::dumpAngefordert = false;
}
