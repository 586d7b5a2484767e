// A copy of some bytes that ends exactly where an unreadable page begins: code
// that reads one byte past the data crashes the test instead of going unnoticed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<uint8_t>& bytes);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    // Null when the pages could not be set up.
    const void* data() const { return data_; }
    UINT size() const { return size_; }

private:
    uint8_t* pages_ = nullptr;
    const uint8_t* data_ = nullptr;
    UINT size_ = 0;
};
