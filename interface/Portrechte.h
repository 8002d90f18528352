// A serial port that exists but may not be opened by this user: on Debian
// the devices belong to the group "dialout", and a user outside it is
// refused.  The port search tells the user once per device (catalogue
// message 820) and goes on.
#pragma once

#include <QString>

namespace Portrechte {
constexpr int mldKeinZugriff = 820; // device, group and the command that helps

struct Befund {
    bool verweigert = false; // the device exists, reading and writing are refused
    QString gruppe;          // group owning the device (its number when unnamed)
};

// Checks the device with the rights of this process (effective user and
// groups).  A device that does not exist is not refused.
Befund prüfen(const QString &gerät);

// The message for the user: catalogue message 820 with the device and the
// group filled in ("%1", "%2"); an English text while the catalogue is unread.
QString meldungText(const QString &gerät, const QString &gruppe);
} // namespace Portrechte
