// Meshes the tests load, and ways to look at what came out.
#pragma once

#include "tests/support/guarded_bytes.h"

#include "tests/d3dx_mesh/xfile_writer.h"

#include <d3dx9.h>

#include <cstdint>
#include <vector>

// The latitude-longitude sphere of the scene's sky and planet meshes: 128
// segments, 64 bands, unwelded triangles (vertices 3k..3k+2 form triangle k),
// wound clockwise seen from outside, u = 0 on +z growing towards -x, v = 0 at
// the north pole (+y); pole vertices take the u of their segment's left edge.
XMeshSpec sphereSpec(float radius);
constexpr int sphereSegments = 128;
constexpr int sphereBands = 64;

// A square grid of `side` x `side` shared vertices in the plane x = 0, at whole
// y and z from 0 to side - 1, two triangles per cell; positions only.
XMeshSpec planeGridSpec(int side);

// A quad (as one four-corner polygon) and a triangle sharing an edge, with
// normals, texture coordinates and two materials.
XMeshSpec smallSpec();

// Vertices of a loaded mesh in its own declaration, widened indices and attributes.
struct MeshContents {
    std::vector<D3DVERTEXELEMENT9> declaration;  // without the end marker
    DWORD stride = 0;
    std::vector<uint8_t> vertices;
    std::vector<uint32_t> indices;
    std::vector<DWORD> attributes;

    const float* element(size_t vertex, BYTE usage) const;
};
MeshContents readMesh(ID3DXMesh* mesh);

