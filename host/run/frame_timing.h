// Scene quantities change per tick, one tick being 30 ms of frame time; a frame
// advances them by the previous frame's duration in ticks, never more than one.
#pragma once

#include <windows.h>

constexpr DWORD tickMilliseconds = 30;

inline double frameFactor(DWORD lastFrameMilliseconds)
{
    const double factor = static_cast<double>(lastFrameMilliseconds) / tickMilliseconds;
    return factor < 1.0 ? factor : 1.0;
}
