/*
 * Keeps results that could not be stored in the race database so that they are not lost. Speichern
 * tries AuftragSpeichern first. On failure, the order gets a UUID mark, is written as a JSON side
 * file into the Ungespeichert folder, is appended to the in-memory list, and the user is asked
 * through Melden whether to keep it, save it elsewhere or retry. The list is worked off front to
 * back by verwahrAlleSpeichern before every new store and on every retry, so kept results are
 * stored in the order they failed, and each success deletes its side files. At start, Anbieten
 * scans the data folder and the last chosen folder for side files not in the list and offers them
 * oldest first. Packen and Entpacken define the version 1 JSON format, Csv writes a readable copy,
 * and LaufAbbruchSichern keeps a heat broken off while running.
 */
#include "results/Verwahrung.h"

#include "race/Daten.h"
#include "race/Rennabend.h"
#include "race/Rennablauf.h"
#include "series/SerienStand.h"
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace Verwahrung {
// All three connections are declared optional. Melden and OrdnerWählen are called through oder
// with a value to use in their place; Mitteilen is called directly.
Anschluss<Wahl(const QString &text)> Melden{"Verwahrung.Melden", AnschlussBasis::optional};
Anschluss<QString(const QString &titel)> OrdnerWählen{"Verwahrung.OrdnerWählen", AnschlussBasis::optional};
Anschluss<void(const QString &text)> Mitteilen{"Verwahrung.Mitteilen", AnschlussBasis::optional};

namespace {
using Auswertung::Auftragsart;
using Auswertung::AuftragSpeichern;
using Auswertung::RennKopf;
using Auswertung::SerienLauf;
using Auswertung::SerienTeilnehmer;
using Auswertung::Speicherauftrag;
using Auswertung::Umstände;
using Auswertung::UmständeJetzt;

const QString TAG_VERWAHRUNG = QStringLiteral("Verwahrung.");
// Entpacken accepts only a file whose "format" is this name and whose "version" is 1.
// verwahrFinden looks only at files named "Ergebnis *" with this ending.
const QString VERWAHRUNG_FORMAT = QStringLiteral("Torvex-Ergebnis");
const QString VERWAHRUNG_ENDUNG = QStringLiteral(".json");

std::vector<Verwahrt> &verwahrListe()
{
    // The list lives in memory for the program run and keeps the failing order. Its front is
    // always the next one tried, and it is gone at exit unless side files were written.
    static std::vector<Verwahrt> l;
    return l;
}

// The folder chosen last for "save elsewhere" (settings, section
// Allgemein), looked at by the next start too.
QString verwahrAnderswoOrdner()
{
    return Einstellungsspeicher::lesen(frmA.strqzlini, QStringLiteral("Allgemein"),
                                       QStringLiteral("UngespeichertAnderswo"), QString());
}

QString verwahrMeldung(int nr, const char *ersatz)
{
    // The catalogue message in the current language, then by language code, then the German
    // fallback.
    QString t = modT::meldung(nr);
    if (t.isEmpty())
        t = modT::MeldungLesen(nr, modT::SprachCode());
    return t.isEmpty() ? QString::fromUtf8(ersatz) : t;
}

// --- JSON ----------------------------------------------------------------

QJsonObject verwahrKopfJson(const RennKopf &k)
{
    // verwahrKopfAus reads a missing key as empty or 0.
    return QJsonObject{{QStringLiteral("name"), k.name},
                       {QStringLiteral("rennmodus"), k.rennmodus},
                       {QStringLiteral("renntyp"), k.renntyp},
                       {QStringLiteral("vorgabe"), k.vorgabe},
                       {QStringLiteral("vorgabedauer"), k.vorgabedauer},
                       {QStringLiteral("anzTeilnehmer"), k.anzTeilnehmer}};
}

RennKopf verwahrKopfAus(const QJsonObject &o)
{
    RennKopf k;
    k.name = o.value(QStringLiteral("name")).toString();
    k.rennmodus = o.value(QStringLiteral("rennmodus")).toString();
    k.renntyp = o.value(QStringLiteral("renntyp")).toString();
    k.vorgabe = o.value(QStringLiteral("vorgabe")).toString();
    k.vorgabedauer = o.value(QStringLiteral("vorgabedauer")).toInt();
    k.anzTeilnehmer = o.value(QStringLiteral("anzTeilnehmer")).toInt();
    return k;
}

QJsonObject verwahrSpurJson(const SpurErgebnis &s)
{
    QJsonArray runden;
    for (const RundenSatz &r : s.rundenDaten)
        runden.append(QJsonArray{r.Runde, r.Zeit, r.Chaos});
    return QJsonObject{{QStringLiteral("spur"), s.spur},
                       {QStringLiteral("fahrer"), s.fahrer},
                       {QStringLiteral("auto"), s.auto_},
                       {QStringLiteral("runden"), s.runden},
                       {QStringLiteral("rundenDaten"), runden},
                       {QStringLiteral("rundenGewertet"), s.rundenGewertet},
                       {QStringLiteral("bestRunde"), s.bestRunde},
                       {QStringLiteral("bestRundeNr"), s.bestRundeNr},
                       {QStringLiteral("gesamtZeit"), s.gesamtZeit},
                       {QStringLiteral("endZeit"), s.endZeit},
                       {QStringLiteral("strecke"), s.strecke},
                       {QStringLiteral("vDurchschnitt"), s.vDurchschnitt},
                       {QStringLiteral("vMasstab"), s.vMasstab},
                       {QStringLiteral("platzierung"), s.platzierung}};
}

std::optional<SpurErgebnis> verwahrSpurAus(const QJsonObject &o)
{
    SpurErgebnis s;
    s.spur = o.value(QStringLiteral("spur")).toInt();
    // One bad lane makes the whole order unreadable: a lane number outside 1 to MaxSpuren, a lap
    // entry that is not three long, or negative laps. Missing keys get rundenGewertet -1,
    // bestRunde 10000, and 0 or empty for the rest.
    if (s.spur < 1 || s.spur > MaxSpuren)
        return std::nullopt;
    s.fahrer = o.value(QStringLiteral("fahrer")).toString();
    s.auto_ = o.value(QStringLiteral("auto")).toString();
    s.runden = o.value(QStringLiteral("runden")).toInt();
    for (const QJsonValue &v : o.value(QStringLiteral("rundenDaten")).toArray()) {
        const QJsonArray r = v.toArray();
        if (r.size() != 3)
            return std::nullopt;
        s.rundenDaten.push_back(RundenSatz{int32_t(r[0].toInt()), r[1].toDouble(), r[2].toBool()});
    }
    if (s.runden < 0)
        return std::nullopt;
    s.rundenGewertet = o.value(QStringLiteral("rundenGewertet")).toDouble(-1);
    s.bestRunde = o.value(QStringLiteral("bestRunde")).toDouble(10000);
    s.bestRundeNr = o.value(QStringLiteral("bestRundeNr")).toInt();
    s.gesamtZeit = o.value(QStringLiteral("gesamtZeit")).toDouble();
    s.endZeit = o.value(QStringLiteral("endZeit")).toDouble();
    s.strecke = o.value(QStringLiteral("strecke")).toDouble();
    s.vDurchschnitt = o.value(QStringLiteral("vDurchschnitt")).toDouble();
    s.vMasstab = o.value(QStringLiteral("vMasstab")).toDouble();
    s.platzierung = o.value(QStringLiteral("platzierung")).toString();
    return s;
}

QString verwahrArtName(Auftragsart a)
{
    // These strings are the "art" values on disk; Entpacken compares against the same function, so
    // the two stay in step.
    switch (a) {
    case Auftragsart::Serienlauf:
        return QStringLiteral("Serienlauf");
    case Auftragsart::AbgebrochenerLauf:
        return QStringLiteral("AbgebrochenerLauf");
    case Auftragsart::Einzelrennen:
        break;
    }
    return QStringLiteral("Einzelrennen");
}

// --- files ---------------------------------------------------------------

// Writes `daten` to `pfad` whole or not at all.
bool verwahrDateiSchreiben(const QString &pfad, const QByteArray &daten, QString *fehler)
{
    // QSaveFile writes to a temporary file and replaces `pfad` only on commit. A failed open, a
    // short write or a failed commit leaves any earlier file untouched, and the error text goes to
    // `fehler`.
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(daten) != daten.size() || !f.commit()) {
        if (fehler)
            *fehler = f.errorString();
        return false;
    }
    return true;
}

QString verwahrDateiName(const QString &ordner, const Speicherauftrag &a, const QString &endung)
{
    // The name comes from the order's time, or from now when the time is unset. A name already
    // taken in that folder gets " (2)", " (3)" and so on, checked for the given ending only.
    const QString stamm = QStringLiteral("Ergebnis ")
                          + (a.zeitpunkt.isValid() ? a.zeitpunkt : QDateTime::currentDateTime())
                                .toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString pfad = QDir(ordner).filePath(stamm + endung);
    for (int n = 2; QFileInfo::exists(pfad); ++n)
        pfad = QDir(ordner).filePath(stamm + QStringLiteral(" (%1)").arg(n) + endung);
    return pfad;
}

// The side file of `v` in `ordner` (created when missing); its path, or
// empty (the reason in `fehler`, logged).
QString verwahrIn(const QString &ordner, const Verwahrt &v, QString *fehler)
{
    QString f;
    // Both a folder that cannot be created and a failed write are logged with code 75, handed to
    // `fehler`, and return an empty path.
    if (!QDir().mkpath(ordner)) {
        f = QStringLiteral("Ordner kann nicht angelegt werden: ") + ordner;
    } else {
        const QString pfad = verwahrDateiName(ordner, v.auftrag, VERWAHRUNG_ENDUNG);
        if (verwahrDateiSchreiben(pfad, Packen(v.auftrag, v.kennung), &f))
            return pfad;
    }
    modError::melden(TAG_VERWAHRUNG + QStringLiteral("Sichern "), f, 75);
    if (fehler)
        *fehler = f;
    return QString();
}

void verwahrDateienLöschen(const QStringList &dateien)
{
    // Files already gone are skipped; a removal that fails is logged and the loop goes on.
    for (const QString &d : dateien)
        if (QFileInfo::exists(d) && !QFile::remove(d))
            modError::melden(TAG_VERWAHRUNG + QStringLiteral("Loeschen "), QStringLiteral("nicht gelöscht: ") + d, 75);
}

// A kept series heat goes under the record its race has been given since
// (the heat was the first of its series, or the record came with a later
// heat stored before it).
void verwahrRennIdErgänzen(Speicherauftrag &a)
{
    // Applies only to a series heat without a record, of the race still being run, and only once
    // the race night has a record.
    if (a.art == Auftragsart::Serienlauf && a.rennId <= 0 && a.lauf.rennNr == RennAbend().rennNr()
        && RennAbend().rennId() > 0)
        a.rennId = RennAbend().rennId();
}

void verwahrNachDemSpeichern(const Speicherauftrag &a, qint64 id)
{
    // The reverse direction: when a stored series heat was the first of its race to get a record,
    // the race night takes that id, so later heats of that race go under it.
    if (a.art == Auftragsart::Serienlauf && id > 0 && a.lauf.rennNr == RennAbend().rennNr()
        && RennAbend().rennId() <= 0)
        RennAbend().RennIdVergeben(id);
}

QString verwahrMeldungsText(const Verwahrt &v)
{
    const QString datei = v.dateien.isEmpty() ? QString() : QDir::toNativeSeparators(v.dateien.first());
    // Two texts. Without a side file, the user is urged to save elsewhere; with one, the first
    // file is named. Both start with Beschreibung.
    QString t = v.dateien.isEmpty()
                    ? verwahrMeldung(zusatzmeldung::mldVerwahrtNurImSpeicher,
                                     "Die Ergebnisse konnten nicht gespeichert werden: %1\n\nTorvex hält sie bereit "
                                     "und versucht es beim nächsten Speichern wieder. Auch die Sicherungsdatei konnte "
                                     "nicht geschrieben werden: wählen Sie „Anderswo sichern …“, sonst gehen sie mit "
                                     "dem Ende von Torvex verloren.")
                          .arg(v.grund)
                    : verwahrMeldung(zusatzmeldung::mldVerwahrt,
                                     "Die Ergebnisse konnten nicht gespeichert werden: %1\n\nSie sind nicht "
                                     "verloren: Torvex hält sie bereit, versucht es beim nächsten Speichern wieder "
                                     "und bietet sie beim nächsten Start an. Gesichert in:\n%2")
                          .arg(v.grund, datei);
    return Beschreibung(v.auftrag) + QStringLiteral("\n\n") + t;
}

// "Anderswo sichern": the side file and a CSV file into a folder the user
// chooses; the folder is remembered for the next start.
void verwahrAnderswo(Verwahrt &v)
{
    const QString ordner = OrdnerWählen.oder(
        QString(), verwahrMeldung(zusatzmeldung::mldVerwahrungAnderswo, "Anderswo sichern …"));
    // An empty folder, from a cancel or from no attached connection, leaves everything as it was.
    if (ordner.isEmpty())
        return;
    QString fehler;
    const QString pfad = verwahrIn(ordner, v, &fehler);
    const QString csv = verwahrDateiName(ordner, v.auftrag, QStringLiteral(".csv"));
    // Only when both the JSON and the CSV file are written is the JSON path added to the side
    // files and the folder remembered; otherwise the error is passed on through Mitteilen.
    if (pfad.isEmpty() || !verwahrDateiSchreiben(csv, Csv(v.auftrag), &fehler)) {
        Mitteilen(verwahrMeldung(zusatzmeldung::mldVerwahrtNurImSpeicher, "%1").arg(fehler));
        return;
    }
    v.dateien << pfad;
    // The absolute path is stored, so verwahrFinden also scans this folder at the next start.
    Einstellungsspeicher::schreiben(frmA.strqzlini, QStringLiteral("Allgemein"),
                                    QStringLiteral("UngespeichertAnderswo"), QDir(ordner).absolutePath());
    Mitteilen(verwahrMeldung(zusatzmeldung::mldVerwahrtAnderswo,
                             "Gesichert in diesem Ordner (Ergebnis und CSV-Datei):\n%1\nBeim nächsten Start bietet "
                             "Torvex das Ergebnis zum Speichern an.")
                  .arg(QDir::toNativeSeparators(ordner)));
}

// The side files of the data folder and of the folder chosen last, each
// kept result once (by its mark), oldest first.
struct VerwahrFund {
    // One result found on disk: the order, its mark, and every file that carries that mark, such
    // as copies in both folders.
    Speicherauftrag auftrag;
    QString kennung;
    QStringList dateien;
};
std::vector<VerwahrFund> verwahrFinden()
{
    std::vector<VerwahrFund> funde;
    QSet<QString> bekannt;
    // Marks already in this run's list are skipped, so a result kept in memory is not offered
    // twice.
    for (const Verwahrt &v : verwahrListe())
        bekannt.insert(v.kennung);
    QStringList ordner{Ordner()};
    const QString anderswo = verwahrAnderswoOrdner();
    // The chosen folder is added only when it is a different absolute path from the data folder.
    if (!anderswo.isEmpty() && QDir(anderswo).absolutePath() != QDir(Ordner()).absolutePath())
        ordner << anderswo;
    for (const QString &o : std::as_const(ordner)) {
        const QDir d(o);
        for (const QFileInfo &fi :
             d.entryInfoList({QStringLiteral("Ergebnis *") + VERWAHRUNG_ENDUNG}, QDir::Files, QDir::Name)) {
            QFile f(fi.absoluteFilePath());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QString kennung;
            const std::optional<Speicherauftrag> a = Entpacken(f.readAll(), &kennung);
            if (!a) {
                // A file that cannot be read is logged and left in place, so it is seen again at
                // the next scan.
                modError::melden(TAG_VERWAHRUNG + QStringLiteral("Anbieten "),
                                 QStringLiteral("nicht lesbar, bleibt liegen: ") + fi.absoluteFilePath(), 3343);
                continue;
            }
            if (bekannt.contains(kennung))
                continue;
            auto it = std::find_if(funde.begin(), funde.end(),
                                   [&](const VerwahrFund &x) { return x.kennung == kennung; });
            if (it != funde.end())
                it->dateien << fi.absoluteFilePath();
            else
                funde.push_back(VerwahrFund{*a, kennung, {fi.absoluteFilePath()}});
        }
    }
    // Ordered by the order's time. stable_sort keeps the folder and name order among results with
    // equal times.
    std::stable_sort(funde.begin(), funde.end(), [](const VerwahrFund &x, const VerwahrFund &y) {
        return x.auftrag.zeitpunkt < y.auftrag.zeitpunkt;
    });
    return funde;
}

// Stores what this run keeps, in order, until one fails; true when nothing
// is left.  `gesuchteId`: the id the one marked `gesucht` was stored under.
bool verwahrAlleSpeichern(const QString &gesucht, qint64 *gesuchteId)
{
    auto &l = verwahrListe();
    // Stops at the first failure and records its reason in `grund`; the failed order and all later
    // ones stay in the list in their order.
    while (!l.empty()) {
        Verwahrt &v = l.front();
        // The record id is filled in before each store and passed on after it. A first series heat
        // that just got a record thus hands it to the kept heats of the same race that follow it.
        verwahrRennIdErgänzen(v.auftrag);
        QString fehler;
        const qint64 id = AuftragSpeichern(v.auftrag, false, &fehler);
        if (id < 0) {
            v.grund = fehler;
            return false;
        }
        if (gesuchteId && v.kennung == gesucht)
            *gesuchteId = id;
        verwahrNachDemSpeichern(v.auftrag, id);
        verwahrDateienLöschen(v.dateien);
        l.erase(l.begin());
    }
    return true;
}

bool verwahrLaufLäuft()
{
    const DatenModul &d = Daten;
    // The phases in which a heat counts as still running for LaufAbbruchSichern.
    switch (d.ZAblauf) {
    case Phase::LaufOhneAmpel:
    case Phase::LaufOhneMessung:
    case Phase::RennenLäuft:
        return true;
    case Phase::RennenBeendet:
        // A single race or training is stored when the race window is left.
        return !d.Serienrennen;
    default:
        return false;
    }
}
} // namespace

