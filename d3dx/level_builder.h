// Filling a texture's levels from a source image, as cheaply as each level allows:
// a stored level of the same size and format is copied as it is, a stored level of
// the same size in another format is converted, and any other level is filtered
// down from the level above it (the top one from the source's largest level).
#pragma once

#include "d3dx/image_resample.h"
#include "d3dx/source_image.h"

#include <d3d9.h>

#include <vector>

namespace d3dx {

// One locked level of the texture being filled; for DXT5, pitch is the bytes of a
// row of blocks.
struct TargetLevel {
    uint8_t* bits;
    size_t pitch;
    unsigned width, height;
};

struct LevelFormat {
    D3DFORMAT format; // D3DFMT_A8R8G8B8 or D3DFMT_DXT5
    ResampleFilter filter;    // from the source to the top level
    ResampleFilter mipFilter; // from each level to the next
};

// False when the working memory cannot be had. Throws std::bad_alloc likewise.
bool buildLevels(const SourceImage& source, const std::vector<TargetLevel>& levels, const LevelFormat& format);

} // namespace d3dx
