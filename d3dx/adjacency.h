// Face adjacency as D3DX defines it: for each edge of each triangle (edges 0-1,
// 1-2, 2-0), the triangle that runs along the same edge the other way, or
// 0xFFFFFFFF. Vertices whose positions lie within `epsilon` of each other count
// as one point, so unwelded meshes still get their neighbours.
#pragma once

#include <d3dx9.h>

#include <cstdint>
#include <vector>

namespace d3dx {

struct Float3;

// Per vertex, the lowest-numbered vertex at the same point (within epsilon).
std::vector<uint32_t> pointRepresentatives(const Float3* positions, size_t stride,
                                           size_t count, float epsilon);

void computeAdjacency(const uint32_t* indices, size_t faceCount,
                      const std::vector<uint32_t>& representatives, DWORD* adjacency);

} // namespace d3dx
