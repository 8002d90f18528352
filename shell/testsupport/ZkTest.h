// Test support: every test runs in a fresh temporary data folder
// (TORVEX_HOME) and a fresh configuration folder (XDG_CONFIG_HOME), headless.
//
// The test classes of one folder share one test program (zk_tests_<label>);
// each file registers its class with ZK_TEST_MAIN(Class) under the file's
// base name, and the program's one main (ZkTestMain.cpp) runs the class named
// by its first argument, one class per process:
//     zk_tests_race tst_daten [QtTest options and test functions]
//     zk_tests_race --list
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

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

// Makes the test object, after the application object.
using Fabrik = std::unique_ptr<QObject> (*)();
// Runs before the environment and the application object, with the
// arguments after the test's name; an exit code ends the process there, -1
// goes on with the test.  A test that starts its own program as a child
// (with the test's name as first argument) lets the child take its way here.
using Vorlauf = int (*)(int argc, char *argv[]);

// Registers a test class under the base name of `datei` (its source file).
struct Registrierung {
    Registrierung(const char *datei, Fabrik fabrik, Vorlauf vorlauf = nullptr);
};
} // namespace zktest

// The registration's name is unique per translation unit, so several test
// files may be compiled as one (unity batches).
#define ZK_TEST_VERKETTEN_(a, b) a##b
#define ZK_TEST_VERKETTEN(a, b) ZK_TEST_VERKETTEN_(a, b)
#define ZK_TEST_MAIN_MIT_VORLAUF(TestObject, vorlauf)                                                                  \
    namespace {                                                                                                        \
    const zktest::Registrierung ZK_TEST_VERKETTEN(zkTestRegistrierung, __COUNTER__)(                                   \
        __FILE__, []() -> std::unique_ptr<QObject> { return std::make_unique<TestObject>(); }, vorlauf);               \
    }

#define ZK_TEST_MAIN(TestObject) ZK_TEST_MAIN_MIT_VORLAUF(TestObject, nullptr)
