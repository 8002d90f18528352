#include "interface/Schnittstelle.h"
#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"

#include "shell/Datenordner.h"
#include "shell/Einstellungen.h"
#include "shell/modError.h"
#include "shell/modT.h"
#include "shell/modTimer.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTime>

namespace {
const QString kTag = QStringLiteral("frmCom.");
constexpr int kMaxMeldungen = 20;
constexpr int kMaxHexStellen = 15;      // 60 bits: no overflow of qint64
constexpr qint64 kUhrToleranzMs = 2000; // interface clock vs. PC clock after a reconnection

int hexWert(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Digit "0".."8" right after the first occurrence of `marke`; -1 otherwise.
int zifferNach(const QByteArray &m, const char *marke)
{
    const int p = m.indexOf(marke);
    if (p < 0)
        return -1;
    const int i = p + int(qstrlen(marke));
    if (i >= m.size())
        return -1;
    const char c = m.at(i);
    return (c >= '0' && c <= '8') ? c - '0' : -1;
}

QString zahl000(double wert)
{
    QLocale loc = QLocale::system();
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(wert, 'f', 3);
}
} // namespace

// ---------------------------------------------------------------- errors

namespace SchnittstellenFehler {
namespace {
struct Eintrag {
    qint64 letztesMs = 0;
    int ausgelassen = 0;
};
QHash<QString, Eintrag> &liste()
{
    static QHash<QString, Eintrag> h;
    return h;
}
} // namespace

void melden(const QString &tag, const QString &text, int nummer)
{
    const QString schlüssel = tag + QLatin1Char('|') + QString::number(nummer);
    const qint64 jetzt = modTimer::PcZeitMs();
    auto &h = liste();
    auto it = h.find(schlüssel);
    if (it != h.end() && jetzt - it->letztesMs < 10000) {
        ++it->ausgelassen;
        return;
    }
    QString zusatz;
    if (it != h.end() && it->ausgelassen > 0)
        zusatz = QStringLiteral(" (%1 weitere seit der letzten Meldung)").arg(it->ausgelassen);
    h[schlüssel] = Eintrag{jetzt, 0};
    modError::melden(tag, text + zusatz, nummer);
}

void zurücksetzen()
{
    liste().clear();
}
} // namespace SchnittstellenFehler

// ---------------------------------------------------------------- decoding

bool ImpulsLesen(const QByteArray &m, int &spur, qint64 &zeitMs)
{
    // The impulse is the tail of the message: S, lane, one character, hex digits, ";".
    if (m.size() < 5 || !m.endsWith(';'))
        return false;
    int ende = m.size() - 1; // position of ";"
    int anfang = ende;
    while (anfang > 0 && hexWert(m.at(anfang - 1)) >= 0 && ende - anfang < kMaxHexStellen + 1)
        --anfang;
    // anfang: first hex digit; at least one needed.  The skipped character
    // sits before it and may itself be a hex digit ("S12345;" reads lane 1,
    // skips "2", stamp 0x345), so try the split points from the left.
    for (int erste = anfang; erste < ende; ++erste) {
        const int s = erste - 3; // "S" lane x
        if (s < 0)
            continue;
        if (m.at(s) != 'S')
            continue;
        const char z = m.at(s + 1);
        if (z < '1' || z > '8')
            continue;
        if (m.at(s + 2) == ';')
            continue;
        if (ende - erste > kMaxHexStellen)
            continue;
        qint64 wert = 0;
        for (int i = erste; i < ende; ++i)
            wert = wert * 16 + hexWert(m.at(i));
        spur = z - '0';
        zeitMs = wert;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- set-up

Schnittstelle::Schnittstelle(QObject *parent) : QObject(parent)
{
    m_timer1 = new ZkTimer(this);
    m_timer1->setInterval(250);
    connect(m_timer1, &ZkTimer::timeout, this, [this] { sicher(kTag + QStringLiteral("Timer1_Timer "), [this] { Timer1_Timer(); }); });
    m_überwachung = new ZkTimer(this);
    m_überwachung->setInterval(1000);
    connect(m_überwachung, &ZkTimer::timeout, this, [this] { sicher(kTag + QStringLiteral("TimeOut "), [this] { TimeOutTakt(); }); });
}

Schnittstelle::~Schnittstelle()
{
    portSchließen();
    if (m_datenPort)
        m_datenPort->close();
}

Schnittstelle &Schnittstelle::instanz()
{
    static QPointer<Schnittstelle> s;
    if (!s)
        s = new Schnittstelle(QCoreApplication::instance());
    return *s;
}

void Schnittstelle::setStatus(int zeile, const QString &text)
{
    statusZeile[zeile] = text;
    emit statusGeaendert();
}

// ---------------------------------------------------------------- relays

int Schnittstelle::relaisAnzahl() const
{
    const int r = frmA.BatterieUmschaltung ? 6 : AnzahlBahnrelais;
    return std::clamp(r, 0, 8);
}

void Schnittstelle::SpurEin(int spur)
{
    if (spur < 1 || spur > 8 || m_abgeschaltet)
        return;
    m_spurWunsch[spur] = true;
    SpurRelais();
}

void Schnittstelle::SpurAus(int spur)
{
    if (spur < 1 || spur > 8)
        return;
    m_spurWunsch[spur] = false;
    SpurRelais();
}

void Schnittstelle::AlleSpurenEin()
{
    if (m_abgeschaltet)
        return;
    for (int i = 1; i <= relaisAnzahl(); ++i)
        m_spurWunsch[i] = true;
    SpurRelais();
}

void Schnittstelle::AlleSpurenAus()
{
    for (int i = 1; i <= relaisAnzahl(); ++i)
        m_spurWunsch[i] = false;
    SpurRelais();
}

void Schnittstelle::AmpelEin(int lampe)
{
    if (lampe < 1 || lampe > 5 || m_abgeschaltet)
        return;
    m_ampelWunsch[lampe] = true;
    AmpelRelais();
}

void Schnittstelle::AmpelAus(int lampe)
{
    if (lampe < 1 || lampe > 5)
        return;
    m_ampelWunsch[lampe] = false;
    AmpelRelais();
}

void Schnittstelle::AlleAmpelnEin()
{
    if (m_abgeschaltet)
        return;
    for (int i = 1; i <= 5; ++i)
        m_ampelWunsch[i] = true;
    AmpelRelais();
}

void Schnittstelle::AlleAmpelnAus()
{
    for (int i = 1; i <= 5; ++i)
        m_ampelWunsch[i] = false;
    AmpelRelais();
}

void Schnittstelle::SpurRelais()
{
    bool gesendet = false;
    auto relais = [&](int i) {
        const bool w = m_spurWunsch[i];
        if (m_spurGesendet[i] != w) {
            const QString befehl = QStringLiteral("B%1%2;").arg(i).arg(w ? 1 : 0);
            if (ComAusgabe(befehl)) {
                m_spurGesendet[i] = w;
                gesendet = true;
            }
        }
        m_spurRelais[i] = w;
    };
    const int r = relaisAnzahl();
    for (int i = 1; i <= r; ++i)
        relais(i);
    if (frmA.BatterieUmschaltung && r < 8)
        relais(8);
    for (int i = r + 1; i <= 8; ++i)
        m_spurRelais[i] = m_spurWunsch[i];
    if (gesendet && frmA.eaTest)
        emit spurRelaisGesendet();
}

void Schnittstelle::AmpelRelais()
{
    bool gesendet = false;
    for (int i = 1; i <= 5; ++i) {
        const bool w = m_ampelWunsch[i];
        if (m_ampelGesendet[i] != w) {
            if (ComAusgabe(QStringLiteral("A%1%2;").arg(i).arg(w ? 1 : 0))) {
                m_ampelGesendet[i] = w;
                gesendet = true;
            }
        }
        m_ampelLampe[i] = w;
    }
    if (gesendet && frmA.eaTest)
        emit ampelRelaisGesendet();
}

bool Schnittstelle::SpurRelais(int spur) const
{
    return spur >= 1 && spur <= 8 && m_spurRelais[spur];
}

bool Schnittstelle::AmpelLampe(int lampe) const
{
    return lampe >= 1 && lampe <= 5 && m_ampelLampe[lampe];
}

void Schnittstelle::sendeZustandVergessen()
{
    m_spurGesendet.fill(std::nullopt);
    m_ampelGesendet.fill(std::nullopt);
}

void Schnittstelle::BatterieRelaisErneuern()
{
    if (!frmA.BatterieUmschaltung)
        return;
    m_spurWunsch[8] = false;
    m_spurRelais[8] = false;
    if (VerbindungOK)
        m_spurGesendet[8] = false;
    if (frmA.Batterie) {
        m_spurWunsch[8] = true;
        m_spurRelais[8] = true;
        if (ComAusgabe(QStringLiteral("B81;")))
            m_spurGesendet[8] = true;
    }
}

void Schnittstelle::ResetIE()
{
    AlleAmpelnAus();
    AlleSpurenAus();
    ComAusgabe(QStringLiteral("reset;"));
    BatterieRelaisErneuern();
    comInString.clear();
    DatenString.clear();
    // A new heat: the interface clock may start again from zero.
    m_letzterStempel.reset();
    m_zeitVersatz = 0;
    m_neuVerbunden = false;
}

void Schnittstelle::Abschalten(int maxMs)
{
    m_abgeschaltet = true;
    // The track may have missed a command: send every relay and lamp again.
    sendeZustandVergessen();
    AlleAmpelnAus();
    AlleSpurenAus();
    if (!m_port || !m_port->isOpen())
        return;
    QElapsedTimer uhr;
    uhr.start();
    while (m_port->bytesToWrite() > 0 && uhr.elapsed() < maxMs) {
        if (!m_port->waitForBytesWritten(int(std::max<qint64>(1, maxMs - uhr.elapsed()))))
            break;
    }
    if (m_port->bytesToWrite() > 0)
        SchnittstellenFehler::melden(kTag + QStringLiteral("Abschalten "),
                                     QStringLiteral("Befehle nicht gesendet: ") + m_port->errorString(),
                                     int(m_port->error()));
}

// ---------------------------------------------------------------- sending

bool Schnittstelle::ausgabe(const QString &text, bool loggen)
{
    if (!m_port || !m_port->isOpen())
        return false;
    const QByteArray daten = text.toLatin1();
    const qint64 n = m_port->write(daten);
    if (n != daten.size()) {
        SchnittstellenFehler::melden(kTag + QStringLiteral("ComAusgabe "), m_port->errorString(), int(m_port->error()));
        return false;
    }
    if (loggen && frmA.ComLog)
        ComLogSpeichern(QStringLiteral("Com%1 Ausgang: '%2'").arg(m_offenNr).arg(text));
    return true;
}

bool Schnittstelle::ComAusgabe(const QString &text)
{
    if (!VerbindungOK || frmA.DemoVersion)
        return false;
    return ausgabe(text, true);
}

bool Schnittstelle::ComSucheAusgabe(const QString &text)
{
    if (frmA.DemoVersion)
        return false;
    return ausgabe(text, false);
}

// ---------------------------------------------------------------- ports

static void portEinstellen(QSerialPort *p)
{
    p->setBaudRate(QSerialPort::Baud9600);
    p->setParity(QSerialPort::NoParity);
    p->setDataBits(QSerialPort::Data8);
    p->setStopBits(QSerialPort::OneStop);
    p->setFlowControl(QSerialPort::NoFlowControl);
}

bool Schnittstelle::PortTest(int port)
{
    if (port < 1 || port > 10)
        return false;
    if (m_port && m_port->isOpen() && m_offenNr == port)
        return true;
    portSchließen();
    m_port = new QSerialPort(this);
    m_port->setPortName(PortPfad(port));
    QSerialPort *p = m_port;
    connect(p, &QSerialPort::readyRead, this, [this, p] {
        if (p == m_port)
            sicher(kTag + QStringLiteral("MSComm1_OnComm "), [this] { lesen(); });
    });
    if (!p->open(QIODevice::ReadWrite)) {
        // A port that does not exist or is busy: the search goes on quietly.
        portSchließen();
        return false;
    }
    connect(p, &QSerialPort::errorOccurred, this, [this, p](QSerialPort::SerialPortError e) {
        if (p == m_port)
            portFehler(int(e));
    });
    portEinstellen(p);
    p->clear();
    m_offenNr = port;
    comInString.clear();
    m_neuVerbunden = true;
    return true;
}

void Schnittstelle::portSchließen()
{
    if (m_port) {
        QSerialPort *p = m_port;
        m_port = nullptr;
        m_offenNr = 0;
        p->disconnect(this);
        p->close();
        delete p; // at once: its descriptor number may be reused by the next port
    }
}

bool Schnittstelle::portOffen() const
{
    return m_port && m_port->isOpen();
}

qint64 Schnittstelle::ausstehend() const
{
    return m_port ? m_port->bytesToWrite() : 0;
}

void Schnittstelle::portFehler(int fehler)
{
    const auto e = QSerialPort::SerialPortError(fehler);
    if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError || e == QSerialPort::OpenError)
        return;
    if (!m_port)
        return;
    // The device went away (adapter unplugged, far end closed): the port
    // would report the same error in a tight loop.  Close it now; the
    // supervision starts a new search.
    SchnittstellenFehler::melden(kTag + QStringLiteral("MSComm1_OnComm "),
                                 QStringLiteral("Verbindung unterbrochen: ") + m_port->errorString(), 100);
    QSerialPort *p = m_port;
    m_port = nullptr;
    m_offenNr = 0;
    p->disconnect(this);
    // Closed from the event loop, not from inside the port's own notifier.
    QMetaObject::invokeMethod(this, [p] {
        p->close();
        delete p;
    }, Qt::QueuedConnection);
    const bool war = VerbindungOK;
    VerbindungOK = false;
    if (war)
        emit verbindungGeaendert(false);
}

bool Schnittstelle::PortTest2(int port)
{
    if (port < 1 || port > 10)
        return false;
    if (!m_datenPort) {
        m_datenPort = new QSerialPort(this);
        // The display sends nothing; reading only tells when it went away.
        connect(m_datenPort, &QSerialPort::readyRead, this, [this] { m_datenPort->readAll(); });
        connect(m_datenPort, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
            if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError || !m_datenPort->isOpen())
                return;
            SchnittstellenFehler::melden(kTag + QStringLiteral("DatenSchnittstelle "),
                                         QStringLiteral("Datenschnittstelle unterbrochen: ") + m_datenPort->errorString(), 101);
            m_datenOffenNr = 0;
            QMetaObject::invokeMethod(this, [this] { m_datenPort->close(); }, Qt::QueuedConnection);
        });
    }
    if (m_datenPort->isOpen())
        m_datenPort->close();
    m_datenOffenNr = 0;
    m_datenPort->setPortName(PortPfad(port));
    if (!m_datenPort->open(QIODevice::ReadWrite)) {
        m_datenPort->close();
        return false;
    }
    portEinstellen(m_datenPort);
    m_datenOffenNr = port;
    return true;
}

