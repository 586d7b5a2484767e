// The piece itself: chords, melody, bass and pulse laid out in patterns.
//
// A slow minor progression (two bars a chord) under a warm pad; the piece
// opens with the pad alone, the bass and a quiet plucked pulse join, a glass
// melody with echoes sings over the fullest part, then everything thins out
// again to the pad alone. Each chord's pads are released as the next chord
// swells in on the other half of the pad channels; the last chord hands over
// to the first in exactly the same way, so the loop is one more chord change.
#pragma once

#include "tools/music/xm_module.h"

// Patterns, order and tempo of the piece (no instruments).
XmModule composeScore();
