// Whether the planet's surface covers the whole view: then nothing behind it
// (the sky) can show, and drawing it only shades pixels the depth test throws
// away.
#pragma once

#include "scene/camera.h"

// The distance from the centre of the planet mesh's face nearest to it: every
// face of the latitude-longitude sphere lies at least this far out, so a ray
// that meets the sphere of this radius meets the mesh's surface.
constexpr float planetInnerRadius = 0.9993f;

// The directions of the rays through the four corners of `camera`'s view.
void viewCornerRays(const CCamera& camera, D3DXVECTOR3 corners[4]);

// True when the rays through the four corners of `camera`'s view all meet the
// sphere of `planetInnerRadius` in front of the eye. The planet's outline on
// the screen is convex, so holding the corners it holds every pixel between.
bool planetCoversView(const CCamera& camera);