bool Schnittstelle::datenPortOffen() const
{
    return m_datenPort && m_datenPort->isOpen() && m_datenOffenNr != 0;
}

// ---------------------------------------------------------------- search

void Schnittstelle::ProgrammStart()
{
    ÜberwachungStarten();
    if (!frmA.DemoVersion)
        SucheStarten();
}

void Schnittstelle::ÜberwachungStarten()
{
    if (!m_überwachung->isActive())
        m_überwachung->start();
}

void Schnittstelle::TimeOutTakt()
{
    ++TimeOut;
    if (TimeOut == 5 && !frmA.DemoVersion)
        SucheStarten();
}

bool Schnittstelle::sucheLäuft() const
{
    return m_timer1->isActive();
}

void Schnittstelle::SucheStarten()
{
    statusZeile[1] = modT::text(11);
    statusZeile[2] = modT::text(12);
    statusZeile[3].clear();
    statusZeile[4].clear();
    com_z1 = com_z2 = 0;
    portzaehler = 1;
    const bool war = VerbindungOK;
    VerbindungOK = false;
    if (war)
        emit verbindungGeaendert(false);
    m_timer1->start();
    emit statusGeaendert();
    emit fensterSichtbar(true);
}

void Schnittstelle::SucheAbbrechen()
{
    m_timer1->stop();
    portSchließen();
    const bool war = VerbindungOK;
    VerbindungOK = false;
    if (war)
        emit verbindungGeaendert(false);
    // As after a fresh load of the window: the supervision counts from zero.
    TimeOut = 0;
    emit fensterSichtbar(false);
    emit verbindenKnopfSichtbar(true);
}

