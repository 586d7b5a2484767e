// Small shaping functions the generators share.
#pragma once

#include <algorithm>

constexpr double kPi = 3.14159265358979323846;

// 0 below e0, 1 above e1 (or the reverse when e0 > e1), smooth in between.
inline double smoothstep(double e0, double e1, double x)
{
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
