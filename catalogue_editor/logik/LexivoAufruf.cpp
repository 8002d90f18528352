/*
 * Turns the argument list into a LexivoAufruf without printing or exiting. Help and version
 * results carry the text to print. An error result carries the message followed by the help text.
 * A start result carries the catalogue's absolute path, or an empty path when no file was named.
 * The caller picks the output stream and the exit code from the result's art.
 */
#include "catalogue_editor/logik/LexivoAufruf.h"

#include "shell/Toolkitoptionen.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace lexivo {
LexivoAufruf befehlszeileLesen(const QStringList &argumente)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Lexivo: editor of the Torvex text catalogue."));
    const QCommandLineOption hilfe = p.addHelpOption();
    const QCommandLineOption version = p.addVersionOption();
    p.addPositionalArgument(QStringLiteral("catalogue"),
                            QStringLiteral("Catalogue file to edit (default: Text.mdb in the data folder)."),
                            QStringLiteral("[catalogue]"));
    LexivoAufruf a;
    // Fills the shared result `a` and returns a copy of it, so each error path ends in one return.
    auto fehler = [&](const QString &text) {
        a.art = LexivoAufruf::Art::Fehler;
        a.text = text + QStringLiteral("\n\n") + p.helpText();
        return a;
    };
    // The toolkit's own options (-platform, -style, ...) are its business.
    if (!p.parse(Toolkitoptionen::ohneToolkitOptionen(argumente)))
        return fehler(p.errorText());
    // "--help-all" (help with the toolkit's options) is answered as --help.
    if (p.isSet(hilfe) || p.isSet(QStringLiteral("help-all"))) {
        a.art = LexivoAufruf::Art::Hilfe;
        a.text = p.helpText();
        return a;
    }
    if (p.isSet(version)) {
        a.art = LexivoAufruf::Art::Version;
        a.text = QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                 + QLatin1Char('\n');
        return a;
    }
    const QStringList pos = p.positionalArguments();
    if (pos.size() > 1)
        return fehler(QStringLiteral("Only one catalogue file, please."));
    // isFile is false both for a missing path and for a folder. A relative name is made absolute
    // against the current working folder.
    if (pos.size() == 1) {
        const QFileInfo f(pos.constFirst());
        if (!f.isFile())
            return fehler(QStringLiteral("No such catalogue file: ") + pos.constFirst());
        a.datei = f.absoluteFilePath();
    }
    return a;
}
} // namespace lexivo