const std::vector<Verwahrt> &alle()
{
    return verwahrListe();
}

QString Ordner()
{
    // The side files live in "Ungespeichert" under the data folder.
    return QDir(Datenordner::pfad()).filePath(QStringLiteral("Ungespeichert"));
}

bool Nachholen()
{
    // Returns true only when the list is empty afterwards.
    return verwahrAlleSpeichern(QString(), nullptr);
}

qint64 Speichern(Speicherauftrag a)
{
    // Older kept orders go first, so heats are stored in the order they were driven. The result is
    // not checked: the new order is tried even when older ones remain.
    Nachholen();
    verwahrRennIdErgänzen(a);
    QString fehler;
    const qint64 id = AuftragSpeichern(a, true, &fehler);
    if (id >= 0)
        return id;
    // Kept: the series state after the heat goes with it, as the running
    // series has it now.
    if (a.art == Auftragsart::Serienlauf && a.umstände.serienStand.isEmpty())
        sicher(TAG_VERWAHRUNG + QStringLiteral("Speichern "),
               [&] { a.umstände.serienStand = SerienStandPacken(SerienStandErfassen()); });
    Verwahrt v;
    v.auftrag = a;
    // The mark ties the order to its side files across runs and lets verwahrFinden skip it while
    // it is still in the list.
    v.kennung = QUuid::createUuid().toString(QUuid::WithoutBraces);
    v.grund = fehler;
    const QString pfad = verwahrIn(Ordner(), v, nullptr);
    if (!pfad.isEmpty())
        v.dateien << pfad;
    verwahrListe().push_back(v);
    // The user decides; "Wiederholen" tries everything kept again.
    for (int runde = 0; runde < 100; ++runde) {
        Verwahrt &zuletzt = verwahrListe().back();
        const Wahl w = Melden.oder(Wahl::Behalten, verwahrMeldungsText(zuletzt));
        if (w == Wahl::Behalten)
            break;
        if (w == Wahl::Anderswo) {
            verwahrAnderswo(zuletzt);
            continue;
        }
        const QString kennung = zuletzt.kennung;
        qint64 gespeichert = 0;
        verwahrAlleSpeichern(kennung, &gespeichert);
        const auto &l = verwahrListe();
        if (std::none_of(l.begin(), l.end(), [&](const Verwahrt &x) { return x.kennung == kennung; }))
            return gespeichert;
    }
    return -1;
}

