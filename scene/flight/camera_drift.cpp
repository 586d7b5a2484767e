#include "scene/flight/camera_drift.h"

#include "scene/flight/random.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// A frame never spends more than this many candidates on a new target; the last
// one is taken when none fits. Zero means no limit (the start-up choices).
constexpr int kFrameAttempts = 201;
constexpr int kNoLimit = 0;

// A target distance is accepted when the step to it from the current distance is
// at least minStep and less than maxStep long, either way; the band also sets
// how slowly the segment runs.
struct DistanceBand {
    float above; // the band holds distances above this
    double minStep, maxStep;
    float durationScale;
};

constexpr float kBottom = -std::numeric_limits<float>::infinity();

// Far out only big steps, close in only small ones.
constexpr DistanceBand kSegmentBands[] = {
    {4.0f, 2.5, 5.0, 1.0f},
    {2.5f, 1.5, 3.5, 1.5f},
    {kBottom, 0.5, 2.5, 2.0f},
};

// The first segment starts between 1.9 and 2.9 and has bands of its own.
constexpr DistanceBand kStartBands[] = {
    {2.25f, 1.5, 3.0, 1.5f},
    {kBottom, 0.5, 1.5, 2.0f},
};

template <std::size_t N>
const DistanceBand& bandOf(const DistanceBand (&bands)[N], float distance)
{
    for (const DistanceBand& band : bands) {
        if (distance > band.above)
            return band;
    }
    return bands[N - 1];
}

// Where later targets fall: a random fraction u picks one of four ranges, which
// together cover 1.4 to 5.0. u never equals a limit exactly.
struct TargetRange {
    double upTo, width, start;
};

constexpr TargetRange kTargetRanges[] = {
    {0.25, 0.35, 1.4},
    {0.5, 0.5, 1.75},
    {0.8, 1.0, 2.25},
    {1.0, 1.75, 3.25},
};

float drawSegmentTarget()
{
    // A random number of draws is skipped first.
    for (int skip = randomDraw() * 30 / 32767; skip > 0; --skip)
        randomDraw();
    float u = static_cast<float>(randomFraction());
    const TargetRange* range = kTargetRanges;
    while (u > range->upTo)
        ++range;
    return static_cast<float>(randomFraction() * range->width + range->start);
}

float drawStartTarget()
{
    return static_cast<float>(randomFraction() * 3.6 + 1.4);
}

template <typename Draw>
float chooseZoomTarget(Draw draw, const DistanceBand& band, float distance, int attemptLimit)
{
    for (int attempt = 1;; ++attempt) {
        float target = draw();
        float step = std::fabs(target - distance);
        if ((step >= band.minStep && step < band.maxStep) || attempt == attemptLimit)
            return target;
    }
}

// The sway targets of one axis lie within +-halfSpan (less when the camera is
// close), no further than maxStep from where the sway is now.
struct SwayAxis {
    double halfSpan, maxStep;
};

constexpr SwayAxis kSwayX = {1.3, 1.75};
constexpr SwayAxis kSwayY = {1.0, 1.5};

float chooseSwayTarget(const SwayAxis& axis, float current, float zoomDistance, int attemptLimit)
{
    for (int attempt = 1;; ++attempt) {
        float target = static_cast<float>(randomFraction() * (2 * axis.halfSpan) - axis.halfSpan);
        if (zoomDistance < 2.25f)
            target *= 0.6f;
        float step = target - current;
        if ((step > -axis.maxStep && step < axis.maxStep) || attempt == attemptLimit)
            return target;
    }
}

// Segments of 1500 to 4500 ticks before scaling.
double randomDuration()
{
    return randomFraction() * 3000 + 1500;
}

// Ease in over the first ramp ticks of a segment and out over its last ones,
// with still ticks at either end; the elapsed side decides until the ramp is
// over, so a short segment may still be easing in near its end.
double easeFactor(float elapsed, float timeLeft, double still, double ramp, double scale)
{
    if (elapsed < still + ramp)
        return elapsed < still ? 0.0 : std::sin((elapsed - still) * 3.14 / scale);
    if (timeLeft >= still + ramp)
        return 1.0;
    return timeLeft < still ? 0.0 : std::sin((timeLeft - still) * 3.14 / scale);
}

} // namespace

void CameraDrift::Initialize()
{
    zoomElapsed = 0;
    swayElapsed = 0;
    zoomDistance = static_cast<float>(randomFraction() + 1.9);
    const DistanceBand& band = bandOf(kStartBands, zoomDistance);
    StartDistanceSegment(chooseZoomTarget(drawStartTarget, band, zoomDistance, kNoLimit), band.durationScale);

    swayX = static_cast<float>(randomFraction() * 2.6 - 1.3);
    StartSwayX(kNoLimit);
    swayY = static_cast<float>(randomFraction() * 2.2 - 1.1);
    StartSwayY(kNoLimit);
}

void CameraDrift::StepDistance(double dt)
{
    // Still for 300 ticks at either end, easing over the 180 ticks next to them.
    zoomDistance += static_cast<float>(easeFactor(zoomElapsed, zoomTimeLeft, 300, 180, 360) * zoomRate * dt);
    zoomElapsed += static_cast<float>(dt);
    zoomTimeLeft -= static_cast<float>(dt);
    if (zoomTimeLeft < 0) {
        const DistanceBand& band = bandOf(kSegmentBands, zoomDistance);
        StartDistanceSegment(chooseZoomTarget(drawSegmentTarget, band, zoomDistance, kFrameAttempts),
                             band.durationScale);
    }
}

void CameraDrift::StepSway(double dt)
{
    // Easing over the first and last 90 ticks.
    double w = easeFactor(swayElapsed, swayTimeLeft, 0, 90, 180);
    swayX += static_cast<float>(w * swayRateX * dt);
    swayY += static_cast<float>(w * swayRateY * dt);
    swayElapsed += static_cast<float>(dt);
    swayTimeLeft -= static_cast<float>(dt);
    if (swayTimeLeft < 0) {
        StartSwayX(kFrameAttempts);
        StartSwayY(kFrameAttempts);
    }
}

float CameraDrift::TargetScale() const
{
    return zoomDistance < 3.5f ? static_cast<float>((zoomDistance - 1.5) * 0.5 * 0.6 + 0.4) : 1.0f;
}

void CameraDrift::StartDistanceSegment(float target, float durationScale)
{
    zoomTarget = target;
    zoomElapsed = 0;
    zoomTimeLeft = static_cast<float>(randomDuration() * (durationScale * 0.5));
    zoomRate = (zoomTarget - zoomDistance) / zoomTimeLeft;
}

// One duration serves both axes: X chooses it, Y reuses it.
void CameraDrift::StartSwayX(int attemptLimit)
{
    swayTargetX = chooseSwayTarget(kSwayX, swayX, zoomDistance, attemptLimit);
    swayTimeLeft = static_cast<float>(randomDuration() * 1.5);
    swayRateX = (swayTargetX - swayX) / swayTimeLeft;
}

void CameraDrift::StartSwayY(int attemptLimit)
{
    swayTargetY = chooseSwayTarget(kSwayY, swayY, zoomDistance, attemptLimit);
    swayElapsed = 0;
    swayRateY = (swayTargetY - swayY) / swayTimeLeft;
}
