// Test support of the end-to-end tests that run this test program a second
// time as a child, as a second Torvex on the same data folder: the child
// reports lines "<mark>|text" on its standard output; the parent collects
// them and may send the child a signal at one of them (the end of a program
// that is killed or told to end, at a chosen moment of a race).
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <sys/types.h>

namespace kindlauf {

struct Auftrag {
    QString test;                            // the test class the child runs (first argument)
    QByteArray kennung;                      // the mark of the reported lines
    QList<QPair<QString, QString>> umgebung; // added to the child's environment
    QString auslöser;                        // a reported line that gets `signal`
    int signal = SIGTERM;
    int zeitMs = 180000; // a child still running then is killed
};

struct Bericht {
    QStringList zeilen; // the reported lines, without their mark
    QString ausgabe;    // everything the child wrote
    bool signalGesendet = false;
    bool normalBeendet = false; // ended by itself with exit code 0
    bool abgestürzt = false;    // ended by a signal
    int exitCode = -1;
};

// In the child, before the test environment: works in the data and
// configuration folders below `ordner` (home, config, data), which the
// parent's runs share, not in fresh ones.
inline void ordnerNehmen(const QString &ordner)
{
    const QDir d(ordner);
    for (const char *name : {"home", "config", "data"})
        d.mkpath(QString::fromLatin1(name));
    qputenv("TORVEX_HOME", d.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", d.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", d.filePath(QStringLiteral("data")).toUtf8());
}

// In the child: reports one line to the parent.
inline void melden(const QByteArray &kennung, const QString &zeile)
{
    std::printf("%s|%s\n", kennung.constData(), zeile.toUtf8().constData());
    std::fflush(stdout);
}

// In the parent: runs the child to its end (the argument "kind" tells the
// test class that it is the child).
inline Bericht laufen(const Auftrag &a)
{
    Bericht b;
    QProcess kind;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, wert] : a.umgebung)
        env.insert(name, wert);
    kind.setProcessEnvironment(env);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    kind.start(QCoreApplication::applicationFilePath(), {a.test, QStringLiteral("kind")});
    if (!kind.waitForStarted(10000)) {
        b.ausgabe = kind.errorString();
        return b;
    }
    QElapsedTimer uhr;
    uhr.start();
    QByteArray rest;
    while (kind.state() == QProcess::Running && uhr.elapsed() < a.zeitMs) {
        kind.waitForReadyRead(100);
        rest += kind.readAll();
        qsizetype nl = 0;
        while ((nl = rest.indexOf('\n')) >= 0) {
            const QByteArray zeile = rest.left(nl);
            rest.remove(0, nl + 1);
            b.ausgabe += QString::fromUtf8(zeile) + QLatin1Char('\n');
            if (!zeile.startsWith(a.kennung + '|'))
                continue;
            const QString inhalt = QString::fromUtf8(zeile.mid(a.kennung.size() + 1));
            b.zeilen << inhalt;
            if (!a.auslöser.isEmpty() && inhalt == a.auslöser) {
                b.signalGesendet = true;
                ::kill(pid_t(kind.processId()), a.signal);
            }
        }
    }
    if (kind.state() == QProcess::Running) {
        kind.kill();
        b.ausgabe += QStringLiteral("\n(child killed after %1 s)").arg(a.zeitMs / 1000);
    }
    kind.waitForFinished(10000);
    b.ausgabe += QString::fromUtf8(rest + kind.readAll());
    b.abgestürzt = kind.exitStatus() == QProcess::CrashExit;
    b.exitCode = kind.exitCode();
    b.normalBeendet = !b.abgestürzt && b.exitCode == 0;
    return b;
}
} // namespace kindlauf
