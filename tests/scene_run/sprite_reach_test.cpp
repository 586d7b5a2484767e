// How far out a sprite's picture can add light, read from pictures on a real
// device: a bright disc on black, a faint texel at a corner, a dim factor.
#include "scene/sprite_reach.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr int side = 64;
constexpr DWORD white = 0xFFFFFFFF, black = 0xFF000000;
const float corner = std::sqrt(0.5f);

// A full chain of levels from `side` down, each texel (level, x, y) as `texel` says.
IDirect3DTexture9* picture(IDirect3DDevice9* device, const std::function<DWORD(UINT, int, int)>& texel)
{
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(side, side, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
        const int size = side >> level;
        D3DLOCKED_RECT locked;
        if (FAILED(texture->LockRect(level, &locked, nullptr, 0)))
            continue;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = texel(level, x, y);
        texture->UnlockRect(level);
    }
    return texture;
}

// White within a quarter of the width of the centre of the first level, black elsewhere and below.
DWORD disc(UINT level, int x, int y)
{
    const float u = (x + 0.5f) / side - 0.5f, v = (y + 0.5f) / side - 0.5f;
    return level == 0 && std::hypot(u, v) <= 0.25f ? white : black;
}

// Black but for one texel of grey level 2 in the last corner of the second level.
DWORD faintCorner(UINT level, int x, int y)
{
    const int last = (side >> level) - 1;
    return level == 1 && x == last && y == last ? 0xFF020202 : black;
}

TEST(SpriteReach, ReachesAsFarAsATexelCanAddHalfAGreyLevel)
{
    TestDevice device;
    ASSERT_TRUE(device);
    struct Case {
        const char* name;
        DWORD (*texel)(UINT, int, int);
        unsigned first, last;
        DWORD factor;
        float least, most;
    };
    // A bilinear sample reaches a texel and a half out, and the rings are
    // 1/128 of the corner distance wide.
    const float reach = 1.5f / side + corner / SpriteReach::ringCount;
    const Case cases[] = {
        {"the disc, white", disc, 0, 1, white, 0.25f, 0.25f + reach},
        {"the disc's level not sampled", disc, 1, 3, white, 0, 0},
        // 64 times 1, rounded, stays under half a level.
        {"the disc, dim", disc, 0, 1, 0x01404040, 0, 0},
        {"the disc, dim but for its red", disc, 0, 1, 0x0140FF40, 0.25f, 0.25f + reach},
        {"a faint corner", faintCorner, 1, 2, white, corner, corner},
        {"a faint corner made fainter", faintCorner, 1, 2, 0x3FFFFFFF, 0, 0},
    };
    for (const Case& c : cases) {
        IDirect3DTexture9* texture = picture(device.get(), c.texel);
        ASSERT_NE(texture, nullptr);
        SpriteReach sprite;
        sprite.measure(texture);
        texture->Release();
        EXPECT_EQ(sprite.levelCount(), 7u) << c.name;
        EXPECT_EQ(sprite.size(), static_cast<unsigned>(side)) << c.name;
        const float radius = sprite.radius(c.first, c.last, c.factor);
        EXPECT_GE(radius, c.least) << c.name;
        EXPECT_LE(radius, c.most) << c.name;
    }
}

TEST(SpriteReach, APictureItCannotReadReachesTheCorners)
{
    SpriteReach none;
    none.measure(nullptr);
    EXPECT_EQ(none.radius(0, 0, white), corner);
}

} // namespace
