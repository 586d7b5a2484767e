#include "d3dx/dxt5_encode.h"

#include "d3dx/dxt5_layout.h"
#include "d3dx/parallel.h"

#include <algorithm>

#define STB_DXT_STATIC
#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>

namespace d3dx {

namespace {

// stb_dxt reads red, green, blue, alpha; our pixels are blue first.
void gatherRgbaBlock(ConstPixelRect source, unsigned left, unsigned top, uint8_t rgba[64])
{
    for (unsigned row = 0; row < 4; ++row) {
        const uint8_t* line = source.row(std::min(top + row, source.height - 1));
        for (unsigned column = 0; column < 4; ++column) {
            const uint8_t* pixel = line + 4 * std::min(left + column, source.width - 1);
            uint8_t* out = rgba + 16 * row + 4 * column;
            out[0] = pixel[2];
            out[1] = pixel[1];
            out[2] = pixel[0];
            out[3] = pixel[3];
        }
    }
}

} // namespace

void encodeDxt5(ConstPixelRect source, uint8_t* blocks, size_t blockPitch)
{
    unsigned blocksAcross = dxt5BlocksAcross(source.width);
    unsigned blocksDown = dxt5BlocksAcross(source.height);
    // Encoding costs far more per pixel than copying, so even middling levels pay for a thread.
    forEachBand(blocksDown, size_t(blocksAcross) * 16 * 8, [&](unsigned first, unsigned last) {
        uint8_t rgba[64];
        for (unsigned by = first; by < last; ++by) {
            uint8_t* block = blocks + by * blockPitch;
            for (unsigned bx = 0; bx < blocksAcross; ++bx, block += dxt5BlockBytes) {
                gatherRgbaBlock(source, 4 * bx, 4 * by, rgba);
                stb_compress_dxt_block(block, rgba, 1, STB_DXT_HIGHQUAL);
            }
        }
    });
}

} // namespace d3dx
