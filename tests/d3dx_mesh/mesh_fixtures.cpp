#include "tests/d3dx_mesh/mesh_fixtures.h"

#include <windows.h>

#include <cmath>
#include <cstring>

namespace {

const double pi = 3.14159265358979323846;

void addVertex(XMeshSpec& spec, float radius, int segment, int ring, int uSegment)
{
    double theta = 2 * pi * segment / sphereSegments, phi = pi * ring / sphereBands;
    float x = float(-std::sin(theta) * std::sin(phi));
    float y = float(std::cos(phi));
    float z = float(std::cos(theta) * std::sin(phi));
    spec.positions.insert(spec.positions.end(), {x * radius, y * radius, z * radius});
    spec.normals.insert(spec.normals.end(), {x, y, z});
    spec.texcoords.insert(spec.texcoords.end(),
                          {float(uSegment) / sphereSegments, float(ring) / sphereBands});
}

} // namespace

XMeshSpec sphereSpec(float radius)
{
    XMeshSpec spec;
    // Corners (segment, ring) of each triangle, clockwise from outside.
    auto triangle = [&](int s0, int r0, int s1, int r1, int s2, int r2) {
        uint32_t first = static_cast<uint32_t>(spec.positions.size() / 3);
        addVertex(spec, radius, s0, r0, s0);
        addVertex(spec, radius, s1, r1, s1);
        addVertex(spec, radius, s2, r2, s2);
        spec.faces.push_back({first, first + 1, first + 2});
    };
    for (int ring = 0; ring < sphereBands; ++ring)
        for (int s = 0; s < sphereSegments; ++s) {
            if (ring == 0) {
                triangle(s, 0, s + 1, 1, s, 1);
            } else if (ring == sphereBands - 1) {
                triangle(s, ring, s + 1, ring, s, sphereBands);
            } else {
                triangle(s, ring, s + 1, ring, s, ring + 1);
                triangle(s + 1, ring, s + 1, ring + 1, s, ring + 1);
            }
        }
    spec.normalFaces = spec.faces;
    return spec;
}

XMeshSpec planeGridSpec(int side)
{
    XMeshSpec spec;
    for (int y = 0; y < side; ++y)
        for (int z = 0; z < side; ++z)
            spec.positions.insert(spec.positions.end(), {0.0f, float(y), float(z)});
    auto at = [side](int y, int z) { return uint32_t(y * side + z); };
    for (int y = 0; y + 1 < side; ++y)
        for (int z = 0; z + 1 < side; ++z) {
            spec.faces.push_back({at(y, z), at(y + 1, z), at(y + 1, z + 1)});
            spec.faces.push_back({at(y, z), at(y + 1, z + 1), at(y, z + 1)});
        }
    return spec;
}

XMeshSpec smallSpec()
{
    XMeshSpec spec;
    spec.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0, 0};
    spec.faces = {{0, 3, 2, 1}, {1, 2, 4}};
    spec.normals = {0, 0, -1, 0.6f, 0, -0.8f};
    spec.normalFaces = {{0, 0, 0, 0}, {1, 1, 1}};
    spec.texcoords = {0, 1, 1, 1, 1, 0, 0, 0, 2, 1};
    spec.faceMaterials = {1, 0};
    spec.materialCount = 2;
    return spec;
}

const float* MeshContents::element(size_t vertex, BYTE usage) const
{
    for (const D3DVERTEXELEMENT9& e : declaration)
        if (e.Usage == usage && e.UsageIndex == 0)
            return reinterpret_cast<const float*>(vertices.data() + vertex * stride + e.Offset);
    return nullptr;
}

MeshContents readMesh(ID3DXMesh* mesh)
{
    MeshContents contents;
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    mesh->GetDeclaration(declaration);
    for (int i = 0; declaration[i].Stream != 0xFF; ++i)
        contents.declaration.push_back(declaration[i]);
    contents.stride = mesh->GetNumBytesPerVertex();
    contents.vertices.resize(size_t(contents.stride) * mesh->GetNumVertices());
    void* data = nullptr;
    if (SUCCEEDED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data))) {
        std::memcpy(contents.vertices.data(), data, contents.vertices.size());
        mesh->UnlockVertexBuffer();
    }
    contents.indices.resize(size_t(mesh->GetNumFaces()) * 3);
    if (SUCCEEDED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &data))) {
        for (size_t i = 0; i < contents.indices.size(); ++i)
            contents.indices[i] = (mesh->GetOptions() & D3DXMESH_32BIT)
                                      ? static_cast<const uint32_t*>(data)[i]
                                      : static_cast<const uint16_t*>(data)[i];
        mesh->UnlockIndexBuffer();
    }
    DWORD* attributes = nullptr;
    if (SUCCEEDED(mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes))) {
        contents.attributes.assign(attributes, attributes + mesh->GetNumFaces());
        mesh->UnlockAttributeBuffer();
    }
    return contents;
}

