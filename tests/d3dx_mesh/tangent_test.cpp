// D3DXComputeTangent on the planet's sphere: each vertex's tangent points where
// its u grows, (-cos 2 pi u, 0, -sin 2 pi u), seam and poles included.
#include "tests/d3dx_mesh/mesh_fixtures.h"
#include "tests/d3dx_mesh/planet_layout.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double pi = 3.14159265358979323846;

// The sphere loaded as the planet loads it, cloned into a layout with tangents.
ID3DXMesh* sphereWithLayout(IDirect3DDevice9* device, const D3DVERTEXELEMENT9* layout)
{
    std::vector<uint8_t> file = compressXFile(binaryXFile(sphereSpec(1)));
    ID3DXMesh* loaded = nullptr;
    ID3DXMesh* clone = nullptr;
    if (SUCCEEDED(D3DXLoadMeshFromXInMemory(file.data(), DWORD(file.size()), D3DXMESH_SYSTEMMEM,
                                            device, nullptr, nullptr, nullptr, nullptr, &loaded))) {
        loaded->CloneMesh(D3DXMESH_MANAGED, layout, device, &clone);
        loaded->Release();
    }
    return clone;
}

double tangentError(const MeshContents& contents, size_t v)
{
    const float* t = contents.element(v, D3DDECLUSAGE_TANGENT);
    double u = contents.element(v, D3DDECLUSAGE_TEXCOORD)[0];
    double dx = t[0] + std::cos(2 * pi * u), dy = t[1], dz = t[2] + std::sin(2 * pi * u);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool onSeam(const MeshContents& contents, size_t v)
{
    float u = contents.element(v, D3DDECLUSAGE_TEXCOORD)[0];
    return u == 0.0f || u == 1.0f;
}

TEST(Tangents, SphereTangentsFollowGrowingU)
{
    TestDevice device;
    ASSERT_TRUE(device);
    ID3DXMesh* mesh = sphereWithLayout(device.get(), planetVertexLayout);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(D3DXComputeTangent(mesh, 0, 0, 0, TRUE, nullptr), D3D_OK);
    MeshContents contents = readMesh(mesh);
    double worst = 0;
    for (size_t v = 0; v < mesh->GetNumVertices(); ++v)
        worst = std::max(worst, tangentError(contents, v));
    EXPECT_LT(worst, 1e-3);

    // Without wrapping, u = 0 and u = 1 are different meridians: the seam
    // vertices see triangles on one side only, everything else is unchanged.
    ASSERT_EQ(D3DXComputeTangent(mesh, 0, 0, 0, FALSE, nullptr), D3D_OK);
    contents = readMesh(mesh);
    double worstOffSeam = 0, worstOnSeam = 0;
    for (size_t v = 0; v < mesh->GetNumVertices(); ++v)
        if (onSeam(contents, v))
            worstOnSeam = std::max(worstOnSeam, tangentError(contents, v));
        else
            worstOffSeam = std::max(worstOffSeam, tangentError(contents, v));
    EXPECT_LT(worstOffSeam, 1e-3);
    EXPECT_GT(worstOnSeam, 1e-2);
    mesh->Release();
}

TEST(Tangents, BinormalFollowsGrowingVWhenTheLayoutHasOne)
{
    TestDevice device;
    ASSERT_TRUE(device);
    const D3DVERTEXELEMENT9 layout[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        {0, 32, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TANGENT, 0},
        {0, 48, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BINORMAL, 1},
        D3DDECL_END(),
    };
    ID3DXMesh* mesh = sphereWithLayout(device.get(), layout);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(D3DXComputeTangent(mesh, 0, 0, 1, TRUE, nullptr), D3D_OK);
    MeshContents contents = readMesh(mesh);
    double worstTangent = 0, worstBinormal = 0;
    for (size_t v = 0; v < mesh->GetNumVertices(); ++v) {
        worstTangent = std::max(worstTangent, tangentError(contents, v));
        const float* uv = contents.element(v, D3DDECLUSAGE_TEXCOORD);
        const float* b = nullptr;
        for (const D3DVERTEXELEMENT9& e : contents.declaration)
            if (e.Usage == D3DDECLUSAGE_BINORMAL)
                b = reinterpret_cast<const float*>(contents.vertices.data() + v * contents.stride +
                                                   e.Offset);
        // Growing v runs south: d/dv of the position, made unit.
        double theta = 2 * pi * uv[0], phi = pi * uv[1];
        double dx = b[0] + std::sin(theta) * std::cos(phi), dy = b[1] + std::sin(phi),
               dz = b[2] - std::cos(theta) * std::cos(phi);
        worstBinormal = std::max(worstBinormal, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    EXPECT_LT(worstTangent, 1e-3);
    EXPECT_LT(worstBinormal, 1e-3);
    mesh->Release();
}

TEST(Tangents, LayoutWithoutTheNeededElementsFails)
{
    TestDevice device;
    ASSERT_TRUE(device);
    const D3DVERTEXELEMENT9 noTangent[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END(),
    };
    ID3DXMesh* mesh = sphereWithLayout(device.get(), noTangent);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(D3DXComputeTangent(mesh, 0, 0, 0, TRUE, nullptr), D3DERR_INVALIDCALL);
    mesh->Release();

    mesh = sphereWithLayout(device.get(), planetVertexLayout);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(D3DXComputeTangent(mesh, 1, 0, 0, TRUE, nullptr), D3DERR_INVALIDCALL);  // no stage 1
    EXPECT_EQ(D3DXComputeTangent(mesh, 0, 2, 0, TRUE, nullptr), D3DERR_INVALIDCALL);  // no tangent 2
    EXPECT_EQ(D3DXComputeTangent(nullptr, 0, 0, 0, TRUE, nullptr), D3DERR_INVALIDCALL);
    mesh->Release();
}

} // namespace
