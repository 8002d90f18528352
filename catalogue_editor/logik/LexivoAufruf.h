// Lexivo's command line:  lexivo [--help] [--version] [CATALOGUE]
// CATALOGUE is the catalogue file to edit (default: "Text.mdb" in the data
// folder).  The file must exist: Lexivo never creates a catalogue.
#pragma once

#include <QString>
#include <QStringList>

namespace lexivo {
struct LexivoAufruf {
    enum class Art { Starten, Hilfe, Version, Fehler };
    Art art = Art::Starten;
    QString datei;  // absolute path of the catalogue file, or empty
    QString text;   // help, version or error text to print
};

// Reads the arguments (argv, the program name first).  Never exits.  The
// toolkit's own options (-platform, -style, ...) are passed over, so the
// whole command line is judged before the window system starts.
LexivoAufruf befehlszeileLesen(const QStringList &argumente);
} // namespace lexivo
