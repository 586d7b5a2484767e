#include "d3dx/pixel_order.h"

#include "d3dx/parallel.h"

#include <cstring>

namespace d3dx {

namespace {

constexpr uint32_t opaque = 0xFF000000u;

uint32_t swapRedBlue(uint32_t pixel)
{
    return (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
}

template <typename Convert>
void convertRow(const uint8_t* from, uint8_t* to, unsigned width, Convert convert)
{
    for (unsigned x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, from + 4 * x, 4);
        pixel = convert(pixel);
        std::memcpy(to + 4 * x, &pixel, 4);
    }
}

void convertRowToArgb(const uint8_t* from, uint8_t* to, unsigned width, ChannelOrder order)
{
    switch (order) {
    case ChannelOrder::Bgra:
        if (from != to)
            std::memcpy(to, from, size_t(width) * 4);
        break;
    case ChannelOrder::Bgrx:
        convertRow(from, to, width, [](uint32_t p) { return p | opaque; });
        break;
    case ChannelOrder::Rgba:
        convertRow(from, to, width, swapRedBlue);
        break;
    case ChannelOrder::Rgbx:
        convertRow(from, to, width, [](uint32_t p) { return swapRedBlue(p) | opaque; });
        break;
    }
}

} // namespace

void convertToArgb(ConstPixelRect source, ChannelOrder order, PixelRect target)
{
    if (order == ChannelOrder::Bgra && source.bits == target.bits)
        return;
    forEachBand(target.height, target.width, [&](unsigned first, unsigned last) {
        for (unsigned y = first; y < last; ++y)
            convertRowToArgb(source.row(y), target.row(y), target.width, order);
    });
}

} // namespace d3dx
