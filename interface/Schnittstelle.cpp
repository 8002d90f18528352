/*
 * Owns the serial link to the track interface together with the search timer (250 ms), the
 * supervision timer (1000 ms), the data port and the relay bookkeeping. Incoming bytes flow
 * through lesen, empfangen, Protokoll::Zerlegen and nachrichtBearbeiten into the clock matching
 * m_uhr; uhrErgebnis then hands released lap impulses to impulsEmpfänger. Commands go out through
 * ComAusgabe only after an answer has set VerbindungOK, while the search writes through
 * ComSucheAusgabe. The callbacks such as laufAktiv or chaosEin are tested for emptiness before
 * each call. Timer and read handlers run wrapped in sicher with a tag.
 */
#include "interface/Schnittstelle.h"
#include "interface/Portrechte.h"
#include "shell/ShellAnbindung.h"
#include "shell/katalog/Zusatztexte.h"

#include "shell/Einstellungen.h"
#include "shell/Fahrstrom.h"
#include "shell/modError.h"
#include "shell/modT.h"
#include "shell/modTimer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QElapsedTimer>
#include <QSerialPort>

namespace {
// This prefix is joined with the handler name in every error report.
const QString kTag = QStringLiteral("frmCom.");
constexpr qint64 kAusstattungFristMs = 5000; // answer to "GI;"
} // namespace

// ---------------------------------------------------------------- set-up

Schnittstelle::Schnittstelle(QObject *parent) : QObject(parent)
{
    m_timer1 = new ZkTimer(this);
    m_timer1->setInterval(250);
    // Each search tick runs inside sicher under the tag of the old timer handler.
    connect(m_timer1, &ZkTimer::timeout, this, [this] { sicher(kTag + QStringLiteral("Timer1_Timer "), [this] { Timer1_Timer(); }); });
    m_überwachung = new ZkTimer(this);
    m_überwachung->setInterval(1000);
    connect(m_überwachung, &ZkTimer::timeout, this, [this] { sicher(kTag + QStringLiteral("TimeOut "), [this] { TimeOutTakt(); }); });
    m_datenPort = new Datenport(this);
    // Relay and lamp commands pass through ComAusgabe, so nothing reaches the track before the
    // interface has answered or while in demo. A refused write leaves the bookkeeping unchanged,
    // so the command is sent again later.
    m_relais.senden = [this](const QString &befehl) { return ComAusgabe(befehl); };
}

Schnittstelle::~Schnittstelle()
{
    portSchließen();
}

