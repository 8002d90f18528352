// Error log "Fehler.txt" and the "log and continue" rule.
//
// Every slot, timer and serial handler runs its body through `sicher`
// (or ZK_SICHER): an exception is caught, written to the error log with the
// handler's tag, and the program goes on.  Nothing but the user stops it.
#pragma once

#include "shell/Anschluss.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

// Text of the next error-log entry: tag ("modul.Prozedur "), description,
// a blank and the error number.
extern QString FehlerText;

// Appends the entry for FehlerText to "Fehler.txt" in the data folder.
void FehlerEintragen();

// An error with a number, as thrown by the program's own checks.
class ZkFehler : public std::runtime_error {
public:
    ZkFehler(const QString &beschreibung, int nummer = 0)
        : std::runtime_error(beschreibung.toStdString()), m_nummer(nummer) {}
    int nummer() const { return m_nummer; }

private:
    int m_nummer;
};

namespace modError {
// FehlerText := tag + beschreibung + " " + nummer; then FehlerEintragen.
// The tag carries its own trailing blank, e.g. "modT.TexteAusDb ".
void melden(const QString &tag, const QString &beschreibung, int nummer);

// The file the log is written to (for tests and the message windows).
QString dateiPfad();

// With parFehlerNurFenster = 1 every entry is also handed to this function
// (time line, carriage return, FehlerText).  Filled by the wiring
// (MeldungsfensterEinrichten, shell/fenster), which shows the entry without
// a nested event loop.  Errors in it are skipped.
//
// The error log's own connections are asked before they are called: an
// empty one is skipped silently, as a report of it from inside the log
// would come back into the log.  tst_verbindungen checks that the wiring
// fills them.
extern Anschluss<void(const QString &)> fensterAnzeige;

// Participant dump of the series race: when requested, the next entry also
// writes the trace text and the dump lines.  The lines come from the series'
// participant list (filled by the wiring).
extern bool dumpAngefordert;
extern QString traceText;
extern Anschluss<QStringList()> dumpZeilen;
} // namespace modError

// Runs f; logs any exception under tag and returns normally.
template <class F> void sicher(const QString &tag, F &&f)
{
    try {
        f();
    } catch (const ZkFehler &e) {
        modError::melden(tag, QString::fromStdString(e.what()), e.nummer());
    } catch (const std::exception &e) {
        modError::melden(tag, QString::fromStdString(e.what()), -1);
    } catch (...) {
        modError::melden(tag, QStringLiteral("Unbekannter Fehler"), -1);
    }
}
