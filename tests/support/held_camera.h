// Holds the running scene still: the camera at a chosen distance looking at
// the planet along a fixed direction, no sway, and the sun placed so that the
// line from the eye towards it passes the planet's centre at a chosen
// distance, or stands behind the camera. The held-moment frames and the frame
// benchmark hold the scene this way; both turn the flight, through their frame
// hook, so that it keeps `heldFlightDirection` while a view is held.
#pragma once

#include "scene/frame_hook.h"
#include "shell/saver/saver.h"

#include <d3dx9math.h>

// The sun's line of sight for a sun behind the camera.
constexpr float sunBehindCamera = -1.0f;

struct HeldView {
    const char* name;
    float distance;  // of the camera from the planet's centre
    float sightLine; // the sun's line of sight from the centre (planet radii), or sunBehindCamera
};

// The camera looks along this direction, a little from above the sun's plane.
extern const D3DXVECTOR3 heldFlightDirection;

// Holds the camera's distance and sway and places the sun for `view`.
void holdView(VSaver& saver, const HeldView& view);

// Turns the flight's direction and up vector to the held ones.
void holdFlight(D3DXVECTOR3& W, D3DXVECTOR3& U);

// A frame hook that keeps the flight on `heldFlightDirection` while it holds a view.
class HoldingFrameHook : public FrameHook {
public:
    void flightAdvanced(D3DXVECTOR3& W, D3DXVECTOR3& U) override
    {
        if (holding_)
            holdFlight(W, U);
    }

protected:
    // Holds `view` from the coming frame on, until letGo.
    void hold(VSaver& saver, const HeldView& view)
    {
        holding_ = true;
        holdView(saver, view);
    }
    void letGo() { holding_ = false; }

private:
    bool holding_ = false;
};
