// Connections that nothing fills yet, each with the feature it waits for.
//
// tst_verbindungen checks that every other connection is filled after
// TorvexVerdrahten(); the end-to-end tests accept the "Fehler.txt" entries
// of these (and only these) when a run calls one of them.  When a feature
// lands, its connections are filled in app/Verdrahtung.cpp and its line
// leaves this table (tst_verbindungen fails while a line is stale).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace wartend {

struct Eintrag {
    const char *muster;  // a connection name, or a prefix ending in '*'
    const char *merkmal; // the feature it waits for
};

inline const std::vector<Eintrag> &tabelle()
{
    static const std::vector<Eintrag> t = {
    };
    return t;
}

inline bool passt(const QString &name, const QString &muster)
{
    if (muster.endsWith(QLatin1Char('*')))
        return name.startsWith(muster.chopped(1));
    return name == muster;
}

inline bool wartet(const QString &name)
{
    for (const Eintrag &e : tabelle())
        if (passt(name, QString::fromUtf8(e.muster)))
            return true;
    return false;
}

// An error-log text without the entries of waiting connections (an entry is
// a blank line, the time and the text); empty when nothing else is left.
inline QString ohneWartende(const QString &log)
{
    QStringList zeilen = log.split(QStringLiteral("\r\n"));
    for (int i = zeilen.size() - 1; i >= 0; --i) {
        const QString &z = zeilen.at(i);
        if (!z.startsWith(QLatin1String("Anschluss.")) || !wartet(z.mid(10).section(QLatin1Char(' '), 0, 0)))
            continue;
        const int von = (i >= 2 && zeilen.at(i - 2) == QLatin1String(" ")) ? i - 2 : i;
        zeilen.erase(zeilen.begin() + von, zeilen.begin() + i + 1);
        i = von;
    }
    QStringList rest;
    for (const QString &z : zeilen)
        if (!z.trimmed().isEmpty() && z != QLatin1String("Fehleraufzeichnung"))
            rest << z;
    return rest.isEmpty() ? QString() : zeilen.join(QStringLiteral("\r\n"));
}

} // namespace wartend
