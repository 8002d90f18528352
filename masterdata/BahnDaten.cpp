/*
 * Reads the per-lane fields of the track row at modDB::RsBahn's cursor into SpurDaten, from which
 * the track record, the lane records and the lane lengths are copied into
 * StammAnbindung::rennBahn() and handed on by rennBahnUebernehmen. Field names are built from a
 * group name and the lane number 1..8. aktuelleBahnFinden puts the cursor on the track whose id is
 * frmA.parBahnId; the readers take whatever row is at the cursor, so it is called first where the
 * current track matters. The rest holds the input checks of the track window and creating,
 * deleting and selecting tracks.
 */
#include "masterdata/BahnDaten.h"

#include "shell/Einstellungen.h"
#include "masterdata/modDB.h"
#include "shell/modError.h"
#include "shell/modT.h"

#include <cmath>

namespace {
// ("LängeSpur", 3) gives "LängeSpur3".
QString feld(const char *gruppe, int spur)
{
    return QString::fromUtf8(gruppe) + QString::number(spur);
}
QString setupFeld(int k, int spur)
{
    // k = 2, spur = 4 gives "BestZeitAutoSetup2Spur4".
    return QStringLiteral("BestZeitAutoSetup%1Spur%2").arg(k).arg(spur);
}
QString oderFrage(const QVariant &v)
{
    const QString t = v.isNull() ? QString() : v.toString();
    return t.isEmpty() ? QStringLiteral("?") : t;
}
void übergeben()
{
    // Called on every path of the two loaders, so the engine receives the rennBahn() data even
    // when no track is open.
    StammAnbindung::rennBahnUebernehmen(StammAnbindung::rennBahn());
}
} // namespace

