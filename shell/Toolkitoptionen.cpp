/*
 * Strips Qt's own command-line options from an argument list before any application object exists.
 * ohneToolkitOptionen walks the arguments once and checks each dashed argument against three fixed
 * name sets: options followed by a value, options without a value, and options that carry their
 * value after "=". Everything else is copied out in its original order.
 */
#include "shell/Toolkitoptionen.h"

#include <QSet>

namespace Toolkitoptionen {
namespace {
// Options of QCoreApplication, QGuiApplication (with the X11 forms) and
// QApplication that take the next argument as their value.
const QSet<QString> &mitWert()
{
    static const QSet<QString> s{
        QStringLiteral("platform"),      QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),        QStringLiteral("qwindowgeometry"),    QStringLiteral("geometry"),
        QStringLiteral("qwindowtitle"),  QStringLiteral("title"),              QStringLiteral("qwindowicon"),
        QStringLiteral("icon"),          QStringLiteral("session"),            QStringLiteral("display"),
        QStringLiteral("name"),          QStringLiteral("style"),              QStringLiteral("stylesheet"),
        QStringLiteral("qmljsdebugger")};
    return s;
}
// Options without a value.
const QSet<QString> &ohneWert()
{
    static const QSet<QString> s{QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                 QStringLiteral("testability"), QStringLiteral("nograb"), QStringLiteral("dograb"),
                                 QStringLiteral("sync")};
    return s;
}
// Options that also come as "-option=value".
const QSet<QString> &mitGleich()
{
    static const QSet<QString> s{QStringLiteral("style"), QStringLiteral("stylesheet"),
                                 QStringLiteral("qmljsdebugger")};
    return s;
}
} // namespace

QStringList ohneToolkitOptionen(const QStringList &argumente)
{
    QStringList r;
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        const QString &a = argumente.at(i);
        // The program name, plain words and a lone "-" are always kept: "prog -style fusion datei"
        // yields "prog datei".
        if (i == 0 || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            r << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            // "--" itself and every argument after it are kept unchanged.
            r << argumente.mid(i);
            break;
        }
        // One or two leading dashes are dropped, so "--platform" and "-platform" match the same
        // name.
        const QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype gleich = name.indexOf(QLatin1Char('='));
        // For "-style=fusion", gleich is 5 and name.left(5) is "style", so only this one argument
        // goes; gleich > 0 rules out a name that starts with "=".
        if (gleich > 0 && mitGleich().contains(name.left(gleich)))
            continue;
        if (ohneWert().contains(name))
            continue;
        if (mitWert().contains(name)) {
            // Skipping i drops the value too; when the option is last, the loop simply ends.
            ++i; // its value (none when it is the last argument)
            continue;
        }
        // Unknown dashed options stay for the program's own parser.
        r << a;
    }
    return r;
}
} // namespace Toolkitoptionen
