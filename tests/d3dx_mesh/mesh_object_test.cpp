// The mesh object: cloning between layouts, declarations, subsets, reference counts.
#include "tests/d3dx_mesh/mesh_fixtures.h"
#include "tests/d3dx_mesh/planet_layout.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

ID3DXMesh* loadSmall(IDirect3DDevice9* device)
{
    std::vector<uint8_t> file = binaryXFile(smallSpec());
    ID3DXMesh* mesh = nullptr;
    D3DXLoadMeshFromXInMemory(file.data(), DWORD(file.size()), D3DXMESH_SYSTEMMEM, device,
                              nullptr, nullptr, nullptr, nullptr, &mesh);
    return mesh;
}

TEST(MeshObject, CloneIntoThePlanetLayoutKeepsDataAndZeroesTangents)
{
    TestDevice device;
    ASSERT_TRUE(device);
    ID3DXMesh* mesh = loadSmall(device.get());
    ASSERT_NE(mesh, nullptr);
    ID3DXMesh* clone = nullptr;
    ASSERT_EQ(mesh->CloneMesh(D3DXMESH_MANAGED, planetVertexLayout, device.get(), &clone), D3D_OK);

    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    ASSERT_EQ(clone->GetDeclaration(declaration), D3D_OK);
    EXPECT_EQ(std::memcmp(declaration, planetVertexLayout, sizeof planetVertexLayout), 0);
    EXPECT_EQ(clone->GetNumBytesPerVertex(), 44u);
    EXPECT_EQ(clone->GetNumVertices(), mesh->GetNumVertices());
    EXPECT_EQ(clone->GetNumFaces(), mesh->GetNumFaces());
    EXPECT_EQ(clone->GetOptions(), DWORD(D3DXMESH_MANAGED));
    EXPECT_EQ(mesh->GetFVF(), DWORD(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
    EXPECT_EQ(clone->GetFVF(), 0u);  // a tangent has no FVF code

    MeshContents source = readMesh(mesh), copy = readMesh(clone);
    EXPECT_EQ(copy.indices, source.indices);
    EXPECT_EQ(copy.attributes, source.attributes);
    for (size_t v = 0; v < mesh->GetNumVertices(); ++v) {
        EXPECT_EQ(std::memcmp(copy.vertices.data() + v * 44, source.vertices.data() + v * 32, 32), 0);
        const float* tangent = copy.element(v, D3DDECLUSAGE_TANGENT);
        EXPECT_EQ(tangent[0], 0.0f);
        EXPECT_EQ(tangent[1], 0.0f);
        EXPECT_EQ(tangent[2], 0.0f);
    }

    // Dropping an element and widening another: normal gone, position w zero.
    const D3DVERTEXELEMENT9 narrow[] = {
        {0, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        {0, 8, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        D3DDECL_END(),
    };
    ID3DXMesh* narrowed = nullptr;
    ASSERT_EQ(clone->CloneMesh(D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT, narrow, nullptr, &narrowed),
              D3D_OK);
    MeshContents thin = readMesh(narrowed);
    EXPECT_EQ(thin.stride, 24u);
    EXPECT_EQ(thin.indices, source.indices);
    const float* position = thin.element(2, D3DDECLUSAGE_POSITION);
    EXPECT_EQ(std::vector<float>(position, position + 4), (std::vector<float>{1, 1, 0, 0}));
    EXPECT_EQ(std::memcmp(thin.element(4, D3DDECLUSAGE_TEXCOORD),
                          source.element(4, D3DDECLUSAGE_TEXCOORD), 8),
              0);

    narrowed->Release();
    clone->Release();
    mesh->Release();
}

TEST(MeshObject, CountsReferencesAndRefusesWhatItDoesNotDo)
{
    TestDevice device;
    ASSERT_TRUE(device);
    ID3DXMesh* mesh = loadSmall(device.get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->AddRef(), 2u);
    ID3DXBaseMesh* base = nullptr;
    ASSERT_EQ(mesh->QueryInterface(IID_ID3DXBaseMesh, reinterpret_cast<void**>(&base)), S_OK);
    EXPECT_EQ(base->Release(), 2u);
    IUnknown* unknown = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(mesh->QueryInterface(IID_ID3DXPMesh, reinterpret_cast<void**>(&unknown)),
              E_NOINTERFACE);
    EXPECT_EQ(unknown, nullptr);

    EXPECT_EQ(mesh->Optimize(0, nullptr, nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(mesh->ConvertPointRepsToAdjacency(nullptr, nullptr), E_NOTIMPL);
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    EXPECT_EQ(mesh->UpdateSemantics(declaration), E_NOTIMPL);

    EXPECT_EQ(mesh->Release(), 1u);
    EXPECT_EQ(mesh->Release(), 0u);
}

// Two screen-space triangles, left half attribute 0, right half attribute 1:
// drawing subset 1 colours only the right half.
TEST(MeshObject, DrawSubsetDrawsOnlyItsTriangles)
{
    TestDevice device(64, 64);
    ASSERT_TRUE(device);
    const D3DVERTEXELEMENT9 screen[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0},
        {0, 16, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END(),
    };
    struct Vertex {
        float x, y, z, w;
        D3DCOLOR colour;
    };
    const D3DCOLOR green = D3DCOLOR_XRGB(0, 255, 0);
    const Vertex vertices[] = {
        {0, 0, 0.5f, 1, green}, {32, 0, 0.5f, 1, green}, {0, 64, 0.5f, 1, green},
        {32, 0, 0.5f, 1, green}, {64, 0, 0.5f, 1, green}, {64, 64, 0.5f, 1, green},
    };
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXCreateMesh(2, 6, D3DXMESH_MANAGED, screen, device.get(), &mesh), D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(mesh->LockVertexBuffer(0, &data), D3D_OK);
    std::memcpy(data, vertices, sizeof vertices);
    mesh->UnlockVertexBuffer();
    ASSERT_EQ(mesh->LockIndexBuffer(0, &data), D3D_OK);
    const WORD indices[] = {0, 1, 2, 3, 4, 5};
    std::memcpy(data, indices, sizeof indices);
    mesh->UnlockIndexBuffer();
    DWORD* attributes = nullptr;
    ASSERT_EQ(mesh->LockAttributeBuffer(0, &attributes), D3D_OK);
    attributes[1] = 1;
    mesh->UnlockAttributeBuffer();

    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    EXPECT_EQ(mesh->DrawSubset(1), D3D_OK);
    device->EndScene();

    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* copy = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    device->CreateOffscreenPlainSurface(64, 64, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    ASSERT_EQ(device->GetRenderTargetData(backBuffer, copy), D3D_OK);
    D3DLOCKED_RECT locked;
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    auto pixel = [&](int x, int y) {
        return static_cast<const DWORD*>(locked.pBits)[y * locked.Pitch / 4 + x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(60, 8), 0x00FF00u);   // inside the right triangle
    EXPECT_EQ(pixel(4, 8), 0x000000u);    // inside the left one, not drawn
    copy->UnlockRect();
    copy->Release();
    backBuffer->Release();
    mesh->Release();
}

} // namespace