namespace BahnDaten {
SpurDaten HoleDatenProSpurVonAdoBahn(int spur)
{
    SpurDaten d;
    const Satzliste &rs = modDB::RsBahn();
    auto v = [&](const QString &f) { return rs.wert(f); };
    const QVariant l = v(feld("LängeSpur", spur));
    // A null or empty length reads 0 instead of being converted.
    d.länge = l.isNull() || l.toString().isEmpty() ? 0 : l.toInt();
    const QVariant b = v(feld("BestZeitSpur", spur));
    // An empty best time reads 999.
    d.bestZeit = b.isNull() || b.toString().isEmpty() ? 999.0 : b.toDouble();
    d.fahrer = oderFrage(v(feld("BestZeitFahrerSpur", spur)));
    d.autoName = oderFrage(v(feld("BestZeitAutoSpur", spur)));
    d.datum = oderFrage(v(feld("BestzeitDatumSpur", spur)));
    for (int k = 1; k <= 5; ++k)
        d.setup[k] = oderFrage(v(setupFeld(k, spur)));
    // toLongLong gives 0 for a null or empty value, so a lane without driver or car has id 0.
    d.fahrerId = v(feld("FahrerIDSpur", spur)).toLongLong();
    d.autoId = v(feld("AutoIDSpur", spur)).toLongLong();
    return d;
}

bool aktuelleBahnFinden()
{
    Satzliste &rs = modDB::RsBahn();
    // When the cursor is already on the current track no search is made and the cursor does not
    // move.
    if (rs.hatZeile() && rs.ganzzahl(QStringLiteral("id"), -1) == frmA.parBahnId)
        return true;
    const int vorher = rs.position();
    if (rs.findeAbErster(QStringLiteral("id"), qint64(frmA.parBahnId)))
        return true;
    rs.geheZu(vorher);
    return false;
}

void BahnBestzeitenInDatenSpeichern()
{
    sicher(QStringLiteral("frmBahnDaten.BahnBestzeitenInDatenSpeichern "), [] {
        StammAnbindung::RennBahnDaten &r = StammAnbindung::rennBahn();
        // Start value; it stays 10000 when no track is open or found.
        r.BahnRekordZeit = 10000;
        if (!modDB::RsBahn().istOffen() || !aktuelleBahnFinden()) {
            übergeben();
            return;
        }
        for (int spur = 1; spur <= 8; ++spur) {
            const SpurDaten d = HoleDatenProSpurVonAdoBahn(spur);
            // Times below 1, such as the 0 of a new track, compete as 1000; the lane record below
            // keeps the raw time.
            const double t = d.bestZeit < 1 ? 1000.0 : d.bestZeit;
            // Lane 1 always sets the record; later lanes only with a strictly smaller time, so
            // ties keep the lower lane. Times 12.5, 0, 11.8 give lane 3 with 11.8.
            if (spur == 1 || r.BahnRekordZeit > t) {
                r.BahnRekordSpur = spur;
                r.BahnRekordZeit = t;
                r.BahnRekordFahrer = d.fahrer;
                r.BahnRekordAuto = d.autoName;
                for (int k = 1; k <= 5; ++k)
                    r.BahnRekordSetup[k] = d.setup[k];
                r.BahnRekordDatum = d.datum;
            }
            r.SpurRekordZeit[spur] = d.bestZeit;
            r.SpurRekordFahrer[spur] = d.fahrer;
            r.SpurRekordAuto[spur] = d.autoName;
            for (int k = 1; k <= 5; ++k)
                r.SpurRekordSetup[spur][k] = d.setup[k];
            r.SpurRekordDatum[spur] = d.datum;
        }
        übergeben();
    });
}

void BahnLängeLesen()
{
    sicher(QStringLiteral("frmBahnDaten.BahnLängeLesen "), [] {
        for (int spur = 1; spur <= 8; ++spur)
            StammAnbindung::rennBahn().SpurLaenge[spur] = HoleDatenProSpurVonAdoBahn(spur).länge;
        übergeben();
    });
}

double BahnBestZeitErmittlen(int spur)
{
    const Satzliste &rs = modDB::RsBahn();
    // A lane has a best only when its driver text is filled.
    if (rs.text(feld("BestZeitFahrerSpur", spur)).isEmpty())
        return 0;
    const double t = HoleDatenProSpurVonAdoBahn(spur).bestZeit;
    return t < 1 ? -1 : t;
}

QString BahnBestZeitFahrerErmittlen(int spur)
{
    return modDB::RsBahn().text(feld("BestZeitFahrerSpur", spur));
}

QString BahnBestZeitAutoErmittlen(int spur)
{
    if (BahnBestZeitFahrerErmittlen(spur).isEmpty())
        return QString();
    return modDB::RsBahn().text(feld("BestZeitAutoSpur", spur));
}

bool LaengePruefen(const QString &text, int &länge)
{
    double d = 0;
    if (!StammAnbindung::zahlLesen(text, d))
        return false;
    // Rounded first: "0.4" gives 0 and is refused, "1.5" gives 2.
    const double gerundet = std::round(d);
    if (gerundet < 1 || gerundet > 32767)
        return false;
    länge = int(gerundet);
    return true;
}

bool MindestzeitPruefen(const QString &text, double &sekunden)
{
    double d = 0;
    if (!StammAnbindung::zahlLesen(text, d) || d < 0)
        return false;
    sekunden = d;
    return true;
}

double MasstabLesen(const QString &text)
{
    return StammAnbindung::fuehrendeZahl(text);
}

qint64 NeueBahn(const int laengen[9])
{
    Satzliste &rs = modDB::RsBahn();
    // Record texts are set to one blank, which is not empty, so BahnBestZeitErmittlen on a new
    // track gives -1 (driver " ", time 0 below 1).
    const qint64 id = rs.NeueId();
    rs.neueZeile();
    rs.setzen(QStringLiteral("id"), id);
    rs.setzen(QStringLiteral("BestzeitSpurNr"), 1);
    rs.setzen(QStringLiteral("name"), modT::text(97));
    rs.setzen(QStringLiteral("masstab"), 0);
    rs.setzen(QStringLiteral("minzeit"), 2);
    for (int spur = 1; spur <= 8; ++spur) {
        // A null laengen gives length 0 on every lane; otherwise indices 1..8 are read.
        rs.setzen(feld("LängeSpur", spur), laengen ? laengen[spur] : 0);
        rs.setzen(feld("BestZeitSpur", spur), 0);
        rs.setzen(feld("BestzeitDatumSpur", spur), QStringLiteral(" "));
        rs.setzen(feld("BestZeitFahrerSpur", spur), QStringLiteral(" "));
        rs.setzen(feld("BestZeitAutoSpur", spur), QStringLiteral(" "));
        for (int k = 1; k <= 5; ++k)
            rs.setzen(setupFeld(k, spur), QStringLiteral(" "));
    }
    return id;
}

bool BahnLoeschen()
{
    Satzliste &rs = modDB::RsBahn();
    // The last remaining track cannot be deleted.
    if (rs.anzahl() < 2 || !rs.hatZeile())
        return false;
    rs.löschen();
    return true;
}

void AktuelleBahnSetzen(qint64 id)
{
    frmA.parBahnId = int32_t(id);
    Einstellungsspeicher::schreiben(frmA.strqzlini, QStringLiteral("QZLDaten"), QStringLiteral("BahnID"),
                                    QString::number(int16_t(id)));
}
} // namespace BahnDaten
