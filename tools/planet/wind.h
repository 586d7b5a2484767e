// The prevailing wind that draws streaks behind craters and combs the edges
// of the dark markings: the trade winds blow from the north-east in the
// north and from the south-east in the south, towards the equator. Relief and
// the weather of each region turn them by up to about 35 degrees, slowly over
// hundreds of kilometres, so streaks agree with their neighbours without
// lining up across the whole planet.
#pragma once

#include "tools/lib/noise.h"
#include "tools/lib/vec3.h"
#include "tools/planet/noise_seeds.h"

#include <algorithm>
#include <cmath>

inline Vec3 windAt(Vec3 p)
{
    Vec3 east = normalize(cross(Vec3{0, 1, 0}, p));
    Vec3 north = cross(p, east);
    // Turning smoothly across the equator, so nothing drawn along it breaks there.
    double turn = std::clamp(p.y * 4.0, -1.0, 1.0);
    Vec3 trade = normalize(east * -0.8 + north * (-0.6 * turn));
    double veer = 0.7 * fbm3(p * 2.5, 2, 0.5f, WindSeeds::veer);
    return trade * std::cos(veer) + cross(p, trade) * std::sin(veer);
}

// Noise smeared along the wind, in about [-1, 1]: streaks about
// 0.5 / `frequency` radians wide and five times as long. The samples along the
// wind start at a different offset at each point, so their spacing leaves no
// ripple across the streaks.
inline double windStreaks(Vec3 p, Vec3 wind, double frequency, int seed)
{
    double jitter = std::sin(dot(p, Vec3{127.1, 311.7, 74.7}) * 437.5) * 0.5 + 0.5;
    Vec3 step = wind * (0.35 / frequency);
    Vec3 at = p * frequency + step * (frequency * (jitter - 3.5));
    double sum = 0;
    for (int k = 0; k < 7; ++k, at = at + step * frequency) sum += noise3(at, seed);
    return sum / 7 * 1.8;
}
