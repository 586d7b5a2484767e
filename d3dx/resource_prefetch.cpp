#include "d3dx/resource_prefetch.h"

#include "d3dx/mesh_prefetch.h"
#include "d3dx/resource_bytes.h"
#include "d3dx/source_prefetch.h"

namespace {

template <typename Start>
void prefetchResource(HMODULE module, const char* resource, Start start)
{
    const ResourceBytes bytes = findResourceBytes(module, resource, rcdataType());
    if (bytes.data && bytes.size != 0)
        start(static_cast<const uint8_t*>(bytes.data), bytes.size);
}

} // namespace

void prefetchTextureResource(HMODULE module, const char* resource)
{
    prefetchResource(module, resource, d3dx::prefetchSourceImage);
}

void prefetchMeshResource(HMODULE module, const char* resource)
{
    prefetchResource(module, resource, d3dx::prefetchSortedMesh);
}

void dropResourcePrefetches()
{
    d3dx::dropSourcePrefetches();
    d3dx::dropMeshPrefetches();
}