Schnittstelle &Schnittstelle::instanz()
{
    // QPointer turns null when the instance is destroyed (it is parented to the application
    // object), and the next call then creates a new one.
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

bool Schnittstelle::imLauf() const
{
    return laufAktiv && laufAktiv();
}

bool Schnittstelle::chaosExtern() const
{
    return chaosExternAktiv && chaosExternAktiv();
}

bool Schnittstelle::ueberbrueckung() const
{
    return ueberbrueckungAktiv && ueberbrueckungAktiv();
}

// ---------------------------------------------------------------- relays

int Schnittstelle::relaisAnzahl() const
{
    // With the battery changeover, six lane relays are used; otherwise the count the interface
    // reported after "BR=". The clamp keeps loops within the 9-entry Fahrstrom arrays.
    const int r = frmA.BatterieUmschaltung ? 6 : AnzahlBahnrelais;
    return std::clamp(r, 0, 8);
}

void Schnittstelle::SpurEin(int spur)
{
    // While switched off (m_abgeschaltet), switching on is refused but switching off still works.
    if (spur < 1 || spur > 8 || m_abgeschaltet)
        return;
    Fahrstrom().spur[size_t(spur)] = true;
    SpurRelais();
}

void Schnittstelle::SpurAus(int spur)
{
    if (spur < 1 || spur > 8)
        return;
    Fahrstrom().spur[size_t(spur)] = false;
    SpurRelais();
}

void Schnittstelle::AlleSpurenEin()
{
    if (m_abgeschaltet)
        return;
    // The loop reaches only relaisAnzahl(), so with the battery changeover relay 8 keeps its
    // wanted state.
    for (int i = 1; i <= relaisAnzahl(); ++i)
        Fahrstrom().spur[size_t(i)] = true;
    SpurRelais();
}

void Schnittstelle::AlleSpurenAus()
{
    for (int i = 1; i <= relaisAnzahl(); ++i)
        Fahrstrom().spur[size_t(i)] = false;
    SpurRelais();
}

void Schnittstelle::AmpelEin(int lampe)
{
    if (lampe < 1 || lampe > 5 || m_abgeschaltet)
        return;
    Fahrstrom().ampel[size_t(lampe)] = true;
    AmpelRelais();
}

void Schnittstelle::AmpelAus(int lampe)
{
    if (lampe < 1 || lampe > 5)
        return;
    Fahrstrom().ampel[size_t(lampe)] = false;
    AmpelRelais();
}

void Schnittstelle::AlleAmpelnEin()
{
    if (m_abgeschaltet)
        return;
    for (int i = 1; i <= 5; ++i)
        Fahrstrom().ampel[size_t(i)] = true;
    AmpelRelais();
}

void Schnittstelle::AlleAmpelnAus()
{
    for (int i = 1; i <= 5; ++i)
        Fahrstrom().ampel[size_t(i)] = false;
    AmpelRelais();
}

void Schnittstelle::SpurRelais()
{
    // The signal fires only in I/O test mode and only when at least one command was actually
    // written.
    if (m_relais.spurenSenden(relaisAnzahl(), frmA.BatterieUmschaltung) && frmA.eaTest)
        emit spurRelaisGesendet();
}

void Schnittstelle::AmpelRelais()
{
    if (m_relais.ampelnSenden() && frmA.eaTest)
        emit ampelRelaisGesendet();
}

// These report the wanted state from Fahrstrom(), not what the interface confirmed.
bool Schnittstelle::SpurRelais(int spur) const
{
    return spur >= 1 && spur <= 8 && Fahrstrom().spur[size_t(spur)];
}

bool Schnittstelle::AmpelLampe(int lampe) const
{
    return lampe >= 1 && lampe <= 5 && Fahrstrom().ampel[size_t(lampe)];
}

void Schnittstelle::BatterieRelaisErneuern()
{
    if (!frmA.BatterieUmschaltung)
        return;
    // Relay 8 counts as sent only while connected; frmA.Batterie decides whether the second
    // battery is switched in.
    m_relais.batterieErneuern(VerbindungOK, frmA.Batterie);
}

void Schnittstelle::ResetIE()
{
    AlleAmpelnAus();
    AlleSpurenAus();
    // Lamps and lanes go off before the reset. The receive buffers are then emptied so that a
    // partial old message cannot join a new one.
    ComAusgabe(QStringLiteral("reset;"));
    BatterieRelaisErneuern();
    comInString.clear();
    DatenString.clear();
    // A new heat: the interface clock may start again from zero.
    m_uhr.zurücksetzen();
    // The clock matching is cleared and the PC time of the reset is recorded, so a clock that
    // starts again from zero is taken as expected.
    m_uhr.rücksetzenGesendet(modTimer::PcZeitMs());
}

void Schnittstelle::Abschalten(int maxMs)
{
    m_abgeschaltet = true;
    // The track may have missed a command: send every relay and lamp again.
    m_relais.gesendetVergessen();
    AlleAmpelnAus();
    AlleSpurenAus();
    if (!m_port || !m_port->isOpen())
        return;
    QElapsedTimer uhr;
    uhr.start();
    // The wait uses at most maxMs in total. Each wait gets the remaining time, at least 1 ms.
    // Example: maxMs 200 with 150 ms gone waits 50 ms.
    while (m_port->bytesToWrite() > 0 && uhr.elapsed() < maxMs) {
        if (!m_port->waitForBytesWritten(int(std::max<qint64>(1, maxMs - uhr.elapsed()))))
            break;
    }
    // Whatever is still unwritten after the deadline is reported together with the port's error.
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
    // A partial write counts as failure. It is reported, and the false result keeps the relay
    // bookkeeping from recording the command.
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
    // ComAusgabe needs an answered interface and logs the command; ComSucheAusgabe writes during
    // the search and does not log.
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

// ---------------------------------------------------------------- interface port

bool Schnittstelle::PortTest(int port)
{
    // Only numbers 1 to 10 are accepted. When the same port is already open, it is reused so that
    // a repeated test does not reopen it.
    if (port < 1 || port > 10)
        return false;
    if (m_port && m_port->isOpen() && m_offenNr == port)
        return true;
    portSchließen();
    m_port = new QSerialPort(this);
    const QString gerät = PortPfad(port);
    m_port->setPortName(gerät);
    // The handlers capture p and check it against m_port, so signals from a port that has since
    // been replaced or closed do nothing.
    QSerialPort *p = m_port;
    connect(p, &QSerialPort::readyRead, this, [this, p] {
        if (p == m_port)
            sicher(kTag + QStringLiteral("MSComm1_OnComm "), [this] { lesen(); });
    });
    if (!p->open(QIODevice::ReadWrite)) {
        // A port that does not exist or is busy: the search goes on quietly.
        // One the user may not open: told once, and the search goes on.
        portSchließen();
        // The rights are checked only after a failed open; a port that is simply missing or busy
        // produces no message.
        rechtePrüfen(gerät);
        return false;
    }
    connect(p, &QSerialPort::errorOccurred, this, [this, p](QSerialPort::SerialPortError e) {
        if (p == m_port)
            portFehler(int(e));
    });
    PortEinstellen(p);
    if (imLauf()) {
        // Reopened in mid-heat: what the interface sent meanwhile waits in
        // the port and is taken with its own stamps; nothing is thrown away.
        if (p->bytesAvailable() > 0)
            QMetaObject::invokeMethod(this, [this, p] {
                if (p == m_port)
                    sicher(kTag + QStringLiteral("MSComm1_OnComm "), [this] { lesen(); });
            }, Qt::QueuedConnection);
    } else {
        // Outside a heat, stale bytes are dropped so that they cannot be read as impulses of the
        // new connection.
        p->clear();
        comInString.clear();
    }
    m_offenNr = port;
    // The clock matching is told of the new connection and whether it falls inside a heat.
    m_uhr.neuVerbunden(imLauf());
    return true;
}

void Schnittstelle::rechtePrüfen(const QString &gerät)
{
    const Portrechte::Befund b = Portrechte::prüfen(gerät);
    // One message per group name: several refused devices of the same group are reported once.
    if (!b.verweigert || m_rechteGemeldet.contains(b.gruppe))
        return;
    m_rechteGemeldet.insert(b.gruppe);
    const QString text = Portrechte::meldungText(gerät, b.gruppe);
    modError::melden(kTag + QStringLiteral("PortTest "),
                     QStringLiteral("Kein Zugriff auf %1 (Gruppe %2)").arg(gerät, b.gruppe), 13);
    emit portRechteFehlen(text);
}

void Schnittstelle::portSchließen()
{
    if (m_port) {
        QSerialPort *p = m_port;
        m_port = nullptr;
        m_offenNr = 0;
        // Disconnecting first keeps any signal from the closing port away from this object.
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
    // Timeouts and failed opens do not end the connection; every other error does.
    if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError || e == QSerialPort::OpenError)
        return;
    if (!m_port)
        return;
    // The device went away (adapter unplugged, far end closed): the port
    // would report the same error in a tight loop.  Close it now; the
    // supervision starts a new search.
    SchnittstellenFehler::melden(
        kTag + QStringLiteral("MSComm1_OnComm "),
        QStringLiteral("Verbindung unterbrochen: ") + SchnittstellenFehler::leitungsFehler(*m_port), 100);
    // m_port is cleared before the deferred close, so lesen and the p == m_port checks ignore the
    // port from now on.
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

// ---------------------------------------------------------------- receiving

void Schnittstelle::lesen()
{
    if (!m_port)
        return;
    const QByteArray chunk = m_port->readAll();
    // The bytes are always read out so that they do not pile up in the port; in the demo and
    // during boot they are dropped.
    if (frmA.DemoVersion || frmA.ProgrammBoot)
        return; // read out and dropped
    empfangen(chunk);
}

void Schnittstelle::empfangen(const QByteArray &chunk)
{
    if (!chunk.isEmpty() && frmA.ComLog)
        ComLogSpeichern(QStringLiteral("Com%1 Eingang: '%2'").arg(m_offenNr).arg(QString::fromLatin1(chunk)));
    comInString += chunk;

    // Zerlegen takes at most 20 messages from the front; the rest of comInString stays for the
    // follow-up event below.
    const QList<Protokoll::Meldung> meldungen = Protokoll::Zerlegen(comInString, frmA.AnzahlSpuren);
    // A buffer without any ";" that keeps growing is line noise: keep only
    // its tail, long enough for any real message.
    if (comInString.size() > 4096 && comInString.indexOf(';') < 0)
        comInString = comInString.right(64);

    bool letzteHerz = false, letzteImpuls = false, irgendeinHerz = false;
    for (const Protokoll::Meldung &m : meldungen) {
        bool herz = false, impuls = false;
        // Each message is wrapped separately, so one that fails does not stop those after it.
        sicher(kTag + QStringLiteral("MSComm1_OnComm "), [&] { nachrichtBearbeiten(m, herz, impuls); });
        letzteHerz = herz;
        letzteImpuls = impuls;
        irgendeinHerz = irgendeinHerz || herz;
    }
    // A heartbeat anywhere in the batch resets the supervision count.
    if (irgendeinHerz)
        TimeOut = 0;
    // The activity trail grows by three characters per batch, chosen by the kind of the last
    // message. Lengths run 3, 6, 9, 12, 15; at 15 it is cleared, so an empty trail is emitted
    // then.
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

void Schnittstelle::nachrichtBearbeiten(const Protokoll::Meldung &m, bool &herz, bool &impuls)
{
    // DatenString always holds the message last handled; it is set again after clock matching, and
    // uhrErgebnis sets it to each released impulse's own text.
    DatenString = m.text;
    if (frmA.ComLog)
        ComLogSpeichern(QStringLiteral("Com%1  Befehl: '%2'").arg(m_offenNr).arg(QString::fromLatin1(m.text)));
    const auto verworfen = [&](const QString &text, int nummer) {
        SchnittstellenFehler::melden(kTag + QStringLiteral("MSComm1_OnComm "), text, nummer);
        if (frmA.ComLog)
            ComLogSpeichern(text);
    };

    // Answer
    if (!VerbindungOK && m.antwort) {
        VerbindungOK = true;
        // What the interface holds now is unknown ("RESET;", a new device):
        // the next SpurRelais/AmpelRelais sends the whole wanted state.
        m_relais.gesendetVergessen();
        setStatus(2, modT::text(175) + QLatin1Char(' ') + QString::number(portzaehler));
        emit verbindungGeaendert(true);
    }
    // Heartbeat: its stamp keeps the interface clock under watch.
    if (m.herzschlag) {
        DauerHeartbeat = 0;
        herz = true;
        if (m.herzStempel) {
            uhrErgebnis(m_uhr.herzschlag(*m.herzStempel, modTimer::PcZeitMs()));
            DatenString = m.text;
        }
    }
    // Lane impulse: handed on once its stamp fits the interface clock.
    if (m.impulsMeldung) {
        if (m.impuls) {
            impuls = true;
            uhrErgebnis(m_uhr.impuls(m.spur, m.zeitMs, modTimer::PcZeitMs(), m.text));
            DatenString = m.text;
        } else if (m.spurZuHoch) {
            SchnittstellenFehler::melden(kTag + QStringLiteral("SpurImpuls "),
                                         QStringLiteral("Impuls der Spur %1 verworfen (nur %2 Spuren)").arg(m.spur).arg(frmA.AnzahlSpuren), 2);
        } else {
            SchnittstellenFehler::melden(kTag + QStringLiteral("SpurImpuls "),
                                         QStringLiteral("Meldung verworfen: '%1'").arg(QString::fromLatin1(m.text.toPercentEncoding(" :;=")).left(40)), 1);
        }
    }
    // External caution: only from the well-formed message (see Protokoll)
    if (m.chaosUngültig)
        verworfen(QStringLiteral("Chaos-Meldung nicht wohlgeformt, ignoriert: '%1'")
                      .arg(QString::fromLatin1(m.text.toPercentEncoding(" :;=")).left(40)),
                  9);
    const bool messen = messenAktiv && messenAktiv();
    if (m.chaos == 0) {
        comChaos = false;
        // The race window ends its caution whenever the external one was on.
        if (chaosExtern()) {
            if (chaosAus)
                chaosAus();
            if (!messen && meldungZeigen)
                meldungZeigen(textOder(zusatztext::txtChaosExternAus, "Chaos EXTERN ist AUS"));
            if (chaosExternSetzen)
                chaosExternSetzen(false);
        }
    } else if (m.chaos == 1) {
        // While the start sequence runs, "C1;" is ignored entirely and comChaos is left as it was.
        if (!(startAblaufAktiv && startAblaufAktiv())) {
            if (chaosEin)
                chaosEin();
            comChaos = true;
            if (chaosExternSetzen)
                chaosExternSetzen(true);
            if (!messen && meldungZeigen)
                meldungZeigen(textOder(zusatztext::txtChaosExternEin, "Chaos EXTERN ist EIN"));
        }
    }
    // Bypass
    if (m.brücke == 0) {
        comBrücke = false;
        // For bypass off, the message and the signal come only on a change. For bypass on, the
        // message is shown every time but the signal comes only on a change.
        const bool war = ueberbrueckung();
        if (war && meldungZeigen)
            meldungZeigen(textOder(zusatztext::txtUeberbrueckungAus, "Überbrückung ist AUS"));
        if (war) {
            if (ueberbrueckungSetzen)
                ueberbrueckungSetzen(false);
            emit ueberbrueckungGeaendert(false);
        }
    } else if (m.brücke == 1) {
        comBrücke = true;
        const bool war = ueberbrueckung();
        if (ueberbrueckungSetzen)
            ueberbrueckungSetzen(true);
        if (meldungZeigen)
            meldungZeigen(textOder(zusatztext::txtUeberbrueckungEin, "Überbrückung ist EIN"));
        if (!war)
            emit ueberbrueckungGeaendert(true);
    }
    // Inputs and relays: only the answer to the program's own "GI;".
    if (m.hatEingänge || m.hatRelais) {
        // IN= and BR= are accepted only up to 5 s after the program's own "GI;". A negative
        // deadline rejects them, and the return skips the updates below.
        const bool erwartet = m_ausstattungBisMs >= 0 && modTimer::PcZeitMs() <= m_ausstattungBisMs;
        if (!erwartet) {
            verworfen(QStringLiteral("IN=/BR= ohne Anfrage ignoriert: '%1'")
                          .arg(QString::fromLatin1(m.text.toPercentEncoding(" :;=")).left(40)), 7);
            return;
        }
    }
    if (m.hatEingänge) {
        if (m.eingänge >= 0) {
            AnzahlSpureingänge = m.eingänge;
            setStatus(3, modT::text(176) + QStringLiteral(" :") + QString::number(m.eingänge));
        } else {
            SchnittstellenFehler::melden(kTag + QStringLiteral("MSComm1_OnComm "), QStringLiteral("IN= ohne Ziffer 0-8"), 3);
        }
    }
    if (m.hatRelais) {
        if (m.relais >= 0) {
            AnzahlBahnrelais = m.relais;
            setStatus(4, modT::text(177) + QStringLiteral(" :") + QString::number(m.relais));
        } else {
            SchnittstellenFehler::melden(kTag + QStringLiteral("MSComm1_OnComm "), QStringLiteral("BR= ohne Ziffer 0-8"), 4);
        }
    }
}

void Schnittstelle::AusstattungErwarten()
{
    // The window is opened only by a "GI;" that was actually written, in step 1 of the switch-on
    // sequence.
    m_ausstattungBisMs = modTimer::PcZeitMs() + kAusstattungFristMs;
}

void Schnittstelle::uhrErgebnis(const Uhrabgleich::Ergebnis &e)
{
    const auto melden = [](const QString &text, int nummer, const QString &art) {
        // A noisy line can make the clock seem to jump with every message:
        // one entry per kind in 10 s.
        SchnittstellenFehler::melden(kTag + QStringLiteral("SpurImpuls "), text, nummer, art);
        if (frmA.ComLog)
            ComLogSpeichern(text);
    };
    QString text;
    switch (e.sprung) {
    case Uhrabgleich::Sprung::Keiner:
        break;
    case Uhrabgleich::Sprung::Überlauf:
        text = QStringLiteral("Zählerüberlauf der Schnittstellenuhr überbrückt (Stempel %1)").arg(e.sprungRoh);
        break;
    case Uhrabgleich::Sprung::Neustart:
        text = QStringLiteral("Uhr der Schnittstelle sprang zurück (Stempel %1), mit der PC-Uhr überbrückt")
                   .arg(e.sprungRoh);
        break;
    case Uhrabgleich::Sprung::Vorsprung:
        text =
            QStringLiteral("Uhr der Schnittstelle sprang vor (Stempel %1), mit der PC-Uhr überbrückt").arg(e.sprungRoh);
        break;
    case Uhrabgleich::Sprung::Spät:
        text = QStringLiteral("Stempel der Schnittstelle kamen verspätet an, Bezug zur PC-Uhr nachgeführt (Stempel %1)")
                   .arg(e.sprungRoh);
        break;
    case Uhrabgleich::Sprung::Rückgesetzt:
        text = QStringLiteral("Uhr der Schnittstelle beginnt nach dem Zurücksetzen neu (Stempel %1)").arg(e.sprungRoh);
        break;
    }
    // Late stamps and a restart after the program's own reset go to the com log only, never to the
    // error report.
    if (e.sprung == Uhrabgleich::Sprung::Spät || e.sprung == Uhrabgleich::Sprung::Rückgesetzt) {
        // Not a fault of the interface: the PC read late, or the clock
        // began again because the program reset the interface.
        if (frmA.ComLog)
            ComLogSpeichern(text);
    } else if (!text.isEmpty()) {
        // The kind passed is the Sprung number, so each kind of jump has its own report limit.
        melden(text, 5, QString::number(int(e.sprung)));
    }
    for (const Uhrabgleich::Verworfen &v : e.verworfen) {
        const QString was = v.spur > 0 ? QStringLiteral("Spur %1").arg(v.spur) : QStringLiteral("Herzschlag");
        // The stamp is shown in upper-case hexadecimal, as the interface sends it.
        melden(QStringLiteral("Zeitstempel verworfen, passt nicht zur Uhr der Schnittstelle (%1, Stempel %2)")
                   .arg(was, QString::number(v.roh, 16).toUpper()),
               6, QStringLiteral("Stempel"));
    }
    if (e.wartet && frmA.ComLog)
        ComLogSpeichern(QStringLiteral("Zeitstempel passt nicht zur Uhr der Schnittstelle: wartet auf die nächsten"));
    // Impulses held back by the clock matching may be released in this call, each with its own
    // lane and time.
    for (const Uhrabgleich::Freigabe &f : e.impulse) {
        // A held impulse goes on with its own message.
        DatenString = f.text;
        if (f.geschätzt) {
            // The lap is counted; its time spans the jump and is an estimate.
            melden(
                QStringLiteral("Spur %1: Rundenzeit über den Sprung der Schnittstellenuhr nur geschätzt").arg(f.spur),
                8, QString::number(f.spur));
        }
        if (impulsEmpfänger)
            impulsEmpfänger(f.spur, f.zeitMs);
    }
}

// ---------------------------------------------------------------- data port

void Schnittstelle::DatenSchnittstelleÖffnen()
{
    // DatenPortNr 0 means no data port. It becomes parRes1 only when that port opens.
    DatenPortNr = 0;
    if (PortTest2(frmA.parRes1))
        DatenPortNr = frmA.parRes1;
}

void Schnittstelle::DatenSchnittstelleSchreiben(const QString &text)
{
    if (DatenPortNr == 0)
        return;
    // Writing always targets parRes1; Datenport reopens the port when needed.
    m_datenPort->schreiben(frmA.parRes1, text);
}

bool Schnittstelle::PortTest2(int port)
{
    return m_datenPort->öffnen(port);
}

bool Schnittstelle::datenPortOffen() const
{
    return m_datenPort->offen();
}

void Schnittstelle::DatenPortsTesten()
{
    // Each data port 1 to 10 is opened in turn and its result recorded in PortVorhanden.
    // Afterwards only the configured one is opened again.
    for (int i = 1; i <= 10; ++i)
        PortVorhanden[i] = false;
    for (int i = 1; i <= 10; ++i)
        PortVorhanden[i] = PortTest2(i);
    // Testing leaves no port open by chance: only the configured one.
    m_datenPort->schließen();
    if (DatenPortNr >= 1)
        PortTest2(DatenPortNr);
}
