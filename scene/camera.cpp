#include "scene/camera.h"

CCamera::~CCamera() = default;

void CCamera::SetView(const D3DXVECTOR3& newEye, const D3DXVECTOR3& newTarget, const D3DXVECTOR3& newUp)
{
    eye = newEye;
    target = newTarget;
    up = newUp;
    dirty = true;
}

void CCamera::SetFovY(float newFovY)
{
    fovY = newFovY;
    dirty = true;
}

void CCamera::SetAspect(float newAspect)
{
    aspect = newAspect;
    dirty = true;
}

void CCamera::Update()
{
    if (!dirty)
        return;
    dirty = false;
    D3DXMatrixPerspectiveFovLH(&projection, fovY, aspect, nearPlane, farPlane);
    D3DXMatrixLookAtLH(&view, &eye, &target, &up);
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
}
