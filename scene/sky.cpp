#include "sky.h"

#include "detail_levels.h"
#include "device.h"
#include "resource_ids.h"
#include "float_bits.h"

#include <d3dx9tex.h>

#include <initializer_list>

namespace {

const char* const rcdataType = MAKEINTRESOURCEA(10);

// Sharpens the star map: a bias of almost a whole mip level.
constexpr float starMapLodBias = -0.9999f;

} // namespace

void CSky::Load(int detailLevel)
{
    const DetailLevel& detail = detailFor(detailLevel);
    MapSize size = detail.starMap;
    D3DCAPS9 caps = {};
    if (SUCCEEDED(device->GetDeviceCaps(&caps)) && caps.MaxTextureWidth < 4096)
        size.width = 2048;

    if (FAILED(D3DXCreateTextureFromResourceExA(device, nullptr, MAKEINTRESOURCEA(STAR_MAP), size.width,
                                                size.height, 1, 0, detail.starMapFormat, largeMapPool,
                                                D3DX_FILTER_TRIANGLE, D3DX_FILTER_TRIANGLE, 0, nullptr, nullptr,
                                                &skyTexture)))
        skyTexture = nullptr;

    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD materialCount = 0;
    if (FAILED(D3DXLoadMeshFromXResource(nullptr, MAKEINTRESOURCEA(SKY_SPHERE_MESH), rcdataType,
                                         D3DXMESH_MANAGED, device, &adjacency, &materials, nullptr, &materialCount,
                                         &skyMesh)))
        skyMesh = nullptr;
    if (adjacency)
        adjacency->Release();
    if (materials)
        materials->Release();
}

void CSky::Draw()
{
    device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, floatBits(starMapLodBias));
    device->SetTexture(0, skyTexture);
    for (D3DSAMPLERSTATETYPE filter : {D3DSAMP_MAGFILTER, D3DSAMP_MINFILTER, D3DSAMP_MIPFILTER})
        device->SetSamplerState(0, filter, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    if (skyMesh)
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
