/*
 * Tests the error log: FehlerEintragen writes the text in FehlerText to the file at
 * modError::dateiPfad(), sicher runs a handler and logs anything it throws, and
 * modError::fensterAnzeige and the dump hooks add a window and extra lines to an entry. Each test
 * starts with no log file, the window-only switch off and no window hook. The file is then read
 * back line by line through zeilen() to check the header, the time stamp, the text and any
 * appended entries.
 */
#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/testsupport/ZkTest.h"
#include "shell/modError.h"

#include <QFile>

// Reads the whole log and splits it on CR LF. A missing file gives an empty list. The empty piece
// after the final CR LF is dropped, so a file with one entry gives four lines rather than five.
static QStringList zeilen()
{
    QFile f(modError::dateiPfad());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray alles = f.readAll();
    QStringList z = QString::fromUtf8(alles).split(QStringLiteral("\r\n"));
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

class TstFehlerlog : public QObject {
    Q_OBJECT
private slots:
    // Deleting the file makes every test begin with a fresh header. The switch and the hook are
    // reset because fensterNurMitSchalter changes both.
    void init()
    {
        QFile::remove(modError::dateiPfad());
        frmA.parFehlerNurFenster = 0;
        modError::fensterAnzeige = nullptr;
    }

    void ersterEintragLegtDateiAn()
    {
        FehlerText = QStringLiteral("modT.TexteAusDb Tabelle fehlt 3265");
        FehlerEintragen();
        const QStringList z = zeilen();
        // The first entry gives four lines: the header, a line holding one space, a time line, and
        // the text.
        QCOMPARE(z.size(), 4);
        QCOMPARE(z[0], QStringLiteral("Fehleraufzeichnung"));
        QCOMPARE(z[1], QStringLiteral(" "));
        // The time line is hh:mm:ss, two spaces, then a non-blank start; on failure the line
        // itself is printed.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  \\S.*$")).match(z[2]).hasMatch(),
                 qPrintable(z[2]));
        QCOMPARE(z[3], QStringLiteral("modT.TexteAusDb Tabelle fehlt 3265"));
        QVERIFY(modError::dateiPfad().startsWith(Datenordner::pfad()));
        // A second entry appends three lines and no second header.
        FehlerText = QStringLiteral("zwei");
        FehlerEintragen();
        // 4 lines from the first entry plus 3 make 7.
        QCOMPARE(zeilen().size(), 7);
        QCOMPARE(zeilen().last(), QStringLiteral("zwei"));
    }

    // A log already present under the lower-case name fehler.txt becomes the log. dateiPfad()
    // returns that path, and the entry is appended under its single header line, giving 1 + 3 = 4
    // lines.
    void vorhandeneDateiAndererSchreibweise()
    {
        const QString klein = QDir(Datenordner::pfad()).filePath(QStringLiteral("fehler.txt"));
        QFile f(klein);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Fehleraufzeichnung\r\n");
        f.close();
        FehlerText = QStringLiteral("x");
        FehlerEintragen();
        QCOMPARE(modError::dateiPfad(), klein);
        QCOMPARE(zeilen().size(), 4);
        QFile::remove(klein);
    }

    // Neither throw escapes sicher: danach reaching 2 shows that both calls returned. Each logged
    // text is the prefix, the message and a number: 11 taken from the ZkFehler, and -1 for the
    // standard exception. z[3] and z[6] are the text lines of the first and second entry.
    void werfenderHandlerWirdProtokolliert()
    {
        int danach = 0;
        sicher(QStringLiteral("frmRennFenster.Timer1_Timer "), [] { throw ZkFehler(QStringLiteral("Division durch Null"), 11); });
        ++danach; // the program goes on
        sicher(QStringLiteral("frmCom.MSComm1_OnComm "), [] { throw std::out_of_range("Index"); });
        ++danach;
        QCOMPARE(danach, 2);
        const QStringList z = zeilen();
        QCOMPARE(z[3], QStringLiteral("frmRennFenster.Timer1_Timer Division durch Null 11"));
        QCOMPARE(z[6], QStringLiteral("frmCom.MSComm1_OnComm Index -1"));
    }

    // The hook is called only once parFehlerNurFenster is 1, and the text it gets ends with CR and
    // the error text. A hook that throws still leaves the entry in the file.
    void fensterNurMitSchalter()
    {
        QStringList gezeigt;
        modError::fensterAnzeige = [&](const QString &t) { gezeigt << t; };
        FehlerText = QStringLiteral("a");
        FehlerEintragen();
        QVERIFY(gezeigt.isEmpty());
        frmA.parFehlerNurFenster = 1;
        FehlerText = QStringLiteral("b");
        FehlerEintragen();
        QCOMPARE(gezeigt.size(), 1);
        QVERIFY(gezeigt[0].endsWith(QStringLiteral("\rb")));
        // A failing window does not stop the log.
        modError::fensterAnzeige = [](const QString &) { throw std::runtime_error("kaputt"); };
        FehlerText = QStringLiteral("c");
        FehlerEintragen();
        QCOMPARE(zeilen().last(), QStringLiteral("c"));
    }

    // A requested dump writes the trace text and the dumpZeilen lines after the error text. It
    // then clears the request flag and the trace, so the next entry carries no dump.
    void teilnehmerDump()
    {
        modError::dumpAngefordert = true;
        modError::traceText = QStringLiteral("trace");
        modError::dumpZeilen = [] { return QStringList{QStringLiteral("T1"), QStringLiteral("T2")}; };
        FehlerText = QStringLiteral("kein Qualidaten:  RennNr: 2");
        FehlerEintragen();
        const QStringList z = zeilen();
        QCOMPARE(z.mid(3), (QStringList{QStringLiteral("kein Qualidaten:  RennNr: 2"), QStringLiteral("trace"),
                                         QStringLiteral("T1"), QStringLiteral("T2")}));
        QVERIFY(!modError::dumpAngefordert);
        QVERIFY(modError::traceText.isEmpty());
    }
};

ZK_TEST_MAIN(TstFehlerlog)
#include "tst_fehlerlog.moc"
