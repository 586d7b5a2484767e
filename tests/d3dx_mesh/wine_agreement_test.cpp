// Our loader against Wine's d3dx9_43.dll: the same file must give the same mesh.
#include "tests/d3dx_mesh/mesh_fixtures.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

struct LoadResult {
    HRESULT result = E_FAIL;
    MeshContents contents;
    DWORD options = 0;
    std::vector<DWORD> adjacency;
    DWORD materialCount = 0;
    std::vector<D3DMATERIAL9> materials;
    std::vector<std::string> textures;
};

LoadResult load(decltype(&D3DXLoadMeshFromXInMemory) loader, IDirect3DDevice9* device,
                const std::vector<uint8_t>& file)
{
    LoadResult out;
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materials = nullptr;
    out.result = loader(file.data(), static_cast<DWORD>(file.size()), D3DXMESH_SYSTEMMEM, device,
                        &adjacency, &materials, nullptr, &out.materialCount, &mesh);
    if (FAILED(out.result))
        return out;
    out.contents = readMesh(mesh);
    out.options = mesh->GetOptions();
    if (adjacency) {
        auto* words = static_cast<DWORD*>(adjacency->GetBufferPointer());
        out.adjacency.assign(words, words + adjacency->GetBufferSize() / 4);
        adjacency->Release();
    }
    if (materials) {
        auto* records = static_cast<D3DXMATERIAL*>(materials->GetBufferPointer());
        for (DWORD i = 0; i < out.materialCount; ++i) {
            out.materials.push_back(records[i].MatD3D);
            out.textures.push_back(records[i].pTextureFilename ? records[i].pTextureFilename : "");
        }
        materials->Release();
    }
    mesh->Release();
    return out;
}

void expectSameMesh(const LoadResult& ours, const LoadResult& wine)
{
    ASSERT_EQ(ours.result, D3D_OK);
    ASSERT_EQ(wine.result, D3D_OK);
    ASSERT_EQ(ours.contents.declaration.size(), wine.contents.declaration.size());
    for (size_t i = 0; i < ours.contents.declaration.size(); ++i) {
        EXPECT_EQ(ours.contents.declaration[i].Offset, wine.contents.declaration[i].Offset);
        EXPECT_EQ(ours.contents.declaration[i].Type, wine.contents.declaration[i].Type);
        EXPECT_EQ(ours.contents.declaration[i].Usage, wine.contents.declaration[i].Usage);
    }
    EXPECT_EQ(ours.options, wine.options);
    EXPECT_TRUE(ours.contents.vertices == wine.contents.vertices);
    EXPECT_EQ(ours.contents.indices, wine.contents.indices);
    EXPECT_EQ(ours.contents.attributes, wine.contents.attributes);
    EXPECT_EQ(ours.adjacency, wine.adjacency);
    EXPECT_EQ(ours.materialCount, wine.materialCount);
    ASSERT_EQ(ours.materials.size(), wine.materials.size());
    for (size_t i = 0; i < ours.materials.size(); ++i) {
        const float* a = &ours.materials[i].Diffuse.r;
        const float* b = &wine.materials[i].Diffuse.r;
        for (int k = 0; k < 17; ++k)
            EXPECT_EQ(a[k], b[k]) << "material " << i << " value " << k;
    }
    EXPECT_EQ(ours.textures, wine.textures);
}

// The compressed files too: Wine's own decoder reading our fixtures shows they
// are in the real format, not just one our reader and writer agree on.
TEST(XFileWineAgreement, SameMeshAsWineFromBothEncodings)
{
    TestDevice device;
    ASSERT_TRUE(device);
    auto wineLoader = wineD3dxFunction(D3DXLoadMeshFromXInMemory, "D3DXLoadMeshFromXInMemory");
    ASSERT_NE(wineLoader, nullptr);
    for (const XMeshSpec& spec : {smallSpec(), sphereSpec(1)}) {
        std::vector<uint8_t> binary = binaryXFile(spec);
        for (const std::vector<uint8_t>& file : {binary, compressXFile(binary)})
            expectSameMesh(load(D3DXLoadMeshFromXInMemory, device.get(), file),
                           load(wineLoader, device.get(), file));
    }
}

