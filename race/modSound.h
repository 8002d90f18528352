// Sounds of the race engine.
//
// Every sound is a WAV file in the sound folder (frmA.strTonPfad) whose bare
// file name is held in a settings member (parSound5, parSoundRennende, ...).
// Playing never blocks: without an audio output device, or when the file is
// missing, WavSpielen returns false at once and nothing is played.
#pragma once

#include "shell/Anschluss.h"

#include <QString>

// Plays a sound file asynchronously; true when playing was started.
bool WavSpielen(const QString &pfad);

namespace modSound {
// Path of a sound file from its settings name: strTonPfad + "/" + name,
// where a file of the sound folder whose name equals the setting without
// regard to case is taken (an exact match first).  Empty for an empty name
// or "0" (no sound).
QString tonPfad(const QString &name);
// Plays the sound of a settings member (see tonPfad).
bool tonSpielen(const QString &name);
// Number of audio output devices (asked once, then remembered).
int geräteAnzahl();
// Sets the shell's hook SoundGeräteZählen to geräteAnzahl (done at start-up).
void anmelden();
// Tests: replaces the device count (empty = ask the system).  Optional: a
// test seam the program never fills.
extern Anschluss<int()> geräteÜberschreiben;
// Tests: every call of WavSpielen is reported here (path) before it plays.
// Optional: a test seam the program never fills.
extern Anschluss<void(const QString &)> beobachter;
} // namespace modSound
