#include "d3dx/source_prefetch.h"

#include "d3dx/prefetch_list.h"

namespace d3dx {

namespace {

PrefetchList<SourceImage> prefetches(readSourceImage);

} // namespace

void prefetchSourceImage(const uint8_t* data, size_t size)
{
    prefetches.start(data, size);
}

HRESULT readSourceImageOnce(const uint8_t* data, size_t size, SourceImage& image)
{
    return prefetches.readOnce(data, size, image);
}

void dropSourcePrefetches()
{
    prefetches.drop();
}

} // namespace d3dx
