// The prevailing wind that draws streaks behind craters and combs the edges
// of the dark markings: from the north-east, turning with latitude.
#pragma once

#include "vec3.h"

#include <algorithm>

inline Vec3 windAt(Vec3 p)
{
    Vec3 east = normalize(cross(Vec3{0, 1, 0}, p));
    Vec3 north = cross(p, east);
    // Turning smoothly across the equator, so nothing drawn along it breaks there.
    double turn = std::clamp(p.y * 4.0, -1.0, 1.0);
    return normalize(east * -0.8 + north * (-0.6 * turn));
}
