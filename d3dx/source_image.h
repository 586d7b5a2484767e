// A texture's source file, read: the levels it stores, largest first. DDS levels are
// views into the file's own bytes (so a level of the right size and format can be
// copied as it is); JPEG and BMP files are decoded once into one level of pixels.
#pragma once

#include "d3dx/pixel_order.h"
#include "d3dx/pixel_rect.h"

#include <d3dx9tex.h>

#include <memory>
#include <vector>

namespace d3dx {

// Larger than any texture a Direct3D 9 device takes; a file claiming more is broken.
constexpr unsigned maxSourceSize = 16384;

struct DecodedPixelsRelease {
    void operator()(uint8_t* pixels) const;
};

struct SourceImage {
    D3DXIMAGE_FILEFORMAT fileFormat = D3DXIFF_BMP;
    D3DFORMAT fileFormatCode = D3DFMT_UNKNOWN; // as D3DXIMAGE_INFO reports it
    bool compressed = false;                   // DXT5 blocks, else 32-bit pixels in `order`
    ChannelOrder order = ChannelOrder::Bgra;
    // For compressed levels, bits are the blocks and pitch the bytes of a row of blocks.
    std::vector<ConstPixelRect> levels;
    std::unique_ptr<uint8_t, DecodedPixelsRelease> decoded; // the pixels of a JPEG or BMP

    const ConstPixelRect* levelOfSize(unsigned width, unsigned height) const;
};

// Reads a DDS, JPEG or BMP file; D3DXERR_INVALIDDATA for anything else or anything
// malformed, truncated or larger than maxSourceSize. Never reads outside the data.
HRESULT readSourceImage(const uint8_t* data, size_t size, SourceImage& image);

} // namespace d3dx
