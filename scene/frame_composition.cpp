// One frame of the running scene: device check, flight, the planet's surface,
// the sky where the surface leaves it showing, the atmosphere, the sun, the
// fade from black, present.
#include "host/device/device.h"
#include "scene/camera_placement.h"
#include "scene/flight/flight_path.h"
#include "scene/flight/random.h"
#include "scene/frame_hook.h"
#include "scene/frame_pacing.h"
#include "scene/overlay_quad.h"
#include "scene/planet.h"
#include "scene/planet_cover.h"
#include "scene/scene_objects.h"
#include "scene/sky.h"
#include "scene/sun.h"
#include "shell/saver/saver.h"

#include <initializer_list>

float sunAngle = 0.0f;
bool firstFrame = true;

namespace {

constexpr float sunDriftPerTick = 0.0011f;
constexpr float fadeStepPerFrame = 0.075f;

// The fade quad covers the whole view at depth 0.5 in front of the camera.
constexpr float fadeCorners[quadVertexCount][2] = {
    {1.3f, -1.0f}, {-1.3f, -1.0f}, {-1.3f, 1.0f}, {-1.3f, 1.0f}, {1.3f, -1.0f}, {1.3f, 1.0f},
};

void setView(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& up)
{
    D3DXMATRIX view;
    device->SetTransform(D3DTS_VIEW, D3DXMatrixLookAtLH(&view, &eye, &target, &up));
}

// The sun starts somewhere within 120 degrees of the camera's own bearing
// around the planet.
float firstSunAngle(const D3DXVECTOR3& W)
{
    D3DXVECTOR3 q(-W.x, 0.0f, -W.z);
    D3DXVec3Normalize(&q, &q);
    const double bearing = headingDegrees(q.x, q.z);
    return static_cast<float>((randomDraw() * 240.0 / 32767 + (bearing - 120)) * 3.14159 / 180);
}

DWORD fadeColour(float level)
{
    int alpha = static_cast<int>(level * 255);
    alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
    return static_cast<DWORD>(alpha) << 24;
}

} // namespace

void VSaver::setSkyProjection(WORD width, WORD height)
{
    if (!device)
        return;
    D3DXMATRIX matrix;
    device->SetTransform(D3DTS_WORLD, D3DXMatrixIdentity(&matrix));
    aspectRatio = static_cast<float>(width) / (height == 0 ? 1 : height);
    D3DXMatrixPerspectiveFovLH(&matrix, 1.2566371f, aspectRatio, 0.01f, 300.0f);
    device->SetTransform(D3DTS_PROJECTION, &matrix);
}

