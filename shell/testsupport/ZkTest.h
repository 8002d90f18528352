// Test entry point: every test runs in a fresh temporary data folder
// (TORVEX_HOME) and a fresh configuration folder (XDG_CONFIG_HOME), headless.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace zktest {
// Creates the folders and sets the environment; call before the application object.
inline QTemporaryDir &umgebung()
{
    static QTemporaryDir dir;
    static bool fertig = false;
    if (!fertig) {
        fertig = true;
        QDir(dir.path()).mkpath(QStringLiteral("home"));
        QDir(dir.path()).mkpath(QStringLiteral("config"));
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        qputenv("TORVEX_HOME", QDir(dir.path()).filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(dir.path()).filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", QDir(dir.path()).filePath(QStringLiteral("data")).toUtf8());
#ifdef ZK_SHARE_DIR
        if (qEnvironmentVariableIsEmpty("ZK_SHARE_DIR"))
            qputenv("ZK_SHARE_DIR", ZK_SHARE_DIR);
#endif
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return dir;
}
} // namespace zktest

#define ZK_TEST_MAIN(TestObject)                                                                                       \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        zktest::umgebung();                                                                                            \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
