// The track interface `frmCom`: the facade the rest of the program uses.
//
// Its parts, each in a file of its own:
//   interface/Protokoll.*      decoding of the messages, on bytes alone
//   interface/Relais.*         relay and lamp bookkeeping (wanted state in
//                              the one record shell/Fahrstrom.h)
//   interface/PortSuche.cpp    port search, switch-on sequence, supervision
//   interface/Uhrabgleich.*    continuity of the interface clock
//   interface/Datenport.*      the data port for an external display
//   interface/ComLog.*         "ComLog.txt" and the interface's error entries
//   interface/Schnittstelle.cpp  the interface port, receiving and what the
//                              messages do
//
// The window itself (interface/fenster/frmComFenster.h) only shows the
// status lines.  Everything runs on the one event loop: the serial port's
// readyRead, the 250 ms search timer and the 1 s supervision timer (both
// ZkTimer, so tests drive them with the test clock).
//
// Wiring for the rest of the program: the hooks are required connections
// (`Schnittstelle.*`), filled by TorvexVerdrahten() and checked by the wiring
// test.  The interface asks each one before it calls it, so its own tests run
// without them: an empty one is skipped, an empty question answers false.
//   frmCom().impulsEmpfänger = [](int spur, qint64 zeitMs) { SpurImpuls(spur, zeitMs); };
//       every well-formed lane impulse, lane 1..AnzahlSpuren, time stamp in ms
//       of the interface clock (kept continuous within a heat), once the
//       stamp fits the clock (interface/Uhrabgleich.h); while it is handed
//       on, DatenString holds its message
//   frmCom().chaosEin / chaosAus      = ComChaosEin / ComChaosAus of the race window
//   frmCom().chaosExternSetzen / chaosExternAktiv, ueberbrueckungSetzen /
//       ueberbrueckungAktiv: the race state's `ChaosExternAktiv` and
//       `UeberbrueckungAktiv`, written and read through these
//   frmCom().messenAktiv, startAblaufAktiv, laufAktiv  read the race flags
//   frmCom().meldungZeigen            message window with a 2-second display
//   frmCom().bootFensterSichtbar      the splash window is still up
//   frmCom().ProgrammStart()          at start-up (tick 14): supervision on, search on
//   frmCom().SucheStarten()           the start window's "Schnittstelle suchen"
// Lane power, lamps and relay state for the race engine:
//   SpurEin(n), SpurAus(n), AlleSpurenEin(), AlleSpurenAus(), AmpelEin(n),
//   AmpelAus(n), AlleAmpelnEin(), AlleAmpelnAus(), SpurRelais(n), AmpelLampe(n),
//   ResetIE(), BatterieRelaisErneuern()
// Data port: DatenSchnittstelleÖffnen(), DatenSchnittstelleSchreiben(text),
//   DatenResetText(), DatenRennText(...), DatenPortsTesten().
// Windows (interface/fenster): new frmComFenster(frmCom()) once at start-up;
//   frmEAStatus::anbinden(frmCom()) once; frmFahrstrom::öffnen(frmCom());
//   FahrstromTasten::anmelden(window, frmCom(), art) for F4/F5/F6.
// Signals for the start window: verbindenKnopfSichtbar (cmdVerbinden),
//   aktivitaetGeaendert (the activity label).
// The supervision (TimeOut, restart of the search after 5 s without a
// heartbeat) runs inside this class for the whole program: the start
// window's 1-second timer must not count TimeOut as well.
#pragma once

#include "interface/ComLog.h"
#include "interface/Datenport.h"
#include "interface/Protokoll.h"
#include "interface/Relais.h"
#include "interface/Uhrabgleich.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include "shell/Anschluss.h"

#include <functional>
#include <optional>

class QSerialPort;
class ZkTimer;

class Schnittstelle : public QObject {
    Q_OBJECT
public:
    explicit Schnittstelle(QObject *parent = nullptr);
    ~Schnittstelle() override;

