// D3DXLoadSurfaceFromSurface as the scene uses it: the levels of a DXT5
// texture decoded into plain texels, as Wine's D3DX decodes the same blocks.
#include "tests/d3dx_textures/fixture_ids.h"
#include "tests/d3dx_textures/texture_test_support.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using SurfacePointer = std::unique_ptr<IDirect3DSurface9, ComRelease>;

SurfacePointer levelSurface(IDirect3DTexture9* texture, UINT level)
{
    IDirect3DSurface9* surface = nullptr;
    texture->GetSurfaceLevel(level, &surface);
    return SurfacePointer(surface);
}

TexturePointer plainTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels)
{
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(width, height, levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &texture, nullptr);
    return TexturePointer(texture);
}

class SurfaceLoad : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device_);
        const Bytes sky = fixtureBytes(FIXTURE_SKY_DDS);
        // Scaled down and compressed again, with its mip chain, as the star map at the lower detail levels.
        ASSERT_HRESULT_SUCCEEDED(loadTexture(D3DXCreateTextureFromFileInMemoryEx, device_.get(), sky.data(),
                                             static_cast<UINT>(sky.size()),
                                             {32, 16, 0, D3DFMT_DXT5, D3DPOOL_SYSTEMMEM, D3DX_FILTER_TRIANGLE,
                                              D3DX_FILTER_TRIANGLE},
                                             blocks_));
    }

    TestDevice device_;
    TexturePointer blocks_;
};

TEST_F(SurfaceLoad, DecodesEveryLevelOfBlocksAsWineDoes)
{
    const UINT levels = blocks_->GetLevelCount();
    ASSERT_GT(levels, 2u);
    const TexturePointer plain = plainTexture(device_.get(), 32, 16, levels);
    ASSERT_TRUE(plain);
    for (UINT level = 0; level < levels; ++level) {
        SCOPED_TRACE(level);
        ASSERT_HRESULT_SUCCEEDED(D3DXLoadSurfaceFromSurface(levelSurface(plain.get(), level).get(), nullptr,
                                                            nullptr, levelSurface(blocks_.get(), level).get(),
                                                            nullptr, nullptr, D3DX_FILTER_NONE, 0));
        const std::vector<uint32_t> ours = levelPixels(device_.get(), plain.get(), level);
        const std::vector<uint32_t> wine = levelPixels(device_.get(), blocks_.get(), level);
        ASSERT_EQ(ours.size(), wine.size());
        int largest = 0;
        for (std::size_t i = 0; i < ours.size(); ++i)
            for (int channel = 0; channel < 4; ++channel)
                largest = std::max(largest, std::abs(channelOf(ours[i], channel) - channelOf(wine[i], channel)));
        // Decoders may round the colours between a block's two ends either way.
        EXPECT_LE(largest, 1);
    }
}

TEST_F(SurfaceLoad, OnlyWholeUnfilteredBlocksToPlainTexelsAreImplemented)
{
    const TexturePointer plain = plainTexture(device_.get(), 32, 16, 1);
    const TexturePointer half = plainTexture(device_.get(), 16, 8, 1);
    ASSERT_TRUE(plain && half);
    const SurfacePointer blocks = levelSurface(blocks_.get(), 0), target = levelSurface(plain.get(), 0),
                         smaller = levelSurface(half.get(), 0);
    const RECT part = {0, 0, 16, 8};
    struct Case {
        const char* name;
        IDirect3DSurface9* to;
        IDirect3DSurface9* from;
        const RECT* toRect;
        DWORD filter;
        HRESULT expected;
    };
    const Case cases[] = {
        {"no target", nullptr, blocks.get(), nullptr, D3DX_FILTER_NONE, D3DERR_INVALIDCALL},
        {"no source", target.get(), nullptr, nullptr, D3DX_FILTER_NONE, D3DERR_INVALIDCALL},
        {"a part of the target", target.get(), blocks.get(), &part, D3DX_FILTER_NONE, E_NOTIMPL},
        {"filtered", target.get(), blocks.get(), nullptr, D3DX_FILTER_TRIANGLE, E_NOTIMPL},
        {"another size", smaller.get(), blocks.get(), nullptr, D3DX_FILTER_NONE, E_NOTIMPL},
        {"plain texels in", target.get(), target.get(), nullptr, D3DX_FILTER_NONE, E_NOTIMPL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(D3DXLoadSurfaceFromSurface(c.to, nullptr, c.toRect, c.from, nullptr, nullptr, c.filter, 0),
                  c.expected);
    }
}

} // namespace
