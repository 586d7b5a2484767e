#include "tests/support/held_camera.h"

#include "scene/flight/camera_drift.h"
#include "scene/scene_objects.h"

#include <cmath>

const D3DXVECTOR3 heldFlightDirection(0.0f, -0.12f, 0.99277f);

namespace {

float sunAngleFor(const HeldView& view, const D3DXVECTOR3& eye)
{
    // The sun is 50 away in the horizontal plane; look for the angle whose
    // line of sight from the eye passes the centre at the wanted distance.
    const float eyeDistance = D3DXVec3Length(&eye);
    const float wanted = view.sightLine == sunBehindCamera
                             ? 3.14159f
                             : std::asin(std::fmin(view.sightLine / eyeDistance, 1.0f));
    D3DXVECTOR3 towardsCentre = -eye;
    D3DXVec3Normalize(&towardsCentre, &towardsCentre);
    float best = 0.0f, bestError = 1e9f;
    for (int step = 0; step < 20000; ++step) {
        const float angle = step * 6.2831853f / 20000;
        D3DXVECTOR3 towardsSun = D3DXVECTOR3(50.0f * std::cos(angle), 0.0f, 50.0f * std::sin(angle)) - eye;
        D3DXVec3Normalize(&towardsSun, &towardsSun);
        const float error = std::fabs(std::acos(std::fmax(-1.0f, std::fmin(1.0f, D3DXVec3Dot(&towardsSun,
                                                                                             &towardsCentre)))) -
                                      wanted);
        if (error < bestError) {
            bestError = error;
            best = angle;
        }
    }
    return best;
}

} // namespace

void holdView(VSaver& saver, const HeldView& view)
{
    CameraDrift& drift = saver.drift;
    drift.zoomDistance = drift.zoomTarget = view.distance;
    drift.zoomRate = 0;
    drift.zoomTimeLeft = 1e6f;
    drift.swayX = drift.swayY = 0;
    drift.swayRateX = drift.swayRateY = 0;
    drift.swayTimeLeft = 1e6f;
    // The search takes a few milliseconds of the main thread: once a view, not
    // in every timed frame.
    static HeldView searched = {nullptr, 0.0f, 0.0f};
    static float angle = 0.0f;
    if (searched.distance != view.distance || searched.sightLine != view.sightLine) {
        angle = sunAngleFor(view, -view.distance * heldFlightDirection);
        searched = view;
    }
    sunAngle = angle;
}

void holdFlight(D3DXVECTOR3& W, D3DXVECTOR3& U)
{
    D3DXVec3Normalize(&W, &heldFlightDirection);
    U = D3DXVECTOR3(0, 1, 0);
}
