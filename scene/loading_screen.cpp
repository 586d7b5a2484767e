// One frame of the loading screen: the picture, the bar below it, and a black
// mask over the part of the bar that is not loaded yet.
#include "host/device/device.h"
#include "scene/frame_hook.h"
#include "scene/frame_pacing.h"
#include "scene/overlay_quad.h"
#include "shell/saver/saver.h"

#include <initializer_list>

namespace {

// The two triangles of a loading quad; texture coordinates stay just inside the
// picture's edges.
struct QuadCorner {
    bool right;
    bool top;
    float tu, tv;
};

constexpr QuadCorner loadingCorners[quadVertexCount] = {
    {true, false, 0.99f, 0.99f}, {false, false, 0.0f, 0.99f}, {false, true, 0.0f, 0.01f},
    {true, false, 0.99f, 0.99f}, {false, true, 0.0f, 0.01f},  {true, true, 0.99f, 0.01f},
};

struct LoadingQuad {
    float left, right, halfHeight;
    DWORD colour;
    IDirect3DTexture9* texture;
    float x, y, z;
};

constexpr float barHalfHeight = 0.00375f;

void placeQuad(const LoadingQuad& quad, OverlayVertex (&vertices)[quadVertexCount])
{
    for (UINT i = 0; i < quadVertexCount; ++i) {
        const QuadCorner& corner = loadingCorners[i];
        vertices[i] = {corner.right ? quad.right : quad.left,
                       corner.top ? quad.halfHeight : -quad.halfHeight,
                       0.0f,
                       quad.colour,
                       corner.tu,
                       corner.tv,
                       0.0f,
                       0.0f};
    }
}

} // namespace

void VSaver::drawLoadingScreen(int step)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
    device->BeginScene();

    D3DXMATRIX matrix;
    device->SetTransform(D3DTS_WORLD, D3DXMatrixIdentity(&matrix));
    const D3DXVECTOR3 eye(0, 0, 0), target(0, 0, 1), up(0, 1, 0);
    device->SetTransform(D3DTS_VIEW, D3DXMatrixLookAtLH(&matrix, &eye, &target, &up));

    stateCache.setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    stateCache.setRenderState(D3DRS_ZENABLE, FALSE);
    stateCache.setRenderState(D3DRS_ZWRITEENABLE, FALSE);
    stateCache.setSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    stateCache.setSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetFVF(overlayFvf);

    modulateTextureByColour(stateCache);
    stateCache.setTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    stateCache.setTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    stateCache.setTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);

    const LoadingQuad quads[] = {
        {-0.11f, 0.11f, 0.11f, 0xFFFFFFFF, logoTexture, 0.0f, 0.0f, 0.5f},
        {-0.06f, 0.06f, barHalfHeight, 0xFFFFFFFF, barTexture, 0.0f, -0.12f, 0.5f},
        // The mask reaches left from its right edge, a sixth of the bar for each
        // step still to load; at step 0 it has no width.
        {-2 * (step / 6.0f) * 0.0528f, 0.0f, barHalfHeight, 0xFF000000, nullptr, 0.0536f, -0.12f, 0.5f},
    };
    for (const LoadingQuad& quad : quads) {
        OverlayVertex vertices[quadVertexCount];
        placeQuad(quad, vertices);
        if (!writeQuad(vertices, D3DLOCK_DISCARD))
            break;
        device->SetTexture(0, quad.texture);
        drawQuadAt(quad.x, quad.y, quad.z);
    }

    stateCache.setRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    // The frame is shown before the next step loads: the program sleeps
    // while the device draws it and takes what came before, rather than
    // spinning in the next load's first lock.
    frameHook().loadingFramePresented(step);
    waitForDevice();
}
