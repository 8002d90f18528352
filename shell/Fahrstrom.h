// The one record of the wanted lane power and lamps.
//
// Lane relays 1..8 (8 is the battery changeover when that is on) and the
// traffic-light lamps 1..5, as last commanded by anybody: the race engine,
// the lane-power window, the F4/F5 keys, the interface's switch-on
// sequence.  Every switch writes here; the interface sends the differences
// to the hardware, and everybody who asks "has this lane power?" reads here.
#pragma once

#include <array>
#include <cstddef>

struct FahrstromSatz {
    std::array<bool, 9> spur{};  // 1..8
    std::array<bool, 6> ampel{}; // 1..5
};

// The program's record.
FahrstromSatz &Fahrstrom();

// Views of the record by index, for the race state's `SpurRelais` and
// `AmpelLampe`: they hold nothing themselves, so copying or resetting a
// race state leaves the relays alone.
struct FahrstromSpuren {
    bool &operator[](std::size_t i) const { return Fahrstrom().spur[i]; }
};
struct FahrstromAmpel {
    bool &operator[](std::size_t i) const { return Fahrstrom().ampel[i]; }
};
