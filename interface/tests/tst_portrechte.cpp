// A serial port that exists but refuses this user: the search tells the
// user once (device, group, the usermod command) and goes on; once the right
// is there it finds the port.  The port is a real pseudo-terminal whose mode
// refuses the user.  Run as root, the test takes the rights of "nobody"
// (effective ids, no supplementary groups) while the search tries the port,
// as root is never refused by a file's mode.
#include "interface/Portrechte.h"
#include "interface/Schnittstelle.h"
#include "shell/Einstellungen.h"
#include "shell/katalog/KatalogQuelle.h"
#include "shell/testsupport/ZkTest.h"

#include <QSignalSpy>

#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// The rights of another user for as long as it lives (only when run as
// root; otherwise the test runs with its own, already ordinary, rights).
class FremdeRechte {
public:
    FremdeRechte()
    {
        if (::geteuid() != 0) {
            m_ok = true;
            return;
        }
        const int n = ::getgroups(0, nullptr);
        m_gruppen.resize(std::max(n, 0));
        if (n > 0 && ::getgroups(n, m_gruppen.data()) != n)
            return;
        if (::setgroups(0, nullptr) != 0)
            return;
        m_gruppenWeg = true;
        if (::setegid(65534) != 0)
            return;
        m_gidWeg = true;
        if (::seteuid(65534) != 0)
            return;
        m_uidWeg = true;
        m_ok = true;
    }
    ~FremdeRechte()
    {
        if (m_uidWeg && ::seteuid(0) != 0)
            qFatal("cannot take back the user id");
        if (m_gidWeg && ::setegid(0) != 0)
            qFatal("cannot take back the group id");
        if (m_gruppenWeg && ::setgroups(m_gruppen.size(), m_gruppen.data()) != 0)
            qFatal("cannot take back the groups");
    }
    bool ok() const { return m_ok; }

private:
    std::vector<gid_t> m_gruppen;
    bool m_gruppenWeg = false, m_gidWeg = false, m_uidWeg = false, m_ok = false;
};

// A pseudo-terminal whose device refuses the user the test runs as (or
// "nobody" under root): owner without rights, the group may read and write.
struct GesperrtesTerminal {
    int master = -1;
    QString gerät;
    QString gruppe;
    bool aufgebaut = false;

    GesperrtesTerminal()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        gerät = QString::fromLocal8Bit(::ptsname(master));
        const QByteArray pfad = QFile::encodeName(gerät);
        if (::geteuid() == 0) {
            // As on Debian: root:dialout, read and write for the group.
            if (const struct group *g = ::getgrnam("dialout"))
                if (::chown(pfad.constData(), 0, g->gr_gid) != 0)
                    return;
            if (::chmod(pfad.constData(), 0660) != 0)
                return;
        } else if (::chmod(pfad.constData(), 0060) != 0) {
            return;
        }
        struct stat st {};
        if (::stat(pfad.constData(), &st) != 0)
            return;
        const struct group *g = ::getgrgid(st.st_gid);
        gruppe = g ? QString::fromLocal8Bit(g->gr_name) : QString::number(st.st_gid);
        aufgebaut = true;
    }
    // The user may now open the device.
    bool freigeben() { return ::chmod(QFile::encodeName(gerät).constData(), 0666) == 0; }
    ~GesperrtesTerminal()
    {
        if (master >= 0)
            ::close(master);
    }
};
} // namespace

class TstPortrechte : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        frmA.parDatenAufCom = 0;
        frmA.DemoVersion = false;
    }

    void befund_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("verweigert");
        QTest::newRow("no such device") << QStringLiteral("fehlt") << false;
        QTest::newRow("own file") << QStringLiteral("eigen") << false;
        QTest::newRow("refusing pty") << QStringLiteral("gesperrt") << true;
    }
    void befund()
    {
        QFETCH(QString, art);
        QFETCH(bool, verweigert);
        GesperrtesTerminal t;
        QVERIFY(t.aufgebaut);
        QTemporaryDir dir;
        QString gerät = QStringLiteral("/nonexistent/ttyZK0");
        if (art == QLatin1String("eigen")) {
            gerät = dir.filePath(QStringLiteral("tty"));
            QFile f(gerät);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (art == QLatin1String("gesperrt")) {
            gerät = t.gerät;
        }
        Portrechte::Befund b;
        {
            FremdeRechte r;
            if (!r.ok())
                QSKIP("root cannot take the rights of another user here");
            b = Portrechte::prüfen(gerät);
        }
        QCOMPARE(b.verweigert, verweigert);
        if (verweigert)
            QCOMPARE(b.gruppe, t.gruppe);
    }

    // The search over ports 1 to 4: port 1 refuses, 2 to 4 do not exist.
    void sucheMeldetEinmalUndGehtWeiter()
    {
        GesperrtesTerminal t;
        QVERIFY(t.aufgebaut);
        PortFürDiesenLauf(1, t.gerät);
        for (int n = 2; n <= 4; ++n)
            PortFürDiesenLauf(n, QStringLiteral("/nonexistent/ttyZK%1").arg(n));

        Schnittstelle s;
        QSignalSpy meldungen(&s, &Schnittstelle::portRechteFehlen);
        s.SucheStarten();
        // Three rounds over the four ports, two ticks each.
        for (int tick = 0; tick < 24; ++tick) {
            FremdeRechte r;
            if (!r.ok())
                QSKIP("root cannot take the rights of another user here");
            s.Timer1_Timer();
        }
        QCOMPARE(meldungen.size(), 1);
        const QString text = meldungen.at(0).at(0).toString();
        QVERIFY2(text.contains(t.gerät), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("sudo usermod -aG %1 $USER").arg(t.gruppe)), qPrintable(text));
        QVERIFY(s.sucheLäuft());
        QVERIFY(!s.portOffen());
        QCOMPARE(s.ComPortNr, 0);

        // The right is given: the going search opens the port.
        QVERIFY(t.freigeben());
        for (int tick = 0; tick < 8 && !s.portOffen(); ++tick) {
            FremdeRechte r;
            s.Timer1_Timer();
        }
        QVERIFY(s.portOffen());
        QCOMPARE(s.ComPortNr, 1);
        QCOMPARE(meldungen.size(), 1);
        s.portSchließen();
    }

    // The message in every language: the device, the group and the command
    // exactly as typed, whatever the translation around them.
    void meldungInJederSprache()
    {
        QList<katalog::Zeile> zeilen;
        QString fehler;
        QVERIFY2(katalog::quelleLesen(QFINDTESTDATA("../../shell/katalog/meldungen.tsv"), zeilen, fehler),
                 qPrintable(fehler));
        const auto it = std::find_if(zeilen.cbegin(), zeilen.cend(),
                                     [](const katalog::Zeile &z) { return z.nr == Portrechte::mldKeinZugriff; });
        QVERIFY(it != zeilen.cend());
        QStringList texte(it->sprachen.cbegin(), it->sprachen.cend());
        texte << Portrechte::meldungText(QStringLiteral("%1"), QStringLiteral("%2")); // the built-in text
        for (const QString &roh : texte) {
            const QString text = roh.arg(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("dialout"));
            QVERIFY2(text.contains(QStringLiteral("/dev/ttyUSB0")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("\n    sudo usermod -aG dialout $USER\n")), qPrintable(text));
            QVERIFY2(!text.contains(QLatin1Char('%')), qPrintable(text));
        }
    }
};

ZK_TEST_MAIN(TstPortrechte)
#include "tst_portrechte.moc"
