// Our ID3DXMesh, made by D3DXCreateMesh: a vertex buffer in any declaration, a
// 16- or 32-bit index buffer of triangles, and an attribute (subset number) per
// triangle. The methods callers use are real; the rest return E_NOTIMPL.
#pragma once

#include <d3dx9.h>

#include <cstdint>
#include <vector>

namespace d3dx {

// The mesh's triangle indices widened to 32 bits, or empty when they cannot be read.
std::vector<uint32_t> readIndices(ID3DXMesh* mesh);

} // namespace d3dx
