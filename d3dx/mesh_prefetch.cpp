#include "d3dx/mesh_prefetch.h"

#include "d3dx/prefetch_list.h"
#include "d3dx/xfile_reader.h"

#include <algorithm>
#include <numeric>

namespace d3dx {

namespace {

// D3DX hands out the triangles sorted by attribute (keeping their order within
// one attribute), so that each subset is one run.
void sortByAttribute(MeshGeometry& geometry)
{
    size_t count = geometry.triangleCount();
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return geometry.attributes[a] < geometry.attributes[b];
    });
    std::vector<uint32_t> indices(count * 3), attributes(count);
    for (size_t t = 0; t < count; ++t) {
        attributes[t] = geometry.attributes[order[t]];
        std::copy_n(&geometry.indices[3 * order[t]], 3, &indices[3 * t]);
    }
    geometry.indices.swap(indices);
    geometry.attributes.swap(attributes);
}

PrefetchList<MeshGeometry> prefetches(readSortedMesh);

} // namespace

HRESULT readSortedMesh(const uint8_t* data, size_t size, MeshGeometry& geometry)
{
    const HRESULT result = readXFile(data, size, geometry);
    if (SUCCEEDED(result))
        sortByAttribute(geometry);
    return result;
}

void prefetchSortedMesh(const uint8_t* data, size_t size)
{
    prefetches.start(data, size);
}

HRESULT readSortedMeshOnce(const uint8_t* data, size_t size, MeshGeometry& geometry)
{
    return prefetches.readOnce(data, size, geometry);
}

void dropMeshPrefetches()
{
    prefetches.drop();
}

} // namespace d3dx
