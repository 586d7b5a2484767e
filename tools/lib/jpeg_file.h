// Baseline JPEG files through libjpeg: 8-bit, three components, no chroma
// subsampling, with the JFIF and Adobe markers, optionally an XMP packet.
#pragma once

#include "tools/lib/image.h"

#include <cstdint>
#include <string>
#include <vector>

struct JpegOptions {
    int quality = 90;
    std::string xmp;  // written as an APP1 XMP block when not empty
};

// Encodes an RGB (or grey, written as three equal components) picture.
std::vector<uint8_t> jpegFile(const Image& image, const JpegOptions& options);

// Decodes a JPEG file into an RGB picture.
Image decodeJpeg(const std::vector<uint8_t>& file);
