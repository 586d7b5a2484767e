#include "d3dx/adjacency.h"

#include "d3dx/mesh_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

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

// The cell of space a point falls in: whole multiples of the cell size, or with
// epsilon 0 the point's own coordinates (their bits, one zero for +0 and -0).
struct Cell {
    int64_t x, y, z;
    bool operator==(const Cell& other) const
    {
        return x == other.x && y == other.y && z == other.z;
    }
    bool operator<(const Cell& other) const
    {
        return x != other.x ? x < other.x : y != other.y ? y < other.y : z < other.z;
    }
};

int64_t exactKey(float value)
{
    uint32_t bits;
    value += 0.0f; // -0 becomes +0
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Far or non-finite coordinates share the outermost cells: only slower, never wrong,
// since every candidate pair is measured.
int64_t cellKey(float value, double cellSize)
{
    constexpr double limit = 4e18;
    double cell = std::floor(double(value) / cellSize);
    return cell > -limit ? (cell < limit ? int64_t(cell) : int64_t(limit)) : -int64_t(limit);
}

} // namespace

std::vector<uint32_t> pointRepresentatives(const Float3* positions, size_t stride,
                                           size_t count, float epsilon)
{
    // Points go into cells a little larger than epsilon on each side, so two points
    // within epsilon lie in the same or in neighbouring cells; with epsilon 0 each
    // cell is one exact position. Sorted by cell, the points of a cell are one run,
    // and the cells (x, y, z - 1) to (x, y, z + 1) are one stretch, found by binary
    // search. A point is measured only against the points of the 27 cells around
    // it: O(n log n) for any mesh whose points are not piled within a few epsilon.
    const bool exact = epsilon == 0;
    const double cellSize = double(epsilon) * (1 + 1e-5);
    std::vector<std::pair<Cell, uint32_t>> sorted(count);
    for (uint32_t i = 0; i < count; ++i) {
        const Float3& p = at(positions, stride, i);
        Cell cell = exact ? Cell{exactKey(p.x), exactKey(p.y), exactKey(p.z)}
                          : Cell{cellKey(p.x, cellSize), cellKey(p.y, cellSize), cellKey(p.z, cellSize)};
        sorted[i] = {cell, i};
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first == b.first ? a.second < b.second : a.first < b.first;
    });

    std::vector<uint32_t> parent(count);
    std::iota(parent.begin(), parent.end(), 0u);
    auto join = [&](uint32_t a, uint32_t b) {
        // Union by the lower index, so each root is its group's first vertex.
        uint32_t ra = findRoot(parent, a), rb = findRoot(parent, b);
        parent[std::max(ra, rb)] = std::min(ra, rb);
    };
    const float limit = epsilon * epsilon;
    auto within = [&](uint32_t a, uint32_t b) {
        const Float3 &p = at(positions, stride, a), &q = at(positions, stride, b);
        if (exact)
            return p.x == q.x && p.y == q.y && p.z == q.z;
        float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
        return dx * dx + dy * dy + dz * dz <= limit;
    };
    auto cellLess = [](const std::pair<Cell, uint32_t>& entry, const Cell& cell) { return entry.first < cell; };

    for (size_t begin = 0; begin < count;) {
        const Cell home = sorted[begin].first;
        size_t end = begin + 1;
        while (end < count && sorted[end].first == home)
            ++end;
        if (exact) {
            // One exact position: equal to its first point unless not a number.
            for (size_t i = begin + 1; i < end; ++i)
                if (within(sorted[begin].second, sorted[i].second))
                    join(sorted[begin].second, sorted[i].second);
            begin = end;
            continue;
        }
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                auto first = std::lower_bound(sorted.begin(), sorted.end(),
                                              Cell{home.x + dx, home.y + dy, home.z - 1}, cellLess);
                auto last = std::lower_bound(first, sorted.end(),
                                             Cell{home.x + dx, home.y + dy, home.z + 2}, cellLess);
                // Each pair once: only with points after this one in the order.
                for (size_t i = begin; i < end; ++i)
                    for (size_t j = std::max(size_t(first - sorted.begin()), i + 1);
                         j < size_t(last - sorted.begin()); ++j)
                        if (within(sorted[i].second, sorted[j].second))
                            join(sorted[i].second, sorted[j].second);
            }
        begin = end;
    }
    for (uint32_t i = 0; i < count; ++i)
        parent[i] = findRoot(parent, i);
    return parent;
}

void computeAdjacency(const uint32_t* indices, size_t faceCount,
                      const std::vector<uint32_t>& representatives, DWORD* adjacency)
{
    // Every directed edge with its face, sorted; an edge's neighbour is the face of
    // the same edge the other way (the last such face, where several share it).
    auto edgeKey = [](uint64_t from, uint64_t to) { return (from << 32) | to; };
    auto corner = [&](size_t face, int edge) { return representatives[indices[3 * face + edge % 3]]; };
    std::vector<std::pair<uint64_t, DWORD>> edges;
    edges.reserve(faceCount * 3);
    for (size_t face = 0; face < faceCount; ++face)
        for (int edge = 0; edge < 3; ++edge)
            edges.emplace_back(edgeKey(corner(face, edge), corner(face, edge + 1)), DWORD(face));
    std::sort(edges.begin(), edges.end());
    for (size_t face = 0; face < faceCount; ++face)
        for (int edge = 0; edge < 3; ++edge) {
            uint32_t from = corner(face, edge), to = corner(face, edge + 1);
            auto after = std::upper_bound(edges.begin(), edges.end(),
                                          std::make_pair(edgeKey(to, from), DWORD(0xFFFFFFFF)));
            bool found = after != edges.begin() && (after - 1)->first == edgeKey(to, from);
            adjacency[3 * face + edge] = from != to && found ? (after - 1)->second : 0xFFFFFFFF;
        }
}

} // namespace d3dx
