#include "d3dx/mesh.h"

#include "d3dx/adjacency.h"
#include "d3dx/com_object.h"
#include "d3dx/mesh_geometry.h"
#include "d3dx/vertex_layout.h"

#include <cstring>
#include <new>

namespace d3dx {
namespace {

D3DPOOL poolFor(DWORD options, DWORD systemMemory, DWORD managed)
{
    if (options & systemMemory)
        return D3DPOOL_SYSTEMMEM;
    return options & managed ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT;
}

DWORD usageFor(DWORD options, DWORD writeOnly, DWORD dynamic, DWORD software)
{
    DWORD usage = 0;
    if (options & writeOnly)
        usage |= D3DUSAGE_WRITEONLY;
    if (options & dynamic)
        usage |= D3DUSAGE_DYNAMIC;
    if (options & software)
        usage |= D3DUSAGE_SOFTWAREPROCESSING;
    if (options & D3DXMESH_DONOTCLIP)
        usage |= D3DUSAGE_DONOTCLIP;
    if (options & D3DXMESH_POINTS)
        usage |= D3DUSAGE_POINTS;
    return usage;
}

class Mesh final : public ComObject<ID3DXMesh> {
public:
    Mesh(IDirect3DDevice9* device, DWORD options, DWORD faces, DWORD vertices)
        : device_(device), options_(options), faces_(faces), vertices_(vertices),
          attributes_(faces, 0)
    {
        device_->AddRef();
        ranges_.push_back({0, 0, faces, 0, vertices});
    }
    ~Mesh() override
    {
        if (vertexBuffer_)
            vertexBuffer_->Release();
        if (indexBuffer_)
            indexBuffer_->Release();
        if (vertexDeclaration_)
            vertexDeclaration_->Release();
        device_->Release();
    }

    HRESULT create(const D3DVERTEXELEMENT9* declaration);

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        return queryInterface(riid, out, {&IID_ID3DXBaseMesh, &IID_ID3DXMesh});
    }

