// How a DXT5 level is laid out: 4 x 4 pixel blocks of 16 bytes, row by row; a level
// narrower or lower than a block still takes one.
#pragma once

#include <cstddef>

namespace d3dx {

constexpr size_t dxt5BlockBytes = 16;

constexpr unsigned dxt5BlocksAcross(unsigned pixels)
{
    return pixels < 4 ? 1 : (pixels + 3) / 4;
}

constexpr size_t dxt5LevelBytes(unsigned width, unsigned height)
{
    return size_t(dxt5BlocksAcross(width)) * dxt5BlocksAcross(height) * dxt5BlockBytes;
}

} // namespace d3dx
