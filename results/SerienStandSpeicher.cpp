/*
 * Keeps at most one row in the SerienStand table, holding the packed state of the series being
 * run, and offers it for continuing at start. Every write goes through serienStandErsetzen, which
 * deletes all rows and then inserts row 1 only when the state can be continued.
 * SchreibenInTransaktion lets errors reach the caller's transaction; the other public calls wrap
 * their work in geschützt, which logs a std::exception under the "SerienStand." tag and returns
 * false. FortsetzenAnbieten reads the row, drops an unusable one without asking, asks through its
 * callback, and restores the state only on Fortsetzen.
 */
#include "results/SerienStandSpeicher.h"

#include "masterdata/modDB.h"
#include "shell/Abfrage.h"
#include "shell/katalog/Zusatztexte.h"
#include "shell/modError.h"
#include "shell/modT.h"

namespace SerienStandSpeicher {
namespace {
const QString TAG = QStringLiteral("SerienStand.");

// Each statement asks for the race database's connection name at the moment it runs.
QString cn()
{
    return modDB::verbindungsName();
}

// A message of the catalogue in the chosen language; the German words
// where the catalogue has none.
QString standText(int nr, const char *ersatz)
{
    QString t = modT::meldung(nr);
    // A second lookup by the current language code covers a message that modT::meldung does not
    // hold; the German fallback applies only when both lookups come back empty.
    if (t.isEmpty())
        t = modT::MeldungLesen(nr, modT::SprachCode());
    return t.isEmpty() ? QString::fromUtf8(ersatz) : t;
}

// Only the two series kinds have catalogue messages here; every other kind uses RennArtName.
QString standArtName(RennArt art)
{
    switch (art) {
    case RennArt::Serienrennen:
        return standText(zusatzmeldung::mldArtSerienrennen, "Serienrennen");
    case RennArt::JederGegenJeden:
        return standText(zusatzmeldung::mldArtJederGegenJeden, "Jeder gegen Jeden");
    default:
        return RennArtName(art);
    }
}

// Only std::exception is caught: its text is logged with the tag and the procedure name, and the
// call returns false.
template <class F> bool geschützt(const QString &prozedur, F &&f)
{
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        modError::melden(TAG + prozedur + QLatin1Char(' '), QString::fromStdString(e.what()), -1);
    }
    return false;
}

// The one kept row is `s`; a state with nothing to go on from replaces the
// kept one by none.
void serienStandErsetzen(const SerienStand &s)
{
    zkdb::befehl(cn(), QStringLiteral("DELETE FROM SerienStand"));
    if (!SerienStandFortsetzbar(s))
        return;
    // The row id is always 1. The other columns repeat fields of the state, while Stand holds the
    // full packed form that Lesen reads back.
    zkdb::befehl(cn(),
                 QStringLiteral("INSERT INTO SerienStand (id, rennenid, art, name, durchgang, LaufNr, Stand) "
                                "VALUES (1, ?, ?, ?, ?, ?, ?)"),
                 {s.rennId, int(s.art), s.rennName, s.zähler.durchgang, s.zähler.laufNr, SerienStandPacken(s)});
}
} // namespace

// Nothing is caught here, so a failure reaches the caller and lets its transaction fail as a
// whole, keeping the heat and its state together.
void SchreibenInTransaktion(qint64 rennId)
{
    SerienStand s = SerienStandErfassen();
    s.rennId = rennId;
    serienStandErsetzen(s);
}

bool Schreiben(bool vorDemLauf)
{
    return geschützt(QStringLiteral("Schreiben"), [vorDemLauf] {
        SerienStand s = SerienStandErfassen(vorDemLauf);
        s.rennId = RennAbend().rennId();
        // The transaction is confirmed only after the replace has run; an exception before
        // bestaetigen leaves it unconfirmed, and geschützt turns that into false.
        zkdb::Transaktion tx(cn());
        serienStandErsetzen(s);
        tx.bestaetigen();
    });
}

std::optional<SerienStand> Lesen()
{
    std::optional<SerienStand> r;
    geschützt(QStringLiteral("Lesen"), [&] {
        const QList<QVariantList> z = zkdb::zeilen(cn(),
                                                   QStringLiteral("SELECT Stand FROM SerienStand ORDER BY id LIMIT 1"));
        // An empty table yields nothing without a log entry; only a row whose blob cannot be
        // unpacked is reported.
        if (z.isEmpty())
            return;
        r = SerienStandEntpacken(z[0].value(0).toByteArray());
        if (!r)
            modError::melden(TAG + QStringLiteral("Lesen "),
                             QStringLiteral("Der gespeicherte Serienstand ist nicht lesbar."), -1);
    });
    return r;
}

bool Löschen()
{
    return geschützt(QStringLiteral("Loeschen"), [] { zkdb::befehl(cn(), QStringLiteral("DELETE FROM SerienStand")); });
}

QString Frage(const SerienStand &s)
{
    return standText(zusatzmeldung::mldSerieFortsetzen, "Eine Serie wurde nicht beendet: %1.\n\nSerie fortsetzen?")
        .arg(Beschreibung(s));
}

bool FortsetzenAnbieten(const std::function<Entscheidung(const QString &frage)> &fragen)
{
    const std::optional<SerienStand> s = Lesen();
    if (!s)
        return false;
    // The order matters: an unusable state is deleted before any question is asked. With no
    // callback the answer counts as Offenlassen, which keeps the row for the next start. Verwerfen
    // deletes the row, and only Fortsetzen restores the state.
    if (!SerienStandFortsetzbar(*s)) {
        Löschen();
        return false;
    }
    const Entscheidung e = fragen ? fragen(Frage(*s)) : Entscheidung::Offenlassen;
    if (e == Entscheidung::Verwerfen)
        Löschen();
    if (e != Entscheidung::Fortsetzen)
        return false;
    SerienStandHerstellen(*s);
    return true;
}

QString Beschreibung(const SerienStand &s)
{
    // Example: kind Serienrennen, name "Cup", srFertig set and round 2 gives 'Serienrennen "Cup",
    // Durchgang 2 beendet, weiter mit Durchgang 3'.
    QString t = standArtName(s.art);
    if (!s.rennName.trimmed().isEmpty())
        t += QStringLiteral(" \"") + s.rennName.trimmed() + QLatin1Char('"');
    t += QStringLiteral(", ");
    if (s.srFertig)
        t += standText(zusatzmeldung::mldSerieDurchgangBeendet, "Durchgang %1 beendet, weiter mit Durchgang %2")
                 .arg(s.zähler.durchgang)
                 .arg(s.zähler.durchgang + 1);
    else if (s.zähler.qualiAktiv)
        t += standText(zusatzmeldung::mldSerieQualifikation, "Qualifikation");
    else {
        // Neither finished nor qualifying: the round and heat come from SerienStandNächsterLauf.
        const auto [durchgang, lauf] = SerienStandNächsterLauf(s);
        t += standText(zusatzmeldung::mldSerieNaechsterLauf, "Durchgang %1, nächster Lauf %2").arg(durchgang).arg(lauf);
    }
    return t;
}
} // namespace SerienStandSpeicher