bool SerienlaufVergessen(int rennNr, int laufNr, int durchgang)
{
    auto &l = verwahrListe();
    // stable_partition moves every order for this race, heat and round to the back and keeps the
    // rest in order at the front. The moved orders' side files are deleted, and then the orders
    // are erased.
    const auto weg = std::stable_partition(l.begin(), l.end(), [&](const Verwahrt &v) {
        const LaufErgebnis &e = v.auftrag.lauf;
        return !(v.auftrag.art == Auftragsart::Serienlauf && e.rennNr == rennNr && e.laufNr == laufNr
                 && e.durchgang == durchgang);
    });
    const bool gefunden = weg != l.end();
    for (auto it = weg; it != l.end(); ++it)
        verwahrDateienLöschen(it->dateien);
    l.erase(weg, l.end());
    return gefunden;
}

bool SerienlaufErsetzen(const LaufErgebnis &e, const SerienLauf &sl)
{
    bool gefunden = false;
    // Every matching order takes the new heat and series values, and each of its side files is
    // rewritten. A file that cannot be rewritten keeps its earlier content, since QSaveFile
    // replaces it only on commit.
    for (Verwahrt &v : verwahrListe()) {
        Speicherauftrag &a = v.auftrag;
        if (a.art != Auftragsart::Serienlauf || a.lauf.rennNr != e.rennNr || a.lauf.laufNr != e.laufNr
            || a.lauf.durchgang != e.durchgang)
            continue;
        a.lauf = e;
        a.serie = sl;
        for (const QString &d : std::as_const(v.dateien))
            verwahrDateiSchreiben(d, Packen(a, v.kennung), nullptr);
        gefunden = true;
    }
    return gefunden;
}

