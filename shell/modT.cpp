#include "modT.h"

#include <QHash>
#include <QPointer>
#include <vector>

namespace {
struct Anmeldung {
    QPointer<QObject> besitzer;
    std::function<void()> fensterIni;
};
std::vector<Anmeldung> &anmeldungen()
{
    static std::vector<Anmeldung> v;
    return v;
}
} // namespace

namespace modT {
QString text(int)
{
    return QString();
}

QString meldung(int)
{
    return QString();
}

void fensterAnmelden(QObject *besitzer, std::function<void()> fensterIni)
{
    anmeldungen().push_back({besitzer, std::move(fensterIni)});
}

void fensterErneuern()
{
    auto &v = anmeldungen();
    std::erase_if(v, [](const Anmeldung &a) { return a.besitzer.isNull(); });
    const auto kopie = v;
    for (const Anmeldung &a : kopie)
        if (a.besitzer && a.fensterIni)
            a.fensterIni();
}
} // namespace modT
