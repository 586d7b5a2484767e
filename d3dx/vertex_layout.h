// Vertex declarations as meshes use them: sizes, lookups, the flexible-vertex-
// format codes that some of them correspond to, and copying vertices from one
// layout to another.
#pragma once

#include <d3dx9.h>

namespace d3dx {

// Number of elements before D3DDECL_END (at most MAXD3DDECLLENGTH), or -1 when
// the declaration is not terminated in time.
int declarationLength(const D3DVERTEXELEMENT9* declaration);
UINT declarationTypeSize(BYTE type);
// Bytes per vertex of stream 0.
UINT vertexSize(const D3DVERTEXELEMENT9* declaration);
const D3DVERTEXELEMENT9* findElement(const D3DVERTEXELEMENT9* declaration, BYTE usage,
                                     BYTE usageIndex);

// The FVF code of a declaration made only of a float3 position, optionally a
// float3 normal and a D3DCOLOR diffuse, then float2 texture coordinates 0..n-1
// in the order and offsets an FVF implies; 0 for any other declaration.
DWORD fvfFromDeclaration(const D3DVERTEXELEMENT9* declaration);
// The declaration of such an FVF code; false for codes outside that subset.
bool declarationFromFvf(DWORD fvf, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]);

// Copies `count` vertices between layouts, element by element (matched by usage
// and usage index). Float elements of different widths convert component-wise;
// whatever the source lacks is zero.
void convertVertices(const BYTE* source, const D3DVERTEXELEMENT9* sourceDeclaration,
                     BYTE* target, const D3DVERTEXELEMENT9* targetDeclaration, DWORD count);

} // namespace d3dx
