#include "d3dx/mszip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace d3dx {
namespace {

constexpr size_t headerSize = 16;
constexpr size_t dictionarySize = 32768;

uint32_t readLittleEndian(const uint8_t* p, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

// Inflates one block into `out` (which already holds everything inflated before it).
bool inflateBlock(const uint8_t* deflated, size_t deflatedSize, size_t expectedSize,
                  std::vector<uint8_t>& out)
{
    z_stream stream = {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    bool ok = true;
    size_t history = std::min(out.size(), dictionarySize);
    if (history > 0)
        ok = inflateSetDictionary(&stream, out.data() + out.size() - history,
                                  static_cast<uInt>(history)) == Z_OK;
    size_t start = out.size();
    out.resize(start + expectedSize);
    if (ok) {
        stream.next_in = const_cast<Bytef*>(deflated);
        stream.avail_in = static_cast<uInt>(deflatedSize);
        stream.next_out = out.data() + start;
        stream.avail_out = static_cast<uInt>(expectedSize);
        // Exactly the announced number of bytes, and the stream must end there.
        ok = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == 0;
    }
    inflateEnd(&stream);
    return ok;
}

} // namespace

bool inflateMszip(const uint8_t* data, size_t size, std::vector<uint8_t>& body)
{
    body.clear();
    if (size < 4)
        return false;
    uint32_t total = readLittleEndian(data, 4);
    if (total < headerSize)
        return false;
    size_t bodySize = total - headerSize;
    // Each block inflates at most 64 KB from at least 5 bytes of input, so a
    // larger announcement cannot be true; refuse it before reserving memory.
    size_t blockLimit = (size - 4) / 5 + 1;
    if (bodySize / 65536 > blockLimit)
        return false;
    body.reserve(bodySize);

    size_t position = 4;
    while (position < size) {
        if (size - position < 4)
            return false;
        size_t uncompressed = readLittleEndian(data + position, 2);
        size_t rest = readLittleEndian(data + position + 2, 2);
        position += 4;
        if (rest < 2 || rest > size - position || std::memcmp(data + position, "CK", 2) != 0)
            return false;
        if (uncompressed > bodySize - body.size())
            return false;
        if (!inflateBlock(data + position + 2, rest - 2, uncompressed, body))
            return false;
        position += rest;
    }
    return body.size() == bodySize;
}

} // namespace d3dx