    // The program's one interface (created on first use).
    static Schnittstelle &instanz();

    // ---- public members of the interface window
    QByteArray comInString;        // received, not yet split into messages
    QByteArray DatenString;        // the message being decoded
    bool VerbindungOK = false;
    int portzaehler = 0;           // port tried by the search (1..4)
    int TimeOut = 0;               // seconds since the last heartbeat
    int DauerHeartbeat = 0;
    int AnzahlBahnrelais = 0;      // "BR="
    int AnzahlSpureingänge = 0;    // "IN="
    bool comChaos = false;
    bool comBrücke = false;
    int com_z1 = 0, com_z2 = 0;
    int ComPortNr = 0;             // port the interface answered on
    int DatenPortNr = 0;           // open data port, 0 = none
    std::array<bool, 11> PortVorhanden{}; // 1..10
    QString statusZeile[5];        // lines 1..4 of the window
    QString aktivitaet;            // activity label of the start window

    // ---- hooks (see the file comment)
    Anschluss<void(int spur, qint64 zeitMs)> impulsEmpfänger{"Schnittstelle.impulsEmpfänger"};
    Anschluss<void()> chaosEin{"Schnittstelle.chaosEin"};
    Anschluss<void()> chaosAus{"Schnittstelle.chaosAus"};
    Anschluss<bool()> messenAktiv{"Schnittstelle.messenAktiv"};
    Anschluss<bool()> startAblaufAktiv{"Schnittstelle.startAblaufAktiv"};
    // A heat is in progress (start sequence to end of heat, cautions
    // included): a reconnection then restores the wanted relay state instead
    // of running the relay and lamp test of the switch-on sequence.
    Anschluss<bool()> laufAktiv{"Schnittstelle.laufAktiv"};
    Anschluss<void(const QString &)> meldungZeigen{"Schnittstelle.meldungZeigen"};
    Anschluss<bool()> bootFensterSichtbar{"Schnittstelle.bootFensterSichtbar"};
    // The external caution and bypass switches: one flag each, kept in the
    // race state; the interface announces changes and reads them back.
    Anschluss<void(bool an)> chaosExternSetzen{"Schnittstelle.chaosExternSetzen"};
    Anschluss<bool()> chaosExternAktiv{"Schnittstelle.chaosExternAktiv"};
    Anschluss<void(bool an)> ueberbrueckungSetzen{"Schnittstelle.ueberbrueckungSetzen"};
    Anschluss<bool()> ueberbrueckungAktiv{"Schnittstelle.ueberbrueckungAktiv"};

    // ---- relays and lamps
    void SpurEin(int spur);
    void SpurAus(int spur);
    void AlleSpurenEin();
    void AlleSpurenAus();
    void AmpelEin(int lampe);
    void AmpelAus(int lampe);
    void AlleAmpelnEin();
    void AlleAmpelnAus();
    // Sends every lane relay 1..R (R = 6 with the battery changeover, else
    // AnzahlBahnrelais) whose wanted state differs from the state last
    // written successfully; relay 8 too when the battery changeover is on.
    void SpurRelais();
    void AmpelRelais();
    // Last commanded state of lane relay 1..8 / lamp 1..5 (shell/Fahrstrom.h).
    bool SpurRelais(int spur) const;
    bool AmpelLampe(int lampe) const;
    // Relays the program counts with: 6 with the battery changeover, else AnzahlBahnrelais.
    int relaisAnzahl() const;
    // End of a heat: lamps and relays off, "reset;", battery relay again,
    // receive buffers emptied.
    void ResetIE();
    // End of the program: every lane relay and lamp is sent off, whatever
    // was sent before, and the commands are on the line before it returns
    // (waiting at most maxMs).  Afterwards no lane and no lamp goes on again.
    void Abschalten(int maxMs);
    // Relay 8 is taken as off; with the second battery selected "B81;" is
    // sent and relay 8 marked on.  Nothing when the changeover is off.
    void BatterieRelaisErneuern();

