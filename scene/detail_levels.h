// What the Graphics Detail setting decides, level by level: the size the star
// map and the planet's two maps are requested at, the format the star map is
// made in, and how far the samplers' anisotropy is cut from the device's maximum.
#pragma once

#include "settings/store/saver_settings.h"

#include <d3d9.h>

struct MapSize {
    UINT width, height;
};

struct DetailLevel {
    MapSize starMap;
    D3DFORMAT starMapFormat;
    MapSize planetMaps;
    DWORD anisotropyShift; // the device's maximum anisotropy is halved this often
};

constexpr int lowestDetailLevel = detailSetting.lowest;
constexpr int highestDetailLevel = detailSetting.highest;

// Where the star map and the planet's two maps live: in the device's own pool,
// so no second copy of them is kept in system memory (tens of megabytes at the
// higher levels). A lost device ends the run and nothing resets a device with
// the scene loaded, so they never have to be restored.
constexpr D3DPOOL largeMapPool = D3DPOOL_DEFAULT;

// Levels 1 (low), 2 (medium) and 3 (high). The star map is stored compressed
// at the highest level's size and always sampled as plain texels: four times
// the memory of blocks, but much faster to sample where no graphics processor
// decodes them, and the sky fills most of the screen. At the highest level
// (also where a narrow device halves its width) it is decoded straight from
// the stored blocks. Scaled down for the lower levels, it is compressed again
// first and those blocks decoded, so the stars look as the blocks have them.
constexpr DetailLevel detailLevels[] = {
    {{2048, 1024}, D3DFMT_DXT5, {2048, 1024}, 2},
    {{2048, 2048}, D3DFMT_DXT5, {2048, 2048}, 1},
    {{4096, 2048}, D3DFMT_A8R8G8B8, {4096, 2048}, 0},
};
static_assert(sizeof detailLevels / sizeof detailLevels[0] == highestDetailLevel - lowestDetailLevel + 1,
              "one row per detail level");

// A level outside the setting's range counts as the nearer end.
constexpr const DetailLevel& detailFor(int level)
{
    return detailLevels[heldInRange(detailSetting, level) - lowestDetailLevel];
}
