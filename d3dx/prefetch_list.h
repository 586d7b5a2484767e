// Files read ahead of their use, each on a thread of its own, and found again
// by their bytes when they are used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <mutex>
#include <utility>
#include <vector>

namespace d3dx {

template <typename Read>
class PrefetchList {
public:
    // Starts read(data, size) on a thread of its own. Without a thread nothing
    // starts, and the file is read when it is used.
    template <typename Reader>
    void start(const uint8_t* data, size_t size, Reader reader)
    {
        try {
            std::future<Read> read = std::async(std::launch::async, reader, data, size);
            const std::lock_guard<std::mutex> hold(lock_);
            prefetches_.push_back({data, size, std::move(read)});
        } catch (...) {
        }
    }

    // The prefetch of these bytes, taken out of the list; not valid when there was none.
    std::future<Read> take(const uint8_t* data, size_t size)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        for (auto found = prefetches_.begin(); found != prefetches_.end(); ++found) {
            if (found->data == data && found->size == size) {
                std::future<Read> read = std::move(found->read);
                prefetches_.erase(found);
                return read;
            }
        }
        return {};
    }

    // Waits for the prefetches nobody took and lets them go with what they read.
    void drop()
    {
        std::vector<Prefetch> untaken;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            untaken.swap(prefetches_);
        }
        for (Prefetch& prefetch : untaken)
            prefetch.read.wait();
    }

private:
    struct Prefetch {
        const uint8_t* data;
        size_t size;
        std::future<Read> read;
    };

    std::mutex lock_;
    std::vector<Prefetch> prefetches_;
};

} // namespace d3dx