    // ID3DXBaseMesh
    STDMETHODIMP DrawSubset(DWORD attribute) override;
    STDMETHODIMP_(DWORD) GetNumFaces() override { return faces_; }
    STDMETHODIMP_(DWORD) GetNumVertices() override { return vertices_; }
    STDMETHODIMP_(DWORD) GetFVF() override { return fvfFromDeclaration(declaration_); }
    STDMETHODIMP GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) override;
    STDMETHODIMP_(DWORD) GetNumBytesPerVertex() override { return stride_; }
    STDMETHODIMP_(DWORD) GetOptions() override { return options_; }
    STDMETHODIMP GetDevice(IDirect3DDevice9** device) override;
    STDMETHODIMP CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice9* device,
                              ID3DXMesh** clone) override;
    STDMETHODIMP CloneMesh(DWORD options, const D3DVERTEXELEMENT9* declaration,
                           IDirect3DDevice9* device, ID3DXMesh** clone) override;
    STDMETHODIMP GetVertexBuffer(IDirect3DVertexBuffer9** buffer) override;
    STDMETHODIMP GetIndexBuffer(IDirect3DIndexBuffer9** buffer) override;
    STDMETHODIMP LockVertexBuffer(DWORD flags, void** data) override
    {
        return data ? vertexBuffer_->Lock(0, 0, data, flags) : D3DERR_INVALIDCALL;
    }
    STDMETHODIMP UnlockVertexBuffer() override { return vertexBuffer_->Unlock(); }
    STDMETHODIMP LockIndexBuffer(DWORD flags, void** data) override
    {
        return data ? indexBuffer_->Lock(0, 0, data, flags) : D3DERR_INVALIDCALL;
    }
    STDMETHODIMP UnlockIndexBuffer() override { return indexBuffer_->Unlock(); }
    STDMETHODIMP GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) override;
    STDMETHODIMP ConvertPointRepsToAdjacency(const DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP ConvertAdjacencyToPointReps(const DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GenerateAdjacency(FLOAT epsilon, DWORD* adjacency) override;
    STDMETHODIMP UpdateSemantics(D3DVERTEXELEMENT9[MAX_FVF_DECL_SIZE]) override { return E_NOTIMPL; }

    // ID3DXMesh
    STDMETHODIMP LockAttributeBuffer(DWORD, DWORD** data) override;
    STDMETHODIMP UnlockAttributeBuffer() override;
    STDMETHODIMP Optimize(DWORD, const DWORD*, DWORD*, DWORD*, ID3DXBuffer**,
                          ID3DXMesh**) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP OptimizeInplace(DWORD, const DWORD*, DWORD*, DWORD*, ID3DXBuffer**) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP SetAttributeTable(const D3DXATTRIBUTERANGE*, DWORD) override { return E_NOTIMPL; }

private:
    void rebuildRanges();

    IDirect3DDevice9* device_;
    DWORD options_;
    DWORD faces_;
    DWORD vertices_;
    DWORD stride_ = 0;
    D3DVERTEXELEMENT9 declaration_[MAX_FVF_DECL_SIZE] = {};
    IDirect3DVertexDeclaration9* vertexDeclaration_ = nullptr;
    IDirect3DVertexBuffer9* vertexBuffer_ = nullptr;
    IDirect3DIndexBuffer9* indexBuffer_ = nullptr;
    std::vector<DWORD> attributes_;
    // Runs of consecutive triangles with one attribute: what DrawSubset draws.
    std::vector<D3DXATTRIBUTERANGE> ranges_;
};

HRESULT Mesh::create(const D3DVERTEXELEMENT9* declaration)
{
    int length = declarationLength(declaration);
    std::memcpy(declaration_, declaration, sizeof(D3DVERTEXELEMENT9) * (length + 1));
    stride_ = vertexSize(declaration_);
    if (stride_ == 0)
        return D3DERR_INVALIDCALL;
    bool wide = options_ & D3DXMESH_32BIT;
    HRESULT result = device_->CreateVertexDeclaration(declaration_, &vertexDeclaration_);
    if (SUCCEEDED(result))
        result = device_->CreateVertexBuffer(
            vertices_ * stride_,
            usageFor(options_, D3DXMESH_VB_WRITEONLY, D3DXMESH_VB_DYNAMIC,
                     D3DXMESH_VB_SOFTWAREPROCESSING),
            0, poolFor(options_, D3DXMESH_VB_SYSTEMMEM, D3DXMESH_VB_MANAGED), &vertexBuffer_,
            nullptr);
    if (SUCCEEDED(result))
        result = device_->CreateIndexBuffer(
            faces_ * 3 * (wide ? 4 : 2),
            usageFor(options_, D3DXMESH_IB_WRITEONLY, D3DXMESH_IB_DYNAMIC,
                     D3DXMESH_IB_SOFTWAREPROCESSING),
            wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
            poolFor(options_, D3DXMESH_IB_SYSTEMMEM, D3DXMESH_IB_MANAGED), &indexBuffer_, nullptr);
    return result;
}

STDMETHODIMP Mesh::DrawSubset(DWORD attribute)
{
    HRESULT result = D3D_OK;
    bool bound = false;
    for (const D3DXATTRIBUTERANGE& range : ranges_) {
        if (range.AttribId != attribute)
            continue;
        if (!bound) {
            device_->SetVertexDeclaration(vertexDeclaration_);
            device_->SetStreamSource(0, vertexBuffer_, 0, stride_);
            device_->SetIndices(indexBuffer_);
            bound = true;
        }
        result = device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, range.VertexStart,
                                               range.VertexCount, range.FaceStart * 3,
                                               range.FaceCount);
        if (FAILED(result))
            break;
    }
    return result;
}

STDMETHODIMP Mesh::GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE])
{
    if (!declaration)
        return D3DERR_INVALIDCALL;
    std::memcpy(declaration, declaration_,
                sizeof(D3DVERTEXELEMENT9) * (declarationLength(declaration_) + 1));
    return D3D_OK;
}

STDMETHODIMP Mesh::GetDevice(IDirect3DDevice9** device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

STDMETHODIMP Mesh::GetVertexBuffer(IDirect3DVertexBuffer9** buffer)
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    vertexBuffer_->AddRef();
    *buffer = vertexBuffer_;
    return D3D_OK;
}

STDMETHODIMP Mesh::GetIndexBuffer(IDirect3DIndexBuffer9** buffer)
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    indexBuffer_->AddRef();
    *buffer = indexBuffer_;
    return D3D_OK;
}

STDMETHODIMP Mesh::CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice9* device,
                                ID3DXMesh** clone)
{
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    if (!declarationFromFvf(fvf, declaration))
        return D3DERR_INVALIDCALL;
    return CloneMesh(options, declaration, device, clone);
}

