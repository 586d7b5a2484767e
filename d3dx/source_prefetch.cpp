#include "d3dx/source_prefetch.h"

#include "d3dx/resource_bytes.h"
#include "d3dx/texture_prefetch.h"

#include <future>
#include <mutex>
#include <utility>
#include <vector>

namespace d3dx {

namespace {

struct ReadImage {
    HRESULT result = E_FAIL;
    SourceImage image;
};

struct Prefetch {
    const uint8_t* data;
    size_t size;
    std::future<ReadImage> read;
};

std::mutex prefetchesLock;
std::vector<Prefetch> prefetches;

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
    try {
        std::future<ReadImage> read = std::async(std::launch::async, readNow, data, size);
        const std::lock_guard<std::mutex> hold(prefetchesLock);
        prefetches.push_back({data, size, std::move(read)});
    } catch (...) {
        // No thread: the picture is read when it is used.
    }
}

HRESULT readSourceImageOnce(const uint8_t* data, size_t size, SourceImage& image)
{
    std::future<ReadImage> read;
    {
        const std::lock_guard<std::mutex> hold(prefetchesLock);
        for (auto found = prefetches.begin(); found != prefetches.end(); ++found) {
            if (found->data == data && found->size == size) {
                read = std::move(found->read);
                prefetches.erase(found);
                break;
            }
        }
    }
    if (!read.valid())
        return readSourceImage(data, size, image);
    ReadImage done = read.get();
    image = std::move(done.image);
    return done.result;
}

} // namespace d3dx

void prefetchTextureResource(HMODULE module, const char* resource)
{
    const ResourceBytes bytes = findResourceBytes(module, resource, rcdataType());
    if (bytes.data && bytes.size != 0)
        d3dx::prefetchSourceImage(static_cast<const uint8_t*>(bytes.data), bytes.size);
}