bool LaufAbbruchSichern()
{
    // What is kept in memory only gets its side file now, if the folder
    // takes it by now.
    for (Verwahrt &v : verwahrListe())
        if (v.dateien.isEmpty())
            sicher(TAG_VERWAHRUNG + QStringLiteral("LaufAbbruchSichern "), [&] {
                const QString pfad = verwahrIn(Ordner(), v, nullptr);
                if (!pfad.isEmpty())
                    v.dateien << pfad;
            });
    // Second step: keep the heat that is running now, if any.
    bool gesichert = false;
    sicher(TAG_VERWAHRUNG + QStringLiteral("LaufAbbruchSichern "), [&] {
        const DatenModul &d = Daten;
        // A qualifying goes with its series, a timed training and the centre
        // operation are never stored.
        if (!verwahrLaufLäuft() || d.QualiAktiv || d.Zeittraining || d.Centerbetrieb)
            return;
        Speicherauftrag a;
        a.art = Auftragsart::AbgebrochenerLauf;
        a.lauf = LaufErgebnisErfassen(ErgebnisAnlass::NachAbbruch);
        // Kept only when at least one lane has laps and a named driver.
        bool runden = false;
        for (const SpurErgebnis &s : a.lauf.spuren)
            runden = runden || (s.runden > 0 && !s.fahrer.trimmed().isEmpty());
        if (!runden)
            return;
        // Stored as a race record of its own: a series heat broken off is
        // driven again when its series goes on.
        a.lauf.serienrennen = false;
        // The race's circumstances and the time are captured as they are at the break-off; the
        // time also names the file.
        a.umstände = UmständeJetzt();
        a.zeitpunkt = QDateTime::currentDateTime();
        Verwahrt v;
        v.auftrag = a;
        v.kennung = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString pfad = verwahrIn(Ordner(), v, nullptr);
        // Kept only with a side file; a break-off kept in memory alone would be lost at exit.
        if (pfad.isEmpty())
            return;
        v.dateien << pfad;
        verwahrListe().push_back(v);
        gesichert = true;
    });
    return gesichert;
}

