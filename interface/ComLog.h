// The interface's logs: the communication log "ComLog.txt" and the
// rate-limited entries of the interface in the error log.
#pragma once

#include <QString>

namespace ComLog {
// Appends one line (time of day, ": ", text) to "ComLog.txt"; a new file
// starts with the line "ComLogfile".
void speichern(const QString &text);
} // namespace ComLog

// Error-log entries of the interface, at most one per kind in 10 seconds;
// the next entry of a kind says how many were left out.
namespace SchnittstellenFehler {
void melden(const QString &tag, const QString &text, int nummer = 0);
void zurücksetzen();
} // namespace SchnittstellenFehler
