#include "d3dx/source_prefetch.h"

#include "d3dx/prefetch_list.h"

namespace d3dx {

namespace {

struct ReadImage {
    HRESULT result = E_FAIL;
    SourceImage image;
};

PrefetchList<ReadImage> prefetches;

ReadImage readNow(const uint8_t* data, size_t size)
{
    ReadImage read;
    try {
        read.result = readSourceImage(data, size, read.image);
    } catch (const std::bad_alloc&) {
        read.result = E_OUTOFMEMORY;
    }
    return read;
}

} // namespace

void prefetchSourceImage(const uint8_t* data, size_t size)
{
    prefetches.start(data, size, readNow);
}

HRESULT readSourceImageOnce(const uint8_t* data, size_t size, SourceImage& image)
{
    std::future<ReadImage> read = prefetches.take(data, size);
    if (!read.valid())
        return readSourceImage(data, size, image);
    ReadImage done = read.get();
    image = std::move(done.image);
    return done.result;
}

void dropSourcePrefetches()
{
    prefetches.drop();
}

} // namespace d3dx
