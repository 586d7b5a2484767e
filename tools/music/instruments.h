// The piece's instruments, synthesised: a warm pad, a bright airy pad above
// it, a glass bell for the melody, a slow round bass and a soft plucked
// pulse. Each is a looped or decaying 16-bit sample with its volume envelope.
#pragma once

#include "tools/music/xm_module.h"

#include <vector>

// Instrument numbers as the patterns name them (1-based, in the order
// makeInstruments returns them).
enum InstrumentId : uint8_t {
    kPad = 1,
    kAir,
    kGlass,
    kBass,
    kPluck,
};

std::vector<XmInstrument> makeInstruments();
