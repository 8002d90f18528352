// The data port: a one-way text summary of the race for an external display.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QSerialPort;

class Datenport : public QObject {
    Q_OBJECT
public:
    explicit Datenport(QObject *parent = nullptr);
    ~Datenport() override;

    // Opens port 1..10 at 9600,N,8,1; false (and closed) on any error.
    bool öffnen(int port);
    void schließen();
    bool offen() const;
    int offenNr() const { return m_offenNr; }
    // Writes the text to the port open on `port`, reopening it when needed.
    void schreiben(int port, const QString &text);

    static QString ResetText(int anzahlSpuren);
    struct Spur {
        QString rundenFeld;        // text of the lane's lap field
        std::optional<double> letzteRunde; // time of the lane's last lap
        QString fahrer;            // TeilnFahrer
    };
    // bestSpur 0 = no lane known yet; spuren[0] is lane 1.
    static QString RennText(double bestzeit, int bestSpur, const QString &bestFahrer, const QList<Spur> &spuren);

private:
    QSerialPort *m_port = nullptr;
    int m_offenNr = 0;
    // Counts the openings: a close queued after a fault must not close a
    // port opened again in the meantime.
    quint64 m_öffnungen = 0;
};

// 9600 baud, no parity, 8 data bits, 1 stop bit: both ports.
void PortEinstellen(QSerialPort *p);
