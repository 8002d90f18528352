// The data folder ("current folder"): database files, logs, "Sound" and
// "Export".  It is $TORVEX_HOME, or the per-user data folder.
#pragma once

#include <QString>

namespace Datenordner {
// The folder, created when missing.
QString pfad();
// Path of a file in `ordner` (default: the data folder).  An existing file
// whose name matches without regard to case is found; otherwise the name is
// taken as given.
QString datei(const QString &name, const QString &ordner = QString());
// Path of a sub-folder of the data folder; an existing one is found without
// regard to case, otherwise it is created under the given name.
QString unterordner(const QString &name);
// Folder of the shipped copies ("TorvexDatV1.001", "text.001", the sound
// files), the one place that decides it: $ZK_SHARE_DIR when set; for an
// installed program the data folder of the installation (<prefix>/bin/torvex
// finds <prefix>/share/zirkotak); in a build the folder "share" of the build
// (build/app/torvex finds build/share).
QString auslieferung();
// The same decision for a program in the folder `programmOrdner`, without
// $ZK_SHARE_DIR.
QString auslieferungFür(const QString &programmOrdner);
} // namespace Datenordner