QString Beschreibung(const Speicherauftrag &a)
{
    // The race type comes from the head, with "Serienrennen" or "Rennen" in place of an empty or
    // "?" type. Example: 'Serienrennen "Cup", Durchgang 2, Lauf 3' followed by the time and
    // "(<driver>: 12)" for each lane with laps and a driver.
    QString t = a.umstände.kopf.renntyp.trimmed();
    if (t.isEmpty() || t == QLatin1String("?"))
        t = a.lauf.serienrennen ? QStringLiteral("Serienrennen") : QStringLiteral("Rennen");
    if (!a.umstände.kopf.name.trimmed().isEmpty())
        t += QStringLiteral(" \"") + a.umstände.kopf.name.trimmed() + QLatin1Char('"');
    if (a.art == Auftragsart::Serienlauf)
        t += QStringLiteral(", Durchgang %1, Lauf %2").arg(a.lauf.durchgang).arg(a.lauf.laufNr);
    if (a.zeitpunkt.isValid())
        t += QStringLiteral(", ") + a.zeitpunkt.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    QStringList fahrer;
    for (const SpurErgebnis &s : a.lauf.spuren)
        if (s.rundenWert() > 0 && !s.fahrer.trimmed().isEmpty())
            fahrer << QStringLiteral("%1: %2").arg(s.fahrer.trimmed()).arg(s.rundenWert());
    if (!fahrer.isEmpty())
        t += QStringLiteral(" (") + fahrer.join(QStringLiteral(", ")) + QLatin1Char(')');
    return t;
}

