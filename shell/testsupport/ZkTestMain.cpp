// The one main of a test program: runs the registered test class named by
// the first argument (see ZkTest.h).
#include "shell/testsupport/ZkTest.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
struct Eintrag {
    QByteArray name;
    const char *datei;
    zktest::Fabrik fabrik;
    zktest::Vorlauf vorlauf;
};

// Filled by the registrars during static initialisation, hence a function
// local and not a namespace-scope object.
std::vector<Eintrag> &einträge()
{
    static std::vector<Eintrag> liste;
    return liste;
}
} // namespace

zktest::Registrierung::Registrierung(const char *datei, Fabrik fabrik, Vorlauf vorlauf)
{
    einträge().push_back({QFileInfo(QString::fromUtf8(datei)).completeBaseName().toUtf8(), datei, fabrik, vorlauf});
}

int main(int argc, char *argv[])
{
    auto &liste = einträge();
    std::sort(liste.begin(), liste.end(), [](const Eintrag &a, const Eintrag &b) { return a.name < b.name; });
    if (argc < 2 || std::strcmp(argv[1], "--list") == 0) {
        for (const Eintrag &e : liste)
            std::printf("%s\n", e.name.constData());
        return 0;
    }
    const auto it = std::find_if(liste.begin(), liste.end(), [&](const Eintrag &e) { return e.name == argv[1]; });
    if (it == liste.end()) {
        std::fprintf(stderr, "%s: no test class \"%s\" in this program (--list names them)\n", argv[0], argv[1]);
        return 2;
    }
    // The test sees the program's name and the arguments after the test's name.
    std::vector<char *> argumente{argv[0]};
    argumente.insert(argumente.end(), argv + 2, argv + argc);
    int anzahl = int(argumente.size());
    argumente.push_back(nullptr);
    if (it->vorlauf) {
        const int ende = it->vorlauf(anzahl, argumente.data());
        if (ende >= 0)
            return ende;
    }
    zktest::umgebung();
    QApplication app(anzahl, argumente.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const std::unique_ptr<QObject> test = it->fabrik();
    QTest::setMainSourcePath(it->datei);
    return QTest::qExec(test.get(), anzahl, argumente.data());
}
