// Scaling a level of A8R8G8B8 pixels to another size with the D3DX filters. The four
// channels are treated alike, so any byte order passes through unchanged.
#pragma once

#include "d3dx/pixel_rect.h"

namespace d3dx {

enum class ResampleFilter {
    Point,    // the source pixel the target pixel falls on
    Linear,   // bilinear between the four nearest source pixels
    Triangle, // a tent filter that widens with the reduction, so every source pixel counts
    Box,      // the average of each 2 x 2 block when halving
};

// Fills target (which must not overlap source) from source; false when the memory
// it needs for that could not be had.
bool resample(ConstPixelRect source, PixelRect target, ResampleFilter filter);

} // namespace d3dx
