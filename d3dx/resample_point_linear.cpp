#include "d3dx/parallel.h"
#include "d3dx/resample_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace d3dx {

// Point sampling takes source pixel floor(x * sourceSize / targetSize), as D3DX does, so
// a halving keeps the even pixels.
void resamplePoint(ConstPixelRect source, PixelRect target)
{
    std::vector<unsigned> columns(target.width);
    for (unsigned x = 0; x < target.width; ++x)
        columns[x] = unsigned(uint64_t(x) * source.width / target.width);
    forEachBand(target.height, target.width, [&](unsigned first, unsigned last) {
        for (unsigned y = first; y < last; ++y) {
            const uint8_t* from = source.row(unsigned(uint64_t(y) * source.height / target.height));
            uint8_t* to = target.row(y);
            for (unsigned x = 0; x < target.width; ++x)
                std::memcpy(to + 4 * x, from + 4 * columns[x], 4);
        }
    });
}

namespace {

// Where a target pixel's centre falls between two source pixels, with the weight of
// the second in 1/256ths.
struct LinearTap {
    unsigned first, second, weight;
};

std::vector<LinearTap> linearTaps(unsigned sourceSize, unsigned targetSize)
{
    std::vector<LinearTap> taps(targetSize);
    double scale = double(sourceSize) / targetSize;
    for (unsigned i = 0; i < targetSize; ++i) {
        double position = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(sourceSize - 1));
        unsigned first = unsigned(position);
        taps[i] = {first, std::min(first + 1, sourceSize - 1), unsigned(std::lround((position - first) * 256))};
    }
    return taps;
}

unsigned blend(unsigned a, unsigned b, unsigned weight)
{
    return a * (256 - weight) + b * weight;
}

} // namespace

void resampleLinear(ConstPixelRect source, PixelRect target)
{
    std::vector<LinearTap> across = linearTaps(source.width, target.width);
    std::vector<LinearTap> down = linearTaps(source.height, target.height);
    forEachBand(target.height, target.width * 4, [&](unsigned first, unsigned last) {
        for (unsigned y = first; y < last; ++y) {
            const uint8_t* upper = source.row(down[y].first);
            const uint8_t* lower = source.row(down[y].second);
            uint8_t* to = target.row(y);
            for (unsigned x = 0; x < target.width; ++x) {
                const LinearTap& tap = across[x];
                for (unsigned c = 0; c < 4; ++c) {
                    unsigned top = blend(upper[4 * tap.first + c], upper[4 * tap.second + c], tap.weight);
                    unsigned bottom = blend(lower[4 * tap.first + c], lower[4 * tap.second + c], tap.weight);
                    to[4 * x + c] = uint8_t((blend(top, bottom, down[y].weight) + (1u << 15)) >> 16);
                }
            }
        }
    });
}

} // namespace d3dx