QString Frage(const Speicherauftrag &a)
{
    // A broken-off heat and any other result get different questions.
    if (a.art == Auftragsart::AbgebrochenerLauf)
        return verwahrMeldung(zusatzmeldung::mldLaufAbgebrochenAnbieten,
                              "Ein Lauf wurde beim Beenden von Torvex abgebrochen: %1.\n\nJa: als abgebrochenen Lauf "
                              "speichern.\nNein: verwerfen (die Sicherungsdatei wird gelöscht).\nAbbrechen: beim "
                              "nächsten Start wieder fragen.")
            .arg(Beschreibung(a));
    return verwahrMeldung(zusatzmeldung::mldVerwahrtAnbieten,
                          "Ein Ergebnis wurde nicht gespeichert: %1.\n\nJa: jetzt speichern.\nNein: verwerfen (die "
                          "Sicherungsdatei wird gelöscht).\nAbbrechen: beim nächsten Start wieder fragen.")
        .arg(Beschreibung(a));
}

void Anbieten(const std::function<Entscheidung(const QString &frage)> &fragen)
{
    for (VerwahrFund &f : verwahrFinden()) {
        // With no callback every result counts as Offenlassen and its files stay. Verwerfen logs
        // the result and deletes its files. A successful store deletes them too. A failed store
        // keeps the files and names the first one in the message.
        const Entscheidung e = fragen ? fragen(Frage(f.auftrag)) : Entscheidung::Offenlassen;
        if (e == Entscheidung::Offenlassen)
            continue;
        if (e == Entscheidung::Verwerfen) {
            modError::melden(TAG_VERWAHRUNG + QStringLiteral("Anbieten "),
                             QStringLiteral("verworfen: ") + Beschreibung(f.auftrag), 0);
            verwahrDateienLöschen(f.dateien);
            continue;
        }
        QString fehler;
        const qint64 id = AuftragSpeichern(f.auftrag, false, &fehler);
        if (id >= 0) {
            verwahrDateienLöschen(f.dateien);
            continue;
        }
        Mitteilen(verwahrMeldung(zusatzmeldung::mldVerwahrtWiederNicht,
                                 "Das Ergebnis konnte wieder nicht gespeichert werden: %1\n\nEs bleibt in dieser "
                                 "Datei und wird beim nächsten Start wieder angeboten:\n%2")
                      .arg(fehler, QDir::toNativeSeparators(f.dateien.value(0))));
    }
}

