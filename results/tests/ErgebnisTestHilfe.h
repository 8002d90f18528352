// Helpers for the result tests: a fresh race database and heats built by
// hand.
#pragma once

#include "masterdata/tests/DbTestHilfe.h"
#include "race/Daten.h"
#include "race/Rennabend.h"
#include "race/Rennablauf.h"
#include "results/Auswertung.h"
#include "results/ErgebnisSchema.h"
#include "results/Verwahrung.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"

#include <QSqlError>

namespace ergtest {
inline QString cn()
{
    return modDB::verbindungsName();
}

inline qint64 anzahl(const QString &tabelle, const QString &wo = QString())
{
    QSqlQuery q(QSqlDatabase::database(cn()));
    q.exec(QStringLiteral("SELECT count(*) FROM ") + tabelle + (wo.isEmpty() ? QString() : QStringLiteral(" WHERE ") + wo));
    return q.next() ? q.value(0).toLongLong() : -1;
}

inline QVariant wert(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(cn()));
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<fehlt>");
    return q.value(0);
}

inline QString fehlerLog()
{
    QFile f(modError::dateiPfad());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A lane of a heat: laps with the given lap time each (lap k of a caution
// when k is in `chaos`).
inline SpurErgebnis spur(int nr, const QString &fahrer, int runden, double rundenzeit, const QString &platz = {},
                         const QList<int> &chaos = {})
{
    SpurErgebnis s;
    s.spur = nr;
    s.fahrer = fahrer;
    s.auto_ = fahrer.trimmed().isEmpty() ? QStringLiteral(" ") : QStringLiteral("Auto ") + fahrer;
    s.runden = runden;
    s.rundenDaten.resize(size_t(runden) + 1);
    for (int k = 1; k <= runden; ++k)
        s.rundenDaten[size_t(k)] = RundenSatz{k, rundenzeit, chaos.contains(k)};
    s.gesamtZeit = runden * rundenzeit;
    s.bestRunde = runden > 0 ? rundenzeit : 10000;
    s.bestRundeNr = runden > 0 ? 1 : 0;
    s.platzierung = platz;
    return s;
}

inline void rennartSetzen(bool serie, bool runden)
{
    DatenModul &d = Daten;
    d.Serienrennen = serie;
    d.Einzelrennen = !serie;
    d.Zeittraining = d.TrainingZeit = d.TrainingRunden = d.FreiesTraining = d.Centerbetrieb = false;
    d.SrRunden0 = serie && runden;
    d.ErRunden0 = !serie && runden;
    d.SrZeit0 = serie && !runden;
    d.ErZeit0 = !serie && !runden;
    d.SrRunden1 = d.SrRunden2 = d.SrZeit1 = d.SrZeit2 = d.ErRunden1 = d.ErRunden2 = d.ErZeit1 = false;
    frmA.parTrainingAktiviert = false;
    frmA.parRennenAktiviert = true;
    frmA.parEinzelrennen = !serie;
    frmA.parSerienRennen = serie;
    frmA.parRennVorgabeRunden = runden;
    frmA.parRennVorgabeMinuten = !runden;
    frmA.parRennVorgabeSekunden = false;
}

inline LaufErgebnis lauf(std::vector<SpurErgebnis> spuren, bool serie = false, int laufNr = 1, int durchgang = 1)
{
    LaufErgebnis e;
    e.anlass = ErgebnisAnlass::NachAbbruch;
    e.serienrennen = serie;
    e.einzelrennen = !serie;
    e.laufNr = laufNr;
    e.durchgang = durchgang;
    e.spuren = std::move(spuren);
    return e;
}

// Fresh database with the result tables, four lanes, no current race, no
// result kept from before.
inline void frisch()
{
    dbtest::frischeDatenbank();
    QVERIFY(ErgebnisSchema::TabellenSicherstellen(cn()));
    frmA.AnzahlSpuren = 4;
    RennAbend().Zurücksetzen();
    Auswertung::Hinweis = nullptr;
    Auswertung::Frage = nullptr;
    // Nothing kept by an earlier test is stored into this one's database.
    Verwahrung::Vergessen();
    QDir(Verwahrung::Ordner()).removeRecursively();
    QFile::remove(modError::dateiPfad());
}
} // namespace ergtest
