// Reading a module, or a part of one, from a file.
#pragma once

#include <cstdint>
#include <vector>

// The `length` bytes at `offset` of the file at `path` (a length of 0: up to
// the end). False when the file cannot be read or is shorter than that.
bool readModuleFile(const wchar_t* path, uint32_t offset, uint32_t length, std::vector<uint8_t>& bytes);