namespace {

// The camera moves on: the drift, the flight, and the sun drifting round.
void advanceCamera(VSaver& saver, double dt, D3DXVECTOR3& W, D3DXVECTOR3& U)
{
    saver.drift.StepDistance(dt);
    saver.drift.StepSway(dt);
    advanceFlight(saver.flightPath, dt, firstFrame, W, U);
    frameHook().flightAdvanced(W, U);
    if (firstFrame) {
        sunAngle = firstSunAngle(W);
        firstFrame = false;
    } else {
        sunAngle -= static_cast<float>(dt * sunDriftPerTick);
    }
}

// Places the camera and keeps its frame of reference for the sun's sprites.
void placeView(VSaver& saver, const D3DXVECTOR3& W, const D3DXVECTOR3& U)
{
    placeCamera(*camera, saver.drift, W, U);
    const D3DXVECTOR3 eye = camera->eye;
    const D3DXVECTOR3 target = camera->target;
    D3DXVECTOR3 forward = target - eye;
    D3DXVec3Normalize(&forward, &forward);
    const D3DXVECTOR3 vertical(0, 1, 0);
    D3DXVECTOR3 side;
    D3DXVec3Cross(&side, &forward, &vertical);
    D3DXVec3Cross(&saver.viewUp, &side, &forward);
    D3DXVECTOR3 back = eye - target;
    D3DXVec3Normalize(&saver.viewBack, &back);
    saver.viewEye = eye;
    saver.viewTarget = target;
}

// The planet's lit surface, depth written. Blending is set on the device
// itself: the planet's own passes change it behind the cache.
void surfacePass(VSaver& saver, const D3DXVECTOR3& U)
{
    DeviceStateCache& cache = saver.stateCache;
    saver.setSceneProjection(saver.screenWidth, saver.screenHeight);
    cache.setRenderState(D3DRS_ZWRITEENABLE, TRUE);
    cache.setRenderState(D3DRS_ZENABLE, TRUE);
    cache.setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetFVF(overlayFvf);
    modulateTextureByColour(cache);
    cache.setTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    cache.setTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    cache.setTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    setView(camera->eye, camera->target, U);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    if (saver.planet)
        saver.planet->DrawSurface(saver.drift.zoomDistance);
}

// The sky, seen from far out along the flight direction, behind everything:
// drawn after the surface and tested against its depth, so the pixels the
// planet covers are never shaded twice; left out when the planet covers the
// whole view, where its triangles would cost the rasteriser and show nowhere.
// The sky writes no depth. The depth function is set on the device itself:
// the sun changes it behind the cache.
void skyPass(VSaver& saver, const D3DXVECTOR3& W, const D3DXVECTOR3& U)
{
    DeviceStateCache& cache = saver.stateCache;
    device->SetTexture(1, nullptr);
    cache.setRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    cache.setRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    cache.setRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    cache.setRenderState(D3DRS_ZWRITEENABLE, FALSE);
    saver.setSkyProjection(saver.screenWidth, saver.screenHeight);
    setView(-99.0f * W, D3DXVECTOR3(0, 0, 0), U);
    if (saver.sky)
        saver.sky->Draw(planetCoversView(*camera));
}

// The atmosphere shell, blended over the surface and the sky at the limb.
void atmospherePass(VSaver& saver)
{
    saver.stateCache.setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    if (saver.planet)
        saver.planet->DrawAtmosphere(saver.drift.zoomDistance);
}

// The sun's brightness, which also scales its sprites: the nearer the camera
// is to the planet, the brighter and larger the sun.
float sunBrightness(float zoomDistance) { return 0.6f - zoomDistance / 35; }

// The sun's sprites and its flare. Set on the device itself, as the sun's own
// drawing does.
void sunPass(VSaver& saver, const D3DXVECTOR3& U)
{
    saver.setSceneProjection(saver.screenWidth, saver.screenHeight);
    saver.stateCache.setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    setView(camera->eye, camera->target, U);
    if (saver.sun)
        saver.sun->Draw(sunAngle, camera->target - camera->eye, sunBrightness(saver.drift.zoomDistance));
}

// Screen overlays: untextured or linearly filtered quads in front of
// everything, blended by their alpha.
void overlayPass(VSaver& saver)
{
    DeviceStateCache& cache = saver.stateCache;
    cache.setRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    cache.setSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    cache.setSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    cache.setTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTransform(D3DTS_WORLD, matrixStack->GetTop());
    setView(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0));
    device->SetTexture(1, nullptr);
    cache.setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    cache.setSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    cache.setSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    cache.setRenderState(D3DRS_ZENABLE, FALSE);
    device->SetFVF(overlayFvf);
    cache.setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    cache.setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// The fade from black: fourteen frames, whatever their duration.
void fadeStep(VSaver& saver)
{
    if (!(saver.fadeLevel > 0.0f))
        return;
    saver.stateCache.setRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetTexture(0, nullptr);
    OverlayVertex vertices[quadVertexCount] = {};
    const DWORD colour = fadeColour(saver.fadeLevel);
    for (UINT i = 0; i < quadVertexCount; ++i) {
        vertices[i].x = fadeCorners[i][0];
        vertices[i].y = fadeCorners[i][1];
        vertices[i].z = 0.5f;
        vertices[i].colour = colour;
    }
    if (writeQuad(vertices, D3DLOCK_DISCARD)) {
        drawQuadAt(0.0f, 0.0f, 1.0f);
        saver.fadeLevel -= fadeStepPerFrame;
    }
}

// The frame ends; it is shown once the device has drawn the one before, so
// the program never runs more than a frame ahead of the device.
void endFrame(VSaver& saver)
{
    saver.stateCache.setRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    saver.stateCache.setRenderState(D3DRS_ZENABLE, TRUE);
    device->EndScene();
    waitForPreviousFrame();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    markFrameEnd();
}

} // namespace

void VSaver::composeFrame(double dt)
{
    if (FAILED(device->TestCooperativeLevel())) {
        stop();
        return;
    }
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
    device->BeginScene();
    D3DXMATRIX identity;
    device->SetTransform(D3DTS_WORLD, D3DXMatrixIdentity(&identity));

    D3DXVECTOR3 W, U;
    advanceCamera(*this, dt, W, U);
    placeView(*this, W, U);
    surfacePass(*this, U);
    startDrawing();
    skyPass(*this, W, U);
    atmospherePass(*this);
    sunPass(*this, U);
    overlayPass(*this);
    fadeStep(*this);
    endFrame(*this);
}
