// Lexivo: editor of the text catalogue "Text.mdb" in the data folder, or of
// the catalogue file named on the command line (lexivo --help).
#include "catalogue_editor/logik/LexivoAufruf.h"
#include "catalogue_editor/logik/LexivoStart.h"
#include "catalogue_editor/fenster/frmTexte.h"
#include "shell/modT.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Lexivo"));
    QApplication::setApplicationVersion(modT::programmVersion());
    // The whole command line is read before the windowing starts: --help,
    // --version and a wrong option need no display.  The toolkit's own
    // options (-platform, ...) are left to the application object below.
    lexivo::LexivoAufruf aufruf;
    {
        QCoreApplication kern(argc, argv);
        aufruf = lexivo::befehlszeileLesen(kern.arguments());
    }
    if (aufruf.art != lexivo::LexivoAufruf::Art::Starten) {
        const bool fehler = aufruf.art == lexivo::LexivoAufruf::Art::Fehler;
        std::fputs(qPrintable(aufruf.text), fehler ? stderr : stdout);
        return fehler ? 2 : 0;
    }
    QApplication app(argc, argv);
    lexivo::LexivoStart start;
    start.katalogDatei = aufruf.datei;
    start.start();
    lexivo::FrmTexte fenster(start);
    // The program lives as long as the texts window.
    fenster.exec();
    return 0;
}
