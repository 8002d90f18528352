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
    // The error is an unknown option: perhaps one of the toolkit's own
    // (-platform, -style, ...), known only once the application object exists.
    bool unbekannteOption = false;
};

// Reads the arguments (argv, the program name first).  Never exits.
LexivoAufruf befehlszeileLesen(const QStringList &argumente);
} // namespace lexivo
