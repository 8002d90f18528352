#include "masterdata/Stammdaten.h"

#include <QLocale>
#include <QRegularExpression>

namespace StammAnbindung {
Anschluss<void(const RennBahnDaten &)> rennBahnUebernehmen{"StammAnbindung.rennBahnUebernehmen"};
Anschluss<void(int, const QString &)> fahrerNameSpurSetzen{"StammAnbindung.fahrerNameSpurSetzen"};
Anschluss<void()> renneinstellungAktualisieren{"StammAnbindung.renneinstellungAktualisieren"};
Anschluss<void(const QStringList &)> fahrerFelderSetzen{"StammAnbindung.fahrerFelderSetzen"};
Anschluss<void(bool)> fahrstromAlle{"StammAnbindung.fahrstromAlle"};
Anschluss<void()> fahrstromFensterZeigen{"StammAnbindung.fahrstromFensterZeigen"};

RennBahnDaten &rennBahn()
{
    // Built on the first call; every caller gets this one record.
    static RennBahnDaten d;
    return d;
}

QList<Teilnehmer> EinfacheTeilnehmerliste::einträge() const
{
    QList<Teilnehmer> r;
    for (const Teilnehmer &t : m_liste)
        if (t.id > 0)
            r << t;
    // Ids of 0 or below are skipped: ids 0,3,0,5 give the entries 3 and 5.
    return r.mid(0, 200);
}

void EinfacheTeilnehmerliste::alleLoeschen()
{
    m_liste.clear();
}

void EinfacheTeilnehmerliste::eintragen(qint64 id, const QString &name)
{
    // Entries past 200 are dropped, and ids are not checked for duplicates.
    if (m_liste.size() < 200)
        m_liste << Teilnehmer{id, name};
}

static Teilnehmerliste *&aktuelleListe()
{
    static Teilnehmerliste *l = nullptr;
    return l;
}

Teilnehmerliste &teilnehmerliste()
{
    static EinfacheTeilnehmerliste einfach;
    // The installed list is not owned here; it must outlive its installation.
    return aktuelleListe() ? *aktuelleListe() : einfach;
}

void teilnehmerlisteSetzen(Teilnehmerliste *liste)
{
    aktuelleListe() = liste;
}

bool zahlLesen(const QString &text, double &wert)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // "3,5" gives 3.5, ".5" and "5." pass, "1e3" and the empty text fail; on failure wert is left
    // untouched.
    static const QRegularExpression muster(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!muster.match(t).hasMatch())
        return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return false;
    wert = d;
    return true;
}

double fuehrendeZahl(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // No end anchor here: "12,5 cm" gives 12.5, while "cm 12" gives 0.
    static const QRegularExpression muster(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto m = muster.match(t);
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

QString zahlText(double wert)
{
    QLocale loc = QLocale::system();
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(wert, 'g', 10);
}
} // namespace StammAnbindung
