// Rectangles of 32-bit pixels as the texture builder sees them: decoded files,
// scratch levels and locked texture levels alike, each with its own row pitch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace d3dx {

struct ConstPixelRect {
    const uint8_t* bits = nullptr;
    unsigned width = 0;
    unsigned height = 0;
    size_t pitch = 0; // bytes from the start of one row to the next

    const uint8_t* row(unsigned y) const { return bits + y * pitch; }
};

struct PixelRect {
    uint8_t* bits = nullptr;
    unsigned width = 0;
    unsigned height = 0;
    size_t pitch = 0;

    uint8_t* row(unsigned y) const { return bits + y * pitch; }
    operator ConstPixelRect() const { return {bits, width, height, pitch}; }
};

// Owned, uninitialised pixel memory: levels are always written in full before they
// are read, so clearing many megabytes first would only cost time.
class PixelBuffer {
public:
    PixelRect resize(unsigned width, unsigned height)
    {
        size_t bytes = size_t(width) * height * 4;
        if (bytes > capacity_) {
            bits_.reset(new uint8_t[bytes]);
            capacity_ = bytes;
        }
        return {bits_.get(), width, height, size_t(width) * 4};
    }

private:
    std::unique_ptr<uint8_t[]> bits_;
    size_t capacity_ = 0;
};

} // namespace d3dx
