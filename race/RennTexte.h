// Captions of the race engine: catalogue text N in the current language.
// While the catalogue is not loaded (or lacks the number), a built-in German
// text stands in, so the race window is never blank.
#pragma once

#include <QString>

QString RennText(int nr);
// The same without the "&" that marks a button's access key (for labels).
QString RennTextOhneKuerzel(int nr);
// The question before a series is abandoned (catalogue message 13), or,
// while a qualifying runs, the one that names the qualifying.
int AbbrechenFrageMeldung();
