// A serial port that exists but may not be opened by this user: on Debian
// the devices belong to the group "dialout", and a user outside it is
// refused.  The port search tells the user once per device and goes on.
//
// What the user is told depends on the device's rights: joining its group
// helps only when that group may read and write the device, and root's group
// is never suggested.  Otherwise the message shows a udev rule that gives the
// device to the group "dialout" (and, when the device belongs to an ordinary
// user, that running Torvex as that user works as well).
#pragma once

#include <QString>

namespace Portrechte {
constexpr int mldGruppeBeitreten = 820; // device, group and the command that helps
constexpr int mldUdevRegel = 821;       // device, its kernel name: the udev rule
constexpr int mldAlsBesitzer = 822;     // the owner: start Torvex as that user

// The rights of a device as the file system keeps them.
struct Rechte {
    unsigned besitzerId = 0;
    QString besitzer;        // owner's name (its number when unnamed)
    unsigned gruppenId = 0;
    QString gruppe;          // group's name (its number when unnamed)
    unsigned modus = 0;      // permission bits (0777 and the like)
};

// What helps the user.
struct Rat {
    enum class Art { GruppeBeitreten, UdevRegel };
    Art art = Art::UdevRegel;
    QString gruppe;   // GruppeBeitreten: the group to join
    QString besitzer; // UdevRegel: an ordinary user owning the device, else empty
};

// The decision: join the device's group when that group may read and write
// it and is not root's group (id 0); otherwise a udev rule, and running as
// the owner when the owner is not root.
Rat ratFinden(const Rechte &r);

struct Befund {
    bool verweigert = false; // the device exists, reading and writing are refused
    QString gruppe;          // group owning the device (its number when unnamed)
    Rechte rechte;           // the device's rights (when it exists)
};

// Checks the device with the rights of this process (effective user and
// groups).  A device that does not exist is not refused.
Befund prüfen(const QString &gerät);

// The message for the user about `gerät` with the advice `rat`: catalogue
// message 820 (device, group), or 821 (device, its kernel name for the udev
// rule) followed by 822 (the owner) when an owner is named; English texts
// while the catalogue is unread.
QString meldungText(const QString &gerät, const Rat &rat);
// The same for a refused device as the port search finds it: the device's
// rights are read again for the advice; `gruppe` is the group the search
// found, used only when the device can no longer be read (then no group is
// suggested).
QString meldungText(const QString &gerät, const QString &gruppe);
} // namespace Portrechte
