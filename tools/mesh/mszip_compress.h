// The compressed .x encoding ("xof 0303bzip0032"): the uncompressed file's
// size, then blocks of at most 32 KB, each a raw deflate stream ("CK"
// signature) whose dictionary is the 32 KB of output before it. The programs'
// meshes use full blocks; tests ask for small ones to exercise block bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<uint8_t> compressXFile(const std::vector<uint8_t>& binaryFile, size_t blockSize = 32768);
