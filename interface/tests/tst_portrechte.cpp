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

    // What the user is told to do, from the device's owner, group and mode:
    // a group is named only when it may read and write the device and is
    // not root's; the owner only when it is an ordinary user who may.
    void ratFinden_data()
    {
        QTest::addColumn<uint>("uid");
        QTest::addColumn<uint>("gid");
        QTest::addColumn<uint>("modus");
        QTest::addColumn<QString>("gruppe");   // the group to join, or empty: udev rule
        QTest::addColumn<QString>("besitzer"); // owner named beside the udev rule
        // owner "anna" is uid 1000, group "dialout" gid 20, "users" gid 100
        QTest::newRow("root:dialout 0660") << 0u << 20u << 0660u << "dialout" << "";
        QTest::newRow("root:dialout 0666") << 0u << 20u << 0666u << "dialout" << "";
        QTest::newRow("anna:users 0660") << 1000u << 100u << 0660u << "users" << "";
        QTest::newRow("root:root 0660") << 0u << 0u << 0660u << "" << "";
        QTest::newRow("root:root 0600") << 0u << 0u << 0600u << "" << "";
        QTest::newRow("root:dialout 0600") << 0u << 20u << 0600u << "" << "";
        QTest::newRow("root:dialout 0640, group reads only") << 0u << 20u << 0640u << "" << "";
        QTest::newRow("root:dialout 0620, group writes only") << 0u << 20u << 0620u << "" << "";
        QTest::newRow("root:dialout 0606, others only") << 0u << 20u << 0606u << "" << "";
        QTest::newRow("anna:anna 0600") << 1000u << 1000u << 0600u << "" << "anna";
        QTest::newRow("anna:root 0660") << 1000u << 0u << 0660u << "" << "anna";
        QTest::newRow("anna:dialout 0400, owner reads only") << 1000u << 20u << 0400u << "" << "";
        QTest::newRow("anna:dialout 0000") << 1000u << 20u << 0000u << "" << "";
    }
    void ratFinden()
    {
        QFETCH(uint, uid);
        QFETCH(uint, gid);
        QFETCH(uint, modus);
        QFETCH(QString, gruppe);
        QFETCH(QString, besitzer);
        const auto name = [](uint id, const char *sonst) {
            return id == 0 ? QStringLiteral("root") : id == 1000 ? QStringLiteral("anna") : QString::fromLatin1(sonst);
        };
        Portrechte::Rechte r;
        r.besitzerId = uid;
        r.besitzer = name(uid, "?");
        r.gruppenId = gid;
        r.gruppe = gid == 20 ? QStringLiteral("dialout") : gid == 100 ? QStringLiteral("users") : name(gid, "?");
        r.modus = modus;
        const Portrechte::Rat rat = Portrechte::ratFinden(r);
        QCOMPARE(rat.art, gruppe.isEmpty() ? Portrechte::Rat::Art::UdevRegel : Portrechte::Rat::Art::GruppeBeitreten);
        QCOMPARE(rat.gruppe, gruppe);
        QCOMPARE(rat.besitzer, besitzer);
        // Whatever the case, the text never asks to join root's group.
        const QString text = Portrechte::meldungText(QStringLiteral("/dev/ttyUSB0"), rat);
        QVERIFY2(!text.contains(QStringLiteral("-aG root")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("/dev/ttyUSB0")), qPrintable(text));
        if (gruppe.isEmpty())
            QVERIFY2(text.contains(QStringLiteral("KERNEL==\"ttyUSB0\", GROUP=\"dialout\", MODE=\"0660\"")),
                     qPrintable(text));
        else
            QVERIFY2(text.contains(QStringLiteral("sudo usermod -aG %1 $USER").arg(gruppe)), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("\"anna\"")), !besitzer.isEmpty());
    }

    // A device of root's group that this user may not use: the search names
    // no group but the udev rule, once, and goes on.
    void sucheNenntRootsGruppeNie()
    {
        GesperrtesTerminal t;
        QVERIFY(t.aufgebaut);
        const QByteArray pfad = QFile::encodeName(t.gerät);
        if (::geteuid() == 0)
            QVERIFY(::chown(pfad.constData(), 0, 0) == 0 && ::chmod(pfad.constData(), 0600) == 0);
        else
            QVERIFY(::chmod(pfad.constData(), 0000) == 0);
        PortFürDiesenLauf(1, t.gerät);
        for (int n = 2; n <= 4; ++n)
            PortFürDiesenLauf(n, QStringLiteral("/nonexistent/ttyZK%1").arg(n));
        Schnittstelle s;
        QSignalSpy meldungen(&s, &Schnittstelle::portRechteFehlen);
        s.SucheStarten();
        for (int tick = 0; tick < 16; ++tick) {
            FremdeRechte r;
            if (!r.ok())
                QSKIP("root cannot take the rights of another user here");
            s.Timer1_Timer();
        }
        QCOMPARE(meldungen.size(), 1);
        const QString text = meldungen.at(0).at(0).toString();
        QVERIFY2(text.contains(t.gerät), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("usermod -aG root")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("KERNEL==")), qPrintable(text));
        QVERIFY(!s.portOffen());
    }

    // The messages in every language, filled as the program fills them: the
    // device, the group, the udev rule and the commands exactly as typed,
    // whatever the translation around them.
    void meldungInJederSprache()
    {
        QList<katalog::Zeile> zeilen;
        QString fehler;
        QVERIFY2(katalog::quelleLesen(QFINDTESTDATA("../../shell/katalog/meldungen.tsv"), zeilen, fehler),
                 qPrintable(fehler));
        const auto zeile = [&zeilen](int nr) {
            const auto it = std::find_if(zeilen.cbegin(), zeilen.cend(), [nr](const katalog::Zeile &z) { return z.nr == nr; });
            return it == zeilen.cend() ? QStringList() : QStringList(it->sprachen.cbegin(), it->sprachen.cend());
        };
        const QString gerät = QStringLiteral("/dev/ttyUSB0");
        QStringList gruppe = zeile(Portrechte::mldGruppeBeitreten), udev = zeile(Portrechte::mldUdevRegel),
                    besitzer = zeile(Portrechte::mldAlsBesitzer);
        QCOMPARE(gruppe.size(), 6);
        QCOMPARE(udev.size(), 6);
        QCOMPARE(besitzer.size(), 6);
        for (QString &t : gruppe)
            t = t.arg(gerät, QStringLiteral("dialout"));
        for (int s = 0; s < 6; ++s)
            udev[s] = udev[s].arg(gerät, QStringLiteral("ttyUSB0")) + QLatin1Char('\n') + besitzer[s].arg(QStringLiteral("anna"));
        // the built-in texts, while the catalogue is unread
        gruppe << Portrechte::meldungText(gerät, Portrechte::Rat{Portrechte::Rat::Art::GruppeBeitreten,
                                                                 QStringLiteral("dialout"), QString()});
        udev << Portrechte::meldungText(gerät, Portrechte::Rat{Portrechte::Rat::Art::UdevRegel, QString(),
                                                               QStringLiteral("anna")});
        for (const QString &text : gruppe) {
            QVERIFY2(text.contains(gerät), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("\n    sudo usermod -aG dialout $USER\n")), qPrintable(text));
            QVERIFY2(!text.contains(QLatin1Char('%')), qPrintable(text));
        }
        for (const QString &text : udev) {
            QVERIFY2(text.contains(gerät), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("\n    KERNEL==\"ttyUSB0\", GROUP=\"dialout\", MODE=\"0660\"\n")),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("\n    sudo udevadm control --reload && sudo udevadm trigger\n")),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("\n    sudo usermod -aG dialout $USER\n")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("anna")), qPrintable(text));
            QVERIFY2(!text.contains(QLatin1Char('%')), qPrintable(text));
        }
    }
};

ZK_TEST_MAIN(TstPortrechte)
#include "tst_portrechte.moc"
