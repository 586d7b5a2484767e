// Reduction of a colour picture to a palette of at most 256 colours, for the
// 8-bit bitmaps and icons.
#pragma once

#include "tools/lib/image.h"

#include <array>
#include <cstdint>
#include <vector>

struct IndexedImage {
    int width = 0, height = 0;
    std::vector<std::array<uint8_t, 3>> palette;  // r, g, b
    std::vector<uint8_t> indices;                 // top row first
};

// Median cut refined by a few k-means rounds, then error diffusion
// (`ditherStrength` 0 = nearest colour only, 1 = full Floyd-Steinberg).
// Always yields exactly `colours` palette entries (unused ones are black).
IndexedImage quantize(const Image& image, int colours, float ditherStrength);
