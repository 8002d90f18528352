// Lexivo: editor of the text catalogue "Text.mdb" in the data folder, or of
// the catalogue file named on the command line (lexivo --help).
#include "catalogue_editor/logik/LexivoAufruf.h"
#include "catalogue_editor/logik/LexivoStart.h"
#include "catalogue_editor/fenster/frmTexte.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Lexivo"));
    QApplication::setApplicationVersion(QStringLiteral(ZK_VERSION));
    {
        // --help, --version and wrong values need no display: answered
        // before the windowing starts.
        QCoreApplication kern(argc, argv);
        const lexivo::LexivoAufruf vorab = lexivo::befehlszeileLesen(kern.arguments());
        if (vorab.art == lexivo::LexivoAufruf::Art::Hilfe || vorab.art == lexivo::LexivoAufruf::Art::Version) {
            std::fputs(qPrintable(vorab.text), stdout);
            return 0;
        }
        if (vorab.art == lexivo::LexivoAufruf::Art::Fehler && !vorab.unbekannteOption) {
            std::fputs(qPrintable(vorab.text), stderr);
            return 2;
        }
    }
    QApplication app(argc, argv);
    // Read again without the toolkit's own options (-platform, ...).
    const lexivo::LexivoAufruf aufruf = lexivo::befehlszeileLesen(QApplication::arguments());
    if (aufruf.art == lexivo::LexivoAufruf::Art::Fehler) {
        std::fputs(qPrintable(aufruf.text), stderr);
        return 2;
    }
    lexivo::LexivoStart start;
    start.katalogDatei = aufruf.datei;
    start.start();
    lexivo::frmTexte fenster(start);
    // The program lives as long as the texts window.
    fenster.exec();
    return 0;
}
