/*
 * Tells a user why a serial device cannot be opened. stat reads the device's owner, group and
 * permission bits, and faccessat checks access with this process's effective ids. ratFinden turns
 * the bits into one piece of advice: join the device's group, or add a udev rule (with running as
 * the owner as an extra option). meldungText builds the message from catalogue texts and falls
 * back to English while the catalogue is empty. The search calls prüfen after a failed open, then
 * calls the second meldungText overload, which reads the rights again.
 */
#include "interface/Portrechte.h"

#include "shell/modT.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Portrechte {
namespace {
// The rights of an existing device; false when it cannot be read.
bool rechteLesen(const QString &gerät, Rechte &r)
{
    const QByteArray pfad = QFile::encodeName(gerät);
    struct stat st {};
    // On an empty path or a failed stat, r is left untouched and false is returned.
    if (pfad.isEmpty() || ::stat(pfad.constData(), &st) != 0)
        return false;
    r.besitzerId = st.st_uid;
    r.gruppenId = st.st_gid;
    // Masking with 07777 keeps the permission bits and the setuid, setgid and sticky bits, and
    // drops the file type bits.
    r.modus = st.st_mode & 07777;
    // When the passwd or group database has no entry, the number is kept as text, for example
    // "1001".
    if (const struct passwd *p = ::getpwuid(st.st_uid))
        r.besitzer = QString::fromLocal8Bit(p->pw_name);
    else
        r.besitzer = QString::number(st.st_uid);
    if (const struct group *g = ::getgrgid(st.st_gid))
        r.gruppe = QString::fromLocal8Bit(g->gr_name);
    else
        r.gruppe = QString::number(st.st_gid);
    return true;
}

// The device's own name as the kernel knows it (the target of a link such
// as /dev/serial/by-id/...), which a udev rule matches.
QString kernelName(const QString &gerät)
{
    // canonicalFilePath is empty when the path does not resolve, and then the given name is used.
    // Example: /dev/serial/by-id/usb-x linking to /dev/ttyUSB0 yields "ttyUSB0".
    const QString echt = QFileInfo(gerät).canonicalFilePath();
    return QFileInfo(echt.isEmpty() ? gerät : echt).fileName();
}

QString katalogOder(int nr, const QString &englisch)
{
    const QString t = modT::meldung(nr);
    return t.isEmpty() ? englisch : t;
}
} // namespace

Rat ratFinden(const Rechte &r)
{
    Rat rat;
    // The group must have both read and write. Example: mode 0660 with group id 20 gives
    // GruppeBeitreten; mode 0640, or any mode with group id 0, gives the udev rule.
    const bool gruppeDarf = (r.modus & S_IRGRP) && (r.modus & S_IWGRP);
    if (gruppeDarf && r.gruppenId != 0) {
        rat.art = Rat::Art::GruppeBeitreten;
        rat.gruppe = r.gruppe;
        return rat;
    }
    rat.art = Rat::Art::UdevRegel;
    const bool besitzerDarf = (r.modus & S_IRUSR) && (r.modus & S_IWUSR);
    // The owner is named only when the owner has read and write and is not root; otherwise
    // besitzer stays empty and meldungText adds no owner line.
    if (besitzerDarf && r.besitzerId != 0)
        rat.besitzer = r.besitzer;
    return rat;
}

Befund prüfen(const QString &gerät)
{
    Befund b;
    Rechte r;
    if (!rechteLesen(gerät, r))
        return b;
    const QByteArray pfad = QFile::encodeName(gerät);
    // AT_EACCESS checks with the effective user and groups. When access is granted, or the check
    // fails for any reason other than EACCES (for example a missing device), the default Befund
    // with verweigert false is returned.
    if (::faccessat(AT_FDCWD, pfad.constData(), R_OK | W_OK, AT_EACCESS) == 0 || errno != EACCES)
        return b;
    b.verweigert = true;
    b.gruppe = r.gruppe;
    b.rechte = r;
    return b;
}

QString meldungText(const QString &gerät, const Rat &rat)
{
    if (rat.art == Rat::Art::GruppeBeitreten)
        return katalogOder(mldGruppeBeitreten,
                           QStringLiteral("The serial port %1 cannot be opened: you lack the right to it. It belongs "
                                          "to the group \"%2\". Add yourself to that group with\n"
                                          "    sudo usermod -aG %2 $USER\n"
                                          "and log in again. The search for the track interface goes on."))
            .arg(gerät, rat.gruppe);
    QString t = katalogOder(mldUdevRegel,
                            QStringLiteral("The serial port %1 cannot be opened: you lack the right to it, and no "
                                           "group that you could join may read and write it. Give it to the group "
                                           "\"dialout\" with a udev rule: create a file "
                                           "/etc/udev/rules.d/99-zirkotak.rules with the line\n"
                                           "    KERNEL==\"%2\", GROUP=\"dialout\", MODE=\"0660\"\n"
                                           "then run\n"
                                           "    sudo udevadm control --reload && sudo udevadm trigger\n"
                                           "add yourself to the group with\n"
                                           "    sudo usermod -aG dialout $USER\n"
                                           "and log in again. The search for the track interface goes on."))
                    .arg(gerät, kernelName(gerät));
    // The owner hint goes after a newline, below the udev text.
    if (!rat.besitzer.isEmpty())
        t += QLatin1Char('\n')
             + katalogOder(mldAlsBesitzer, QStringLiteral("Or start Torvex as the user \"%1\", who owns the port."))
                   .arg(rat.besitzer);
    return t;
}

QString meldungText(const QString &gerät, const QString &gruppe)
{
    Rechte r;
    // When stat fails, r keeps group id 0 and mode 0. With those, ratFinden always chooses the
    // udev rule with no owner, so the group given here never appears as advice.
    if (!rechteLesen(gerät, r)) {
        // Gone meanwhile: nothing is known of its rights, no group is named.
        r.gruppe = gruppe;
        r.modus = 0;
    }
    return meldungText(gerät, ratFinden(r));
}
} // namespace Portrechte
