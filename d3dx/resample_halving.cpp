#include "d3dx/parallel.h"
#include "d3dx/resample_kernels.h"

#include <algorithm>
#include <vector>

namespace d3dx {

bool halvesOrKeeps(ConstPixelRect source, PixelRect target)
{
    auto fits = [](unsigned from, unsigned to) { return from == 2 * to || from == to; };
    return fits(source.width, target.width) && fits(source.height, target.height);
}

// Each target pixel is the rounded average of the 1, 2 or 4 source pixels it covers.
void halveWithBox(ConstPixelRect source, PixelRect target)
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

namespace {

// One source row filtered across into target.width pixels, each channel eight times
// its value: a halved row with the tent 1 3 3 1 over pixels 2x - 1 .. 2x + 2 (the
// edge pixel repeated beyond the edge), a kept row times 8.
void tentAcross(const uint8_t* row, unsigned sourceWidth, unsigned targetWidth, uint16_t* out)
{
    if (sourceWidth == targetWidth) {
        for (unsigned i = 0; i < 4 * targetWidth; ++i)
            out[i] = uint16_t(row[i] * 8);
        return;
    }
    auto pixelAt = [&](unsigned x, int offset) {
        int clamped = std::clamp(int(2 * x) + offset, 0, int(sourceWidth) - 1);
        return row + 4 * clamped;
    };
    auto filter = [&](unsigned x, const uint8_t* a, const uint8_t* b, const uint8_t* c, const uint8_t* d) {
        for (unsigned ch = 0; ch < 4; ++ch)
            out[4 * x + ch] = uint16_t(a[ch] + 3 * (b[ch] + c[ch]) + d[ch]);
    };
    for (unsigned x : {0u, targetWidth - 1}) // the edges, where taps fall outside
        filter(x, pixelAt(x, -1), pixelAt(x, 0), pixelAt(x, 1), pixelAt(x, 2));
    for (unsigned x = 1; x + 1 < targetWidth; ++x) {
        const uint8_t* p = row + 8 * x - 4;
        filter(x, p, p + 4, p + 8, p + 12);
    }
}

} // namespace

// The triangle filter at these ratios: the tent that the general filter uses, whose
// weights at a halving are 1 3 3 1 over the two covered pixels and their neighbours,
// and which keeps a kept dimension as it is; done in integers, each source row
// filtered across once.
void halveWithTent(ConstPixelRect source, PixelRect target)
{
    bool halveDown = source.height != target.height;
    forEachBand(target.height, size_t(source.width) * (halveDown ? 2 : 1) * 4, [&](unsigned first, unsigned last) {
        // The last four source rows filtered across, each in the slot of its row number mod 4.
        std::vector<uint16_t> rows(size_t(4) * 4 * target.width);
        int rowInSlot[4] = {-1, -1, -1, -1};
        auto across = [&](int sourceRow) -> const uint16_t* {
            sourceRow = std::clamp(sourceRow, 0, int(source.height) - 1);
            uint16_t* slot = &rows[size_t(sourceRow & 3) * 4 * target.width];
            if (rowInSlot[sourceRow & 3] != sourceRow) {
                tentAcross(source.row(unsigned(sourceRow)), source.width, target.width, slot);
                rowInSlot[sourceRow & 3] = sourceRow;
            }
            return slot;
        };
        for (unsigned y = first; y < last; ++y) {
            uint8_t* to = target.row(y);
            if (!halveDown) {
                const uint16_t* row = across(int(y));
                for (unsigned i = 0; i < 4 * target.width; ++i)
                    to[i] = uint8_t((row[i] + 4) >> 3);
                continue;
            }
            const uint16_t* a = across(int(2 * y) - 1);
            const uint16_t* b = across(int(2 * y));
            const uint16_t* c = across(int(2 * y) + 1);
            const uint16_t* d = across(int(2 * y) + 2);
            for (unsigned i = 0; i < 4 * target.width; ++i)
                to[i] = uint8_t((a[i] + 3u * (b[i] + c[i]) + d[i] + 32) >> 6);
        }
    });
}

} // namespace d3dx
