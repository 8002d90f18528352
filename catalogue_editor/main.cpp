// Lexivo: editor of the text catalogue "Text.mdb" in the data folder.
#include "catalogue_editor/logik/LexivoStart.h"
#include "catalogue_editor/fenster/frmTexte.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lexivo"));
    lexivo::LexivoStart start;
    start.start();
    lexivo::frmTexte fenster(start);
    // The program lives as long as the texts window.
    fenster.exec();
    return 0;
}
