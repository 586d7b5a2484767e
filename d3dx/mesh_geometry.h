// What a .x file says about its meshes, gathered into one triangle list the way
// D3DX loads it: positions in the space of the outermost frame, one normal and
// one texture coordinate per vertex (when the file has them), three indices and
// one attribute (material number) per triangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace d3dx {

struct Float2 {
    float x, y;
};

struct Float3 {
    float x, y, z;
};

struct XMaterial {
    float diffuse[4] = {1, 1, 1, 1};
    float power = 0;
    float specular[3] = {};
    float emissive[3] = {};
    std::string textureFile;
};

struct MeshGeometry {
    std::vector<Float3> positions;
    std::vector<Float3> normals;     // empty, or one per position
    std::vector<Float2> texcoords;   // empty, or one per position
    std::vector<uint32_t> indices;   // three per triangle
    std::vector<uint32_t> attributes;// one per triangle
    std::vector<XMaterial> materials;

    size_t triangleCount() const { return attributes.size(); }
    // Appends `other`, renumbering its vertices and materials after ours.
    void append(const MeshGeometry& other);
    // Moves positions by the row-major matrix (row vector times matrix) and turns
    // normals with its inverse transpose.
    void transform(const float matrix[16]);
};

} // namespace d3dx
