// How much of the sun shows: the line of sight from the eye to the sun and how
// close it passes to the planet (radius 1, at the origin) sets the ramps that
// grow the halo, the disc and its rays, and the flare as the sun comes out
// from behind the limb.
#pragma once

#include <d3dx9math.h>

// Distance from the planet's centre to the straight line through `eye`
// towards `sun`, in planet radii. Never quite 0, so it stays a usable size.
float sightLineDistance(const D3DXVECTOR3& eye, const D3DXVECTOR3& sun);

struct SunRamps {
    float halo;  // sizes of the rays and the glow
    float flare; // strength of the lens flare
    float clear; // the disc and its rays over the sky
    float hidden; // the halo's alpha while the disc itself is hidden
};

SunRamps sunRamps(float sightDistance);

// The flare's alpha from the cosine between the view direction and the sun's
// direction: only when looking towards the sun, sharply, at most 37.
float flareStrength(float viewCosine, float flareRamp);

// An alpha byte `base` times a ramp, truncated towards zero.
DWORD rampedAlpha(float base, float ramp);