QByteArray Packen(const Speicherauftrag &a, const QString &kennung)
{
    const LaufErgebnis &e = a.lauf;
    const Umstände &u = a.umstände;
    QJsonArray spuren;
    for (const SpurErgebnis &s : e.spuren)
        spuren.append(verwahrSpurJson(s));
    // anlass is written as 0 for Laufende and 1 for anything else; Entpacken maps 0 back to
    // Laufende and every other value to NachAbbruch.
    QJsonObject lauf{{QStringLiteral("anlass"), e.anlass == ErgebnisAnlass::Laufende ? 0 : 1},
                     {QStringLiteral("zAblauf"), e.zAblauf},
                     {QStringLiteral("laufNr"), e.laufNr},
                     {QStringLiteral("durchgang"), e.durchgang},
                     {QStringLiteral("rennNr"), e.rennNr},
                     {QStringLiteral("serienrennen"), e.serienrennen},
                     {QStringLiteral("einzelrennen"), e.einzelrennen},
                     {QStringLiteral("training"), e.training},
                     {QStringLiteral("quali"), e.quali},
                     {QStringLiteral("center"), e.center},
                     {QStringLiteral("rennDauer100ms"), e.rennDauer100ms},
                     {QStringLiteral("spuren"), spuren}};
    QJsonObject umstände{{QStringLiteral("kopf"), verwahrKopfJson(u.kopf)},
                         {QStringLiteral("rundenRennen"), u.rundenRennen},
                         {QStringLiteral("zeitRennen"), u.zeitRennen},
                         {QStringLiteral("anzahlSpuren"), u.anzahlSpuren},
                         {QStringLiteral("bahnName"), u.bahnName},
                         {QStringLiteral("bahn"), u.bahn},
                         {QStringLiteral("bahnRekordZeit"), u.bahnRekordZeit},
                         {QStringLiteral("bahnRekordSpur"), u.bahnRekordSpur},
                         {QStringLiteral("bahnRekordFahrer"), u.bahnRekordFahrer},
                         {QStringLiteral("bahnRekordAuto"), u.bahnRekordAuto},
                         {QStringLiteral("serienStand"), QString::fromLatin1(u.serienStand.toBase64())}};
    QJsonArray teilnehmer;
    for (const SerienTeilnehmer &t : a.serie.teilnehmer)
        teilnehmer.append(QJsonObject{{QStringLiteral("name"), t.name},
                                      {QStringLiteral("auto"), t.auto_},
                                      {QStringLiteral("gesRunden"), t.gesRunden},
                                      {QStringLiteral("gesZeit"), t.gesZeit},
                                      {QStringLiteral("platz"), t.platz},
                                      {QStringLiteral("qualiErgebnis"), t.qualiErgebnis},
                                      {QStringLiteral("qualiPlatz"), t.qualiPlatz}});
    QJsonArray rundenOrg, zeitOrg;
    // MaxSpuren + 1 entries, index 0 included, matching the loop in Entpacken.
    for (int s = 0; s <= MaxSpuren; ++s) {
        rundenOrg.append(a.serie.rundenOrg[s]);
        zeitOrg.append(a.serie.zeitOrg[s]);
    }
    QJsonObject serie{{QStringLiteral("teilnehmer"), teilnehmer},
                      {QStringLiteral("anzLaeufe"), a.serie.anzLäufe},
                      {QStringLiteral("jederGegenJeden"), a.serie.jederGegenJeden},
                      {QStringLiteral("rundenOrg"), rundenOrg},
                      {QStringLiteral("zeitOrg"), zeitOrg}};
    QJsonObject o{{QStringLiteral("format"), VERWAHRUNG_FORMAT},
                  {QStringLiteral("version"), 1},
                  {QStringLiteral("kennung"), kennung},
                  {QStringLiteral("art"), verwahrArtName(a.art)},
                  {QStringLiteral("zeitpunkt"), a.zeitpunkt.toString(Qt::ISODateWithMs)},
                  {QStringLiteral("rennId"), a.rennId},
                  {QStringLiteral("lauf"), lauf},
                  {QStringLiteral("umstaende"), umstände},
                  {QStringLiteral("serie"), serie}};
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<Speicherauftrag> Entpacken(const QByteArray &daten, QString *kennung)
{
    QJsonParseError fehler;
    const QJsonDocument doc = QJsonDocument::fromJson(daten, &fehler);
    // Rejects a parse error, a document that is not an object, a wrong format, a version other
    // than 1, an unknown art, or any bad lane.
    if (fehler.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("format")).toString() != VERWAHRUNG_FORMAT
        || o.value(QStringLiteral("version")).toInt() != 1)
        return std::nullopt;
    Speicherauftrag a;
    const QString art = o.value(QStringLiteral("art")).toString();
    if (art == verwahrArtName(Auftragsart::Serienlauf))
        a.art = Auftragsart::Serienlauf;
    else if (art == verwahrArtName(Auftragsart::AbgebrochenerLauf))
        a.art = Auftragsart::AbgebrochenerLauf;
    else if (art == verwahrArtName(Auftragsart::Einzelrennen))
        a.art = Auftragsart::Einzelrennen;
    else
        return std::nullopt;
    a.zeitpunkt = QDateTime::fromString(o.value(QStringLiteral("zeitpunkt")).toString(), Qt::ISODateWithMs);
    a.rennId = qint64(o.value(QStringLiteral("rennId")).toDouble());
    const QJsonObject l = o.value(QStringLiteral("lauf")).toObject();
    LaufErgebnis &e = a.lauf;
    e.anlass = l.value(QStringLiteral("anlass")).toInt() == 0 ? ErgebnisAnlass::Laufende : ErgebnisAnlass::NachAbbruch;
    e.zAblauf = l.value(QStringLiteral("zAblauf")).toInt();
    e.laufNr = l.value(QStringLiteral("laufNr")).toInt();
    e.durchgang = l.value(QStringLiteral("durchgang")).toInt();
    e.rennNr = l.value(QStringLiteral("rennNr")).toInt();
    e.serienrennen = l.value(QStringLiteral("serienrennen")).toBool();
    e.einzelrennen = l.value(QStringLiteral("einzelrennen")).toBool();
    e.training = l.value(QStringLiteral("training")).toBool();
    e.quali = l.value(QStringLiteral("quali")).toBool();
    e.center = l.value(QStringLiteral("center")).toBool();
    e.rennDauer100ms = l.value(QStringLiteral("rennDauer100ms")).toDouble();
    for (const QJsonValue &v : l.value(QStringLiteral("spuren")).toArray()) {
        const std::optional<SpurErgebnis> s = verwahrSpurAus(v.toObject());
        if (!s)
            return std::nullopt;
        e.spuren.push_back(*s);
    }
    const QJsonObject u = o.value(QStringLiteral("umstaende")).toObject();
    Umstände &um = a.umstände;
    um.kopf = verwahrKopfAus(u.value(QStringLiteral("kopf")).toObject());
    um.rundenRennen = u.value(QStringLiteral("rundenRennen")).toBool();
    um.zeitRennen = u.value(QStringLiteral("zeitRennen")).toBool();
    // Defaults for missing keys: anzahlSpuren is the number of lanes read, bahn is " ", and the
    // record driver and car are "?".
    um.anzahlSpuren = u.value(QStringLiteral("anzahlSpuren")).toInt(int(e.spuren.size()));
    um.bahnName = u.value(QStringLiteral("bahnName")).toString();
    um.bahn = u.value(QStringLiteral("bahn")).toString(QStringLiteral(" "));
    um.bahnRekordZeit = u.value(QStringLiteral("bahnRekordZeit")).toDouble();
    um.bahnRekordSpur = u.value(QStringLiteral("bahnRekordSpur")).toInt();
    um.bahnRekordFahrer = u.value(QStringLiteral("bahnRekordFahrer")).toString(QStringLiteral("?"));
    um.bahnRekordAuto = u.value(QStringLiteral("bahnRekordAuto")).toString(QStringLiteral("?"));
    um.serienStand = QByteArray::fromBase64(u.value(QStringLiteral("serienStand")).toString().toLatin1());
    const QJsonObject s = o.value(QStringLiteral("serie")).toObject();
    for (const QJsonValue &v : s.value(QStringLiteral("teilnehmer")).toArray()) {
        const QJsonObject t = v.toObject();
        SerienTeilnehmer st;
        st.name = t.value(QStringLiteral("name")).toString();
        st.auto_ = t.value(QStringLiteral("auto")).toString();
        st.gesRunden = t.value(QStringLiteral("gesRunden")).toDouble();
        st.gesZeit = t.value(QStringLiteral("gesZeit")).toDouble();
        st.platz = t.value(QStringLiteral("platz")).toInt();
        st.qualiErgebnis = t.value(QStringLiteral("qualiErgebnis")).toDouble();
        st.qualiPlatz = t.value(QStringLiteral("qualiPlatz")).toInt();
        a.serie.teilnehmer.push_back(st);
    }
    // anzLäufe defaults to 1. A missing entry of rundenOrg or zeitOrg, including one beyond a
    // short array, becomes -1.
    a.serie.anzLäufe = s.value(QStringLiteral("anzLaeufe")).toInt(1);
    a.serie.jederGegenJeden = s.value(QStringLiteral("jederGegenJeden")).toBool();
    const QJsonArray ro = s.value(QStringLiteral("rundenOrg")).toArray(),
                     zo = s.value(QStringLiteral("zeitOrg")).toArray();
    for (int i = 0; i <= MaxSpuren; ++i) {
        a.serie.rundenOrg[i] = ro.at(i).toDouble(-1);
        a.serie.zeitOrg[i] = zo.at(i).toDouble(-1);
    }
    if (kennung)
        *kennung = o.value(QStringLiteral("kennung")).toString();
    return a;
}

