// The byte order of a source's 32-bit pixels, and the conversion to the order of
// D3DFMT_A8R8G8B8 (in memory: blue, green, red, alpha). Decoded JPEG and BMP pixels
// come red first; sources without alpha must read as opaque.
#pragma once

#include "d3dx/pixel_rect.h"

namespace d3dx {

enum class ChannelOrder {
    Bgra, // A8R8G8B8 already
    Bgrx, // X8R8G8B8: the fourth byte means nothing
    Rgba,
    Rgbx,
};

// Writes source, converted, into target of the same size; target may be source itself.
void convertToArgb(ConstPixelRect source, ChannelOrder order, PixelRect target);

} // namespace d3dx