    // ---- sending
    // Writes while connected (not in the simulation mode); true when written.
    bool ComAusgabe(const QString &text);
    bool ComSucheAusgabe(const QString &text);

    // ---- ports
    bool PortTest(int port);
    bool PortTest2(int port);
    bool portOffen() const;
    qint64 ausstehend() const;     // bytes written to the port, not yet on the line
    void portSchließen();

    // ---- search and supervision
    void ProgrammStart();          // supervision on, then SucheStarten (not in the simulation mode)
    void SucheStarten();           // "Schnittstelle suchen"
    void SucheAbbrechen();         // the window's Abbrechen: search off, link dropped
    void ÜberwachungStarten();     // 1 s supervision timer (runs for the whole program)
    void TimeOutTakt();            // one second of supervision
    bool sucheLäuft() const;
    void Timer1_Timer();           // one tick of the 250 ms search timer
    // "GI;" was sent: its answer ("IN=", "BR=") is taken for 5 seconds;
    // at any other time those reports are logged and ignored.
    void AusstattungErwarten();

    // ---- receiving
    // One receive event with a chunk (as read from the port).
    void empfangen(const QByteArray &chunk);

    // ---- data port
    void DatenSchnittstelleÖffnen();
    void DatenSchnittstelleSchreiben(const QString &text);
    void DatenPortsTesten();
    bool datenPortOffen() const;
    static QString DatenResetText(int anzahlSpuren) { return Datenport::ResetText(anzahlSpuren); }
    using DatenSpur = Datenport::Spur;
    // bestSpur 0 = no lane known yet; spuren[0] is lane 1.
    static QString DatenRennText(double bestzeit, int bestSpur, const QString &bestFahrer,
                                 const QList<DatenSpur> &spuren)
    {
        return Datenport::RennText(bestzeit, bestSpur, bestFahrer, spuren);
    }

    // ---- communication log ("ComLog.txt")
    static void ComLogSpeichern(const QString &text) { ComLog::speichern(text); }

signals:
    void statusGeaendert();
    void fensterSichtbar(bool sichtbar);
    void verbindenKnopfSichtbar(bool sichtbar);
    void aktivitaetGeaendert(const QString &text);
    void verbindungGeaendert(bool verbunden);
    void spurRelaisGesendet();     // a lane relay command was sent while eaTest is set
    void ampelRelaisGesendet();    // a lamp command was sent while eaTest is set
    void ueberbrueckungGeaendert(bool an);
    // A port exists but this user may not open it (interface/Portrechte.h):
    // the message for the user, once per owning group and run.
    void portRechteFehlen(const QString &text);

private:
    void lesen();
    void portFehler(int fehler);
    void nachrichtBearbeiten(const Protokoll::Meldung &m, bool &herz, bool &impuls);
    // Logs what the clock check found and hands on the impulses it released.
    void uhrErgebnis(const Uhrabgleich::Ergebnis &e);
    bool ausgabe(const QString &text, bool loggen);
    void setStatus(int zeile, const QString &text);
    bool imLauf() const;
    bool chaosExtern() const;
    bool ueberbrueckung() const;
    void rechtePrüfen(const QString &gerät);

    QSerialPort *m_port = nullptr;
    Datenport *m_datenPort = nullptr;
    int m_offenNr = 0;             // number of the open interface port
    ZkTimer *m_timer1 = nullptr;   // search, 250 ms
    ZkTimer *m_überwachung = nullptr; // supervision, 1 s
    bool m_nachlaufGeplant = false;
    qint64 m_ausstattungBisMs = -1; // answer to "GI;" expected until (PC ms)
    bool m_abgeschaltet = false; // the program ends: nothing goes on again
    QSet<QString> m_rechteGemeldet; // groups whose refusal the user was told

    Relaisbuchhaltung m_relais;
    Uhrabgleich m_uhr;
};

inline Schnittstelle &frmCom() { return Schnittstelle::instanz(); }
