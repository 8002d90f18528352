// Captions of the race engine: catalogue text N in the current language.
// While the catalogue is not loaded (or lacks the number), a built-in German
// text stands in, so the race window is never blank.
#pragma once

#include <QString>

QString RennText(int nr);
