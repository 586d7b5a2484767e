#include "scene/sky.h"

#include "assets/resource_ids.h"
#include "d3dx/com_release.h"
#include "d3dx/float_bits.h"
#include "host/device/device.h"
#include "scene/detail_levels.h"

#include <d3dx9tex.h>

#include <initializer_list>
#include <memory>

namespace {

const char* const rcdataType = MAKEINTRESOURCEA(10);

// Sharpens the star map: a bias of almost a whole mip level.
constexpr float starMapLodBias = -0.9999f;

using TexturePointer = std::unique_ptr<IDirect3DTexture9, ComRelease>;

TexturePointer starMapAs(const MapSize& size, D3DFORMAT format, D3DPOOL pool)
{
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromResourceExA(device, nullptr, MAKEINTRESOURCEA(STAR_MAP), size.width,
                                                size.height, 1, 0, format, pool, D3DX_FILTER_TRIANGLE,
                                                D3DX_FILTER_TRIANGLE, 0, nullptr, nullptr, &texture)))
        return nullptr;
    return TexturePointer(texture);
}

// Every level of `blocks` decoded into plain texels of a new texture in the
// device's pool, by way of one in system memory.
TexturePointer decodedLevels(IDirect3DTexture9* blocks, const MapSize& size)
{
    const UINT levels = blocks->GetLevelCount();
    IDirect3DTexture9* created = nullptr;
    if (FAILED(device->CreateTexture(size.width, size.height, levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                     &created, nullptr)))
        return nullptr;
    const TexturePointer staged(created);
    for (UINT level = 0; level < levels; ++level) {
        IDirect3DSurface9 *from = nullptr, *to = nullptr;
        HRESULT result = blocks->GetSurfaceLevel(level, &from);
        if (SUCCEEDED(result))
            result = staged->GetSurfaceLevel(level, &to);
        if (SUCCEEDED(result))
            result = D3DXLoadSurfaceFromSurface(to, nullptr, nullptr, from, nullptr, nullptr, D3DX_FILTER_NONE, 0);
        releaseAndClear(from);
        releaseAndClear(to);
        if (FAILED(result))
            return nullptr;
    }
    created = nullptr;
    if (FAILED(device->CreateTexture(size.width, size.height, levels, 0, D3DFMT_A8R8G8B8, largeMapPool, &created,
                                     nullptr)))
        return nullptr;
    TexturePointer decoded(created);
    if (FAILED(device->UpdateTexture(staged.get(), decoded.get())))
        return nullptr;
    return decoded;
}

// The star map at the detail level's size, in plain texels: sampled over most
// of the screen, compressed blocks cost a driver without a graphics processor
// far more. Where the level has it compressed (scaled down from the stored
// map), the blocks are made first and then decoded, so the stars look as the
// blocks have them.
TexturePointer loadStarMap(const MapSize& size, D3DFORMAT format)
{
    if (format != D3DFMT_DXT5)
        return starMapAs(size, format, largeMapPool);
    const TexturePointer blocks = starMapAs(size, D3DFMT_DXT5, D3DPOOL_SYSTEMMEM);
    return blocks ? decodedLevels(blocks.get(), size) : nullptr;
}

} // namespace

void CSky::Load(int detailLevel)
{
    const DetailLevel& detail = detailFor(detailLevel);
    MapSize size = detail.starMap;
    D3DCAPS9 caps = {};
    if (SUCCEEDED(device->GetDeviceCaps(&caps)) && caps.MaxTextureWidth < 4096)
        size.width = 2048;

    // The mesh first: its buffers are locked while the device has nothing
    // else to do, and the star map's upload, the longest the device takes
    // for the sky, runs on while the loading frame after it is waited for.
    // Neither the faces' neighbours nor the materials are used: computing the
    // neighbours of every face of the sphere was a good part of its load.
    if (FAILED(D3DXLoadMeshFromXResource(nullptr, MAKEINTRESOURCEA(SKY_SPHERE_MESH), rcdataType,
                                         D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, nullptr, &skyMesh)))
        skyMesh = nullptr;

    skyTexture = loadStarMap(size, detail.starMapFormat).release();
}

void CSky::Draw(bool covered)
{
    device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, floatBits(starMapLodBias));
    device->SetTexture(0, skyTexture);
    for (D3DSAMPLERSTATETYPE filter : {D3DSAMP_MAGFILTER, D3DSAMP_MINFILTER, D3DSAMP_MIPFILTER})
        device->SetSamplerState(0, filter, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    if (skyMesh && !covered)
        skyMesh->DrawSubset(0);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, floatBits(0.0f));
}

void CSky::Release()
{
    if (skyTexture)
        skyTexture->Release();
    skyTexture = nullptr;
    if (skyMesh)
        skyMesh->Release();
    skyMesh = nullptr;
}
