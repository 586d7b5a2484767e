// Every malformed input fails cleanly: a failure code, no texture, and no read past
// the data (each input ends where an unreadable page begins).
#include "tests/d3dx_textures/fixture_ids.h"
#include "tests/d3dx_textures/texture_test_support.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

void putLe32(Bytes& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(value >> (8 * i));
}

void putLe16(Bytes& bytes, size_t offset, uint32_t value)
{
    bytes[offset] = uint8_t(value);
    bytes[offset + 1] = uint8_t(value >> 8);
}

Bytes cut(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

Bytes with(Bytes bytes, const std::function<void(Bytes&)>& change)
{
    change(bytes);
    return bytes;
}

struct MalformedCase {
    const char* name;
    Bytes bytes;
};

std::vector<MalformedCase> malformedCases()
{
    Bytes sky = fixtureBytes(FIXTURE_SKY_DDS), chain = fixtureBytes(FIXTURE_COLOUR_CHAIN_DDS);
    Bytes argb = fixtureBytes(FIXTURE_ARGB_DDS), jpeg = fixtureBytes(FIXTURE_MAP_JPG);
    Bytes ramp = fixtureBytes(FIXTURE_RAMP_BMP), rgb = fixtureBytes(FIXTURE_RGB24_BMP);
    return {
        {"three bytes of a DDS magic", cut(sky, 3)},
        {"DDS header cut short", cut(sky, 100)},
        {"DDS with a wrong magic", with(sky, [](Bytes& b) { b[3] = 'X'; })},
        {"DDS header with a wrong size", with(sky, [](Bytes& b) { putLe32(b, 4, 125); })},
        {"DDS pixel format with a wrong size", with(sky, [](Bytes& b) { putLe32(b, 76, 24); })},
        {"DDS level data cut in half", cut(sky, 128 + (sky.size() - 128) / 2)},
        {"DDS chain missing its last level", cut(chain, chain.size() - 1)},
        {"DDS of 32-bit pixels cut short", cut(argb, argb.size() - 4)},
        {"DDS claiming more levels than its size has", with(chain, [](Bytes& b) { putLe32(b, 28, 8); })},
        {"DDS claiming a huge size", with(sky, [](Bytes& b) { putLe32(b, 16, 1u << 20); })},
        {"DDS of width 0", with(sky, [](Bytes& b) { putLe32(b, 16, 0); })},
        {"DDS in a format we do not read (DXT1)", with(sky, [](Bytes& b) { b[87] = '1'; })},
        {"DDS of 16-bit pixels", with(argb, [](Bytes& b) { putLe32(b, 88, 16); })},
        {"DDS cube map", with(sky, [](Bytes& b) { putLe32(b, 112, 0x200 | 0xFC00); })},
        {"JPEG cut in half", cut(jpeg, jpeg.size() / 2)},
        {"JPEG start marker only", cut(jpeg, 2)},
        {"JPEG without its end", cut(jpeg, jpeg.size() - 2)},
        {"BMP header only", cut(ramp, 14)},
        {"BMP pixels cut short", cut(ramp, ramp.size() - 1)},
        {"BMP of width 0", with(ramp, [](Bytes& b) { putLe32(b, 18, 0); })},
        {"BMP of a height its data cannot hold", with(ramp, [](Bytes& b) { putLe32(b, 22, 100000); })},
        {"BMP of a width its data cannot hold", with(rgb, [](Bytes& b) { putLe32(b, 18, 0x7FFFFFFF); })},
        {"BMP with its pixels placed past its end", with(rgb, [](Bytes& b) { putLe32(b, 10, 0x10000000); })},
        {"BMP with its pixels inside its header", with(rgb, [](Bytes& b) { putLe32(b, 10, 20); })},
        {"BMP of 4-bit pixels", with(ramp, [](Bytes& b) { putLe16(b, 28, 4); })},
        {"BMP compressed with RLE", with(ramp, [](Bytes& b) { putLe32(b, 30, 1); })},
        {"BMP with an unknown header size", with(ramp, [](Bytes& b) { putLe32(b, 14, 41); })},
        {"BMP indexing past a 16-entry palette",
         with(ramp, [](Bytes& b) { putLe32(b, 10, 14 + 40 + 16 * 4); })}, // the ramp goes up to 186
        {"neither DDS nor JPEG nor BMP", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
    };
}

TEST(TextureMalformed, FailsCleanlyWithoutReadingPastTheData)
{
    TestDevice device;
    ASSERT_TRUE(device);
    for (const MalformedCase& c : malformedCases()) {
        SCOPED_TRACE(c.name);
        GuardedBytes guarded(c.bytes);
        ASSERT_NE(guarded.data(), nullptr);
        for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_DXT5}) {
            IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(&guarded); // must be cleared
            HRESULT result = D3DXCreateTextureFromFileInMemoryEx(device.get(), guarded.data(), guarded.size(), 0, 0,
                                                                 0, 0, format, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                                 D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
            EXPECT_TRUE(FAILED(result)) << "result " << std::hex << result;
            EXPECT_EQ(texture, nullptr);
        }
    }
}

TEST(TextureMalformed, MissingOrEmptyResourceFails)
{
    TestDevice device;
    ASSERT_TRUE(device);
    for (int id : {4242, FIXTURE_EMPTY}) {
        SCOPED_TRACE(testing::Message() << "resource " << id);
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromResourceExA(device.get(), nullptr, MAKEINTRESOURCEA(id), 0, 0, 0, 0,
                                                   D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                   nullptr, nullptr, &texture),
                  D3DXERR_INVALIDDATA);
        EXPECT_EQ(texture, nullptr);
    }
}

