// Meshes read ahead of their load: a load takes what was read as it would
// have read it, and what no load took is waited for and let go.
#include "d3dx/mesh_prefetch.h"
#include "d3dx/resource_prefetch.h"
#include "tests/d3dx_mesh/mesh_fixtures.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

namespace {

struct LoadResult {
    HRESULT result = E_FAIL;
    MeshContents contents;
};

LoadResult load(IDirect3DDevice9* device, const std::vector<uint8_t>& file)
{
    LoadResult loaded;
    ID3DXMesh* mesh = nullptr;
    loaded.result = D3DXLoadMeshFromXInMemory(file.data(), static_cast<DWORD>(file.size()), D3DXMESH_MANAGED,
                                              device, nullptr, nullptr, nullptr, nullptr, &mesh);
    if (mesh) {
        loaded.contents = readMesh(mesh);
        mesh->Release();
    }
    return loaded;
}

int threadsOfThisProcess()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

std::vector<uint8_t> packedSphere()
{
    return compressXFile(binaryXFile(sphereSpec(100)));
}

TEST(MeshPrefetch, LoadTakesWhatWasReadAsItWouldReadIt)
{
    TestDevice device;
    ASSERT_TRUE(device);
    const std::vector<uint8_t> sphere = packedSphere();
    const std::vector<uint8_t> cut(sphere.begin(), sphere.begin() + sphere.size() / 2);
    const struct {
        const char* name;
        const std::vector<uint8_t>& file;
    } files[] = {{"sphere", sphere}, {"cut short", cut}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const LoadResult direct = load(device.get(), file.file);
        d3dx::prefetchSortedMesh(file.file.data(), file.file.size());
        const LoadResult ahead = load(device.get(), file.file);
        EXPECT_EQ(ahead.result, direct.result);
        EXPECT_EQ(ahead.contents.vertices, direct.contents.vertices);
        EXPECT_EQ(ahead.contents.indices, direct.contents.indices);
        EXPECT_EQ(ahead.contents.attributes, direct.contents.attributes);
    }
    EXPECT_EQ(load(device.get(), sphere).result, D3D_OK);
    EXPECT_NE(load(device.get(), cut).result, D3D_OK);
}

// A setup that fails before its scene loads leaves prefetches nobody takes:
// dropping them ends their threads, and the files still load afterwards.
TEST(MeshPrefetch, DroppingWaitsForWhatNoLoadTook)
{
    TestDevice device;
    ASSERT_TRUE(device);
    const std::vector<uint8_t> sphere = packedSphere();
    const LoadResult direct = load(device.get(), sphere);
    ASSERT_EQ(direct.result, D3D_OK);
    // Large enough that reading it lasts well beyond the calls that start it.
    const std::vector<uint8_t> grid = compressXFile(binaryXFile(planeGridSpec(300)));

    const int before = threadsOfThisProcess();
    d3dx::prefetchSortedMesh(grid.data(), grid.size());
    d3dx::prefetchSortedMesh(sphere.data(), sphere.size());
    EXPECT_GT(threadsOfThisProcess(), before) << "the prefetches run on threads of their own";
    dropResourcePrefetches();
    EXPECT_EQ(threadsOfThisProcess(), before);

    const LoadResult again = load(device.get(), sphere);
    EXPECT_EQ(again.result, D3D_OK);
    EXPECT_EQ(again.contents.vertices, direct.contents.vertices);
}

} // namespace
