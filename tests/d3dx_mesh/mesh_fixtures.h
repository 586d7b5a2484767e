// Meshes the tests load, and ways to look at what came out.
#pragma once

#include "xfile_writer.h"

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

// Bytes placed so that the first byte after them is an inaccessible page: a read
// past the end faults instead of going unnoticed.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<uint8_t>& bytes);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    const void* data() const { return data_; }
    DWORD size() const { return size_; }

private:
    void* region_ = nullptr;
    const void* data_ = nullptr;
    DWORD size_ = 0;
};