void Schnittstelle::Timer1_Timer()
{
    ++com_z1;
    if (portzaehler == 1 && frmA.parDatenAufCom == 1 && !datenPortOffen())
        DatenSchnittstelleÖffnen();
    if (com_z1 >= 2 && portzaehler < 6 && !VerbindungOK) {
        ++portzaehler;
        com_z1 = 0;
        if (portzaehler == 5)
            portzaehler = 1;
    }
    if (portzaehler > 0 && portzaehler < 5 && !VerbindungOK) {
        setStatus(1, QStringLiteral("COM%1 ").arg(portzaehler) + modT::text(174));
        if (PortTest(portzaehler)) {
            ComPortNr = portzaehler;
            setStatus(2, QStringLiteral("COM%1 ").arg(portzaehler) + modT::text(66));
            ComSucheAusgabe(QStringLiteral("RESET;"));
            PortVorhanden[portzaehler] = true;
        }
    }
    if (VerbindungOK) {
        emit verbindenKnopfSichtbar(false);
        ++com_z2;
        const bool lauf = laufAktiv && laufAktiv();
        switch (com_z2) {
        case 1:
            ComAusgabe(QStringLiteral("GI;"));
            break;
        case 2:
            if (lauf) {
                // Reconnected in mid-heat: restore what the race wants.
                SpurRelais();
                AmpelRelais();
            } else {
                AlleSpurenEin();
            }
            break;
        case 3:
            if (lauf)
                break;
            if (!frmA.parFahrstromDauerndEin)
                AlleSpurenAus();
            AlleAmpelnEin();
            break;
        case 4:
            if (lauf)
                break;
            AlleAmpelnAus();
            break;
        default:
            if (com_z2 >= 5 && !(bootFensterSichtbar && bootFensterSichtbar())) {
                m_timer1->stop();
                emit fensterSichtbar(false);
            }
            break;
        }
    }
}

