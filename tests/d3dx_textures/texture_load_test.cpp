// Texture loads from fixture resources in every supported format, with the sizes,
// level counts, formats, pools and filters the scene asks for (and a few more): the
// level structure, the pixels read back, and where the source already holds a level
// of the asked size and format, that its bytes are used as they are.
#include "tests/d3dx_textures/fixture_content.h"
#include "tests/d3dx_textures/fixture_ids.h"
#include "tests/d3dx_textures/texture_test_support.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Reference {
    Wine,          // the same load by Wine's D3DX, within `tolerance` (sizes kept or point-filtered)
    Smooth,        // the gradients of fixture_content.h at each pixel's centre, within `tolerance`
    SmoothAlpha,   // the same, with the fixture's alpha gradient
    Ramp,          // the grey ramp: exact at the file's size, grey, opaque, rising right and down at every level
};

struct LoadCase {
    const char* name;
    int fixture;
    LoadArguments arguments;
    std::vector<std::pair<UINT, UINT>> levelSizes;
    Reference reference;
    int tolerance;
};

constexpr UINT fullChain = D3DX_DEFAULT;
constexpr DWORD byDefault = D3DX_DEFAULT;

// Level sizes from width x height down to 1 x 1.
std::vector<std::pair<UINT, UINT>> chain(UINT width, UINT height, UINT levels = 32)
{
    std::vector<std::pair<UINT, UINT>> sizes{{width, height}};
    while ((width > 1 || height > 1) && sizes.size() < levels) {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        sizes.push_back({width, height});
    }
    return sizes;
}

