// The direction the camera looks from: a point wandering over a sphere in eased
// segments of random length, with an up vector that banks into the turn.
// Angles are in half-turns (times the flight's own kPi gives radians); times are in ticks.
#pragma once

#include <d3dx9math.h>

class CFlightPath {
public:
    double longitude = 0, longitudeSpeed = 0, previousSpeed = 0, olderSpeed = 0;
    double segmentTime = 0, segmentLength = 0, latitude = 0, latitudeSpeed = 0, bankAmount = 0;

    // Back to rest with a random latitude and bank; two draws. With no segment
    // set, the next Advance starts one at once.
    void Reset();
    // Moves along the current segment by dt ticks, starting a new random segment
    // when it is over.
    void Advance(double dt);
    // The direction (not of unit length) and the banked up vector of this moment.
    void Sample(D3DXVECTOR3& direction, D3DXVECTOR3& up) const;
};

// The bearing of v around the vertical axis in radians: atan2(x, z) of its
// normalised horizontal part.
float heading(const D3DXVECTOR3& v);

// The bearing of the horizontal direction (x, z) in degrees, 0 to 360, counted
// from +x towards +z; x is clamped to [-1, 1].
double headingDegrees(double x, double z);
