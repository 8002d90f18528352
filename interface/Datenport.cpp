/*
 * Feeds a display over a serial line that is only written. Datenport creates its QSerialPort on
 * the first öffnen and keeps it; m_offenNr holds the open port number and is 0 while closed or
 * after an error, and m_öffnungen counts openings so a close queued by an error cannot close a
 * later opening. schreiben reopens whenever the wanted port is not open, and errors go to the
 * rate-limited interface entries. ResetText and RennText build the semicolon-separated messages.
 */
#include "interface/Datenport.h"

#include "interface/ComLog.h"
#include "shell/Einstellungen.h"

#include <QLocale>
#include <QSerialPort>

namespace {
const QString kTagDatenport = QStringLiteral("frmCom.");

QString zahl000(double wert)
{
    // System locale, no group separator, three decimals: 1234.5 reads "1234.500" in an English
    // locale and "1234,500" in a German one.
    QLocale loc = QLocale::system();
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(wert, 'f', 3);
}
} // namespace

void PortEinstellen(QSerialPort *p)
{
    p->setBaudRate(QSerialPort::Baud9600);
    p->setParity(QSerialPort::NoParity);
    p->setDataBits(QSerialPort::Data8);
    p->setStopBits(QSerialPort::OneStop);
    p->setFlowControl(QSerialPort::NoFlowControl);
}

Datenport::Datenport(QObject *parent) : QObject(parent) {}

Datenport::~Datenport()
{
    if (m_port)
        m_port->close();
}

bool Datenport::öffnen(int port)
{
    // Only port numbers 1 to 10 are accepted; others return false without touching the port.
    if (port < 1 || port > 10)
        return false;
    if (!m_port) {
        m_port = new QSerialPort(this);
        // The display sends nothing; reading only tells when it went away.
        connect(m_port, &QSerialPort::readyRead, this, [this] { m_port->readAll(); });
        connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
            // Ignored: no error, timeouts, and errors reported while the port is already closed.
            if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError || !m_port->isOpen())
                return;
            SchnittstellenFehler::melden(kTagDatenport + QStringLiteral("DatenSchnittstelle "),
                                         QStringLiteral("Datenschnittstelle unterbrochen: ")
                                             + SchnittstellenFehler::leitungsFehler(*m_port),
                                         101);
            m_offenNr = 0;
            const quint64 öffnung = m_öffnungen;
            // The close runs after the handler returns; if öffnen has run in the meantime, the
            // counter differs and the new opening stays open.
            QMetaObject::invokeMethod(
                this,
                [this, öffnung] {
                    if (öffnung == m_öffnungen)
                        m_port->close();
                },
                Qt::QueuedConnection);
        });
    }
    if (m_port->isOpen())
        m_port->close();
    m_offenNr = 0;
    ++m_öffnungen;
    m_port->setPortName(PortPfad(port));
    if (!m_port->open(QIODevice::ReadWrite)) {
        // After a failed open the port is closed and m_offenNr stays 0.
        m_port->close();
        return false;
    }
    PortEinstellen(m_port);
    m_offenNr = port;
    return true;
}

void Datenport::schließen()
{
    if (m_port)
        m_port->close();
    m_offenNr = 0;
}

bool Datenport::offen() const
{
    return m_port && m_port->isOpen() && m_offenNr != 0;
}

void Datenport::schreiben(int port, const QString &text)
{
    // A request for another port number than the open one also reopens, moving the line to that
    // port.
    if (!offen() || m_offenNr != port) {
        // Not open, or closed after a fault: open it again.
        if (!öffnen(port)) {
            SchnittstellenFehler::melden(kTagDatenport + QStringLiteral("DatenSchnittstelleSchreiben "),
                                         QStringLiteral("Datenschnittstelle COM%1 nicht offen").arg(port), 6);
            return;
        }
    }
    const QByteArray daten = text.toLatin1();
    // A short write counts as failure; the Qt error number becomes the entry's number and the port
    // is closed, so the next call reopens.
    if (m_port->write(daten) != daten.size()) {
        SchnittstellenFehler::melden(kTagDatenport + QStringLiteral("DatenSchnittstelleSchreiben "),
                                     m_port->errorString(), int(m_port->error()));
        m_port->close();
        m_offenNr = 0;
    }
}

QString Datenport::ResetText(int anzahlSpuren)
{
    QString t = QStringLiteral("BRZ:0;BRF: ;BRS:0;");
    // Example with two lanes: "BRZ:0;BRF: ;BRS:0;AR1:0;RZ1:0.000;F1: ;AR2:0;RZ2:0.000;F2: ;", the
    // decimal sign following the locale.
    for (int i = 1; i <= anzahlSpuren; ++i)
        t += QStringLiteral("AR%1:0;RZ%1:%2;F%1: ;").arg(i).arg(zahl000(0));
    return t;
}

QString Datenport::RennText(double bestzeit, int bestSpur, const QString &bestFahrer, const QList<Spur> &spuren)
{
    QString zeit;
    // No best lane gives 0.000, a time above 9999 is shown as 99.999, and otherwise, for example,
    // 12.3456 becomes 12.346.
    if (bestSpur < 1)
        zeit = zahl000(0);
    else if (bestzeit > 9999)
        zeit = zahl000(99.999);
    else
        zeit = zahl000(bestzeit);
    QString t = QStringLiteral("BRZ:") + zeit + QLatin1Char(';');
    // Name and lane are a single blank when there is no best lane.
    t += QStringLiteral("BRF:") + (bestSpur >= 1 && !bestFahrer.isEmpty() ? bestFahrer : QStringLiteral(" ")) + QLatin1Char(';');
    t += QStringLiteral("BRS:") + (bestSpur >= 1 ? QString::number(bestSpur) : QStringLiteral(" ")) + QLatin1Char(';');
    for (int i = 0; i < spuren.size(); ++i) {
        const Spur &s = spuren.at(i);
        const QString feld = s.rundenFeld.trimmed();
        // A blank lap field is sent as 0, and a missing last lap time as 0.000.
        const QString runden = feld.isEmpty() ? QStringLiteral("0") : feld;
        const int n = i + 1;
        t += QStringLiteral("AR%1:%2;").arg(n).arg(runden);
        t += QStringLiteral("RZ%1:%2;").arg(n).arg(zahl000(s.letzteRunde.value_or(0.0)));
        t += QStringLiteral("F%1:%2;").arg(n).arg(s.fahrer);
    }
    return t;
}