struct CallCase {
    const char* name;
    bool device, data;
    UINT size;
    DWORD usage;
    D3DFORMAT format;
    DWORD filter, mipFilter;
    D3DCOLOR colourKey;
};

// What we do not offer is refused, not approximated.
TEST(TextureMalformed, InvalidCallsAreRefused)
{
    TestDevice device;
    ASSERT_TRUE(device);
    Bytes file = fixtureBytes(FIXTURE_SKY_DDS);
    UINT size = UINT(file.size());
    const CallCase cases[] = {
        {"no device", false, true, size, 0, D3DFMT_DXT5, D3DX_DEFAULT, D3DX_DEFAULT, 0},
        {"no data", true, false, size, 0, D3DFMT_DXT5, D3DX_DEFAULT, D3DX_DEFAULT, 0},
        {"no bytes", true, true, 0, 0, D3DFMT_DXT5, D3DX_DEFAULT, D3DX_DEFAULT, 0},
        {"a format we do not make", true, true, size, 0, D3DFMT_R5G6B5, D3DX_DEFAULT, D3DX_DEFAULT, 0},
        {"a usage", true, true, size, D3DUSAGE_DYNAMIC, D3DFMT_DXT5, D3DX_DEFAULT, D3DX_DEFAULT, 0},
        {"a colour key", true, true, size, 0, D3DFMT_DXT5, D3DX_DEFAULT, D3DX_DEFAULT, 0xFF000000},
        {"no filter", true, true, size, 0, D3DFMT_DXT5, D3DX_FILTER_NONE, D3DX_DEFAULT, 0},
        {"an unknown filter", true, true, size, 0, D3DFMT_DXT5, 7, D3DX_DEFAULT, 0},
        {"an unknown mip filter", true, true, size, 0, D3DFMT_DXT5, D3DX_DEFAULT, 0, 0},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(c.device ? device.get() : nullptr,
                                                      c.data ? file.data() : nullptr, c.size, 0, 0, 0, c.usage,
                                                      c.format, D3DPOOL_MANAGED, c.filter, c.mipFilter, c.colourKey,
                                                      nullptr, nullptr, &texture),
                  D3DERR_INVALIDCALL);
        EXPECT_EQ(texture, nullptr);
    }
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device.get(), file.data(), size, 0, 0, 0, 0, D3DFMT_DXT5,
                                                  D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                  nullptr),
              D3DERR_INVALIDCALL);
}

} // namespace
