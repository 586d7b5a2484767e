// Broken .x files fail cleanly: an error code, no mesh, and no read past the
// data (every file sits right before an inaccessible page).
#include "tests/d3dx_mesh/mesh_fixtures.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

HRESULT loadGuarded(IDirect3DDevice9* device, const std::vector<uint8_t>& file, ID3DXMesh** mesh)
{
    GuardedBytes guarded(file);
    return D3DXLoadMeshFromXInMemory(guarded.data(), guarded.size(), D3DXMESH_SYSTEMMEM, device,
                                     nullptr, nullptr, nullptr, nullptr, mesh);
}

std::vector<uint8_t> resourceBytes(int id)
{
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const auto* data = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
    return data ? std::vector<uint8_t>(data, data + SizeofResource(nullptr, found)) : std::vector<uint8_t>();
}

void put32(std::vector<uint8_t>& file, size_t at, uint32_t value)
{
    std::memcpy(&file[at], &value, 4);
}

// Where the first integer list of the mesh (its vertex count) starts.
size_t vertexCountAt(const std::vector<uint8_t>& file)
{
    static const char name[] = "Mesh";
    for (size_t i = 0; i + 12 < file.size(); ++i)
        if (std::memcmp(&file[i], name, 4) == 0 && file[i + 4] == 10)
            return i + 6 + 6;  // "{" token, list token and its count
    return 0;
}

TEST(XFileMalformed, EveryTruncationFails)
{
    TestDevice device;
    ASSERT_TRUE(device);
    std::vector<uint8_t> binary = binaryXFile(smallSpec());
    std::vector<uint8_t> packed = compressXFile(binary, 64);
    for (const std::vector<uint8_t>* file : {&binary, &packed})
        for (size_t length = 0; length < file->size(); ++length) {
            ID3DXMesh* mesh = reinterpret_cast<ID3DXMesh*>(1);
            std::vector<uint8_t> cut(file->begin(), file->begin() + length);
            EXPECT_TRUE(FAILED(loadGuarded(device.get(), cut, &mesh))) << length;
            EXPECT_EQ(mesh, nullptr) << length;
        }
}

TEST(XFileMalformed, DamagedFilesFail)
{
    TestDevice device;
    ASSERT_TRUE(device);
    const std::vector<uint8_t> binary = binaryXFile(smallSpec());
    const std::vector<uint8_t> packed = compressXFile(binary, 64);
    const size_t counts = vertexCountAt(binary);
    ASSERT_NE(counts, 0u);
    const struct {
        const char* what;
        const std::vector<uint8_t>& file;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"bad magic", binary, [](auto& f) { f[0] = 'X'; }},
        {"unknown version", binary, [](auto& f) { f[7] = '9'; }},
        {"text encoding", binary, [](auto& f) { std::memcpy(&f[8], "txt ", 4); }},
        {"float size", binary, [](auto& f) { std::memcpy(&f[12], "0016", 4); }},
        {"vertex count past the data", binary, [&](auto& f) { put32(f, counts, 0x10000000); }},
        {"vertex count short of the faces", binary, [&](auto& f) { put32(f, counts, 2); }},
        {"unknown token", binary, [&](auto& f) { f[counts - 6] = 0x63; }},
        {"unclosed object", binary, [](auto& f) { f.resize(f.size() - 2); }},
        {"announced size too large", packed, [](auto& f) { put32(f, 16, 0x7FFFFFFF); }},
        {"announced size too small", packed, [](auto& f) { put32(f, 16, 100); }},
        {"missing CK", packed, [](auto& f) { f[24] = 'X'; }},
        {"block size past the data", packed, [](auto& f) { f[22] = 0xFF, f[23] = 0x7F; }},
        {"corrupt deflate data", packed, [](auto& f) { std::memset(&f[26], 0xFF, 8); }},
        {"block inflates short", packed, [](auto& f) { f[20] += 1; }},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file = c.file;
        c.damage(file);
        ID3DXMesh* mesh = nullptr;
        EXPECT_TRUE(FAILED(loadGuarded(device.get(), file, &mesh))) << c.what;
        EXPECT_EQ(mesh, nullptr) << c.what;
    }
}

// A list of no values where values are due is malformed (Wine's loader refuses it
// too); reading on from it once ran the reader off into unmapped memory.
TEST(XFileMalformed, EmptyValueListsFail)
{
    TestDevice device;
    ASSERT_TRUE(device);
    auto wineLoader = wineD3dxFunction(D3DXLoadMeshFromXInMemory, "D3DXLoadMeshFromXInMemory");
    ASSERT_NE(wineLoader, nullptr);
    const std::vector<uint8_t> binary = binaryXFile(smallSpec());
    const size_t counts = vertexCountAt(binary);
    ASSERT_NE(counts, 0u);
    auto withEmptyList = [&](uint16_t listToken, size_t at) {
        std::vector<uint8_t> file = binary;
        const uint8_t list[6] = {uint8_t(listToken), 0, 0, 0, 0, 0};
        file.insert(file.begin() + at, list, list + 6);
        return file;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"mesh whose vertex count is an empty list", resourceBytes(510)},
        {"frame matrix as an empty float list", resourceBytes(511)},
        {"empty integer list before the vertex count", withEmptyList(6, counts - 6)},
        {"empty float list before the positions", withEmptyList(7, counts + 4)},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.file.empty()) << c.what;
        GuardedBytes guarded(c.file);
        ID3DXMesh* mesh = reinterpret_cast<ID3DXMesh*>(1);
        ID3DXBuffer *adjacency = nullptr, *materials = nullptr, *effects = nullptr;
        DWORD materialCount = 7;
        EXPECT_TRUE(FAILED(D3DXLoadMeshFromXInMemory(guarded.data(), guarded.size(), D3DXMESH_MANAGED,
                                                     device.get(), &adjacency, &materials, &effects,
                                                     &materialCount, &mesh)))
            << c.what;
        EXPECT_EQ(mesh, nullptr) << c.what;
        EXPECT_TRUE(!adjacency && !materials && !effects && materialCount == 0) << c.what;
        ID3DXMesh* wineMesh = nullptr;
        EXPECT_TRUE(FAILED(wineLoader(c.file.data(), DWORD(c.file.size()), D3DXMESH_MANAGED, device.get(),
                                      nullptr, nullptr, nullptr, nullptr, &wineMesh)))
            << c.what << " (Wine)";
    }
}

TEST(XFileMalformed, FileWithoutMeshAndBadArgumentsFail)
{
    TestDevice device;
    ASSERT_TRUE(device);
    std::vector<uint8_t> file = binaryXFile(smallSpec());
    std::vector<uint8_t> headerOnly(file.begin(), file.begin() + 16);
    ID3DXMesh* mesh = nullptr;
    EXPECT_EQ(loadGuarded(device.get(), headerOnly, &mesh), D3DXERR_LOADEDMESHASNODATA);
    EXPECT_EQ(D3DXLoadMeshFromXInMemory(file.data(), DWORD(file.size()), 0, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, &mesh),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXLoadMeshFromXInMemory(file.data(), DWORD(file.size()), 0, device.get(),
                                        nullptr, nullptr, nullptr, nullptr, nullptr),
              D3DERR_INVALIDCALL);
}

} // namespace
