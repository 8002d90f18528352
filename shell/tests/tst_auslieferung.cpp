// Where a program finds its shipped copies: the installed data folder
// (<prefix>/share/zirkotak beside <prefix>/bin), else the build's share.
#include "shell/Datenordner.h"
#include "shell/testsupport/ZkTest.h"

class TstAuslieferung : public QObject {
    Q_OBJECT
private slots:
    void ordner_data()
    {
        QTest::addColumn<QStringList>("ordner");   // folders made under a fresh root
        QTest::addColumn<QString>("programm");     // folder of the program
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("installed") << QStringList{"usr/bin", "usr/share/zirkotak/Sound"} << "usr/bin"
                                   << "usr/share/zirkotak";
        QTest::newRow("installed under /usr/local") << QStringList{"usr/local/bin", "usr/local/share/zirkotak"}
                                                    << "usr/local/bin" << "usr/local/share/zirkotak";
        QTest::newRow("build") << QStringList{"build/app", "build/share/Sound"} << "build/app" << "build/share";
        QTest::newRow("build, other program") << QStringList{"build/catalogue_editor", "build/share"}
                                              << "build/catalogue_editor" << "build/share";
        // A share folder of other programs is not the installation's.
        QTest::newRow("share without zirkotak") << QStringList{"opt/bin", "opt/share/applications"} << "opt/bin"
                                                << "opt/share";
    }
    void ordner()
    {
        QFETCH(QStringList, ordner);
        QFETCH(QString, programm);
        QFETCH(QString, erwartet);
        QTemporaryDir wurzel;
        for (const QString &o : ordner)
            QVERIFY(QDir(wurzel.path()).mkpath(o));
        QCOMPARE(Datenordner::auslieferungFür(QDir(wurzel.path()).filePath(programm)),
                 QDir(wurzel.path()).filePath(erwartet));
    }

    // $ZK_SHARE_DIR comes first.
    void umgebungVorAllem()
    {
        const QByteArray alt = qgetenv("ZK_SHARE_DIR");
        qputenv("ZK_SHARE_DIR", "/srv/zirkotak-kopien");
        QCOMPARE(Datenordner::auslieferung(), QStringLiteral("/srv/zirkotak-kopien"));
        qputenv("ZK_SHARE_DIR", alt);
    }
};

ZK_TEST_MAIN(TstAuslieferung)
#include "tst_auslieferung.moc"