// ---------------------------------------------------------------- receiving

void Schnittstelle::lesen()
{
    if (!m_port)
        return;
    const QByteArray chunk = m_port->readAll();
    if (frmA.DemoVersion || frmA.ProgrammBoot)
        return; // read out and dropped
    empfangen(chunk);
}

void Schnittstelle::empfangen(const QByteArray &chunk)
{
    if (!chunk.isEmpty() && frmA.ComLog)
        ComLogSpeichern(QStringLiteral("Com%1 Eingang: '%2'").arg(m_offenNr).arg(QString::fromLatin1(chunk)));
    comInString += chunk;

    QList<QByteArray> meldungen;
    while (meldungen.size() < kMaxMeldungen) {
        const int p = comInString.indexOf(';');
        if (p < 0)
            break;
        meldungen << comInString.left(p + 1);
        comInString.remove(0, p + 1);
    }
    // A buffer without any ";" that keeps growing is line noise: keep only
    // its tail, long enough for any real message.
    if (comInString.size() > 4096 && comInString.indexOf(';') < 0)
        comInString = comInString.right(64);

    bool letzteHerz = false, letzteImpuls = false, irgendeinHerz = false;
    for (const QByteArray &m : std::as_const(meldungen)) {
        bool herz = false, impuls = false;
        sicher(kTag + QStringLiteral("MSComm1_OnComm "), [&] { nachrichtBearbeiten(m, herz, impuls); });
        letzteHerz = herz;
        letzteImpuls = impuls;
        irgendeinHerz = irgendeinHerz || herz;
    }
    if (irgendeinHerz)
        TimeOut = 0;
    if (VerbindungOK && !meldungen.isEmpty() && (letzteHerz || letzteImpuls)) {
        aktivitaet += letzteHerz ? QStringLiteral("0I0") : QStringLiteral("II0");
        if (aktivitaet.size() >= 14)
            aktivitaet.clear();
        emit aktivitaetGeaendert(aktivitaet);
    }
    // More than 20 messages: the rest is taken in a follow-up event of its
    // own, so that no message waits for the interface to send again.
    if (comInString.contains(';') && !m_nachlaufGeplant) {
        m_nachlaufGeplant = true;
        QMetaObject::invokeMethod(this, [this] {
            m_nachlaufGeplant = false;
            sicher(kTag + QStringLiteral("MSComm1_OnComm "), [this] { empfangen(QByteArray()); });
        }, Qt::QueuedConnection);
    }
}