const LoadCase loadCases[] = {
    // The scene's loads, on fixtures of the same kind and shape, smaller.
    {"loading picture (JPEG, default pool, point mips)", FIXTURE_SQUARE_JPG,
     {32, 32, fullChain, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, byDefault, D3DX_FILTER_POINT}, chain(32, 32),
     Reference::Wine, 3},
    {"loading bar (JPEG, default pool, point mips)", FIXTURE_STRIP_JPG,
     {64, 4, fullChain, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, byDefault, D3DX_FILTER_POINT}, chain(64, 4),
     Reference::Wine, 3},
    {"sky at detail level 1 (DXT5 halved)", FIXTURE_SKY_DDS,
     {32, 16, 1, D3DFMT_DXT5, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE}, chain(32, 16, 1),
     Reference::Smooth, 8},
    {"sky at detail level 2 (DXT5 narrowed)", FIXTURE_SKY_DDS,
     {32, 32, 1, D3DFMT_DXT5, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE}, chain(32, 32, 1),
     Reference::Smooth, 8},
    {"sky at detail level 3 (DXT5 as stored)", FIXTURE_SKY_DDS,
     {64, 32, 1, D3DFMT_DXT5, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE}, chain(64, 32, 1),
     Reference::Smooth, 8},
    {"colour map at detail level 1 (stored levels 1 to 6)", FIXTURE_COLOUR_CHAIN_DDS,
     {32, 16, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE}, chain(32, 16),
     Reference::Smooth, 8},
    {"colour map at detail level 2 (filtered chain)", FIXTURE_COLOUR_CHAIN_DDS,
     {32, 32, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE}, chain(32, 32),
     Reference::Smooth, 8},
    {"colour map at detail level 3 (the stored chain)", FIXTURE_COLOUR_CHAIN_DDS,
     {64, 32, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE}, chain(64, 32),
     Reference::Smooth, 8},
    {"normal map at detail level 1 (JPEG halved)", FIXTURE_MAP_JPG,
     {32, 16, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, byDefault, byDefault}, chain(32, 16), Reference::Smooth, 4},
    {"normal map at detail level 2 (JPEG narrowed)", FIXTURE_MAP_JPG,
     {32, 32, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, byDefault, byDefault}, chain(32, 32), Reference::Smooth, 4},
    {"normal map at detail level 3 (JPEG at its size)", FIXTURE_MAP_JPG,
     {64, 32, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, byDefault, byDefault}, chain(64, 32), Reference::Smooth, 4},
    {"sun glow (DXT5 to A8R8G8B8, point mips)", FIXTURE_GLOW_DDS,
     {D3DX_DEFAULT, D3DX_DEFAULT, fullChain, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, byDefault, D3DX_FILTER_POINT},
     chain(16, 16), Reference::Wine, 1},
    {"sun rays (JPEG at the file's size, point mips)", FIXTURE_SQUARE_JPG,
     {D3DX_DEFAULT, D3DX_DEFAULT, fullChain, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, byDefault, D3DX_FILTER_POINT},
     chain(32, 32), Reference::Wine, 3},
    {"flare bitmap (8-bit grey BMP, triangle mips)", FIXTURE_RAMP_BMP,
     {D3DX_DEFAULT, D3DX_DEFAULT, fullChain, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, byDefault, D3DX_FILTER_TRIANGLE},
     chain(32, 32), Reference::Ramp, 0},

    // The other formats we read, sizes of 0 meaning the file's, and DXT5 made from pixels.
    {"A8R8G8B8 DDS", FIXTURE_ARGB_DDS, {0, 0, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, byDefault, byDefault},
     chain(16, 8, 1), Reference::Wine, 0},
    {"X8R8G8B8 DDS loads opaque", FIXTURE_XRGB_DDS,
     {0, 0, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, byDefault, byDefault}, chain(16, 8, 1), Reference::Smooth, 1},
    {"24-bit BMP with padded rows", FIXTURE_RGB24_BMP,
     {0, 0, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, byDefault, byDefault}, chain(6, 5, 1), Reference::Wine, 0},
    {"32-bit BMP with its fourth bytes zero loads opaque", FIXTURE_RGB32_BMP,
     {0, 0, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, byDefault, byDefault}, chain(8, 4, 1), Reference::Smooth, 1},
    {"32-bit BMP with alpha in its fourth bytes keeps it", FIXTURE_RGBA32_BMP,
     {0, 0, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, byDefault, byDefault}, chain(8, 4, 1), Reference::SmoothAlpha, 1},
    {"DXT5 with alpha, decoded at its size", FIXTURE_GLOW_DDS,
     {0, 0, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, byDefault, byDefault}, chain(16, 16, 1), Reference::SmoothAlpha, 8},
    {"A8R8G8B8 DDS to a DXT5 chain (round trip)", FIXTURE_ARGB_DDS,
     {0, 0, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, byDefault, byDefault}, chain(16, 8), Reference::SmoothAlpha, 10},
    {"JPEG to a DXT5 chain (round trip)", FIXTURE_MAP_JPG,
     {0, 0, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE}, chain(64, 32),
     Reference::Smooth, 10},
    {"more levels asked than the chain has", FIXTURE_COLOUR_CHAIN_DDS,
     {64, 32, 20, D3DFMT_DXT5, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE}, chain(64, 32),
     Reference::Smooth, 8},
    {"two of a one-level DDS's levels, box mips", FIXTURE_SKY_DDS,
     {64, 32, 2, D3DFMT_DXT5, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE, D3DX_FILTER_BOX}, chain(64, 32, 2),
     Reference::Smooth, 8},
};

// Where the loaded colour of a level may lie from the gradients at each pixel's
// centre: the case's tolerance, plus a quarter of the gradients' step from one pixel
// to the next (filters and edges shift small levels by a fraction of a pixel), plus
// for DXT5 a sixth of what the gradients span across a block (the spacing of the
// block's four colours).
void expectNearSmooth(const std::vector<uint32_t>& pixels, UINT width, UINT height, bool withAlpha, bool compressed,
                      int tolerance)
{
    constexpr double amplitude = 150; // the largest change of a channel across the image
    double step = amplitude / std::min(width, height);
    double allowed = tolerance + 0.25 * step + (compressed ? step * std::min(4u, std::min(width, height)) / 6 : 0);
    double worst = 0;
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
                double expected = smoothChannel(c, (x + 0.5) / width, (y + 0.5) / height, withAlpha);
                worst = std::max(worst, std::fabs(channelOf(pixels[size_t(y) * width + x], c) - expected));
            }
        }
    }
    EXPECT_LE(worst, allowed) << "largest difference from the gradients";
}

