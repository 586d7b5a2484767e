// Stand-ins for the planet's and the sky's textures while the real assets do not
// exist: the same sizes, formats and level counts, with procedural content busy
// enough that decoding and encoding do their usual work.
#pragma once

#include "tests/d3dx_textures/texture_files.h"

struct SceneTextureFiles {
    Bytes sky;       // resource 400: DXT5 4096 x 2048, one level
    Bytes colourMap; // resource 410: DXT5 4096 x 2048, 13 levels
    Bytes normalMap; // resource 412: baseline JPEG 4096 x 2048
};

SceneTextureFiles makeSyntheticSceneTextures();
