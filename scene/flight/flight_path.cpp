#include "scene/flight/flight_path.h"

#include "scene/flight/flight_angles.h"
#include "scene/flight/random.h"

#include <algorithm>
#include <cmath>

namespace {

// A random bank for a new segment: 0.05 to 0.15 half-turns.
double randomBank()
{
    return randomDraw() * 0.3 / 32767 / 3 + 0.05;
}

// A longitude speed of either sign but never slow, and never the third of one
// sign in a row, so the path keeps turning back.
double randomLongitudeSpeed(double olderSpeed, double previousSpeed)
{
    for (;;) {
        double v = randomDraw() * 0.004 / 32767 - 0.002;
        if (olderSpeed > 0 && previousSpeed > 0 && v > 0)
            continue;
        if (olderSpeed < 0 && previousSpeed < 0 && v < 0)
            continue;
        if (v > 0.0005 || v < -0.0005)
            return v;
    }
}

} // namespace

void CFlightPath::Reset()
{
    longitude = longitudeSpeed = previousSpeed = olderSpeed = 0;
    segmentTime = segmentLength = latitudeSpeed = 0;
    latitude = (randomDraw() * kLatitudeLimit / 32767) * 0.5 - kLatitudeLimit / 4;
    bankAmount = randomBank();
}

void CFlightPath::Advance(double dt)
{
    double s = segmentLength == 0 ? 0 : segmentTime / segmentLength;
    double ease = std::sin(s * kPi);
    longitude += longitudeSpeed * ease * dt;
    latitude = std::clamp(latitude + ease * latitudeSpeed * dt, -kLatitudeLimit, kLatitudeLimit);

    segmentTime += dt;
    if (segmentTime <= segmentLength)
        return;
    segmentTime = 0;
    int lengthStep = static_cast<int>(static_cast<float>(randomDraw() * 4.95 / 32767));
    segmentLength = lengthStep * 500 + 1000;
    olderSpeed = previousSpeed;
    previousSpeed = longitudeSpeed;
    longitudeSpeed = randomLongitudeSpeed(olderSpeed, previousSpeed);
    double latitudeTarget = (randomDraw() * kLatitudeLimit / 32767) * 2 - kLatitudeLimit;
    latitudeSpeed = (latitudeTarget - latitude) / segmentLength;
    bankAmount = randomBank();
}

void CFlightPath::Sample(D3DXVECTOR3& direction, D3DXVECTOR3& up) const
{
    direction = D3DXVECTOR3(static_cast<float>(std::cos(latitude * kPi) * std::cos(longitude * kPi)),
                            static_cast<float>(std::sin(latitude * kPi)),
                            static_cast<float>(std::sin(longitude * kPi)));

    // The bank swells and fades with the segment. kPi is a little above pi, so
    // the sine dips below zero at the very end; it is held at zero there, where
    // the power would have no real value.
    double s = segmentLength == 0 ? 0 : std::min(segmentTime / (segmentLength - 1), 1.0);
    double ease = std::max(std::sin(s * kPi), 0.0);
    double tilt = std::pow(ease, 1.5) * bankAmount * kPi;

    // Tilt the vertical towards the side the path is turning to.
    double h = heading(direction);
    double side = longitudeSpeed >= 0 ? h - kHalfPi : h + kHalfPi;
    up = D3DXVECTOR3(static_cast<float>(std::sin(side) * std::sin(tilt)), static_cast<float>(std::cos(tilt)),
                     static_cast<float>(std::cos(side) * std::sin(tilt)));
}

float heading(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 horizontal(v.x, 0.0f, v.z);
    D3DXVec3Normalize(&horizontal, &horizontal);
    return std::atan2(horizontal.x, horizontal.z);
}

double headingDegrees(double x, double z)
{
    x = std::clamp(x, -1.0, 1.0);
    if (z >= 0)
        return std::acos(x) * 180 / 3.14159;
    return std::acos(-x) * 180 / 3.14159 + 180;
}
