#include "tools/mesh/mszip_compress.h"

#include "tools/lib/byte_writer.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace {

constexpr size_t kHistory = 32768; // what a block's dictionary can reach back

std::vector<uint8_t> deflateBlock(z_stream& stream, const uint8_t* data, size_t size, const uint8_t* dictionary,
                                  size_t dictionarySize)
{
    if (deflateReset(&stream) != Z_OK) fail("deflateReset failed");
    if (dictionarySize && deflateSetDictionary(&stream, dictionary, uInt(dictionarySize)) != Z_OK) {
        fail("deflateSetDictionary failed");
    }
    std::vector<uint8_t> out(deflateBound(&stream, uLong(size)));
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = uInt(size);
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) fail("deflate did not finish a block");
    out.resize(out.size() - stream.avail_out);
    return out;
}

}  // namespace

std::vector<uint8_t> compressXFile(const std::vector<uint8_t>& file, size_t blockSize)
{
    // The header keeps its version and float size and names the compressed
    // format; the size that follows counts the uncompressed file with its
    // header, and the blocks hold everything after the header.
    constexpr size_t kHeader = 16;
    ByteWriter out;
    out.text(std::string(file.begin(), file.begin() + 8) + "bzip" + std::string(file.begin() + 12, file.begin() + 16));
    out.u32(uint32_t(file.size()));

    z_stream stream{};
    // Raw deflate (negative window bits): the blocks carry no zlib wrapper.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) fail("deflateInit2 failed");
    for (size_t start = kHeader; start < file.size(); start += blockSize) {
        size_t size = std::min(blockSize, file.size() - start);
        size_t history = std::min(start - kHeader, kHistory);
        std::vector<uint8_t> packed = deflateBlock(stream, &file[start], size, &file[start - history], history);
        out.u16(uint16_t(size));
        out.u16(uint16_t(packed.size() + 2));
        out.text("CK");
        out.append(packed);
    }
    deflateEnd(&stream);
    return out.bytes();
}
