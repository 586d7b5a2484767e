// Loading .x files: both encodings, the sphere of the scene, frames, materials,
// pools and the resource entry point.
#include "tests/d3dx_mesh/mesh_fixtures.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Loaded {
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD materialCount = 0xDEAD;
    HRESULT result = E_FAIL;

    Loaded(IDirect3DDevice9* device, const std::vector<uint8_t>& file,
           DWORD options = D3DXMESH_MANAGED)
    {
        result = D3DXLoadMeshFromXInMemory(file.data(), static_cast<DWORD>(file.size()), options,
                                           device, &adjacency, &materials, nullptr,
                                           &materialCount, &mesh);
    }
    ~Loaded()
    {
        for (IUnknown* object : {static_cast<IUnknown*>(mesh), static_cast<IUnknown*>(adjacency),
                                 static_cast<IUnknown*>(materials)})
            if (object)
                object->Release();
    }
};

void expectVector(const float* actual, std::initializer_list<float> expected)
{
    int i = 0;
    for (float value : expected)
        EXPECT_FLOAT_EQ(actual[i++], value) << "component " << i - 1;
}

TEST(XFileLoad, SmallMeshLoadsTheSameFromBothEncodings)
{
    TestDevice device;
    ASSERT_TRUE(device);
    std::vector<uint8_t> binary = binaryXFile(smallSpec());
    Loaded plain(device.get(), binary);
    // Tiny blocks, so that several blocks rely on their predecessors as dictionary.
    Loaded packed(device.get(), compressXFile(binary, 64));
    ASSERT_EQ(plain.result, D3D_OK);
    ASSERT_EQ(packed.result, D3D_OK);

    MeshContents contents = readMesh(plain.mesh);
    MeshContents other = readMesh(packed.mesh);
    EXPECT_EQ(contents.vertices, other.vertices);
    EXPECT_EQ(contents.indices, other.indices);
    EXPECT_EQ(contents.attributes, other.attributes);

    EXPECT_EQ(plain.mesh->GetFVF(), DWORD(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
    // The quad becomes a fan; vertices 1 and 2 carry a second normal in the
    // triangle, so they gain copies 5 and 6 at the end. Triangles come sorted by
    // material: the triangle (material 0) before the quad's fan (material 1).
    ASSERT_EQ(plain.mesh->GetNumVertices(), 7u);
    EXPECT_EQ(contents.indices, (std::vector<uint32_t>{5, 6, 4, 0, 3, 2, 0, 2, 1}));
    EXPECT_EQ(contents.attributes, (std::vector<DWORD>{0, 1, 1}));
    expectVector(contents.element(2, D3DDECLUSAGE_POSITION), {1, 1, 0});
    expectVector(contents.element(2, D3DDECLUSAGE_NORMAL), {0, 0, -1});
    expectVector(contents.element(6, D3DDECLUSAGE_POSITION), {1, 1, 0});
    expectVector(contents.element(6, D3DDECLUSAGE_NORMAL), {0.6f, 0, -0.8f});
    expectVector(contents.element(6, D3DDECLUSAGE_TEXCOORD), {1, 0});
    expectVector(contents.element(4, D3DDECLUSAGE_TEXCOORD), {2, 1});

    ASSERT_EQ(plain.materialCount, 2u);
    ASSERT_NE(plain.materials, nullptr);
    auto* materials = static_cast<D3DXMATERIAL*>(plain.materials->GetBufferPointer());
    EXPECT_FLOAT_EQ(materials[1].MatD3D.Diffuse.r, 0.1f);
    EXPECT_FLOAT_EQ(materials[1].MatD3D.Power, 8.0f);
    EXPECT_EQ(materials[0].pTextureFilename, nullptr);
    EXPECT_STREQ(materials[1].pTextureFilename, "mars.dds");
    ASSERT_NE(plain.adjacency, nullptr);
    auto* adjacency = static_cast<DWORD*>(plain.adjacency->GetBufferPointer());
    // Fan triangles 1 and 2 share the edge 0-2; triangle 0's edge 5-6 runs along
    // triangle 2's edge 2-1 (the same points, the other way).
    const DWORD none = 0xFFFFFFFF;
    EXPECT_EQ(std::vector<DWORD>(adjacency, adjacency + 9),
              (std::vector<DWORD>{2, none, none, none, none, 2, 1, 0, none}));
}

TEST(XFileLoad, SphereKeepsEveryVertexAndTriangleInOrder)
{
    TestDevice device;
    ASSERT_TRUE(device);
    XMeshSpec spec = sphereSpec(100);
    std::vector<uint8_t> packed = compressXFile(binaryXFile(spec));
    Loaded loaded(device.get(), packed, D3DXMESH_MANAGED);
    ASSERT_EQ(loaded.result, D3D_OK);
    ASSERT_EQ(loaded.mesh->GetNumVertices(), 48384u);
    ASSERT_EQ(loaded.mesh->GetNumFaces(), 16128u);
    EXPECT_EQ(loaded.mesh->GetOptions() & D3DXMESH_32BIT, 0u);
    // No material list: one default material, and attribute 0 everywhere.
    EXPECT_EQ(loaded.materialCount, 1u);
    ASSERT_NE(loaded.materials, nullptr);
    EXPECT_EQ(static_cast<D3DXMATERIAL*>(loaded.materials->GetBufferPointer())->pTextureFilename,
              nullptr);

    MeshContents contents = readMesh(loaded.mesh);
    for (uint32_t i = 0; i < contents.indices.size(); ++i)
        ASSERT_EQ(contents.indices[i], i);
    for (DWORD attribute : contents.attributes)
        ASSERT_EQ(attribute, 0u);
    for (size_t v = 0; v < 48384; v += 97) {
        const float* position = contents.element(v, D3DDECLUSAGE_POSITION);
        const float* normal = contents.element(v, D3DDECLUSAGE_NORMAL);
        const float* uv = contents.element(v, D3DDECLUSAGE_TEXCOORD);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(position[k], spec.positions[3 * v + k]);
            EXPECT_FLOAT_EQ(normal[k], spec.normals[3 * v + k]);
        }
        EXPECT_FLOAT_EQ(uv[0], spec.texcoords[2 * v]);
        EXPECT_FLOAT_EQ(uv[1], spec.texcoords[2 * v + 1]);
    }
}

TEST(XFileLoad, MeshOptionsChooseThePools)
{
    TestDevice device;
    ASSERT_TRUE(device);
    std::vector<uint8_t> file = binaryXFile(smallSpec());
    const struct {
        DWORD options;
        D3DPOOL pool;
        D3DFORMAT indexFormat;
    } cases[] = {
        {D3DXMESH_MANAGED, D3DPOOL_MANAGED, D3DFMT_INDEX16},
        {D3DXMESH_SYSTEMMEM, D3DPOOL_SYSTEMMEM, D3DFMT_INDEX16},
        {D3DXMESH_MANAGED | D3DXMESH_32BIT, D3DPOOL_MANAGED, D3DFMT_INDEX32},
    };
    for (const auto& c : cases) {
        Loaded loaded(device.get(), file, c.options);
        ASSERT_EQ(loaded.result, D3D_OK);
        IDirect3DVertexBuffer9* vertices = nullptr;
        IDirect3DIndexBuffer9* indices = nullptr;
        ASSERT_EQ(loaded.mesh->GetVertexBuffer(&vertices), D3D_OK);
        ASSERT_EQ(loaded.mesh->GetIndexBuffer(&indices), D3D_OK);
        D3DVERTEXBUFFER_DESC vertexDesc;
        D3DINDEXBUFFER_DESC indexDesc;
        vertices->GetDesc(&vertexDesc);
        indices->GetDesc(&indexDesc);
        EXPECT_EQ(vertexDesc.Pool, c.pool) << c.options;
        EXPECT_EQ(indexDesc.Pool, c.pool) << c.options;
        EXPECT_EQ(indexDesc.Format, c.indexFormat) << c.options;
        vertices->Release();
        indices->Release();
    }
}

TEST(XFileLoad, FrameTransformMovesPositionsAndTurnsNormals)
{
    TestDevice device;
    ASSERT_TRUE(device);
    XMeshSpec spec = smallSpec();
    // A quarter turn about y (x goes to -z), doubled in size, moved by (5, 6, 7).
    const float matrix[16] = {0, 0, -2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 5, 6, 7, 1};
    std::memcpy(spec.frameMatrix, matrix, sizeof matrix);
    Loaded loaded(device.get(), binaryXFile(spec));
    ASSERT_EQ(loaded.result, D3D_OK);
    MeshContents contents = readMesh(loaded.mesh);
    expectVector(contents.element(2, D3DDECLUSAGE_POSITION), {5, 8, 5});
    expectVector(contents.element(0, D3DDECLUSAGE_NORMAL), {-1, 0, 0});
    expectVector(contents.element(4, D3DDECLUSAGE_NORMAL), {-0.8f, 0, -0.6f});
}

TEST(XFileLoad, ResourceOfTheModuleLoads)
{
    TestDevice device;
    ASSERT_TRUE(device);
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    DWORD materialCount = 5;
    ASSERT_EQ(D3DXLoadMeshFromXResource(nullptr, MAKEINTRESOURCEA(501), MAKEINTRESOURCEA(10),
                                        D3DXMESH_SYSTEMMEM, device.get(), &adjacency, nullptr,
                                        nullptr, &materialCount, &mesh),
              D3D_OK);
    EXPECT_EQ(mesh->GetNumFaces(), 1u);
    EXPECT_EQ(mesh->GetNumVertices(), 3u);
    EXPECT_EQ(materialCount, 1u);
    MeshContents contents = readMesh(mesh);
    expectVector(contents.element(1, D3DDECLUSAGE_POSITION), {0, 1, 0});
    expectVector(contents.element(2, D3DDECLUSAGE_TEXCOORD), {1, 1});
    mesh->Release();
    adjacency->Release();

    EXPECT_EQ(D3DXLoadMeshFromXResource(nullptr, MAKEINTRESOURCEA(502), MAKEINTRESOURCEA(10),
                                        D3DXMESH_SYSTEMMEM, device.get(), nullptr, nullptr,
                                        nullptr, nullptr, &mesh),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(mesh, nullptr);
}

} // namespace
