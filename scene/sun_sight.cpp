#include "scene/sun_sight.h"

#include <cmath>

namespace {

float ramp(float d, float start, float origin, float width, float end)
{
    if (d < start)
        return 0.0f;
    if (d > end)
        return 1.0f;
    return (d - origin) / width;
}

} // namespace

float sightLineDistance(const D3DXVECTOR3& eye, const D3DXVECTOR3& sun)
{
    const float l = D3DXVec3Length(&eye);
    D3DXVECTOR3 towardsSun = sun - eye;
    D3DXVec3Normalize(&towardsSun, &towardsSun);
    D3DXVECTOR3 towardsCentre = -eye;
    D3DXVec3Normalize(&towardsCentre, &towardsCentre);
    const float g = D3DXVec3Dot(&towardsSun, &towardsCentre);
    float q = l * l - (g * l) * (g * l);
    if (q < 1e-7f)
        q = 1e-7f;
    return std::sqrt(q);
}

SunRamps sunRamps(float d)
{
    SunRamps ramps;
    ramps.halo = ramp(d, 0.77f, 0.7699999f, 0.18f, 0.95f);
    ramps.flare = ramp(d, 0.818f, 0.818f, 0.142f, 0.96f);
    ramps.clear = ramp(d, 1.003f, 1.003f, 0.03f, 1.033f);
    ramps.hidden = 1.3f - ramps.clear;
    if (ramps.hidden > 1.0f)
        ramps.hidden = 1.0f;
    return ramps;
}

float flareStrength(float viewCosine, float flareRamp)
{
    const float c = viewCosine < 0.0f ? 0.0f : viewCosine;
    float strength = std::pow(c, 14.0f) * 70.0f * flareRamp;
    return strength > 37.0f ? 37.0f : strength;
}

DWORD rampedAlpha(float base, float ramp)
{
    return static_cast<DWORD>(base * ramp);
}
