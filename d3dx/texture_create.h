// A new texture with its levels written by the caller: lockable pools are written in
// place, D3DPOOL_DEFAULT (which cannot be locked) through a system-memory copy that
// the device then uploads.
#pragma once

#include "d3dx/level_builder.h"

#include <d3d9.h>

#include <functional>

namespace d3dx {

struct TextureShape {
    UINT width, height, levels;
    D3DFORMAT format;
};

// fill receives every level locked at once (a level is filtered from the one above)
// and returns false when it could not write them: then no texture is made.
HRESULT createFilledTexture(IDirect3DDevice9* device, const TextureShape& shape, D3DPOOL pool,
                            const std::function<bool(const std::vector<TargetLevel>&)>& fill,
                            IDirect3DTexture9** texture);

} // namespace d3dx
