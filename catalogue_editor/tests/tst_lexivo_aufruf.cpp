// Lexivo's command line: help, version and the catalogue file to edit.
#include "catalogue_editor/logik/LexivoAufruf.h"
#include "catalogue_editor/logik/LexivoStart.h"
#include "shell/testsupport/ZkTest.h"

using lexivo::LexivoAufruf;
using Art = LexivoAufruf::Art;
Q_DECLARE_METATYPE(LexivoAufruf::Art)

class TstLexivoAufruf : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString datei(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile f(datei("Katalog.mdb"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QDir::setCurrent(m_dir.path());
    }

    void lesen_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<Art>("art");
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("imText");
        QTest::newRow("nothing") << QStringList{} << Art::Starten << QString() << QString();
        QTest::newRow("file, absolute") << QStringList{datei("Katalog.mdb")} << Art::Starten
                                        << datei("Katalog.mdb") << QString();
        QTest::newRow("file, relative") << QStringList{"./Katalog.mdb"} << Art::Starten << datei("Katalog.mdb")
                                        << QString();
        QTest::newRow("missing file") << QStringList{"Fehlt.mdb"} << Art::Fehler << QString()
                                      << QStringLiteral("Fehlt.mdb");
        QTest::newRow("a folder") << QStringList{m_dir.path()} << Art::Fehler << QString() << m_dir.path();
        QTest::newRow("two files") << QStringList{"Katalog.mdb", "Katalog.mdb"} << Art::Fehler << QString()
                                   << QStringLiteral("one");
        QTest::newRow("help") << QStringList{"--help"} << Art::Hilfe << QString() << QStringLiteral("catalogue");
        QTest::newRow("version") << QStringList{"--version"} << Art::Version << QString() << QStringLiteral("7.6");
        QTest::newRow("unknown option") << QStringList{"--sprache=D"} << Art::Fehler << QString()
                                        << QStringLiteral("sprache");
    }
    void lesen()
    {
        QFETCH(QStringList, argumente);
        QFETCH(Art, art);
        QFETCH(QString, datei);
        QFETCH(QString, imText);
        QCoreApplication::setApplicationVersion(QStringLiteral("7.6"));
        const LexivoAufruf a = lexivo::befehlszeileLesen(QStringList{QStringLiteral("lexivo")} + argumente);
        QCOMPARE(a.art, art);
        QCOMPARE(a.datei, datei);
        QVERIFY2(a.text.contains(imText), qPrintable(a.text));
    }

    // The named file is the one the start object opens.
    void dateiWirdGeoeffnet()
    {
        lexivo::LexivoStart start;
        start.katalogDatei = datei("Katalog.mdb");
        QCOMPARE(start.dateiPfad(), datei("Katalog.mdb"));
        start.katalogDatei.clear();
        QCOMPARE(QFileInfo(start.dateiPfad()).fileName(), QStringLiteral("Text.mdb"));
    }
};

ZK_TEST_MAIN(TstLexivoAufruf)
#include "tst_lexivo_aufruf.moc"
