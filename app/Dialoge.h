// The message boxes behind the subsystems' questions and notices (their
// connections Ablauf.Frage, Auswertung::Frage, Serie.Hinweis, ...), titled
// with the program's version.
#pragma once

#include "race/Rennablauf.h"

#include <QString>

namespace Dialoge {
// Catalogue message `meldung` with the buttons asked for, modal: the race
// desk waits for the answer (OK counts as Yes, closing as Cancel).
Antwort frage(int meldung, Knöpfe knöpfe);
// A question with Yes, No and Cancel.
Antwort jaNeinAbbrechen(const QString &text);
// A question with Yes and No, No the default; true for Yes.
bool jaNein(const QString &text);
// A notice that waits for nobody (not modal, gone when closed).
void hinweis(const QString &text, const QString &titel);
// The same under the program's title; with the warning sign.
void hinweisText(const QString &text);
void warnung(const QString &text);
// Ablauf.Hinweis: catalogue message `meldung` under catalogue text `titel`
// (0: the program's title).
void katalogHinweis(int meldung, int titel);
} // namespace Dialoge
