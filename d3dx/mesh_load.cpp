// D3DXLoadMeshFromXInMemory and D3DXLoadMeshFromXResource: a .x file becomes
// one mesh with position, and normal and texture coordinates when the file
// has them, together with its adjacency and materials.
#include "d3dx/buffer.h"
#include "d3dx/com_release.h"
#include "d3dx/mesh.h"
#include "d3dx/mesh_prefetch.h"
#include "d3dx/resource_bytes.h"
#include "d3dx/vertex_layout.h"

#include <algorithm>
#include <cstring>

namespace d3dx {
namespace {

HRESULT fillMesh(const MeshGeometry& geometry, ID3DXMesh* mesh)
{
    const bool normals = !geometry.normals.empty();
    const bool texcoords = !geometry.texcoords.empty();
    const DWORD stride = mesh->GetNumBytesPerVertex();
    BYTE* vertices = nullptr;
    HRESULT result = mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices));
    if (FAILED(result))
        return result;
    for (size_t v = 0; v < geometry.positions.size(); ++v) {
        BYTE* vertex = vertices + v * stride;
        std::memcpy(vertex, &geometry.positions[v], 12);
        if (normals)
            std::memcpy(vertex + 12, &geometry.normals[v], 12);
        if (texcoords)
            std::memcpy(vertex + (normals ? 24 : 12), &geometry.texcoords[v], 8);
    }
    mesh->UnlockVertexBuffer();

    void* indices = nullptr;
    result = mesh->LockIndexBuffer(0, &indices);
    if (FAILED(result))
        return result;
    if (mesh->GetOptions() & D3DXMESH_32BIT)
        std::memcpy(indices, geometry.indices.data(), geometry.indices.size() * 4);
    else
        for (size_t i = 0; i < geometry.indices.size(); ++i)
            static_cast<WORD*>(indices)[i] = static_cast<WORD>(geometry.indices[i]);
    mesh->UnlockIndexBuffer();

    DWORD* attributes = nullptr;
    result = mesh->LockAttributeBuffer(0, &attributes);
    if (FAILED(result))
        return result;
    std::memcpy(attributes, geometry.attributes.data(), geometry.attributes.size() * 4);
    return mesh->UnlockAttributeBuffer();
}

// A mesh without materials is still drawn with one: grey, without texture.
ID3DXBuffer* createDefaultMaterialBuffer()
{
    D3DXMATERIAL record = {};
    record.MatD3D.Diffuse = {0.5f, 0.5f, 0.5f, 0.0f};
    record.MatD3D.Specular = {0.5f, 0.5f, 0.5f, 0.0f};
    return createBuffer(&record, sizeof record);
}

// D3DXMATERIAL records followed by the texture names they point to, all in one buffer.
ID3DXBuffer* createMaterialBuffer(const std::vector<XMaterial>& materials)
{
    if (materials.empty())
        return createDefaultMaterialBuffer();
    size_t size = materials.size() * sizeof(D3DXMATERIAL);
    for (const XMaterial& material : materials)
        if (!material.textureFile.empty())
            size += material.textureFile.size() + 1;
    ID3DXBuffer* buffer = createBuffer(nullptr, static_cast<DWORD>(size));
    if (!buffer)
        return nullptr;
    auto* records = static_cast<D3DXMATERIAL*>(buffer->GetBufferPointer());
    char* names = reinterpret_cast<char*>(records + materials.size());
    for (size_t i = 0; i < materials.size(); ++i) {
        const XMaterial& from = materials[i];
        D3DMATERIAL9& to = records[i].MatD3D;
        to.Diffuse = {from.diffuse[0], from.diffuse[1], from.diffuse[2], from.diffuse[3]};
        to.Ambient = {0, 0, 0, 1.0f};
        to.Specular = {from.specular[0], from.specular[1], from.specular[2], 1.0f};
        to.Emissive = {from.emissive[0], from.emissive[1], from.emissive[2], 1.0f};
        to.Power = from.power;
        if (!from.textureFile.empty()) {
            std::memcpy(names, from.textureFile.c_str(), from.textureFile.size() + 1);
            records[i].pTextureFilename = names;
            names += from.textureFile.size() + 1;
        }
    }
    return buffer;
}

