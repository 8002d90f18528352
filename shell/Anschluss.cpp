/*
 * Keeps a registry of every live connection object and reports calls to empty ones. Each
 * constructor, the copy constructor included, appends this to a function-local static vector, and
 * the destructor erases it. leerGerufen reports each name at most once, through a static set of
 * names, to both the console and the error log; optional connections stay silent.
 */
#include "shell/Anschluss.h"

#include "shell/modError.h"

#include <QSet>
#include <QtGlobal>
#include <algorithm>

namespace {
std::vector<const AnschlussBasis *> &verzeichnis()
{
    static std::vector<const AnschlussBasis *> v;
    return v;
}
QSet<QString> &gemeldet()
{
    static QSet<QString> s;
    return s;
}
} // namespace

AnschlussBasis::AnschlussBasis(const char *name, Art art) : m_name(QString::fromUtf8(name)), m_art(art)
{
    verzeichnis().push_back(this);
}

AnschlussBasis::AnschlussBasis(const AnschlussBasis &andere) : m_name(andere.m_name), m_art(andere.m_art)
{
    verzeichnis().push_back(this);
}

AnschlussBasis::~AnschlussBasis()
{
    auto &v = verzeichnis();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void AnschlussBasis::leerGerufen() const
{
    // A name already in the set returns at once, so repeated empty calls produce only one report
    // until meldungenZurücksetzen clears the set.
    if (m_art == optional || gemeldet().contains(m_name))
        return;
    gemeldet().insert(m_name);
    qWarning("Connection %s called while not connected", qUtf8Printable(m_name));
    modError::melden(QStringLiteral("Anschluss.%1 ").arg(m_name), QStringLiteral("nicht verbunden"), 0);
}

namespace anschluss {
const std::vector<const AnschlussBasis *> &alle()
{
    return verzeichnis();
}

void meldungenZurücksetzen()
{
    gemeldet().clear();
}
} // namespace anschluss
