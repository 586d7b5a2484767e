// What the texture fixtures show, shared by the fixture maker and the tests that
// check loaded pixels against it.
#pragma once

#include <cstdint>

// Gentle, asymmetric gradients over the unit square (u right, v down). The colour
// runs along one line in RGB space as s = 0.7 u + 0.3 v grows (red up, green and blue
// down), as block compression can hold it; alpha, when the fixture has it, falls
// downwards. Any sensible filter lands close to the function at a pixel's centre; a
// flipped or channel-swapped image does not.
inline double smoothChannel(int channel, double u, double v, bool withAlpha)
{
    double s = 0.7 * u + 0.3 * v;
    switch (channel) {
    case 0: // blue
        return 210 - 150 * s;
    case 1: // green
        return 200 - 120 * s;
    case 2: // red
        return 40 + 150 * s;
    default: // alpha
        return withAlpha ? 255 - 150 * v : 255;
    }
}

inline uint32_t smoothColour(double u, double v, bool withAlpha)
{
    uint32_t colour = 0;
    for (int channel = 3; channel >= 0; --channel)
        colour = (colour << 8) | uint32_t(smoothChannel(channel, u, v, withAlpha) + 0.5);
    return colour;
}

// The grey level of the ramp fixture: brighter to the right and downwards.
inline unsigned rampGrey(unsigned x, unsigned y)
{
    return 4 * x + 2 * y;
}

// A junk value for the unused byte of X8R8G8B8 pixels.
constexpr uint8_t junkAlpha = 0x12;
