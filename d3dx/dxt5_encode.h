// A8R8G8B8 pixels to DXT5 (BC3) blocks, with stb_dxt at its high quality.
#pragma once

#include "d3dx/pixel_rect.h"

namespace d3dx {

// Encodes source into blocks; blockPitch is the byte distance from one row of blocks
// to the next. A level smaller than a block repeats its last row and column.
void encodeDxt5(ConstPixelRect source, uint8_t* blocks, size_t blockPitch);

} // namespace d3dx
