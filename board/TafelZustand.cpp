/*
 * Builds the compact JSON state that TafelServer compares byte for byte each tick and pushes to
 * its viewers. Every state carries mode, language, labels and track data. Mode "lauf" adds the
 * live lanes, "pause" adds the next heat's line-up and the standings, and any other mode adds the
 * last result if there is one. That result lives in letzterLauf, which TafelLaufErgebnisMerken
 * sets and TafelErgebnisVergessen clears, and it wins over the Tafel hook. Equal race data must
 * give equal bytes, or every tick counts as a change.
 */
#include "board/TafelZustand.h"

#include "race/Daten.h"
#include "race/RennAnzeige.h"
#include "race/Rennablauf.h"
#include "shell/Einstellungen.h"
#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modT.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

// Hooks of the shell; each is tested before it is called, so either may be left unset.
TafelAnbindung Tafel;

namespace {
// Result of the last heat recorded in this run; while it is set, it is shown instead of the
// LetztesErgebnis hook.
std::optional<TafelErgebnis> letzterLauf;

QString farbe(int32_t winFarbe)
{
    // Only the low 24 bits of the RGB value are kept, printed as six hex digits with leading
    // zeros, so 0x00FF00 gives "#00ff00".
    return QStringLiteral("#%1").arg(WinFarbeZuRgb(winFarbe) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString zeit(double s)
{
    // Zero, negative, or 1000 s and more give an empty cell, so a lane with no lap yet shows
    // blank.
    return s > 0 && s < 1000 ? Fmt(s, 3) : QString();
}

QJsonArray zeilenJson(const std::vector<TafelZeile> &zeilen)
{
    QJsonArray a;
    for (const TafelZeile &z : zeilen) {
        QJsonObject o{{QStringLiteral("platz"), z.platz},   {QStringLiteral("fahrer"), z.fahrer},
                      {QStringLiteral("auto"), z.auto_},    {QStringLiteral("runden"), z.runden},
                      {QStringLiteral("beste"), z.beste},   {QStringLiteral("zeit"), z.zeit}};
        // Colours are added only for rows tied to a lane; a standings row passes spur 0 and gets
        // none.
        if (z.spur > 0) {
            o.insert(QStringLiteral("spur"), z.spur);
            o.insert(QStringLiteral("farbe"), farbe(Daten.SpurFarbeHintergrund[z.spur]));
            o.insert(QStringLiteral("textfarbe"), farbe(Daten.SpurFarbeVordergrund[z.spur]));
        }
        a.append(o);
    }
    return a;
}

QJsonObject texte()
{
    using namespace zusatztext;
    struct T {
        const char *schlüssel;
        int nr;
        const char *deutsch; // while the catalogue lacks the number
    };
    // The labels go out with every state, so a change of language reaches the viewers with the
    // next state.
    static const T tabelle[] = {
        {"titel", txtTafel, "Live-Anzeigetafel"},     {"spur", txtTafelSpur, "Spur"},
        {"fahrer", txtTafelFahrer, "Fahrer"},         {"auto", txtTafelAuto, "Auto"},
        {"runden", txtTafelRunden, "Runden"},         {"letzte", txtTafelLetzte, "Letzte"},
        {"beste", txtTafelBeste, "Beste"},            {"platz", txtPos, "Pos."},
        {"abstand", txtTafelAbstand, "Abstand"},      {"rest", txtTafelRest, "Rest"},
        {"strafe", txtTafelStrafe, "Strafe"},         {"chaos", txtTafelChaos, "Chaos"},
        {"ziel", txtTafelZiel, "Ziel"},               {"start", txtStart, "Start"},
        {"naechster", txtTafelNaechsterLauf, "Nächster Lauf"}, {"stand", txtTafelStand, "Stand"},
        {"ergebnis", txtTafelLetztesErgebnis, "Letztes Ergebnis"},
        {"voll", txtTafelVoll, "Zu viele Zuschauer, bitte später noch einmal."},
    };
    QJsonObject o;
    for (const T &t : tabelle)
        o.insert(QString::fromUtf8(t.schlüssel), textOder(t.nr, t.deutsch));
    return o;
}

// The board's mode by the run phase: a heat (prepared, running, finished),
// the pause between heats of a series, or idle.
QString modus()
{
    switch (Daten.ZAblauf) {
    case Phase::Startampel:
    case Phase::RennenLäuft:
    case Phase::LaufOhneAmpel:
    case Phase::LaufOhneMessung:
    case Phase::RennenBeendet:
    case Phase::QualiFertig:
        return QStringLiteral("lauf");
    case Phase::RennenBereit:
        // Ready before the first heat, or outside a series, still shows the heat view; only
        // between heats of a series is it a pause.
        return Daten.Serienrennen && Daten.LaufZaehler > 0 ? QStringLiteral("pause") : QStringLiteral("lauf");
    default:
        return QStringLiteral("ruhe");
    }
}

// Running order: more laps first, then the earlier last crossing.
std::vector<int> reihenfolge(int spuren)
{
    std::vector<int> r;
    for (int s = 1; s <= spuren; ++s)
        r.push_back(s);
    // Stable, so lanes tied on laps and total time keep lane order; for example, laps 5, 7, 5 put
    // lane 2 first, then lanes 1 and 3 by total time.
    std::stable_sort(r.begin(), r.end(), [](int a, int b) {
        if (Daten.Runden[a] != Daten.Runden[b])
            return Daten.Runden[a] > Daten.Runden[b];
        return Daten.GesamtZeit[a] < Daten.GesamtZeit[b];
    });
    return r;
}

QJsonArray spurenJson()
{
    // Clamped to at least one lane, so folge is never empty and front() below is valid.
    const int spuren = std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren);
    const std::vector<int> folge = reihenfolge(spuren);
    ProSpur<int> platz{};
    for (size_t i = 0; i < folge.size(); ++i)
        platz[folge[i]] = Daten.Runden[folge[i]] > 0 ? int(i) + 1 : 0;
    const int erster = folge.front();
    QJsonArray a;
    for (int s = 1; s <= spuren; ++s) {
        const int k = Daten.Runden[s];
        QString abstand;
        // No gap for the leader or a lane without laps. With the leader on 10 laps and this lane
        // on 8, the gap reads "+2 Runden"; on the same lap, it is the difference in total time
        // through Fmt with 3.
        if (k > 0 && platz[s] > 1) {
            const int zurück = Daten.Runden[erster] - k;
            abstand = zurück > 0 ? QStringLiteral("+%1 %2").arg(zurück).arg(textOder(zusatztext::txtTafelRunden, "Runden"))
                                 : QStringLiteral("+") + Fmt(Daten.GesamtZeit[s] - Daten.GesamtZeit[erster], 3);
        }
        // RundenDaten is indexed by lap number; the size check stops a lap count ahead of the
        // recorded laps from reading past the end.
        const double letzte = k > 0 && size_t(k) < Daten.RundenDaten[s].size() ? Daten.RundenDaten[s][size_t(k)].Zeit : 0;
        // 2 when a penalty is active, 1 when one is pending, 0 otherwise.
        const int strafe = Daten.StrafeAktiv[s] ? 2 : Daten.StrafeAnstehend[s] ? 1 : 0;
        // chaosrunde reads lap k only when letzte is positive, which the size check above allows
        // only for a lap that exists.
        a.append(QJsonObject{
            {QStringLiteral("spur"), s},
            {QStringLiteral("name"), Daten.SpurBezeichnung[s]},
            {QStringLiteral("farbe"), farbe(Daten.SpurFarbeHintergrund[s])},
            {QStringLiteral("textfarbe"), farbe(Daten.SpurFarbeVordergrund[s])},
            {QStringLiteral("fahrer"), Daten.FahrerName[s]},
            {QStringLiteral("auto"), Daten.AutoName[s]},
            {QStringLiteral("runden"), QString::number(k)},
            {QStringLiteral("letzte"), zeit(letzte)},
            {QStringLiteral("beste"), zeit(Daten.BestRunde[s])},
            {QStringLiteral("platz"), platz[s] > 0 ? QString::number(platz[s]) : QString()},
            {QStringLiteral("abstand"), abstand},
            {QStringLiteral("strafe"), strafe},
            {QStringLiteral("fruehstart"), Daten.FruehstartGemacht[s]},
            {QStringLiteral("chaosrunde"), k > 0 && letzte > 0 && Daten.RundenDaten[s][size_t(k)].Chaos},
            {QStringLiteral("fertig"), Daten.SpurFertig[s]},
        });
    }
    return a;
}

std::optional<TafelSerienStand> serienStand()
{
    // A hook that is set but returns nothing falls back to the race state below, just like an
    // unset one.
    if (Tafel.SerienStand)
        if (auto s = Tafel.SerienStand())
            return s;
    // Without the series: the names the race state holds for the next
    // heat, and the running order by average.
    TafelSerienStand s;
    // The title is the number of the next heat, one past the heats counted so far.
    s.titel = QString::number(Daten.LaufZaehler + 1);
    for (int spur = 1; spur <= std::clamp<int>(frmA.AnzahlSpuren, 1, MaxSpuren); ++spur)
        s.aufstellung.push_back({QString(), spur, Daten.FahrerName[spur], Daten.AutoName[spur], {}, {}, {}});
    // Standings start at index 1; bounding by both StandAnzahl and the vector size keeps the loop
    // inside Stand, and an empty Stand gives no rows.
    for (int i = 1; i <= std::min<int>(Daten.StandAnzahl, int(Daten.Stand.size()) - 1); ++i) {
        const StandSatz &z = Daten.Stand[size_t(i)];
        s.stand.push_back({QString::number(z.Platz), 0, z.Fahrer, {}, QString::number(z.RundenJetzt),
                           zeit(z.Schnitt), {}});
    }
    return s;
}

std::optional<TafelErgebnis> ergebnis()
{
    if (letzterLauf)
        return letzterLauf;
    if (Tafel.LetztesErgebnis)
        return Tafel.LetztesErgebnis();
    return std::nullopt;
}
} // namespace

void TafelLaufErgebnisMerken(const LaufErgebnis &e)
{
    std::vector<const SpurErgebnis *> folge;
    for (const SpurErgebnis &s : e.spuren)
        folge.push_back(&s);
    // Same order as the live board: more laps first, then the lower total time, with ties keeping
    // the order of e.spuren.
    std::stable_sort(folge.begin(), folge.end(), [](const SpurErgebnis *a, const SpurErgebnis *b) {
        if (a->runden != b->runden)
            return a->runden > b->runden;
        return a->gesamtZeit < b->gesamtZeit;
    });
    TafelErgebnis r;
    r.titel = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    for (size_t i = 0; i < folge.size(); ++i) {
        const SpurErgebnis &s = *folge[i];
        // The pointers into e.spuren are used only inside this call; the row fields are copied
        // into r.
        r.zeilen.push_back({QString::number(i + 1), s.spur, s.fahrer, s.auto_, QString::number(s.runden),
                            zeit(s.bestRunde), GesamtZeitText(s.gesamtZeit)});
    }
    letzterLauf = std::move(r);
}

void TafelErgebnisVergessen()
{
    letzterLauf.reset();
}

QByteArray TafelZustandJson()
{
    QJsonObject o;
    const QString m = modus();
    o.insert(QStringLiteral("modus"), m);
    o.insert(QStringLiteral("sprache"), modT::SprachCode());
    o.insert(QStringLiteral("texte"), texte());
    o.insert(QStringLiteral("bahn"), Anzeige.Bahndaten);
    // Only the heat view carries the live fields; hidden ones go out as empty strings rather than
    // being left out.
    if (m == QLatin1String("lauf")) {
        o.insert(QStringLiteral("vorgabe"), Anzeige.VorgabeSichtbar ? Anzeige.Vorgabe : QString());
        o.insert(QStringLiteral("rest"), Anzeige.ZeitDauerSichtbar ? Anzeige.ZeitDauer : QString());
        o.insert(QStringLiteral("uhr"), Anzeige.restSichtbar ? Anzeige.rest : QString());
        o.insert(QStringLiteral("chaos"), RennFenster.ChaosAktiv || RennFenster.ChaosIstAktiv || Daten.ChaosExternAktiv);
        QJsonArray ampel;
        for (int i = 1; i <= 5; ++i)
            ampel.append(bool(Daten.AmpelLampe[size_t(i)]));
        o.insert(QStringLiteral("ampel"), ampel);
        o.insert(QStringLiteral("startablauf"), Daten.ZAblauf == Phase::Startampel || Daten.StartAblaufAktiv);
        o.insert(QStringLiteral("ziel"), Daten.RennFertig);
        o.insert(QStringLiteral("spuren"), spurenJson());
    } else if (m == QLatin1String("pause")) {
        if (const auto s = serienStand()) {
            o.insert(QStringLiteral("lauftitel"), s->titel);
            o.insert(QStringLiteral("aufstellung"), zeilenJson(s->aufstellung));
            o.insert(QStringLiteral("stand"), zeilenJson(s->stand));
        }
    } else if (const auto e = ergebnis()) {
        o.insert(QStringLiteral("ergebnistitel"), e->titel);
        o.insert(QStringLiteral("ergebnis"), zeilenJson(e->zeilen));
        o.insert(QStringLiteral("ziel"), letzterLauf.has_value());
    }
    // QJsonObject keeps its keys sorted, so equal states serialize to equal bytes.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
