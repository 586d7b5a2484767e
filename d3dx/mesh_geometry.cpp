#include "d3dx/mesh_geometry.h"

#include <cmath>

namespace d3dx {
namespace {

// Keeps per-vertex arrays the same length as the positions, zero-filling the
// part that came from a mesh without them.
template <typename T>
void appendOptional(std::vector<T>& ours, size_t ourCount, const std::vector<T>& theirs,
                    size_t theirCount)
{
    if (ours.empty() && theirs.empty())
        return;
    ours.resize(ourCount, T{});
    if (theirs.empty())
        ours.resize(ourCount + theirCount, T{});
    else
        ours.insert(ours.end(), theirs.begin(), theirs.end());
}

} // namespace

void MeshGeometry::append(const MeshGeometry& other)
{
    uint32_t vertexBase = static_cast<uint32_t>(positions.size());
    uint32_t materialBase = static_cast<uint32_t>(materials.size());
    appendOptional(normals, positions.size(), other.normals, other.positions.size());
    appendOptional(texcoords, positions.size(), other.texcoords, other.positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    for (uint32_t index : other.indices)
        indices.push_back(index + vertexBase);
    for (uint32_t attribute : other.attributes)
        attributes.push_back(attribute + materialBase);
    materials.insert(materials.end(), other.materials.begin(), other.materials.end());
}

void MeshGeometry::transform(const float m[16])
{
    for (Float3& p : positions) {
        Float3 q = p;
        p.x = q.x * m[0] + q.y * m[4] + q.z * m[8] + m[12];
        p.y = q.x * m[1] + q.y * m[5] + q.z * m[9] + m[13];
        p.z = q.x * m[2] + q.y * m[6] + q.z * m[10] + m[14];
    }
    // The cofactor matrix is the inverse transpose up to a factor; the factor
    // goes away when the normal is made unit length again (its sign is kept).
    float c[9] = {
        m[5] * m[10] - m[6] * m[9], m[6] * m[8] - m[4] * m[10], m[4] * m[9] - m[5] * m[8],
        m[2] * m[9] - m[1] * m[10], m[0] * m[10] - m[2] * m[8], m[1] * m[8] - m[0] * m[9],
        m[1] * m[6] - m[2] * m[5], m[2] * m[4] - m[0] * m[6], m[0] * m[5] - m[1] * m[4],
    };
    float determinant = m[0] * c[0] + m[1] * c[1] + m[2] * c[2];
    float sign = determinant < 0 ? -1.0f : 1.0f;
    for (Float3& n : normals) {
        Float3 q = n;
        float x = q.x * c[0] + q.y * c[3] + q.z * c[6];
        float y = q.x * c[1] + q.y * c[4] + q.z * c[7];
        float z = q.x * c[2] + q.y * c[5] + q.z * c[8];
        float length = std::sqrt(x * x + y * y + z * z);
        if (length > 0)
            n = {sign * x / length, sign * y / length, sign * z / length};
    }
}

} // namespace d3dx