QByteArray Csv(const Speicherauftrag &a)
{
    // A cell is quoted only when it holds ';', '"' or a line break, and inner quotes are doubled:
    // a"b becomes "a""b".
    auto zelle = [](const QString &t) {
        if (!t.contains(QLatin1Char(';')) && !t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char('\n'))
            && !t.contains(QLatin1Char('\r')))
            return t;
        return QLatin1Char('"') + QString(t).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    };
    const QLocale loc;
    // Numbers use the locale's decimal separator, which may be a comma; the field separator ';'
    // keeps such cells unambiguous.
    auto zahl = [&loc](double x, int stellen) { return loc.toString(x, 'f', stellen); };
    QStringList zeilen;
    zeilen << zelle(Beschreibung(a));
    zeilen << QStringLiteral("Spur;Fahrer;Auto;Runden;Zeit;Bestzeit;Platz");
    for (const SpurErgebnis &s : a.lauf.spuren)
        zeilen << QStringList{QString::number(s.spur),
                              zelle(s.fahrer),
                              zelle(s.auto_),
                              zahl(s.rundenWert(), 2),
                              zahl(s.gesamtZeit, 3),
                              s.runden > 0 ? zahl(s.bestRunde, 3) : QString(),
                              zelle(s.platzierung.trimmed())}
                      .join(QLatin1Char(';'));
    zeilen << QString();
    zeilen << QStringLiteral("Spur;Runde;Rundenzeit;Chaos");
    for (const SpurErgebnis &s : a.lauf.spuren)
        for (int k = 1; k <= s.runden && k < int(s.rundenDaten.size()); ++k) {
            const RundenSatz &r = s.rundenDaten[size_t(k)];
            zeilen << QStringLiteral("%1;%2;%3;%4").arg(s.spur).arg(r.Runde).arg(zahl(r.Zeit, 3)).arg(r.Chaos ? 1 : 0);
        }
    // Lines end in CR LF, including the last, and the text is encoded as UTF-8.
    return (zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

void Vergessen()
{
    // Only the in-memory list is cleared; side files on disk stay and are offered again at the
    // next start.
    verwahrListe().clear();
}
} // namespace Verwahrung
