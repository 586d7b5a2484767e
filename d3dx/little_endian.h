// Fields of file headers, which are little-endian whatever the host.
#pragma once

#include <cstdint>

namespace d3dx {

inline uint32_t readLe16(const uint8_t* bytes)
{
    return bytes[0] | (uint32_t(bytes[1]) << 8);
}

inline uint32_t readLe32(const uint8_t* bytes)
{
    return readLe16(bytes) | (readLe16(bytes + 2) << 16);
}

} // namespace d3dx
