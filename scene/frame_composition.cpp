// One frame of the running scene: device check, flight, sky, planet, sun, the
// fade from black, present.
#include "camera_placement.h"
#include "device.h"
#include "flight_path.h"
#include "overlay_quad.h"
#include "planet.h"
#include "random.h"
#include "saver.h"
#include "scene_objects.h"
#include "sky.h"
#include "sun.h"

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

    drift.StepDistance(dt);
    drift.StepSway(dt);
    D3DXVECTOR3 W, U;
    advanceFlight(flightPath, dt, firstFrame, W, U);
    if (firstFrame) {
        sunAngle = firstSunAngle(W);
        firstFrame = false;
    } else {
        sunAngle -= static_cast<float>(dt * sunDriftPerTick);
    }

    // The sky, seen from far out along the flight direction, behind everything.
    stateCache.setRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    stateCache.setRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    stateCache.setRenderState(D3DRS_ZENABLE, FALSE);
    stateCache.setRenderState(D3DRS_ZWRITEENABLE, FALSE);
    setSkyProjection(screenWidth, screenHeight);
    setView(-99.0f * W, D3DXVECTOR3(0, 0, 0), U);
    if (sky)
        sky->Draw();

    setSceneProjection(screenWidth, screenHeight);
    stateCache.setRenderState(D3DRS_ZWRITEENABLE, TRUE);
    stateCache.setRenderState(D3DRS_ZENABLE, TRUE);
    stateCache.setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetFVF(overlayFvf);
    modulateTextureByColour(stateCache);
    stateCache.setTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    stateCache.setTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    stateCache.setTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);

    placeCamera(*camera, drift, W, U);
    const D3DXVECTOR3 eye = camera->eye;
    const D3DXVECTOR3 target = camera->target;
    D3DXVECTOR3 forward = target - eye;
    D3DXVec3Normalize(&forward, &forward);
    const D3DXVECTOR3 vertical(0, 1, 0);
    D3DXVECTOR3 side;
    D3DXVec3Cross(&side, &forward, &vertical);
    D3DXVec3Cross(&viewUp, &side, &forward);
    D3DXVECTOR3 back = eye - target;
    D3DXVec3Normalize(&viewBack, &back);
    viewEye = eye;
    viewTarget = target;

    // The planet.
    setView(eye, target, U);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    if (planet)
        planet->Draw(drift.zoomDistance);

    // The sun.
    device->SetTexture(1, nullptr);
    stateCache.setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    setView(eye, target, U);
    if (sun)
        sun->Draw(sunAngle, target - eye, 0.6f - drift.zoomDistance / 35);

    // Screen overlays.
    stateCache.setRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    stateCache.setSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    stateCache.setSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    stateCache.setTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTransform(D3DTS_WORLD, matrixStack->GetTop());
    setView(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0));
    device->SetTexture(1, nullptr);
    stateCache.setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    stateCache.setSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    stateCache.setSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    stateCache.setRenderState(D3DRS_ZENABLE, FALSE);
    device->SetFVF(overlayFvf);
    stateCache.setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    stateCache.setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    // The fade from black: fourteen frames, whatever their duration.
    if (fadeLevel > 0.0f) {
        stateCache.setRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetTexture(0, nullptr);
        OverlayVertex vertices[quadVertexCount] = {};
        const DWORD colour = fadeColour(fadeLevel);
        for (UINT i = 0; i < quadVertexCount; ++i) {
            vertices[i].x = fadeCorners[i][0];
            vertices[i].y = fadeCorners[i][1];
            vertices[i].z = 0.5f;
            vertices[i].colour = colour;
        }
        if (writeQuad(vertices, 0)) {
            drawQuadAt(0.0f, 0.0f, 1.0f);
            fadeLevel -= fadeStepPerFrame;
        }
    }

    stateCache.setRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    stateCache.setRenderState(D3DRS_ZENABLE, TRUE);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}
