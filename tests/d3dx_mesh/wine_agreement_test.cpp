// Our loader against Wine's d3dx9_43.dll: the same file must give the same mesh.
#include "mesh_fixtures.h"
#include "test_device.h"

#include <gtest/gtest.h>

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

} // namespace
