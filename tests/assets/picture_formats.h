// Readers of the picture encodings the programs carry, for the tests: the
// marker segments of a JPEG file, the header of a DDS file and the alpha of
// DXT5 blocks, and a decoder to RGB for looking at content.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct JpegSegment {
    uint8_t marker;              // the byte after 0xFF
    std::vector<uint8_t> data;   // without the length field
};

// The segments before the first scan (start of scan included, its data not).
std::vector<JpegSegment> jpegSegments(const std::vector<uint8_t>& file);

struct DdsHeader {
    uint32_t size, flags, height, width, linearSize, depth, mipCount;
    uint32_t formatSize, formatFlags;
    std::string fourCC;
    uint32_t caps, caps2;
};

DdsHeader ddsHeader(const std::vector<uint8_t>& file);

// The 16 alpha values of the DXT5 block at `at`.
std::vector<uint8_t> dxt5BlockAlpha(const std::vector<uint8_t>& file, size_t at);

struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // top row first
    const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

// JPEG or BMP, through stb_image.
RgbPicture decodePicture(const std::vector<uint8_t>& file);
