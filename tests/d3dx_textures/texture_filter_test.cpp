// The filter asked is the filter used: on a checkerboard of single pixels, halving
// with point sampling keeps one colour of the two while the other filters average
// them, and enlarging with point sampling repeats pixels where linear filtering
// blends them.
#include "tests/d3dx_textures/texture_test_support.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

Bytes checkerboardBmp(unsigned size)
{
    return bmpFile(makeImage(size, size, [](unsigned x, unsigned y) { return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u; }),
                   24);
}

struct GreyRange {
    int lowest = 255, highest = 0;
};

// Of the pixels off the edge of a square level: at the edges, where the filters
// repeat the edge pixel, a checkerboard does not average to the mid grey.
GreyRange innerGreyRange(const std::vector<uint32_t>& pixels, unsigned size)
{
    GreyRange range;
    for (unsigned y = 1; y + 1 < size; ++y) {
        for (unsigned x = 1; x + 1 < size; ++x) {
            range.lowest = std::min(range.lowest, channelOf(pixels[y * size + x], 1));
            range.highest = std::max(range.highest, channelOf(pixels[y * size + x], 1));
        }
    }
    return range;
}

struct FilterCase {
    const char* name;
    DWORD filter, mipFilter;
    GreyRange topLevel, secondLevel; // of the 16 x 16 board loaded at 8 x 8 with a chain
};

TEST(TextureFilter, HalvingACheckerboard)
{
    TestDevice device;
    ASSERT_TRUE(device);
    Bytes board = checkerboardBmp(16);
    const FilterCase cases[] = {
        // Point sampling halves to the even pixels, all black.
        {"point, point mips", D3DX_FILTER_POINT, D3DX_FILTER_POINT, {0, 0}, {0, 0}},
        {"point, box mips", D3DX_FILTER_POINT, D3DX_FILTER_BOX, {0, 0}, {0, 0}},
        // Averaging filters give the mid grey, which mips keep.
        {"box, box mips", D3DX_FILTER_BOX, D3DX_FILTER_BOX, {127, 128}, {127, 128}},
        {"triangle, point mips", D3DX_FILTER_TRIANGLE, D3DX_FILTER_POINT, {127, 128}, {127, 128}},
        {"linear, triangle mips", D3DX_FILTER_LINEAR, D3DX_FILTER_TRIANGLE, {127, 128}, {127, 128}},
        {"default (triangle), default (box) mips", D3DX_DEFAULT, D3DX_DEFAULT, {127, 128}, {127, 128}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        TexturePointer texture;
        ASSERT_EQ(loadTexture(D3DXCreateTextureFromFileInMemoryEx, device.get(), board.data(), UINT(board.size()),
                              {8, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, c.filter, c.mipFilter}, texture),
                  D3D_OK);
        GreyRange top = innerGreyRange(levelPixels(device.get(), texture.get(), 0), 8);
        GreyRange second = innerGreyRange(levelPixels(device.get(), texture.get(), 1), 4);
        EXPECT_GE(top.lowest, c.topLevel.lowest);
        EXPECT_LE(top.highest, c.topLevel.highest);
        EXPECT_GE(second.lowest, c.secondLevel.lowest);
        EXPECT_LE(second.highest, c.secondLevel.highest);
    }
}

TEST(TextureFilter, EnlargingRepeatsOrBlends)
{
    TestDevice device;
    ASSERT_TRUE(device);
    Bytes board = checkerboardBmp(2);
    TexturePointer point, linear;
    ASSERT_EQ(loadTexture(D3DXCreateTextureFromFileInMemoryEx, device.get(), board.data(), UINT(board.size()),
                          {8, 8, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_POINT, D3DX_DEFAULT}, point),
              D3D_OK);
    ASSERT_EQ(loadTexture(D3DXCreateTextureFromFileInMemoryEx, device.get(), board.data(), UINT(board.size()),
                          {8, 8, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_DEFAULT}, linear),
              D3D_OK);
    std::vector<uint32_t> repeated = levelPixels(device.get(), point.get(), 0);
    std::vector<uint32_t> blended = levelPixels(device.get(), linear.get(), 0);
    ASSERT_EQ(repeated.size(), 64u);
    ASSERT_EQ(blended.size(), 64u);
    for (unsigned y = 0; y < 8; ++y) {
        for (unsigned x = 0; x < 8; ++x)
            EXPECT_EQ(repeated[y * 8 + x], (x / 4 + y / 4) % 2 ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
    }
    // Between the source pixels' centres the linear filter gives greys, rising from
    // the black corner towards the white one along the top row.
    for (unsigned x = 2; x < 6; ++x)
        EXPECT_LT(channelOf(blended[x - 1], 1), channelOf(blended[x], 1)) << "top row at " << x;
    EXPECT_EQ(blended[0], 0xFF000000u);
    EXPECT_EQ(blended[7], 0xFFFFFFFFu);
}

} // namespace
