// The readers behind readSourceImage, one per file format. Each fills image or fails
// with D3DXERR_INVALIDDATA, and reads nothing outside data.
#pragma once

#include "d3dx/source_image.h"

namespace d3dx {

HRESULT readDds(const uint8_t* data, size_t size, SourceImage& image);
HRESULT readJpeg(const uint8_t* data, size_t size, SourceImage& image);
HRESULT readBmp(const uint8_t* data, size_t size, SourceImage& image);

} // namespace d3dx