void Schnittstelle::nachrichtBearbeiten(const QByteArray &m, bool &herz, bool &impuls)
{
    DatenString = m;
    if (frmA.ComLog)
        ComLogSpeichern(QStringLiteral("Com%1  Befehl: '%2'").arg(m_offenNr).arg(QString::fromLatin1(m)));

    // Answer
    if (!VerbindungOK && (m.contains("OK;") || (m.contains("H:") && m.contains(';')))) {
        VerbindungOK = true;
        // What the interface holds now is unknown ("RESET;", a new device):
        // the next SpurRelais/AmpelRelais sends the whole wanted state.
        sendeZustandVergessen();
        setStatus(2, modT::text(175) + QLatin1Char(' ') + QString::number(portzaehler));
        emit verbindungGeaendert(true);
    }
    // Heartbeat (its number is not used)
    if (m.contains("H:")) {
        DauerHeartbeat = 0;
        herz = true;
    }
    // Lane impulse
    if (m.contains('S')) {
        int spur = 0;
        qint64 zeit = 0;
        if (!ImpulsLesen(m, spur, zeit)) {
            SchnittstellenFehler::melden(kTag + QStringLiteral("SpurImpuls "),
                                         QStringLiteral("Meldung verworfen: '%1'").arg(QString::fromLatin1(m.toPercentEncoding(" :;=")).left(40)), 1);
        } else if (spur > frmA.AnzahlSpuren) {
            SchnittstellenFehler::melden(kTag + QStringLiteral("SpurImpuls "),
                                         QStringLiteral("Impuls der Spur %1 verworfen (nur %2 Spuren)").arg(spur).arg(frmA.AnzahlSpuren), 2);
        } else {
            impuls = true;
            impulsWeitergeben(spur, zeit);
        }
    }
    // External caution
    if (m.contains('C') && !herz && !impuls
        && (!m.contains("BR=") || (m.size() < 4 && !m.contains('S') && !m.contains("H:")))) {
        const int p = m.indexOf('C');
        const char c = p + 1 < m.size() ? m.at(p + 1) : '\0';
        const bool messen = messenAktiv && messenAktiv();
        if (c == '0') {
            comChaos = false;
            // The race window ends its caution whenever the external one was on.
            if (ChaosExternAktiv) {
                if (chaosAus)
                    chaosAus();
                if (!messen && meldungZeigen)
                    meldungZeigen(textOder(zusatztext::txtChaosExternAus, "Chaos EXTERN ist AUS"));
            }
            ChaosExternAktiv = false;
        } else if (c == '1') {
            if (!(startAblaufAktiv && startAblaufAktiv())) {
                if (chaosEin)
                    chaosEin();
                comChaos = true;
                ChaosExternAktiv = true;
                if (!messen && meldungZeigen)
                    meldungZeigen(textOder(zusatztext::txtChaosExternEin, "Chaos EXTERN ist EIN"));
            }
        }
    }
    // Bypass
    if (m.contains('X') && (m.size() < 4 || m.contains("BR="))) {
        const int p = m.indexOf('X');
        const char c = p + 1 < m.size() ? m.at(p + 1) : '\0';
        if (c == '0') {
            comBrücke = false;
            if (UeberbrueckungAktiv && meldungZeigen)
                meldungZeigen(textOder(zusatztext::txtUeberbrueckungAus, "Überbrückung ist AUS"));
            const bool war = UeberbrueckungAktiv;
            UeberbrueckungAktiv = false;
            if (war)
                emit ueberbrueckungGeaendert(false);
        } else if (c == '1') {
            comBrücke = true;
            const bool war = UeberbrueckungAktiv;
            UeberbrueckungAktiv = true;
            if (meldungZeigen)
                meldungZeigen(textOder(zusatztext::txtUeberbrueckungEin, "Überbrückung ist EIN"));
            if (!war)
                emit ueberbrueckungGeaendert(true);
        }
    }
    // Inputs and relays of the interface
    if (m.contains("IN=")) {
        const int n = zifferNach(m, "IN=");
        if (n >= 0) {
            AnzahlSpureingänge = n;
            setStatus(3, modT::text(176) + QStringLiteral(" :") + QString::number(n));
        } else {
            SchnittstellenFehler::melden(kTag + QStringLiteral("MSComm1_OnComm "), QStringLiteral("IN= ohne Ziffer 0-8"), 3);
        }
    }
    if (m.contains("BR=")) {
        const int n = zifferNach(m, "BR=");
        if (n >= 0) {
            AnzahlBahnrelais = n;
            setStatus(4, modT::text(177) + QStringLiteral(" :") + QString::number(n));
        } else {
            SchnittstellenFehler::melden(kTag + QStringLiteral("MSComm1_OnComm "), QStringLiteral("BR= ohne Ziffer 0-8"), 4);
        }
    }
}

