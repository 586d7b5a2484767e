// One frame of the planet: the surface pass, then (after the sky, drawn only
// where the surface left it showing) the atmosphere shell blended over both
// just outside the limb. Every state is set on the device itself; the caller
// has set depth testing, counter-clockwise culling and source-alpha blending
// for each pass.
#include "scene/planet.h"

#include "d3dx/com_release.h"
#include "d3dx/float_bits.h"
#include "host/device/device.h"
#include "scene/scene_objects.h"

#include <cmath>

namespace {

constexpr float colorMapBias = -0.7999f;
constexpr float normalMapBias = -0.6999f;
constexpr float shellScale = 1.01f;

void setAddressing(DWORD sampler, D3DTEXTUREADDRESS mode)
{
    device->SetSamplerState(sampler, D3DSAMP_ADDRESSU, mode);
    device->SetSamplerState(sampler, D3DSAMP_ADDRESSV, mode);
}

void setConstant(UINT index, float x, float y, float z, float w)
{
    const float value[4] = {x, y, z, w};
    device->SetVertexShaderConstantF(index, value, 1);
}

// Towards the sun, in the horizontal plane: x is the world x, y the world z.
D3DXVECTOR4 lightTowardsSun()
{
    D3DXVECTOR4 light(std::cos(sunAngle), std::sin(sunAngle), 0, 0);
    D3DXVec4Normalize(&light, &light);
    return light;
}

} // namespace

float glowExponent(float distance)
{
    if (distance <= 4.25f) {
        const float share = (distance - 1.5f) / 2.75f;
        return share * 50 + 10;
    }
    const float share = (distance - 4.25f) / 2.75f;
    return share * 140 + 60;
}

void CPlanet::DrawSurface(float distance)
{
    if (!mesh || !vertexDeclaration)
        return;
    device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, floatBits(colorMapBias));
    device->SetSamplerState(1, D3DSAMP_MIPMAPLODBIAS, floatBits(normalMapBias));
    device->SetTexture(0, colorMap);
    device->SetTexture(1, normalMap);
    setAddressing(0, D3DTADDRESS_CLAMP);
    setAddressing(1, D3DTADDRESS_CLAMP);
    device->SetVertexDeclaration(vertexDeclaration);

    const D3DXVECTOR3& eye = camera->eye;
    const D3DXVECTOR3& target = camera->target;
    setConstant(0, eye.x, eye.y, eye.z, 1);
    setConstant(2, target.x, target.y, target.z, glowExponent(distance));
    const D3DXVECTOR4 light = lightTowardsSun();
    setConstant(1, light.x, light.y, 0, 0);
    device->SetVertexShaderConstantF(4, &camera->viewProjection.m[0][0], 4);

    // A pass whose programs or maps could not be made is skipped.
    if (surfaceVertexShader && surfacePixelShader && colorMap && normalMap) {
        device->SetVertexShader(surfaceVertexShader);
        device->SetPixelShader(surfacePixelShader);
        mesh->DrawSubset(0);
    }
    // What is drawn between the two passes is drawn by the fixed pipeline.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
}

void CPlanet::DrawAtmosphere(float distance)
{
    if (!mesh || !vertexDeclaration)
        return;
    const D3DXVECTOR4 light = lightTowardsSun();
    setConstant(1, light.x, light.y, shellScale, 0);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetTexture(0, nullptr);
    device->SetVertexDeclaration(vertexDeclaration);
    if (atmosphereVertexShader && atmospherePixelShader) {
        device->SetVertexShader(atmosphereVertexShader);
        device->SetPixelShader(atmospherePixelShader);
        DrawShell(distance);
    }

    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    for (DWORD sampler = 0; sampler < 4; ++sampler)
        setAddressing(sampler, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, 0);
}

// Only the runs of the shell's faces that can move a pixel by half a level
// are drawn, each straight from the mesh's own buffers: nothing is written
// per frame, so no draw waits for the device (a buffer locked every frame
// makes the device catch up first, or, refilled with a discard, take a large
// block of memory of its own). The bound takes what lies under the disc to be
// the lit surface, so the shell is drawn whole when the surface pass was not.
void CPlanet::DrawShell(float distance)
{
    const bool surfaceDrawn = surfaceVertexShader && surfacePixelShader && colorMap && normalMap;
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* faces = nullptr;
    if (!surfaceDrawn || !atmosphereReach.ready() || FAILED(mesh->GetVertexBuffer(&vertices)) ||
        FAILED(mesh->GetIndexBuffer(&faces))) {
        releaseAndClear(vertices);
        mesh->DrawSubset(0);
        return;
    }
    const D3DXVECTOR4 light = lightTowardsSun();
    device->SetStreamSource(0, vertices, 0, mesh->GetNumBytesPerVertex());
    device->SetIndices(faces);
    for (const AtmosphereReach::Run& run :
         atmosphereReach.keptFaces(*camera, light.x, light.y, glowExponent(distance)))
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, mesh->GetNumVertices(), 3 * run.first, run.count);
    vertices->Release();
    faces->Release();
}
