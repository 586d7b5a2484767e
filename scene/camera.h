// The scene camera: where it is, what it looks at and how wide it sees, and the
// view, projection and view-projection matrices that the planet's shaders read.
#pragma once

#include <d3dx9math.h>

class CCamera {
public:
    virtual ~CCamera();

    // The scene assembly sets every field right after creating the camera.
    D3DXVECTOR3 eye, target, up;
    float aspect, farPlane, nearPlane, fovY;
    bool dirty; // the matrices no longer match the fields
    D3DXMATRIX view, projection, viewProjection;

    void SetView(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& up);
    void SetFovY(float fovY);
    void SetAspect(float aspect);
    // Recomputes the three matrices (left-handed) when they are out of date.
    void Update();
};