void Schnittstelle::impulsWeitergeben(int spur, qint64 roh)
{
    const qint64 jetztPc = modTimer::PcZeitMs();
    qint64 zeit = roh + m_zeitVersatz;
    if (m_neuVerbunden) {
        m_neuVerbunden = false;
        if (m_letzterStempel) {
            // After a reconnection the interface clock may have started
            // again.  Keep the time base continuous, so that the lanes'
            // last crossings stay valid references and laps count again.
            const qint64 erwartet = *m_letzterStempel + (jetztPc - m_letzterStempelPcMs);
            if (qAbs(zeit - erwartet) > kUhrToleranzMs) {
                m_zeitVersatz = erwartet - roh;
                zeit = erwartet;
                SchnittstellenFehler::melden(kTag + QStringLiteral("SpurImpuls "),
                                             QStringLiteral("Uhr der Schnittstelle nach Neuverbindung angeglichen"), 5);
            }
        }
    }
    m_letzterStempel = zeit;
    m_letzterStempelPcMs = jetztPc;
    if (impulsEmpfänger)
        impulsEmpfänger(spur, zeit);
}

// ---------------------------------------------------------------- data port

void Schnittstelle::DatenSchnittstelleÖffnen()
{
    DatenPortNr = 0;
    if (PortTest2(frmA.parRes1))
        DatenPortNr = frmA.parRes1;
}

