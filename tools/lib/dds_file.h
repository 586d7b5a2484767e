// DDS files with DXT5 (BC3) data: the 128-byte header, then the levels from
// the largest down. Alpha comes from the picture's fourth channel, or 255.
#pragma once

#include "tools/lib/image.h"

#include <cstdint>
#include <vector>

// One level when `mipLevels` is false; otherwise the full chain down to 1 x 1,
// each level the box-filtered half of the one before.
std::vector<uint8_t> dxt5DdsFile(const Image& image, bool mipLevels);

// The largest level of a DXT5 DDS file as RGBA.
Image decodeDxt5Dds(const std::vector<uint8_t>& file);
