// The latitude-longitude sphere both meshes are made of: 128 segments around,
// 64 bands from the north pole (+y) to the south pole, every triangle with its
// own three vertices, wound clockwise seen from outside.
#pragma once

#include <array>
#include <vector>

constexpr int kSegments = 128;
constexpr int kBands = 64;

struct SphereVertex {
    std::array<float, 3> position;
    std::array<float, 3> normal;
    std::array<float, 2> texCoord;
};

// Triangle k is made of vertices 3k, 3k + 1, 3k + 2.
std::vector<SphereVertex> sphereTriangleVertices(double radius);