void Schnittstelle::DatenSchnittstelleSchreiben(const QString &text)
{
    if (DatenPortNr == 0)
        return;
    if (!datenPortOffen() || m_datenOffenNr != frmA.parRes1) {
        // Not open, or closed after a fault: open it again.
        if (!PortTest2(frmA.parRes1)) {
            SchnittstellenFehler::melden(kTag + QStringLiteral("DatenSchnittstelleSchreiben "),
                                         QStringLiteral("Datenschnittstelle COM%1 nicht offen").arg(frmA.parRes1), 6);
            return;
        }
    }
    const QByteArray daten = text.toLatin1();
    if (m_datenPort->write(daten) != daten.size()) {
        SchnittstellenFehler::melden(kTag + QStringLiteral("DatenSchnittstelleSchreiben "), m_datenPort->errorString(),
                                     int(m_datenPort->error()));
        m_datenPort->close();
        m_datenOffenNr = 0;
    }
}

void Schnittstelle::DatenPortsTesten()
{
    for (int i = 1; i <= 10; ++i)
        PortVorhanden[i] = false;
    for (int i = 1; i <= 10; ++i)
        PortVorhanden[i] = PortTest2(i);
    // Testing leaves no port open by chance: only the configured one.
    if (m_datenPort)
        m_datenPort->close();
    m_datenOffenNr = 0;
    if (DatenPortNr >= 1)
        PortTest2(DatenPortNr);
}

