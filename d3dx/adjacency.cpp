#include "adjacency.h"

#include "mesh_geometry.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace d3dx {
namespace {

const Float3& at(const Float3* positions, size_t stride, size_t index)
{
    return *reinterpret_cast<const Float3*>(reinterpret_cast<const BYTE*>(positions) +
                                            index * stride);
}

uint32_t findRoot(std::vector<uint32_t>& parent, uint32_t i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

} // namespace

std::vector<uint32_t> pointRepresentatives(const Float3* positions, size_t stride,
                                           size_t count, float epsilon)
{
    // Sorted by x, only a short run of vertices can lie within epsilon of each other.
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return at(positions, stride, a).x < at(positions, stride, b).x;
    });
    std::vector<uint32_t> parent(count);
    std::iota(parent.begin(), parent.end(), 0u);
    float limit = epsilon * epsilon;
    for (size_t i = 0; i < count; ++i) {
        const Float3& a = at(positions, stride, order[i]);
        for (size_t j = i + 1; j < count; ++j) {
            const Float3& b = at(positions, stride, order[j]);
            if (b.x - a.x > epsilon)
                break;
            float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
            if (dx * dx + dy * dy + dz * dz <= limit) {
                // Union by the lower index, so each root is its group's first vertex.
                uint32_t ra = findRoot(parent, order[i]), rb = findRoot(parent, order[j]);
                parent[std::max(ra, rb)] = std::min(ra, rb);
            }
        }
    }
    for (uint32_t i = 0; i < count; ++i)
        parent[i] = findRoot(parent, i);
    return parent;
}

void computeAdjacency(const uint32_t* indices, size_t faceCount,
                      const std::vector<uint32_t>& representatives, DWORD* adjacency)
{
    auto edgeKey = [](uint64_t from, uint64_t to) { return (from << 32) | to; };
    std::unordered_map<uint64_t, DWORD> faceOfEdge;
    faceOfEdge.reserve(faceCount * 3);
    for (size_t face = 0; face < faceCount; ++face)
        for (int edge = 0; edge < 3; ++edge)
            faceOfEdge[edgeKey(representatives[indices[3 * face + edge]],
                               representatives[indices[3 * face + (edge + 1) % 3]])] =
                static_cast<DWORD>(face);
    for (size_t face = 0; face < faceCount; ++face)
        for (int edge = 0; edge < 3; ++edge) {
            uint32_t from = representatives[indices[3 * face + edge]];
            uint32_t to = representatives[indices[3 * face + (edge + 1) % 3]];
            auto found = faceOfEdge.find(edgeKey(to, from));
            adjacency[3 * face + edge] =
                from != to && found != faceOfEdge.end() ? found->second : 0xFFFFFFFF;
        }
}

} // namespace d3dx
