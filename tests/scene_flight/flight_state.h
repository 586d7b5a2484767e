// Helpers for the flight tests: every field of the flight state as one array to
// compare whole states, and the frame times of a long run.
#pragma once

#include "scene/flight/camera_drift.h"
#include "scene/flight/flight_path.h"

#include <array>
#include <random>

inline std::array<double, 9> fieldsOf(const CFlightPath& p)
{
    return {p.longitude, p.longitudeSpeed, p.previousSpeed, p.olderSpeed, p.segmentTime,
            p.segmentLength, p.latitude, p.latitudeSpeed, p.bankAmount};
}

inline std::array<float, 13> fieldsOf(const CameraDrift& d)
{
    return {d.zoomDistance, d.zoomTarget, d.zoomElapsed, d.zoomTimeLeft, d.zoomRate,
            d.swayX, d.swayY, d.swayTargetX, d.swayTargetY, d.swayElapsed, d.swayTimeLeft,
            d.swayRateX, d.swayRateY};
}

// Frame times in (0, 1] ticks, from a generator of their own so that they draw
// nothing from the scene's.
class FrameTimes {
public:
    explicit FrameTimes(unsigned seed) : engine_(seed) {}
    double next() { return 1.0 - std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

private:
    std::mt19937 engine_;
};
