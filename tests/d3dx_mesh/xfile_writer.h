// Writes .x files for the tests: the binary token encoding of one Frame holding
// one Mesh (with normals, texture coordinates and an optional material list),
// preceded by template declarations, and the MSZIP-compressed form of any
// binary file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct XMeshSpec {
    std::vector<float> positions;                // x, y, z per vertex
    std::vector<std::vector<uint32_t>> faces;    // corner indices per polygon
    std::vector<float> normals;                  // x, y, z per normal; none when empty
    std::vector<std::vector<uint32_t>> normalFaces;
    std::vector<float> texcoords;                // u, v per vertex; none when empty
    std::vector<uint32_t> faceMaterials;         // no material list when empty;
                                                 // material 1 has a texture file
    uint32_t materialCount = 0;
    float frameMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// "xof 0303bin 0032" and the token stream.
std::vector<uint8_t> binaryXFile(const XMeshSpec& mesh);

// The compressed form comes from the asset tools' own compressor.
#include "tools/mesh/mszip_compress.h"
