// Writers of the texture files our loader reads, for the tests' fixtures and the
// benchmark's synthetic textures: DDS (DXT5 levels or one 32-bit level), baseline
// JPEG without chroma subsampling, and BMP (8-bit grey palette, 24- or 32-bit).
// Plain C++ and stb, so they build for the host (fixture maker) and for Windows.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Pixels as red, green, blue, alpha bytes, row by row from the top.
struct RgbaImage {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> rgba;

    uint32_t at(unsigned x, unsigned y) const; // 0xAARRGGBB
};

// An image whose pixel (x, y) has the colour colourAt(x, y) (0xAARRGGBB).
RgbaImage makeImage(unsigned width, unsigned height, const std::function<uint32_t(unsigned, unsigned)>& colourAt);

// A DXT5 DDS of the given levels, largest first (one level, or a chain that halves).
// The header is the one our resources carry: linear size, and a mip count and the
// mipmap caps when there is more than one level.
Bytes ddsDxt5File(const std::vector<RgbaImage>& levels);

// A one-level DDS of 32-bit pixels, A8R8G8B8 or (alpha false) X8R8G8B8; an X8R8G8B8
// file keeps the image's alpha bytes in its unused byte, as a careless writer would.
Bytes ddsPixelFile(const RgbaImage& image, bool alpha);

Bytes jpegFile(const RgbaImage& image, int quality);

// bitCount 8 stores the red channel through an identity grey palette; 24 and 32 store
// blue, green, red (and, for 32, the alpha byte in the reserved place). Bottom-up.
Bytes bmpFile(const RgbaImage& image, unsigned bitCount);
