// Which tables a JPEG's scans decode with, checked before any decoding.
#pragma once

#include <cstddef>
#include <cstdint>

namespace d3dx {

// False when a scan decodes with a Huffman table, or one of its components
// with a quantisation table, that the file has not defined by then, and when
// the file ends its image without any scan. stb_image would decode such a
// scan with whatever its state's memory held before, so its outcome (or a
// crash) would depend on the heap, and it takes an image without scans for a
// picture. Anything else that is wrong with the file is left to the decoder.
bool jpegScansUseDefinedTables(const uint8_t* data, size_t size);

} // namespace d3dx
