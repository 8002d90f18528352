// Text catalogue: every word the user sees, in the chosen language.
//
// The catalogue lives in "Text.mdb" (tables tblTexte and tblMeldungen, one
// column per language).  It is read into memory at start-up; windows read
// the in-memory texts by number and never query the file themselves.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace modT {
// Catalogue text N (tblTexte) in the current language; empty when unread.
QString text(int nr);
// Catalogue message N (tblMeldungen, 1..43); empty when unread.
QString meldung(int nr);

// The fixed version text, the main window's caption.
inline QString versionText() { return QStringLiteral("Torvex 1.23c"); }

// A window registers its FensterIni here; after a change of language every
// registered window renews its captions.  The registration ends when
// `besitzer` is destroyed.
void fensterAnmelden(QObject *besitzer, std::function<void()> fensterIni);
// Calls every registered FensterIni (used by TexteIni).
void fensterErneuern();
} // namespace modT
