// The .ico file format: a directory of images, each a DIB of doubled height
// (colour rows, then the 1-bit transparency mask) that the resource compiler
// splits into icon resources and an icon group.
#pragma once

#include "tools/lib/image.h"

#include <cstdint>
#include <vector>

struct IconImage {
    Image colour;    // RGB, square
    Image coverage;  // one channel: >= 0.5 is opaque
    int bitsPerPixel = 24;  // 8 (256-colour palette) or 24
};

std::vector<uint8_t> iconFile(const std::vector<IconImage>& images);

// The images of an .ico file as iconFile writes them (8 or 24 bits, with
// their masks), in the file's order: the colour as stored, and a coverage of
// 1 where the mask is opaque, else 0.
std::vector<IconImage> readIconFile(const std::vector<uint8_t>& file);
