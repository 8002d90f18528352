// Colours of the race display as chosen in the colour dialog.
//
// Colours are Windows colour numbers 0x00BBGGRR, as stored in the settings.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace Farbwahl {
// The palette boxes 0..19 (boxes 20..23 show the default background).
const std::array<int32_t, 20> &palette();

// The setting behind a target field of the colour dialog (txtHiGruSpur_n,
// txtSchriftSpur_n, txtHiGruBahndaten, ...); nullptr for any other name.
int32_t *ziel(const QString &feld);

// Factory colours of every target field (parFarbeHiGruAnfSeite stays).
void Grundeinstellung();

// Text colour of the leader field: white on black, black otherwise.
inline int32_t schriftErster(int32_t hintergrund) { return hintergrund == 0 ? 0xFFFFFF : 0; }
} // namespace Farbwahl
