// The interface's logs: the communication log "ComLog.txt" and the
// rate-limited entries of the interface in the error log.
#pragma once

#include <QString>
#include <QtGlobal>

class QSerialPort;

namespace ComLog {
// Appends one line (time of day, ": ", text) to "ComLog.txt"; a new file
// starts with the line "ComLogfile".
//
// Lines are collected in memory and written in batches: when 64 KiB have
// gathered, half a second after the first line of a batch (ZkTimer), at
// the end of the program, and whenever `schreiben` is called.  The file is
// capped: when a batch would take it past `grenzeBytes`, it becomes
// "ComLog.1.txt" (replacing an older one) and a new "ComLog.txt" begins.
void speichern(const QString &text);
// Writes what has gathered now.
void schreiben();
// Size limit of "ComLog.txt" (default 16 MiB); for tests.
void setGrenze(qint64 grenzeBytes);
qint64 grenze();
// Batches written since the start (one open of the file each); for tests.
int schreibvorgänge();
} // namespace ComLog

// Error-log entries of the interface, at most one per kind in 10 seconds;
// the next entry of a kind says how many were left out.  The kind is the
// tag, the number and `art` (e.g. a lane), so a flood of one fault costs
// one entry every 10 s.
namespace SchnittstellenFehler {
void melden(const QString &tag, const QString &text, int nummer = 0, const QString &art = QString());
void zurücksetzen();
// Why an open port broke, for such an entry.  A far end that closed the
// line (a simulator that ended, an adapter gone) reads as end of data, and
// Qt then names whatever error number an earlier call left ("File
// exists"): that case is told as what it is.
QString leitungsFehler(const QSerialPort &port);
} // namespace SchnittstellenFehler
