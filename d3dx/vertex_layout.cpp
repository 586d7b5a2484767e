#include "d3dx/vertex_layout.h"

#include <algorithm>
#include <cstring>

namespace d3dx {
namespace {

bool isEnd(const D3DVERTEXELEMENT9& element)
{
    return element.Stream == 0xFF && element.Type == D3DDECLTYPE_UNUSED;
}

int floatComponents(BYTE type)
{
    switch (type) {
    case D3DDECLTYPE_FLOAT1: return 1;
    case D3DDECLTYPE_FLOAT2: return 2;
    case D3DDECLTYPE_FLOAT3: return 3;
    case D3DDECLTYPE_FLOAT4: return 4;
    default: return 0;
    }
}

D3DVERTEXELEMENT9 element(WORD offset, BYTE type, BYTE usage, BYTE usageIndex)
{
    return {0, offset, type, D3DDECLMETHOD_DEFAULT, usage, usageIndex};
}

} // namespace

int declarationLength(const D3DVERTEXELEMENT9* declaration)
{
    for (int i = 0; i <= MAXD3DDECLLENGTH; ++i)
        if (isEnd(declaration[i]))
            return i;
    return -1;
}

UINT declarationTypeSize(BYTE type)
{
    static const UINT sizes[] = {
        4, 8, 12, 16,  // FLOAT1..FLOAT4
        4, 4, 8, 4,    // D3DCOLOR, UBYTE4, SHORT2, SHORT4
        4, 4, 8, 4,    // UBYTE4N, SHORT2N, SHORT4N, USHORT2N
        8, 4, 4, 4,    // USHORT4N, UDEC3, DEC3N, FLOAT16_2
        8,             // FLOAT16_4
    };
    return type < sizeof sizes / sizeof *sizes ? sizes[type] : 0;
}

UINT vertexSize(const D3DVERTEXELEMENT9* declaration)
{
    UINT size = 0;
    for (int i = 0; i < MAXD3DDECLLENGTH && !isEnd(declaration[i]); ++i)
        if (declaration[i].Stream == 0)
            size = std::max<UINT>(size, declaration[i].Offset +
                                            declarationTypeSize(declaration[i].Type));
    return size;
}

const D3DVERTEXELEMENT9* findElement(const D3DVERTEXELEMENT9* declaration, BYTE usage,
                                     BYTE usageIndex)
{
    for (int i = 0; i < MAXD3DDECLLENGTH && !isEnd(declaration[i]); ++i)
        if (declaration[i].Stream == 0 && declaration[i].Usage == usage &&
            declaration[i].UsageIndex == usageIndex)
            return &declaration[i];
    return nullptr;
}

DWORD fvfFromDeclaration(const D3DVERTEXELEMENT9* declaration)
{
    D3DVERTEXELEMENT9 expected[MAX_FVF_DECL_SIZE];
    int length = declarationLength(declaration);
    if (length < 1 || declaration[0].Usage != D3DDECLUSAGE_POSITION)
        return 0;
    DWORD fvf = D3DFVF_XYZ;
    int i = 1;
    if (i < length && declaration[i].Usage == D3DDECLUSAGE_NORMAL)
        fvf |= D3DFVF_NORMAL, ++i;
    if (i < length && declaration[i].Usage == D3DDECLUSAGE_COLOR)
        fvf |= D3DFVF_DIFFUSE, ++i;
    int textures = length - i;
    if (textures > 8)
        return 0;
    fvf |= DWORD(textures) << D3DFVF_TEXCOUNT_SHIFT;
    // The candidate must describe exactly the same elements.
    if (!declarationFromFvf(fvf, expected) ||
        std::memcmp(expected, declaration, sizeof(D3DVERTEXELEMENT9) * (length + 1)) != 0)
        return 0;
    return fvf;
}

bool declarationFromFvf(DWORD fvf, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE])
{
    DWORD textures = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    DWORD known = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEXCOUNT_MASK;
    // Only two-component texture coordinates (format bits zero) are supported.
    if ((fvf & ~known) != 0 || (fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZ || textures > 8)
        return false;
    int i = 0;
    WORD offset = 0;
    declaration[i++] = element(offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
    offset += 12;
    if (fvf & D3DFVF_NORMAL) {
        declaration[i++] = element(offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
        offset += 12;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        declaration[i++] = element(offset, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
        offset += 4;
    }
    for (DWORD t = 0; t < textures; ++t) {
        declaration[i++] = element(offset, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, BYTE(t));
        offset += 8;
    }
    declaration[i] = D3DDECL_END();
    return true;
}

void convertVertices(const BYTE* source, const D3DVERTEXELEMENT9* sourceDeclaration,
                     BYTE* target, const D3DVERTEXELEMENT9* targetDeclaration, DWORD count)
{
    UINT sourceStride = vertexSize(sourceDeclaration);
    UINT targetStride = vertexSize(targetDeclaration);
    std::memset(target, 0, size_t(targetStride) * count);
    for (int e = 0; e < MAXD3DDECLLENGTH && !isEnd(targetDeclaration[e]); ++e) {
        const D3DVERTEXELEMENT9& to = targetDeclaration[e];
        const D3DVERTEXELEMENT9* from = findElement(sourceDeclaration, to.Usage, to.UsageIndex);
        if (to.Stream != 0 || !from)
            continue;
        size_t bytes;
        if (from->Type == to.Type)
            bytes = declarationTypeSize(to.Type);
        else if (floatComponents(from->Type) && floatComponents(to.Type))
            bytes = 4 * std::min(floatComponents(from->Type), floatComponents(to.Type));
        else
            continue;
        for (DWORD v = 0; v < count; ++v)
            std::memcpy(target + size_t(v) * targetStride + to.Offset,
                        source + size_t(v) * sourceStride + from->Offset, bytes);
    }
}

} // namespace d3dx