DWORD materialCount(const MeshGeometry& geometry)
{
    return static_cast<DWORD>(std::max<size_t>(1, geometry.materials.size()));
}

// One effect instance per material, each without an effect file or defaults.
ID3DXBuffer* createEffectBuffer(size_t materialCount)
{
    return createBuffer(nullptr, static_cast<DWORD>(materialCount * sizeof(D3DXEFFECTINSTANCE)));
}

HRESULT createOutputs(const MeshGeometry& geometry, ID3DXMesh* mesh, ID3DXBuffer** adjacency,
                      ID3DXBuffer** materials, ID3DXBuffer** effects)
{
    if (adjacency) {
        *adjacency = createBuffer(nullptr, mesh->GetNumFaces() * 3 * sizeof(DWORD));
        if (!*adjacency)
            return E_OUTOFMEMORY;
        HRESULT result = mesh->GenerateAdjacency(
            0.0f, static_cast<DWORD*>((*adjacency)->GetBufferPointer()));
        if (FAILED(result))
            return result;
    }
    if (materials) {
        *materials = createMaterialBuffer(geometry.materials);
        if (!*materials)
            return E_OUTOFMEMORY;
    }
    if (effects) {
        *effects = createEffectBuffer(materialCount(geometry));
        if (!*effects)
            return E_OUTOFMEMORY;
    }
    return D3D_OK;
}


} // namespace
} // namespace d3dx

HRESULT WINAPI D3DXLoadMeshFromXInMemory(const void* data, DWORD size, DWORD options,
                                         IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                                         ID3DXBuffer** materials, ID3DXBuffer** effects,
                                         DWORD* materialCount, ID3DXMesh** mesh)
{
    if (!data || !device || !mesh)
        return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    for (ID3DXBuffer** out : {adjacency, materials, effects})
        if (out)
            *out = nullptr;
    if (materialCount)
        *materialCount = 0;

    d3dx::MeshGeometry geometry;
    HRESULT result = d3dx::readSortedMeshOnce(static_cast<const uint8_t*>(data), size, geometry);
    if (FAILED(result))
        return result;
    if (geometry.triangleCount() == 0 || geometry.positions.empty())
        return D3DXERR_LOADEDMESHASNODATA;

    DWORD fvf = D3DFVF_XYZ | (geometry.normals.empty() ? 0 : D3DFVF_NORMAL) |
                (geometry.texcoords.empty() ? 0 : D3DFVF_TEX1);
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    d3dx::declarationFromFvf(fvf, declaration);
    ID3DXMesh* created = nullptr;
    result = D3DXCreateMesh(static_cast<DWORD>(geometry.triangleCount()),
                            static_cast<DWORD>(geometry.positions.size()), options, declaration,
                            device, &created);
    if (SUCCEEDED(result))
        result = d3dx::fillMesh(geometry, created);
    if (SUCCEEDED(result))
        result = d3dx::createOutputs(geometry, created, adjacency, materials, effects);
    if (FAILED(result)) {
        for (ID3DXBuffer** out : {adjacency, materials, effects}) {
            if (out)
                releaseAndClear(*out);
        }
        releaseAndClear(created);
        return result;
    }
    if (materialCount)
        *materialCount = d3dx::materialCount(geometry);
    *mesh = created;
    return D3D_OK;
}

HRESULT WINAPI D3DXLoadMeshFromXResource(HMODULE module, const char* resource,
                                         const char* resourceType, DWORD options,
                                         IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                                         ID3DXBuffer** materials, ID3DXBuffer** effects,
                                         DWORD* materialCount, ID3DXMesh** mesh)
{
    const ResourceBytes bytes = findResourceBytes(module, resource, resourceType);
    if (!bytes.data) {
        if (mesh)
            *mesh = nullptr;
        return D3DXERR_INVALIDDATA;
    }
    return D3DXLoadMeshFromXInMemory(bytes.data, bytes.size, options, device,
                                     adjacency, materials, effects, materialCount, mesh);
}