void expectRamp(const std::vector<uint32_t>& pixels, UINT width, UINT height, bool fileSize)
{
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            uint32_t pixel = pixels[size_t(y) * width + x];
            int grey = channelOf(pixel, 0);
            ASSERT_EQ(pixel, 0xFF000000u | grey * 0x010101u) << "opaque grey at " << x << "," << y;
            if (fileSize) {
                ASSERT_EQ(grey, int(rampGrey(x, y))) << "at " << x << "," << y;
            }
            if (x > 0) {
                ASSERT_GE(grey, channelOf(pixels[size_t(y) * width + x - 1], 0)) << "rising right at " << x << "," << y;
            }
            if (y > 0) {
                ASSERT_GE(grey, channelOf(pixels[size_t(y - 1) * width + x], 0)) << "rising down at " << x << "," << y;
            }
        }
    }
}

void expectSameAs(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& theirs, int tolerance)
{
    ASSERT_EQ(ours.size(), theirs.size());
    int worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        for (int c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(channelOf(ours[i], c) - channelOf(theirs[i], c)));
    }
    EXPECT_LE(worst, tolerance) << "largest difference from Wine's";
}

void expectSameInfo(const D3DXIMAGE_INFO& ours, const D3DXIMAGE_INFO& theirs)
{
    EXPECT_EQ(ours.Width, theirs.Width);
    EXPECT_EQ(ours.Height, theirs.Height);
    EXPECT_EQ(ours.Depth, theirs.Depth);
    EXPECT_EQ(ours.MipLevels, theirs.MipLevels);
    EXPECT_EQ(ours.Format, theirs.Format);
    EXPECT_EQ(ours.ResourceType, theirs.ResourceType);
    EXPECT_EQ(ours.ImageFileFormat, theirs.ImageFileFormat);
}

class TextureLoad : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device_);
        ASSERT_NE(wineLoad(), nullptr);
    }

    TestDevice device_;
};

TEST_F(TextureLoad, FromResourcesInEveryFormatSizeAndFilter)
{
    for (const LoadCase& c : loadCases) {
        SCOPED_TRACE(c.name);
        const LoadArguments& a = c.arguments;
        IDirect3DTexture9* created = nullptr;
        D3DXIMAGE_INFO info = {};
        ASSERT_EQ(D3DXCreateTextureFromResourceExA(device_.get(), nullptr, MAKEINTRESOURCEA(c.fixture), a.width,
                                                   a.height, a.mipLevels, 0, a.format, a.pool, a.filter,
                                                   a.mipFilter, 0, &info, nullptr, &created),
                  D3D_OK);
        TexturePointer texture(created);

        ASSERT_EQ(texture->GetLevelCount(), c.levelSizes.size());
        for (UINT level = 0; level < c.levelSizes.size(); ++level) {
            D3DSURFACE_DESC description;
            ASSERT_EQ(texture->GetLevelDesc(level, &description), D3D_OK);
            EXPECT_EQ(description.Width, c.levelSizes[level].first) << "level " << level;
            EXPECT_EQ(description.Height, c.levelSizes[level].second) << "level " << level;
            EXPECT_EQ(description.Format, a.format);
            EXPECT_EQ(description.Pool, a.pool);
        }

        // The pixels are read from a lockable copy of the same load; a texture in the
        // default pool must draw the same.
        Bytes file = fixtureBytes(c.fixture);
        LoadArguments readable = a;
        readable.pool = D3DPOOL_MANAGED;
        TexturePointer ours, theirs;
        D3DXIMAGE_INFO wineInfo = {};
        ASSERT_EQ(loadTexture(D3DXCreateTextureFromFileInMemoryEx, device_.get(), file.data(), UINT(file.size()),
                              readable, ours),
                  D3D_OK);
        ASSERT_EQ(loadTexture(wineLoad(), device_.get(), file.data(), UINT(file.size()), readable, theirs, &wineInfo),
                  D3D_OK);
        expectSameInfo(info, wineInfo);
        if (a.pool == D3DPOOL_DEFAULT) {
            std::vector<uint32_t> top = levelPixels(device_.get(), ours.get(), 0);
            for (uint32_t& pixel : top)
                pixel &= 0xFFFFFF;
            EXPECT_EQ(drawnPixels(device_.get(), texture.get()), top) << "the default-pool texture draws its pixels";
        }

        for (UINT level = 0; level < c.levelSizes.size(); ++level) {
            SCOPED_TRACE(testing::Message() << "level " << level);
            auto [width, height] = c.levelSizes[level];
            std::vector<uint32_t> pixels = levelPixels(device_.get(), ours.get(), level);
            ASSERT_EQ(pixels.size(), size_t(width) * height);
            switch (c.reference) {
            case Reference::Wine:
                expectSameAs(pixels, levelPixels(device_.get(), theirs.get(), level), c.tolerance);
                break;
            case Reference::Smooth:
            case Reference::SmoothAlpha:
                expectNearSmooth(pixels, width, height, c.reference == Reference::SmoothAlpha,
                                 a.format == D3DFMT_DXT5, c.tolerance);
                break;
            case Reference::Ramp:
                expectRamp(pixels, width, height, level == 0);
                break;
            }
            if (info.Format == D3DFMT_X8R8G8B8 || info.Format == D3DFMT_P8 || info.Format == D3DFMT_R8G8B8) {
                for (uint32_t pixel : pixels)
                    ASSERT_EQ(pixel >> 24, 0xFFu) << "a source without alpha loads opaque";
            }

            // A DXT5 level the file already holds at this size is the file's bytes.
            if (a.format == D3DFMT_DXT5 && info.Format == D3DFMT_DXT5) {
                for (UINT stored = 0; stored < info.MipLevels; ++stored) {
                    if (std::max(1u, info.Width >> stored) == width && std::max(1u, info.Height >> stored) == height) {
                        EXPECT_EQ(levelBytes(ours.get(), level),
                                  ddsDxt5LevelBytes(file, info.Width, info.Height, stored))
                            << "stored level " << stored;
                    }
                }
            }
        }
    }
}

