// Reads a .x file, binary or MSZIP-compressed binary, into one MeshGeometry:
// template declarations are skipped; every Mesh (with its MeshNormals,
// MeshTextureCoords and MeshMaterialList) is read, inside Frames whose
// FrameTransformMatrix moves it; any other object is skipped. Vertices are
// never welded: a file's vertex and triangle order is kept, polygons become
// fans of triangles, and a vertex only gains a copy where the file gives it
// two different normals.
#pragma once

#include "d3dx/mesh_geometry.h"

#include <d3dx9.h>

#include <cstddef>

namespace d3dx {

// D3D_OK, or D3DXERR_INVALIDDATA for anything malformed or unsupported (text
// files among them), or D3DXERR_LOADEDMESHASNODATA when the file holds no mesh.
HRESULT readXFile(const void* data, size_t size, MeshGeometry& geometry);

} // namespace d3dx
