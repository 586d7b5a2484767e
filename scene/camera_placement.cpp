#include "scene/camera_placement.h"

namespace {

constexpr int kWarmUpSteps = 200;
constexpr float kFovY = 0.7853982f; // pi / 4

} // namespace

void advanceFlight(CFlightPath& path, double dt, bool firstFrame, D3DXVECTOR3& W, D3DXVECTOR3& U)
{
    if (firstFrame) {
        for (int step = 0; step < kWarmUpSteps; ++step)
            path.Advance(dt);
    }
    path.Advance(dt);
    D3DXVECTOR3 direction;
    path.Sample(direction, U);
    D3DXVec3Normalize(&W, &direction);
}

void placeCamera(CCamera& camera, const CameraDrift& drift, const D3DXVECTOR3& W, const D3DXVECTOR3& U)
{
    float k = drift.TargetScale();
    camera.SetView(-drift.zoomDistance * W, D3DXVECTOR3(k * drift.swayX, k * drift.swayY, 0.0f), U);
    camera.SetFovY(kFovY);
    camera.Update();
}
