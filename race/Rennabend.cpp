/*
 * Keeps the race-night bookkeeping. Each begun race takes the next number from a running counter.
 * A series also records itself as the last series, so Fortsetzen can return to it after other
 * races. Record ids arrive later through RennIdVergeben and are dropped through RennIdVergessen.
 * One static instance serves the whole program.
 */
#include "race/Rennabend.h"

#include "shell/modError.h"

QString RennArtName(RennArt art)
{
    switch (art) {
    case RennArt::Keine: return QStringLiteral("keine");
    case RennArt::FreiesTraining: return QStringLiteral("freies Training");
    case RennArt::Zeittraining: return QStringLiteral("Zeittraining");
    case RennArt::Einzelrennen: return QStringLiteral("Einzelrennen");
    case RennArt::Serienrennen: return QStringLiteral("Serienrennen");
    case RennArt::Qualifikation: return QStringLiteral("Qualifikation");
    case RennArt::JederGegenJeden: return QStringLiteral("Jeder gegen Jeden");
    case RennArt::Center: return QStringLiteral("Centerbetrieb");
    }
    // Reached only for a value outside the listed enumerators; returns an empty string.
    return {};
}

void Rennabend::Beginnen(RennArt art)
{
    m_rennId = 0;
    m_art = art;
    // Example: after two begun races m_begonnen is 2, so this race becomes number 3.
    m_rennNr = ++m_begonnen;
    if (serie()) {
        m_serieId = 0;
        m_serieArt = art;
        m_serieNr = m_rennNr;
    }
}

bool Rennabend::Fortsetzen()
{
    if (m_serieArt == RennArt::Keine)
        return false;
    m_art = m_serieArt;
    m_rennId = m_serieId;
    m_rennNr = m_serieNr;
    return true;
}

void Rennabend::Wiederaufnehmen(RennArt art, qint64 id)
{
    // A non-positive id is stored as 0, meaning no record yet.
    m_rennId = id > 0 ? id : 0;
    m_art = art;
    m_rennNr = ++m_begonnen;
    if (serie() || art == RennArt::Qualifikation) {
        m_serieId = m_rennId;
        // A qualifying is kept as the last series under the kind Serienrennen, so a later
        // Fortsetzen resumes a series race.
        m_serieArt = art == RennArt::Qualifikation ? RennArt::Serienrennen : art;
        m_serieNr = m_rennNr;
    }
}

void Rennabend::RennIdVergeben(qint64 id)
{
    if (id <= 0)
        return;
    // A second, different id for the same race is reported, but it is still taken over.
    if (m_rennId > 0 && m_rennId != id)
        modError::melden(QStringLiteral("Rennabend.RennIdVergeben "),
                         QStringLiteral("Rennen %1 bekommt den Datensatz %2, hatte %3").arg(m_rennNr).arg(id).arg(m_rennId),
                         -1);
    m_rennId = id;
    if (serie())
        m_serieId = id;
}

void Rennabend::RennIdVergessen(qint64 id)
{
    if (id > 0 && id == m_rennId)
        m_rennId = 0;
    if (id > 0 && id == m_serieId)
        m_serieId = 0;
}

void Rennabend::Zurücksetzen()
{
    *this = Rennabend();
}

Rennabend &RennAbend()
{
    static Rennabend r;
    return r;
}
