#include "series/SerienStand.h"

#include "series/RennSetup.h"
#include "shell/Einstellungen.h"

#include <QDataStream>
#include <QIODevice>

namespace {
// Raised whenever the packed form changes; an older value is not read.
constexpr qint32 Kennung = 0x5A535354; // "ZSST"
constexpr qint32 Fassung = 1;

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
} // namespace

SerienStand SerienStandErfassen()
{
    SerienStand s;
    s.rennId = RennAbend().rennId();
    s.art = RennAbend().art();
    s.rennName = Setup.RennBenennung;
    s.zähler = Laufsteuerung::AktuelleSerienZähler();
    s.qualiFertig = Setup.QualiFertig;
    s.srFertig = Setup.SrFertig;
    s.anzTeilnehmer = TN.AnzTeilnehmer;
    s.teilnehmer = TN.Teilnehmer;
    s.gruppen = GE;
    s.laufplan = LB;
    s.qualiTeilnNr = SW.QualiTeilnNr;
    s.qualiListe = SW.QualiErgebnisListe;
    for (const Einstellung &e : einstellungen())
        s.einstellungen.push_back(e.zahl ? int(frmA.*e.zahl) : int(frmA.*e.schalter));
    return s;
}

void SerienStandHerstellen(const SerienStand &s)
{
    const auto &e = einstellungen();
    for (size_t i = 0; i < e.size() && i < s.einstellungen.size(); ++i) {
        if (e[i].zahl)
            frmA.*e[i].zahl = int16_t(s.einstellungen[i]);
        else
            frmA.*e[i].schalter = s.einstellungen[i] != 0;
    }
    TN.Teilnehmer = s.teilnehmer;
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
}

QByteArray SerienStandPacken(const SerienStand &s)
{
    QByteArray b;
    QDataStream d(&b, QIODevice::WriteOnly);
    d.setVersion(QDataStream::Qt_6_4);
    d << Kennung << Fassung;
    d << qint64(s.rennId) << qint32(s.art) << s.rennName;
    const auto &z = s.zähler;
    d << qint32(z.durchgang) << qint32(z.laufNr) << qint32(z.laufZähler) << z.jederGegenJeden << z.qualiAktiv
      << z.neuAufgestellt << z.rennenGestartet;
    d << s.qualiFertig << s.srFertig << s.anzTeilnehmer;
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
    d << qint32(s.einstellungen.size());
    for (int w : s.einstellungen)
        d << qint32(w);
    return b;
}

std::optional<SerienStand> SerienStandEntpacken(const QByteArray &daten)
{
    QDataStream d(daten);
    d.setVersion(QDataStream::Qt_6_4);
    qint32 kennung = 0, fassung = 0;
    d >> kennung >> fassung;
    if (kennung != Kennung || fassung != Fassung)
        return std::nullopt;
    SerienStand s;
    qint64 id = 0;
    qint32 art = 0;
    d >> id >> art >> s.rennName;
    s.rennId = id;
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
    if (d.status() != QDataStream::Ok || !d.atEnd())
        return std::nullopt;
    return s;
}

QStringList SerienStandEinstellungen()
{
    QStringList r;
    for (const Einstellung &e : einstellungen())
        r << QString::fromLatin1(e.name);
    return r;
}
