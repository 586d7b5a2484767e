// The bench itself: a device renders under Wine and the oracle loads.
#include "tests/support/test_device.h"

#include <d3dx9math.h>
#include <gtest/gtest.h>

TEST(TestBench, DeviceClearsAndReadsBack)
{
    TestDevice device(64, 32);
    ASSERT_TRUE(device);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(10, 200, 30), 1.0f, 0), D3D_OK);

    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* copy = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    ASSERT_EQ(device->CreateOffscreenPlainSurface(64, 32, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                                  nullptr),
              D3D_OK);
    ASSERT_EQ(device->GetRenderTargetData(backBuffer, copy), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    DWORD pixel = static_cast<const DWORD*>(locked.pBits)[5] & 0xFFFFFF;
    copy->UnlockRect();
    copy->Release();
    backBuffer->Release();
    EXPECT_EQ(pixel, 0x0AC81Eu);
}

TEST(TestBench, WineD3dxOracleLoads)
{
    ASSERT_NE(wineD3dx(), nullptr);
    auto identity = reinterpret_cast<D3DXMATRIX*(WINAPI*)(D3DXMATRIX*, FLOAT)>(
        reinterpret_cast<void*>(GetProcAddress(wineD3dx(), "D3DXMatrixRotationY")));
    ASSERT_NE(identity, nullptr);
    D3DXMATRIX m;
    identity(&m, 0.0f);
    EXPECT_FLOAT_EQ(m._11, 1.0f);
    EXPECT_FLOAT_EQ(m._13, 0.0f);
}