// Every vertex of this grid has the same x, which once made matching points
// quadratic (seconds where Wine takes a fraction of one). The bound is loose
// against Wine's time in the same run, so a busy machine does not fail it.
TEST(XFileWineAgreement, PlaneGridSameAdjacencyAsWineInComparableTime)
{
    TestDevice device;
    ASSERT_TRUE(device);
    auto wineLoader = wineD3dxFunction(D3DXLoadMeshFromXInMemory, "D3DXLoadMeshFromXInMemory");
    ASSERT_NE(wineLoader, nullptr);
    const std::vector<uint8_t> file = binaryXFile(planeGridSpec(255));
    double oursBest = 1e9, wineBest = 1e9;
    LoadResult ours, wine;
    for (int run = 0; run < 2; ++run) {
        auto timed = [&](decltype(&D3DXLoadMeshFromXInMemory) loader, LoadResult& out) {
            auto start = std::chrono::steady_clock::now();
            out = load(loader, device.get(), file);
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        oursBest = std::min(oursBest, timed(D3DXLoadMeshFromXInMemory, ours));
        wineBest = std::min(wineBest, timed(wineLoader, wine));
    }
    expectSameMesh(ours, wine);
    EXPECT_LT(oursBest, 3 * wineBest) << "ours " << oursBest << " s, Wine " << wineBest << " s";
}

// Copies of a point a little apart count as one point within epsilon and as
// several below it.
TEST(XFileWineAgreement, GenerateAdjacencyWithEpsilonAgreesWithWine)
{
    TestDevice device;
    ASSERT_TRUE(device);
    auto wineLoader = wineD3dxFunction(D3DXLoadMeshFromXInMemory, "D3DXLoadMeshFromXInMemory");
    ASSERT_NE(wineLoader, nullptr);
    // The grid's triangles unwelded, each copy of a point moved off the plane by
    // its own multiple of 0.001.
    XMeshSpec grid = planeGridSpec(5), spec;
    for (const std::vector<uint32_t>& face : grid.faces) {
        spec.faces.push_back({});
        for (uint32_t corner : face) {
            uint32_t copy = uint32_t(spec.positions.size() / 3);
            spec.faces.back().push_back(copy);
            spec.positions.insert(spec.positions.end(),
                                  {0.001f * (copy % 7), grid.positions[3 * corner + 1], grid.positions[3 * corner + 2]});
        }
    }
    const std::vector<uint8_t> file = binaryXFile(spec);
    ID3DXMesh *ours = nullptr, *wine = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromXInMemory(file.data(), DWORD(file.size()), D3DXMESH_SYSTEMMEM, device.get(), nullptr,
                                        nullptr, nullptr, nullptr, &ours),
              D3D_OK);
    ASSERT_EQ(wineLoader(file.data(), DWORD(file.size()), D3DXMESH_SYSTEMMEM, device.get(), nullptr, nullptr,
                         nullptr, nullptr, &wine),
              D3D_OK);
    const size_t words = size_t(ours->GetNumFaces()) * 3;
    for (float epsilon : {0.0f, 0.0005f, 0.01f}) {
        std::vector<DWORD> a(words), b(words);
        ASSERT_EQ(ours->GenerateAdjacency(epsilon, a.data()), D3D_OK);
        ASSERT_EQ(wine->GenerateAdjacency(epsilon, b.data()), D3D_OK);
        EXPECT_EQ(a, b) << "epsilon " << epsilon;
        bool anyNeighbour = std::any_of(a.begin(), a.end(), [](DWORD face) { return face != 0xFFFFFFFF; });
        EXPECT_EQ(anyNeighbour, epsilon == 0.01f) << "epsilon " << epsilon;
    }
    ours->Release();
    wine->Release();
}

} // namespace
