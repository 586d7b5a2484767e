// DXT5 (BC3) blocks to A8R8G8B8 pixels.
#pragma once

#include "d3dx/pixel_rect.h"

namespace d3dx {

// Decodes the blocks of a level the size of target; blockPitch is the byte distance
// from one row of blocks to the next.
void decodeDxt5(const uint8_t* blocks, size_t blockPitch, PixelRect target);

} // namespace d3dx
