// JPEG and BMP pixels through stb_image.
#pragma once

#include "d3dx/source_image.h"

namespace d3dx {

// Decodes data into image's one level of 32-bit pixels, red first, with the alpha
// byte read as `order` says.
HRESULT decodeWithStb(const uint8_t* data, size_t size, ChannelOrder order, SourceImage& image);

} // namespace d3dx
