#include "interface/Portrechte.h"

#include "shell/modT.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Portrechte {
Befund prüfen(const QString &gerät)
{
    Befund b;
    const QByteArray pfad = QFile::encodeName(gerät);
    struct stat st {};
    if (pfad.isEmpty() || ::stat(pfad.constData(), &st) != 0)
        return b;
    if (::faccessat(AT_FDCWD, pfad.constData(), R_OK | W_OK, AT_EACCESS) == 0 || errno != EACCES)
        return b;
    b.verweigert = true;
    if (const struct group *g = ::getgrgid(st.st_gid))
        b.gruppe = QString::fromLocal8Bit(g->gr_name);
    else
        b.gruppe = QString::number(st.st_gid);
    return b;
}

QString meldungText(const QString &gerät, const QString &gruppe)
{
    QString t = modT::meldung(mldKeinZugriff);
    if (t.isEmpty())
        t = QStringLiteral("The serial port %1 cannot be opened: you lack the right to it. It belongs to "
                           "the group \"%2\". Add yourself to the group with\n"
                           "    sudo usermod -aG %2 $USER\n"
                           "and log in again. The search for the track interface goes on.");
    return t.arg(gerät, gruppe);
}
} // namespace Portrechte
