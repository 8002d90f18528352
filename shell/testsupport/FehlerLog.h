// Test support: what the error log ("Fehler.txt") holds so far.
#pragma once

#include "shell/modError.h"

#include <QFile>
#include <QString>

namespace zktest {
// The whole error log as text; empty when there is none yet.
inline QString fehlerLog()
{
    QFile f(modError::dateiPfad());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace zktest
