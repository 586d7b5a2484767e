// Windows bitmap encodings: complete 8-bit grey BMP files and palettised
// 8-bit BMP files whose file header the resource compiler strips off.
#pragma once

#include "tools/lib/image.h"
#include "tools/lib/palette.h"

#include <cstdint>
#include <vector>

// A complete BMP file: 14-byte file header, 40-byte info header, a 256-entry
// identity grey palette and bottom-up 8-bit pixels at offset 1,078.
std::vector<uint8_t> greyBmpFile(const Image& grey);

// A BMP file of an indexed picture, bottom-up, 8 bits per pixel, with exactly
// as many palette entries as the picture has (biClrUsed says how many).
std::vector<uint8_t> indexedBmpFile(const IndexedImage& picture);

// The bottom-up 8-bit rows of an indexed picture, each padded to 4 bytes.
std::vector<uint8_t> bottomUpRows(const IndexedImage& picture);
