/*
 * Reads the lap times of a stored race into one series per driver heat for a chart. Reihen first
 * collects the heat rows from FahrerLaufErgTab, then queries ZeitTab once per series by round,
 * heat and lane. Laeufe derives the distinct heats from those series, and PunktText formats a
 * point's label.
 */
#include "results/Rundenzeiten.h"

#include "masterdata/modDB.h"
#include "results/Text.h"
#include "shell/Abfrage.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modT.h"

#include <QSqlQuery>
#include <algorithm>
#include <set>

namespace Rundenzeiten {
std::vector<Reihe> Reihen(qint64 id)
{
    std::vector<Reihe> r;
    const QString cn = modDB::verbindungsName();
    QSqlQuery k = zkdb::befehl(cn,
                               QStringLiteral("SELECT Fahrer, durchgang, LaufNr, SpurNr FROM FahrerLaufErgTab "
                                              "WHERE rennenid = ? ORDER BY durchgang, LaufNr, SpurNr, id"),
                               {id});
    while (k.next()) {
        Reihe s;
        s.fahrer = k.value(0).toString();
        s.durchgang = k.value(1).toInt();
        s.lauf = k.value(2).toInt();
        s.spur = k.value(3).toInt();
        r.push_back(s);
    }
    // One ZeitTab query per series; every series of the same heat and lane gets the same laps.
    for (Reihe &s : r) {
        QSqlQuery q = zkdb::befehl(cn,
                                   QStringLiteral("SELECT Runde, Rundenzeit, Chaosrunde FROM ZeitTab WHERE rennenid = ? "
                                                  "AND durchgang = ? AND LaufNr = ? AND SpurNr = ? ORDER BY Runde, id"),
                                   {id, s.durchgang, s.lauf, s.spur});
        while (q.next()) {
            const double zeit = q.value(1).toDouble();
            // Laps with a time of 0 or less are skipped, so a position in runden need not match
            // the lap number.
            if (zeit <= 0)
                continue;
            s.runden.push_back(Runde{q.value(0).toInt(), zeit, q.value(2).toInt() != 0});
            const Runde &neu = s.runden.back();
            // Caution laps never become the best; beste is an index into runden, and a strictly
            // lower time is needed to replace it.
            if (!neu.chaos && (s.beste < 0 || neu.zeit < s.runden[size_t(s.beste)].zeit))
                s.beste = int(s.runden.size()) - 1;
        }
    }
    return r;
}

std::vector<std::pair<int, int>> Laeufe(const std::vector<Reihe> &reihen)
{
    // The set removes duplicate (round, heat) pairs and orders them, so the result is sorted by
    // round, then heat.
    std::set<std::pair<int, int>> l;
    for (const Reihe &s : reihen)
        l.insert({s.durchgang, s.lauf});
    return {l.begin(), l.end()};
}

QString PunktText(int runde, double zeit)
{
    QString w = modT::text(zusatztext::txtDiagrammRunde);
    // An empty catalogue text falls back to "Runde".
    if (w.isEmpty())
        w = QStringLiteral("Runde");
    return w + QLatin1Char(' ') + QString::number(runde) + QStringLiteral(": ") + text::zahl(zeit, 3) + QStringLiteral(" s");
}
} // namespace Rundenzeiten
