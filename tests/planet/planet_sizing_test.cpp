// The planet maps' size for the detail level and the device, and the glow
// exponent for the camera's distance.
#include "scene/planet.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    int detailLevel;
    bool capsKnown;
    DWORD maxTextureWidth;
    UINT availableTextureMem;
    UINT width, height;
};

constexpr UINT plenty = 512u << 20;

const SizeCase sizeCases[] = {
    {1, true, 8192, plenty, 2048, 1024},
    {2, true, 8192, plenty, 2048, 2048},
    {3, true, 8192, plenty, 4096, 2048},
    {3, true, 2048, plenty, 2048, 2048},          // the device takes no 4096-wide texture
    {3, true, 4096, 104857600, 4096, 2048},       // exactly 100 MiB
    {3, true, 4096, 104857599, 2048, 2048},       // counts as 99 MiB
    {3, false, 0, 0, 4096, 2048},                 // no capabilities: the level's size
    {1, true, 1024, 0, 2048, 1024},               // never below the level's size
    {0, true, 8192, plenty, 2048, 1024},
};

TEST(PlanetSizing, MapSizeForTheDetailLevelAndTheDevice)
{
    for (const SizeCase& c : sizeCases) {
        const MapSize size = textureSize(c.detailLevel, c.capsKnown, c.maxTextureWidth, c.availableTextureMem);
        EXPECT_EQ(size.width, c.width) << "level " << c.detailLevel << ", width " << c.maxTextureWidth
                                       << ", memory " << c.availableTextureMem;
        EXPECT_EQ(size.height, c.height) << "level " << c.detailLevel;
    }
}

TEST(PlanetSizing, GlowExponentAgainstTheDistance)
{
    const float table[][2] = {{1.4f, 8.1818f}, {1.5f, 10}, {2.875f, 35}, {4.25f, 60}, {5, 98.1818f}, {7, 200}};
    for (const auto& row : table)
        EXPECT_NEAR(glowExponent(row[0]), row[1], 1e-3) << "distance " << row[0];
}

} // namespace
