#include "scene/planet_cover.h"

#include <cmath>
#include <initializer_list>

namespace {

// Whether the ray from `eye` along `direction` meets the sphere of
// `planetInnerRadius` at the origin ahead of the eye.
bool rayMeetsPlanet(const D3DXVECTOR3& eye, const D3DXVECTOR3& direction)
{
    const float along = -D3DXVec3Dot(&eye, &direction) / D3DXVec3LengthSq(&direction);
    if (!(along > 0.0f))
        return false;
    const D3DXVECTOR3 closest = eye + along * direction;
    return D3DXVec3LengthSq(&closest) < planetInnerRadius * planetInnerRadius;
}

} // namespace

void viewCornerRays(const CCamera& camera, D3DXVECTOR3 corners[4])
{
    // The view's axes as a left-handed look-at builds them.
    D3DXVECTOR3 forward = camera.target - camera.eye, side, up;
    D3DXVec3Normalize(&forward, &forward);
    D3DXVec3Cross(&side, &camera.up, &forward);
    D3DXVec3Normalize(&side, &side);
    D3DXVec3Cross(&up, &forward, &side);
    const float halfHeight = std::tan(camera.fovY / 2);
    const float halfWidth = halfHeight * camera.aspect;
    int corner = 0;
    for (float x : {-halfWidth, halfWidth})
        for (float y : {-halfHeight, halfHeight})
            corners[corner++] = forward + x * side + y * up;
}

bool planetCoversView(const CCamera& camera)
{
    D3DXVECTOR3 corners[4];
    viewCornerRays(camera, corners);
    for (const D3DXVECTOR3& corner : corners)
        if (!rayMeetsPlanet(camera.eye, corner))
            return false;
    return true;
}
