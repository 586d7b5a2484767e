// The mesh loader's side of prefetching: .x files read ahead of time, found
// again by their bytes.
#pragma once

#include "d3dx/mesh_geometry.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace d3dx {

// The file's meshes as D3DX hands them out: one triangle list, its triangles
// sorted by attribute. Results as readXFile's.
HRESULT readSortedMesh(const uint8_t* data, size_t size, MeshGeometry& geometry);

// Reads the file on a thread of its own, for a later readSortedMeshOnce.
void prefetchSortedMesh(const uint8_t* data, size_t size);

// The file read, as readSortedMesh reads it: taken from a prefetch of the same
// bytes (waiting for it to finish) where there was one, else read now.
HRESULT readSortedMeshOnce(const uint8_t* data, size_t size, MeshGeometry& geometry);

// Waits for the prefetches no load took and lets them go.
void dropMeshPrefetches();

} // namespace d3dx