QString Schnittstelle::DatenResetText(int anzahlSpuren)
{
    QString t = QStringLiteral("BRZ:0;BRF: ;BRS:0;");
    for (int i = 1; i <= anzahlSpuren; ++i)
        t += QStringLiteral("AR%1:0;RZ%1:%2;F%1: ;").arg(i).arg(zahl000(0));
    return t;
}

QString Schnittstelle::DatenRennText(double bestzeit, int bestSpur, const QString &bestFahrer,
                                     const QList<DatenSpur> &spuren)
{
    QString zeit;
    if (bestSpur < 1)
        zeit = zahl000(0);
    else if (bestzeit > 9999)
        zeit = zahl000(99.999);
    else
        zeit = zahl000(bestzeit);
    QString t = QStringLiteral("BRZ:") + zeit + QLatin1Char(';');
    t += QStringLiteral("BRF:") + (bestSpur >= 1 && !bestFahrer.isEmpty() ? bestFahrer : QStringLiteral(" ")) + QLatin1Char(';');
    t += QStringLiteral("BRS:") + (bestSpur >= 1 ? QString::number(bestSpur) : QStringLiteral(" ")) + QLatin1Char(';');
    for (int i = 0; i < spuren.size(); ++i) {
        const DatenSpur &s = spuren.at(i);
        const QString feld = s.rundenFeld.trimmed();
        const QString runden = feld.isEmpty() ? QStringLiteral("0") : feld;
        const int n = i + 1;
        t += QStringLiteral("AR%1:%2;").arg(n).arg(runden);
        t += QStringLiteral("RZ%1:%2;").arg(n).arg(zahl000(s.letzteRunde.value_or(0.0)));
        t += QStringLiteral("F%1:%2;").arg(n).arg(s.fahrer);
    }
    return t;
}

// ---------------------------------------------------------------- log

void Schnittstelle::ComLogSpeichern(const QString &text)
{
    QFile f(Datenordner::datei(QStringLiteral("ComLog.txt")));
    const bool neu = !f.exists();
    if (!f.open(QIODevice::Append | QIODevice::WriteOnly))
        return;
    QByteArray out;
    if (neu)
        out += "ComLogfile\r\n";
    out += (QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(": ") + text).toLatin1() + "\r\n";
    f.write(out);
}
