// Files read ahead of their use, each on a thread of its own, and found again
// by their bytes when they are used.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <future>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace d3dx {

// What is read from a file of `size` bytes at `data` into `Value`, as read(data,
// size, value) reads it: D3D_OK or the failure of the read.
template <typename Value>
class PrefetchList {
public:
    using Read = HRESULT (*)(const uint8_t* data, size_t size, Value& value);

    explicit PrefetchList(Read read) : read_(read) {}

    // Starts reading the file on a thread of its own. Without a thread nothing
    // starts, and the file is read when it is used.
    void start(const uint8_t* data, size_t size)
    {
        try {
            std::future<Result> result = std::async(std::launch::async, [this, data, size] {
                Result read;
                try {
                    read.result = read_(data, size, read.value);
                } catch (const std::bad_alloc&) {
                    read.result = E_OUTOFMEMORY;
                }
                return read;
            });
            const std::lock_guard<std::mutex> hold(lock_);
            prefetches_.push_back({data, size, std::move(result)});
        } catch (...) {
        }
    }

    // The file read: taken from a prefetch of the same bytes (waiting for it
    // to finish) where there was one, else read now.
    HRESULT readOnce(const uint8_t* data, size_t size, Value& value)
    {
        std::future<Result> prefetched = take(data, size);
        if (!prefetched.valid())
            return read_(data, size, value);
        Result done = prefetched.get();
        value = std::move(done.value);
        return done.result;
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
            prefetch.result.wait();
    }

private:
    struct Result {
        HRESULT result = E_FAIL;
        Value value;
    };
    struct Prefetch {
        const uint8_t* data;
        size_t size;
        std::future<Result> result;
    };

    std::future<Result> take(const uint8_t* data, size_t size)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        for (auto found = prefetches_.begin(); found != prefetches_.end(); ++found) {
            if (found->data == data && found->size == size) {
                std::future<Result> result = std::move(found->result);
                prefetches_.erase(found);
                return result;
            }
        }
        return {};
    }

    Read read_;
    std::mutex lock_;
    std::vector<Prefetch> prefetches_;
};

} // namespace d3dx
