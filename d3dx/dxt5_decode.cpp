#include "d3dx/dxt5_decode.h"

#include "d3dx/dxt5_layout.h"
#include "d3dx/parallel.h"

#include <algorithm>
#include <cstring>

namespace d3dx {

namespace {

struct Rgb {
    unsigned red, green, blue;
};

Rgb expand565(unsigned colour)
{
    unsigned red = (colour >> 11) & 31, green = (colour >> 5) & 63, blue = colour & 31;
    return {(red << 3) | (red >> 2), (green << 2) | (green >> 4), (blue << 3) | (blue >> 2)};
}

// Two thirds of the way from a to b, rounded.
unsigned twoThirds(unsigned a, unsigned b)
{
    return (a + 2 * b + 1) / 3;
}

uint32_t packArgb(unsigned alpha, Rgb c)
{
    return (alpha << 24) | (c.red << 16) | (c.green << 8) | c.blue;
}

// The eight alpha values a block's 3-bit indices choose from.
void alphaPalette(unsigned a0, unsigned a1, unsigned palette[8])
{
    palette[0] = a0;
    palette[1] = a1;
    if (a0 > a1) {
        for (unsigned i = 1; i <= 6; ++i)
            palette[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
    } else {
        for (unsigned i = 1; i <= 4; ++i)
            palette[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
}

// The 16 pixels of one block, row by row. DXT5 always uses the four-colour mode.
void decodeBlock(const uint8_t* block, uint32_t pixels[16])
{
    unsigned alphas[8];
    alphaPalette(block[0], block[1], alphas);
    uint64_t alphaIndices = 0;
    for (int i = 5; i >= 0; --i)
        alphaIndices = (alphaIndices << 8) | block[2 + i];

    Rgb c0 = expand565(block[8] | (block[9] << 8));
    Rgb c1 = expand565(block[10] | (block[11] << 8));
    Rgb colours[4] = {c0, c1,
                      {twoThirds(c1.red, c0.red), twoThirds(c1.green, c0.green), twoThirds(c1.blue, c0.blue)},
                      {twoThirds(c0.red, c1.red), twoThirds(c0.green, c1.green), twoThirds(c0.blue, c1.blue)}};
    uint32_t colourIndices = block[12] | (block[13] << 8) | (block[14] << 16) | (uint32_t(block[15]) << 24);

    for (unsigned i = 0; i < 16; ++i)
        pixels[i] = packArgb(alphas[(alphaIndices >> (3 * i)) & 7], colours[(colourIndices >> (2 * i)) & 3]);
}

} // namespace

void decodeDxt5(const uint8_t* blocks, size_t blockPitch, PixelRect target)
{
    unsigned blocksAcross = dxt5BlocksAcross(target.width);
    unsigned blocksDown = dxt5BlocksAcross(target.height);
    forEachBand(blocksDown, size_t(blocksAcross) * 16, [&](unsigned first, unsigned last) {
        uint32_t pixels[16];
        for (unsigned by = first; by < last; ++by) {
            const uint8_t* block = blocks + by * blockPitch;
            unsigned rows = std::min(4u, target.height - 4 * by);
            for (unsigned bx = 0; bx < blocksAcross; ++bx, block += dxt5BlockBytes) {
                decodeBlock(block, pixels);
                unsigned columns = std::min(4u, target.width - 4 * bx);
                for (unsigned row = 0; row < rows; ++row)
                    std::memcpy(target.row(4 * by + row) + 16 * bx, pixels + 4 * row, 4 * columns);
            }
        }
    });
}

} // namespace d3dx
