// The toolkit's own command-line options (-platform, -style, -reverse, ...).
// Qt takes them out of the command line only when the application object is
// made, and that needs the window system.  Taking them out beforehand lets a
// program read its own options first: --help, --version and a wrong option
// are answered on the terminal, with or without a display.
#pragma once

#include <QStringList>

namespace Toolkitoptionen {
// The arguments (the program name first) without the toolkit's options and
// their values, in their order.  Qt accepts each option with one or two
// dashes; "-style=NAME" and the like count as one argument.  Nothing after
// "--" is taken out.
QStringList ohneToolkitOptionen(const QStringList &argumente);
} // namespace Toolkitoptionen
