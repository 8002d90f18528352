// Lexivo: editor of the text catalogue "Text.mdb".
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel l(QStringLiteral("Lexivo"));
    l.setObjectName(QStringLiteral("frmTexte"));
    l.show();
    return app.exec();
}
