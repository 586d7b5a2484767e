#include "scene/overlay_quad.h"

#include "host/device/device.h"
#include "host/device/device_state_cache.h"

#include <cstring>
#include <initializer_list>

IDirect3DVertexBuffer9* quadVertexBuffer = nullptr;

bool createQuadVertexBuffer()
{
    return SUCCEEDED(device->CreateVertexBuffer(quadBufferBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, overlayFvf,
                                                D3DPOOL_SYSTEMMEM, &quadVertexBuffer, nullptr));
}

bool writeQuad(const OverlayVertex (&vertices)[quadVertexCount], DWORD lockFlags)
{
    void* data = nullptr;
    if (!quadVertexBuffer || FAILED(quadVertexBuffer->Lock(0, quadBufferBytes, &data, lockFlags)) || !data)
        return false;
    std::memcpy(data, vertices, quadBufferBytes);
    quadVertexBuffer->Unlock();
    device->SetStreamSource(0, quadVertexBuffer, 0, sizeof(OverlayVertex));
    return true;
}

void drawQuadAt(float x, float y, float z)
{
    matrixStack->Push();
    matrixStack->Translate(x, y, z);
    device->SetTransform(D3DTS_WORLD, matrixStack->GetTop());
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
    matrixStack->Pop();
}

void modulateTextureByColour(DeviceStateCache& cache)
{
    for (D3DTEXTURESTAGESTATETYPE type : {D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2})
        cache.forgetTextureStageState(0, type);
    cache.setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    cache.setTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    cache.setTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
}
