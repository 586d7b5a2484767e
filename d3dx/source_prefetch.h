// The texture loader's side of prefetching: source files read ahead of time,
// found again by their bytes.
#pragma once

#include "d3dx/source_image.h"

#include <cstddef>
#include <cstdint>

namespace d3dx {

// Reads the file on a thread of its own, for a later readSourceImageOnce.
void prefetchSourceImage(const uint8_t* data, size_t size);

// The file read, as readSourceImage reads it: taken from a prefetch of the same
// bytes (waiting for it to finish) where there was one, else read now.
HRESULT readSourceImageOnce(const uint8_t* data, size_t size, SourceImage& image);

// Waits for the prefetches no load took and lets them go.
void dropSourcePrefetches();

} // namespace d3dx
