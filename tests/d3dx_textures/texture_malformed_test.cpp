// Every malformed input fails cleanly: a failure code, no texture, and no read past
// the data (each input ends where an unreadable page begins).
#include "tests/d3dx_textures/fixture_ids.h"
#include "tests/d3dx_textures/texture_test_support.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>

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

// A table of the file's first segment of table definitions `marker` (0xC4
// Huffman tables, 0xDB quantisation tables) renamed so that the file no longer
// defines it; tables go by their first byte (0x00 DC 0, 0x10 AC 0, 0x01
// quantisation table 1, ...).
// Where the file's first segment `marker` begins (its 0xFF).
size_t segmentAt(const Bytes& jpeg, uint8_t marker)
{
    size_t segment = 2;
    while (segment + 4 < jpeg.size() && !(jpeg[segment] == 0xFF && jpeg[segment + 1] == marker))
        segment += 2 + (size_t(jpeg[segment + 2]) << 8 | jpeg[segment + 3]);
    return segment;
}

Bytes withTableRenamed(Bytes jpeg, uint8_t marker, uint8_t table, uint8_t renamed)
{
    const size_t segment = segmentAt(jpeg, marker);
    const size_t end = segment + 2 + (size_t(jpeg[segment + 2]) << 8 | jpeg[segment + 3]);
    for (size_t at = segment + 4; at < end;) {
        if (jpeg[at] == table) {
            jpeg[at] = renamed;
            return jpeg;
        }
        size_t length = 1 + (jpeg[at] >> 4 ? 128 : 64); // quantisation values of 8 or 16 bits
        if (marker == 0xC4) {
            length = 17; // the code counts, then as many values
            for (size_t bits = 1; bits <= 16; ++bits)
                length += jpeg[at + bits];
        }
        at += length;
    }
    ADD_FAILURE() << "no table " << int(table);
    return jpeg;
}

// The file with `bytes` put in just before its first scan (the whole scan
// and what follows it dropped, when `rest` is false).
Bytes beforeScan(const Bytes& jpeg, const Bytes& bytes, bool rest)
{
    const size_t scan = segmentAt(jpeg, 0xDA);
    Bytes changed(jpeg.begin(), jpeg.begin() + scan);
    changed.insert(changed.end(), bytes.begin(), bytes.end());
    if (rest)
        changed.insert(changed.end(), jpeg.begin() + scan, jpeg.end());
    return changed;
}

// Blocks of about the decoder's size, filled and freed, so that the next
// decoder's state starts from what earlier work left in the heap: all bits set
// (seed 0) or bytes of a fixed pseudo-random sequence.
void dirtyTheHeap(unsigned seed)
{
    std::minstd_rand bytes(seed);
    std::vector<uint8_t*> blocks;
    for (size_t size = 16 * 1024; size <= 24 * 1024; size += 256) {
        for (int copy = 0; copy < 2; ++copy) {
            blocks.push_back(static_cast<uint8_t*>(std::malloc(size)));
            for (size_t i = 0; i < size; ++i)
                blocks.back()[i] = seed ? uint8_t(bytes()) : 0xFF;
        }
    }
    for (uint8_t* block : blocks)
        std::free(block);
}

// A scan that decodes with a table the file never defines fails, whatever the
// heap held before: a decoder that went ahead would read tables nobody wrote.
TEST(TextureMalformed, JpegScanWithAnUndefinedTableFailsOnADirtyHeap)
{
    TestDevice device;
    ASSERT_TRUE(device);
    const Bytes jpeg = fixtureBytes(FIXTURE_MAP_JPG);
    const MalformedCase cases[] = {
        {"no DC table 0 (defined as DC table 2)", withTableRenamed(jpeg, 0xC4, 0x00, 0x02)},
        {"no AC table 0 (defined as AC table 3)", withTableRenamed(jpeg, 0xC4, 0x10, 0x13)},
        {"no DC table 1 (defined as DC table 3)", withTableRenamed(jpeg, 0xC4, 0x01, 0x03)},
        {"no quantisation table 1 (defined as table 2)", withTableRenamed(jpeg, 0xDB, 0x01, 0x02)},
        {"the image's end where its scan would be", beforeScan(jpeg, {0xFF, 0xD9}, false)},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned seed = 0; seed < 100; ++seed) {
            for (DWORD filter : {DWORD(D3DX_FILTER_TRIANGLE), DWORD(D3DX_FILTER_BOX)}) {
                SCOPED_TRACE(testing::Message() << "heap seed " << seed);
                dirtyTheHeap(seed);
                IDirect3DTexture9* texture = nullptr;
                EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device.get(), c.bytes.data(), UINT(c.bytes.size()),
                                                              0, 0, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, filter,
                                                              filter, 0, nullptr, nullptr, &texture),
                          D3DXERR_INVALIDDATA);
                EXPECT_EQ(texture, nullptr);
                if (texture)
                    texture->Release();
            }
        }
    }
}

// A file whose scan stops short (here: it says a restart marker comes after
// every block, and none does) loads as far as it goes, and the rest of the
// picture is the same whatever the heap held before.
TEST(TextureMalformed, JpegScanStoppingShortLoadsTheSamePixelsOnADirtyHeap)
{
    TestDevice device;
    ASSERT_TRUE(device);
    const Bytes file = beforeScan(fixtureBytes(FIXTURE_MAP_JPG), {0xFF, 0xDD, 0, 4, 0, 1}, true);
    std::vector<uint32_t> first;
    for (unsigned seed = 0; seed < 8; ++seed) {
        SCOPED_TRACE(testing::Message() << "heap seed " << seed);
        dirtyTheHeap(seed);
        TexturePointer texture;
        ASSERT_EQ(loadTexture(D3DXCreateTextureFromFileInMemoryEx, device.get(), file.data(), UINT(file.size()),
                              {0, 0, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT},
                              texture),
                  D3D_OK);
        const std::vector<uint32_t> pixels = levelPixels(device.get(), texture.get(), 0);
        if (first.empty())
            first = pixels;
        EXPECT_EQ(pixels, first);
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
