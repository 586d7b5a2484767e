#include "tools/mesh/sphere_geometry.h"

#include "tools/lib/shaping.h"

#include <cmath>

namespace {

// The corner at segment boundary i and band boundary j. u = 0 lies on +z and
// grows towards -x; v = 0 is the north pole.
SphereVertex corner(int i, int j, double radius)
{
    double phi = 2 * kPi * i / kSegments, theta = kPi * j / kBands;
    // The poles sit exactly on the axis (sin(pi) is not exactly 0 in floating point).
    double ring = (j == 0 || j == kBands) ? 0.0 : std::sin(theta);
    double nx = -std::sin(phi) * ring, ny = std::cos(theta), nz = std::cos(phi) * ring;
    SphereVertex v;
    v.position = {float(nx * radius), float(ny * radius), float(nz * radius)};
    v.normal = {float(nx), float(ny), float(nz)};
    v.texCoord = {float(double(i) / kSegments), float(double(j) / kBands)};
    return v;
}

}  // namespace

std::vector<SphereVertex> sphereTriangleVertices(double radius)
{
    std::vector<SphereVertex> vertices;
    auto triangle = [&](int i0, int j0, int i1, int j1, int i2, int j2) {
        vertices.push_back(corner(i0, j0, radius));
        vertices.push_back(corner(i1, j1, radius));
        vertices.push_back(corner(i2, j2, radius));
    };
    for (int j = 0; j < kBands; ++j) {
        for (int i = 0; i < kSegments; ++i) {
            // Each pole vertex takes the u of its segment's left edge.
            if (j == 0) {
                triangle(i, 0, i + 1, 1, i, 1);
            } else if (j == kBands - 1) {
                triangle(i, j, i + 1, j, i, kBands);
            } else {
                triangle(i, j, i + 1, j, i, j + 1);
                triangle(i + 1, j, i + 1, j + 1, i, j + 1);
            }
        }
    }
    return vertices;
}