// Bit fields with an alpha mask give the file's alpha as it stands, even when
// every pixel is transparent; the fixture is checked byte for byte first.
TEST_F(TextureLoad, BitFieldsBmpKeepsTheAlphaOfItsMask)
{
    const Bytes file = fixtureBytes(FIXTURE_BITFIELDS_V5_BMP);
    ASSERT_EQ(file.size(), 146u);
    ASSERT_EQ(Bytes(file.begin() + 138, file.end()), (Bytes{0, 0, 0xFF, 0, 0, 0xFF, 0, 0x80}));
    Bytes transparent = file;
    transparent.back() = 0; // the green pixel's alpha
    const struct {
        const char* what;
        const Bytes& file;
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"alpha 0 and 0x80", file, {0x00FF0000, 0x8000FF00}},
        {"every alpha 0", transparent, {0x00FF0000, 0x0000FF00}},
    };
    for (const auto& c : cases) {
        for (LoadFunction load : {LoadFunction(D3DXCreateTextureFromFileInMemoryEx), wineLoad()}) {
            SCOPED_TRACE(testing::Message() << c.what << (load == wineLoad() ? " (Wine)" : ""));
            TexturePointer texture;
            D3DXIMAGE_INFO info = {};
            ASSERT_EQ(loadTexture(load, device_.get(), c.file.data(), UINT(c.file.size()),
                                  {0, 0, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, byDefault, byDefault}, texture, &info),
                      D3D_OK);
            EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
            EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
            EXPECT_EQ(levelPixels(device_.get(), texture.get(), 0), c.pixels);
        }
    }
}

TEST_F(TextureLoad, ValidFilesReadNothingBeyondTheirEnd)
{
    for (int fixture : {FIXTURE_SKY_DDS, FIXTURE_COLOUR_CHAIN_DDS, FIXTURE_ARGB_DDS, FIXTURE_MAP_JPG,
                        FIXTURE_STRIP_JPG, FIXTURE_RAMP_BMP, FIXTURE_RGB24_BMP, FIXTURE_RGB32_BMP}) {
        SCOPED_TRACE(testing::Message() << "fixture " << fixture);
        GuardedBytes guarded(fixtureBytes(fixture));
        ASSERT_NE(guarded.data(), nullptr);
        TexturePointer texture;
        EXPECT_EQ(loadTexture(D3DXCreateTextureFromFileInMemoryEx, device_.get(), guarded.data(), guarded.size(),
                              {D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, byDefault, byDefault},
                              texture),
                  D3D_OK);
        EXPECT_NE(texture, nullptr);
    }
}

} // namespace
