// Port search, switch-on sequence and supervision of the link.
#include "interface/Schnittstelle.h"

#include "shell/Einstellungen.h"
#include "shell/modT.h"
#include "shell/modTimer.h"

// Supervision starts in every mode, demo included; only outside the demo does the search start at
// once. In the demo both ComSucheAusgabe and ComAusgabe refuse to write.
void Schnittstelle::ProgrammStart()
{
    ÜberwachungStarten();
    if (!frmA.DemoVersion)
        SucheStarten();
}

void Schnittstelle::ÜberwachungStarten()
{
    // The timer is started only when it is idle.
    if (!m_überwachung->isActive())
        m_überwachung->start();
}

// TimeOut counts supervision ticks (1000 ms each, set in the constructor), and empfangen sets it
// back to 0 on any heartbeat. Because the test is `== 5`, five seconds without a heartbeat start
// one new search rather than one on every later tick. The count keeps rising until a heartbeat or
// SucheAbbrechen clears it.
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

// This runs every 250 ms. Trace from SucheStarten: tick 1 gives com_z1 1 and tests port 1; tick 2
// gives com_z1 2, moves to port 2 and tests it; tick 3 tests port 2 again. So after the first
// port, each port gets two ticks, and after port 4 the count wraps to 1. The second test of an
// open port returns at once in PortTest without reopening it, but "RESET;" is sent again.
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
            // Outside a heat the interface's clock may begin again with
            // it: no jump (inside one it would be, laps span it).
            if (ComSucheAusgabe(QStringLiteral("RESET;")) && !imLauf())
                m_uhr.rücksetzenGesendet(modTimer::PcZeitMs());
            // PortVorhanden is the same array that DatenPortsTesten fills for the data port.
            PortVorhanden[portzaehler] = true;
        }
    }
    // Once an answer has set VerbindungOK, com_z2 steps through the switch-on sequence, one step
    // per tick. Step 1 asks "GI;" and opens the 5 s window for IN=/BR=. Step 2 turns the lanes on.
    // Step 3 turns the lanes off and the lamps on. Step 4 turns the lamps off. So lanes and lamps
    // each show for 250 ms. In a heat, steps 3 and 4 are skipped. From step 5 the search stops
    // once the boot window is no longer shown.
    if (VerbindungOK) {
        emit verbindenKnopfSichtbar(false);
        ++com_z2;
        const bool lauf = laufAktiv && laufAktiv();
        switch (com_z2) {
        case 1:
            if (ComAusgabe(QStringLiteral("GI;")))
                AusstattungErwarten();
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
