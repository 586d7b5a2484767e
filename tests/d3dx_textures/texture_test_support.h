// Helpers of the texture tests: fixture bytes, inputs that end where readable memory
// ends, loads through our loader or Wine's, and the pixels of a texture read back.
#pragma once

#include "tests/support/guarded_bytes.h"

#include "tests/d3dx_textures/texture_files.h"

#include <d3dx9.h>

#include <memory>
#include <vector>

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
using TexturePointer = std::unique_ptr<IDirect3DTexture9, ComRelease>;

// The bytes of a fixture resource (RCDATA) of this test program.
Bytes fixtureBytes(int id);

// The bytes of level `level` of a DXT5 DDS fixture, given the sizes of its levels.
Bytes ddsDxt5LevelBytes(const Bytes& file, unsigned width, unsigned height, unsigned level);

using LoadFunction = decltype(&D3DXCreateTextureFromFileInMemoryEx);
LoadFunction wineLoad(); // Wine's D3DXCreateTextureFromFileInMemoryEx, or null

struct LoadArguments {
    UINT width, height, mipLevels;
    D3DFORMAT format;
    D3DPOOL pool;
    DWORD filter, mipFilter;
};

HRESULT loadTexture(LoadFunction load, IDirect3DDevice9* device, const void* data, UINT size,
                    const LoadArguments& arguments, TexturePointer& texture, D3DXIMAGE_INFO* info = nullptr);

// The pixels of a level (not in D3DPOOL_DEFAULT) as 0xAARRGGBB, row by row; DXT5
// levels are decoded by Wine's D3DX, independently of ours.
std::vector<uint32_t> levelPixels(IDirect3DDevice9* device, IDirect3DTexture9* texture, UINT level);

// A level's bytes, rows (of blocks, for DXT5) one after another without padding.
Bytes levelBytes(IDirect3DTexture9* texture, UINT level);

// Level 0 of a texture of any pool, drawn texel for pixel with point sampling onto the
// device's back buffer and read back as 0x00RRGGBB (the back buffer has no alpha).
std::vector<uint32_t> drawnPixels(IDirect3DDevice9* device, IDirect3DTexture9* texture);

// Channel 0 (blue) to 3 (alpha) of a 0xAARRGGBB colour.
inline int channelOf(uint32_t colour, int channel)
{
    return int((colour >> (8 * channel)) & 0xFF);
}
