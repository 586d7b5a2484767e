#include "tests/support/program_quad.h"

#include "tests/support/test_device.h"

#include <gtest/gtest.h>

IDirect3DTexture9* solidTexture(IDirect3DDevice9* device, D3DCOLOR colour)
{
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked;
    if (!texture || FAILED(texture->LockRect(0, &locked, nullptr, 0)))
        return texture;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] = colour;
    texture->UnlockRect(0);
    return texture;
}

DWORD drawProgramQuad(IDirect3DDevice9* device, IDirect3DVertexDeclaration9* declaration,
                      const std::vector<uint32_t>& vertexCode, const std::vector<uint32_t>& pixelCode,
                      const void* quad, UINT stride, D3DCOLOR background)
{
    IDirect3DVertexShader9* vertexShader = nullptr;
    IDirect3DPixelShader9* pixelShader = nullptr;
    EXPECT_EQ(device->CreateVertexShader(reinterpret_cast<const DWORD*>(vertexCode.data()), &vertexShader), D3D_OK);
    EXPECT_EQ(device->CreatePixelShader(reinterpret_cast<const DWORD*>(pixelCode.data()), &pixelShader), D3D_OK);
    DWORD centre = 0xDEADBEEF;
    if (vertexShader && pixelShader && declaration) {
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetVertexDeclaration(declaration);
        device->SetVertexShader(vertexShader);
        device->SetPixelShader(pixelShader);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
        device->BeginScene();
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, stride);
        device->EndScene();
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
        centre = backBufferCentre(device);
    }
    if (vertexShader)
        vertexShader->Release();
    if (pixelShader)
        pixelShader->Release();
    return centre;
}
