// The compressed encoding of .x files: after the 16-byte header, a 32-bit size of
// the whole uncompressed file (header included), then blocks, each a 16-bit
// uncompressed size, a 16-bit size of the rest of the block, and the rest: "CK"
// and a raw deflate stream whose dictionary is the preceding 32 KB of output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace d3dx {

// Inflates `size` bytes that follow the header into the uncompressed body (the
// file without its header). False on any inconsistency: sizes that disagree with
// the data, a missing "CK", corrupt deflate data, or a total other than announced.
bool inflateMszip(const uint8_t* data, size_t size, std::vector<uint8_t>& body);

} // namespace d3dx
