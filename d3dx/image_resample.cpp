#include "image_resample.h"

#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

namespace {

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

// Halving one or both dimensions (or keeping a dimension of 1): each target pixel is
// the rounded average of the 1, 2 or 4 source pixels it covers.
bool halvesExactly(ConstPixelRect source, PixelRect target)
{
    auto halves = [](unsigned from, unsigned to) { return from == 2 * to || (from == 1 && to == 1); };
    return halves(source.width, target.width) && halves(source.height, target.height);
}

void averageHalves(ConstPixelRect source, PixelRect target)
{
    unsigned stepX = source.width / target.width, stepY = source.height / target.height;
    forEachBand(target.height, target.width * 4, [&](unsigned first, unsigned last) {
        for (unsigned y = first; y < last; ++y) {
            const uint8_t* upper = source.row(stepY * y);
            const uint8_t* lower = source.row(stepY * y + stepY - 1);
            uint8_t* to = target.row(y);
            for (unsigned x = 0; x < target.width; ++x) {
                unsigned left = 4 * stepX * x, right = left + 4 * (stepX - 1);
                for (unsigned c = 0; c < 4; ++c) {
                    // Where a dimension is kept, its pixels are counted twice: the sum
                    // always holds four shares.
                    unsigned sum = upper[left + c] + lower[left + c] + upper[right + c] + lower[right + c];
                    to[4 * x + c] = uint8_t((sum + 2) >> 2);
                }
            }
        }
    });
}

// stb_image_resize, band by band: each band computes its own rows of the whole
// image's result (same scale, shifted), so the bands join seamlessly.
bool resampleWithStb(ConstPixelRect source, PixelRect target, stbir_filter filter)
{
    std::atomic<bool> succeeded{true};
    float scaleX = float(target.width) / source.width;
    float scaleY = float(target.height) / source.height;
    forEachBand(target.height, size_t(source.width) * source.height / target.height * 4,
                [&](unsigned first, unsigned last) {
                    int done = stbir_resize_subpixel(source.bits, int(source.width), int(source.height), int(source.pitch),
                                          target.row(first), int(target.width), int(last - first),
                                          int(target.pitch), STBIR_TYPE_UINT8, 4, STBIR_ALPHA_CHANNEL_NONE, 0,
                                          STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, filter, filter,
                                          STBIR_COLORSPACE_LINEAR, nullptr, scaleX, scaleY, 0.0f,
                                          float(first));
                    if (!done)
                        succeeded = false; // its working memory could not be had
                });
    return succeeded;
}

} // namespace

bool resample(ConstPixelRect source, PixelRect target, ResampleFilter filter)
{
    switch (filter) {
    case ResampleFilter::Point:
        resamplePoint(source, target);
        return true;
    case ResampleFilter::Linear:
        resampleLinear(source, target);
        return true;
    case ResampleFilter::Triangle:
        return resampleWithStb(source, target, STBIR_FILTER_TRIANGLE);
    case ResampleFilter::Box:
        if (!halvesExactly(source, target))
            return resampleWithStb(source, target, STBIR_FILTER_BOX);
        averageHalves(source, target);
        return true;
    }
    return false;
}