STDMETHODIMP Mesh::CloneMesh(DWORD options, const D3DVERTEXELEMENT9* declaration,
                             IDirect3DDevice9* device, ID3DXMesh** clone)
{
    if (!clone || !declaration)
        return D3DERR_INVALIDCALL;
    *clone = nullptr;
    ID3DXMesh* copy = nullptr;
    HRESULT result = D3DXCreateMesh(faces_, vertices_, options, declaration,
                                    device ? device : device_, &copy);
    if (FAILED(result))
        return result;

    std::vector<uint32_t> indices = readIndices(this);
    void* source = nullptr;
    void* target = nullptr;
    result = indices.empty() ? D3DERR_INVALIDCALL : LockVertexBuffer(D3DLOCK_READONLY, &source);
    if (SUCCEEDED(result)) {
        result = copy->LockVertexBuffer(0, &target);
        if (SUCCEEDED(result)) {
            convertVertices(static_cast<const BYTE*>(source), declaration_,
                            static_cast<BYTE*>(target), declaration, vertices_);
            copy->UnlockVertexBuffer();
        }
        UnlockVertexBuffer();
    }
    if (SUCCEEDED(result))
        result = copy->LockIndexBuffer(0, &target);
    if (SUCCEEDED(result)) {
        if (options & D3DXMESH_32BIT)
            std::memcpy(target, indices.data(), indices.size() * 4);
        else
            for (size_t i = 0; i < indices.size(); ++i)
                static_cast<WORD*>(target)[i] = static_cast<WORD>(indices[i]);
        copy->UnlockIndexBuffer();
    }
    DWORD* attributes = nullptr;
    if (SUCCEEDED(result))
        result = copy->LockAttributeBuffer(0, &attributes);
    if (SUCCEEDED(result)) {
        std::memcpy(attributes, attributes_.data(), attributes_.size() * sizeof(DWORD));
        copy->UnlockAttributeBuffer();
    }
    if (FAILED(result)) {
        copy->Release();
        return result;
    }
    *clone = copy;
    return D3D_OK;
}

STDMETHODIMP Mesh::GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size)
{
    if (!size && !table)
        return D3DERR_INVALIDCALL;
    if (size)
        *size = static_cast<DWORD>(ranges_.size());
    if (table)
        std::memcpy(table, ranges_.data(), ranges_.size() * sizeof(D3DXATTRIBUTERANGE));
    return D3D_OK;
}

STDMETHODIMP Mesh::GenerateAdjacency(FLOAT epsilon, DWORD* adjacency)
{
    if (!adjacency || epsilon < 0)
        return D3DERR_INVALIDCALL;
    std::vector<uint32_t> indices = readIndices(this);
    const D3DVERTEXELEMENT9* position = findElement(declaration_, D3DDECLUSAGE_POSITION, 0);
    void* vertices = nullptr;
    if (indices.empty() || !position || FAILED(LockVertexBuffer(D3DLOCK_READONLY, &vertices)))
        return D3DERR_INVALIDCALL;
    std::vector<uint32_t> representatives = pointRepresentatives(
        reinterpret_cast<const Float3*>(static_cast<const BYTE*>(vertices) + position->Offset),
        stride_, vertices_, epsilon);
    UnlockVertexBuffer();
    computeAdjacency(indices.data(), faces_, representatives, adjacency);
    return D3D_OK;
}

STDMETHODIMP Mesh::LockAttributeBuffer(DWORD, DWORD** data)
{
    if (!data)
        return D3DERR_INVALIDCALL;
    *data = attributes_.data();
    return D3D_OK;
}

STDMETHODIMP Mesh::UnlockAttributeBuffer()
{
    rebuildRanges();
    return D3D_OK;
}

void Mesh::rebuildRanges()
{
    ranges_.clear();
    for (DWORD face = 0; face < faces_; ++face) {
        if (ranges_.empty() || ranges_.back().AttribId != attributes_[face])
            ranges_.push_back({attributes_[face], face, 0, 0, vertices_});
        ++ranges_.back().FaceCount;
    }
}

} // namespace

std::vector<uint32_t> readIndices(ID3DXMesh* mesh)
{
    std::vector<uint32_t> indices(size_t(mesh->GetNumFaces()) * 3);
    void* data = nullptr;
    if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &data)))
        return {};
    if (mesh->GetOptions() & D3DXMESH_32BIT)
        std::memcpy(indices.data(), data, indices.size() * 4);
    else
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<const WORD*>(data)[i];
    mesh->UnlockIndexBuffer();
    return indices;
}

} // namespace d3dx

HRESULT WINAPI D3DXCreateMesh(DWORD faceCount, DWORD vertexCount, DWORD options,
                              const D3DVERTEXELEMENT9* declaration, IDirect3DDevice9* device,
                              ID3DXMesh** mesh)
{
    if (!mesh)
        return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    // 16-bit indices address at most 65535 vertices (0xFFFF is left unused).
    if (!declaration || !device || faceCount == 0 || vertexCount == 0 ||
        d3dx::declarationLength(declaration) < 1 ||
        (!(options & D3DXMESH_32BIT) && vertexCount > 0xFFFF) || faceCount > 0x3FFFFFFF)
        return D3DERR_INVALIDCALL;
    auto* created = new (std::nothrow) d3dx::Mesh(device, options, faceCount, vertexCount);
    if (!created)
        return E_OUTOFMEMORY;
    HRESULT result = created->create(declaration);
    if (FAILED(result)) {
        created->Release();
        return result;
    }
    *mesh = created;
    return D3D_OK;
}
